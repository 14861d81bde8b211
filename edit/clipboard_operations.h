#pragma once

#include "point.h"

class CMyView;

// COPY, CUT and PASTE through the program's entity clipboard
// (AppState::entityClipboard). The base point the clipboard's positions are
// measured from is AppState::clipboardBasePoint, which the commands set.

// Replaces the clipboard's entities with the selection's, its carried
// records with copies of the selected ones a paste can place, its block
// definitions with those of the selection's references (shared) and its
// layers with a copy of the drawing's; then drops the selection.
void copySelection(CMyView& view);
// The same as copySelection, and the selection (carried records included)
// is erased (OnObjectDeleted for each entity) in one undo step whose entity
// snapshots are the clipboard's entries themselves. Then drops the
// selection.
void cutSelection(CMyView& view);
// Adds a copy of every clipboard entity and carried record to the view's
// space, displaced by insertionPoint - base point in x, y and z, with new
// ids (OnObjectCreated for each entity), in one undo step that erases them
// again. Blocks the target lacks (by exact name) are created first, pasted
// references name the target's block of their name (a layout's references
// model space's), and layers are matched by exact name or created; an
// entity whose layer the clipboard does not know lands on layer 0. The
// ATTRIBs of pasted references and the pasted records are copies: they
// leave their file handle behind, and from another drawing also their
// material, visual and plot style and their extended data's handles.
void pasteClipboard(CMyView& view, const mmPoint& insertionPoint);
