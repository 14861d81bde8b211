// Records of DIMENSION, HATCH, VIEWPORT and IMAGE.

#include "dxf_write_entities.h"

#include "dxf_carry_objects.h"
#include "dxf_dimension_overrides.h"
#include "dxf_records_to_entities.h"

#include "arc.h"
#include "dimension.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "polyline.h"
#include "raster_image.h"
#include "spline.h"
#include "viewport.h"

#include <algorithm>
#include <cmath>

namespace {

// Flag bits of group 70 of a DIMENSION beside the kind.
constexpr int32_t DimensionOrdinateX = 64;
constexpr int32_t DimensionUserText = 128;

void writeDefinitionPoint(DxfPairSink& pairs, int32_t code, const mmPoint& p)
{
    pairs.point(code, p.x, p.y, p.z);
}

// ---- hatch boundary

void writePolylinePath(DxfPairSink& pairs, const mmPolyline& polyline, const mmPoint& origin)
{
    bool hasBulge = false;
    for (const double bulge : polyline.bulges)
        hasBulge |= bulge != 0.0;
    pairs.integer(72, hasBulge ? 1 : 0);
    pairs.integer(73, polyline.closed ? 1 : 0);
    pairs.integer(93, polyline.vertices.count);
    for (int i = 0; i < polyline.vertices.count; ++i) {
        pairs.point2(10, origin.x + polyline.vertices[i].x, origin.y + polyline.vertices[i].y);
        if (hasBulge)
            pairs.real(42, polyline.bulgeAt(i));
    }
}

// Angles of an arc edge as the file takes them: a clockwise edge gives its
// angles mirrored, so that a reader turning them back finds the same arc.
void writeEdgeAngles(DxfPairSink& pairs, double start, double end, bool counterClockwise)
{
    if (counterClockwise) {
        pairs.real(50, start);
        pairs.real(51, end);
    } else {
        pairs.real(50, 360.0 - end);
        pairs.real(51, 360.0 - start);
    }
    pairs.integer(73, counterClockwise ? 1 : 0);
}

bool isHatchEdge(const mmObject& edge)
{
    switch (edge.typeCode) {
    case EntityTypeLine:
    case EntityTypeArc:
    case EntityTypeEllipse:
    case EntityTypeSpline:
        return true;
    default:
        return false;
    }
}

bool givenTangent(const Vector3D& t)
{
    return t.x != 0.0 || t.y != 0.0;
}

// A spline edge as the file gave it: by its control points and knots, or by
// its fit points alone with the file's own knots; the fit data follows where
// the file gave it (fitted), as a file of this release holds it only there.
void writeSplineEdge(DxfPairSink& pairs, const mmSpline& spline, const mmPoint& origin,
                     const HatchLoop::FittedSpline* fitted)
{
    const std::vector<double>* fileKnots = fitted && fitted->fitOnly ? &fitted->fileKnots : nullptr;
    const int controlCount = fileKnots ? 0 : spline.controlPointCount();
    const bool rational = controlCount > 0 && ((spline.fileFlags & 4) != 0 || !spline.weights.empty());
    const std::vector<double> knots = fileKnots ? *fileKnots : spline.fileKnots();
    pairs.integer(72, 4);
    pairs.integer(94, spline.order - 1);
    pairs.integer(73, rational ? 1 : 0);
    pairs.integer(74, (spline.fileFlags & 2) != 0 ? 1 : 0);
    pairs.integer(95, static_cast<int32_t>(knots.size()));
    pairs.integer(96, controlCount);
    for (const double knot : knots)
        pairs.real(40, knot);
    for (int i = 0; i < controlCount; ++i) {
        const double* p = &spline.controlPoints[static_cast<std::size_t>(3 * i)];
        pairs.point2(10, origin.x + p[0], origin.y + p[1]);
        if (rational)
            pairs.real(42, static_cast<std::size_t>(i) < spline.weights.size() ? spline.weights[i] : 1.0);
    }
    if (!fitted || !spline.hasFitPoints || spline.vertices.count == 0)
        return;
    pairs.integer(97, spline.vertices.count);
    for (int i = 0; i < spline.vertices.count; ++i)
        pairs.point2(11, origin.x + spline.vertices[i].x, origin.y + spline.vertices[i].y);
    if (givenTangent(spline.startTangent))
        pairs.point2(12, spline.startTangent.x, spline.startTangent.y);
    if (givenTangent(spline.endTangent))
        pairs.point2(13, spline.endTangent.x, spline.endTangent.y);
}

// A spline edge of which no curve was made, back as the file gave it.
void writeKeptSplineEdge(DxfPairSink& pairs, const HatchLoop::KeptSpline& kept, const mmPoint& origin)
{
    const std::size_t controlCount = kept.controlPoints.size() / 3;
    const bool weighted = kept.rational && kept.weights.size() == controlCount;
    pairs.integer(72, 4);
    pairs.integer(94, kept.degree);
    pairs.integer(73, kept.rational ? 1 : 0);
    pairs.integer(74, kept.periodic ? 1 : 0);
    pairs.integer(95, static_cast<int32_t>(kept.knots.size()));
    pairs.integer(96, static_cast<int32_t>(controlCount));
    for (const double knot : kept.knots)
        pairs.real(40, knot);
    for (std::size_t i = 0; i < controlCount; ++i) {
        pairs.point2(10, origin.x + kept.controlPoints[3 * i], origin.y + kept.controlPoints[3 * i + 1]);
        if (weighted)
            pairs.real(42, kept.weights[i]);
    }
    const std::size_t fitCount = kept.fitPoints.size() / 3;
    if (fitCount == 0)
        return;
    pairs.integer(97, static_cast<int32_t>(fitCount));
    for (std::size_t i = 0; i < fitCount; ++i)
        pairs.point2(11, origin.x + kept.fitPoints[3 * i], origin.y + kept.fitPoints[3 * i + 1]);
    if (kept.startTangent[0] != 0.0 || kept.startTangent[1] != 0.0)
        pairs.point2(12, kept.startTangent[0], kept.startTangent[1]);
    if (kept.endTangent[0] != 0.0 || kept.endTangent[1] != 0.0)
        pairs.point2(13, kept.endTangent[0], kept.endTangent[1]);
}

void writeEdge(DxfPairSink& pairs, const mmObject& edge, const mmPoint& origin,
               const HatchLoop::FittedSpline* fitted)
{
    const mmPoint v0 = edge.vertices.count > 0 ? edge.vertices[0] : mmPoint(0.0, 0.0, 0.0);
    if (const auto* line = dynamic_cast<const mmLine*>(&edge)) {
        const mmPoint v1 = line->vertices.count > 1 ? line->vertices[1] : v0;
        pairs.integer(72, 1);
        pairs.point2(10, origin.x + v0.x, origin.y + v0.y);
        pairs.point2(11, origin.x + v1.x, origin.y + v1.y);
    } else if (const auto* arc = dynamic_cast<const mmArc*>(&edge)) {
        pairs.integer(72, 2);
        pairs.point2(10, origin.x + v0.x, origin.y + v0.y);
        pairs.real(40, arc->radius);
        writeEdgeAngles(pairs, arc->startAngle, arc->endAngle, arc->direction);
    } else if (const auto* ellipse = dynamic_cast<const mmEllipse*>(&edge)) {
        const DxfEllipseAxes axes = dxfEllipseAxes(*ellipse);
        pairs.integer(72, 3);
        pairs.point2(10, origin.x + v0.x, origin.y + v0.y);
        pairs.point2(11, axes.majorX, axes.majorY);
        pairs.real(40, axes.ratio);
        writeEdgeAngles(pairs, axes.startAngle, axes.endAngle, ellipse->counterClockwise);
    } else if (const auto* spline = dynamic_cast<const mmSpline*>(&edge)) {
        writeSplineEdge(pairs, *spline, origin, fitted);
    }
}

void writeEdgePath(DxfPairSink& pairs, const HatchLoop& loop, const mmPoint& origin)
{
    const HatchLoop::EdgeList* edges = loop.edges.get();
    auto count = static_cast<int32_t>(loop.keptSplines.size());
    if (edges)
        for (const auto& edge : *edges)
            count += edge && isHatchEdge(*edge) ? 1 : 0;
    pairs.integer(93, count);
    const std::size_t edgeCount = edges ? edges->size() : 0;
    for (std::size_t i = 0; i <= edgeCount; ++i) {
        for (const HatchLoop::KeptSpline& kept : loop.keptSplines)
            if (kept.edge == i)
                writeKeptSplineEdge(pairs, kept, origin);
        if (i == edgeCount)
            break;
        const auto& edge = (*edges)[i];
        if (!edge || !isHatchEdge(*edge))
            continue;
        const HatchLoop::FittedSpline* fitted = nullptr;
        for (const HatchLoop::FittedSpline& candidate : loop.fittedSplines)
            if (candidate.edge == i)
                fitted = &candidate;
        writeEdge(pairs, *edge, origin, fitted);
    }
}

// The direction of a linear dimension's line in degrees from 0 up to 180:
// a quarter turn clockwise from its extension lines.
double dimensionLineAngle(const Vector3D& extensionDirection)
{
    double angle = std::atan2(-extensionDirection.x, extensionDirection.y) * 180.0 / 3.14159265358979323846;
    if (angle < 0.0)
        angle += 180.0;
    if (angle >= 180.0)
        angle -= 180.0;
    return angle + 0.0; // no negative zero
}

// The file's line angle while the line still runs that way (a half turn
// apart counts as that way), else the one the geometry gives.
double dimensionLineAngleToWrite(const mmDimension& dimension)
{
    const double built = dimensionLineAngle(dimension.extDirection);
    const double read = dimension.fileGroups.lineAngle;
    return std::fabs(std::remainder(read - built, 180.0)) <= 1e-6 ? read : built;
}

// Point 10 of a linear or aligned dimension where the file had it on the
// dimension line; P4 for the other kinds. The file's numbers while the point
// is where they put it, so that a save of a save writes the same.
mmPoint dimensionDefinitionPoint(const mmDimension& dimension)
{
    if (dimension.kind != DimensionLinear && dimension.kind != DimensionAligned)
        return dimension.P4;
    const DimensionFileGroups& read = dimension.fileGroups;
    const double t = read.definitionPointAlong;
    const mmPoint p(dimension.P4.x + t * (dimension.P5.x - dimension.P4.x),
                    dimension.P4.y + t * (dimension.P5.y - dimension.P4.y), dimension.P4.z);
    return dxfPointAsRead(p, read.definitionX, read.definitionY,
                          std::fabs(dimension.P5.x - dimension.P4.x) + std::fabs(dimension.P5.y - dimension.P4.y));
}

// The text as the file gave it (with its text codes, and "<>" alone) while
// it still says what the dimension shows; else the override.
const std::wstring& dimensionTextToWrite(const mmDimension& dimension)
{
    const std::wstring& read = dimension.fileGroups.text;
    if (read.empty())
        return dimension.textOverride;
    const bool same = read == L"<>" ? dimension.textOverride.empty() : cleanMTextCodes(read) == dimension.textOverride;
    return same ? read : dimension.textOverride;
}

void writeIfRead(DxfPairSink& pairs, int32_t code, double value)
{
    if (std::isfinite(value))
        pairs.real(code, value);
}

void writeIfRead(DxfPairSink& pairs, int32_t code, std::int16_t value)
{
    if (value >= 0)
        pairs.integer(code, value);
}

} // namespace

