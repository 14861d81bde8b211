/*
 * Writes the block side of a DXF file: the BLOCK_RECORD table and the BLOCKS section. The prepare
 * functions first list the layouts and then the block definitions in the context, settling names
 * and the fixed handles. The table writer fills in the remaining record handles in those lists,
 * and the section writer then names them as owners, so the table has to be written before the
 * section. Within the section, the open-section flags in the output make each block begin and end
 * in turn, and the context's owner and space fields are set before entities are written.
 */
#include "dxf_write_blocks.h"

#include "block.h"
#include "block_base_point.h"
#include "dxf_carry_objects.h"
#include "dxf_carry_write.h"
#include "dxf_pair_chain.h"
#include "dxf_pair_check.h"
#include "dxf_write_header.h"
#include "dxf_write_names.h"
#include "object.h"

#include <algorithm>

namespace {

// Works on its own copy, so the drawing's block keeps its name. Two names can become equal here
// ("A?" and "A_"), which is why the result still has to be claimed in the name set.
std::wstring withoutQuestionMarks(std::wstring name)
{
    std::replace(name.begin(), name.end(), L'?', L'_');
    return name;
}

// Kept apart from the body because an extension dictionary, where there is one, has to stand
// between the two.
void blockRecordHead(BlockPairs& p, std::uint32_t handle)
{
    p.text(0, "BLOCK_RECORD").handle(5, handle);
}

// The extension dictionary holding the file's draw order: a carried object,
// whose own handle is written in lower case (readers match handles exactly).
void carriedExtensionDictionary(BlockPairs& p, std::uint32_t dictionary)
{
    p.text(102, "{ACAD_XDICTIONARY").text(360, formatHandleLower(dictionary).digits).text(102, "}");
}

// A layoutHandle of 0 marks an ordinary block definition; only model space and the layouts name a
// layout here.
void blockRecordBody(BlockPairs& p, const std::wstring& name, std::uint32_t layoutHandle)
{
    p.handle(330, dxf_handle::BlockRecordTable).text(100, "AcDbSymbolTableRecord").text(100, "AcDbBlockTableRecord");
    p.text(2, name).handle(340, layoutHandle);
}

// The entities of one space or block with the records carried there, with
// the owner and flags set for them.
bool writeEntities(DxfWriteContext& ctx, const EntityList& entities, bool skipErased, const EntitySpace* space,
                   std::int32_t blockId)
{
    // Brackets the loop: begin comes before the first entity and end after the last. blockId is a
    // block's id, or kSpaceItself for the entities lying directly in a space.
    DxfCarriedWriter carried(ctx, space, blockId);
    bool ok = carried.begin();
    // Null and erased entities are still handed over, with false, instead of being left out of the
    // loop. A failure does not stop the loop; it only makes the result false.
    for (const EntityPtr& entity : entities)
        ok &= carried.entity(entity.get(), entity && !(skipErased && entity->erased));
    // end() stands first so that it runs even when an earlier write failed.
    return carried.end() && ok;
}

// A block's entities as the file holds them: at the block's base point,
// which the drawing keeps them relative to.
bool writeBlockEntities(DxfWriteContext& ctx, const mmBlock& block, const EntitySpace* space)
{
    // With the base at the origin the stored entities already have the file's coordinates, so they
    // are written without copying.
    const mmPoint& base = block.basePoint;
    if (base.x == 0.0 && base.y == 0.0 && base.z == 0.0)
        return writeEntities(ctx, block.entities, false, space, block.blockId);
    // Owns the placed copies until they are written. Nulls are kept as nulls, so each entity has
    // the same position here as in block.entities.
    EntityList placed;
    placed.reserve(block.entities.size());
    for (const EntityPtr& entity : block.entities)
        placed.push_back(entity ? copyAtBlockBasePoint(block, *entity) : nullptr);
    return writeEntities(ctx, placed, false, space, block.blockId);
}

// Sets all four fields together so that none is left over from the space before. They stay in
// force until the next call, so it has to run before the entities of each space or block.
void enterSpace(DxfWriteContext& ctx, std::uint32_t owner, bool paperSpace, bool inBlock, const EntitySpace* space)
{
    ctx.ownerHandle = owner;
    ctx.paperSpace = paperSpace;
    ctx.inBlock = inBlock;
    ctx.space = space;
}

} // namespace

