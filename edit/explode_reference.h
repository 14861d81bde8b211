#pragma once

class CMyView;

// EXPLODE of the first selected object: every child of the block reference
// becomes an entity of the view's space at its place in the drawing, on the
// current layer, with a new id (OnObjectCreated); raster images and
// children an extension module created are left out. The reference is
// erased (OnObjectDeleted). One undo step brings the reference back and
// erases the added entities. False, with nothing changed, when nothing is
// selected or the first selected object is not a block reference.
bool explodeSelectedReference(CMyView& view);
