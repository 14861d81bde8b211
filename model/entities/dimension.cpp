/*
 * Holds a dimension as a set of definition points and the text, arrows, lines, marks and arc that
 * build makes from them. The transforms change the definition points and the line angle, then call
 * rebuildAfterTransform, which builds the parts again and refreshes grips and extents in that
 * order. Style values are resolved with the entity's own overrides and scaled once in takeStyle,
 * before a build uses them. Copying instead takes over the finished parts, and a factory copy is
 * built afterwards. While the picture from the file still applies, the extents come from it and
 * not from the parts.
 */
#include "dimension.h"

#include "block_ref.h"
#include "distance.h"
#include "entity_factory.h"
#include "entity_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ColorByLayer = 256;

// Degrees in [0, 360).
double wholeTurn(double degrees)
{
    // fmod keeps the sign of its first argument, so -90 needs a turn added and becomes 270, while
    // 450 becomes 90. Adding 0.0 turns the negative zero that -360 leaves into plain zero.
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0.0 ? turned + 360.0 : turned + 0.0;
}

int vertexCountOf(int kind)
{
    switch (kind) {
    case DimensionLinear:
    case DimensionAligned:
    case DimensionAngular3Point:
        return 5;
    case DimensionOrdinate:
        return 4;
    case DimensionAngular:
        return 6;
    // Diameter and radius dimensions land here with three points, as does a kind the switch does
    // not know.
    default:
        return 3;
    }
}

void addZeroPoints(mmObject& entity, int count)
{
    // Emptying both lists first makes a second call start over instead of appending to the points
    // already there.
    entity.vertices.truncate(0);
    entity.grips.truncate(0);
    for (int i = 0; i < count; ++i)
        entity.addPoint(mmPoint(0.0, 0.0, 0.0));
}

} // namespace

mmDimension::mmDimension()
{
    typeCode = EntityTypeDimension;
    dimText.mtextCodes = true;
    dimArc.direction = true;
    dimArc.lineWeight = 1;
}

mmDimension::~mmDimension() = default;

// The kind must be set before this call, because it decides how many vertices the entity gets. The
// parts are given their point counts here too, so that later code can write to them by index.
void mmDimension::initDefinitionPoints()
{
    addZeroPoints(*this, vertexCountOf(kind));
    mmObject* const parts[] = {&dimText,  &arrow1,   &arrow2,   &extLine1, &extLine2, &dimLine,
                               &leaderLine, &defMark1, &defMark2, &defMark3, &defMark4, &dimArc};
    // Layer 0 and colour by layer leave the parts without a look of their own. The centre lines
    // get the same in the loop further down, since they are held in an array.
    for (mmObject* part : parts) {
        part->layerId = 0;
        part->colorSetting = ColorByLayer;
    }
    addZeroPoints(arrow1, 3);
    addZeroPoints(arrow2, 3);
    for (mmPolyline* line : {&dimLine, &leaderLine, &extLine1, &extLine2})
        addZeroPoints(*line, 2);
    for (mmPointObj* mark : {&defMark1, &defMark2, &defMark3, &defMark4})
        addZeroPoints(*mark, 1);
    addZeroPoints(dimArc, 4);
    for (mmPolyline& line : centreLines) {
        line.layerId = 0;
        line.colorSetting = ColorByLayer;
        addZeroPoints(line, 2);
    }
}

DimStyle mmDimension::styleWithOverrides(const DimStyle& style) const
{
    DimStyle overridden = style;
    // The overrides go into a copy, so a style shared by other dimensions is not changed.
    overridden.setVariables(styleOverrides);
    return overridden;
}

void mmDimension::takeStyle(const DimStyle& given)
{
    // Overrides have to be merged before the scale is read, since the scale is computed from the
    // resulting style and an override may change it.
    const DimStyle style = styleOverrides.empty() ? given : styleWithOverrides(given);
    const double scale = dimensionOverallScale(style);
    // Lengths are stored already multiplied: an arrow size of 2.5 at an overall scale of 2 is kept
    // as 5. They are computed from the style each time, so applying it twice does not scale twice.
    // The arrow type and number format are no lengths and stay unscaled.
    arrowSize = style.arrowSize * scale;
    extLineOffset = style.extLineOffset * scale;
    extLineExtension = style.extLineExtension * scale;
    textGap = style.textGap * scale;
    textHeight = style.textHeight * scale;
    arrowType = style.arrowType;
    format = dimensionFormatOf(style);
}