void dxfPrepareLayouts(DxfWriteContext& ctx)
{
    ctx.layouts.clear();
    // Layouts are only reached through the non-const accessor; the writer
    // reads them and changes nothing.
    DrawingData& drawing = const_cast<DrawingData&>(ctx.drawing);
    // A drawing without layouts still has the one paper space a file needs.
    const int32_t count = std::max<int32_t>(1, drawing.layoutCount());
    // The first layout marked active wins; with none marked this stays 0 and the rotation below
    // changes nothing. For layouts A, B, C with C active it is 2, and the rotation gives C, A, B
    // with tab orders 3, 1, 2.
    std::ptrdiff_t active = 0;
    bool activeFound = false;
    for (int32_t i = 0; i < count; ++i) {
        DxfLayoutEntry entry;
        // May be null, as for a drawing without layouts; the entry then gets a numbered name and
        // is written without entities.
        entry.space = drawing.layout(i);
        entry.layoutName = entry.space && !entry.space->name.empty() ? entry.space->name
                                                                     : L"Layout" + std::to_wstring(i + 1);
        // Taken before the rotation, so it keeps the layout's place among the tabs and not its
        // place in the file.
        entry.tabOrder = i + 1;
        if (entry.space && entry.space->activeInFile && !activeFound) {
            active = i;
            activeFound = true;
        }
        ctx.layouts.push_back(std::move(entry));
    }
    // The active layout is written first, as "*Paper_Space", its tab staying
    // where it stands.
    std::rotate(ctx.layouts.begin(), ctx.layouts.begin() + active, ctx.layouts.begin() + active + 1);
    // Names and handles go by position after the rotation, so the active layout gets the first
    // set. The third entry (i = 2) becomes "*Paper_Space1".
    for (std::size_t i = 0; i < ctx.layouts.size(); ++i) {
        DxfLayoutEntry& entry = ctx.layouts[i];
        if (i == 0) {
            entry.blockName = L"*Paper_Space";
            entry.recordHandle = 0xD2;
            entry.layoutHandle = 0xD3;
            entry.blockHandle = 0xD4;
            entry.blockEndHandle = 0xD5;
        } else if (i == 1) {
            entry.blockName = L"*Paper_Space0";
            entry.recordHandle = 0xD6;
            entry.layoutHandle = 0xD7;
            entry.blockHandle = 0xD8;
            entry.blockEndHandle = 0xD9;
        } else {
            // Handles are taken when the records are written.
            entry.blockName = L"*Paper_Space" + std::to_wstring(i - 1);
        }
    }
}

void dxfPrepareBlocks(DxfWriteContext& ctx)
{
    ctx.blocks.clear();
    ctx.blockIndex.clear();
    // The names of the spaces are reserved before any block claims one, so a block definition
    // cannot take them.
    DxfNameSet taken;
    taken.reserve(L"*Model_Space");
    for (const DxfLayoutEntry& layout : ctx.layouts)
        taken.reserve(layout.blockName);
    // Blocks claim names in the order they are visited, model space first, so on a clash the
    // earlier block keeps its name.
    auto addSpace = [&](const EntitySpace& space) {
        for (const auto& [id, block] : space.blocks) {
            if (!block)
                continue;
            DxfBlockEntry entry;
            // The entry only points at the space and block, which remain the drawing's; the
            // drawing must outlive the list.
            entry.space = &space;
            entry.block = block.get();
            entry.name = taken.claim(withoutQuestionMarks(block->name));
            // The size before the push is the index the entry is about to get. The space is part
            // of the key, so equal ids in two spaces stay apart.
            ctx.blockIndex[{&space, id}] = ctx.blocks.size();
            ctx.blocks.push_back(std::move(entry));
        }
    };
    addSpace(ctx.drawing.model);
    for (const DxfLayoutEntry& layout : ctx.layouts) {
        if (layout.space)
            addSpace(*layout.space);
    }
}

bool writeDxfBlockRecord(DxfWriteContext& ctx, const std::wstring& name, std::uint32_t& recordHandle,
                         std::uint32_t extensionDictionary)
{
    // Checked before a handle is taken, so a refused record uses none up.
    if (name.empty())
        return false;
    // A dimension style may have taken it already, referring to the block.
    if (recordHandle == 0)
        recordHandle = ctx.takeHandle();
    BlockPairs p(ctx.out);
    blockRecordHead(p, recordHandle);
    if (extensionDictionary != 0)
        carriedExtensionDictionary(p, extensionDictionary);
    blockRecordBody(p, name, 0);
    return p.ok();
}

