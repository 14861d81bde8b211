#pragma once

#include "carried_records.h"
#include "dimension.h"
#include "dxf_hatch_records.h"
#include "dxf_record_common.h"
#include "text_string.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct DxfFileContext;

// The geometry of the entity records. Every reader zeroes its own layout
// (defaults as noted) before it reads; the others keep what they held.

struct DxfLineData {
    double startX = 0.0, startY = 0.0, startZ = 0.0; // 10, 20, 30
    double endX = 0.0, endY = 0.0, endZ = 0.0;       // 11, 21, 31
};

struct DxfPointData {
    double x = 0.0, y = 0.0, z = 0.0; // 10, 20, 30
};

struct DxfCircleData {
    double centreX = 0.0, centreY = 0.0, centreZ = 0.0; // 10, 20, 30
    double radius = 0.0;                 // 40
};

struct DxfArcData {
    double centreX = 0.0, centreY = 0.0, centreZ = 0.0; // 10, 20, 30
    double radius = 0.0;                 // 40
    double startAngle = 0.0;             // 50, degrees
    double endAngle = 0.0;               // 51, degrees
};

struct DxfEllipseData {
    double centreX = 0.0, centreY = 0.0, centreZ = 0.0; // 10, 20, 30
    double majorX = 0.0, majorY = 0.0;   // 11, 21: major-axis end relative to the centre
    double ratio = 0.0;                  // 40: minor / major
    double startParameter = 0.0;         // 41, radians
    double endParameter = 0.0;           // 42, radians
};

// SOLID, TRACE and 3DFACE.
struct DxfFaceData {
    double x[4] = {}; // 10, 11, 12, 13
    double y[4] = {}; // 20, 21, 22, 23
    double z[4] = {}; // 30, 31, 32, 33
    int edgeFlags = 0; // 70 of a 3DFACE: bit i hides the edge from corner i
    double thickness = 0.0;   // 39 of a SOLID or TRACE
    bool fourthGiven = false; // a SOLID without 13 is the triangle of the first three
};

// TEXT and MTEXT.
struct DxfTextData {
    double x = 0.0, y = 0.0, z = 0.0; // 10, 20, 30
    double height = 0.0;      // 40
    double rotation = 0.0;    // 50, degrees for both
    bool hasRotation = false; // 50 given (MTEXT)
    std::int16_t attachment = 0; // 71 (MTEXT): the low byte as a signed value
    // 11, 21: TEXT's alignment point; MTEXT's x-axis direction, which
    // turns it in place of 50.
    double alignX = 0.0, alignY = 0.0;
    bool hasAlignPoint = false;
    std::int16_t horizontal = 0; // 72 (TEXT)
    std::int16_t vertical = 0;   // 73 (TEXT)
    std::int16_t generation = 0; // 71 (TEXT): 2 backward, 4 upside down
    // The record faced straight down (extrusion (0, 0, -1)): a TEXT placed
    // in world axes reads backwards, an MTEXT's frame is mirrored; a save
    // writes either facing down again.
    bool facesDown = false;
    TextString text;          // MTEXT: the groups 3 in order, then group 1
    std::wstring styleName;   // 7; empty when absent
    double widthFactor = 1.0;  // 41 (TEXT)
    bool hasWidthFactor = false; // 41 (TEXT) given: else its style's applies
    double obliqueAngle = 0.0; // 51 (TEXT), degrees
    double referenceWidth = 0.0; // 41 (MTEXT): lines wrap to it; 0 none
    double definedHeight = std::numeric_limits<double>::quiet_NaN(); // 46 (MTEXT); NaN when left out
    bool hasReferenceWidth = false;  // 41 (MTEXT) given
    double lineSpacingFactor = 1.0; // 44 (MTEXT)
    std::int16_t lineSpacingStyle = 1; // 73 (MTEXT)
    std::int16_t flowDirection = 1;    // 72 (MTEXT)
    // The background fill (MTEXT): 90, 63, 421, 45, 441 as MTextFileGroups.
    std::int32_t backgroundFill = 0;
    std::int16_t backgroundColor = 0;
    std::int32_t backgroundTrueColor = -1;
    double backgroundScale = std::numeric_limits<double>::quiet_NaN();
    std::int32_t backgroundTransparency = -1;
};

