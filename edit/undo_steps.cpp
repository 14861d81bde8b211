#include "undo_steps.h"

#include "edit_support.h"
#include "frame_services.h"
#include "layer_table_step.h"
#include "my_view.h"
#include "object.h"
#include "viewport_list_sync.h"

namespace {

template <class Step>
bool runStep(CMyView& view, Step step)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return false;
    if (!step(view.drawing->undo, *space))
        return false;
    if (space == view.layout)
        syncViewportLists(view);
    // The pane shows the values the step brought back.
    if (SelectionPalette* palette = view.frame ? view.frame->propertiesPalette() : nullptr)
        palette->refreshValues();
    return true;
}

// A step that swapped the layer table: entities follow their layers again
// and the layer box shows the table as it is now.
void layerTableSwapped(CMyView& view)
{
    reapplyLayerProperties(*view.drawing, view.layout, view.glyphTable, view.greyLevel);
    frameServices().showCurrentLayer(*view.drawing);
}

void pushIfFilled(CMyView& view, UndoRecord record)
{
    if (view.drawing && !record->empty())
        view.drawing->undo.PushUndoRecord(std::move(record));
}

} // namespace

bool undoLastStep(CMyView& view)
{
    return runStep(view, [&view](UndoRing& ring, EntitySpace& space) {
        if (!ring.undo(space, view.glyphTable, view.greyLevel))
            return false;
        // The step swapped now holds what the undo replaced.
        if (holdsLayerTable(ring.slot(ring.position())))
            layerTableSwapped(view);
        return true;
    });
}

bool redoNextStep(CMyView& view)
{
    return runStep(view, [&view](UndoRing& ring, EntitySpace& space) {
        if (!ring.redo(space, view.glyphTable, view.greyLevel))
            return false;
        const int32_t done = ring.position() == 0 ? UndoRing::kSlots - 1 : ring.position() - 1;
        if (holdsLayerTable(ring.slot(done)))
            layerTableSwapped(view);
        return true;
    });
}

void pushCreationStep(CMyView& view, const std::vector<int32_t>& createdIds)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return;
    UndoRecord record = makeUndoRecord();
    record->reserve(createdIds.size());
    for (int32_t id : createdIds) {
        if (const mmObject* entity = FindEntity(*space, id)) {
            if (auto snapshot = undoSnapshot(view, *entity, true))
                record->push_back(std::move(snapshot));
        }
    }
    pushIfFilled(view, std::move(record));
}

void pushCreationStepSince(CMyView& view, int32_t firstNewId)
{
    const int32_t end = nextIdOfSpace(view);
    std::vector<int32_t> ids;
    for (int32_t id = firstNewId; id < end; ++id)
        ids.push_back(id);
    pushCreationStep(view, ids);
}

int32_t nextIdOfSpace(CMyView& view)
{
    const EntitySpace* space = view.activeSpace();
    return space ? space->nextId : 0;
}

