/*
 * Turns a string into positioned glyph contours and tests them against a cursor or a rectangle. A
 * single walk steps a pen through the characters, applies scale, offsets and rotation, and hands
 * each point to a sink. The collecting sink gathers float outlines, a measured box and the total
 * advance. The testing sinks join consecutive points into segments and end the walk at the first
 * match.
 */
#include "text_layout.h"

#include "distance.h"
#include "outline_pick.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr double BoxSentinel = 99999999999.0;
constexpr unsigned CapitalA = 65;

// wchar_t is signed here: a negative value is a code far beyond the table.
unsigned codeOf(wchar_t c)
{
    return static_cast<std::uint32_t>(c);
}

class OutlineCollector : public GlyphSink {
public:
    OutlineCollector(double boxOffsetX, double boxOffsetY) : offsetX_(boxOffsetX), offsetY_(boxOffsetY)
    {
        // An inverted box: the first point replaces all four sides through min and max, with no
        // special case. A text without points leaves it inverted.
        result.measuredBox = {BoxSentinel, BoxSentinel, -BoxSentinel, -BoxSentinel};
    }

    // point() counts into the last entry, so a contour must be begun before its first point
    // arrives.
    void beginContour() override { result.outlines.contourSizes.push_back(0); }

    bool point(double x, double y, double lineX, double lineY) override
    {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        TextOutlines& o = result.outlines;
        // This box starts as zeros, so the first point has to set it; taking min and max at once
        // would stretch it to the insertion point.
        if (o.points.empty()) {
            o.box[0] = o.box[2] = fx;
            o.box[1] = o.box[3] = fy;
        } else {
            o.box[0] = std::min(o.box[0], fx);
            o.box[1] = std::min(o.box[1], fy);
            o.box[2] = std::max(o.box[2], fx);
            o.box[3] = std::max(o.box[3], fy);
        }
        o.points.push_back(fx);
        o.points.push_back(fy);
        ++o.contourSizes.back();

        DrawingRect& m = result.measuredBox;
        // Removing the line's displacement stacks all lines on the first. Unrotated, with a
        // spacing of 10, a point at y = -8 on the second line has lineY = -10 and counts as y = 2
        // before the offset.
        const double mx = x - lineX + offsetX_;
        const double my = y - lineY + offsetY_;
        m.minX = std::min(m.minX, mx);
        m.minY = std::min(m.minY, my);
        m.maxX = std::max(m.maxX, mx);
        m.maxY = std::max(m.maxY, my);
        return true;
    }

    void advance(double dx) override { result.advance += dx; }

    LaidOutText result;

private:
    double offsetX_;
    double offsetY_;
};

} // namespace

const GlyphOutline& glyphOf(const GlyphTable& table, wchar_t c)
{
    return glyphFor(table, codeOf(c));
}

double textScale(const GlyphTable& table, double height)
{
    const double unit = glyphFor(table, CapitalA).blackBoxHeight;
    return unit > 0.0 ? height / unit : 0.0;
}

void firstGlyphOffsets(const GlyphTable& table, wchar_t c, double height, double& offsetX, double& offsetY)
{
    const GlyphOutline& g = glyphOf(table, c);
    const double unit = glyphFor(table, CapitalA).blackBoxHeight;
    offsetX = unit > 0.0 ? height * g.originX / unit : 0.0;
    offsetY = unit > 0.0 ? height * g.originY / unit : 0.0;
}

bool isLineBreakAt(const std::wstring& text, std::size_t k)
{
    return k + 1 < text.size() && text[k] == L'\\' && text[k + 1] == L'P';
}

void walkGlyphs(const GlyphTable& table, const std::wstring& text, const TextLayout& layout, GlyphSink& sink)
{
    const double s = layout.scale;
    double penX = 0.0;
    double penY = 0.0;
    int line = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (layout.lineBreaks && isLineBreakAt(text, k)) {
            ++k;
            ++line;
            penX = 0.0;
            penY = 0.0;
            continue;
        }
        const GlyphOutline& g = glyphOf(table, text[k]);
        const double drop = -layout.lineSpacing * line;
        // The rotation applied to (0, drop). At 90 degrees with a spacing of 10, line = 2 has drop
        // = -20 and so starts at (20, 0).
        const double lineX = -layout.sinA * drop;
        const double lineY = layout.cosA * drop;
        for (const GlyphContour& contour : g.contours) {
            sink.beginContour();
            for (const GlyphPoint& p : contour) {
                // Offsets come off before the rotation, since they are measured along the text's
                // own axes.
                const double bx = s * p.x + penX - layout.firstX - layout.shiftX;
                const double by = s * p.y + penY + drop - layout.firstY - layout.shiftY;
                const double x = layout.cosA * bx - layout.sinA * by;
                const double y = layout.sinA * bx + layout.cosA * by;
                if (!sink.point(x, y, lineX, lineY))
                    return;
            }
        }
        penX += s * g.advanceX;
        penY += s * g.advanceY;
        sink.advance(s * g.advanceX);
    }
}

LaidOutText layOutText(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                       double boxOffsetX, double boxOffsetY)
{
    OutlineCollector collector(boxOffsetX, boxOffsetY);
    walkGlyphs(table, text, layout, collector);
    return std::move(collector.result);
}

double measureBlockWidth(const GlyphTable& table, const std::wstring& text, double scale, int& lineBreaks)
{
    double widest = 0.0;
    double line = 0.0;
    lineBreaks = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (isLineBreakAt(text, k)) {
            ++k;
            ++lineBreaks;
            widest = std::max(widest, line);
            line = 0.0;
            continue;
        }
        line += scale * glyphOf(table, text[k]).advanceX;
    }
    return std::max(widest, line);
}

bool ContourSegmentTest::point(double x, double y, double, double)
{
    const mmPoint p(x + originX_, y + originY_, 0.0);
    // A contour's first point has no partner and is only remembered, so n points give n - 1
    // segments.
    if (hasPrevious_ && test(previous_, p)) {
        found_ = true;
        return false;
    }
    previous_ = p;
    hasPrevious_ = true;
    return true;
}

bool ContourHitTest::test(const mmPoint& a, const mmPoint& b)
{
    return segmentPixelDistance(a, b, cursorX_, cursorY_, transform_) < PickPixels;
}

bool ContourCrossingTest::test(const mmPoint& a, const mmPoint& b)
{
    return segmentIntersectsRect(a, b, rect_.data());
}

const GlyphTable& layoutTable(const GlyphTable* glyphs)
{
    return glyphs ? *glyphs : glyphTable();
}