bool mmDimension::applyDimStyle(const DimStyle& style, const GlyphTable* glyphs, float greyLevel)
{
    takeStyle(style);
    // The text gets its new height before the build, so the parts are built with the text at its
    // new size. Grips and extents are refreshed even when the build reports failure; the caller
    // learns of that from the result.
    dimText.setHeight(textHeight, glyphs, greyLevel);
    dimText.updateExtent();
    const bool built = build(glyphs, greyLevel, 0.0, 0.0);
    updateGrips();
    updateExtent();
    return built;
}

void mmDimension::assign(mmDimension& target, const mmDimension& source, const GlyphTable* glyphs,
                         float greyLevel)
{
    // Assigning to itself would only copy each part onto itself and lay the text out again for
    // nothing.
    if (&target == &source)
        return;
    assignTextAttributes(target, source);
    target.styleId = source.styleId;
    target.styleOverrides = source.styleOverrides;
    target.P0 = source.P0;
    target.P1 = source.P1;
    // P5 is copied here although the transforms skip it: nothing is built in this function, so its
    // last computed value has to come along.
    target.P4 = source.P4;
    target.P5 = source.P5;
    target.P2 = source.P2;
    target.P3 = source.P3;
    target.P6 = source.P6;
    target.kind = source.kind;
    target.ordinateType = source.ordinateType;
    target.userTextPosition = source.userTextPosition;
    target.textPositionKept = source.textPositionKept;
    target.textAttachment = source.textAttachment;
    target.fileGroups = source.fileGroups;
    target.fileAngle = source.fileAngle;
    target.extDirection = source.extDirection;
    target.fileBlock = source.fileBlock;

    // The text needs the glyphs and grey level for its copy; the other parts are plain geometry
    // and do without.
    mmText::assign(target.dimText, source.dimText, glyphs, greyLevel);
    target.arrow1.assign(source.arrow1);
    target.arrow2.assign(source.arrow2);
    target.extLine1.assign(source.extLine1);
    target.extLine2.assign(source.extLine2);
    target.dimLine.assign(source.dimLine);
    target.leaderLine.assign(source.leaderLine);
    mmPointObj::assign(target.defMark1, source.defMark1);
    mmPointObj::assign(target.defMark2, source.defMark2);
    mmPointObj::assign(target.defMark3, source.defMark3);
    mmPointObj::assign(target.defMark4, source.defMark4);
    target.dimArc.assign(source.dimArc);
    for (std::size_t i = 0; i < target.centreLines.size(); ++i)
        target.centreLines[i].assign(source.centreLines[i]);

    target.arrowSize = source.arrowSize;
    target.extLineOffset = source.extLineOffset;
    target.extLineExtension = source.extLineExtension;
    target.textGap = source.textGap;
    target.textHeight = source.textHeight;
    target.arrowType = source.arrowType;
    target.format = source.format;
    target.blockName = source.blockName;
    target.textOverride = source.textOverride;

    target.vertices = source.vertices;
    target.grips = source.grips;
    // Must stay last, because the extents depend on the kind, the points, the parts, the text and
    // the file's block copied above.
    target.updateExtent();
}

std::unique_ptr<mmObject> mmDimension::clone(const GlyphTable* glyphs, float greyLevel) const
{
    auto copy = std::make_unique<mmDimension>();
    assign(*copy, *this, glyphs, greyLevel);
    return copy;
}

void mmDimension::setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel)
{
    color = rgb;
    // The text carries a colour of its own, which must be set before regenerate uses it.
    dimText.color = rgb;
    colorSetting = setting;
    dimText.regenerate(glyphs, greyLevel);
    updateExtent(); // a new colour of its own leaves its file's block
}

