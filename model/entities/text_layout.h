#pragma once

#include "glyph_table.h"
#include "point.h"
#include "text_codes.h"
#include "view_context.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Placement of a text's characters relative to its insertion point, shared by
// the single-line and the multi-line text. Every operation that walks the
// glyphs (the compiled outlines and fills, hit and crossing tests) goes
// through walkGlyphs, so all of them see the same layout.
//
// A character's contour point P, at (u, v) = pen + s*P from its line's start,
// lands at R(w*u + k*v - first - shift), with R the rotation, s the scale,
// w the width factor, k the slant of the oblique angle and pen the sum of the
// scaled advances before it on its line, lowered by lineSpacing per line
// break. Codes above the glyph table come from its fallbacks (glyph_table.h).
//
// With a wrap width, a multi-line text also breaks its line at the space
// before a word that would end beyond that width; a word wider than the
// width alone keeps a line of its own. With an align width, each line is
// moved along the baseline to its place in that width (the measured box
// included); a line's displacement handed to the sink leaves that out.
//
// The string is read through its control codes (text_codes.h): the
// characters they stand for are laid out, underlines and overlines become
// line segments along their runs, and a stack puts its parts at a smaller
// scale one above the other (with a bar for "/"), or for "#" the upper part
// raised before a slash and the lower one. Without line breaks a "\P" is laid
// out as a space.
struct TextLayout {
    double scale = 0.0; // drawing units per font unit
    double cosA = 1.0;  // rotation of the baseline
    double sinA = 0.0;
    double firstX = 0.0; // first-glyph offsets: the first black box starts at the origin
    double firstY = 0.0;
    double shiftX = 0.0; // attachment shift, in the text's own frame
    double shiftY = 0.0;
    double widthFactor = 1.0; // of the glyphs and advances along the baseline
    double slant = 0.0;       // tangent of the oblique angle
    bool backward = false;    // mirrored along the baseline: glyphs run to -x before the rotation
    bool upsideDown = false;  // mirrored across the baseline: glyphs hang below it before the rotation
    double lineSpacing = 0.0; // distance between baselines
    bool lineBreaks = false;  // "\P" breaks the line (multi-line text)
    double wrapWidth = 0.0;   // with lineBreaks: lines break at spaces to fit; 0 never
    // With lineBreaks and an align width above 0, each line starts alignShare
    // of (alignWidth - its advance) along the baseline: 0.5 centres the lines
    // in that width, 1 ends them at its right edge.
    double alignWidth = 0.0;
    double alignShare = 0.0;
    TextCodes codes = TextCodes::Percent;
    bool operator==(const TextLayout&) const = default;
};

// Where runs and stacks lie, in heights of the capital "A" from the baseline.
inline constexpr double UnderlineY = -0.2;
inline constexpr double OverlineY = 1.2;
inline constexpr double StackScale = 0.6;     // of a stack's parts
inline constexpr double StackUpperY = 0.6;    // baseline of the upper part
inline constexpr double StackLowerY = -0.4;   // baseline of the lower part
inline constexpr double StackBarY = 0.4;
inline constexpr double DiagonalUpperY = 0.4; // "#": the upper part's baseline

// The glyph record of a character; never reads past the table.
const GlyphOutline& glyphOf(const GlyphTable& table, wchar_t c);

// s = height / black-box height of "A"; 0 when the table has no usable "A",
// so that nothing is laid out rather than infinities.
double textScale(const GlyphTable& table, double height);

// The first-glyph offsets of a character at a height: the scaled origin of
// its black box.
void firstGlyphOffsets(const GlyphTable& table, wchar_t c, double height, double& offsetX, double& offsetY);

// Receives a walk's laid-out points, relative to the insertion point.
class GlyphSink {
public:
    virtual ~GlyphSink() = default;
    // False: the walk skips the contours (measuring walks).
    virtual bool wantsContours() const { return true; }
    // Before each glyph's contours: false skips them.
    virtual bool wantsGlyph(const GlyphOutline& /*glyph*/) { return true; }
    // Asked after wantsGlyph said false: true ends the walk there.
    virtual bool wantsNoMore() const { return false; }
    // After wantsGlyph: true takes the glyph's laid-out points as their box
    // alone (glyphBox) instead of point by point.
    virtual bool wantsBoxOnly() const { return false; }
    // The box of a glyph's laid-out points (minX, minY, maxX, maxY), to
    // within rounding of what its points give.
    virtual void glyphBox(const double* /*box*/, double /*lineX*/, double /*lineY*/) {}
    virtual void beginContour() {}
    // (lineX, lineY) is the displacement of the current line's start from the
    // first line's. Returning false ends the walk.
    virtual bool point(double x, double y, double lineX, double lineY) = 0;
    // An underline, overline or fraction bar, as (x0, y0, x1, y1, lineX,
    // lineY); false ends the walk.
    virtual bool segment(double, double, double, double, double, double) { return true; }
    // At the end of each line, with its advance (the pen's x, times the width
    // factor).
    virtual void lineEnd(double /*advance*/) {}
};