bool writeDxfDimension(DxfWriteContext& context, const mmDimension& dimension)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "DIMENSION"))
        return false;
    const DimensionFileGroups& read = dimension.fileGroups;
    int32_t type = dimension.kind | read.otherTypeBits;
    if (dimension.kind == DimensionOrdinate && dimension.ordinateType != 0)
        type |= DimensionOrdinateX;
    if (dimension.userTextPosition)
        type |= DimensionUserText;

    pairs.text(100, "AcDbDimension");
    pairs.text(2, std::wstring_view(dimension.blockName));
    writeDefinitionPoint(pairs, 10, dimensionDefinitionPoint(dimension));
    writeDefinitionPoint(pairs, 11, dimension.P6);
    // The block kept as read goes where its file inserted it.
    if (unchangedFileBlock(dimension)) {
        const mmPoint& insertion = dimension.fileBlock->insertion;
        if (insertion.x != 0.0 || insertion.y != 0.0 || insertion.z != 0.0)
            writeDefinitionPoint(pairs, 12, insertion);
    }
    pairs.integer(70, type);
    // The builds place the text's middle on P6; a kept text, its attachment point.
    pairs.integer(71, dimension.textPositionKept ? dimension.textAttachment : 5);
    writeIfRead(pairs, 72, read.lineSpacingStyle);
    writeIfRead(pairs, 41, read.lineSpacingFactor);
    writeIfRead(pairs, 42, read.measurement);
    writeIfRead(pairs, 73, read.group73);
    writeIfRead(pairs, 74, read.flipArrow1);
    writeIfRead(pairs, 75, read.flipArrow2);
    const std::wstring& text = dimensionTextToWrite(dimension);
    if (!text.empty())
        pairs.text(1, std::wstring_view(text));
    if (dimension.fileAngle != 0.0)
        pairs.real(53, dimension.fileAngle);
    const std::wstring* style = context.dimStyleName(dimension.styleId);
    if (style && !style->empty())
        pairs.text(3, std::wstring_view(*style));

    switch (dimension.kind) {
    case DimensionAngular:
        pairs.text(100, "AcDb2LineAngularDimension");
        writeDefinitionPoint(pairs, 13, dimension.P0);
        writeDefinitionPoint(pairs, 14, dimension.P1);
        writeDefinitionPoint(pairs, 15, dimension.P2);
        writeDefinitionPoint(pairs, 16, dimension.P3);
        break;
    case DimensionDiameter:
        pairs.text(100, "AcDbDiametricDimension");
        writeDefinitionPoint(pairs, 15, dimension.P2);
        writeIfRead(pairs, 40, read.leaderLength);
        break;
    case DimensionRadius:
        pairs.text(100, "AcDbRadialDimension");
        writeDefinitionPoint(pairs, 15, dimension.P2);
        writeIfRead(pairs, 40, read.leaderLength);
        break;
    case DimensionAngular3Point:
        pairs.text(100, "AcDb3PointAngularDimension");
        writeDefinitionPoint(pairs, 13, dimension.P0);
        writeDefinitionPoint(pairs, 14, dimension.P1);
        writeDefinitionPoint(pairs, 15, dimension.P2);
        break;
    case DimensionOrdinate:
        // The feature point and the leader end; 10 above is the origin.
        pairs.text(100, "AcDbOrdinateDimension");
        writeDefinitionPoint(pairs, 13, dimension.P0);
        writeDefinitionPoint(pairs, 14, dimension.P1);
        break;
    case DimensionLinear:
        pairs.text(100, "AcDbAlignedDimension");
        writeDefinitionPoint(pairs, 13, dimension.P0);
        writeDefinitionPoint(pairs, 14, dimension.P1);
        pairs.real(50, dimensionLineAngleToWrite(dimension));
        pairs.text(100, "AcDbRotatedDimension");
        break;
    default:
        pairs.text(100, "AcDbAlignedDimension");
        writeDefinitionPoint(pairs, 13, dimension.P0);
        writeDefinitionPoint(pairs, 14, dimension.P1);
        break;
    }
    writeDxfDimStyleOverrides(context, pairs, dimension.styleOverrides);
    return pairs.ok();
}