namespace {

// Gives 0, meaning no dictionary, when nothing is carried or the layout has no space. The record's
// handle must already be settled, since it is passed on as the owner.
std::uint32_t extensionDictionaryOf(const DxfWriteContext& ctx, const CarriedFileObjects::Place& place,
                                    std::uint32_t recordHandle)
{
    return ctx.carriedObjects && place.first ? ctx.carriedObjects->blockRecordExtensionDictionary(place, recordHandle)
                                             : 0;
}

// The insert units and scaling flags, then the extended data the file gave
// the place's block record.
bool blockRecordExtData(DxfWriteContext& ctx, const CarriedFileObjects::Place& place)
{
    // A pair that is not writable is skipped without counting as a failure; only a failed write
    // ends the function.
    if (const std::vector<CarriedPair>* values =
            ctx.carriedObjects && place.first ? ctx.carriedObjects->blockRecordValues(place) : nullptr)
        for (const CarriedPair& pair : *values)
            if (dxfPairWritable(pair.code, pair.value) && !dxfWriteText(&ctx.out, pair.code, pair.value))
                return false;
    const std::vector<CarriedPair>* data =
        ctx.carriedObjects && place.first ? ctx.carriedObjects->blockRecordExtData(place) : nullptr;
    return !data || ctx.carriedObjects->writeExtData(*data);
}

} // namespace

bool writeDxfBlockRecordTable(DxfWriteContext& ctx)
{
    BlockPairs p(ctx.out);
    // The 1 is model space: two layouts and five blocks give 8.
    const auto count = static_cast<int32_t>(1 + ctx.layouts.size() + ctx.blocks.size());
    p.text(0, "TABLE").text(2, "BLOCK_RECORD").handle(5, dxf_handle::BlockRecordTable);
    if (const std::uint32_t dictionary =
            ctx.carriedObjects ? ctx.carriedObjects->tableExtensionDictionary("BLOCK_RECORD", dxf_handle::BlockRecordTable)
                               : 0)
        carriedExtensionDictionary(p, dictionary);
    p.text(330, "0");
    p.text(100, "AcDbSymbolTable").integer(70, count);

    blockRecordHead(p, dxf_handle::ModelSpaceRecord);
    p.text(102, "{ACAD_XDICTIONARY").handle(360, dxf_handle::ModelSpaceDictionary).text(102, "}");
    blockRecordBody(p, L"*Model_Space", dxf_handle::ModelLayout);
    bool ok = blockRecordExtData(ctx, {&ctx.drawing.model, CarriedRecords::kSpaceItself});
    for (DxfLayoutEntry& layout : ctx.layouts) {
        // Only layouts from the third on arrive here with 0. Both handles are stored in the entry
        // because the BLOCKS section later names the record as owner.
        if (layout.recordHandle == 0) {
            layout.recordHandle = ctx.takeHandle();
            layout.layoutHandle = ctx.takeHandle();
        }
        blockRecordHead(p, layout.recordHandle);
        // The file's draw order of the space hangs on its record.
        if (const std::uint32_t dictionary =
                extensionDictionaryOf(ctx, {layout.space, CarriedRecords::kSpaceItself}, layout.recordHandle))
            carriedExtensionDictionary(p, dictionary);
        blockRecordBody(p, layout.blockName, layout.layoutHandle);
        ok &= blockRecordExtData(ctx, {layout.space, CarriedRecords::kSpaceItself});
    }
    // Covers what went through p; writeDxfBlockRecord below uses a pair writer of its own and
    // reports for itself.
    ok &= p.ok();
    for (DxfBlockEntry& block : ctx.blocks) {
        // The record's handle is the dictionary's owner.
        if (block.recordHandle == 0 && !block.name.empty())
            block.recordHandle = ctx.takeHandle();
        // The handle is already set for a named block, so the call writes that one and takes no
        // second.
        ok &= writeDxfBlockRecord(ctx, block.name, block.recordHandle,
                                  block.block ? extensionDictionaryOf(ctx, {block.space, block.block->blockId},
                                                                      block.recordHandle)
                                              : 0);
        if (block.block)
            ok &= blockRecordExtData(ctx, {block.space, block.block->blockId});
    }
    ok &= dxfWriteText(&ctx.out, 0, "ENDTAB");
    return ok;
}

