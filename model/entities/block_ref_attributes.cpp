#include "block_ref_attributes.h"

#include "block_ref.h"
#include "color_palette.h"
#include "entity_types.h"
#include "mtext.h"
#include "text.h"
#include "text_codes.h"
#include "view_context.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Codes of the text's own subclass that the attribute's subclass uses again
// for other values (a multi-line attribute's kind in 71, its alignment
// point repeated in 11).
bool textSubclassCode(int code)
{
    return code == 71 || code == 72 || code == 11 || code == 21 || code == 31;
}

bool attributeSubclass(const CarriedPair& pair)
{
    return pair.code == 100 && (pair.value == L"AcDbAttribute" || pair.value == L"AcDbAttributeDefinition");
}

// The first pair of each code up to an embedded multi-line text (101),
// whose own pairs are not the attribute's placement.
const CarriedPair* pairOf(const CarriedRecord& record, int code)
{
    const bool textOnly = textSubclassCode(code);
    for (std::size_t i = 1; i < record.pairs.size(); ++i) {
        if (record.pairs[i].code == 101 || (textOnly && attributeSubclass(record.pairs[i])))
            return nullptr;
        if (record.pairs[i].code == code)
            return &record.pairs[i];
    }
    return nullptr;
}

// The index of the embedded multi-line text's first pair after its 101;
// 0 when the record holds none.
std::size_t embeddedStart(const CarriedRecord& record)
{
    for (std::size_t i = 1; i < record.pairs.size(); ++i)
        if (record.pairs[i].code == 101)
            return i + 1;
    return 0;
}

// The first pair of a code in the embedded multi-line text; null without.
const CarriedPair* embeddedPairOf(const CarriedRecord& record, std::size_t start, int code)
{
    for (std::size_t i = start; start > 0 && i < record.pairs.size(); ++i) {
        if (record.pairs[i].code >= 1000 || record.pairs[i].code == 102)
            break;
        if (record.pairs[i].code == code)
            return &record.pairs[i];
    }
    return nullptr;
}

CarriedPair* embeddedPairOf(CarriedRecord& record, std::size_t start, int code)
{
    return const_cast<CarriedPair*>(embeddedPairOf(static_cast<const CarriedRecord&>(record), start, code));
}

CarriedPair* pairOf(CarriedRecord& record, int code)
{
    return const_cast<CarriedPair*>(pairOf(static_cast<const CarriedRecord&>(record), code));
}

