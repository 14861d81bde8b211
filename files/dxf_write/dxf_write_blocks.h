#pragma once

#include "dxf_writer.h"
#include "point.h"

#include <cstdint>
#include <string>

// Block records (BLOCK_RECORD table) and the BLOCKS section: the model-space
// block, one paper-space block per layout and every block definition.

// Fills context.layouts: one entry per layout of the drawing, at least two,
// with the template's handles for the first two.
void dxfPrepareLayouts(DxfWriteContext& context);
// Fills context.blocks: the blocks of model space, then of each layout in
// context.layouts, with their file names ("?" made "_", unique ignoring
// case, clear of the model- and paper-space names). Call after
// dxfPrepareLayouts.
void dxfPrepareBlocks(DxfWriteContext& context);

// One BLOCK_RECORD for a block definition: recordHandle, or the next handle
// (reported in recordHandle) while that is 0, owner 1, the name, 340 / 0,
// and the extension dictionary when one is given. False, with nothing
// written, for an empty name.
bool writeDxfBlockRecord(DxfWriteContext& context, const std::wstring& name, std::uint32_t& recordHandle,
                         std::uint32_t extensionDictionary = 0);
// The whole BLOCK_RECORD table: model space, each layout (taking the handles
// of layouts beyond the template's two), then writeDxfBlockRecord for each
// entry of context.blocks.
bool writeDxfBlockRecordTable(DxfWriteContext& context);

// What a BLOCK record says.
struct DxfBlockHead {
    std::wstring name;
    std::wstring layerName;
    std::uint32_t handle = 0;      // of the BLOCK itself
    std::uint32_t recordHandle = 0; // owner: the block's BLOCK_RECORD
    std::uint8_t flags = 0;
    bool paperSpace = false;       // 67 / 1: a layout's block
    mmPoint basePoint;
    std::wstring xrefPath;    // an external reference's drawing
    std::wstring description;
};
// Opens a block: allowed only inside the BLOCKS section with no block open;
// then entities may be written until writeDxfBlockEnd. False, with nothing
// written, when not allowed; otherwise true when every pair was written.
bool writeDxfBlockBegin(DxfWriteContext& context, const DxfBlockHead& head);
// Closes the open block with an ENDBLK of the given handle. False, with
// nothing written, when no block is open.
bool writeDxfBlockEnd(DxfWriteContext& context, const DxfBlockHead& head, std::uint32_t endHandle);

// The whole BLOCKS section: model space, the layouts (from the second on
// with their entities), then every block definition with its entities.
bool writeDxfBlocksSection(DxfWriteContext& context);