struct DxfInsertData {
    double x = 0.0, y = 0.0, z = 0.0; // 10, 20, 30
    double scaleX = 1.0;     // 41
    double scaleY = 1.0;     // 42
    double scaleZ = 1.0;     // 43
    double rotation = 0.0;   // 50, degrees
    std::wstring blockName;  // 2
    std::int16_t columns = 1; // 70 of a multiple insert
    std::int16_t rows = 1;    // 71
    double columnSpacing = 0.0; // 44
    double rowSpacing = 0.0;    // 45
};

struct DxfImageData {
    double x = 0.0, y = 0.0;   // 10, 20
    double z = 0.0;            // 30
    int width = 0;             // 13, pixels (truncated)
    int height = 0;            // 23
    double pixelSizeX = 0.0;   // 11: the U vector's x
    double pixelSizeY = 0.0;   // 22: the V vector's y
    double uY = 0.0;           // 21: the U vector's y, not 0 on a turned image
    double vX = 0.0;           // 12: the V vector's x
    double uZ = 0.0;           // 31
    double vZ = 0.0;           // 32
    int displayFlags = 7;      // 70
    int clipMode = -1;         // 290; -1 when not given
    std::uint32_t defHandle = 0; // 340, hexadecimal
    bool clipped = false;        // 280 is 1: the file shows only a part
    bool ownLook = false;        // brightness (281), contrast (282) or fade (283) not 50, 50, 0
};

// The viewport status bit (group 90) that makes the 340 boundary clip.
inline constexpr int DxfViewportNonRectangularClipping = 0x10000;

// The view of a viewport comes from groups 12, 22 and 45 when the record has
// them, else from the MVIEW extended data (its 1040 values twist, view
// height, view centre x, view centre y).
struct DxfViewportData {
    double centreX = 0.0, centreY = 0.0; // 10, 20, sheet
    double width = 0.0;                  // 40
    double height = 0.0;                 // 41
    int id = 0;                          // 69
    double viewHeight = 0.0;
    double viewCentreX = 0.0;
    double viewCentreY = 0.0;
    // 340 when the status (90) turns non-rectangular clipping on; else 0.
    std::uint32_t clipBoundaryHandle = 0;
    // The layers frozen in it (331), by name.
    std::vector<std::wstring> frozenLayers;
    // Every pair of the record after its group 0, as read: a sheet's own
    // viewport is written back from them.
    std::vector<CarriedPair> pairs;
};

struct DxfDimensionData {
    double ax = 0.0, ay = 0.0, az = 0.0; // 13, 23, 33
    double bx = 0.0, by = 0.0, bz = 0.0; // 14, 24, 34
    double cx = 0.0, cy = 0.0, cz = 0.0; // 15, 25, 35
    double dx = 0.0, dy = 0.0, dz = 0.0; // 16, 26, 36
    double textRotation = 0.0; // 53
    double rotation = 0.0;     // 50: the dimension line of a linear dimension, degrees
    double defX = 0.0, defY = 0.0, defZ = 0.0;    // 10, 20, 30
    double textX = 0.0, textY = 0.0, textZ = 0.0; // 11, 21, 31
    bool textPointRead = false;      // 11 was there
    double blockX = 0.0, blockY = 0.0, blockZ = 0.0; // 12, 22, 32: where the block is inserted
    std::wstring styleName;    // 3
    std::wstring blockName;    // 2
    std::wstring text;         // 1
    std::int16_t type = 0;     // 70 & 31
    std::int16_t ordinate = 0; // 1 when 70 has the bit of value 64
    bool userTextPosition = false; // 70 has the bit of value 128
    std::int16_t attachment = 5;   // 71
    DimensionFileGroups groups;    // the rest, as read
    std::vector<DimStyleVariable> styleOverrides; // from the extended data
};