void mmDimension::regenerateTexts(const GlyphTable* glyphs, float greyLevel, bool immediateMode)
{
    dimText.regenerate(glyphs, greyLevel);
    // Both the block and its picture can be absent, so each is tested before the picture's
    // children are regenerated.
    if (fileBlock && fileBlock->picture)
        fileBlock->picture->regenerateChildren(glyphs, greyLevel, immediateMode);
}

void mmDimension::updateGrips()
{
    flatGripsFromVertices();
}

void mmDimension::updateExtent()
{
    // As long as the file's picture stands for this dimension, its box is the right one, and the
    // points and parts below are not looked at.
    if (const mmBlockRef* picture = unchangedFilePicture(*this)) {
        extent = picture->getExtent(0.0, 0.0);
        return;
    }
    // The box starts inverted, so the first point taken sets all four sides.
    extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    const auto take = [this](const mmPoint& p) {
        extent.minX = std::min(extent.minX, p.x);
        extent.minY = std::min(extent.minY, p.y);
        extent.maxX = std::max(extent.maxX, p.x);
        extent.maxY = std::max(extent.maxY, p.y);
    };
    // Takes only the second vertex, the far end of an extension line, and skips a line with fewer
    // than two points, which has no such vertex.
    const auto takeEnd = [&take](const mmPolyline& line, bool when) {
        if (when && line.vertices.count >= 2)
            take(line.vertices[1]);
    };

    switch (kind) {
    case DimensionLinear:
    case DimensionAligned:
        take(P0);
        take(P1);
        // Linear and aligned dimensions count both ends even when a line is not shown; the
        // angular, diameter and radius cases ask for shown first.
        takeEnd(extLine2, true);
        takeEnd(extLine1, true);
        break;
    case DimensionOrdinate:
        take(P0);
        take(P1);
        takeEnd(extLine1, true);
        break;
    case DimensionAngular:
    case DimensionAngular3Point:
        // Two opposite corners are enough to take in the whole box of the arc.
        take(mmPoint(dimArc.extent.minX, dimArc.extent.minY, 0.0));
        take(mmPoint(dimArc.extent.maxX, dimArc.extent.maxY, 0.0));
        take(P0);
        take(P1);
        take(P4);
        take(P2);
        takeEnd(extLine2, extLine2.shown);
        takeEnd(extLine1, extLine1.shown);
        for (const mmPolyline& line : centreLines) {
            if (line.shown && line.vertices.count >= 2) {
                take(line.vertices[0]);
                take(line.vertices[1]);
            }
        }
        break;
    case DimensionDiameter:
    case DimensionRadius:
        take(P4);
        take(P2);
        takeEnd(extLine2, extLine2.shown);
        takeEnd(extLine1, extLine1.shown);
        for (const mmPolyline& line : centreLines) {
            if (line.shown && line.vertices.count >= 2) {
                take(line.vertices[0]);
                take(line.vertices[1]);
            }
        }
        break;
    default:
        break;
    }

    // Corner by corner, so that a text without glyphs (an inverted box)
    // cannot stretch the extents.
    const DrawingRect text = dimText.getExtent(0.0, 0.0);
    extent.minX = std::min(extent.minX, text.minX);
    extent.minY = std::min(extent.minY, text.minY);
    extent.maxX = std::max(extent.maxX, text.maxX);
    extent.maxY = std::max(extent.maxY, text.maxY);
}

void mmDimension::rebuildAfterTransform(const ViewContext& view)
{
    // The order matters: the build places the text and parts, the text's box follows from that,
    // and updateExtent reads both, so it runs last.
    build(view.glyphs, view.greyLevel, 0.0, 0.0);
    dimText.updateExtent();
    updateGrips();
    updateExtent();
}

void mmDimension::move(double dx, double dy, const ViewContext& view)
{
    for (int i = 0; i < vertices.count; ++i)
        vertices[i] = mmPoint(vertices[i].x + dx, vertices[i].y + dy, 0.0);
    // P5 is an output of the linear build.
    for (mmPoint* p : {&P0, &P1, &P4, &P2, &P3, &P6}) {
        p->x += dx;
        p->y += dy;
    }
    rebuildAfterTransform(view);
}

// No build follows, since x and y do not change and grips and extents are flat.
void mmDimension::raise(double dz)
{
    // The definition points carry its height; the vertices lie flat.
    for (mmPoint* p : {&P0, &P1, &P4, &P2, &P3, &P6})
        p->z += dz;
}

