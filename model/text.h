#pragma once

#include "object.h"
#include "text_lists.h"

#include <string>

// A single line of text drawn from the glyph outlines of the font table:
// scaled so that a capital "A" is `height` tall, its first black box starting
// at the insertion point (vertex 0, its one grip), turned by `rotation`
// degrees about it. Characters are laid out from their glyph records as they
// are (no escape codes); codes beyond the table use the "?" glyph. The whole
// string is kept, however long.
//
// Compiling (the string constructor, setText, setHeight, setRotation,
// regenerate, assign and the transforms) lays the text out on the CPU: it
// rewrites textLength and glyphBox and freezes the colour and the background
// grey level into what the display lists are made of. The lists are made on
// the next draw, so compiling needs no GL context, and the extents follow only
// when updateExtent runs (the transforms and assign call it; setText,
// setHeight, setRotation, setPosition and regenerate leave it to the caller).
//
// Operations taking a glyph table use the process-wide one when given null.
class mmText : public mmObject {
public:
    std::wstring text;
    double height = 1.0;  // height of the capital "A" in drawing units
    std::wstring auxText; // carried for the extension API only
    double rotation = 0.0; // baseline direction, degrees counter-clockwise
    double firstGlyphOffsetX = 0.0; // scaled left edge of the first glyph's black box
    double firstGlyphOffsetY = 0.0;
    double textLength = 0.0; // sum of the scaled advances of all characters
    // Box of the laid-out glyphs relative to the insertion point, in drawing
    // axes; inverted (+-99999999999 less the x offset) for an empty string.
    DrawingRect glyphBox;

    // An empty text without an insertion point or lists.
    mmText();
    // A compiled text at (0, 0).
    mmText(const std::wstring& text, const GlyphTable* glyphs, float greyLevel);
    mmText(const mmText&) = delete;
    mmText& operator=(const mmText&) = delete;

    // The first of the two display lists (normal, selected); -1 until a
    // compiled text is first drawn.
    int listBase() const { return lists_.listBase(); }

    // Replaces the string, takes the first-glyph offsets from its first
    // character, adds the insertion point (0, 0) when there is none, and
    // compiles.
    void setText(const std::wstring& newText, const GlyphTable* glyphs, float greyLevel);
    // Stores the height, then setText with the text's own string.
    void setHeight(double newHeight, const GlyphTable* glyphs, float greyLevel);
    // Stores the rotation and compiles.
    void setRotation(double degrees, const GlyphTable* glyphs, float greyLevel);
    // Vertex 0 and grip 0 become (x, y, 0) with cleared flags (appended when
    // missing). Neither compiles nor updates the extents.
    void setPosition(double x, double y);
    // Adds the insertion point (0, 0) when there is none and compiles with the
    // stored offsets, e.g. for a new colour or background.
    void regenerate(const GlyphTable* glyphs, float greyLevel);
    // Stores the colour, then regenerates so that the drawing shows it.
    void setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel) override;

    // Copies the source's whole state but the open mode (the insertion point
    // is appended when the target has none), compiles and updates the extents.
    static void assign(mmText& target, const mmText& source, const GlyphTable* glyphs, float greyLevel);

    // Virtual operations, in the base's order. Drawing translates to the
    // insertion point and calls a list; setColor alone leaves the compiled
    // colour; move does not compile.
    ~mmText() override;
    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    // Insertion point + glyphBox; the sentinels without an insertion point.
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
    void compile(const GlyphTable* glyphs, float greyLevel);

    TextDisplayLists lists_;
};


// Sets the insertion point of a text-like entity: vertex 0 and grip 0 become
// (x, y, 0) with cleared flags, appended when missing.
void setInsertionPoint(mmObject& entity, double x, double y);

// Draws the grips of a text-like entity at the local origin (the caller has
// translated to the insertion point): the grip squares, then the hovered and
// the hot mark.
void drawTextGrips(const mmObject& entity, float zoom);

// Copies the attributes that the text-like classes' assign operations share.
void assignTextAttributes(mmObject& target, const mmObject& source);

// Copies the insertion point (vertex 0 and grip 0), appending when the target
// has none.
void assignInsertionPoint(mmObject& target, const mmObject& source);

// Enters the text into the entity factory.
void registerTextEntity();
