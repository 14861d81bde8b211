#pragma once

#include "point.h"

class CMyView;

// COPY, CUT and PASTE through the program's entity clipboard
// (AppState::entityClipboard). The base point the clipboard's positions are
// measured from is AppState::clipboardBasePoint, which the commands set.

// Replaces the clipboard's entities and block definitions with the
// selection's (a block reference brings its definition, shared) and its
// layers with a copy of the drawing's; then drops the selection.
void copySelection(CMyView& view);
// Replaces the clipboard's entities with the selection's and erases the
// selection (OnObjectDeleted for each) in one undo step whose snapshots are
// the clipboard's entries themselves; blocks and layers stay as the last
// COPY left them. Then drops the selection.
void cutSelection(CMyView& view);
// Adds a copy of every clipboard entity to the view's space, displaced by
// insertionPoint - base point in x, y and z, with new ids
// (OnObjectCreated for each), in one undo step that erases them again.
// Blocks the target lacks (by exact name) are created first, pasted
// references name the target's block of their name, and layers are matched
// by exact name or created; an entity whose layer the clipboard does not
// know lands on layer 0. The ATTRIBs of pasted references are copies: they
// leave their file handle behind, and from another drawing also their
// material, visual and plot style and their extended data's handles.
void pasteClipboard(CMyView& view, const mmPoint& insertionPoint);