double realValue(const CarriedPair* pair, double fallback)
{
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

double realOf(const CarriedRecord& record, int code, double fallback)
{
    return realValue(pairOf(record, code), fallback);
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

// The embedded multi-line text of a record (from start, its first pair
// after the 101) as the reader builds an MTEXT: its point and direction are
// world ones, and facing down with its attribute its frame is mirrored.
std::unique_ptr<mmMText> embeddedTextOf(const CarriedRecord& record, std::size_t start)
{
    auto text = std::make_unique<mmMText>();
    MTextFileGroups& kept = text->fileGroups;
    std::wstring chunks;
    std::wstring last;
    const auto real = [&](int code, double fallback) { return realValue(embeddedPairOf(record, start, code), fallback); };
    for (std::size_t i = start; i < record.pairs.size(); ++i) {
        const CarriedPair& pair = record.pairs[i];
        if (pair.code >= 1000 || pair.code == 102)
            break;
        if (pair.code == 3)
            chunks += pair.value;
        else if (pair.code == 1)
            last = pair.value;
    }
    const std::wstring raw = chunks + last;
    text->text = cleanMTextCodes(raw);
    if (text->text != raw)
        kept.text = raw;
    text->setPosition(real(10, 0.0), real(20, 0.0), real(30, 0.0));
    text->height = real(40, 1.0);
    text->referenceWidth = real(41, 0.0);
    kept.widthLeftOut = embeddedPairOf(record, start, 41) == nullptr;
    kept.definedHeight = real(46, MTextFileGroups::None);
    const int attachment = static_cast<int>(real(71, 1.0));
    text->attachment = static_cast<std::int16_t>(attachment >= 1 && attachment <= 9 ? attachment : 1);
    kept.lineSpacingFactor = real(44, 1.0);
    kept.angle = real(50, 0.0);
    kept.directionX = real(11, 0.0);
    kept.directionY = real(21, 0.0);
    kept.byDirection = kept.directionX != 0.0 || kept.directionY != 0.0;
    kept.angleLeftOut = !kept.byDirection && embeddedPairOf(record, start, 50) == nullptr;
    if (!kept.byDirection) {
        kept.directionX = 1.0;
        kept.directionY = 0.0;
    }
    kept.facesDown = facesDown(record);
    text->upsideDown = kept.facesDown;
    text->rotation = kept.rotationAsRead();
    return text;
}

// Sets the embedded text's first pair of code when its value changes, or
// adds one at its start.
void setEmbeddedReal(CarriedRecord& record, std::size_t start, int code, double value)
{
    if (CarriedPair* pair = embeddedPairOf(record, start, code)) {
        if (realValue(pair, std::nan("")) != value)
            pair->value = realText(value);
        return;
    }
    record.pairs.insert(record.pairs.begin() + static_cast<std::ptrdiff_t>(start),
                        CarriedPair{static_cast<std::int16_t>(code), realText(value)});
}

// The embedded multi-line text edited as an MTEXT is, its placement written
// back where it changed.
void editEmbedded(CarriedRecord& record, const ViewContext& view, const std::function<void(mmTextBase&)>& edit)
{
    const std::size_t start = embeddedStart(record);
    if (start == 0)
        return;
    std::unique_ptr<mmMText> text = embeddedTextOf(record, start);
    const MTextFileGroups kept = text->fileGroups;
    const double widthBefore = text->referenceWidth;
    text->regenerate(view.glyphs, view.greyLevel);
    edit(*text);
    const mmPoint& p = text->vertices[0];
    setEmbeddedReal(record, start, 10, p.x);
    setEmbeddedReal(record, start, 20, p.y);
    if (p.z != 0.0 || embeddedPairOf(record, start, 30))
        setEmbeddedReal(record, start, 30, p.z);
    setEmbeddedReal(record, start, 40, text->height);
    if (text->referenceWidth != widthBefore)
        setEmbeddedReal(record, start, 41, text->referenceWidth);
    if (CarriedPair* attachment = embeddedPairOf(record, start, 71))
        if (static_cast<int>(realValue(attachment, 0.0)) != text->attachment)
            attachment->value = std::to_wstring(text->attachment);
    if (text->rotation == kept.rotationAsRead())
        return;
    // Facing down, the plane's angle runs against the world's.
    const double angle = text->rotation;
    if (kept.byDirection) {
        setEmbeddedReal(record, start, 11, std::cos(angle * kPi / 180.0));
        setEmbeddedReal(record, start, 21, std::sin(angle * kPi / 180.0));
    } else {
        setEmbeddedReal(record, start, 50, kept.facesDown ? 180.0 - angle : angle);
    }
}

void editOne(CarriedRecord& record, const ViewContext& view, const std::function<void(mmTextBase&)>& edit)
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
    const double obliqueBefore = text.obliqueAngle;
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
    // Unequal factors shear the glyphs into a new slant.
    if (text.obliqueAngle != obliqueBefore)
        setReal(record, 51, text.obliqueAngle, 41);
    editEmbedded(record, view, edit);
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

// The record's layer, colour, line weight and visibility.
void takeLook(const CarriedRecord& record, mmObject& text)
{
    text.layerId = record.layerId;
    takeColour(record, text);
    const int lineweight = static_cast<int>(realOf(record, 370, -1.0));
    text.lineWeightSetting = static_cast<std::int16_t>(lineweight < 0 ? -1 : lineweight);
    text.shown = (static_cast<int>(realOf(record, 70, 0.0)) & 1) == 0;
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
    takeLook(record, *text);
    return text;
}

std::unique_ptr<mmTextBase> attributeShownTextOf(const CarriedRecord& record, const GlyphTable* glyphs)
{
    const std::size_t start = embeddedStart(record);
    if (start == 0)
        return attributeTextOf(record, glyphs);
    std::unique_ptr<mmMText> text = embeddedTextOf(record, start);
    takeLook(record, *text);
    return text;
}

void layOutAttributeText(mmTextBase& text, const GlyphTable* glyphs, float greyLevel)
{
    if (text.typeCode == EntityTypeMText)
        static_cast<mmMText&>(text).setText(text.text, glyphs, greyLevel);
    else
        static_cast<mmText&>(text).setText(text.text, glyphs, greyLevel);
    text.updateGrips();
    text.updateExtent();
}

EntityPtr constantAttributeText(const CarriedRecord& record, const mmPoint& base, const GlyphTable* glyphs,
                                float greyLevel)
{
    if (record.pairs.empty() || record.pairs.front().value != L"ATTDEF")
        return nullptr;
    const int flags = static_cast<int>(realOf(record, 70, 0.0));
    if ((flags & 2) == 0 || (flags & 1) != 0)
        return nullptr;
    std::unique_ptr<mmTextBase> text = attributeShownTextOf(record, glyphs);
    const mmPoint at = text->vertices[0];
    text->setPosition(at.x - base.x, at.y - base.y, at.z - base.z);
    layOutAttributeText(*text, glyphs, greyLevel);
    return EntityPtr(std::move(text));
}

void editAttributesAsText(std::vector<CarriedRecord>& attributes, const ViewContext& view,
                          const std::function<void(mmTextBase&)>& edit)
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
        // An embedded multi-line text's point is a world one.
        if (const std::size_t start = embeddedStart(record))
            setEmbeddedReal(record, start, 30, realValue(embeddedPairOf(record, start, 30), 0.0) + dz);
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
        editAttributesAsText(attributes, view, [&](mmTextBase& text) { text.move(-base.x, -base.y, view); });
        if (base.z != 0.0)
            raiseAttributes(attributes, -base.z);
        static_cast<mmBlockRef&>(*children[i]).showAttributes(nullptr, nullptr, 0.0f);
    }
}
