#pragma once

#include "object.h"
#include "text_lists.h"

#include <cstdint>
#include <string>

// Text of several lines: the code "\P" (backslash, capital P) breaks the
// line; every other character, a lone backslash included, is laid out from
// its glyph as in mmText. Lines start at the same left edge, 1.35 x height
// apart downward, and the whole block turns by `rotation` about the insertion
// point (vertex 0, its one grip). The attachment puts the top of the block
// (1, 2, 3) and/or its right end (3, 9) at the insertion point; any other
// value starts the first baseline there.
//
// Compiling works as for mmText: layout, blockWidth and glyphBox on the CPU,
// display lists on the next draw. A first character beyond the glyph table
// takes its offsets from the space glyph; others are laid out with "?".
// Operations taking a glyph table use the process-wide one when given null.
class mmMText : public mmObject {
public:
    static constexpr double LineSpacing = 1.35; // times the height

    std::wstring text;
    double height = 1.0;   // height of the capital "A" in drawing units
    std::wstring auxText;  // carried for the extension API only
    double rotation = 0.0; // degrees counter-clockwise
    double firstGlyphOffsetX = 0.0;
    double firstGlyphOffsetY = 0.0;
    double blockWidth = 0.0; // the longest line's advance
    // Box of the glyphs of every line as if it lay on the first, stretched by
    // the displacement of the last line; relative to the insertion point less
    // the attachment shift (see updateExtent).
    DrawingRect glyphBox;
    std::int16_t attachment = 0; // file attachment code 1 (top left) to 9 (bottom right)

    mmMText();
    // A compiled text at (0, 0).
    mmMText(const std::wstring& text, const GlyphTable* glyphs, float greyLevel);
    mmMText(const mmMText&) = delete;
    mmMText& operator=(const mmMText&) = delete;

    // The first of the two display lists (normal, selected); -1 until a
    // compiled text is first drawn.
    int listBase() const { return lists_.listBase(); }

    // Replaces the string and regenerates.
    void setText(const std::wstring& newText, const GlyphTable* glyphs, float greyLevel);
    // Takes the first-glyph offsets from the string, adds the insertion point
    // (0, 0) when there is none and compiles. Callers that write height,
    // rotation or attachment call it; it leaves the extents to them.
    void regenerate(const GlyphTable* glyphs, float greyLevel);
    // Vertex 0 and grip 0 become (x, y, 0); neither compiles nor updates the
    // extents.
    void setPosition(double x, double y);
    // Stores the colour, then regenerates so that the drawing shows it.
    void setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel) override;

    // The attachment shift in the block's frame: (blockWidth for 3 and 9,
    // height for 1, 2 and 3).
    double shiftX() const;
    double shiftY() const;

    // Copies the source's whole state but the open mode, regenerates and
    // updates the extents.
    static void assign(mmMText& target, const mmMText& source, const GlyphTable* glyphs, float greyLevel);

    // Virtual operations, in the base's order.
    ~mmMText() override;
    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    // (insertion point - shift) + glyphBox; the sentinels without an
    // insertion point.
    void updateExtent() override;
    void move(double dx, double dy, const ViewContext& view) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // The height follows sy alone.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    // Reflects the insertion point and the direction; the glyphs stay readable.
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

private:
    TextLayout layout(const GlyphTable& table) const;

    TextDisplayLists lists_;
};

// Enters the multi-line text into the entity factory.
void registerMTextEntity();
