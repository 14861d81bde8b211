/*
 * Turns the attribute records carried by a block reference into text entities. Each record's pairs
 * are read into the same structures that the text builder takes, its look is resolved against its
 * layer, its geometry is placed in the world, and the entity is built. Finished texts wait in a
 * local list until every record has passed, so a refusal halfway adds nothing to the caller's
 * list.
 */
#include "attribute_texts.h"

#include "block_ref_attributes.h"
#include "color_palette.h"
#include "drawing_data.h"
#include "dxf_entity_builders.h"
#include "dxf_object_coordinates.h"
#include "dxf_pairs.h"
#include "layer.h"
#include "lineweight_pixels.h"
#include "object.h"

#include <cstdint>
#include <string>

namespace {

// Meant for numbers, whose characters are plain ASCII; a character of 128 or above becomes a
// single '?', so the length stays the same.
std::string narrowed(const std::wstring& value)
{
    std::string out;
    out.reserve(value.size());
    for (const wchar_t ch : value)
        out += ch < 128 ? static_cast<char>(ch) : '?';
    return out;
}

double realValue(const CarriedPair& pair)
{
    return dxfParseReal(narrowed(pair.value));
}

std::int32_t intValue(const CarriedPair& pair)
{
    return dxfParseInt(narrowed(pair.value));
}

// What an ATTRIB record gives a TEXT: its groups read as the TEXT reader
// reads them, where the attribute puts its vertical alignment in 74 (73 is
// its field length).
struct AttributeGroups {
    DxfEntityRecord record;
    DxfGeometry geometry;
    // Serves only to name the attribute in the refusal message.
    std::wstring tag;
    bool invisible = false;
    bool multiLine = false;
};

// Takes the pairs in order, so a repeated group overwrites the earlier value. The first pair is
// skipped, and codes without a case are ignored.
AttributeGroups readGroups(const CarriedRecord& carried)
{
    AttributeGroups out;
    out.record.kind = DxfKindText;
    DxfTextData& d = out.geometry.text;
    bool inGroup = false;
    for (std::size_t i = 1; i < carried.pairs.size(); ++i) {
        const CarriedPair& pair = carried.pairs[i];
        if (pair.code == 102) {
            // A 102 pair opens an application's group and a 102 with "}" closes it. Codes in
            // between belong to that application and must not be taken for the text's own.
            inGroup = pair.value != L"}";
            continue;
        }
        if (inGroup)
            continue;
        if (pair.code == 101) {
            out.multiLine = true; // an embedded multi-line text follows
            // Reading stops here because the embedded object reuses codes such as 10 and 40, which
            // would overwrite the values of the attribute itself.
            break;
        }
        if (pair.code >= 1000)
            break; // extended data
        switch (pair.code) {
        case 1: d.text = pair.value; break;
        case 2: out.tag = pair.value; break;
        case 7: d.styleName = pair.value; break;
        case 10: d.x = realValue(pair); break;
        case 20: d.y = realValue(pair); break;
        case 30: d.z = realValue(pair); break;
        case 11:
            d.alignX = realValue(pair);
            // Group 11 alone marks the alignment point as present; 21 just fills in its y.
            d.hasAlignPoint = true;
            break;
        case 21: d.alignY = realValue(pair); break;
        case 40: d.height = realValue(pair); break;
        case 41:
            d.widthFactor = realValue(pair);
            d.hasWidthFactor = true;
            break;
        case 50: d.rotation = realValue(pair); break;
        case 51: d.obliqueAngle = realValue(pair); break;
        case 62: out.record.color = static_cast<std::int16_t>(intValue(pair)); break;
        case 70: out.invisible = (intValue(pair) & 1) != 0; break;
        case 72: d.horizontal = static_cast<std::int16_t>(intValue(pair)); break;
        case 74: d.vertical = static_cast<std::int16_t>(intValue(pair)); break;
        case 210:
        case 220:
        // Codes 210, 220 and 230 give the indexes 0, 1 and 2.
        case 230: out.record.extrusion[(pair.code - 210) / 10] = realValue(pair); break;
        case 370: out.record.lineWeight = static_cast<std::int16_t>(intValue(pair)); break;
        // The mask leaves 24 bits, so a colour read here is never negative, which resolveLook
        // takes as the sign that one was given.
        case 420: out.record.trueColor = intValue(pair) & 0xFFFFFF; break;
        default: break;
        }
    }
    return out;
}

// Layer, colour, linetype and line weight as the reader gives them to the
// entities of a record.
void resolveLook(const CarriedRecord& carried, const DxfEntityRecord& record, const Layer& layer,
                 mmObject& look)
{
    look.layerId = carried.layerId;
    look.lineTypeSetting = LineTypeByLayer;
    look.lineType = layer.lineType;
    // A negative linetype leaves the layer's in force. The setting records the choice, while
    // lineType holds the one in effect.
    if (carried.lineType >= 0) {
        look.lineType = carried.lineType;
        look.lineTypeSetting = carried.lineType;
    }
    const int color = record.color;
    if (record.trueColor >= 0) {
        const auto t = static_cast<std::uint32_t>(record.trueColor);
        // Swaps red and blue, as the file has red in the high byte and the drawing has it in the
        // low one: 0xFF8000 becomes 0x0080FF.
        const std::uint32_t rgb = ((t >> 16) & 0xFF) | (t & 0xFF00) | ((t & 0xFF) << 16);
        look.colorSetting = color >= 1 && color <= 255 ? color : nearestColorIndex(rgb);
        // When the palette colour of the index equals the true colour, the mark is what still
        // tells the two apart.
        look.color = static_cast<int>(colorIndexToRgb(look.colorSetting) == rgb ? rgb | TrueColorMark : rgb);
    } else {
        look.colorSetting = color;
        if (color == 256)
            look.color = layer.color;
        else if (color >= 1 && color <= 255)
            look.color = static_cast<int>(colorIndexToRgb(color));
        else
            look.color = color;
    }
    look.shown = layerDrawn(layer);
    if (record.lineWeight == -1) {
        look.lineWeight = layer.lineWidth;
        look.lineWeightSetting = -1;
    } else {
        look.lineWeight = static_cast<std::int16_t>(lineWidthOfLineweight(record.lineWeight));
        look.lineWeightSetting = record.lineWeight;
    }
}

} // namespace

