#pragma once

// Before a drawing is saved, every dimension that the file will carry gets an
// anonymous block of copies of the parts it draws, so that programs which
// draw a DIMENSION from its block show the dimension as it is now.

class DrawingData;
class DxfHost;
class GlyphTable;
class mmBlock;
class mmDimension;
struct DimStyle;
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

// Which parts of a dimension its style draws by block: the dimension line
// with its arrows and arc, the extension lines, the text (colours); the
// dimension and the extension lines (lineweights).
struct DimensionPartsByBlock {
    bool dimLineColor = false;
    bool extLineColor = false;
    bool textColor = false;
    bool dimLineWeight = false;
    bool extLineWeight = false;
};

// What the style with the dimension's overrides draws by block (DIMCLRD,
// DIMCLRE, DIMCLRT 0; DIMLWD, DIMLWE -2, also when left out).
DimensionPartsByBlock dimensionPartsByBlock(const mmDimension& dimension, const DimStyle& style);

// The block of one dimension: base point (0, 0, 0), block type
// BlockTypeAnonymousDimension, the dimension's block name, the given id, and
// a copy of every part the dimension draws (filled arrowheads as solid
// hatches) in the dimension's layer, colour and lineweight, or by block
// where byBlock says so; its definition points on the layer of id
// defpointsLayer unless that is negative.
std::shared_ptr<mmBlock> makeDimensionBlock(const mmDimension& dimension, int blockId, const GlyphTable* glyphs,
                                            int defpointsLayer = -1, const DimensionPartsByBlock& byBlock = {});
