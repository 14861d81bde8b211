#pragma once

#include "glyph_table.h"
#include "point.h"
#include "view_context.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Placement of a text's characters relative to its insertion point, shared by
// the single-line and the multi-line text. Every operation that walks the
// glyphs (the compiled outlines and fills, hit and crossing tests) goes
// through walkGlyphs, so all of them see the same layout.
//
// A character's contour point P lands at R(pen + s*P - first - shift), with
// R the rotation, s the scale and pen the sum of the scaled advances before
// it on its line, lowered by lineSpacing per line break. Codes beyond the
// glyph table are laid out with the "?" glyph.
struct TextLayout {
    double scale = 0.0; // drawing units per font unit
    double cosA = 1.0;  // rotation of the baseline
    double sinA = 0.0;
    double firstX = 0.0; // first-glyph offsets: the first black box starts at the origin
    double firstY = 0.0;
    double shiftX = 0.0; // attachment shift, in the text's own frame
    double shiftY = 0.0;
    double lineSpacing = 0.0; // distance between baselines
    bool lineBreaks = false;  // "\P" breaks the line (multi-line text)
};

// The glyph record of a character; never reads past the table.
const GlyphOutline& glyphOf(const GlyphTable& table, wchar_t c);

// s = height / black-box height of "A"; 0 when the table has no usable "A",
// so that nothing is laid out rather than infinities.
double textScale(const GlyphTable& table, double height);

// The first-glyph offsets of a character at a height: the scaled origin of
// its black box.
void firstGlyphOffsets(const GlyphTable& table, wchar_t c, double height, double& offsetX, double& offsetY);

// Whether the characters at k and k + 1 are the line break code "\P".
bool isLineBreakAt(const std::wstring& text, std::size_t k);

// Receives a walk's laid-out points, relative to the insertion point.
class GlyphSink {
public:
    virtual ~GlyphSink() = default;
    virtual void beginContour() {}
    // (lineX, lineY) is the displacement of the current line's start from the
    // first line's. Returning false ends the walk.
    virtual bool point(double x, double y, double lineX, double lineY) = 0;
    // After each laid-out character, with its scaled x advance.
    virtual void advance(double dx) { (void)dx; }
};

void walkGlyphs(const GlyphTable& table, const std::wstring& text, const TextLayout& layout, GlyphSink& sink);

// The laid-out contours in single precision, as the display lists draw them.
struct TextOutlines {
    std::vector<float> points;                // x, y pairs
    std::vector<std::uint32_t> contourSizes;  // points per contour, in order
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // minX, minY, maxX, maxY of the points
    bool empty() const { return points.empty(); }
};

// One compilation's worth of layout.
struct LaidOutText {
    TextOutlines outlines;
    // Box of every point less its line's displacement, plus the offset given
    // to layOutText; starts from the +-99999999999 sentinels.
    DrawingRect measuredBox;
    double advance = 0.0; // sum of the scaled x advances of all laid-out characters
};

LaidOutText layOutText(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                       double boxOffsetX, double boxOffsetY);

// The line advances of a multi-line string: the widest line and the number
// of line breaks.
double measureBlockWidth(const GlyphTable& table, const std::wstring& text, double scale, int& lineBreaks);

// The segments of the laid-out contours, presented at the insertion point
// plus (refX - offX, refY - offY): hit and crossing tests.
class ContourSegmentTest : public GlyphSink {
public:
    ContourSegmentTest(double originX, double originY) : originX_(originX), originY_(originY) {}
    void beginContour() override { hasPrevious_ = false; }
    bool point(double x, double y, double lineX, double lineY) override;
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