bool attributeTexts(const std::vector<CarriedRecord>& attributes, const std::wstring& blockName,
                    const DrawingData& drawing, const DxfBuildSettings& settings,
                    std::vector<EntityPtr>& texts, std::wstring& refusal)
{
    std::vector<EntityPtr> made;
    for (const CarriedRecord& carried : attributes) {
        if (!isAttributeRecord(carried))
            continue;
        AttributeGroups groups = readGroups(carried);
        // Tested before visibility, so a multi-line attribute refuses the whole call even when it
        // is invisible or its layer is not drawn.
        if (groups.multiLine) {
            refusal = L"Error: The attribute \"" + groups.tag + L"\" in block \"" + blockName +
                      L"\" is multi-line text and cannot be exploded. Nothing was exploded.";
            return false;
        }
        // An attribute whose layer is not in the drawing is left out; the end test must come
        // before layer->second is read.
        const auto layer = drawing.layers.find(carried.layerId);
        if (groups.invisible || layer == drawing.layers.end() || !layerDrawn(layer->second))
            continue;
        mmObject look;
        resolveLook(carried, groups.record, layer->second, look);
        // Changes the geometry in place, so it has to run before the text is built from it.
        placeDxfRecordInWorld(groups.record, groups.geometry);
        if (EntityPtr text = buildDxfText(groups.geometry.text, look, settings))
            made.push_back(std::move(text));
    }
    texts.insert(texts.end(), made.begin(), made.end());
    return true;
}
