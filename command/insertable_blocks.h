#pragma once

#include "drawing_data.h"

#include <string>
#include <vector>

class mmBlock;

// The blocks INSERT reaches from a space: the space's own, then (for a
// layout) the drawing's, where a read file keeps every block a sheet
// inserts.

// The first block whose name equals the text ignoring case, the space's own
// blocks searched first; null when none.
const mmBlock* findInsertableBlock(const DrawingData& drawing, const EntitySpace& space, const std::wstring& name);

// The block of that id as the space's references resolve it; null when none.
const mmBlock* insertableBlockById(const DrawingData& drawing, const EntitySpace& space, int32_t id);

// Whether a block list offers the block: its name does not begin with "*"
// (the anonymous blocks of dimensions, hatches and tables, which only their
// owners insert) and it is no dimension's block.
bool listsBlock(const mmBlock& block);

// The names a block list offers: the space's own blocks, then the drawing's
// (a name already offered, ignoring case, is not offered again), each in
// ascending id order.
std::vector<std::wstring> insertableBlockNames(const DrawingData& drawing, const EntitySpace& space);
