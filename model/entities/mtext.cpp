/*
 * Keeps a block of text lines measured, laid out and compiled while it is edited. The edits lead
 * to regenerate(), which measures the lines, derives the attachment shift from the result, lays
 * out the outlines and hands them to lists_ under a key made from their inputs. blockWidth,
 * lineBreaks_ and glyphBox are products of that step, and shiftX(), shiftY() and updateExtent()
 * read them, so an extent taken before regenerate() belongs to the old text. rotate(), scale() and
 * mirror() therefore change the vertex and their own fields first, then regenerate, and update
 * grips and extent last.
 */
#include "mtext.h"

#include "entity_factory.h"
#include "entity_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float MTextOutlineShade = 0.3f;

// Any angle in radians brought into (-pi, pi], however often the text was
// turned.
double principalAngle(double theta)
{
    // The remainder lies in [-pi, pi]: 270 degrees, 3/2 pi, comes out as -pi/2.
    const double r = std::remainder(theta, 2.0 * Pi);
    // Both ends name the same half turn, so the lower one is moved to the upper.
    return r <= -Pi ? r + 2.0 * Pi : r;
}

} // namespace

double MTextFileGroups::rotationAsRead() const
{
    // A direction wins over any angle. Its length does not count: (0, 2) gives 90.
    if (byDirection)
        return std::atan2(directionY, directionX) * 180.0 / Pi;
    if (angleLeftOut)
        return 0.0;
    // Facing down, an angle of 30 as read becomes 150.
    return facesDown ? 180.0 - angle : angle;
}

mmMText::mmMText()
{
    // Set before any addPoint(), which decides by it how many grips a vertex gets.
    typeCode = EntityTypeMText;
}

mmMText::mmMText(const TextString& newText, const GlyphTable* glyphs, float greyLevel) : mmMText()
{
    setText(newText, glyphs, greyLevel);
}

mmMText::~mmMText() = default;

double mmMText::alignShare() const
{
    switch (attachment) {
    case 2:
    case 5:
    case 8: return 0.5;
    case 3:
    case 6:
    case 9: return 1.0;
    // Codes 1, 4 and 7 land here together with codes outside 1 to 9, so regenerate() tests the
    // attachment itself where the row matters.
    default: return 0.0;
    }
}

double mmMText::alignWidth() const
{
    return referenceWidth > 0.0 ? referenceWidth : blockWidth;
}

double mmMText::shiftX() const
{
    // With a reference width of 40, attachment 2 gives 20 and attachment 3 gives 40.
    return alignShare() * alignWidth();
}

double mmMText::lineSpacing() const
{
    const double factor = fileGroups.lineSpacingFactor;
    // A factor that is zero, negative, infinite or not a number counts as 1: height 10 then gives
    // 13.5, and a factor of 2 gives 27.
    return LineSpacing * height * (factor > 0.0 && std::isfinite(factor) ? factor : 1.0);
}

double mmMText::shiftY() const
{
    // The box runs from the first line's cap height down to the last baseline.
    const double below = lineSpacing() * lineBreaks_;
    // The shift is later subtracted from the insertion point. With height 10 and two breaks of
    // 13.5, below is 27: the top row gives 10, the middle row -8.5 and the bottom row -27, which
    // lifts the first baseline 27 above the insertion point.
    switch (attachment) {
    case 1:
    case 2:
    case 3: return height;
    case 4:
    case 5:
    case 6: return 0.5 * (height - below);
    case 7:
    case 8:
    case 9: return -below;
    default: return 0.0;
    }
}

TextLayout mmMText::layout(const GlyphTable& table) const
{
    // The shift and the align width read blockWidth and lineBreaks_, so they fit the text only
    // once those are measured; regenerate() calls this both before and after.
    TextLayout l = baseLayout(table);
    l.shiftX = shiftX();
    l.shiftY = shiftY();
    l.lineSpacing = lineSpacing();
    l.lineBreaks = true;
    l.wrapWidth = referenceWidth;
    l.alignWidth = alignWidth();
    l.alignShare = alignShare();
    l.codes = TextCodes::MText;
    return l;
}

void mmMText::setText(const TextString& newText, const GlyphTable* glyphs, float greyLevel)
{
    text = newText;
    regenerate(glyphs, greyLevel);
}

