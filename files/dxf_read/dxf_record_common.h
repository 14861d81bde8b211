#pragma once

#include "carried_records.h"

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct DxfFileContext;

// The entity kinds the reader turns into records.
enum DxfRecordKind : std::int16_t {
    DxfKindNone = 0,
    DxfKindLine = 1,
    DxfKindPoint = 2,
    DxfKindCircle = 3,
    DxfKindEllipse = 5,
    DxfKindSpline = 6,
    DxfKindText = 7,
    DxfKindArc = 8,
    DxfKindSolid = 11,
    DxfKindInsert = 14,
    DxfKindPolyline = 19,
    DxfKind3DFace = 22,
    DxfKindDimension = 23,
    DxfKindViewport = 24,
    DxfKindMText = 28,
    DxfKindHatch = 37,
    DxfKindImage = 38,
    DxfKindLwPolyline = 39,
    DxfKindTrace = 40,
};

// The entity name of a record kind ("LINE"); empty for DxfKindNone.
std::string_view dxfRecordKindName(std::int16_t kind);

// The part every entity record shares. Colour and line weight are stored as
// written: 256 by layer, 0 by block, 1..255 a palette index, -1 line weight
// by layer.
struct DxfEntityRecord {
    std::int16_t kind = DxfKindNone;
    std::wstring layerName;    // 8
    std::wstring lineTypeName; // 6
    std::int16_t color = 256;  // 62
    std::int32_t trueColor = -1; // 420 as 0xRRGGBB; -1 when absent
    std::int16_t lineWeight = -1; // 370, hundredths of a millimetre
    bool paperSpace = false;   // 67
    std::uint32_t handle = 0;  // 5, the record's first; 0 when absent
    // 210, 220, 230: the normal of the plane of the entity's object
    // coordinates, as given (not normalised).
    double extrusion[3] = {0.0, 0.0, 1.0};
    double lineTypeScale = 1.0; // 48
    // What the drawing does not hold, read only to name it after the open:
    // 39 (a SOLID's or TRACE's own reader keeps it), 440 (-1 when absent),
    // 60.
    double thickness = 0.0;
    std::int32_t transparency = -1;
    bool invisible = false;
    bool ownPlotStyle = false; // 390 naming a plot style
    // A subclass marker past AcDbEntity was read: from there 48 is the
    // type's own (an MTEXT's column width).
    bool ownGroupsStarted = false;
    // Extended data of applications other than ACAD and this program's,
    // from their 1001 pairs on, kept for the save.
    std::vector<CarriedPair> extData;
    bool keepingExtData = false;
    // 360 of the 102 {ACAD_XDICTIONARY group; 0 when absent.
    std::uint32_t extensionDictionary = 0;
    bool inExtensionDictionary = false;

    // Back to the state before reading; keeps the names' storage.
    void clear();
};

// One vertex of a polyline or of a hatch's polyline path.
struct DxfVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
    double startWidth = 0.0; // 40 and 41 of a polyline vertex
    double endWidth = 0.0;
};

// Which of the common groups a record reader takes.
enum DxfCommonGroups : unsigned {
    DxfTakesLineType = 1u << 0,   // 6
    DxfTakesLayer = 1u << 1,      // 8
    DxfTakesColor = 1u << 2,      // 62
    DxfTakesPaperSpace = 1u << 3, // 67
    DxfTakesLineWeight = 1u << 4, // 370
    DxfTakesAllCommon = DxfTakesLineType | DxfTakesLayer | DxfTakesColor | DxfTakesPaperSpace | DxfTakesLineWeight,
};

// Stores the current pair in the record when it is one of the common groups
// the mask names, or the record's handle (5), extrusion (210, 220, 230),
// linetype scale (48), thickness (39), transparency (440), invisibility
// (60) or plot style (390), whatever the mask, or its extension dictionary (360 in its 102
// group); false when the pair is none of them. Extended
// data of other applications is noted in the record as well, and left to
// the reader (false).
bool takeDxfCommonGroup(const DxfFileContext& context, DxfEntityRecord& record, unsigned groups);

// The low 16 bits of the current pair's integer value, as a signed value.
std::int16_t dxfValueInt16(const DxfFileContext& context);

// A count the file declares (vertices, knots, paths ...), which limits what
// is stored but never sizes anything. A negative count (which gives 0), or
// one beyond what the rest of the file can hold (cut to that), marks the
// pair damaged: the record would be saved without what it lists.
std::size_t dxfDeclaredCount(const DxfFileContext& context);

// A real value truncated toward zero to an int, saturating at the int range
// (NaN gives 0).
int dxfTruncateToInt(double value);

// The highest spline degree a file may give. Evaluating a curve costs time
// exponential in its degree; a curve beyond this builds nothing.
inline constexpr int maxDxfSplineDegree = 11;

// Maps the knots of a spline of the given degree and control point count so
// that the curve's parameter range becomes [0, 1]; the curve is unchanged.
// The range is the valid span of the knot vector (knot[degree] to
// knot[count]) when the counts agree, else the whole vector; a range without
// length leaves the knots as they are.
void normalizeDxfKnots(std::vector<float>& knots, int degree, std::size_t controlPointCount);
