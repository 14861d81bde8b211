#include "block_ref_attributes.h"

#include "block_ref.h"
#include "color_palette.h"
#include "entity_types.h"
#include "text.h"
#include "view_context.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The first pair of each code up to an embedded multi-line text (101),
// whose own pairs are not the attribute's placement.
const CarriedPair* pairOf(const CarriedRecord& record, int code)
{
    for (std::size_t i = 1; i < record.pairs.size(); ++i) {
        if (record.pairs[i].code == 101)
            return nullptr;
        if (record.pairs[i].code == code)
            return &record.pairs[i];
    }
    return nullptr;
}

CarriedPair* pairOf(CarriedRecord& record, int code)
{
    return const_cast<CarriedPair*>(pairOf(static_cast<const CarriedRecord&>(record), code));
}

double realOf(const CarriedRecord& record, int code, double fallback)
{
    const CarriedPair* pair = pairOf(record, code);
    if (!pair)
        return fallback;
    std::string narrow;
    for (const wchar_t ch : pair->value)
        if (ch != L' ')
            narrow += ch < 128 ? static_cast<char>(ch) : '?';
    double value = 0.0;
    const char* end = narrow.data() + narrow.size();
    const auto result = std::from_chars(narrow.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) ? value : fallback;
}

std::wstring realText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::wstring(buffer, result.ptr);
}

// Sets the first pair of code when its value changes, or adds one after the
// pair of after, else before the attribute's own subclass.
void setReal(CarriedRecord& record, int code, double value, int after)
{
    if (CarriedPair* pair = pairOf(record, code)) {
        if (realOf(record, code, std::nan("")) != value)
            pair->value = realText(value);
        return;
    }
    std::size_t at = record.pairs.size();
    for (std::size_t i = 1; i < record.pairs.size(); ++i) {
        if (record.pairs[i].code == after) {
            at = i + 1;
            break;
        }
        if (record.pairs[i].code == 100 && record.pairs[i].value == L"AcDbAttribute")
            at = std::min(at, i);
    }
    record.pairs.insert(record.pairs.begin() + static_cast<std::ptrdiff_t>(at),
                        CarriedPair{static_cast<std::int16_t>(code), realText(value)});
}

// The z pair is added only for a height other than 0.
void setPoint(CarriedRecord& record, int code, const mmPoint& p, int after)
{
    setReal(record, code, p.x, after);
    setReal(record, code + 10, p.y, code);
    if (p.z != 0.0 || pairOf(record, code + 20))
        setReal(record, code + 20, p.z, code + 10);
}

// Where the alignment point lies from the drawn start, in drawing axes.
mmPoint alignmentVector(const mmText& text)
{
    double dx = 0.0;
    double dy = 0.0;
    mmText::alignmentOffset(text.text, text.height, text.horizontalAlignment, text.verticalAlignment, nullptr, dx,
                            dy, text.widthFactor, text.obliqueAngle);
    const double angle = text.rotation * kPi / 180.0;
    return mmPoint(dx * std::cos(angle) - dy * std::sin(angle), dx * std::sin(angle) + dy * std::cos(angle), 0.0);
}

// An attribute stored facing down (extrusion (0, 0, -1), as a mirrored
// reference's are written) holds its points with x and z negated and its
// angle mirrored: world x = -x, angle = 180 - angle.
bool facesDown(const CarriedRecord& record)
{
    return realOf(record, 230, 1.0) < 0.0 && realOf(record, 210, 0.0) == 0.0 && realOf(record, 220, 0.0) == 0.0;
}

