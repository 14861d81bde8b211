/*
 * Turns DXF text, multiline text and dimension records into drawing entities. Each builder creates
 * the entity, copies the shared attributes, fills in the record's values and lays the text out
 * with the glyphs and grey level of the settings; grips and extent come last because they depend
 * on the finished shape. Multiline text first loses its inline format codes. A dimension also
 * takes sizes from its style and can fail to build, in which case the caller gets null.
 */
#include "dxf_entity_builders.h"
#include "dxf_records_to_entities.h"

#include "color_palette.h"
#include "dimension.h"
#include "layer.h"
#include "mtext.h"
#include "text.h"

#include <algorithm>

namespace {

// The search goes on behind the text just put in, so a replacement that contains the search text
// is not replaced again. The search text must not be empty: it would match at each position and
// the loop would not end.
void replaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    for (std::size_t p = text.find(from); p != std::wstring::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

// Erases up to count characters at p, never past the end.
void eraseAt(std::wstring& text, std::size_t p, std::size_t count)
{
    text.erase(p, std::min(count, text.size() - p));
}

} // namespace

// Strips format codes but keeps paragraph breaks. "\H2.5;Hi\PYou" is parked as "\H2.5;Hi/#/You",
// loses "\H", then "2.5;" up to the semicolon, and comes back as "Hi\PYou".
std::wstring cleanMTextCodes(std::wstring text)
{
    // Paragraph breaks are parked where the code removal cannot reach them.
    replaceAll(text, L"\\P;", L"/#/");
    replaceAll(text, L"\\P", L"/#/");
    // Each pass removes at least the backslash it found, so the loop ends.
    for (std::size_t p = text.find(L'\\'); p != std::wstring::npos; p = text.find(L'\\')) {
        eraseAt(text, p, 2);
        const std::size_t end = text.find(L';', p);
        if (end != std::wstring::npos)
            text.erase(p, end - p + 1);
        else
            eraseAt(text, p, 2);
    }
    if (const std::size_t open = text.find(L'{'); open != std::wstring::npos)
        text.erase(open, 1);
    if (const std::size_t close = text.find(L'}'); close != std::wstring::npos)
        text.erase(close, 1);
    replaceAll(text, L"/#/", L"\\P");
    return text;
}

std::shared_ptr<mmObject> buildDxfText(const DxfTextData& data, const mmObject& attributes,
                                       const DxfBuildSettings& settings)
{
    auto text = std::make_shared<mmText>(data.text, settings.glyphs, 1.0f);
    text->copyFrom(attributes);
    text->setPosition(data.x, data.y);
    text->height = data.height;
    // The text is set again now that attributes, position and height are in place; the constructor
    // ran before they were known.
    text->setText(data.text, settings.glyphs, settings.greyLevel);
    text->setRotation(data.rotation, settings.glyphs, settings.greyLevel);
    text->updateGrips();
    text->updateExtent();
    return text;
}

std::shared_ptr<mmObject> buildDxfMText(const DxfTextData& data, const mmObject& attributes,
                                        const DxfBuildSettings& settings)
{
    auto text = std::make_shared<mmMText>(cleanMTextCodes(data.text), settings.glyphs, 1.0f);
    text->copyFrom(attributes);
    text->setPosition(data.x, data.y);
    text->height = data.height;
    text->rotation = data.rotation;
    text->attachment = data.attachment;
    // Height, rotation and attachment are plain fields here, so one layout after all of them is
    // enough.
    text->regenerate(settings.glyphs, settings.greyLevel);
    text->updateGrips();
    text->updateExtent();
    return text;
}

std::shared_ptr<mmDimension> buildDxfDimension(const DxfDimensionData& data, const mmObject& attributes,
                                               const DimStyle* style, int32_t styleId,
                                               const DxfBuildSettings& settings)
{
    auto dim = std::make_shared<mmDimension>();
    dim->kind = data.type;
    dim->userTextPosition = data.userTextPosition;
    dim->initDefinitionPoints();
    dim->copyFrom(attributes);

    dim->styleId = styleId;
    int textColor = 0;
    // Without a style the dimension keeps the sizes it was made with, and the text colour of 0
    // leaves the copied colour alone.
    if (style) {
        dim->arrowSize = style->arrowSize;
        dim->extLineOffset = style->extLineOffset;
        dim->extLineExtension = style->extLineExtension;
        dim->textGap = style->textGap;
        dim->textHeight = style->textHeight;
        textColor = style->textColor;
    }
    dim->arrowType = 0;

    for (mmObject* part : std::initializer_list<mmObject*>{
             &dim->dimText, &dim->arrow1, &dim->arrow2, &dim->extLine1, &dim->extLine2, &dim->dimLine,
             &dim->leaderLine, &dim->defMark1, &dim->defMark2, &dim->defMark3, &dim->defMark4, &dim->dimArc})
        part->copyFrom(attributes);

    dim->P0 = mmPoint(data.ax, data.ay, 0.0);
    dim->P1 = mmPoint(data.bx, data.by, 0.0);
    dim->P2 = mmPoint(data.cx, data.cy, 0.0);
    dim->P3 = mmPoint(data.dx, data.dy, 0.0);
    dim->P4 = mmPoint(data.defX, data.defY, 0.0);
    dim->P5 = mmPoint(0.0, 0.0, 0.0);
    dim->P6 = mmPoint(data.textX, data.textY, 0.0);
    dim->fileAngle = data.textRotation;
    dim->ordinateType = data.ordinate;

    mmText& text = dim->dimText;
    text.setText(data.text.empty() ? std::wstring(L"0.0") : data.text, settings.glyphs, 1.0f);
    text.copyFrom(attributes);
    text.setPosition(0.0, 0.0);
    text.setHeight(dim->textHeight, settings.glyphs, settings.greyLevel);
    text.setRotation(0.0, settings.glyphs, settings.greyLevel);
    // Indexes 1 to 255 are looked up in the palette. 0 and 256 stand for by block and by layer in
    // DXF and keep the colour copied from the attributes; another value is stored as the setting
    // with colour 0.
    if (textColor >= 1 && textColor <= 255)
        text.setColorRegen(static_cast<int>(colorIndexToRgb(textColor)), textColor, settings.glyphs,
                           settings.greyLevel);
    else if (textColor != 0 && textColor != 256)
        text.setColorRegen(0, textColor, settings.glyphs, settings.greyLevel);
    text.updateGrips();
    text.updateExtent();

    // The points, style sizes and text must all be set by now, as the parts are built from them;
    // grips and extent follow a build that succeeded.
    if (!dim->build(settings.glyphs, settings.greyLevel, settings.offsetX, settings.offsetY))
        return nullptr;
    dim->updateGrips();
    dim->updateExtent();
    return dim;
}