namespace {

void writeGradient(DxfPairSink& pairs, const HatchGradient& gradient)
{
    pairs.integer(450, gradient.kind);
    pairs.integer(451, 0);
    pairs.integer(452, gradient.singleColour);
    pairs.integer(453, static_cast<int32_t>(gradient.colours.size()));
    for (const HatchGradient::Colour& colour : gradient.colours) {
        pairs.real(463, colour.value);
        if (colour.aci >= 0)
            pairs.integer(63, colour.aci);
        pairs.integer(421, static_cast<int32_t>(colour.rgb));
    }
    pairs.real(460, gradient.angle);
    pairs.real(461, gradient.shift);
    pairs.real(462, gradient.tint);
    pairs.text(470, std::wstring_view(gradient.name));
}

} // namespace

bool writeDxfHatch(DxfWriteContext& context, const mmHatch& hatch)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "HATCH"))
        return false;
    // The boundary is stored relative to the origin; the file takes it
    // absolute.
    const mmPoint origin = hatch.origin();
    const HatchPattern& pattern = hatch.pattern;

    pairs.text(100, "AcDbHatch");
    pairs.point(10, 0.0, 0.0, origin.z);
    pairs.point(210, 0.0, 0.0, 1.0);
    pairs.text(2, std::wstring_view(pattern.name.empty() && hatch.solid ? L"SOLID" : pattern.name));
    pairs.integer(70, hatch.solid ? 1 : 0);
    // The boundary is written without the entities it was made from: a
    // hatch that says it follows them would name none.
    pairs.integer(71, 0);
    pairs.integer(91, static_cast<int32_t>(hatch.loops.size()));
    for (const HatchLoop& loop : hatch.loops) {
        if (loop.isPolyline) {
            pairs.integer(92, loop.pathFlags | 2);
            if (loop.polyline) {
                writePolylinePath(pairs, *loop.polyline, origin);
            } else {
                pairs.integer(72, 0);
                pairs.integer(73, 1);
                pairs.integer(93, 0);
            }
        } else {
            pairs.integer(92, loop.pathFlags & ~2);
            writeEdgePath(pairs, loop, origin);
        }
        pairs.integer(97, 0);
    }
    pairs.integer(75, hatch.style);
    pairs.integer(76, pattern.patternType);
    // A solid fill has them as well.
    pairs.real(52, pattern.angle);
    pairs.real(41, pattern.scale);
    if (!hatch.solid) {
        pairs.integer(77, pattern.doubleFlag);
        pairs.integer(78, static_cast<int32_t>(pattern.lines.size()));
        for (const PatternLine& line : pattern.lines) {
            pairs.real(53, line.angle);
            pairs.real(43, line.origin.x);
            pairs.real(44, line.origin.y);
            pairs.real(45, line.offsetX);
            pairs.real(46, line.offsetY);
            pairs.integer(79, static_cast<int32_t>(line.dashes.size()));
            for (const double dash : line.dashes)
                pairs.real(49, dash);
        }
    }
    if (hatch.fileSeeds) {
        pairs.integer(98, static_cast<int32_t>(hatch.seedPoints.size() / 2));
        for (std::size_t k = 0; k + 1 < hatch.seedPoints.size(); k += 2)
            pairs.point2(10, hatch.seedPoints[k] + origin.x, hatch.seedPoints[k + 1] + origin.y);
    } else {
        pairs.integer(98, 1);
        pairs.point2(10, 0.0, 0.0);
    }
    if (hatch.gradient)
        writeGradient(pairs, *hatch.gradient);
    // The pattern's origin: the file's, where it gave one.
    if (!(context.carriedObjects && context.carriedObjects->writesApplication(context.entityExtData, L"ACAD"))) {
        pairs.text(1001, "ACAD");
        pairs.point(1010, 0.0, 0.0, 0.0);
    }
    return pairs.ok();
}