void editOne(CarriedRecord& record, const ViewContext& view, const std::function<void(mmText&)>& edit)
{
    const CarriedPair* value = pairOf(record, 1);
    mmText text;
    text.text = value ? value->value : std::wstring();
    text.height = realOf(record, 40, 1.0);
    const bool down = facesDown(record);
    const double ownRotation = realOf(record, 50, 0.0);
    text.rotation = down ? 180.0 - ownRotation : ownRotation;
    const double rotationBefore = text.rotation;
    const bool ownWidth = pairOf(record, 41) != nullptr;
    text.widthFactor = realOf(record, 41, 1.0);
    text.obliqueAngle = realOf(record, 51, 0.0);
    const int horizontal = static_cast<int>(realOf(record, 72, 0.0));
    const int vertical = static_cast<int>(realOf(record, 74, 0.0));
    const bool known = horizontal >= 0 && horizontal <= 5 && vertical >= 0 && vertical <= 3;
    if (known) {
        text.horizontalAlignment = static_cast<std::int16_t>(horizontal);
        text.verticalAlignment = static_cast<std::int16_t>(vertical);
    }
    // Edited in world axes.
    const double sideX = down ? -1.0 : 1.0;
    const mmPoint first(sideX * realOf(record, 10, 0.0), realOf(record, 20, 0.0), sideX * realOf(record, 30, 0.0));
    const bool hasSecond = pairOf(record, 11) != nullptr;
    const mmPoint second(hasSecond ? sideX * realOf(record, 11, 0.0) : first.x, realOf(record, 21, first.y), first.z);
    const bool byAlignmentPoint =
        known && (horizontal != 0 || vertical != 0) && horizontal != 3 && horizontal != 5;

    // Placed as the reader places a TEXT: drawn from the start its
    // alignment point gives, the file's points kept in the text's axes.
    mmPoint start = first;
    if (byAlignmentPoint) {
        const mmPoint anchor = hasSecond ? second : first;
        const mmPoint offset = alignmentVector(text);
        start = mmPoint(anchor.x - offset.x, anchor.y - offset.y, first.z);
    }
    text.setPosition(start.x, start.y, start.z);
    TextFilePoints& kept = text.filePoints;
    if (byAlignmentPoint)
        text.textAxesOf(first, kept.firstAlong, kept.firstAcross);
    if (hasSecond) {
        text.textAxesOf(second, kept.secondAlong, kept.secondAcross);
        kept.hasSecond = true;
    }
    text.setText(text.text, view.glyphs, view.greyLevel);

    edit(text);

    // Written back as the writer writes a TEXT, in the record's own axes.
    const auto own = [&](const mmPoint& p) { return mmPoint(sideX * p.x, p.y, sideX * p.z); };
    const mmPoint drawn = text.vertices[0];
    const mmPoint newFirst = byAlignmentPoint ? text.pointInTextAxes(kept.firstAlong, kept.firstAcross) : drawn;
    setPoint(record, 10, own(newFirst), 100);
    if (byAlignmentPoint) {
        const mmPoint offset = alignmentVector(text);
        setPoint(record, 11, own(mmPoint(drawn.x + offset.x, drawn.y + offset.y, drawn.z)), 72);
    } else if (kept.hasSecond) {
        setPoint(record, 11, own(text.pointInTextAxes(kept.secondAlong, kept.secondAcross)), 72);
    }
    setReal(record, 40, text.height, 30);
    // An angle the edit left alone stays as read, digit for digit.
    if (text.rotation != rotationBefore)
        setReal(record, 50, down ? 180.0 - text.rotation : text.rotation, 1);
    if (ownWidth || text.widthFactor != 1.0)
        setReal(record, 41, text.widthFactor, 50);
}

// The record's colour as an entity holds it: 62 (256 by layer when left
// out), or the true colour 420 with the nearest palette index.
void takeColour(const CarriedRecord& record, mmObject& text)
{
    const int index = static_cast<int>(realOf(record, 62, 256.0));
    const double trueColor = realOf(record, 420, -1.0);
    if (trueColor >= 0.0) {
        const auto t = static_cast<std::uint32_t>(trueColor) & 0xFFFFFFu;
        const std::uint32_t rgb = ((t >> 16) & 0xFF) | (t & 0xFF00) | ((t & 0xFF) << 16);
        text.colorSetting = index >= 1 && index <= 255 ? index : nearestColorIndex(rgb);
        text.color = static_cast<int>(colorIndexToRgb(text.colorSetting) == rgb ? rgb | TrueColorMark : rgb);
        return;
    }
    text.colorSetting = index;
    text.color = index >= 1 && index <= 255 ? static_cast<int>(colorIndexToRgb(index)) : 0xFFFFFF;
}

} // namespace

