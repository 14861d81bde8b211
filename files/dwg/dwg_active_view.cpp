/*
 * Turns a decoded viewport entry into DXF group code and value pairs. The pairs are appended in
 * the order of the calls, so moving a line changes the record's order. Flags become 0 or 1.
 */
#include "dwg_active_view.h"

#include "angle_units.h"
#include "dwg_pair_writer.h"

std::vector<CarriedPair> dwgActiveViewPairs(const DwgVportEntry& v)
{
    std::vector<CarriedPair> pairs;
    DwgPairWriter p(pairs);
    // Bit 16 marks an entry that depends on an external reference.
    p.integer(70, v.entry.xrefDependent ? 16 : 0);
    p.real(10, v.lowerLeft.x);
    p.real(20, v.lowerLeft.y);
    p.real(11, v.upperRight.x);
    p.real(21, v.upperRight.y);
    p.real(12, v.centre.x);
    p.real(22, v.centre.y);
    p.real(13, v.snapBase.x);
    p.real(23, v.snapBase.y);
    p.real(14, v.snapSpacing.x);
    p.real(24, v.snapSpacing.y);
    p.real(15, v.gridSpacing.x);
    p.real(25, v.gridSpacing.y);
    p.point(16, v.direction);
    p.point(17, v.target);
    // The height also divides the width in the next pair: 30 by 20 gives 1.5, and a height of 0
    // gives 1.0.
    p.real(40, v.height);
    // The file keeps the width; DXF its ratio to the height.
    p.real(41, v.height != 0.0 ? v.width / v.height : 1.0);
    p.real(42, v.lensLength);
    p.real(43, v.frontClip);
    p.real(44, v.backClip);
    // Both angles are held in radians, while DXF takes degrees.
    p.real(50, degrees(v.snapRotation));
    p.real(51, degrees(v.twist));
    p.integer(71, v.viewMode);
    p.integer(72, v.circleSides);
    p.integer(73, v.fastZoom ? 1 : 0);
    p.integer(74, v.ucsIcon);
    p.integer(75, v.snapOn ? 1 : 0);
    p.integer(76, v.gridOn ? 1 : 0);
    p.integer(77, v.snapStyle ? 1 : 0);
    p.integer(78, v.snapIsoPair);
    p.integer(281, v.renderMode);
    p.integer(65, v.ucsPerViewport ? 1 : 0);
    p.point(110, v.ucsOrigin);
    p.point(111, v.ucsXAxis);
    p.point(112, v.ucsYAxis);
    p.integer(79, v.orthographicType);
    p.real(146, v.ucsElevation);
    return pairs;
}
