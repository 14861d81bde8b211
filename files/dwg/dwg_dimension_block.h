#pragma once

#include "dwg_convert.h"

#include <memory>
#include <vector>

class mmBlock;

// The block a DWG file drew a dimension with (its "*D" block, by handle),
// converted into a block of its own apart from the drawing's blocks, for the
// dimension to keep and be written back with while it is unchanged
// (dimension_file_block.h). Nothing of it is carried or counted as not read:
// the dimension draws itself, and its block is made anew once it changes.
// Its dimensions get no file block of their own. Null when the handle names
// no block of the file.
std::shared_ptr<const mmBlock> readDwgDimensionBlockApart(DwgConvertContext& context, DwgHandle block);

// The blocks the file's block of a dimension (by handle) inserts, in its
// order: those must be read before the dimension for its kept block to bind
// them. Empty when the handle names no block.
std::vector<DwgHandle> dwgDimensionBlockInserts(const DwgDrawing& dwg, DwgHandle block);
