#include "dwg_convert_builders.h"

#include "angle_units.h"
#include "dxf_entity_builders.h"
#include "dxf_object_coordinates.h"
#include "dxf_text.h"

#include "dimension.h"

#include <cmath>

namespace {

DxfBuildSettings buildSettings(const GlyphTable* glyphs, float greyLevel, double offsetX = 0.0,
                               double offsetY = 0.0, const TextStyleTable* textStyles = nullptr)
{
    DxfBuildSettings settings;
    settings.textStyles = textStyles;
    settings.glyphs = glyphs;
    settings.greyLevel = greyLevel;
    settings.offsetX = offsetX;
    settings.offsetY = offsetY;
    return settings;
}

} // namespace

EntityPtr buildDwgText(const DwgText& text, const std::wstring& styleName,
                       const mmObject& attributes, const GlyphTable* glyphs, float greyLevel)
{
    DxfTextData data;
    data.styleName = styleName;
    // The record always holds its own width factor.
    data.widthFactor = text.widthFactor;
    data.hasWidthFactor = true;
    data.obliqueAngle = degrees(text.obliqueAngle);
    data.x = text.insertion.x;
    data.y = text.insertion.y;
    data.z = text.elevation;
    data.height = text.height;
    data.rotation = degrees(text.rotation);
    data.text = text.value;
    data.alignX = text.alignment.x;
    data.alignY = text.alignment.y;
    // The record holds the point only for a text that is not left-aligned.
    data.hasAlignPoint = text.horizontalAlignment != 0 || text.verticalAlignment != 0;
    data.horizontal = text.horizontalAlignment;
    data.vertical = text.verticalAlignment;
    data.generation = static_cast<std::int16_t>(text.generation);
    return buildDxfText(data, attributes, buildSettings(glyphs, greyLevel));
}

EntityPtr buildDwgMText(const DwgMText& text, const std::wstring& styleName,
                        const TextStyleTable& styles, const mmObject& attributes,
                        const GlyphTable* glyphs, float greyLevel)
{
    DxfTextData data;
    data.styleName = styleName;
    data.x = text.insertion.x;
    data.y = text.insertion.y;
    data.z = text.insertion.z;
    data.referenceWidth = text.rectangleWidth;
    data.hasReferenceWidth = true;
    data.height = text.textHeight;
    data.alignX = text.xAxisDirection.x;
    data.alignY = text.xAxisDirection.y;
    data.hasAlignPoint = true;
    data.lineSpacingStyle = text.lineSpacingStyle > 0 ? text.lineSpacingStyle : 1;
    data.lineSpacingFactor = text.lineSpacingFactor;
    data.flowDirection = text.drawingDirection;
    data.attachment = text.attachment;
    // The builder removes the formatting codes; escapes go first.
    std::wstring decoded = text.text;
    decodeUnicodeEscapes(decoded);
    data.text = std::move(decoded);
    return buildDxfMText(data, attributes, buildSettings(glyphs, greyLevel, 0.0, 0.0, &styles));
}

EntityHandle<mmDimension> buildDwgDimension(int type, const DwgDimension& dimension, const DwgPoint3& extrusion,
                                            const mmObject& attributes,
                                            const DimStyle* style, int32_t styleId,
                                            std::vector<DimStyleVariable> overrides, const GlyphTable* glyphs,
                                            float greyLevel, double offsetX, double offsetY)
{
    DxfDimensionData data;
    switch (type) {
    case DwgTypeDimensionLinear: data.type = DimensionLinear; break;
    case DwgTypeDimensionAligned: data.type = DimensionAligned; break;
    case DwgTypeDimensionOrdinate:
        data.type = DimensionOrdinate;
        // An X-type ordinate measures along X, the others along Y.
        data.ordinate = (dimension.ordinateFlags & 1) ? 1 : 0;
        break;
    case DwgTypeDimensionAngular3Pt: data.type = DimensionAngular3Point; break;
    case DwgTypeDimensionAngular2Line: data.type = DimensionAngular; break;
    case DwgTypeDimensionRadius: data.type = DimensionRadius; break;
    case DwgTypeDimensionDiameter: data.type = DimensionDiameter; break;
    default: return nullptr;
    }
    data.cx = dimension.point15.x;
    data.cy = dimension.point15.y;
    data.cz = dimension.point15.z;
    data.dx = dimension.point16.x;
    data.dy = dimension.point16.y;
    data.ax = dimension.point13.x;
    data.ay = dimension.point13.y;
    data.az = dimension.point13.z;
    data.bx = dimension.point14.x;
    data.by = dimension.point14.y;
    data.bz = dimension.point14.z;
    data.defX = dimension.point10.x;
    data.defY = dimension.point10.y;
    data.defZ = dimension.point10.z;
    data.textX = dimension.textMidpoint.x;
    data.textY = dimension.textMidpoint.y;
    data.textZ = dimension.elevation; // the height of 11 and 12
    data.textPointRead = true;
    data.textRotation = degrees(dimension.textRotation);
    if (type == DwgTypeDimensionLinear)
        data.rotation = data.groups.lineAngle = degrees(dimension.dimensionRotation);
    if (type == DwgTypeDimensionRadius || type == DwgTypeDimensionDiameter)
        data.groups.leaderLength = dimension.leaderLength;
    // Files before R2000 have no attachment and no measurement.
    if (dimension.attachment != 0) {
        data.attachment = dimension.attachment;
        data.groups.lineSpacingStyle = dimension.lineSpacingStyle;
        // A DXF file leaves the factor out when it is 1.
        if (dimension.lineSpacingFactor != 1.0)
            data.groups.lineSpacingFactor = dimension.lineSpacingFactor;
        data.groups.measurement = dimension.actualMeasurement;
    }
    data.text = dimension.userText;
    // The file keeps the flag of a text at its computed place, the inverse
    // of the one DXF group 70 carries.
    data.userTextPosition = (dimension.flags & 1) == 0;
    // The block of its graphics is its own: DXF files since R13 say so in 70.
    data.groups.otherTypeBits = 32;
    data.styleOverrides = std::move(overrides);
    // Its text point and angle lie in its plane, as a DXF file's do.
    const double normal[3] = {extrusion.x, extrusion.y, extrusion.z};
    placeDxfDimensionInWorld(normal, data);
    return buildDxfDimension(data, attributes, style, styleId, buildSettings(glyphs, greyLevel, offsetX, offsetY));
}