std::unique_ptr<mmText> attributeTextOf(const CarriedRecord& record, const GlyphTable* glyphs)
{
    auto text = std::make_unique<mmText>();
    const CarriedPair* value = pairOf(record, 1);
    text->text = value ? value->value : std::wstring();
    text->height = realOf(record, 40, 1.0);
    text->widthFactor = realOf(record, 41, 1.0);
    text->obliqueAngle = realOf(record, 51, 0.0);
    const int generation = static_cast<int>(realOf(record, 71, 0.0));
    text->backward = (generation & 2) != 0;
    text->upsideDown = (generation & 4) != 0;
    // Facing down, the plane's x runs against the world's: its baseline
    // turns the other way and its up stays, so the letters hang from a
    // baseline turned half round.
    const bool down = facesDown(record);
    const double side = down ? -1.0 : 1.0;
    const double ownRotation = realOf(record, 50, 0.0);
    text->rotation = down ? 180.0 - ownRotation : ownRotation;
    if (down)
        text->upsideDown = !text->upsideDown;
    const int horizontal = static_cast<int>(realOf(record, 72, 0.0));
    const int vertical = static_cast<int>(realOf(record, 74, 0.0));
    const bool known = horizontal >= 0 && horizontal <= 5 && vertical >= 0 && vertical <= 3;
    if (known) {
        text->horizontalAlignment = static_cast<std::int16_t>(horizontal);
        text->verticalAlignment = static_cast<std::int16_t>(vertical);
    }
    const mmPoint first(side * realOf(record, 10, 0.0), realOf(record, 20, 0.0), side * realOf(record, 30, 0.0));
    const bool hasSecond = pairOf(record, 11) != nullptr;
    const mmPoint second(hasSecond ? side * realOf(record, 11, 0.0) : first.x, realOf(record, 21, first.y), first.z);
    const bool byAlignmentPoint = known && (horizontal != 0 || vertical != 0) && horizontal != 3 && horizontal != 5;
    mmPoint start = first;
    if (byAlignmentPoint) {
        double dx = 0.0;
        double dy = 0.0;
        mmText::alignmentOffset(text->text, text->height, horizontal, vertical, glyphs, dx, dy, text->widthFactor,
                                text->obliqueAngle);
        const mmPoint anchor = hasSecond ? second : first;
        const mmPoint offset = text->textVector(dx, dy);
        start = mmPoint(anchor.x - offset.x, anchor.y - offset.y, first.z);
    }
    text->setPosition(start.x, start.y, start.z);
    if (hasSecond) {
        text->textAxesOf(second, text->filePoints.secondAlong, text->filePoints.secondAcross);
        text->filePoints.hasSecond = true;
    }
    text->layerId = record.layerId;
    takeColour(record, *text);
    const int lineweight = static_cast<int>(realOf(record, 370, -1.0));
    text->lineWeightSetting = static_cast<std::int16_t>(lineweight < 0 ? -1 : lineweight);
    text->shown = (static_cast<int>(realOf(record, 70, 0.0)) & 1) == 0;
    return text;
}

void editAttributesAsText(std::vector<CarriedRecord>& attributes, const ViewContext& view,
                          const std::function<void(mmText&)>& edit)
{
    for (CarriedRecord& record : attributes)
        if (isAttributeRecord(record))
            editOne(record, view, edit);
}

void raiseAttributes(std::vector<CarriedRecord>& attributes, double dz)
{
    for (CarriedRecord& record : attributes) {
        if (!isAttributeRecord(record))
            continue;
        // Facing down, the record's z runs against the world's.
        const double ownDz = facesDown(record) ? -dz : dz;
        setReal(record, 30, realOf(record, 30, 0.0) + ownDz, 20);
        if (pairOf(record, 31))
            setReal(record, 31, realOf(record, 31, 0.0) + ownDz, 21);
    }
}

bool isAttributeRecord(const CarriedRecord& record)
{
    return !record.pairs.empty() && record.pairs.front().value == L"ATTRIB";
}

void makeNestedAttributesRelative(EntityList& children, std::size_t from, const mmPoint& base)
{
    if (base.x == 0.0 && base.y == 0.0 && base.z == 0.0)
        return;
    const ViewContext view;
    for (std::size_t i = from; i < children.size(); ++i) {
        if (children[i]->typeCode != EntityTypeBlockRef)
            continue;
        std::vector<CarriedRecord>& attributes = static_cast<mmBlockRef&>(*children[i]).attributes;
        if (attributes.empty())
            continue;
        editAttributesAsText(attributes, view, [&](mmText& text) { text.move(-base.x, -base.y, view); });
        if (base.z != 0.0)
            raiseAttributes(attributes, -base.z);
        static_cast<mmBlockRef&>(*children[i]).showAttributes(nullptr, nullptr, 0.0f);
    }
}
