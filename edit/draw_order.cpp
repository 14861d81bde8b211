#include "draw_order.h"

#include "entity_types.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"
#include "viewport.h"

#include <algorithm>
#include <utility>

namespace {

// Moves entry `from` of a list to position `to` (at or before it), or to
// the end.
template <class T>
void moveEntry(std::vector<T>& list, std::size_t from, std::size_t to, bool toFront)
{
    const auto at = [&list](std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
    if (toFront)
        std::rotate(at(to), at(from), at(from + 1));
    else
        std::rotate(at(from), at(from + 1), list.end());
}

// The moved viewport's entries follow it: SENDBACK puts the moved ones first
// in the order they are moved (frontCount of them are there already),
// BRINGFRONT last.
void reorderViewportLists(CMyView& view, int32_t viewportId, bool toFront, std::size_t& frontCount)
{
    if (!view.isLayout || !view.layout)
        return;
    ViewportListsRef lists = view.viewports();
    const auto found = std::find(lists.viewportIds.begin(), lists.viewportIds.end(), viewportId);
    const auto from = static_cast<std::size_t>(found - lists.viewportIds.begin());
    if (found == lists.viewportIds.end() || !lists.has(static_cast<int>(from)) || (toFront && from < frontCount))
        return;
    const std::size_t to = frontCount;
    moveEntry(lists.viewportIds, from, to, toFront);
    moveEntry(lists.viewportShiftX, from, to, toFront);
    moveEntry(lists.viewportShiftY, from, to, toFront);
    moveEntry(lists.viewportPanX, from, to, toFront);
    moveEntry(lists.viewportPanY, from, to, toFront);
    moveEntry(lists.viewportZoom, from, to, toFront);
    moveEntry(lists.viewportScale, from, to, toFront);
    if (toFront)
        ++frontCount;
}

// Every viewport, the erased source and the live copy alike, takes its
// position in the id list; the current index follows the current viewport.
void reindexViewports(CMyView& view, EntitySpace& space, const std::vector<EntityPtr>& sources)
{
    if (!view.isLayout || !view.layout)
        return;
    const std::vector<int32_t>& ids = view.viewports().viewportIds;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        mmObject* entity = FindEntity(space, ids[i]);
        if (entity && entity->typeCode == EntityTypeViewport)
            static_cast<mmViewport*>(entity)->viewportIndex = static_cast<int>(i);
    }
    for (const EntityPtr& source : sources) {
        if (source->typeCode != EntityTypeViewport)
            continue;
        if (mmObject* live = FindEntity(space, source->id); live && live->typeCode == EntityTypeViewport)
            static_cast<mmViewport*>(source.get())->viewportIndex = static_cast<mmViewport*>(live)->viewportIndex;
    }
    const auto current = std::find(ids.begin(), ids.end(), view.currentViewportId);
    if (current != ids.end())
        view.currentViewportIndex = static_cast<int>(current - ids.begin());
    else if (view.currentViewportIndex >= static_cast<int>(ids.size()))
        view.currentViewportIndex = ids.empty() ? -1 : static_cast<int>(ids.size()) - 1;
}

void reorderSelection(CMyView& view, bool toFront)
{
    EntitySpace* space = view.activeSpace();
    if (space) {
        // Every source is looked up before the list changes, so positions
        // shifted by the insertions cannot pick the wrong entity.
        std::vector<EntityPtr> sources;
        for (int32_t id : selectedIds(view)) {
            if (EntityPtr entity = space->findEntityPtr(id))
                sources.push_back(std::move(entity));
        }
        std::vector<EntityPtr> copies;
        copies.reserve(sources.size());
        std::size_t viewportsAtFront = 0;
        for (const EntityPtr& source : sources) {
            source->erased = true;
            EntityPtr copy = cloneForView(view, *source);
            if (!copy) {
                source->erased = false;
                continue;
            }
            copy->erased = false;
            if (copy->typeCode == EntityTypeViewport)
                reorderViewportLists(view, copy->id, toFront, viewportsAtFront);
            copies.push_back(std::move(copy));
        }

        const auto n = static_cast<int32_t>(copies.size());
        if (toFront) {
            // One pass instead of n insertions at the front.
            EntityList reordered;
            reordered.reserve(space->entities.size() + copies.size());
            reordered.insert(reordered.end(), copies.begin(), copies.end());
            reordered.insert(reordered.end(), space->entities.begin(), space->entities.end());
            space->entities = std::move(reordered);
            space->index.forEach([n](int32_t, int32_t& position) { position += n; });
            for (int32_t p = 0; p < n; ++p)
                space->index.assign(space->entities[static_cast<std::size_t>(p)]->id, p);
        } else {
            for (EntityPtr& copy : copies)
                space->appendEntity(std::move(copy));
        }
        reindexViewports(view, *space, sources);
    }
    view.clearSelectionAndInput(true);
}

} // namespace

void sendToBack(CMyView& view)
{
    reorderSelection(view, true);
}

void bringToFront(CMyView& view)
{
    reorderSelection(view, false);
}
