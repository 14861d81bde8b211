#pragma once

// The decoded contents of one DWG file (releases R13 to R2004): the table
// control objects, the object array in file order with the records of the
// types the import converts, and the class table. Plain data; strings are
// already decoded from the file's code page.

#include "dwg_bit_reader.h"
#include "dwg_extended_data.h"
#include "dwg_file.h"
#include "dwg_version.h"
#include "hatch_gradient.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// An absolute handle value; 0 stands for "no reference".
using DwgHandle = std::uint64_t;

// The type codes are DwgObjectType (dwg_file.h); points are DwgPoint2 and
// DwgPoint3 (dwg_bit_reader.h).

enum class DwgObjectKind : std::uint8_t {
    Entity,    // a graphical object with common entity data
    Object,    // a non-graphical object
    Undecoded  // an object of another type that failed its check or could not be framed
};

// The data every entity carries before its own.
struct DwgEntityCommon {
    std::uint8_t entityMode = 0;  // 0 owned by a block, 1 paper space, 2 model space
    std::int16_t invisibility = 0; // non-zero: invisible
    // 0 by block, 1..255 palette, 256 by layer. R2004 true colours keep the
    // palette index the writer chose for them here and the colour in rgb.
    std::int16_t colorIndex = 256;
    bool hasRgb = false;
    std::uint32_t rgb = 0;         // 0xRRGGBB when hasRgb
    std::int16_t lineweight = -1;  // DXF 370: -1 by layer, -2 by block, -3 default,
                                   // else hundredths of a millimetre (R13/R14: -1)
    double linetypeScale = 1.0;
    // 0 by layer, 1 by block, 2 continuous, 3 the linetype handle below.
    std::uint8_t linetypeFlags = 0;
    DwgHandle owner = 0;    // entity mode 0: the block header, polyline or insert that owns it
    DwgHandle layer = 0;    // the LAYER entry
    DwgHandle linetype = 0; // the LTYPE entry when linetypeFlags is 3
    DwgHandle colorBook = 0; // R2004: the DBCOLOR of a colour-book colour
    bool hasTransparency = false; // R2004
    std::uint32_t transparency = 0; // DXF 440 when hasTransparency
    // R13 to R2000: the neighbours in the owner's entity chain. When noLinks
    // is set the file gives none and the neighbours are the adjacent objects.
    bool noLinks = true;
    DwgHandle previousEntity = 0;
    DwgHandle nextEntity = 0;
    // Copied from the type's own data where it has one; (0, 0, 1) otherwise.
    DwgPoint3 extrusion{0.0, 0.0, 1.0};
};

// TEXT (1). Angles in radians.
struct DwgText {
    DwgPoint2 insertion;   // 10, 20
    double elevation = 0.0;
    DwgPoint2 alignment;   // 11, 21
    double thickness = 0.0;
    double obliqueAngle = 0.0;
    double rotation = 0.0; // 50
    double height = 0.0;   // 40
    double widthFactor = 1.0;
    std::wstring value;    // 1
    std::int16_t generation = 0;
    std::int16_t horizontalAlignment = 0; // 72
    std::int16_t verticalAlignment = 0;   // 73
    DwgHandle style = 0;
};

// ATTRIB (2) and ATTDEF (3): a text with the tag it answers.
struct DwgAttribute {
    DwgText text;               // its style handle too
    std::wstring tag;           // 2
    std::int16_t fieldLength = 0; // 73
    std::uint8_t flags = 0;     // 70: 1 invisible, 2 constant, 4 verify, 8 preset
    std::wstring prompt;        // 3, ATTDEF only
};

// SOLID (31) and TRACE (32): four corners in the plane of the extrusion.
struct DwgSolid {
    double thickness = 0.0;
    double elevation = 0.0;
    DwgPoint2 corners[4]; // 10, 11, 12, 13
};

// RAY (40) and XLINE (41).
struct DwgRay {
    DwgPoint3 point;  // 10, 20, 30
    DwgPoint3 vector; // 11, 21, 31: a unit direction
};

// TOLERANCE (46): a feature control frame.
struct DwgTolerance {
    DwgPoint3 insertion;  // 10, 20, 30
    DwgPoint3 xDirection; // 11, 21, 31
    std::wstring text;    // 1
    DwgHandle dimStyle = 0; // 3, by name
};

// LEADER (45).
struct DwgLeader {
    std::int16_t annotationType = 0; // 73: 0 text, 1 tolerance, 2 block, 3 none
    std::int16_t pathType = 0;       // 72: 0 straight, 1 spline
    std::vector<DwgPoint3> points;   // 10
    DwgPoint3 xDirection{1.0, 0.0, 0.0}; // 211
    DwgPoint3 blockOffset;           // 212 (R14 and later)
    DwgPoint3 annotationOffset;      // 213 (R14 and later)
    double boxHeight = 0.0;          // 40
    double boxWidth = 0.0;           // 41
    bool hookLineOnXDirection = false; // 74
    bool arrowhead = true;           // 71
    std::int16_t byBlockColor = -1;  // 77 (R13 and R14); -1 none
    DwgHandle dimStyle = 0;          // 3, by name
};

// MLINE (47): per vertex its point, segment direction and miter direction,
// and per element of the style the DXF 74/41 and 75/42 parameter lists.
struct DwgMlineVertex {
    DwgPoint3 point;     // 11
    DwgPoint3 direction; // 12
    DwgPoint3 miter;     // 13
};