namespace {

bool sameRect(const DrawingRect& a, const DrawingRect& b)
{
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// The view window the file's numbers were built into, up to the single
// precision the views keep their zoom and pan in: a view shown without
// being zoomed gives its window back so, not quite the same.
bool sameWindow(const DrawingRect& read, const DrawingRect& now)
{
    const double size = std::max({1.0, std::fabs(read.minX), std::fabs(read.maxX), std::fabs(read.minY),
                                  std::fabs(read.maxY), read.maxX - read.minX, read.maxY - read.minY});
    const double near = 1e-6 * size;
    return std::fabs(read.minX - now.minX) <= near && std::fabs(read.minY - now.minY) <= near &&
           std::fabs(read.maxX - now.maxX) <= near && std::fabs(read.maxY - now.maxY) <= near;
}

std::string narrowed(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t ch : text)
        out += ch > 0 && ch < 0x80 ? static_cast<char>(ch) : ' ';
    return out;
}

// A number of the file's view settings; fallback when the file gave none.
double settingOf(const std::vector<CarriedPair>& settings, int code, double fallback)
{
    for (const CarriedPair& pair : settings)
        if (pair.code == code)
            return dxfParseReal(narrowed(pair.value));
    return fallback;
}

} // namespace

bool writeDxfViewport(DxfWriteContext& context, const mmViewport& viewport)
{
    if (viewport.vertices.count < 3)
        return false;
    DxfPairSink pairs(context.out);
    const std::uint32_t handle = writeDxfEntityHead(context, pairs, "VIEWPORT");
    if (!handle)
        return false;
    const std::uint32_t fileHandle = context.recordFileHandle;
    const mmPoint& c0 = viewport.vertices[0];
    const mmPoint& c2 = viewport.vertices[2];
    const DrawingRect& view = viewport.viewWindow;
    double centreX = (c0.x + c2.x) / 2.0;
    double centreY = (c0.y + c2.y) / 2.0;
    double width = std::fabs(c2.x - c0.x);
    double height = std::fabs(c2.y - c0.y);
    double viewHeight = view.maxY - view.minY;
    double viewCentreX = (view.minX + view.maxX) / 2.0;
    double viewCentreY = (view.minY + view.maxY) / 2.0;
    // The file's own numbers while the frame and view are what they built.
    if (const auto& file = viewport.fileView; file && sameRect(file->frame, viewport.extent) &&
                                              sameWindow(file->window, view)) {
        centreX = file->centreX;
        centreY = file->centreY;
        width = file->width;
        height = file->height;
        viewHeight = file->viewHeight;
        viewCentreX = file->viewCentreX;
        viewCentreY = file->viewCentreY;
    }
    // Ids 0 and 1 belong to the sheet itself.
    const int32_t id = (viewport.viewportIndex < 0 ? 0 : viewport.viewportIndex) + 2;

    pairs.text(100, "AcDbViewport");
    pairs.point(10, centreX, centreY, 0.0);
    pairs.real(40, width);
    pairs.real(41, height);
    pairs.integer(68, id);
    pairs.integer(69, id);
    // The view once more in the record's own groups: readers that ignore
    // the extended data show the same window.
    pairs.point2(12, viewCentreX, viewCentreY);
    const mmObject* boundary = context.space ? viewportClipBoundary(*context.space, viewport) : nullptr;
    // The file's view settings as read (direction, twist, UCS ...), the
    // status with the clipping as the boundary now gives it.
    const std::vector<CarriedPair>& settings = viewport.fileSettings;
    bool statusWritten = false;
    for (const CarriedPair& pair : settings) {
        if (pair.code == 90) {
            const int32_t status = dxfParseInt(narrowed(pair.value));
            pairs.integer(90, (status & ~DxfViewportNonRectangularClipping) |
                                  (boundary ? DxfViewportNonRectangularClipping : 0));
            statusWritten = true;
        } else {
            pairs.text(pair.code, std::wstring_view(pair.value));
        }
    }
    if (settings.empty()) {
        pairs.point(16, 0.0, 0.0, 1.0);
        pairs.point(17, 0.0, 0.0, 0.0);
        pairs.real(42, 50.0);
    }
    pairs.real(45, viewHeight);
    for (const int32_t layerId : viewport.frozenLayerIds)
        if (const auto handle = context.layerHandles.find(layerId); handle != context.layerHandles.end())
            pairs.handleLower(331, handle->second);
    // Non-rectangular clipping by the boundary entity, which the sheet
    // writes with the handle reserved here when it comes later.
    if (boundary) {
        if (!statusWritten)
            pairs.integer(90, DxfViewportNonRectangularClipping);
        pairs.handleLower(340, context.sheetEntityHandle(boundary->id));
    }
    if (context.carriedObjects)
        if (const std::uint32_t sun = context.carriedObjects->sunFor(fileHandle, handle))
            pairs.handleLower(361, sun);

    pairs.text(1001, "ACAD");
    pairs.text(1000, "MVIEW");
    pairs.text(1002, "{");
    pairs.integer(1070, 16);
    pairs.point(1010, settingOf(settings, 17, 0.0), settingOf(settings, 27, 0.0), settingOf(settings, 37, 0.0));
    pairs.point(1010, settingOf(settings, 16, 0.0), settingOf(settings, 26, 0.0), settingOf(settings, 36, 1.0));
    pairs.real(1040, settingOf(settings, 51, 0.0));
    pairs.real(1040, viewHeight);
    pairs.real(1040, viewCentreX);
    pairs.real(1040, viewCentreY);
    pairs.real(1040, settingOf(settings, 42, 50.0));
    pairs.real(1040, settingOf(settings, 43, 0.0));
    pairs.real(1040, settingOf(settings, 44, 0.0));
    for (const int32_t value : {0, 1000, 1, 3, 0, 0, 0, 0})
        pairs.integer(1070, value);
    for (const double value : {0.0, 0.0, 0.0, 10.0, 10.0, 10.0, 10.0})
        pairs.real(1040, value);
    pairs.integer(1070, 0);
    pairs.text(1002, "{");
    pairs.text(1002, "}");
    pairs.text(1002, "}");
    return pairs.ok();
}

