#pragma once

#include "object.h"
#include "text_lists.h"
#include "text_string.h"

#include <string>

// What the single-line and the multi-line text share: the string and its
// measures, the insertion point in vertex 0 (the one grip) and the outlines
// laid out about it. Drawing translates to the insertion point and draws the
// outlines; picking walks the laid-out glyph contours. A class gives its
// own layout and compilation.
class mmTextBase : public mmObject {
public:
    TextString text;
    double height = 1.0;   // height of the capital "A" in drawing units
    std::wstring auxText;  // carried for the extension API only
    double rotation = 0.0; // baseline direction, degrees counter-clockwise
    // The text style the file names; empty for "Standard". Every style is
    // drawn with the program's glyph table; the name is kept for the file.
    std::wstring styleName;
    double widthFactor = 1.0;  // stretches the glyphs along the baseline
    double obliqueAngle = 0.0; // slants the glyphs, degrees from upright, clockwise
    // Mirrored along the baseline: what a reflection makes of a text inside a
    // mirrored block; the glyphs then read backwards from the insertion point.
    bool backward = false;
    // Mirrored across the baseline (a file's upside-down text): the glyphs
    // hang below the baseline from the insertion point.
    bool upsideDown = false;
    double firstGlyphOffsetX = 0.0; // scaled left edge of the first glyph's black box
    double firstGlyphOffsetY = 0.0;
    DrawingRect glyphBox; // box of the laid-out glyphs; each class says relative to what

    mmTextBase(const mmTextBase&) = delete;
    mmTextBase& operator=(const mmTextBase&) = delete;
    ~mmTextBase() override;

    // Adds the insertion point (0, 0) when there is none and compiles, e.g.
    // for a new colour or background.
    virtual void regenerate(const GlyphTable* glyphs, float greyLevel) = 0;
    // Vertex 0 and grip 0 become (x, y, z) with cleared flags (appended when
    // missing). Neither compiles nor updates the extents.
    void setPosition(double x, double y, double z = 0.0);
    // Stores the colour, then regenerates so that the drawing shows it.
    void setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel) override;

    // Modes 0 and 1 draw the normal and the selected look, others draw the
    // grip; nothing without an insertion point.
    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // End-Point at the grip alone.
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    // Moves the insertion point; does not compile.
    void move(double dx, double dy, const ViewContext& view) override;
    // Mirrors the text as a box whose glyphs stay readable: the reflected box
    // is filled by a text turned the way closest to the old rotation, so a
    // text mirrored about an upright axis keeps rotation 0. Compiles.
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    // The true reflection, glyphs included: toggles backward. Compiles.
    virtual void reflect(const mmPoint& p1, const mmPoint& p2, const ViewContext& view);
    // The box of the drawn glyphs, relative to the insertion point, in axes
    // turned by `degrees`: along and across a baseline of that direction.
    DrawingRect glyphBoxInFrame(const GlyphTable* glyphs, double degrees) const;
    // What the text draws, as last compiled.
    const TextOutlineArrays& outlines() const { return lists_; }

protected:
    // The rotation a mirror about an axis at axisDegrees leaves a readable
    // text: the reflected baseline turned round along or across, whichever
    // is the smaller turn from rotation; baselineReversed tells which.
    static double readableMirrorRotation(double rotation, double axisDegrees, bool& baselineReversed);
    mmTextBase() = default;

    // The placement of the glyphs about the insertion point.
    virtual TextLayout layout(const GlyphTable& table) const = 0;
    // The layout with height, rotation, width factor, oblique angle and
    // first-glyph offsets alone.
    TextLayout baseLayout(const GlyphTable& table) const;
    // The first-glyph offsets of a character as this text stretches and
    // slants it.
    void takeFirstGlyphOffsets(const GlyphTable& table, wchar_t first);
    // Copies the state both classes copy: the text attributes, height,
    // first-glyph offsets, string, rotation, style, width factor, oblique
    // angle and insertion point (not auxText), and shares the source's
    // laid-out outlines, which its compilation keeps while they fit.
    void copyTextState(const mmTextBase& source);
    // Takes the text's frame through the factors sx and sy of the drawing
    // axes: a negative product reflects it (backward toggles), the rotation
    // follows the baseline, the height the scale across it, the width
    // factor the stretch along it and the oblique angle the shear unequal
    // factors give the glyphs. Returns the stretch along the baseline.
    // Neither moves nor compiles.
    double scaleFrame(double sx, double sy);

    TextOutlineArrays lists_;
};

// Copies the attributes that the text-like classes' assign operations share:
// those of copyAttributes, extensionCreated and the extended data.
void assignTextAttributes(mmObject& target, const mmObject& source);
