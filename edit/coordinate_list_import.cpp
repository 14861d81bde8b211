/*
 * Turns a text stream into point and label entities, one pair for each line with a usable y. A
 * line is cut at up to two separators, its numbers are parsed, and a point is stamped with the
 * current layer's look; the label text then copies its attributes from that point. Both go into
 * the view's active space as they are read, so a stream that fails midway leaves the earlier pairs
 * in place.
 */
#include "coordinate_list_import.h"

#include "dxf_text.h"
#include "my_view.h"
#include "point_entity.h"
#include "pooled_entity.h"
#include "selected_entities.h"
#include "text.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The leading decimal number of the text (white space, sign, digits, point,
// exponent); false when the text starts with no number.
bool leadingNumber(std::string_view text, double& value)
{
    // strtod needs a terminating zero, which a string_view into the middle of a line does not
    // have.
    const std::string copy(text);
    const char* begin = copy.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    if (end == begin)
        value = 0.0;
    // strtod also reads "inf", "nan" and hexadecimal: only decimal counts.
    std::size_t i = 0;
    while (i < copy.size() && std::isspace(static_cast<unsigned char>(copy[i])))
        ++i;
    if (i < copy.size() && (copy[i] == '+' || copy[i] == '-'))
        ++i;
    if (i < copy.size() && copy[i] == '.')
        ++i;
    // The text is walked a second time past white space, one sign and one point, and a digit must
    // follow. " -.5" passes with -0.5 and "12abc" with 12, while "-inf" and a lone "." fail and
    // give 0.
    const bool digit = i < copy.size() && std::isdigit(static_cast<unsigned char>(copy[i]));
    if (!digit)
        value = 0.0;
    return digit;
}

// The first ";" from `from` on, else the first tab; npos when neither.
std::size_t separatorFrom(std::string_view line, std::size_t from)
{
    // A semicolon wins even over an earlier tab, so a label may contain tabs as long as semicolons
    // separate the fields.
    std::size_t at = line.find(';', from);
    if (at == std::string_view::npos)
        at = line.find('\t', from);
    return at;
}

// The drawing's current layer and its look, as new entities take them.
void stampCurrentLayer(const DrawingData& drawing, mmObject& entity)
{
    entity.selected = false;
    entity.erased = false;
    entity.layerId = drawing.currentLayer;
    const auto layer = drawing.layers.find(drawing.currentLayer);
    // If the current layer is not in the table, the entity keeps the look it was constructed with.
    if (layer != drawing.layers.end()) {
        entity.color = layer->second.color;
        entity.colorSetting = 256;
        entity.shown = layerDrawn(layer->second);
        entity.lineWeight = layer->second.lineWidth;
        entity.lineWeightSetting = -1;
    }
}

} // namespace

CoordinateImport importCoordinateList(CMyView& view, std::istream& in)
{
    CoordinateImport result;
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return result;
    DxfTextDecoder decoder;
    decoder.setUtf8(true);
    const ViewContext offsets = offsetContext(view);
    std::string raw;
    while (std::getline(in, raw)) {
        std::string_view line(raw);
        // getline removes only the line feed, so a CRLF file leaves a carriage return that would
        // otherwise end up in the last field.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t s1 = separatorFrom(line, 0);
        const std::size_t s2 = s1 == std::string_view::npos ? std::string_view::npos : separatorFrom(line, s1 + 1);
        const std::string_view label = s1 == std::string_view::npos ? std::string_view() : line.substr(0, s1);
        std::string_view xText;
        std::string_view yText = line;
        // "P1;10;20" has separators at 2 and 5, giving the label "P1", x "10" and y "20". Without
        // a second separator the whole line is read as y and x stays 0, so "12.5" makes a point at
        // (0, 12.5).
        if (s2 != std::string_view::npos) {
            xText = line.substr(s1 + 1, s2 - s1 - 1);
            yText = line.substr(s2 + 1);
        }
        double x = 0.0;
        double y = 0.0;
        // The result is ignored on purpose: an unreadable x counts as 0, and y alone decides
        // whether the line is used.
        leadingNumber(xText, x);
        if (!leadingNumber(yText, y))
            continue;

        auto point = makePooledEntity<mmPointObj>();
        stampCurrentLayer(*view.drawing, *point);
        point->addPoint(mmPoint(x, y, 0.0));
        point->id = space->nextEntityId();
        point->setOffset(offsets.offX, offsets.offY);
        point->updateGrips();
        point->updateExtent();
        AddEntity(*space, point);

        auto text = makePooledEntity<mmText>(decoder.decode(label), view.glyphTable, view.greyLevel);
        text->copyAttributes(*point);
        // Set after copyAttributes, so the text ends with an id of its own whatever was copied
        // from the point.
        text->id = space->nextEntityId();
        text->setPosition(x + 0.5, y + 0.5);
        text->setRotation(0.0, view.glyphTable, view.greyLevel);
        text->setHeight(2.0, view.glyphTable, view.greyLevel);
        text->updateGrips();
        text->updateExtent();
        AddEntity(*space, text);
        ++result.points;
    }
    // The loop also ends at the normal end of the stream; only bad() marks a real read failure.
    result.readError = in.bad();
    return result;
}
