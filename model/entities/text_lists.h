#pragma once

#include "text_layout.h"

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
// Compiling only stores the laid-out outlines and colours; the lists are made
// from them on the next draw, which always runs with a context current. So a
// text built without a context lays out exactly like one built with it and
// never calls GL, and its destructor does not either: the names go to a
// process-wide queue that the next text draw empties. The views share one
// display-list namespace, so lists made in one view draw in every other.
//
// The stencil is cleared per draw within the window box of the text only
// (StencilScissor's box and the pixel around it), and the fill leaves it 0
// again.
class TextDisplayLists {
public:
    TextDisplayLists() = default;
    ~TextDisplayLists();
    TextDisplayLists(const TextDisplayLists&) = delete;
    TextDisplayLists& operator=(const TextDisplayLists&) = delete;

    // The first of the two consecutive list names, -1 before the first draw.
    int listBase() const { return base_; }
    // New content; the lists take it on the next draw.
    void compile(TextOutlines outlines, const TextColors& colors);

    // Call the normal or the selected list at the current matrices, making
    // the lists first when needed. Need a current context.
    void drawNormal();
    void drawSelected(float greyLevel);

    // Deletes the lists of destroyed texts. Needs a current context; every
    // text draw runs it first.
    static void deleteReleasedLists();

private:
    bool build();
    void clearStencilUnderBox() const;
    void fillPass() const;

    int base_ = -1;
    bool compiled_ = false;
    bool stale_ = false;     // the lists lack the last compilation
    TextOutlines pending_;   // kept only until the lists hold it
    bool hasFill_ = false;   // any point at all: the box below is valid
    float box_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    TextColors colors_;
};
