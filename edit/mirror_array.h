#pragma once

#include "point.h"

#include <cstdint>
#include <vector>

class CMyView;

// MIRROR and ARRAY work on a list of ids the command took from the
// selection (CommandParams::ids) and add new entities to the view's space,
// each under a new id and announced with OnObjectCreated; the sources stay
// as they are. The copies are one undo step; the selection stays.

// The work list: the selected ids whose entity exists, is not erased and is
// on a shown layer, in ascending order.
std::vector<int32_t> takeWorkList(CMyView& view);

// A copy of every listed entity but viewports reflected about the line from
// pointA to pointB; texts stay readable.
void mirrorSelection(CMyView& view);
// pointA holds (rows, columns), pointB (step x, step y); each is truncated
// to an integer count. For every listed entity, rows x columns - 1 copies,
// row by row, the copy of cell (i, j) moved by (j step x, i step y); the
// cell (0, 0) is the source. Viewports are not copied.
// False, with nothing added, for more than MaxArrayCopies copies or a copy
// that would lie beyond the drawing's reach.
bool arraySelection(CMyView& view);

// The most copies one array makes: beyond it the work would not end.
constexpr double MaxArrayCopies = 100000;
// How many copies arraySelection would add with (rows, columns) = cells.
double arrayCopyCount(CMyView& view, const mmPoint& cells);