bool writeDxfBlockBegin(DxfWriteContext& ctx, const DxfBlockHead& head)
{
    // An exact comparison: while a block is open the entities bit is set too, so a nested begin is
    // refused.
    if (ctx.out.openSection != DxfSectionBlocks)
        return false;
    // The added entities bit marks the block as open, and writeDxfBlockEnd requires it. It is set
    // before the pairs are written, so the block counts as open even if one of them fails.
    ctx.out.openSection = DxfSectionBlocks | DxfSectionEntities;
    BlockPairs p(ctx.out);
    p.text(0, "BLOCK").handle(5, head.handle).handle(330, head.recordHandle).text(100, "AcDbEntity");
    if (head.paperSpace)
        p.integer(67, 1);
    p.text(8, head.layerName).text(100, "AcDbBlockBegin").text(2, head.name).integer(70, head.flags);
    p.real(10, head.basePoint.x).real(20, head.basePoint.y).real(30, head.basePoint.z);
    p.text(3, head.name).text(1, head.xrefPath);
    if (!head.description.empty())
        p.text(4, head.description);
    return p.ok();
}

bool writeDxfBlockEnd(DxfWriteContext& ctx, const DxfBlockHead& head, std::uint32_t endHandle)
{
    if (ctx.out.openSection != (DxfSectionBlocks | DxfSectionEntities))
        return false;
    // Back to the plain section state, which lets the next block begin.
    ctx.out.openSection = DxfSectionBlocks;
    BlockPairs p(ctx.out);
    p.text(0, "ENDBLK").handle(5, endHandle).handle(330, head.recordHandle).text(100, "AcDbEntity");
    if (head.paperSpace)
        p.integer(67, 1);
    p.text(8, head.layerName).text(100, "AcDbBlockEnd");
    return p.ok();
}

bool writeDxfBlocksSection(DxfWriteContext& ctx)
{
    bool ok = dxfBeginSection(&ctx.out, DxfSectionBlocks);

    // Begun and ended with nothing between: model space's entities are not written in this
    // section.
    DxfBlockHead model;
    model.name = L"*Model_Space";
    model.layerName = L"0";
    model.handle = dxf_handle::ModelSpaceBlock;
    model.recordHandle = dxf_handle::ModelSpaceRecord;
    ok &= writeDxfBlockBegin(ctx, model);
    ok &= writeDxfBlockEnd(ctx, model, dxf_handle::ModelSpaceBlockEnd);

    for (std::size_t i = 0; i < ctx.layouts.size(); ++i) {
        DxfLayoutEntry& layout = ctx.layouts[i];
        // The handle for the block is taken before its entities and the one for its end after
        // them, so newly taken handles follow the order of the file.
        if (layout.blockHandle == 0)
            layout.blockHandle = ctx.takeHandle();
        DxfBlockHead head;
        head.name = layout.blockName;
        head.layerName = L"0";
        head.handle = layout.blockHandle;
        head.recordHandle = layout.recordHandle;
        head.paperSpace = true;
        ok &= writeDxfBlockBegin(ctx, head);
        // The first layout's entities go in the ENTITIES section.
        if (i > 0 && layout.space) {
            enterSpace(ctx, layout.recordHandle, true, false, layout.space);
            // Erased entities are left out here, whereas block definitions are written without
            // that filter.
            ok &= writeEntities(ctx, layout.space->entities, true, layout.space, CarriedRecords::kSpaceItself);
        }
        if (layout.blockEndHandle == 0)
            layout.blockEndHandle = ctx.takeHandle();
        ok &= writeDxfBlockEnd(ctx, head, layout.blockEndHandle);
    }

    // On layer "0", which every saved file holds: the layer with id 0 is the
    // one a file without "0" listed first, which a save of the save lists
    // after "0".
    const std::wstring blockLayer = L"0";
    for (const DxfBlockEntry& block : ctx.blocks) {
        DxfBlockHead head;
        head.name = block.name;
        head.layerName = blockLayer;
        head.handle = ctx.takeHandle();
        head.recordHandle = block.recordHandle;
        // Joins both sets of flags and keeps the low eight bits: 0x102 and 0x01 give 0x103,
        // written as 3.
        head.flags = static_cast<std::uint8_t>((block.block->blockType | block.block->fileFlags) & 0xFF);
        head.basePoint = block.block->basePoint;
        head.xrefPath = block.block->xrefPath;
        head.description = block.block->description;
        ok &= writeDxfBlockBegin(ctx, head);
        enterSpace(ctx, block.recordHandle, false, true, block.space);
        // Adds back the base point that the head above states, so the two have to come from the
        // same block.
        ok &= writeBlockEntities(ctx, *block.block, block.space);
        ok &= writeDxfBlockEnd(ctx, head, ctx.takeHandle());
    }
    // Leaves the context on model space, so that what is written next does not inherit the last
    // block's owner and flags.
    enterSpace(ctx, dxf_handle::ModelSpaceRecord, false, false, &ctx.drawing.model);
    ok &= dxfEndSection(&ctx.out);
    return ok;
}