struct DwgMline {
    double scale = 1.0;              // 40
    std::uint8_t justification = 0; // 70
    std::int16_t flags = 0;          // 71: 1 has vertices, 2 closed, 4 and 8 caps suppressed
    std::uint8_t linesInStyle = 0;   // 73
    DwgPoint3 basePoint;             // 10
    std::vector<DwgMlineVertex> vertices;
    // For each vertex, for each element: the count of segment parameters,
    // then of area fill parameters; the parameters in the same order.
    std::vector<std::int16_t> parameterCounts;
    std::vector<double> parameters;
    DwgHandle style = 0; // the MLINESTYLE
};

// MLINESTYLE (73): only its name is read.
struct DwgMlineStyle {
    std::wstring name;
};

// REGION (37), 3DSOLID (38) and BODY (39): the modeler data as the
// file stores it, the SAT text with each character above a space
// encoded as 159 minus itself (as DXF group 1 also holds it).
struct DwgModelerGeometry {
    bool empty = true;
    std::string sat;
};

// OLE2FRAME (74): the OLE object's data as stored.
struct DwgOleFrame {
    std::int16_t type = 2;        // 71: 1 link, 2 embedded, 3 static
    std::int16_t tileMode = 0;    // 72: 0 model space, 1 paper space (R2000 and later)
    std::uint8_t lockAspect = 0;  // 73 (R2000 and later)
    std::string data;             // 310
};

// LIGHT (a class type). Angles in radians.
struct DwgLight {
    std::int32_t classVersion = 0;     // 90
    std::wstring name;                 // 1
    std::int32_t type = 0;             // 70: 1 distant, 2 point, 3 spot
    bool on = true;                    // 290
    std::int16_t colorIndex = 7;       // 63
    bool hasRgb = false;
    std::uint32_t rgb = 0;             // 0xRRGGBB when hasRgb
    bool plotGlyph = false;            // 291
    double intensity = 1.0;            // 40
    DwgPoint3 position;                // 10
    DwgPoint3 target;                  // 11
    std::int32_t attenuationType = 0;  // 72
    bool useAttenuationLimits = false; // 292
    double attenuationStart = 0.0;     // 41
    double attenuationEnd = 0.0;       // 42
    double hotspotAngle = 0.0;         // 50
    double falloffAngle = 0.0;         // 51
    bool castShadows = true;           // 293
    std::int32_t shadowType = 0;       // 73
    std::int16_t shadowMapSize = 0;    // 91
    std::uint8_t shadowMapSoftness = 0; // 280
};

// MESH (a class type): a subdivision mesh.
struct DwgMesh {
    std::int16_t version = 2;            // 71
    bool blendCrease = false;            // 72
    std::int32_t subdivisionLevel = 0;   // 91
    std::vector<DwgPoint3> vertices;     // 10
    std::vector<std::int32_t> faceList;  // 90 after 93: per face its vertex count, then the vertices
    std::vector<std::int32_t> edges;     // 90 after 94: two vertices per edge
    std::vector<double> creases;         // 140 after 95
};

// WIPEOUT (a class type): an image frame without an image.
struct DwgWipeout {
    std::int32_t classVersion = 0;  // 90
    DwgPoint3 insertion;            // 10
    DwgPoint3 uVector;              // 11
    DwgPoint3 vVector;              // 12
    DwgPoint2 size;                 // 13
    std::int16_t displayFlags = 0;  // 70
    bool clipping = false;          // 280
    std::uint8_t brightness = 50;   // 281
    std::uint8_t contrast = 50;     // 282
    std::uint8_t fade = 0;          // 283
    std::int16_t clipType = 1;      // 71: 1 rectangle (two corners), 2 polygon
    std::vector<DwgPoint2> clip;    // 14, 24
};

// INSERT (7).
struct DwgInsert {
    DwgPoint3 insertion;      // 10, 20, 30
    DwgPoint3 scale{1.0, 1.0, 1.0}; // 41, 42, 43
    double rotation = 0.0;    // 50, radians
    bool hasAttributes = false;
    DwgHandle blockHeader = 0; // the BLOCK_HEADER of the inserted block
    // The ATTRIB chain: first/last (R13 to R2000) or the owned list (R2004).
    DwgHandle firstAttribute = 0;
    DwgHandle lastAttribute = 0;
    std::vector<DwgHandle> ownedAttributes;
    DwgHandle seqEnd = 0;
};

// POLYLINE (2D) (15).
struct DwgPolyline2D {
    std::int16_t flags = 0;      // DXF 70
    std::int16_t curveType = 0;  // DXF 75
    double startWidth = 0.0;
    double endWidth = 0.0;
    double thickness = 0.0;
    double elevation = 0.0;
    // R13 to R2000: first and last vertex; R2004: the owned vertices in order.
    DwgHandle firstVertex = 0;
    DwgHandle lastVertex = 0;
    std::vector<DwgHandle> ownedVertices;
    DwgHandle seqEnd = 0;
};

// VERTEX (2D) (10).
struct DwgVertex2D {
    std::uint8_t flags = 0;
    DwgPoint3 point;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
    double tangentDirection = 0.0;
};

// The vertices a POLYLINE (3D), polyface or mesh owns. R13 to R2000: first
// and last vertex; R2004: the owned vertices in order.
struct DwgVertexLinks {
    DwgHandle firstVertex = 0;
    DwgHandle lastVertex = 0;
    std::vector<DwgHandle> ownedVertices;
    DwgHandle seqEnd = 0;
};

// POLYLINE (3D) (16).
struct DwgPolyline3D {
    std::uint8_t curveFlags = 0; // DXF 75
    std::uint8_t flags = 0;      // the bit of value 1 closes it
    DwgVertexLinks vertices;
};

// POLYLINE (PFACE) (29).
struct DwgPolyface {
    std::int16_t vertexCount = 0; // 71
    std::int16_t faceCount = 0;   // 72
    DwgVertexLinks vertices;
};