// lineAdvances: each line's advance as measureLineAdvances gives them for
// this string and layout, where the caller has them; else aligned lines are
// measured first.
void walkGlyphs(const GlyphTable& table, const std::wstring& text, const TextLayout& layout, GlyphSink& sink,
                const std::vector<double>* lineAdvances = nullptr);

// The laid-out contours in single precision, as the text draws them.
// A laid-out glyph with contours: its fill (glyph_fill.h; null: filled
// through the stencil), where its points start in the text's points and how
// many contours it has.
struct GlyphPlacement {
    std::shared_ptr<const GlyphFill> fill;
    std::uint32_t firstPoint = 0;
    std::uint32_t contours = 0;
};

struct TextOutlines {
    std::vector<float> points;                // x, y pairs
    std::vector<std::uint32_t> contourSizes;  // points per contour, in order
    std::vector<GlyphPlacement> glyphs;       // whose contours these are, in order
    std::vector<float> lines;                 // underlines, overlines, bars: x0, y0, x1, y1
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // minX, minY, maxX, maxY of the points
    // Per laid-out line with outlined points, the box of those points in the
    // text's own frame, as four corners (x, y pairs) turned with the text:
    // what a line too small to read is drawn as. Like the outlines, the bars
    // end with the outlined glyphs.
    std::vector<float> lineBars;
    // The height of a capital "A" as laid out, drawing units: what decides
    // whether the text can be read at a zoom.
    float capHeight = 0.0f;
    bool empty() const { return points.empty(); } // no glyph point (lines aside)
};

// The most glyphs a text keeps outlines of, some 30 pages of prose: a longer
// text (only a damaged or generated file has one) is measured whole, but the
// glyphs beyond these are not drawn, so its memory stays bounded.
inline constexpr std::size_t MaxOutlinedGlyphs = 100'000;

// The bounds a box that holds nothing yet starts from: {+b, +b, -b, -b}.
inline constexpr double EmptyBoxBound = 99999999999.0;

// One compilation's worth of layout.
struct LaidOutText {
    TextOutlines outlines;
    // Box of every point less its line's displacement, plus the offset given
    // to layOutText; starts from the +-99999999999 sentinels.
    DrawingRect measuredBox;
    double advance = 0.0; // the last line's advance
    double widest = 0.0;  // the widest line's advance
    int lineBreaks = 0;   // lines less one, wraps included
};

// lineAdvances as for walkGlyphs.
LaidOutText layOutText(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                       double boxOffsetX, double boxOffsetY, const std::vector<double>* lineAdvances = nullptr);

// The advance of each line of a string, in order. The layout's scale, width
// factor and wrap width count; its placement does not.
std::vector<double> measureLineAdvances(const GlyphTable& table, const std::wstring& text, const TextLayout& layout);

// The line advances of a multi-line string: the widest line and the number
// of line breaks. The layout's scale, width factor and wrap width count; its
// placement does not.
double measureBlockWidth(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                         int& lineBreaks);
// The same for an unwrapped string at a scale alone.
double measureBlockWidth(const GlyphTable& table, const std::wstring& text, double scale, int& lineBreaks);

// The segments of the laid-out contours, presented at the insertion point
// plus (refX - offX, refY - offY): hit and crossing tests.
class ContourSegmentTest : public GlyphSink {
public:
    ContourSegmentTest(double originX, double originY) : originX_(originX), originY_(originY) {}
    void beginContour() override { hasPrevious_ = false; }
    bool point(double x, double y, double lineX, double lineY) override;
    bool segment(double x0, double y0, double x1, double y1, double lineX, double lineY) override;
    bool found() const { return found_; }

protected:
    // True when the segment is what the test looks for; ends the walk.
    virtual bool test(const mmPoint& a, const mmPoint& b) = 0;

private:
    double originX_;
    double originY_;
    bool hasPrevious_ = false;
    mmPoint previous_;
    bool found_ = false;
};

// A contour segment within 5 pixels of a cursor pixel.
class ContourHitTest : public ContourSegmentTest {
public:
    ContourHitTest(double originX, double originY, int cursorX, int cursorY, const ViewTransform& transform)
        : ContourSegmentTest(originX, originY), cursorX_(cursorX), cursorY_(cursorY), transform_(transform)
    {
    }

protected:
    bool test(const mmPoint& a, const mmPoint& b) override;

private:
    int cursorX_;
    int cursorY_;
    const ViewTransform& transform_;
};

// A contour segment that meets a rectangle.
class ContourCrossingTest : public ContourSegmentTest {
public:
    ContourCrossingTest(double originX, double originY, const DrawingRect& rect)
        : ContourSegmentTest(originX, originY), rect_(asArray(rect))
    {
    }

protected:
    bool test(const mmPoint& a, const mmPoint& b) override;

private:
    std::array<double, 4> rect_;
};

// The table an operation lays out with: the given one, else the process-wide one.
const GlyphTable& layoutTable(const GlyphTable* glyphs);
