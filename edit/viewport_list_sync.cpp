/*
 * Repairs, in four passes, the index-matched lists a layout keeps beside its viewport entities:
 * cut to equal length, take out dead entries, append missing ones, renumber. The order matters.
 * Even lengths make an index good in every list, the removals leave only live ids for the lookup
 * of what is missing, and positions are final only once both are done. Values of removed entries
 * wait in erasedViewportEntries under the viewport id, from the call after an erase to the call
 * after its undo.
 */
#include "viewport_list_sync.h"

#include "drawing_data.h"
#include "entity_types.h"
#include "my_view.h"
#include "viewport.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The live (indexed, not erased) viewport with the id; null when none.
mmViewport* liveViewport(const LayoutSpace& layout, int32_t id)
{
    mmObject* entity = FindEntity(layout, id);
    if (!entity || entity->erased || entity->typeCode != EntityTypeViewport)
        return nullptr;
    return static_cast<mmViewport*>(entity);
}

LayoutSpace::ViewportEntries entriesAt(const LayoutSpace& layout, std::size_t i)
{
    LayoutSpace::ViewportEntries e;
    e.shiftX = layout.viewportShiftX[i];
    e.shiftY = layout.viewportShiftY[i];
    e.panX = layout.viewportPanX[i];
    e.panY = layout.viewportPanY[i];
    e.zoom = layout.viewportZoom[i];
    e.scale = layout.viewportScale[i];
    return e;
}

// The seven lists cut to one length, so no index can reach past any of them.
void evenLists(LayoutSpace& layout)
{
    // With three ids but two zooms n is 2, and the third id drops out without being set aside. If
    // its viewport is live, the append pass below lists it again.
    std::size_t n = layout.viewportIds.size();
    n = std::min({n, layout.viewportShiftX.size(), layout.viewportShiftY.size(), layout.viewportPanX.size(),
                  layout.viewportPanY.size(), layout.viewportZoom.size(), layout.viewportScale.size()});
    layout.viewportIds.resize(n);
    layout.viewportShiftX.resize(n);
    layout.viewportShiftY.resize(n);
    layout.viewportPanX.resize(n);
    layout.viewportPanY.resize(n);
    layout.viewportZoom.resize(n);
    layout.viewportScale.resize(n);
}

} // namespace

void syncViewportLists(CMyView& view)
{
    if (!view.isLayout || !view.layout)
        return;
    LayoutSpace& layout = *view.layout;
    evenLists(layout);

    // Entries whose viewport is gone or erased are set aside.
    for (std::size_t i = layout.viewportIds.size(); i-- > 0;) {
        // Going from the back keeps the positions still to visit unchanged when entry i is taken
        // out.
        const int32_t id = layout.viewportIds[i];
        if (liveViewport(layout, id))
            continue;
        // The values are copied first, since after the removal position i no longer belongs to
        // this id.
        layout.erasedViewportEntries[id] = entriesAt(layout, i);
        layout.removeViewport(static_cast<int32_t>(i));
    }

    // Live viewports without entries (an undone erase) get them back, in
    // list order.
    std::unordered_set<int32_t> listed(layout.viewportIds.begin(), layout.viewportIds.end());
    for (const EntityPtr& entity : layout.entities) {
        if (!entity || entity->erased || entity->typeCode != EntityTypeViewport || listed.count(entity->id))
            continue;
        if (FindEntity(layout, entity->id) != entity.get())
            continue; // a stale copy under a reused id
        const int32_t index = layout.appendViewport(entity->id);
        const auto kept = layout.erasedViewportEntries.find(entity->id);
        if (kept != layout.erasedViewportEntries.end()) {
            const auto i = static_cast<std::size_t>(index);
            layout.viewportShiftX[i] = kept->second.shiftX;
            layout.viewportShiftY[i] = kept->second.shiftY;
            layout.viewportPanX[i] = kept->second.panX;
            layout.viewportPanY[i] = kept->second.panY;
            layout.viewportZoom[i] = kept->second.zoom;
            layout.viewportScale[i] = kept->second.scale;
            // Kept values are used up once given back; the next erase stores the then current
            // ones.
            layout.erasedViewportEntries.erase(kept);
        }
        listed.insert(entity->id);
    }

    // Positions may have shifted, so the current index is found again by id: with ids 4, 7, 9 and
    // 7 current, losing 4 moves it from 1 to 0.
    int current = -1;
    for (std::size_t i = 0; i < layout.viewportIds.size(); ++i) {
        if (mmViewport* viewport = liveViewport(layout, layout.viewportIds[i]))
            viewport->viewportIndex = static_cast<int>(i);
        if (layout.viewportIds[i] == view.currentViewportId)
            current = static_cast<int>(i);
    }
    // With the lists empty currentViewportId stays as it was, so an undo that brings that viewport
    // back makes it current again.
    if (current < 0 && !layout.viewportIds.empty()) {
        current = static_cast<int>(layout.viewportIds.size() - 1);
        view.currentViewportId = layout.viewportIds.back();
    }
    view.currentViewportIndex = current;
}
