#pragma once

#include "text_base.h"

#include <cstdint>
#include <limits>
#include <string>

// What a drawing file gave about a multi-line text that the layout leaves
// aside, written back as read.
struct MTextFileGroups {
    // The string as read (3 and 1), its formatting codes included; written
    // while the text still reads as it.
    TextString text;
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    double definedHeight = None;       // 46; scaled with the text
    double lineSpacingFactor = 1.0;    // 44; spreads the lines drawn too
    std::int16_t lineSpacingStyle = 1; // 73: 1 at least, 2 exactly
    std::int16_t flowDirection = 1;    // 72: 1 left to right, 3 top to bottom, 5 by style
    // The file turned the text by a direction (11, 21, 31), not an angle (50).
    bool byDirection = false;
    // The direction (11, 21) or the angle (50) as read, written again while
    // the text still runs along them (no drift through sines and cosines).
    double directionX = 1.0, directionY = 0.0;
    double angle = 0.0;
    // The file gave neither: the direction is the world's x axis.
    bool angleLeftOut = false;
    // Read facing down (extrusion (0, 0, -1)): seen from above its frame is
    // mirrored across the baseline (the text is held upside down), and it is
    // saved facing down again while it stays mirrored.
    bool facesDown = false;

    // The rotation the text takes from them, in world degrees: the
    // direction's, else the angle, which facing down runs against the
    // world's; 0 when the file gave neither.
    double rotationAsRead() const;
    // The file gave no reference width (41); written again while there is none.
    bool widthLeftOut = false;
    // The background fill behind the text, kept as read (not drawn): 90 its
    // flags (0 none, 1 a colour, 2 the window's, 16 a frame), 63 its
    // colour, 421 its true colour (-1 none), 45 its margin, 441 its
    // transparency (-1 none).
    std::int32_t backgroundFill = 0;
    std::int16_t backgroundColor = 0;
    std::int32_t backgroundTrueColor = -1;
    double backgroundScale = None;
    std::int32_t backgroundTransparency = -1;
};

// Text of several lines: the code "\P" (backslash, capital P) breaks the
// line, and with a reference width so does the space before a word that
// would end beyond it (a longer word keeps a line of its own); the other codes of multi-line text (text_codes.h) are laid out as
// they stand for, and every other character, a lone backslash included, from
// its glyph as in mmText. Lines lie lineSpacing() apart downward, and the
// whole block turns by `rotation` about the insertion point (vertex 0, its
// one grip). The attachment (1 top left ... 9 bottom right, by rows) says
// which point of the block's box lies at the insertion point: the box runs
// from the first line's cap height down to the last baseline, and is the
// reference width wide, or without one the longest line's advance. Each line
// takes the attachment's place across that width: left, centred or right.
// Any other attachment starts the first baseline at the insertion point.
//
// Compiling works as for mmText: layout, blockWidth and glyphBox on the CPU,
// no GL until the next draw. A first character beyond the glyph table
// takes its offsets from the space glyph; others are laid out with "?".
//
// glyphBox is the box of the glyphs of every line as if it lay on the first,
// stretched by the displacement of the last line; relative to the insertion
// point less the attachment shift (see updateExtent).
//
// Operations taking a glyph table use the process-wide one when given null.
class mmMText : public mmTextBase {
public:
    static constexpr double LineSpacing = 1.35; // times the height

    double blockWidth = 0.0; // the longest line's advance
    double referenceWidth = 0.0; // lines wrap at spaces to fit; 0: only "\P" breaks
    std::int16_t attachment = 0; // file attachment code 1 (top left) to 9 (bottom right)
    MTextFileGroups fileGroups;

    mmMText();
    // A compiled text at (0, 0).
    mmMText(const TextString& text, const GlyphTable* glyphs, float greyLevel);

    // Replaces the string and regenerates.
    void setText(const TextString& newText, const GlyphTable* glyphs, float greyLevel);
    // Takes the first-glyph offsets from the string, adds the insertion point
    // (0, 0) when there is none and compiles. Callers that write height,
    // rotation or attachment call it; it leaves the extents to them.
    void regenerate(const GlyphTable* glyphs, float greyLevel) override;

    // The attachment shift in the block's frame: x alignShare of
    // alignWidth; y down from the first baseline to the attachment's row.
    double shiftX() const;
    double shiftY() const;
    // The box's width: the reference width, or without one blockWidth.
    double alignWidth() const;
    // The distance between baselines: LineSpacing times the height, times
    // the file's line spacing factor.
    double lineSpacing() const;
    // Where the lines stand across alignWidth: 0.5 centred, 1 right
    // aligned, 0 left aligned.
    double alignShare() const;

    // Copies the source's whole state but the open mode, regenerates and
    // updates the extents.
    static void assign(mmMText& target, const mmMText& source, const GlyphTable* glyphs, float greyLevel);

    // Virtual operations, in the base's order; the others are the shared
    // text ones. The lists are laid out about the insertion point, attachment
    // included; the grip marks the insertion point itself.
    ~mmMText() override;
    // (insertion point - shift) + glyphBox; the sentinels without an
    // insertion point.
    void updateExtent() override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // The height and the reference width follow sy alone.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    // The insertion point lands on its mirror image and the text stays
    // readable; the attachment turns to the other side of the box where the
    // mirror turned the text round, so the box is the mirrored one.
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

protected:
    TextLayout layout(const GlyphTable& table) const override;

private:
    int lineBreaks_ = 0; // of the last compilation, wraps included
};

// Enters the multi-line text into the entity factory.
void registerMTextEntity();