namespace {

// The IMAGEDEF the image is written with: the one the file gave it, else
// the one of its image file; null when the drawing has no definition of it.
DxfSavedImageDef* savedImageDefOf(DxfWriteContext& context, const GLTexture& image)
{
    if (!context.imageDefs)
        return nullptr;
    // An image not yet drawn has no file name: its definition handle from
    // the file names it.
    std::wstring key = image.fileName;
    const auto named = context.drawing.imageHandles.find(image.defHandle);
    if (key.empty() && named != context.drawing.imageHandles.end())
        key = named->second;
    if (context.imageDefs->find(key) == context.imageDefs->end())
        return nullptr;
    const auto& read = context.drawing.carried.fileObjects.imageDefs;
    const std::uint32_t fileHandle =
        image.defHandle > 0 && read.count(static_cast<std::uint32_t>(image.defHandle)) != 0
            ? static_cast<std::uint32_t>(image.defHandle)
            : 0;
    std::vector<DxfSavedImageDef>& saved = context.savedImageDefs;
    const auto found = std::find_if(saved.begin(), saved.end(), [&](const DxfSavedImageDef& def) {
        return def.fileHandle == fileHandle && def.fileKey == key;
    });
    if (found != saved.end())
        return &*found;
    saved.push_back({key, fileHandle, 0, {}});
    return &saved.back();
}

} // namespace