// POLYLINE (MESH) (30).
struct DwgPolyMesh {
    std::int16_t flags = 0;     // 70: 1 closed in M, 32 closed in N
    std::int16_t curveType = 0; // 75
    std::int16_t mCount = 0;    // 71
    std::int16_t nCount = 0;    // 72
    std::int16_t mDensity = 0;  // 73
    std::int16_t nDensity = 0;  // 74
    DwgVertexLinks vertices;
};

// VERTEX (3D) (11), VERTEX (MESH) (12) and VERTEX (PFACE) (13).
struct DwgVertex3D {
    std::uint8_t flags = 0;
    DwgPoint3 point;
};

// VERTEX (PFACE FACE) (14): the face's vertex numbers from 1, negative
// where the edge that starts there is invisible, 0 for a missing corner.
struct DwgFaceVertices {
    std::int16_t index[4] = {};
};

// 3DFACE (28).
struct DwgFace {
    DwgPoint3 corners[4];
    std::int16_t invisibleEdges = 0; // 70
};

// ELLIPSE (35).
struct DwgEllipse {
    DwgPoint3 centre;       // 10, 20, 30
    DwgPoint3 majorAxis;    // 11, 21, 31: relative to the centre
    double axisRatio = 0.0; // 40
    double startParameter = 0.0; // 41, radians
    double endParameter = 0.0;   // 42, radians
};

