#include "dxf_entity_builders.h"
#include "dxf_records_to_entities.h"
#include "pooled_entity.h"

#include "color_palette.h"
#include "dimension.h"
#include "dimension_geometry.h"
#include "layer.h"
#include "mtext.h"
#include "text.h"
#include "text_style_table.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// "Standard" is kept as no name, so that most texts hold no name of their own.
std::wstring keptStyleName(const std::wstring& name)
{
    return isStandardTextStyle(name) ? std::wstring() : name;
}

// The record's width factor, else its style's.
double textWidthFactor(const DxfTextData& data, const DxfBuildSettings& settings, bool& fromStyle)
{
    fromStyle = false;
    if (data.hasWidthFactor || !settings.textStyles)
        return data.widthFactor;
    const TextStyle* style = settings.textStyles->drawnWith(data.styleName);
    // A style that does not stretch leaves the record as files without the
    // group have always been read and written.
    if (!style || style->widthFactor == data.widthFactor)
        return data.widthFactor;
    fromStyle = true;
    return style->widthFactor;
}

} // namespace

EntityPtr buildDxfText(const DxfTextData& data, const mmObject& attributes,
                       const DxfBuildSettings& settings)
{
    auto text = makePooledEntity<mmText>();
    text->copyFrom(attributes);
    text->styleName = keptStyleName(data.styleName);
    bool widthFromStyle = false;
    text->widthFactor = textWidthFactor(data, settings, widthFromStyle);
    if (widthFromStyle)
        text->widthFromStyle = text->widthFactor;
    text->obliqueAngle = data.obliqueAngle;
    // An aligned text is placed by its alignment point: the first point,
    // by which the text is drawn, lies back from it by the laid-out box.
    double x = data.x;
    double y = data.y;
    const bool byAlignmentPoint = (data.horizontal != 0 || data.vertical != 0) && data.horizontal != 3 &&
                                  data.horizontal != 5 && data.horizontal >= 0 && data.horizontal <= 5 &&
                                  data.vertical >= 0 && data.vertical <= 3;
    text->rotation = data.rotation;
    text->backward = (data.generation & 2) != 0;
    text->upsideDown = (data.generation & 4) != 0;
    text->facesDown = data.facesDown;
    if (byAlignmentPoint) {
        double dx = 0.0;
        double dy = 0.0;
        mmText::alignmentOffset(data.text, data.height, data.horizontal, data.vertical, settings.glyphs, dx, dy,
                                text->widthFactor, data.obliqueAngle);
        const mmPoint offset = text->textVector(dx, dy);
        // Without an alignment point the first point stands for it.
        const double ax = data.hasAlignPoint ? data.alignX : data.x;
        const double ay = data.hasAlignPoint ? data.alignY : data.y;
        x = ax - offset.x;
        y = ay - offset.y;
    }
    if (data.horizontal >= 0 && data.horizontal <= 5 && data.vertical >= 0 && data.vertical <= 3) {
        text->horizontalAlignment = data.horizontal;
        text->verticalAlignment = data.vertical;
    }
    text->setPosition(x, y, data.z);
    text->height = data.height;
    // The file's points are kept as it has them, for the save: the first as
    // its own program worked it out, the second as read. An aligned or
    // fitted text is laid out between them, so they go in before the layout.
    TextFilePoints& kept = text->filePoints;
    if (byAlignmentPoint) {
        text->textAxesOf(mmPoint(data.x, data.y, data.z), kept.firstAlong, kept.firstAcross);
        kept.firstX = data.x;
        kept.firstY = data.y;
    }
    if (data.hasAlignPoint) {
        text->textAxesOf(mmPoint(data.alignX, data.alignY, data.z), kept.secondAlong, kept.secondAcross);
        kept.secondX = data.alignX;
        kept.secondY = data.alignY;
        kept.hasSecond = true;
    }
    text->setText(data.text, settings.glyphs, settings.greyLevel);
    text->updateGrips();
    text->updateExtent();
    return text;
}

