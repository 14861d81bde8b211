#include "selection_transform.h"

#include "carried_selection.h"
#include "drawing_reach.h"
#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"
#include "undo_steps.h"
#include "vertex_snapshots.h"
#include "viewport.h"
#include "viewport_list_sync.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Keeps every selected, editable entity's state in one undo step (its
// points alone where the change touches nothing else), applies the change to
// it and announces it as modified.
// rebuild: grips and extents are rebuilt after the change (a move rebuilds
// them itself).
// The selected carried records take the same change as map.
template <class Change>
void transformSelection(CMyView& view, bool rebuild, const PlaneMap& map, Change&& change)
{
    EntitySpace* space = view.activeSpace();
    UndoRecord record = makeUndoRecord();
    if (space) {
        const std::vector<int32_t> ids = selectedIds(view);
        if (!CarriedSelection(view, ids).empty()) {
            keepCarriedRecords(view, *record);
            transformCarried(view, ids, map);
        }
        // Room for a selection of lines, the bulk of large drawings.
        record->vertices.reserve(ids.size(), 2 * ids.size());
        // Lines keep their points alone, so the few whole copies need no arena.
        const StepSnapshots snapshots(view, 0);
        for (int32_t id : ids) {
            mmObject* entity = FindEntity(*space, id);
            if (!entity || entity->extensionCreated)
                continue;
            EntityPtr snapshot;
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

// The extents of the selected entities a transform touches and the points
// of the selected carried records; empty (min above max) when none has
// points.
DrawingRect touchedExtents(CMyView& view)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    DrawingRect box{inf, inf, -inf, -inf};
    EntitySpace* space = view.activeSpace();
    if (!space)
        return box;
    const std::vector<int32_t> ids = selectedIds(view);
    for (int32_t id : ids) {
        const mmObject* entity = FindEntity(*space, id);
        if (!entity || entity->extensionCreated || entity->extent.minX > entity->extent.maxX)
            continue;
        box.minX = std::min(box.minX, entity->extent.minX);
        box.minY = std::min(box.minY, entity->extent.minY);
        box.maxX = std::max(box.maxX, entity->extent.maxX);
        box.maxY = std::max(box.maxY, entity->extent.maxY);
    }
    for (const CarriedRecord* record : CarriedSelection(view, ids).records()) {
        for (const auto& [x, y] : carriedRecordPoints(*record)) {
            box.minX = std::min(box.minX, x);
            box.minY = std::min(box.minY, y);
            box.maxX = std::max(box.maxX, x);
            box.maxY = std::max(box.maxY, y);
        }
    }
    return box;
}

// Whether an affine map keeps the touched entities within reach: it is
// enough that it keeps the corners of their extents there.
template <class Map>
bool staysInReach(CMyView& view, Map&& map)
{
    const DrawingRect box = touchedExtents(view);
    if (box.minX > box.maxX)
        return true;
    for (double x : {box.minX, box.maxX}) {
        for (double y : {box.minY, box.maxY}) {
            const auto [mx, my] = map(x, y);
            if (!withinReach(mx) || !withinReach(my))
                return false;
        }
    }
    return true;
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
        if (!CarriedSelection(view, ids).empty()) {
            keepCarriedRecords(view, *record);
            eraseCarried(view, ids);
        }
        const StepSnapshots snapshots(view, ids.size());
        for (int32_t id : ids) {
            mmObject* entity = FindEntity(*space, id);
            if (!entity || entity->extensionCreated)
                continue;
            fireObjectDeleted(id);
            if (EntityPtr snapshot = snapshots.take(*entity)) {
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

bool moveSelection(CMyView& view)
{
    const double dx = view.commandParams.pointB.x - view.commandParams.pointA.x;
    const double dy = view.commandParams.pointB.y - view.commandParams.pointA.y;
    const double dz = view.commandParams.pointB.z - view.commandParams.pointA.z;
    if (!withinReach(dx) || !withinReach(dy) || !withinReach(dz) ||
        !staysInReach(view, [&](double x, double y) { return std::pair(x + dx, y + dy); }))
        return false;
    const ViewContext context = transformContext(view);
    LayoutSpace* layout = view.activeSpace() == view.layout ? view.layout : nullptr;
    transformSelection(view, false, PlaneMap{1.0, 0.0, 0.0, 1.0, dx, dy, dz}, [&](mmObject& entity) {
        entity.move(dx, dy, context);
        if (dz != 0.0)
            entity.raise(dz);
        // A frame moved on its sheet still shows the same part of the model.
        if (layout && entity.typeCode == EntityTypeViewport)
            followFrame(*layout, static_cast<const mmViewport&>(entity), dx, dy);
    });
    return true;
}

bool rotateSelection(CMyView& view, double angle, bool typed)
{
    const mmPoint base = view.commandParams.pointA;
    if (!typed) {
        const mmPoint& to = view.commandParams.pointB;
        angle = std::atan2(to.y - base.y, to.x - base.x) * 180.0 / std::numbers::pi;
    }
    if (!withinReach(angle) || !withinReach(base))
        return false;
    // Whole turns dropped first: a huge angle would overflow in radians.
    angle = std::fmod(angle, 360.0);
    const double c = std::cos(angle * std::numbers::pi / 180.0);
    const double s = std::sin(angle * std::numbers::pi / 180.0);
    if (!staysInReach(view, [&](double x, double y) {
            return std::pair(base.x + (x - base.x) * c - (y - base.y) * s, base.y + (x - base.x) * s + (y - base.y) * c);
        }))
        return false;
    const ViewContext context = transformContext(view);
    transformSelection(view, true, turnAbout(base.x, base.y, angle),
                       [&](mmObject& entity) { entity.rotate(base, angle, context); });
    return true;
}

bool scaleSelection(CMyView& view, double factor, bool typed)
{
    const mmPoint base = view.commandParams.pointA;
    if (!typed) {
        const mmPoint& to = view.commandParams.pointB;
        factor = std::sqrt((to.x - base.x) * (to.x - base.x) + (to.y - base.y) * (to.y - base.y));
    }
    if (!withinReach(factor) || !withinReach(base) ||
        !staysInReach(view, [&](double x, double y) {
            return std::pair(base.x + (x - base.x) * factor, base.y + (y - base.y) * factor);
        }))
        return false;
    const ViewContext context = transformContext(view);
    transformSelection(view, true, scaleAbout(base.x, base.y, factor),
                       [&](mmObject& entity) { entity.scale(base, factor, factor, context); });
    return true;
}

void copySelectionInPlace(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return;
    std::vector<int32_t> copies;
    const std::vector<int32_t> ids = selectedIds(view);
    // Records carried beside the entities are copied as they are, next to
    // their sources, and selected in their stead; those no edit can map
    // stay selected themselves.
    if (const CarriedSelection carried(view, ids); !carried.empty()) {
        UndoRecord carriedStep = makeUndoRecord();
        keepCarriedRecords(view, *carriedStep);
        pushUndoStep(view, std::move(carriedStep));
        std::vector<CarriedRecord> sources;
        for (const CarriedRecord* record : carried.records())
            if (carriedRecordTakes(*record, false))
                sources.push_back(*record);
        for (CarriedRecord& source : sources) {
            space->selection.remove(source.id);
            const int32_t afterId = source.afterId;
            space->selection.add(addCarriedCopy(view, std::move(source), afterId));
        }
    }
    for (int32_t id : ids) {
        mmObject* source = FindEntity(*space, id);
        if (!source)
            continue;
        EntityPtr copy = cloneForView(view, *source);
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
