#pragma once

// Before a drawing is saved, every dimension that the file will carry gets an
// anonymous block of copies of the parts it draws, so that programs which
// draw a DIMENSION from its block show the dimension as it is now.

class DrawingData;
class DxfHost;
class GlyphTable;
class mmBlock;
class mmDimension;
struct DxfDimensionBlocks;
struct DxfFileContext;

#include <memory>
#include <string>

// "*D" followed by digits: the form the model names dimension blocks with. A
// dimension read keeps such a name from its file.
bool isDimensionBlockName(const std::wstring& name);

// The noted dimension block of that name (ignoring case) read with its
// entities into a block of its own, apart from the drawing's blocks, for the
// dimension that names it to keep; null when none is noted. The context's
// read position and state are put back.
std::shared_ptr<const mmBlock> readDxfDimensionBlockApart(DxfFileContext& context, DrawingData& drawing,
                                                          DxfHost& host, DxfDimensionBlocks& blocks,
                                                          const std::wstring& name);

// Rebuilds the dimension blocks of the whole drawing: the blocks a former
// save made (block type BlockTypeAnonymousDimension) are removed from every
// block map, then each dimension of model space and of every layout (erased
// ones left out) and each dimension inside a block definition (erased or
// not, as blocks are written whole) gets a new block in the block map of its
// own space: a copy of the block its file gave it while it is unchanged
// (unchangedFileBlock) and every block that one inserts is still defined,
// else one made from its parts with its definition
// points on the layer "Defpoints" (made when missing). A dimension keeps its
// block name when it is a free "*D" name;
// otherwise it takes a new one from nextDimensionBlockName. Texts are laid
// out with the glyph table (the process-wide one when null). Returns the
// number of blocks made.
int buildDimensionBlocks(DrawingData& drawing, const GlyphTable* glyphs);

// The block of one dimension: base point (0, 0, 0), block type
// BlockTypeAnonymousDimension, the dimension's block name, the given id, and
// a copy of every part the dimension draws (filled arrowheads as solid
// hatches) in the dimension's layer, colour and lineweight; its definition
// points on the layer of id defpointsLayer unless that is negative.
std::shared_ptr<mmBlock> makeDimensionBlock(const mmDimension& dimension, int blockId, const GlyphTable* glyphs,
                                            int defpointsLayer = -1);