void mmMText::regenerate(const GlyphTable* glyphs, float greyLevel)
{
    const GlyphTable& table = layoutTable(glyphs);
    takeFirstGlyphOffsets(table, firstShownCharacter(text, TextCodes::MText));
    if (vertices.count == 0)
        addPoint(mmPoint(0.0, 0.0, 0.0));

    // What the layout is made from: its shift and align width follow from
    // the width and lines it measures, the attachment, height and rotation.
    TextLayout unmeasured = layout(table);
    // Here they still come from the previous measures; left in, one and the same text could yield
    // two keys and be laid out again.
    unmeasured.shiftX = unmeasured.shiftY = unmeasured.alignWidth = 0.0;
    TextShapeKey key = textShapeKey(table, text, unmeasured);
    key.extra = {rotation, static_cast<double>(attachment), height};
    const TextColors colors = textColors(color, greyLevel, MTextOutlineShade);
    // With an equal key only the colours are renewed. The measures are put back as well, since
    // assign() may have overwritten blockWidth.
    if (lists_.laidOutFrom(key)) {
        const TextMeasures& kept = lists_.measures();
        blockWidth = kept.blockWidth;
        lineBreaks_ = kept.lineBreaks;
        glyphBox = kept.glyphBox;
        lists_.recolor(colors);
        return;
    }

    // The width and the lines come first where the attachment shift or the
    // lines' places read them: the shift moves every glyph alike (measuring
    // reads the layout's advances and wraps, not its shift or alignment).
    // Any other attachment takes them from the layout itself.
    const bool measuredFirst = alignShare() != 0.0 || (attachment >= 4 && attachment <= 9);
    std::vector<double> advances;
    if (measuredFirst) {
        advances = measureLineAdvances(table, text, unmeasured);
        blockWidth = advances.empty() ? 0.0 : std::max(0.0, *std::max_element(advances.begin(), advances.end()));
        // Three lines have three advances and two breaks.
        lineBreaks_ = static_cast<int>(advances.size()) - 1;
    }
    // Made anew so the shift uses the fresh measures. Where nothing was measured first, the share
    // is 0 and shiftY() is the height or 0, so old measures cannot move a glyph.
    const TextLayout l = layout(table);

    // Lines are measured as if they all lay on the first; the box then grows
    // by the displacement of the last line's start.
    LaidOutText laid = layOutText(table, text, l, l.shiftX + firstGlyphOffsetX, l.shiftY + firstGlyphOffsetY,
                                  measuredFirst ? &advances : nullptr);
    if (!measuredFirst) {
        blockWidth = std::max(0.0, laid.widest);
        lineBreaks_ = laid.lineBreaks;
    }
    DrawingRect box = laid.measuredBox;
    const double theta = principalAngle(rotation * Pi / 180.0);
    // Lines run down the text's frame, which upside down is up the page.
    const double down = upsideDown ? -1.0 : 1.0;
    // The last line's start lies (f, e) from the first's. Unturned, with two breaks of 13.5, e is
    // -27 and lowers minY; at 90 degrees f is 27 and raises maxX. The tests below follow the signs
    // of e and f, so the box only grows.
    const double e = -down * lineSpacing() * std::cos(theta) * lineBreaks_;
    const double f = down * lineSpacing() * std::sin(theta) * lineBreaks_;
    if ((-Pi / 2 < theta && theta < Pi / 2) != upsideDown)
        box.minY += e;
    else
        box.maxY += e;
    if ((0.0 <= theta && theta < Pi) != upsideDown)
        box.maxX += f;
    else
        box.minX += f;
    // The offset was added to the shift handed to layOutText(); only the x sides give it up again.
    box.minX -= firstGlyphOffsetX;
    box.maxX -= firstGlyphOffsetX;
    glyphBox = box;

    TextMeasures measures;
    measures.glyphBox = glyphBox;
    measures.advance = laid.advance;
    measures.blockWidth = blockWidth;
    measures.lineBreaks = lineBreaks_;
    lists_.compile(std::move(laid.outlines), colors, key, measures);
}

void mmMText::assign(mmMText& target, const mmMText& source, const GlyphTable* glyphs, float greyLevel)
{
    // The fields regenerate() reads for wrapping, shift and spacing must be in place before it
    // runs. lineBreaks_ needs no copy, as regenerate() sets it on both of its paths.
    target.copyTextState(source);
    target.blockWidth = source.blockWidth;
    target.referenceWidth = source.referenceWidth;
    target.attachment = source.attachment;
    target.fileGroups = source.fileGroups;
    target.regenerate(glyphs, greyLevel);
    target.updateExtent();
}

void mmMText::updateExtent()
{
    if (vertices.count == 0) {
        extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
        return;
    }
    // An insertion point at x 100 with a shift of 20 and a box from 0 to 40 gives 80 to 120.
    const double x = vertices[0].x - shiftX();
    const double y = vertices[0].y - shiftY();
    extent = {x + glyphBox.minX, y + glyphBox.minY, x + glyphBox.maxX, y + glyphBox.maxY};
}

void mmMText::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    // This already runs updateExtent(), but with the box of the old rotation, hence the second
    // call at the end.
    rotateFirstVertex(base, angle, view);
    rotation += angle;
    regenerate(view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmMText::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    scaleVertices(base, sx, sy, view);
    const double heightBefore = height;
    const double along = scaleFrame(sx, sy);
    referenceWidth *= along;
    // The defined height follows the text's own height ratio; a height of 0 has none. A value of
    // None stays None through the product.
    if (heightBefore != 0.0)
        fileGroups.definedHeight *= height / heightBefore;
    regenerate(view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmMText::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    const double axis = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / 3.14159265358979323846;
    bool reversed = false;
    rotation = readableMirrorRotation(rotation, axis, reversed);
    mirrorFirstVertex(p1, p2, view);
    // Attachments 1 to 9 run left to right, then top to bottom.
    static constexpr std::int16_t leftRight[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
    // Both tables are indexed by the code itself, so entry 0 is a filler. Code 1 becomes 3 when
    // the text was reversed and 7 when it was not.
    static constexpr std::int16_t topBottom[10] = {0, 7, 8, 9, 4, 5, 6, 1, 2, 3};
    if (attachment >= 1 && attachment <= 9)
        attachment = reversed ? leftRight[attachment] : topBottom[attachment];
    regenerate(view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

std::unique_ptr<mmObject> mmMText::clone(const GlyphTable* glyphs, float greyLevel) const
{
    auto copy = std::make_unique<mmMText>();
    assign(*copy, *this, glyphs, greyLevel);
    return copy;
}

void registerMTextEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeMText;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmMText>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable* glyphs, float greyLevel) {
        // The casts are unchecked: both objects must be mmMText before this is called.
        mmMText::assign(static_cast<mmMText&>(target), static_cast<const mmMText&>(source), glyphs, greyLevel);
    };
    registerEntityClass(entry);
}
