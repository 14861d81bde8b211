#pragma once

#include <string>

class CMyView;

// EXPLODE of every block reference among the selected objects (others are
// passed over): every child of a reference (of every row and column copy of
// a multiple insert) becomes an entity of the view's space at its place in
// the drawing, on the current layer, with a new id (OnObjectCreated);
// children an extension module created are left out. A nested reference
// that unequal scales slanted (no scale and rotation describe it) gives its
// own children instead, so that what is added is what the reference shows.
// Each attribute that shows becomes a TEXT of its own value, place and look
// (attributeTexts). The references are erased (OnObjectDeleted). One undo
// step brings them all back and erases the added entities. False, with
// nothing changed, when no block reference is selected, or when one of them
// holds a text, an image or a nested reference's attributes that would be
// slanted, or an attribute that is multi-line text (message says so).
bool explodeSelectedReferences(CMyView& view, std::wstring* message = nullptr);
