/*
 * Collects what a DXF import loses, as tallies the caller owns in a SkippedKinds. Each function
 * tests one thing just read and adds to the tally, without changing the record or stopping the
 * import. Properties dropped from a built entity go through add, while parts that do not appear go
 * through addNotDrawn.
 */
#include "dxf_parts_not_read.h"

#include "dxf_hatch_records.h"

#include <string>

void noteDxfPartsNotRead(const DxfEntityRecord& record, const DxfGeometry& geometry, SkippedKinds& notRead)
{
    // A viewport's own groups are carried as read.
    if (record.kind == DxfKindViewport)
        return;
    // The tests below are independent, so one record can add several entries: an invisible LINE
    // with thickness gives both "LINE thickness" and "LINE invisibility".
    const std::string kind(dxfRecordKindName(record.kind));
    if (record.thickness != 0.0)
        notRead.add(kind + " thickness");
    if (ownTransparency(record.transparency))
        notRead.add(kind + " transparency");
    if (record.invisible)
        notRead.add(kind + " invisibility");
    // Saved by layer: the file's plot styles are kept, not what points at them.
    if (record.ownPlotStyle)
        notRead.add(kind + " plot style");
    if (record.kind == DxfKindPolyline && geometry.polyline.recordsOwnColorOrLayer)
        notRead.add("POLYLINE face colour or layer");
    // An image is shown whole, at its own brightness and contrast.
    if (record.kind == DxfKindImage && geometry.image.clipped)
        notRead.add("IMAGE clipping");
    if (record.kind == DxfKindImage && geometry.image.ownLook)
        notRead.add("IMAGE brightness, contrast or fade");
    // Noted per edge, not per hatch: three curveless spline edges add three entries.
    if (record.kind == DxfKindHatch)
        for (const DxfHatchPath& path : geometry.hatch.paths)
            for (const DxfHatchEdge& edge : path.edges)
                if (edge.type == 4 && !drawableSpline(edge))
                    notRead.addNotDrawn("HATCH spline edge without a curve");
}

void noteCarriedNotDrawn(const std::string& kind, bool inBlock, SkippedKinds& notRead)
{
    // An ATTDEF outside a block is still counted.
    if (kind == "VIEWPORT" || (inBlock && kind == "ATTDEF"))
        return;
    notRead.addNotDrawn(kind);
}

void notePointStyleNotDrawn(bool isPoint, int pointStyle, SkippedKinds& notRead)
{
    if (isPoint && pointStyle != 0)
        notRead.addNotDrawn("POINT style $PDMODE " + std::to_string(pointStyle));
}

void noteLineTypeElementsNotDrawn(const std::vector<LineTypeElement>& elements, SkippedKinds& notRead)
{
    // Bit 2 marks a text element: flags 4 is counted, 2 or 3 is not.
    for (const LineTypeElement& element : elements)
        if ((element.flags & 2) == 0)
            notRead.addNotDrawn("LTYPE shape");
}