// ARC (17). Angles in radians.
struct DwgArc {
    DwgPoint3 centre;
    double radius = 0.0;
    double thickness = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// CIRCLE (18).
struct DwgCircle {
    DwgPoint3 centre;
    double radius = 0.0;
    double thickness = 0.0;
};

// LINE (19).
struct DwgLine {
    DwgPoint3 start;
    DwgPoint3 end;
    double thickness = 0.0;
};

// POINT (27).
struct DwgPointEntity {
    DwgPoint3 point;
    double thickness = 0.0;
    double xAxisAngle = 0.0;
};

// DIMENSION: ordinate (20), linear (21), aligned (22), angular by three
// points (23) or two lines (24), radius (25), diameter (26). Points named by
// their DXF group codes; angles in radians.
struct DwgDimension {
    DwgPoint2 textMidpoint;     // 11
    double elevation = 0.0;
    std::uint8_t flags = 0;     // 70: bit 1 set when the text is not user-placed (70 & 128 clear)
    std::wstring userText;      // 1
    double textRotation = 0.0;  // 53
    double horizontalDirection = 0.0; // 51
    DwgPoint3 insertionScale{1.0, 1.0, 1.0}; // 41, 42, 43
    double insertionRotation = 0.0;   // 54
    std::int16_t attachment = 0;      // 71 (R2000 and later)
    std::int16_t lineSpacingStyle = 0;
    double lineSpacingFactor = 0.0;
    double actualMeasurement = 0.0;   // 42 (R2000 and later)
    DwgPoint2 point12;          // 12
    DwgPoint3 point10;          // 10: dimension line (ordinate: the definition point)
    DwgPoint3 point13;          // 13
    DwgPoint3 point14;          // 14
    DwgPoint3 point15;          // 15 (angular, radius, diameter)
    DwgPoint2 point16;          // 16 (angular by two lines)
    double leaderLength = 0.0;  // 40 (radius, diameter)
    double extensionLineRotation = 0.0; // 52 (linear, aligned)
    double dimensionRotation = 0.0;     // 50 (linear)
    std::uint8_t ordinateFlags = 0;     // ordinate: bit 1 set for an X-type ordinate
    DwgHandle dimStyle = 0;
    DwgHandle block = 0;        // the anonymous block of its graphics
    // Its extended data, where it keeps the variables it overrides; empty
    // and marked damaged when that does not read.
    std::vector<DwgExtendedData> extendedData;
    bool extendedDataDamaged = false;
    // The objects told of its changes, and its extension dictionary (0 for
    // none), as its common data gives them.
    std::vector<DwgHandle> reactors;
    DwgHandle extensionDictionary = 0;
};

// SPLINE (36).
struct DwgSpline {
    std::int32_t scenario = 0; // 1 control points and knots, 2 fit points
    std::int32_t degree = 0;
    bool rational = false, closed = false, periodic = false;
    double knotTolerance = 0.0;
    double controlTolerance = 0.0;
    double fitTolerance = 0.0;
    DwgPoint3 beginTangent;
    DwgPoint3 endTangent;
    std::vector<double> knots;
    std::vector<DwgPoint3> controlPoints;
    std::vector<double> weights; // one per control point when rational, else empty
    std::vector<DwgPoint3> fitPoints;
};

// MTEXT (44).
struct DwgMText {
    DwgPoint3 insertion;        // 10, 20, 30
    DwgPoint3 xAxisDirection{1.0, 0.0, 0.0}; // 11, 21, 31
    double rectangleWidth = 0.0;  // 41
    double textHeight = 0.0;      // 40
    std::int16_t attachment = 1;  // 71
    std::int16_t drawingDirection = 1; // 72
    double extentsHeight = 0.0;
    double extentsWidth = 0.0;
    std::wstring text;            // 1 and 3 together
    std::int16_t lineSpacingStyle = 0;  // R2000 and later
    double lineSpacingFactor = 1.0;
    DwgHandle style = 0;
};

// LWPOLYLINE (77).
struct DwgLwPolyline {
    std::int16_t flags = 0;   // DWG flags: 512 closed, 256 plinegen ...
    double constantWidth = 0.0;
    double elevation = 0.0;
    double thickness = 0.0;
    std::vector<DwgPoint2> points;
    std::vector<double> bulges;           // empty or one per point
    std::vector<DwgPoint2> widths;        // empty or (start, end) per point
};

// VIEWPORT (34). The view values are stored from R2000 on; R13 and R14 keep
// them in the entity's extended data, which is not read.
struct DwgViewport {
    DwgPoint3 centre;          // 10, 20, 30: on the sheet
    double width = 0.0;        // 40
    double height = 0.0;       // 41
    bool hasView = false;      // R2000 and later
    double viewHeight = 0.0;   // 45
    DwgPoint2 viewCentre;      // 12, 22
    double twist = 0.0;        // 51, radians
};

// IMAGE (a class type).
struct DwgImage {
    DwgPoint3 insertion;     // 10, 20, 30
    DwgPoint3 uVector;       // 11, 21, 31: one pixel along the image's width
    DwgPoint3 vVector;       // 12, 22, 32: one pixel up its height
    DwgPoint2 size;          // 13, 23: pixels
    std::int16_t displayFlags = 0; // 70
    DwgHandle imageDef = 0;  // 340
};

// IMAGEDEF (a class type).
struct DwgImageDef {
    std::int32_t classVersion = 0; // 90
    DwgPoint2 size;         // 10, 20: pixels
    std::wstring path;      // 1
    bool loaded = true;     // 280
    std::uint8_t resolutionUnits = 0; // 281: 0 none, 2 centimetres, 5 inches
    DwgPoint2 pixelSize;    // 11, 21: one pixel in drawing units
};

// DBCOLOR (a class type): a colour of a colour book.
struct DwgBookColor {
    bool hasRgb = false;
    std::uint32_t rgb = 0; // 0xRRGGBB when hasRgb
};

// The page set-up a LAYOUT begins with and a PLOTSETTINGS (a class type,
// a named page set-up) holds alone. Margins and paper in millimetres.
struct DwgPlotSettings {
    std::wstring pageSetupName;  // 1
    std::wstring printerName;    // 2: printer or configuration file
    std::int16_t flags = 0;      // 70
    double marginLeft = 0.0;     // 40
    double marginBottom = 0.0;   // 41
    double marginRight = 0.0;    // 42
    double marginTop = 0.0;      // 43
    double paperWidth = 0.0;     // 44
    double paperHeight = 0.0;    // 45
    std::wstring paperName;      // 4
    DwgPoint2 origin;            // 46, 47
    std::int16_t paperUnits = 0; // 72
    std::int16_t rotation = 0;   // 73
    std::int16_t plotType = 0;   // 74
    DwgPoint2 windowMin;         // 48, 49
    DwgPoint2 windowMax;         // 140, 141
    // 6: given before R2004; from R2004 on the VIEW plotView names.
    std::wstring plotViewName;
    DwgHandle plotView = 0;
    double realWorldUnits = 1.0; // 142
    double drawingUnits = 1.0;   // 143
    std::wstring styleSheet;     // 7
    std::int16_t scaleType = 0;  // 75
    double scaleFactor = 1.0;    // 147
    DwgPoint2 imageOrigin;       // 148, 149
    // R2004 and later: shade plot mode, resolution level and dpi (76, 77, 78).
    bool hasShadePlot = false;
    std::int16_t shadePlotMode = 0;
    std::int16_t shadePlotResolution = 0;
    std::int16_t shadePlotDpi = 0;
};

// LAYOUT (82): a layout tab's page set-up and its own values.
struct DwgLayout {
    DwgPlotSettings plot;
    std::wstring name;         // 1
    std::int32_t tabOrder = 0; // 71
    DwgHandle blockHeader = 0; // the BLOCK_HEADER of its paper space
    // False when the values below and the page set-up do not read whole:
    // the tab keeps its name, block and place.
    bool settingsRead = false;
    std::int16_t flags = 0;    // 70
    DwgPoint2 limitsMin;       // 10, 20
    DwgPoint2 limitsMax;       // 11, 21
    DwgPoint3 insertionBase;   // 12
    DwgPoint3 extentsMin;      // 14
    DwgPoint3 extentsMax;      // 15
    double elevation = 0.0;    // 146
    DwgPoint3 ucsOrigin;       // 13
    DwgPoint3 ucsXAxis;        // 16
    DwgPoint3 ucsYAxis;        // 17
    std::int16_t orthographicType = 0; // 76
};

// One edge of a hatch boundary path that is not a polyline.
struct DwgHatchEdge {
    std::uint8_t type = 0;   // 1 line, 2 circular arc, 3 elliptic arc, 4 spline
    // line: start, end
    DwgPoint2 start, end;
    // circular arc: centre, radius; elliptic arc: centre, major-axis end
    // (relative to the centre), minor/major ratio. Angles in radians.
    DwgPoint2 centre;
    double radius = 0.0;
    DwgPoint2 majorAxis;
    double axisRatio = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool counterClockwise = false;
    // spline
    std::int32_t degree = 0;
    bool rational = false, periodic = false;
    std::vector<double> knots;
    std::vector<DwgPoint2> controlPoints;
    std::vector<double> weights;
    // spline, R2010 and later: the points it was fitted through and the
    // tangents at its ends (given only with fit points)
    std::vector<DwgPoint2> fitPoints;
    DwgPoint2 startTangent, endTangent;
};

struct DwgHatchPathPoint {
    DwgPoint2 point;
    double bulge = 0.0;
};

struct DwgHatchPath {
    std::uint32_t flags = 0;    // DXF 92: bit 2 (value 2) a polyline path
    // polyline path
    bool hasBulges = false;
    bool closed = false;
    std::vector<DwgHatchPathPoint> polyline;
    // edge path
    std::vector<DwgHatchEdge> edges;
    std::vector<DwgHandle> boundaryObjects;
};

struct DwgHatchPatternLine {
    double angle = 0.0;  // radians
    DwgPoint2 base;
    DwgPoint2 offset;
    std::vector<double> dashes;
};

// HATCH (78).
struct DwgHatch {
    double elevation = 0.0;
    std::wstring patternName;   // 2
    bool solidFill = false;     // 70
    bool associative = false;   // 71
    std::vector<DwgHatchPath> paths;
    std::int16_t style = 0;        // 75
    std::int16_t patternType = 0;  // 76
    double patternAngle = 0.0;     // 52, radians
    double patternScaleOrSpacing = 1.0; // 41
    bool patternDouble = false;    // 77
    std::vector<DwgHatchPatternLine> patternLines;
    double pixelSize = 0.0;
    std::vector<DwgPoint2> seedPoints;
    // R2004 and later: a gradient fill instead of the pattern when hasGradient.
    bool hasGradient = false;
    HatchGradient gradient;
};

// BLOCK (4). ENDBLK (5) has no data of its own and no record.
struct DwgBlockEntity {
    std::wstring name;
};

// SEQEND (6) has no data of its own.
struct DwgSeqEnd {};

// The name and flags every table entry begins with.
struct DwgTableEntry {
    std::wstring name;
    bool flag64 = false;  // referenced by some entity in the drawing
    std::int16_t xrefIndex = 0;
    bool xrefDependent = false;
};

// STYLE (53): a text style.
struct DwgTextStyle {
    DwgTableEntry entry;
    bool vertical = false;    // 70 bit 4
    bool shapeFile = false;   // 70 bit 1
    double fixedHeight = 0.0; // 40
    double widthFactor = 1.0; // 41
    double obliqueAngle = 0.0; // 50, radians
    std::uint8_t generation = 0; // 71: 2 backward, 4 upside down
    double lastHeight = 0.0;  // 42
    std::wstring fontFile;    // 3
    std::wstring bigFontFile; // 4
};

// BLOCK_HEADER (49): the BLOCK_RECORD table entry of one block.
struct DwgBlockHeader {
    DwgTableEntry entry;
    bool anonymous = false;
    bool hasAttributes = false;
    bool isXref = false;
    bool xrefOverlaid = false;
    DwgPoint3 basePoint;
    std::wstring xrefPath;
    std::wstring description; // R2000 and later
    // R13 to R2000: the first and last entity of the block's chain (both 0
    // for an empty block).
    DwgHandle firstEntity = 0;
    DwgHandle lastEntity = 0;
    // The owned entities in order. R2004: as stored. R13 to R2000: the chain
    // from the first to the last entity, each entity's next link followed
    // (the object after it in the file where it has none), so objects
    // between them such as vertices, attributes and sequence ends may be in
    // it too.
    std::vector<DwgHandle> ownedEntities;
    DwgHandle blockEntity = 0; // its BLOCK
    DwgHandle endBlock = 0;    // its ENDBLK
};

// APPID (67): the name of an application of extended data.
struct DwgAppId {
    DwgTableEntry entry;
};

// VPORT (65): a viewport configuration entry; the *Active one is the view
// the drawing opens on, which a save writes back.
struct DwgVportEntry {
    DwgTableEntry entry;
    double height = 0.0;        // 40
    double width = 0.0;         // 41 is width over height
    DwgPoint2 centre;           // 12
    DwgPoint3 target;           // 17
    DwgPoint3 direction;        // 16
    double twist = 0.0;         // 51, radians
    double lensLength = 50.0;   // 42
    double frontClip = 0.0;     // 43
    double backClip = 0.0;      // 44
    std::uint8_t viewMode = 0;  // 71, with the UCS-follow bit (8)
    std::uint8_t renderMode = 0; // 281 (R2000 and later)
    DwgPoint2 lowerLeft;        // 10
    DwgPoint2 upperRight;       // 11
    std::int16_t circleSides = 1000; // 72
    bool fastZoom = true;       // 73
    std::uint8_t ucsIcon = 0;   // 74
    bool gridOn = false;        // 76
    DwgPoint2 gridSpacing;      // 15
    bool snapOn = false;        // 75
    bool snapStyle = false;     // 77
    std::int16_t snapIsoPair = 0; // 78
    double snapRotation = 0.0;  // 50, radians
    DwgPoint2 snapBase;         // 13
    DwgPoint2 snapSpacing;      // 14
    // R2000 and later: the viewport's own UCS.
    bool ucsPerViewport = true; // 65
    DwgPoint3 ucsOrigin;        // 110
    DwgPoint3 ucsXAxis{1.0, 0.0, 0.0}; // 111
    DwgPoint3 ucsYAxis{0.0, 1.0, 0.0}; // 112
    double ucsElevation = 0.0;  // 146
    std::int16_t orthographicType = 0; // 79
};

// A text or shape a complex linetype puts after one of its dashes.
struct DwgLinetypeElement {
    std::size_t dash = 0;       // the dash it follows
    std::int16_t flags = 0;     // 74: 1 absolute rotation, 2 text, 4 shape
    std::int16_t shape = 0;     // 75 of a shape
    DwgPoint2 offset;           // 44, 45
    double scale = 1.0;         // 46
    double rotation = 0.0;      // 50, radians
    DwgHandle style = 0;        // 340: the text style, or the shape file's style
    std::wstring text;          // 9 of a text
};

// LTYPE (57): a linetype's name, dash pattern and the texts and shapes
// between its dashes.
struct DwgLinetype {
    DwgTableEntry entry;
    std::wstring description;  // 3
    double patternLength = 0.0; // 40
    std::vector<double> dashes; // 49
    std::vector<DwgLinetypeElement> elements; // in dash order
};

// LAYER (51).
struct DwgLayer {
    DwgTableEntry entry;
    // 1 frozen, 2 off, 4 frozen in new viewports, 8 locked. R13 and R14
    // store four single bits in this order, gathered here into these values.
    std::int16_t flags = 0;
    // As stored; an R2004 true colour gets the nearest index of the palette
    // and keeps its colour in rgb.
    std::int16_t colorIndex = 7;
    bool hasRgb = false;
    std::uint32_t rgb = 0;       // 0xRRGGBB when hasRgb
    std::int16_t lineweight = -3; // DXF 370, R2000 and later
    bool plot = true;             // R2000 and later
    DwgHandle plotStyle = 0;      // R2000 and later
    DwgHandle linetype = 0;