void mmDimension::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    // The base point is relative to the view offset, while the definition points are full drawing
    // coordinates.
    const double cx = base.x + view.offX;
    const double cy = base.y + view.offY;
    const double rad = angle * Pi / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    for (mmPoint* p : {&P0, &P1, &P4, &P2, &P3, &P6}) {
        // Both differences are taken before p is written, because the new y still needs the old x.
        // A positive angle turns counter-clockwise: at 90 degrees, (1, 0) from the centre goes to
        // (0, 1).
        const double x = p->x - cx;
        const double y = p->y - cy;
        p->x = cx + x * c - y * s;
        p->y = cy + x * s + y * c;
    }
    // The stored line angle turns along, or the build would lay the dimension line in its old
    // direction; 300 turned by 90 becomes 30.
    fileGroups.lineAngle = wholeTurn(fileGroups.lineAngle + angle);
    rebuildAfterTransform(view);
}

// Only the definition points are scaled here; arrow size, text height and gaps keep the values
// takeStyle gave them.
void mmDimension::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    const double cx = base.x + view.offX;
    const double cy = base.y + view.offY;
    for (mmPoint* p : {&P0, &P1, &P4, &P2, &P3, &P6}) {
        p->x = cx + (p->x - cx) * sx;
        p->y = cy + (p->y - cy) * sy;
        p->z = scaledZ(p->z, base, sx, sy);
    }
    // Equal factors leave a line's direction alone. Unequal ones tilt it, so the direction vector
    // is scaled and measured again: 45 degrees with factors 2 and 1 becomes about 26.57.
    if (sx != sy) {
        const double a = fileGroups.lineAngle * Pi / 180.0;
        fileGroups.lineAngle = wholeTurn(std::atan2(std::sin(a) * sy, std::cos(a) * sx) * 180.0 / Pi);
    }
    // Scaling changes the distances, so a measurement kept from the file must go before the build.
    // Moving, turning and mirroring keep lengths and do not need this.
    fileGroups.dropMeasured();
    rebuildAfterTransform(view);
}

// Unlike the base point of rotate and scale, the axis points include the view offset. It is taken
// off axis and definition points alike and added back to the images, while z stays as it is.
void mmDimension::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // The definition points are mirrored like vertices and the dimension is
    // built again, so parts, text and grips follow; the build keeps the text
    // readable.
    const Vector3D a(p1.x - view.offX, p1.y - view.offY, 0.0);
    const Vector3D b(p2.x - view.offX, p2.y - view.offY, 0.0);
    for (mmPoint* p : {&P0, &P1, &P4, &P2, &P3, &P6}) {
        const Vector3D v(p->x - view.offX, p->y - view.offY, 0.0);
        const Vector3D image = reflectAcrossLine(v, a, b);
        p->x = image.x + view.offX;
        p->y = image.y + view.offY;
    }
    // A line at angle a mirrored in an axis at angle m runs at 2m - a.
    const double axis = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / Pi;
    // With an upright axis at 90, a line at 30 comes out at 150; with a level axis it gives -30,
    // which wholeTurn stores as 330.
    fileGroups.lineAngle = wholeTurn(2.0 * axis - fileGroups.lineAngle);
    rebuildAfterTransform(view);
}

void registerDimensionEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeDimension;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmDimension>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable* glyphs, float greyLevel) {
        // Neither cast is checked, so both entities must be dimensions, unlike the circle's entry,
        // which accepts other sources.
        mmDimension::assign(static_cast<mmDimension&>(target), static_cast<const mmDimension&>(source), glyphs,
                            greyLevel);
    };
    // A factory copy is built again; the class's own clone is not.
    entry.afterClone = [](mmObject& entity, const GlyphTable* glyphs, float greyLevel) {
        auto& dimension = static_cast<mmDimension&>(entity);
        // Runs on the copy after its fields are filled, since the build reads the definition
        // points and style values.
        dimension.build(glyphs, greyLevel, 0.0, 0.0);
        dimension.dimText.updateExtent();
    };
    registerEntityClass(entry);
}