EntityPtr buildDxfMText(const DxfTextData& data, const mmObject& attributes,
                        const DxfBuildSettings& settings)
{
    auto text = makePooledEntity<mmMText>();
    MTextFileGroups& kept = text->fileGroups;
    // The string as read is kept only where the cleaning changes it; else
    // the text shares it.
    if (std::optional<std::wstring> cleaned = cleanedMTextCodes(data.text)) {
        text->text = std::move(*cleaned);
        kept.text = data.text;
    } else {
        text->text = data.text;
    }
    kept.definedHeight = data.definedHeight;
    kept.widthLeftOut = !data.hasReferenceWidth;
    kept.lineSpacingFactor = data.lineSpacingFactor;
    kept.lineSpacingStyle = data.lineSpacingStyle;
    kept.backgroundFill = data.backgroundFill;
    kept.backgroundColor = data.backgroundColor;
    kept.backgroundTrueColor = data.backgroundTrueColor;
    kept.backgroundScale = data.backgroundScale;
    kept.backgroundTransparency = data.backgroundTransparency;
    kept.flowDirection = data.flowDirection;
    text->copyFrom(attributes);
    text->setPosition(data.x, data.y, data.z);
    text->styleName = keptStyleName(data.styleName);
    // The record has no stretch or slant of its own: its style's apply.
    if (const TextStyle* style = settings.textStyles ? settings.textStyles->drawnWith(data.styleName) : nullptr) {
        text->widthFactor = style->widthFactor;
        text->obliqueAngle = style->obliqueAngle;
    }
    text->referenceWidth = data.referenceWidth;
    text->height = data.height;
    // A direction, when the record gives one, turns it in place of the angle.
    kept.angle = data.rotation;
    if (data.hasAlignPoint && (data.alignX != 0.0 || data.alignY != 0.0)) {
        kept.byDirection = true;
        kept.directionX = data.alignX;
        kept.directionY = data.alignY;
    }
    kept.angleLeftOut = !kept.byDirection && !data.hasRotation;
    // Facing down, the frame's y axis is the normal crossed with its x axis:
    // seen from above the lines hang the other way.
    kept.facesDown = data.facesDown;
    text->upsideDown = data.facesDown;
    text->rotation = kept.rotationAsRead();
    text->attachment = data.attachment;
    text->regenerate(settings.glyphs, settings.greyLevel);
    text->updateGrips();
    text->updateExtent();
    return text;
}

namespace {

// The unit direction at an angle in degrees; exact at the quarter turns, so
// that a horizontal or vertical dimension line stays exactly so.
void directionAt(double degrees, double& x, double& y)
{
    const double quarters = degrees / 90.0;
    if (quarters == std::round(quarters) && std::fabs(quarters) < 1e9) {
        static constexpr double Cos[4] = {1.0, 0.0, -1.0, 0.0};
        const int k = static_cast<int>(((static_cast<long long>(quarters) % 4) + 4) % 4);
        x = Cos[k];
        y = Cos[(k + 3) % 4];
        return;
    }
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    x = std::cos(radians);
    y = std::sin(radians);
}

// The dimension line's point on the second extension line. Files give any
// point of the line (some the one on the first extension line); the build
// runs the extension lines from the second origin to this point, so a linear
// dimension takes the record's rotation (0 when it has none) and an aligned
// one runs along its origins.
mmPoint secondExtensionFoot(const DxfDimensionData& data)
{
    double x = 0.0;
    double y = 0.0;
    if (data.type == DimensionLinear) {
        directionAt(data.rotation, x, y);
    } else if (data.type == DimensionAligned) {
        const double length = std::hypot(data.bx - data.ax, data.by - data.ay);
        if (!(length > 0.0) || !std::isfinite(length))
            return mmPoint(data.defX, data.defY, 0.0);
        x = (data.bx - data.ax) / length;
        y = (data.by - data.ay) / length;
    } else {
        return mmPoint(data.defX, data.defY, 0.0);
    }
    const double along = (data.bx - data.defX) * x + (data.by - data.defY) * y;
    // A point that lies there already is kept as the file has it.
    const double scale = std::fabs(data.bx) + std::fabs(data.by) + std::fabs(data.defX) + std::fabs(data.defY);
    if (std::fabs(along) <= 1e-12 * scale)
        return mmPoint(data.defX, data.defY, 0.0);
    return mmPoint(data.defX + x * along, data.defY + y * along, 0.0);
}

// Where the record's point 10 lies on the built dimension line, 0 at P4 and
// 1 at P5 (the ends on the second and the first extension line).
double definitionPointAlong(const mmDimension& dim, const DxfDimensionData& data)
{
    if (dim.kind != DimensionLinear && dim.kind != DimensionAligned)
        return 0.0;
    const double lx = dim.P5.x - dim.P4.x;
    const double ly = dim.P5.y - dim.P4.y;
    const double squared = lx * lx + ly * ly;
    const double along = ((data.defX - dim.P4.x) * lx + (data.defY - dim.P4.y) * ly) / squared;
    return squared > 0.0 && std::isfinite(along) ? along : 0.0;
}

} // namespace