// Control points, fit points, knots and weights as read, as many as were read
// (never more than the counts the record declares).
struct DxfSplineData {
    std::vector<double> controlPoints; // x, y, z per point
    std::vector<double> fitPoints;     // x, y, z per point
    std::vector<double> knots;
    std::vector<double> weights;       // 41, one per control point when given
    double startTangent[3] = {};       // 12, 22, 32
    double endTangent[3] = {};         // 13, 23, 33
    double knotTolerance = 0.0;        // 42
    double controlPointTolerance = 0.0; // 43
    double fitTolerance = 0.0;         // 44
    int degree = 0; // 71
    int flags = 0;  // 70

    std::size_t controlPointCount() const { return controlPoints.size() / 3; }
    std::size_t fitPointCount() const { return fitPoints.size() / 3; }
    // Control points and knots of a curve of the degree: else the fit
    // points define it.
    bool curveGiven() const
    {
        const std::size_t order = static_cast<std::size_t>(degree) + 1;
        return controlPointCount() >= order && knots.size() == controlPointCount() + order;
    }
};

// POLYLINE and LWPOLYLINE.
struct DxfPolylineData {
    std::vector<DxfVertex> vertices; // as many as were read
    std::int16_t flags = 0;          // 70: the bit of value 1 closes it
    double elevation = 0.0;          // 38 (LWPOLYLINE), 30 (POLYLINE)
    double constantWidth = 0.0;      // 43 (LWPOLYLINE)
    // A polyface (flag 64) or polygon mesh (flag 16) POLYLINE: 71 to 75 of
    // the header, and the face records' vertex numbers (71 to 74), which are
    // not vertices.
    std::int32_t meshM = 0;   // 71
    std::int32_t meshN = 0;   // 72
    std::int32_t densityM = 0; // 73
    std::int32_t densityN = 0; // 74
    std::int32_t surfaceType = 0; // 75; of a spline-fit polyline its curve type
    std::vector<std::array<std::int32_t, 4>> faces;
    std::vector<std::uint8_t> vertexFlags; // 70 of each vertex, meshes and fitted polylines only
    // A polyface's vertex or face record gives a layer or colour of its own,
    // which the drawing does not hold.
    bool recordsOwnColorOrLayer = false;
};

// One layout per record kind; a record fills the one of its kind.
struct DxfGeometry {
    DxfLineData line;
    DxfPointData point;
    DxfCircleData circle;
    DxfArcData arc;
    DxfEllipseData ellipse;
    DxfFaceData face;
    DxfTextData text;
    DxfInsertData insert;
    DxfImageData image;
    DxfViewportData viewport;
    DxfDimensionData dimension;
    DxfSplineData spline;
    DxfPolylineData polyline;
    DxfHatchData hatch;
};

// Reads the next entity of the ENTITIES section, or of the current block
// (BLOCKS section with inBlock set), into record and geometry. True when a
// record was read; false when none remains: the section or block ended, or
// the next pair does not start an entity (it is left to be read again).
// Entities of other names are skipped with their pairs. The pair that ends a
// record is read again by the next call; ENDSEC (sectionKind becomes 0) and
// ENDBLK (inBlock becomes false, and ENDSEC after it closes the section)
// are consumed by the call that meets them.
bool readDxfEntityRecord(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);

// The readers of the eighteen entity names. Each is called with the
// entity's group-0 pair as the current pair, sets the record's kind, fills
// the common groups it takes and its layout, and returns with the pair that
// ended the record as the current pair (the mark on it).
void readDxfLine(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfPoint(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfCircle(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfEllipse(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfText(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfMText(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfArc(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfSolid(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfTrace(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfInsert(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxf3DFace(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfDimension(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfImage(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
// POLYLINE with its VERTEX records; the SEQEND (or whatever ends the
// vertices) is left as the current pair.
void readDxfPolyline(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
// Vertices beyond the declared count (90) are not read: the record ends at
// the surplus vertex's group 10, which then ends entity reading.
void readDxfLwPolyline(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfSpline(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
void readDxfViewport(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry);
