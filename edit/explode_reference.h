#pragma once

#include <string>

class CMyView;

// EXPLODE of the first selected object: every child of the block reference
// (of every row and column copy of a multiple insert) becomes an entity of
// the view's space at its place in the drawing, on the current layer, with a
// new id (OnObjectCreated); children an extension module created are left
// out. A nested reference
// that unequal scales slanted (no scale and rotation describe it) gives its
// own children instead, so that what is added is what the reference shows.
// Each attribute that shows becomes a TEXT of its own value, place and look
// (attributeTexts). The reference is erased (OnObjectDeleted). One undo step
// brings the reference back and erases the added entities. False, with nothing
// changed, when nothing is selected, the first selected object is not a
// block reference, a text, an image or a nested reference's attributes
// would be slanted, or an attribute is multi-line text (message says so).
bool explodeSelectedReference(CMyView& view, std::wstring* message = nullptr);
