#pragma once

class CMyView;

// ERASE, MOVE, ROTATE and SCALE of the active selection. Each call records
// one undo step holding a snapshot of every entity it touched as it was
// before (an empty step when nothing was touched) and tells the extension
// modules about each entity. Ids without an entity and entities that an
// extension module created are skipped. Points 1 and 2 are the view's
// commandParams.pointA and pointB, in drawing coordinates.

// Erases every selected object (OnObjectDeleted first), keeps the layout's
// viewport lists in line with erased viewports, asks for a regeneration and
// empties the selection without touching the entities' selected flags.
void eraseSelection(CMyView& view);
// Moves, turns and scale return false, having changed nothing and recorded
// no step, when a value or the result would lie beyond the drawing's reach.

// Moves every selected object by point 2 - point 1 in x, y and z
// (OnObjectModified after each).
bool moveSelection(CMyView& view);
// Turns every selected object about point 1 by angle degrees when typed,
// else by the direction from point 1 to point 2.
bool rotateSelection(CMyView& view, double angle, bool typed);
// Scales every selected object about point 1 by factor in x and y when
// typed, else by the distance from point 1 to point 2.
bool scaleSelection(CMyView& view, double factor, bool typed);

// The Copy option of ROTATE and SCALE: a selected copy of every selected
// object is added to the space under a new id (OnObjectCreated), and the
// copies take the sources' places in the selection, so that the following
// turn or scale applies to them. The copies are an undo step of their own
// unless the command's step is open, which they then join.
void copySelectionInPlace(CMyView& view);