    bool frozen() const { return flags & 1; }
    bool off() const { return flags & 2; }
    bool frozenInNewViewports() const { return flags & 4; }
    bool locked() const { return flags & 8; }
};

// VIEW (61): a named view. Angles in radians.
struct DwgView {
    DwgTableEntry entry;
    double height = 0.0;        // 40
    double width = 0.0;         // 41
    DwgPoint2 centre;           // 10, 20
    DwgPoint3 target;           // 12
    DwgPoint3 direction;        // 11
    double twist = 0.0;         // 50
    double lensLength = 50.0;   // 42
    double frontClip = 0.0;     // 43
    double backClip = 0.0;      // 44
    std::uint8_t viewMode = 0;  // 71
    std::uint8_t renderMode = 0; // 281 (R2000 and later)
    bool paperSpace = false;    // 70, value 1
    // R2000 and later: the UCS the view keeps.
    bool hasUcs = false;        // 72
    DwgPoint3 ucsOrigin;        // 110
    DwgPoint3 ucsXAxis;         // 111
    DwgPoint3 ucsYAxis;         // 112
    double ucsElevation = 0.0;  // 146
    std::int16_t orthographicType = 0; // 79
    DwgHandle baseUcs = 0;      // 346
    DwgHandle namedUcs = 0;     // 345
};

// UCS (63): a named coordinate system.
struct DwgUcs {
    DwgTableEntry entry;
    DwgPoint3 origin;           // 10
    DwgPoint3 xAxis;            // 11
    DwgPoint3 yAxis;            // 12
    double elevation = 0.0;     // 146 (R2000 and later)
    std::int16_t orthographicViewType = 0; // 79 (R2000 and later)
    DwgHandle baseUcs = 0;      // 346 (R2000 and later)
};

// DICTIONARY (42): named entries, each a reference to an object. A
// dictionary with a default (ACDBDICTIONARYWDFLT, a class type) also names
// the entry it falls back on.
struct DwgDictionary {
    std::int16_t cloning = 1;   // 281 (R2000 and later)
    bool hardOwner = false;     // 280: entries under 360 rather than 350
    std::vector<std::pair<std::wstring, DwgHandle>> entries; // 3 and its reference
    bool withDefault = false;
    DwgHandle defaultEntry = 0; // 340 of one with a default
};

// One item of an XRECORD's data: a group code and the value its code's
// class gives it (dwgXRecordValueOf), in the field of that class.
struct DwgXRecordItem {
    std::int16_t code = 0;
    std::wstring text;        // a string
    std::string bytes;        // a binary chunk
    double real = 0.0;
    std::int64_t integer = 0; // integers and booleans
    DwgPoint3 point;
    DwgHandle handle = 0;     // a reference, 0 for none
};

// XRECORD (79, or a class type): data of other applications.
struct DwgXRecord {
    std::int16_t cloning = 1; // 280 (R2000 and later)
    std::vector<DwgXRecordItem> items;
};

// DICTIONARYVAR (a class type): one drawing variable of the variable
// dictionary, its value as text.
struct DwgDictionaryVariable {
    std::int16_t schema = 0; // 280
    std::wstring value;      // 1
};

// SCALE (a class type): one annotation scale of the scale list.
struct DwgScale {
    std::int16_t flags = 0;     // 70
    std::wstring name;          // 300
    double paperUnits = 1.0;    // 140
    double drawingUnits = 1.0;  // 141
    bool unitScale = false;     // 290
};

// MLEADERSTYLE (a class type): a multileader style, its DXF codes beside.
struct DwgMLeaderStyle {
    std::int16_t contentType = 0;          // 170
    std::int16_t drawMLeaderOrder = 0;     // 171
    std::int16_t drawLeaderOrder = 0;      // 172
    std::int32_t maxLeaderPoints = 0;      // 90
    double firstSegmentAngle = 0.0;        // 40
    double secondSegmentAngle = 0.0;       // 41
    std::int16_t leaderType = 0;           // 173
    DwgColor leaderColor;                  // 91
    DwgHandle leaderLinetype = 0;          // 340
    std::int32_t leaderLineweight = 0;     // 92
    bool landing = false;                  // 290
    double landingGap = 0.0;               // 42
    bool dogleg = false;                   // 291
    double doglegLength = 0.0;             // 43
    std::wstring description;              // 3
    DwgHandle arrowHead = 0;               // 341
    double arrowSize = 0.0;                // 44
    std::wstring defaultText;              // 300
    DwgHandle textStyle = 0;               // 342
    std::int16_t leftAttachment = 0;       // 174
    std::int16_t rightAttachment = 0;      // 178
    std::int16_t textAngleType = 0;        // 175
    std::int16_t textAlignment = 0;        // 176
    DwgColor textColor;                    // 93
    double textHeight = 0.0;               // 45
    bool textFrame = false;                // 292
    bool textAlignedLeft = false;          // 297
    double alignSpace = 0.0;               // 46
    DwgHandle block = 0;                   // 343
    DwgColor blockColor;                   // 94
    DwgPoint3 blockScale;                  // 47, 49, 140
    bool blockScaleOn = false;             // 293
    double blockRotation = 0.0;            // 141
    bool blockRotationOn = false;          // 294
    std::int16_t blockConnection = 0;      // 177
    double scale = 1.0;                    // 142
    bool propertyChanged = false;          // 295
    bool annotative = false;               // 296
    double breakGap = 0.0;                 // 143
};

// VISUALSTYLE (a class type), R13 to R2004, its DXF codes beside. The
// colours are CMC colours; R2007's colour 62 and value 45 are not stored.
struct DwgVisualStyle {
    std::wstring description;        // 2
    std::int16_t type = 0;           // 70
    std::int16_t faceLightingModel = 0;   // 71
    std::int16_t faceLightingQuality = 0; // 72
    std::int16_t faceColorMode = 0;  // 73
    double faceOpacity = 0.0;        // 40
    double faceSpecular = 0.0;       // 41
    DwgColor faceMonoColor;          // 63 (421 for a true colour)
    std::int32_t faceModifiers = 0;  // 90
    std::int16_t edgeModel = 0;      // 74
    std::int32_t edgeStyle = 0;      // 91
    DwgColor edgeIntersectionColor;  // 64
    DwgColor edgeObscuredColor;      // 65
    std::int16_t edgeObscuredLinetype = 0; // 75
    double edgeCreaseAngle = 0.0;    // 42
    std::int32_t edgeModifiers = 0;  // 92
    DwgColor edgeColor;              // 66
    double edgeOpacity = 0.0;        // 43
    std::int16_t edgeWidth = 0;      // 76
    std::int16_t edgeOverhang = 0;   // 77
    std::int16_t edgeJitter = 0;     // 78
    DwgColor edgeSilhouetteColor;    // 67
    std::int16_t edgeSilhouetteWidth = 0; // 79
    std::uint8_t edgeHaloGap = 0;    // 170
    std::int16_t edgeIsolines = 0;   // 171
    bool edgeHidePrecision = false;  // 290
    std::int16_t edgeStyleApply = 0; // 174
    std::int32_t edgeIntersectionLinetype = 0; // 175
    std::int32_t displaySettings = 0; // 93
    std::int32_t brightness = 0;     // 44, a whole number in the file
    std::int16_t shadowType = 0;     // 173
    bool internalOnly = false;       // 291
};

// One map of a material: its blend factor, its mapper's projection, tiling
// and automatic transform, its transform (16 values row by row), its
// source (0 the scene, 1 an image file) and the file's name.
struct DwgMaterialMap {
    double blend = 1.0;
    std::uint8_t projection = 1;
    std::uint8_t tiling = 1;
    std::uint8_t autoTransform = 1;
    double transform[16] = {};
    std::uint8_t source = 0;
    std::wstring fileName;
};

// A material colour: method (0 the object's, 1 its own), factor and, for
// its own, the colour value.
struct DwgMaterialColor {
    std::uint8_t method = 0;
    double factor = 1.0;
    std::int32_t value = 0;
};

// MATERIAL (a class type), R13 to R2004, in the file's order.
struct DwgMaterial {
    std::wstring name;        // 1
    std::wstring description; // 2
    DwgMaterialColor ambient; // 70, 40, 90
    DwgMaterialColor diffuse; // 71, 41, 91
    DwgMaterialMap diffuseMap; // 42, 72, 43
    DwgMaterialColor specular; // 76, 45, 92
    DwgMaterialMap specularMap; // 46, 77, 47
    double gloss = 0.5;       // 44
    DwgMaterialMap reflectionMap; // 48, 171, 49
    double opacity = 1.0;     // 140
    DwgMaterialMap opacityMap; // 141, 175, 142
    DwgMaterialMap bumpMap;   // 143, 179, 144
    double refractionIndex = 1.0; // 145
    DwgMaterialMap refractionMap; // 146, 273, 147
};

// GROUP (72).
struct DwgGroup {
    std::wstring description;   // 300
    bool unnamed = false;       // 70
    bool selectable = true;     // 71
    std::vector<DwgHandle> members; // 340
};

// SORTENTSTABLE (a class type): the draw order of one block's entities.
struct DwgSortTable {
    DwgHandle block = 0;        // 330: its block header
    // Per entity (331) the handle it is drawn by (5).
    std::vector<std::pair<DwgHandle, DwgHandle>> entries;
};

// DIMSTYLE (69): the values the import takes. Colours are index values.
struct DwgDimStyle {
    DwgTableEntry entry;
    std::int16_t dimclrd = 0; // dimension-line colour
    double dimdle = 0.0;      // dimension-line extension
    std::int16_t dimclre = 0; // extension-line colour
    double dimexe = 0.0;      // extension-line extension
    double dimexo = 0.0;      // extension-line offset
    double dimasz = 0.0;      // arrow size
    std::int16_t dimclrt = 0; // text colour
    double dimtxt = 0.0;      // text height
    std::int16_t dimtad = 0;  // text vertical placement
    double dimgap = 0.0;      // text gap
    double dimscale = 1.0;
    // Every numeric variable the entry gives, by its DXF group code.
    struct Variable {
        std::int16_t code = 0;
        double value = 0.0;
    };
    std::vector<Variable> variables;
    // The names it gives (DIMPOST 3, DIMAPOST 4; before R2000 also the
    // arrow blocks, under the codes their references have since: DIMBLK
    // 342, DIMBLK1 343, DIMBLK2 344), empty ones left out.
    struct Text {
        std::int16_t code = 0;
        std::wstring text;
    };
    std::vector<Text> texts;
    // The objects it refers to by group code: DIMTXSTY 340 (a text style);
    // from R2000 on also DIMLDRBLK 341, DIMBLK 342, DIMBLK1 343 and DIMBLK2
    // 344 (block headers). Null references left out.
    struct Reference {
        std::int16_t code = 0;
        DwgHandle handle = 0;
    };
    std::vector<Reference> references;
};

// BLOCK_CONTROL (48), LAYER_CONTROL (50), STYLE_CONTROL (52), DIMSTYLE_CONTROL (68).
struct DwgTableControl {
    std::vector<DwgHandle> entries; // in table order, null references left out
    DwgHandle modelSpace = 0;       // BLOCK_CONTROL: the *MODEL_SPACE header
    DwgHandle paperSpace = 0;       // BLOCK_CONTROL: the *PAPER_SPACE header
};

using DwgObjectData = std::variant<std::monostate, DwgText, DwgInsert, DwgPolyline2D, DwgVertex2D,
                                   DwgArc, DwgCircle, DwgLine, DwgPointEntity, DwgDimension,
                                   DwgSpline, DwgMText, DwgLwPolyline, DwgHatch, DwgBlockEntity,
                                   DwgSeqEnd, DwgBlockHeader, DwgLayer, DwgDimStyle, DwgTableControl,
                                   DwgPolyline3D, DwgPolyface, DwgPolyMesh, DwgVertex3D, DwgFaceVertices,
                                   DwgFace, DwgEllipse, DwgViewport, DwgImage, DwgImageDef, DwgLayout,
                                   DwgBookColor, DwgTextStyle, DwgAttribute, DwgSolid, DwgRay,
                                   DwgTolerance, DwgLeader, DwgMline, DwgMlineStyle,
                                   DwgModelerGeometry, DwgWipeout, DwgOleFrame, DwgLight,
                                   DwgMesh, DwgLinetype, DwgAppId, DwgVportEntry, DwgView, DwgUcs, DwgDictionary,
                                   DwgGroup, DwgSortTable, DwgXRecord, DwgDictionaryVariable, DwgScale,
                                   DwgPlotSettings, DwgMLeaderStyle, DwgVisualStyle, DwgMaterial>;

// One object of the file. type is the fixed DWG type code (DwgObjectType;
// class-defined LWPOLYLINE and HATCH mapped to 77 and 78 by their class
// names); fileType is the code as stored (500 and above: a class number).
// data holds the record of the types listed above and std::monostate for
// every other type.
struct DwgObject {
    DwgHandle handle = 0;
    int type = 0;
    int fileType = 0;
    DwgObjectKind kind = DwgObjectKind::Undecoded;
    bool entityType = false;  // the file's type is an entity's, decoded or not
    std::size_t index = 0;    // position in DwgDrawing::objects
    DwgHandle owner = 0;      // non-graphical objects: the owner; entities: entity.owner
    DwgEntityCommon entity;   // valid when kind is Entity
    DwgObjectData data;
    // Entities and layers: the extended data as read; empty and marked
    // damaged when it does not read.
    std::vector<DwgExtendedData> extendedData;
    bool extendedDataDamaged = false;
    // The objects told of its changes, and its extension dictionary (0 for
    // none), as its common data gives them.
    std::vector<DwgHandle> reactors;
    DwgHandle extensionDictionary = 0;