bool writeDxfImage(DxfWriteContext& context, const GLTexture& image)
{
    if (image.imageKind == RasterKindModuleBits)
        return true;
    if (!context.entitiesOpen())
        return false;
    // The head takes the image's handle first; its definition's (for the
    // first image of it) and its own reactor's follow.
    DxfPairSink pairs(context.out);
    const uint32_t handle = writeDxfEntityHead(context, pairs, "IMAGE");
    std::uint32_t defHandle = 0;
    std::uint32_t reactorHandle = 0;
    if (DxfSavedImageDef* def = savedImageDefOf(context, image)) {
        if (def->handle == 0)
            def->handle = context.takeHandle();
        defHandle = def->handle;
        reactorHandle = context.takeHandle();
        def->reactors.emplace_back(reactorHandle, handle);
    }
    const mmPoint p =
        image.vertices.count > 0 ? image.vertices[0] : mmPoint(image.originX, image.originY, image.originZ);
    pairs.text(100, "AcDbRasterImage");
    pairs.integer(90, 0);
    pairs.point(10, p.x, p.y, p.z);
    const RasterFileValues& file = image.fileValues;
    if (file.vectorsFit(image.rotation, image.pixelSizeX, image.pixelSizeY)) {
        pairs.point(11, file.u[0], file.u[1], file.u[2]);
        pairs.point(12, file.v[0], file.v[1], file.v[2]);
    } else if (image.rotation == 0.0) {
        pairs.point(11, image.pixelSizeX, 0.0, 0.0);
        pairs.point(12, 0.0, image.pixelSizeY, 0.0);
    } else {
        const double angle = image.rotation * 3.14159265358979323846 / 180.0;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        pairs.point(11, image.pixelSizeX * c, image.pixelSizeX * s, 0.0);
        pairs.point(12, -image.pixelSizeY * s, image.pixelSizeY * c, 0.0);
    }
    pairs.point2(13, image.width, image.height);
    pairs.text(340, defHandle ? formatHandleLower(defHandle).view() : std::string_view());
    pairs.integer(70, file.displayFlags);
    pairs.integer(280, 0);
    pairs.integer(281, 50);
    pairs.integer(282, 50);
    pairs.integer(283, 0);
    pairs.text(360, reactorHandle ? formatHandleLower(reactorHandle).view() : std::string_view());
    pairs.integer(71, 1);
    pairs.integer(91, 2);
    pairs.point2(14, -0.5, -0.5);
    pairs.point2(14, image.width - 0.5, image.height - 0.5);
    if (file.clipMode >= 0)
        pairs.integer(290, file.clipMode);
    return pairs.ok();
}
