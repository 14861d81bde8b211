#pragma once

#include "text_layout.h"
#include "text_string.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Colours frozen into what a text draws when it is compiled.
struct TextColors {
    float fill[3] = {1.0f, 1.0f, 1.0f};
    float outline[3] = {1.0f, 1.0f, 1.0f};
    float grey = 0.0f; // background level: the selected look's colour
};

// The fill colour of a packed RGB colour (red in the lowest byte) on a
// background grey level: the inverse grey when all three components equal
// the level, so a text in the background colour stays visible. The outline
// is outlineShade x c per component on a background other than white, and
// c + 0.7 (1 - c) on white, except for a white text there, whose outline is
// as black as its fill.
TextColors textColors(int rgb, float greyLevel, float outlineShade);

// What a text's layout was made from: the layout, the glyph table, what else
// the text's class reads (extra) and the string itself. Equal keys lay out
// the same outlines and measures. The string is compared as shared storage
// first, so a copied or restored text matches at once, and only otherwise
// character by character.
struct TextShapeKey {
    TextLayout layout;
    const GlyphTable* table = nullptr; // null: made from nothing known
    std::array<double, 3> extra{};
    TextString text;
    bool operator==(const TextShapeKey&) const = default;
};

// The key of a layout of a string; extra is for the caller to fill.
TextShapeKey textShapeKey(const GlyphTable& table, const TextString& text, const TextLayout& layout);

// What the layout measured, kept with its outlines.
struct TextMeasures {
    DrawingRect glyphBox;
    double advance = 0.0;    // a text's textLength
    double blockWidth = 0.0; // a multi-line text's widest line
    int lineBreaks = 0;      // a multi-line text's breaks, wraps included
};

// What one text draws, kept as flat arrays and drawn from client-side vertex
// arrays on every draw: the normal look (outlines, then the glyph interiors
// filled by the even-odd rule, then the underlines, overlines and fraction
// bars as lines) and the selected look (the fill through the selection
// stipple in the background grey). Points are relative to the insertion
// point; the caller translates. No GL object is made per text: a drawing of
// many texts costs their points alone, in memory and before its first frame.
//
// The interiors are the triangles each glyph shares with every text that
// shows it (glyph_fill.h) over the text's own points: one draw per chunk. A
// chunk holding a glyph without such triangles fills by inverting the
// stencil under fans of its contours instead, which gives the same pixels;
// its stencil is cleared per draw within the window box of the chunk only
// (StencilScissor's box and the pixel around it), and the fill leaves it 0
// again.
//
// A long text is held in chunks of whole glyphs, each with its own box, so
// that a frame draws only the chunks it shows. A text too small to read (see
// drawsAsBars) draws each line as the bar of its box: its glyphs would be a
// speck of a few pixels, yet cost a big drawing's frame most of its time.
//
// Compiling only stores the laid-out outlines and colours, so it needs no
// context and never calls GL.
//
// The laid-out part is shared: a copy of the arrays (a copied or restored
// text) holds the same chunks, and a new colour keeps them. Laying out a
// long text is the costly part: it is done once for what it was made from
// (TextShapeKey) and reused while a text is made from the same.
class TextOutlineArrays {
public:
    // Contour points per chunk (at least one whole glyph each).
    static constexpr std::size_t ChunkPoints = 8192;
    // Pixels a capital letter's height must span for a text's glyphs to be
    // drawn rather than its line bars.
    static constexpr double ReadablePixels = 2.0;

    // New content for the next draw, laid out from key with its measures.
    void compile(TextOutlines outlines, const TextColors& colors, const TextShapeKey& key = {},
                 const TextMeasures& measures = {});
    // True when the outlines were laid out from key (a key without a table
    // matches nothing): then recolor and measures serve instead of a layout.
    bool laidOutFrom(const TextShapeKey& key) const
    {
        return shape_ && key.table && shape_->key == key;
    }
    // The same outlines in new colours.
    void recolor(const TextColors& colors) { colors_ = colors; }
    const TextMeasures& measures() const { return shape().measures; }
    // Both hold the outlines of one layout.
    bool sharesOutlinesWith(const TextOutlineArrays& other) const { return shape_ && shape_ == other.shape_; }

    // True for a text with glyphs whose capital height spans fewer than
    // ReadablePixels at a zoom (pixels per drawing unit).
    bool drawsAsBars(double zoom) const
    {
        return !shape().bars.empty() && shape().capHeight * zoom < ReadablePixels;
    }

    // Draw the normal or the selected look of the chunks that meet shown
    // (relative to the insertion point; null: all) at the current matrices,
    // or the line bars. Need a current context.
    void drawNormal(const DrawingRect* shown, bool bars) const;
    void drawSelected(float greyLevel, const DrawingRect* shown, bool bars) const;

    // The chunks as picking sees them: chunk i holds the next
    // chunkContours(i) contours of the layout's walk, within chunkBox(i)
    // (minX, minY, maxX, maxY relative to the insertion point).
    std::size_t chunkCount() const { return shape().chunks.size(); }
    std::size_t chunkContours(std::size_t i) const { return shape().chunks[i].counts.size(); }
    const float* chunkBox(std::size_t i) const { return shape().chunks[i].shownBox; }

private:
    struct Chunk {
        std::size_t firstPoint = 0;       // where its points start in the shape's points
        std::size_t pointCount = 0;
        std::vector<std::int32_t> firsts; // each contour's first point, from firstPoint
        std::vector<std::int32_t> counts; // each contour's points
        std::vector<float> lines;         // the first chunk's underlines and bars: x0, y0, x1, y1
        std::vector<GlyphPlacement> glyphs; // first points relative to the chunk
        bool stencilFill = false;         // a glyph has no triangles of its own
        bool hasFill = false;             // any point at all: fillBox is valid
        float fillBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // of the points
        float shownBox[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // of the points and lines
        bool meets(const DrawingRect* shown) const;
    };

    const float* pointsOf(const Chunk& chunk) const { return shape().points.data() + 2 * chunk.firstPoint; }
    void drawContours(const Chunk& chunk, unsigned primitive) const;
    void fill(const Chunk& chunk) const;
    void fillTriangles(const Chunk& chunk) const;
    void fillPass(const Chunk& chunk) const;
    void drawBars() const;

    struct Shape {
        std::vector<float> points; // x, y pairs of every chunk, in order
        std::vector<Chunk> chunks;
        std::vector<float> bars;
        float capHeight = 0.0f; // drawing units
        TextShapeKey key;
        TextMeasures measures;
    };
    const Shape& shape() const;

    std::shared_ptr<const Shape> shape_; // null before the first compile
    TextColors colors_;
};