EntityHandle<mmDimension> buildDxfDimension(const DxfDimensionData& data, const mmObject& attributes,
                                            const DimStyle* style, int32_t styleId,
                                            const DxfBuildSettings& settings)
{
    auto dim = makePooledEntity<mmDimension>();
    dim->kind = data.type;
    dim->userTextPosition = data.userTextPosition;
    // Drawn and saved as the file has it until the geometry is reshaped. A
    // radial or angular text at the origin that nobody placed stands for
    // no text point at all.
    const bool placedByRule = data.type >= DimensionAngular && data.type <= DimensionAngular3Point;
    const bool textAtOrigin = data.textX == 0.0 && data.textY == 0.0 && !data.userTextPosition;
    dim->textPositionKept = data.textPointRead && !(placedByRule && textAtOrigin);
    dim->textAttachment = data.attachment;
    dim->fileGroups = data.groups;
    dim->fileGroups.text = data.text;
    dim->fileGroups.lineAngleRead = true;
    dim->initDefinitionPoints();
    dim->copyFrom(attributes);

    dim->styleId = styleId;
    dim->styleOverrides = data.styleOverrides;
    int textColor = 0;
    if (style) {
        dim->takeStyle(*style);
        textColor = dim->styleOverrides.empty() ? style->textColor : dim->styleWithOverrides(*style).textColor;
    }
    dim->arrowType = 0;

    for (mmObject* part : std::initializer_list<mmObject*>{
             &dim->dimText, &dim->arrow1, &dim->arrow2, &dim->extLine1, &dim->extLine2, &dim->dimLine,
             &dim->leaderLine, &dim->defMark1, &dim->defMark2, &dim->defMark3, &dim->defMark4, &dim->dimArc})
        part->copyFrom(attributes);

    // The builds work in x and y; the heights are kept for the save.
    dim->P0 = mmPoint(data.ax, data.ay, data.az);
    dim->P1 = mmPoint(data.bx, data.by, data.bz);
    dim->P2 = mmPoint(data.cx, data.cy, data.cz);
    dim->P3 = mmPoint(data.dx, data.dy, data.dz);
    dim->P4 = secondExtensionFoot(data);
    dim->P5 = mmPoint(0.0, 0.0, 0.0);
    dim->P4.z = data.defZ;
    dim->P6 = mmPoint(data.textX, data.textY, data.textZ);
    dim->fileAngle = data.textRotation;
    dim->ordinateType = data.ordinate;
    // "<>" alone is the measurement itself.
    if (data.text != L"<>")
        dim->textOverride = cleanMTextCodes(data.text);

    mmText& text = dim->dimText;
    text.setText(data.text.empty() ? std::wstring(L"0.0") : data.text, settings.glyphs, 1.0f);
    text.copyFrom(attributes);
    text.setPosition(0.0, 0.0);
    text.setHeight(dim->textHeight, settings.glyphs, settings.greyLevel);
    text.setRotation(0.0, settings.glyphs, settings.greyLevel);
    if (textColor >= 1 && textColor <= 255)
        text.setColorRegen(static_cast<int>(colorIndexToRgb(textColor)), textColor, settings.glyphs,
                           settings.greyLevel);
    else if (textColor != 0 && textColor != 256)
        text.setColorRegen(0, textColor, settings.glyphs, settings.greyLevel);
    text.updateGrips();
    text.updateExtent();

    if (!dim->build(settings.glyphs, settings.greyLevel, settings.offsetX, settings.offsetY))
        return nullptr;
    // A file without a text point leaves an angular text on the arc and a
    // radial one beyond the curve.
    if (!dim->textPositionKept && !dim->userTextPosition)
        placeUnplacedText(*dim, {settings.glyphs, settings.greyLevel, settings.offsetX, settings.offsetY});
    dim->fileGroups.definitionPointAlong = definitionPointAlong(*dim, data);
    dim->fileGroups.definitionX = data.defX;
    dim->fileGroups.definitionY = data.defY;
    dim->updateGrips();
    dim->updateExtent();
    return dim;
}
