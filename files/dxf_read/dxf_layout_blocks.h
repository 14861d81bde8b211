#pragma once

// The layouts of a DXF file beyond the active one. The file keeps the active
// layout's paper space in its ENTITIES section (block "*Paper_Space") and
// every other layout's inside that layout's own block ("*Paper_Space0",
// "*Paper_Space1" ...); the LAYOUT objects of the OBJECTS section give the
// tab order. The blocks are noted while BLOCKS is read and read once the
// whole file has been walked: by then every block definition an INSERT of
// theirs may name is known, and so is the order.

#include "carried_records.h"
#include "layout_plot_settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DrawingData;
class DxfHost;
class mmBlock;
struct DxfFileContext;
struct LayoutSpace;

// One layout block as the BLOCKS section holds it.
struct DxfLayoutBlock {
    std::uint32_t recordHandle = 0; // the BLOCK's 330: its BLOCK_RECORD (0 when absent)
    std::size_t firstEntity = 0;    // file position of its first entity
    bool hasEntities = false;
    std::wstring name;              // "*Paper_Space0" ...
};

// What a read notes of the file's layouts.
struct DxfLayouts {
    std::vector<DxfLayoutBlock> blocks; // in file order
    // LAYOUT tab order (71) by the handle of the layout's BLOCK_RECORD.
    std::map<std::uint32_t, std::int32_t> tabs;
    // LAYOUT name (1) by the handle of the layout's BLOCK_RECORD.
    std::map<std::uint32_t, std::wstring> names;
    // The plot settings part of the LAYOUT, by the same handle.
    std::map<std::uint32_t, LayoutPlotSettings> plotSettings;
    // The BLOCK_RECORD of "*Paper_Space", the active layout (0 when unknown).
    std::uint32_t activeRecord = 0;
    bool activeSeen = false; // the file has a "*Paper_Space" block
};

// True for the block of a layout that is not the active one: "*Paper_Space"
// followed by at least one character, ignoring the case of A to Z.
bool isDxfLayoutBlockName(const std::wstring& name);

// The layout's place in the drawing's list; -1 when it is none of its layouts.
std::int32_t indexOfLayout(const DrawingData& drawing, const LayoutSpace& layout);

// In the OBJECTS section, just after a LAYOUT record: reads its pairs up to
// the next group-0 pair and notes its tab order, name and plot settings
// under its block record (the 71, 1 and 330 that follow the AcDbLayout
// marker). The first LAYOUT of a block record wins.
// Its extension dictionary goes to kept, under the LAYOUT's handle.
void readDxfLayoutObject(DxfFileContext& context, DxfLayouts& layouts, CarriedFileObjects& kept);

// Layout blocks that name no BLOCK_RECORD (no 330) take the handle of the
// BLOCK_RECORD of their name, so their LAYOUT is found.
void resolveDxfLayoutRecords(DxfFileContext& context, DxfLayouts& layouts);

// Gives a layout the name and plot settings its LAYOUT noted under the block
// record; nothing for a record no LAYOUT named.
void takeDxfLayoutObject(LayoutSpace& layout, const DxfLayouts& layouts, std::uint32_t record);

// The plot settings of the LAYOUT named "Model" (ignoring case) become the
// drawing's model plot settings; nothing when the file has no such LAYOUT.
void takeDxfModelPlotSettings(DrawingData& drawing, const DxfLayouts& layouts);

// Reads the noted layout blocks, in tab order (blocks that no LAYOUT names
// follow in file order), into the drawing's layouts after first: the n-th
// (from 1) into the layout at index i + n, where i is first's index in the
// drawing (-1 when first is not one of its layouts); layouts are added as
// needed. Every block takes its place, an empty one too, so the layouts
// after it keep theirs; each layout takes its LAYOUT's name and plot settings. All of a block's entities go to its layout. Then
// first, the active layout, moves to where its tab stands among them, so the
// drawing's layouts are in the file's tab order. dimensionBlock (may be
// empty) gives each dimension of theirs the block its file drew it with, as
// DxfEntityTarget::dimensionBlock does; prepareBlock (may be empty) weighs
// each of their INSERTs as DxfEntityTarget::prepareBlock does, so these
// spaces count against the read's bounds on block copies as model space does.
// The context's read position and section state are put back afterwards.
void readDxfLayoutBlocks(
    DxfFileContext& context, DrawingData& drawing, DxfHost& host, const LayoutSpace& first, const DxfLayouts& layouts,
    const std::function<std::shared_ptr<const mmBlock>(const std::wstring&)>& dimensionBlock = {},
    const std::function<bool(const std::wstring&)>& prepareBlock = {});
