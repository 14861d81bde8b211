#pragma once

#include "text_layout.h"

#include <cstddef>
#include <cstdint>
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
class TextOutlineArrays {
public:
    // Contour points per chunk (at least one whole glyph each).
    static constexpr std::size_t ChunkPoints = 8192;
    // Pixels a capital letter's height must span for a text's glyphs to be
    // drawn rather than its line bars.
    static constexpr double ReadablePixels = 2.0;

    // New content for the next draw.
    void compile(TextOutlines outlines, const TextColors& colors);

    // True for a text with glyphs whose capital height spans fewer than
    // ReadablePixels at a zoom (pixels per drawing unit).
    bool drawsAsBars(double zoom) const { return !bars_.empty() && capHeight_ * zoom < ReadablePixels; }

    // Draw the normal or the selected look of the chunks that meet shown
    // (relative to the insertion point; null: all) at the current matrices,
    // or the line bars. Need a current context.
    void drawNormal(const DrawingRect* shown, bool bars) const;
    void drawSelected(float greyLevel, const DrawingRect* shown, bool bars) const;

    // The chunks as picking sees them: chunk i holds the next
    // chunkContours(i) contours of the layout's walk, within chunkBox(i)
    // (minX, minY, maxX, maxY relative to the insertion point).
    std::size_t chunkCount() const { return chunks_.size(); }
    std::size_t chunkContours(std::size_t i) const { return chunks_[i].counts.size(); }
    const float* chunkBox(std::size_t i) const { return chunks_[i].shownBox; }

private:
    struct Chunk {
        std::vector<float> points;        // x, y pairs
        std::vector<std::int32_t> firsts; // each contour's first point
        std::vector<std::int32_t> counts; // each contour's points
        std::vector<float> lines;         // the first chunk's underlines and bars: x0, y0, x1, y1
        std::vector<GlyphPlacement> glyphs; // first points relative to the chunk
        bool stencilFill = false;         // a glyph has no triangles of its own
        bool hasFill = false;             // any point at all: fillBox is valid
        float fillBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // of the points
        float shownBox[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // of the points and lines
        bool meets(const DrawingRect* shown) const;
    };

    void drawContours(const Chunk& chunk, unsigned primitive) const;
    void fill(const Chunk& chunk) const;
    void fillTriangles(const Chunk& chunk) const;
    void fillPass(const Chunk& chunk) const;
    void drawBars() const;

    std::vector<Chunk> chunks_;
    std::vector<float> bars_;
    float capHeight_ = 0.0f; // drawing units
    TextColors colors_;
};
