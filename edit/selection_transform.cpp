#include "selection_transform.h"

#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"
#include "undo_steps.h"
#include "vertex_snapshots.h"
#include "viewport_list_sync.h"

#include <cmath>
#include <numbers>

namespace {

// Keeps every selected, editable entity's state in one undo step (its
// points alone where the change touches nothing else), applies the change to
// it and announces it as modified.
// rebuild: grips and extents are rebuilt after the change (a move rebuilds
// them itself).
template <class Change>
void transformSelection(CMyView& view, bool rebuild, Change&& change)
{
    EntitySpace* space = view.activeSpace();
    UndoRecord record = makeUndoRecord();
    if (space) {
        const std::vector<int32_t> ids = selectedIds(view);
        // Room for a selection of lines, the bulk of large drawings.
        record->vertices.reserve(ids.size(), 2 * ids.size());
        // Lines keep their points alone, so the few whole copies need no arena.
        const StepSnapshots snapshots(view, 0);
        for (int32_t id : ids) {
            mmObject* entity = FindEntity(*space, id);
            if (!entity || entity->extensionCreated)
                continue;
            std::shared_ptr<mmObject> snapshot;
            if (onlyVerticesTransform(*entity))
                record->vertices.add(*entity);
            else
                snapshot = snapshots.take(*entity);
            change(*entity);
            if (rebuild) {
                entity->refreshGrips();
                entity->updateExtent();
            }
            if (snapshot) {
                snapshot->erased = false;
                record->push_back(std::move(snapshot));
            }
            fireObjectModified(id);
        }
        record->vertices.trim();
    }
    pushUndoStep(view, std::move(record));
}

} // namespace

void eraseSelection(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    UndoRecord record = makeUndoRecord();
    bool viewportErased = false;
    if (space) {
        const std::vector<int32_t> ids = selectedIds(view);
        record->reserve(ids.size());
        const StepSnapshots snapshots(view, ids.size());
        for (int32_t id : ids) {
            mmObject* entity = FindEntity(*space, id);
            if (!entity || entity->extensionCreated)
                continue;
            fireObjectDeleted(id);
            if (std::shared_ptr<mmObject> snapshot = snapshots.take(*entity)) {
                snapshot->erased = false;
                record->push_back(std::move(snapshot));
            }
            viewportErased = viewportErased || entity->typeCode == EntityTypeViewport;
            entity->erased = true;
        }
    }
    pushUndoStep(view, std::move(record));
    if (viewportErased && space == view.layout) {
        // The erased viewport's entries leave the lists; the last viewport
        // left becomes the current one.
        syncViewportLists(view);
        if (view.layout && !view.layout->viewportIds.empty()) {
            view.currentViewportIndex = static_cast<int>(view.layout->viewportIds.size() - 1);
            view.currentViewportId = view.layout->viewportIds.back();
        }
    }
    view.requestRegen();
    if (SelectionSet* selection = view.activeSelection())
        selection->clear();
}

void moveSelection(CMyView& view)
{
    const double dx = view.commandParams.pointB.x - view.commandParams.pointA.x;
    const double dy = view.commandParams.pointB.y - view.commandParams.pointA.y;
    const ViewContext context = transformContext(view);
    transformSelection(view, false, [&](mmObject& entity) { entity.move(dx, dy, context); });
}

void rotateSelection(CMyView& view, double angle, bool typed)
{
    const mmPoint base = view.commandParams.pointA;
    if (!typed) {
        const mmPoint& to = view.commandParams.pointB;
        angle = std::atan2(to.y - base.y, to.x - base.x) * 180.0 / std::numbers::pi;
    }
    const ViewContext context = transformContext(view);
    transformSelection(view, true, [&](mmObject& entity) { entity.rotate(base, angle, context); });
}

void scaleSelection(CMyView& view, double factor, bool typed)
{
    const mmPoint base = view.commandParams.pointA;
    if (!typed) {
        const mmPoint& to = view.commandParams.pointB;
        factor = std::sqrt((to.x - base.x) * (to.x - base.x) + (to.y - base.y) * (to.y - base.y));
    }
    const ViewContext context = transformContext(view);
    transformSelection(view, true, [&](mmObject& entity) { entity.scale(base, factor, factor, context); });
}

void copySelectionInPlace(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return;
    std::vector<int32_t> copies;
    for (int32_t id : selectedIds(view)) {
        mmObject* source = FindEntity(*space, id);
        if (!source)
            continue;
        std::shared_ptr<mmObject> copy = cloneForView(view, *source);
        if (!copy)
            continue;
        copy->selected = true;
        copy->id = space->nextEntityId();
        AddEntity(*space, copy);
        source->selected = false;
        source->releaseGrips();
        space->selection.add(copy->id);
        space->selection.remove(id);
        copies.push_back(copy->id);
    }
    // Inside the command's step, so the turn or scale that follows joins it
    // and one UNDO takes the copies away.
    pushCreationStep(view, copies);
}
