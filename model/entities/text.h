#pragma once

#include "text_base.h"

#include <limits>
#include <memory>
#include <string>

// Where a drawing file put a text's two points, in the text's own axes
// (along and across its baseline) and in heights, from the insertion point:
// so moving, turning and scaling the text carry them along.
struct TextFilePoints {
    // 10, where the file's program put it; differs from the insertion point
    // only for a text placed by its alignment point.
    double firstAlong = 0.0, firstAcross = 0.0;
    double firstX = 0.0, firstY = 0.0; // 10 as read, written while the text stays there
    // 11, the alignment point or an aligned or fitted text's second point.
    double secondAlong = 0.0, secondAcross = 0.0;
    double secondX = 0.0, secondY = 0.0; // 11 as read, written while the text stays there
    bool hasSecond = false;
};

// A single line of text drawn from the glyph outlines of the font table:
// scaled so that a capital "A" is `height` tall, its first black box starting
// at the insertion point (vertex 0, its one grip), turned by `rotation`
// degrees about it. The string keeps its control codes; what is laid out are
// the characters they stand for, with their underlines and overlines
// (text_codes.h). Any character the installed fonts have is drawn
// (glyph_table.h). The whole string is kept, however long.
//
// Compiling (the string constructor, setText, setHeight, setRotation,
// regenerate, assign and the transforms) lays the text out on the CPU: it
// rewrites textLength and glyphBox and freezes the colour and the background
// grey level into the outlines the text draws from, so compiling needs no GL
// context, and the extents follow only
// when updateExtent runs (the transforms and assign call it; setText,
// setHeight, setRotation, setPosition and regenerate leave it to the caller).
//
// glyphBox is relative to the insertion point, in drawing axes; inverted
// (+-99999999999 less the x offset) for an empty string.
//
// Operations taking a glyph table use the process-wide one when given null.
class mmText : public mmTextBase {
public:
    double textLength = 0.0; // sum of the scaled advances of all characters
    // The alignment a drawing file gave (72 and 73): kept for saving; the
    // text is drawn from its insertion point, the first point. An aligned or
    // fitted text with a second point fills the span between the two (see
    // fillsSpan); any other is drawn at its own size whatever its alignment.
    std::int16_t horizontalAlignment = 0; // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    std::int16_t verticalAlignment = 0;   // 0 baseline, 1 bottom, 2 middle, 3 top
    TextFilePoints filePoints;
    // The width factor the text took from its style, its record giving none:
    // while it stays so, the text is saved without one, so that readers take
    // the style's again. NaN for a text with a width factor of its own.
    double widthFromStyle = std::numeric_limits<double>::quiet_NaN();
    // The string also holds the codes of multi-line text (stacks, "\\"): the
    // text of a dimension, which files give in that form.
    bool mtextCodes = false;
    // Read facing down (extrusion (0, 0, -1)): saved so again, its points,
    // rotation and flags in the plane's own axes.
    bool facesDown = false;

    // An empty text without an insertion point or lists.
    mmText();
    // A compiled text at (0, 0).
    mmText(const TextString& text, const GlyphTable* glyphs, float greyLevel);

    // Replaces the string, takes the first-glyph offsets from its first
    // character, adds the insertion point (0, 0) when there is none, and
    // compiles.
    void setText(const TextString& newText, const GlyphTable* glyphs, float greyLevel);
    // Stores the height, then setText with the text's own string. A text
    // filling a span keeps its span's end where it is.
    void setHeight(double newHeight, const GlyphTable* glyphs, float greyLevel);
    // Stores the rotation and compiles.
    void setRotation(double degrees, const GlyphTable* glyphs, float greyLevel);
    // Adds the insertion point (0, 0) when there is none and compiles with the
    // stored offsets, e.g. for a new colour or background.
    void regenerate(const GlyphTable* glyphs, float greyLevel) override;

    // Copies the source's whole state but the open mode (the insertion point
    // is appended when the target has none), compiles and updates the extents.
    static void assign(mmText& target, const mmText& source, const GlyphTable* glyphs, float greyLevel);

    // Where the alignment point lies from the first point, in the text's own
    // axes (before the rotation), for this string, height, width factor and
    // oblique angle laid out by the glyph table: from the box of the glyphs
    // horizontally, from the height vertically. (0, 0) for left-baseline,
    // aligned and fit texts.
    static void alignmentOffset(const TextString& text, double height, int horizontal, int vertical,
                                const GlyphTable* glyphs, double& dx, double& dy, double widthFactor = 1.0,
                                double obliqueAngle = 0.0);

    // A vector (dx, dy) of the text's own axes (alignmentOffset's) in drawing
    // axes: mirrored as the text is drawn backwards or upside down, then
    // turned by the rotation.
    mmPoint textVector(double dx, double dy) const;

    // Aligned (3) or fitted (5) between the insertion point and the second
    // point: turned along the line between them and scaled (aligned) or
    // stretched along the baseline (fitted, its height kept) until its
    // glyphs end at the second point; drawing, picking and extents follow.
    bool fillsSpan() const
    {
        return (horizontalAlignment == 3 || horizontalAlignment == 5) && filePoints.hasSecond;
    }
    // What the text is drawn at, as compiled: the baseline's angle in degrees
    // [0, 360) and the height of a capital "A". The rotation and height kept
    // for the save, but along a span: its direction, and for an aligned text
    // the height its scale to the span gives.
    double drawnRotation() const;
    double drawnHeight() const;

    // The point `along` and `across` heights from the insertion point in the
    // text's axes, and back; (0, 0) is the insertion point.
    mmPoint pointInTextAxes(double along, double across) const;
    void textAxesOf(const mmPoint& point, double& along, double& across) const;

    // Virtual operations, in the base's order; the others are the shared
    // text ones. setColor alone leaves the compiled colour; move does not
    // compile.
    ~mmText() override;
    // Insertion point + glyphBox; the sentinels without an insertion point.
    void updateExtent() override;
    // The insertion point; a text filling a span has its second point as a
    // second grip.
    void updateGrips() override;
    // Moves one point of the span (0 the insertion point, 1 the second
    // point), the other staying, and lays the text out anew. False, with
    // nothing changed, when the two points would coincide.
    bool moveSpanPoint(int which, double x, double y, const GlyphTable* glyphs, float greyLevel);
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // Through scaleFrame: negative factors reflect, unequal ones stretch.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    // A text filling a span mirrors as the base's box, its span along its
    // baseline; the true reflection takes the span's end along.
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    void reflect(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

protected:
    TextLayout layout(const GlyphTable& table) const override;

private:
    void compile(const GlyphTable* glyphs, float greyLevel);
    // From the insertion point to the second point, in drawing units.
    mmPoint spanVector() const;
    // The second point becomes the insertion point plus the span (dx, dy).
    void keepSpan(double dx, double dy);

    // How a text filling a span is laid out, made by compile; null for the
    // others, most texts, which need not carry it.
    struct SpanLayout {
        TextLayout layout;
        double height = 0.0; // of a capital "A" as drawn
    };
    std::unique_ptr<SpanLayout> span_;
};

// Enters the text into the entity factory.
void registerTextEntity();