    bool isEntity() const { return kind == DwgObjectKind::Entity; }
    template <class T> const T* as() const { return std::get_if<T>(&data); }
};

// The decoded drawing.
struct DwgDrawing {
    DwgVersion version = DwgVersion::Unknown;
    int versionCode = 0;            // dwgVersionCode(version)
    int codePage = 0;               // the file header's code page number
    std::vector<DwgClass> classes;  // the file's class table
    std::vector<DwgObject> objects; // in file order (the object map's)
    std::unordered_map<DwgHandle, std::size_t> indexByHandle;
    DwgTableControl blockControl;
    DwgTableControl layerControl;
    DwgHandle layerTable = 0;       // the LAYER_CONTROL object of layerControl
    DwgTableControl dimStyleControl;
    DwgTableControl styleControl; // empty when the file's does not decode
    // Header values a drawing keeps; insUnits and measurement -1 when the
    // file has none.
    DwgHandle currentLayer = 0;
    DwgHandle currentDimStyle = 0;
    DwgHandle namedObjects = 0;     // the root DICTIONARY
    int32_t pdMode = 0;
    double ltScale = 1.0;
    int32_t insUnits = -1;
    int32_t measurement = -1;
    std::vector<DwgHeaderVariable> headerVariables; // in DXF header order
    DwgSummaryInfo summaryInfo; // R2004's drawing properties section
    bool summaryInfoNotFound = false; // DwgFile::summaryInfoNotFound
    // A file cut short: its size, the objects the object map placed past its
    // end, and whether the map itself lost its end (and what it listed).
    std::size_t fileSize = 0;
    std::size_t objectsLost = 0;
    bool objectMapCut = false;
    // The parts a file read in part went without, named, each with a count.
    std::vector<std::pair<std::string, std::size_t>> lostParts;

    // The object of a handle; nullptr when the file has none.
    const DwgObject* find(DwgHandle handle) const
    {
        if (handle == 0)
            return nullptr;
        auto it = indexByHandle.find(handle);
        return it == indexByHandle.end() ? nullptr : &objects[it->second];
    }
    // The class of a type code of 500 or more; nullptr when there is none.
    const DwgClass* classOfType(int type) const
    {
        for (const DwgClass& c : classes)
            if (c.number == type)
                return &c;
        return nullptr;
    }
    template <class T> const T* findAs(DwgHandle handle) const
    {
        const DwgObject* object = find(handle);
        return object ? object->as<T>() : nullptr;
    }
};
