#pragma once

#include "text_layout.h"

#include <cstddef>
#include <vector>

// Colours frozen into a text's display lists when it is compiled.
struct TextColors {
    float fill[3] = {1.0f, 1.0f, 1.0f};
    float outline[3] = {1.0f, 1.0f, 1.0f};
    float grey = 0.0f; // background level: the selected look's colour
};

// The fill colour of a packed RGB colour (red in the lowest byte) on a
// background grey level: the inverse grey when all three components equal
// the level, so a text in the background colour stays visible. The outline
// is outlineShade x c per component on a background other than white, and
// c + 0.7 (1 - c) on white.
TextColors textColors(int rgb, float greyLevel, float outlineShade);

// The two display lists of one text: the normal one (outlines, then the
// glyph interiors filled by the even-odd rule through the stencil buffer,
// then the underlines, overlines and fraction bars as lines) and
// the selected one (the fill through the selection stipple in the background
// grey). Points are relative to the insertion point; the caller translates.
//
// A long text is held in chunks of whole contours, each with its own two
// lists and box, so that a frame draws (and first makes the lists of) only
// the chunks it shows; a text of one chunk has one pair. A long text too
// small to read (see drawsAsBars) draws each line as the bar of its box.
//
// Compiling only stores the laid-out outlines and colours; the lists are made
// from them on the first draw that shows them, which always runs with a
// context current. So a text built without a context lays out exactly like
// one built with it and never calls GL, and its destructor does not either:
// the names go to a process-wide queue that the next text draw empties. The
// views share one display-list namespace, so lists made in one view draw in
// every other.
//
// The stencil is cleared per draw within the window box of each drawn chunk
// only (StencilScissor's box and the pixel around it), and the fill leaves it
// 0 again.
class TextDisplayLists {
public:
    // Contour points per chunk (at least one whole contour each).
    static constexpr std::size_t ChunkPoints = 8192;
    // Pixels a capital letter's height must span for a long text's glyphs
    // to be drawn rather than its line bars.
    static constexpr double ReadablePixels = 2.0;

    TextDisplayLists() = default;
    ~TextDisplayLists();
    TextDisplayLists(const TextDisplayLists&) = delete;
    TextDisplayLists& operator=(const TextDisplayLists&) = delete;

    // The first of the first chunk's two consecutive list names, -1 before
    // the first draw.
    int listBase() const { return chunks_.empty() ? -1 : chunks_.front().base; }
    // New content; the lists take it on the next draw that shows it.
    void compile(TextOutlines outlines, const TextColors& colors);

    // True for a text of several chunks whose capital height spans fewer
    // than ReadablePixels.
    bool drawsAsBars(double capPixels) const { return chunks_.size() > 1 && capPixels < ReadablePixels; }

    // Call the normal or the selected lists of the chunks that meet shown
    // (relative to the insertion point; null: all) at the current matrices,
    // making the lists first when needed; or the line bars. Need a current
    // context.
    void drawNormal(const DrawingRect* shown, bool bars);
    void drawSelected(float greyLevel, const DrawingRect* shown, bool bars);

    // The chunks as picking sees them: chunk i holds the next
    // chunkContours(i) contours of the layout's walk, within chunkBox(i)
    // (minX, minY, maxX, maxY relative to the insertion point).
    std::size_t chunkCount() const { return chunks_.size(); }
    std::size_t chunkContours(std::size_t i) const { return chunks_[i].contours; }
    const float* chunkBox(std::size_t i) const { return chunks_[i].shownBox; }

    // Deletes the lists of destroyed texts. Needs a current context; every
    // text draw runs it first.
    static void deleteReleasedLists();

private:
    struct Chunk {
        TextOutlines pending; // kept only until the lists hold it
        int base = -1;
        bool stale = true;    // the lists lack the last compilation
        bool hasFill = false; // any point at all: fillBox is valid
        std::size_t contours = 0;
        float fillBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // of the points
        float shownBox[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // of the points and lines
        bool meets(const DrawingRect* shown) const;
    };

    bool build(Chunk& chunk) const;
    void fillPass(const Chunk& chunk) const;
    void drawBars() const;

    std::vector<Chunk> chunks_;
    std::vector<float> bars_;
    TextColors colors_;
};
