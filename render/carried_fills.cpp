/*
 * Walks the records carried by a space in their stored order and draws those that are filled
 * areas. A record is a list of codes with text values: carriedFillOf reads them, moves the corners
 * from object axes to the world and settles the colour. drawCarriedFills then applies the
 * background rule and draws the corners less the view's offset.
 */
#include "carried_fills.h"

#include "background_rule.h"
#include "carried_records.h"
#include "color_palette.h"
#include "drawing_data.h"
#include "layer.h"
#include "object_axes.h"
#include "view_context.h"

#include <GL/gl.h>

#include <cwchar>
#include <string>

namespace {

double realOf(const std::wstring& text)
{
    return std::wcstod(text.c_str(), nullptr);
}

int integerOf(const std::wstring& text)
{
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

} // namespace

bool carriedFillOf(const CarriedRecord& record, const DrawingData& drawing, CarriedFill& fill)
{
    // The first pair holds the kind, so an empty record must be turned away before front() is
    // read.
    if (record.pairs.empty() || record.attribute)
        return false;
    const std::wstring& kind = record.pairs.front().value;
    if (kind != L"SOLID" && kind != L"TRACE")
        return false;
    const auto layer = drawing.layers.find(record.layerId);
    // A layer the drawing does not know counts as hidden.
    if (layer == drawing.layers.end() || !layer->second.shown)
        return false;
    double z[4] = {};
    double extrusion[3] = {0.0, 0.0, 1.0};
    bool haveFourth = false;
    // These starting values mean the layer's colour and no true colour.
    int colourIndex = 256;
    int trueColour = -1;
    for (const CarriedPair& pair : record.pairs) {
        const int code = pair.code;
        if (code >= 10 && code <= 13) {
            fill.x[code - 10] = realOf(pair.value);
            haveFourth = haveFourth || code == 13;
        } else if (code >= 20 && code <= 23) {
            fill.y[code - 20] = realOf(pair.value);
        } else if (code >= 30 && code <= 33) {
            z[code - 30] = realOf(pair.value);
        } else if (code == 210 || code == 220 || code == 230) {
            extrusion[(code - 210) / 10] = realOf(pair.value);
        } else if (code == 62) {
            colourIndex = integerOf(pair.value);
        } else if (code == 420) {
            // The mask keeps the value from being negative, so it cannot be taken for the -1
            // above.
            trueColour = integerOf(pair.value) & 0xFFFFFF;
        }
    }
    // Without corner 4 the area is the triangle of the first three.
    if (!haveFourth) {
        // Done before the move to world axes, so corners 3 and 4 land on the same point and the
        // strip's second triangle is empty.
        fill.x[3] = fill.x[2];
        fill.y[3] = fill.y[2];
        z[3] = z[2];
    }
    const ObjectAxes axes = ObjectAxes::of(extrusion);
    for (int i = 0; i < 4; ++i) {
        const AxisVector p = axes.point(fill.x[i], fill.y[i], z[i]);
        fill.x[i] = p.x;
        fill.y[i] = p.y;
    }
    if (trueColour >= 0) {
        const auto t = static_cast<std::uint32_t>(trueColour);
        // A true colour has red in its high byte, so red and blue change places: 0xFF8000 becomes
        // 0x0080FF.
        fill.rgb = static_cast<int>(((t >> 16) & 0xFF) | (t & 0xFF00) | ((t & 0xFF) << 16));
    } else if (colourIndex >= 1 && colourIndex <= 255) {
        fill.rgb = static_cast<int>(colorIndexToRgb(colourIndex));
    } else {
        fill.rgb = layer->second.color; // by layer, and by block outside a block
    }
    return true;
}

void drawCarriedFills(const DrawingData& drawing, const EntitySpace& space, const ViewContext& context, float ruleGrey)
{
    const std::vector<CarriedRecord>* records = drawing.carried.at(&space, CarriedRecords::kSpaceItself);
    if (!records)
        return;
    CarriedFill fill;
    for (const CarriedRecord& record : *records) {
        if (!carriedFillOf(record, drawing, fill))
            continue;
        applyEntityColour(fill.rgb, ruleGrey);
        // A strip through corners 1, 2, 3, 4 covers the outline 1, 2, 4, 3.
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < 4; ++i)
            glVertex2d(fill.x[i] - context.offX, fill.y[i] - context.offY);
        glEnd();
    }
}
