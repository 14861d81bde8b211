/*
 * Moves entities between drawings and spaces through the one clipboard that appState() holds. Copy
 * and cut clone the selection into it, then add the carried records, and last the block
 * definitions and layers, which are gathered from the entities already placed there. Paste runs
 * the other way: it first settles blocks and layers in the target, which yields two id maps, and
 * then clones, renumbers, shifts and adds each entry. The origin stored with the clipboard tells
 * paste whether it is working in another drawing.
 */
#include "clipboard_operations.h"

#include "app_state.h"
#include "block.h"
#include "block_ref.h"
#include "carried_record_copy.h"
#include "carried_selection.h"
#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"
#include "view_frame.h"
#include "viewport_list_sync.h"

#include <limits>
#include <map>
#include <string>

namespace {

// Block name -> block id of the target for every pasted definition.
using BlockIdsByName = std::map<std::wstring, int32_t>;

// Blocks are keyed by id, so a name needs a walk over the whole map. The comparison is exact, null
// entries are passed over, and the first match in map order wins.
const mmBlock* blockNamed(const BlockMap& blocks, const std::wstring& name)
{
    for (const auto& [id, block] : blocks)
        if (block && block->name == name)
            return block.get();
    return nullptr;
}

// Returns the target's block id for each name, which is what pasted references are redirected
// with. The clipboard may list a definition more than once, because takeBlocksAndLayers adds one
// entry per reference; emplace then keeps the id entered first.
BlockIdsByName pasteBlocks(CMyView& view, EntitySpace& space, const EntityClipboard& clipboard)
{
    BlockIdsByName ids;
    for (const std::shared_ptr<mmBlock>& entry : clipboard.blocks) {
        if (!entry)
            continue;
        const mmBlock* existing = blockNamed(space.blocks, entry->name);
        // A layout's references use model space's blocks, as files are read.
        if (!existing && &space != &view.drawing->model)
            existing = blockNamed(view.drawing->model.blocks, entry->name);
        // A block of that name in the target wins even when its contents differ: the clipboard's
        // definition is neither compared nor merged.
        if (existing) {
            ids.emplace(entry->name, existing->blockId);
            continue;
        }
        auto block = std::make_shared<mmBlock>(entry->name, view.drawing->nextBlockId++, 0.0, 0.0, 0.0);
        const bool otherDrawing = clipboard.blocksOrigin != view.drawing->carried.origin();
        for (const EntityPtr& entity : entry->entities) {
            if (!entity)
                continue;
            // The clipboard shares its definitions with the drawing they came from, so the new
            // block must get clones and not the same entity objects.
            EntityPtr copy = cloneForView(view, *entity);
            if (copy && copy->typeCode == EntityTypeBlockRef)
                dropAttributeFileHandles(static_cast<mmBlockRef&>(*copy), otherDrawing);
            block->addObject(std::move(copy));
        }
        // Only a block that was accepted enters the map. For a name that is absent, pasteClipboard
        // leaves the reference's blockId as it was.
        if (addBlock(space, block)) {
            ids.emplace(block->name, block->blockId);
            if (view.frame)
                view.frame->addBlockToExplorer(block);
        }
    }
    return ids;
}

// Clipboard layer id -> target layer id; missing layers are created.
std::map<int32_t, int32_t> pasteLayers(DrawingData& drawing, const LayerMap& layers)
{
    std::map<int32_t, int32_t> ids;
    for (const auto& [id, layer] : layers) {
        bool matched = false;
        // A match maps the id and leaves the target's layer untouched. If clipboard layer 3 and
        // target layer 7 share a name, the entry is 3 -> 7 and the target keeps its own colour and
        // other settings.
        for (const auto& [targetId, target] : drawing.layers) {
            if (target.name == layer.name) {
                ids.emplace(id, targetId);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // The new layer takes all the clipboard layer's settings except the id, which has to be
        // unique in this drawing.
        Layer created = layer;
        created.id = drawing.nextLayerId++;
        drawing.layers[created.id] = created;
        ids.emplace(id, created.id);
    }
    return ids;
}

// The definition a reference uses; a layout's reference may use a block that
// only model space holds, as files are read.
std::shared_ptr<mmBlock> blockOfReference(const CMyView& view, const EntitySpace& space, const mmObject& entity)
{
    // The cast is unchecked, so callers must have tested typeCode for a block reference first.
    const int32_t id = static_cast<const mmBlockRef&>(entity).blockId;
    auto found = space.blocks.find(id);
    if (found != space.blocks.end())
        return found->second;
    if (view.drawing && &space != &view.drawing->model) {
        found = view.drawing->model.blocks.find(id);
        if (found != view.drawing->model.blocks.end())
            return found->second;
    }
    return nullptr;
}

// The layers and the definitions of the references the clipboard now holds,
// so that a paste finds them whether the entries were copied or cut.
void takeBlocksAndLayers(CMyView& view, EntityClipboard& clipboard)
{
    clipboard.blocks.clear();
    clipboard.layers.clear();
    if (!view.drawing)
        return;
    // Reads clipboard.entities, so the caller must have filled it beforehand. The clones' block
    // ids are looked up in the space they were taken from.
    if (const EntitySpace* space = view.activeSpace()) {
        for (const EntityPtr& entity : clipboard.entities) {
            if (!entity || entity->typeCode != EntityTypeBlockRef)
                continue;
            if (std::shared_ptr<mmBlock> block = blockOfReference(view, *space, *entity))
                clipboard.blocks.push_back(std::move(block));
        }
    }
    view.drawing->copyLayerMapToClipboard(clipboard.layers);
    // Paste compares these with its own drawing's origin to decide whether handles and table
    // indexes still mean anything.
    clipboard.entitiesOrigin = view.drawing->carried.origin();
    clipboard.blocksOrigin = clipboard.entitiesOrigin;
}

// Copies of the selected carried records that a paste can place; returns
// the ids of their sources.
std::vector<int32_t> takeCarried(CMyView& view, EntityClipboard& clipboard)
{
    clipboard.records.clear();
    std::vector<int32_t> taken;
    for (const CarriedRecord* record : CarriedSelection(view, selectedIds(view)).records()) {
        // A record refused here is missing from the returned ids as well, so a cut leaves it in
        // the drawing instead of erasing something that could not be pasted.
        if (!carriedRecordTakes(*record, false))
            continue;
        taken.push_back(record->id);
        clipboard.records.push_back(*record);
        // The source id has already gone into the returned list; the clipboard's copy belongs to
        // no drawing and keeps none.
        clipboard.records.back().id = -1;
    }
    return taken;
}

} // namespace

void copySelection(CMyView& view)
{
    EntityClipboard& clipboard = appState().entityClipboard;
    clipboard.entities.clear();
    EntitySpace* space = view.activeSpace();
    if (space) {
        // Entities made by an extension are not copied, and ids that no longer find an entity are
        // skipped. The selection is cleared only at the end, since both this loop and takeCarried
        // read it.
        for (int32_t id : selectedIds(view)) {
            mmObject* entity = FindEntity(*space, id);
            if (!entity || entity->extensionCreated)
                continue;
            if (EntityPtr copy = cloneForView(view, *entity))
                clipboard.entities.push_back(std::move(copy));
        }
    }
    takeCarried(view, clipboard);
    takeBlocksAndLayers(view, clipboard);
    view.clearSelectionAndInput(true);
}

// Erasing only sets a flag on the live entity, which stays in the space. The clones serve both the
// clipboard and the undo step.
void cutSelection(CMyView& view)
{
    EntityClipboard& clipboard = appState().entityClipboard;
    clipboard.entities.clear();
    UndoRecord record = makeUndoRecord();
    bool viewportCut = false;
    EntitySpace* space = view.activeSpace();
    if (space) {
        for (int32_t id : selectedIds(view)) {
            mmObject* entity = FindEntity(*space, id);
            if (!entity || entity->extensionCreated)
                continue;
            fireObjectDeleted(id);
            entity->erased = true;
            viewportCut = viewportCut || entity->typeCode == EntityTypeViewport;
            EntityPtr copy = cloneForView(view, *entity);
            if (!copy)
                continue;
            // The clone was taken after the original was marked erased. Its flag is reset so that
            // undo brings back a visible entity and the clipboard holds a live one.
            copy->erased = false;
            // One object: the clipboard's entry and the undo snapshot.
            clipboard.entities.push_back(copy);
            record->push_back(std::move(copy));
        }
    }
    if (const std::vector<int32_t> taken = takeCarried(view, clipboard); !taken.empty()) {
        // The undo record must take the carried records before eraseCarried removes them.
        keepCarriedRecords(view, *record);
        eraseCarried(view, taken);
    }
    // Works although the originals are already erased, because it goes by the clipboard's clones.
    takeBlocksAndLayers(view, clipboard);
    pushUndoStep(view, std::move(record));
    if (viewportCut && space == view.layout)
        syncViewportLists(view);
    view.clearSelectionAndInput(true);
}

void pasteClipboard(CMyView& view, const mmPoint& insertionPoint)
{
    const EntityClipboard& clipboard = appState().entityClipboard;
    const mmPoint& base = appState().clipboardBasePoint;
    // With the base at (10, 20, 0) and the insertion point at (15, 18, 0), everything moves by (5,
    // -2, 0).
    const double dx = insertionPoint.x - base.x;
    const double dy = insertionPoint.y - base.y;
    const double dz = insertionPoint.z - base.z;
    EntitySpace* space = view.activeSpace();
    UndoRecord record = makeUndoRecord();
    if (!space || !view.drawing) {
        pushUndoStep(view, std::move(record));
        return;
    }

    // Both maps must exist before the first entity is added, as the loops below translate block
    // names and layer ids through them.
    const BlockIdsByName blockIds = pasteBlocks(view, *space, clipboard);
    std::map<int32_t, int32_t> layerIds = pasteLayers(*view.drawing, clipboard.layers);
    const ViewContext context = transformContext(view);
    const bool otherDrawing = clipboard.entitiesOrigin != view.drawing->carried.origin();

    for (const EntityPtr& source : clipboard.entities) {
        if (!source)
            continue;
        // Only the clone is changed. The clipboard can therefore be pasted again, and after a cut
        // its entry is also the undo snapshot, which must stay as it was.
        EntityPtr copy = cloneForView(view, *source);
        if (!copy)
            continue;
        copy->erased = false;
        copy->id = space->nextEntityId();
        // operator[] enters an unknown layer as 0, so later ones match too.
        copy->layerId = layerIds[copy->layerId];
        if (copy->typeCode == EntityTypeBlockRef) {
            auto* reference = static_cast<mmBlockRef*>(copy.get());
            // Looked up by name, because the same id can stand for a different block in another
            // drawing.
            const auto block = blockIds.find(reference->blockName);
            if (block != blockIds.end())
                reference->blockId = block->second;
            dropAttributeFileHandles(*reference, otherDrawing);
        }
        // move shifts x and y only; raise adds the z part. Grips and extent are computed
        // afterwards, so they describe the final position before the entity is added.
        copy->move(dx, dy, context);
        if (dz != 0.0)
            copy->raise(dz);
        copy->updateGrips();
        copy->updateExtent();
        AddEntity(*space, copy);
        if (EntityPtr snapshot = cloneForView(view, *copy)) {
            // Marked erased, so that undoing the paste puts the entity into its erased state.
            snapshot->erased = true;
            record->push_back(std::move(snapshot));
        }
    }
    if (!clipboard.records.empty()) {
        // Taken before any record is added, so the undo step holds the records as they were
        // without the pasted ones.
        keepCarriedRecords(view, *record);
        // An identity matrix with the displacement behind it: records are shifted but not turned
        // or scaled.
        const PlaneMap shift{1.0, 0.0, 0.0, 1.0, dx, dy, dz};
        // Iterates by value, so the changes below do not reach the clipboard's own records.
        for (CarriedRecord copy : clipboard.records) {
            if (!transformCarriedRecord(copy, shift))
                continue;
            copy.layerId = layerIds[copy.layerId];
            if (otherDrawing) {
                dropOtherFilePointers(copy);
                copy.lineType = -1; // an index of the other drawing's table
            }
            // After everything the space holds.
            addCarriedCopy(view, std::move(copy), std::numeric_limits<int32_t>::max());
        }
    }
    pushUndoStep(view, std::move(record));
}
