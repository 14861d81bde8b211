// Clearing the selection of the space worked on, and the input aids with it.
#include "my_view.h"

#include "app_state.h"
#include "command_box_close.h"
#include "drawing_data.h"
#include "locked_layers.h"
#include "object.h"

#include <algorithm>
#include <vector>

void CMyView::deselectAll()
{
    EntitySpace* space = activeSpace();
    if (!space)
        return;
    SelectionSet& selection = space->selection;
    const int32_t n = selection.count();
    for (int32_t i = 0; i < n; ++i) {
        // Ids that find no entity have no flag or grips to reset; they leave with the clear below.
        if (mmObject* entity = FindEntity(*space, selection.getAt(i))) {
            entity->selected = false;
            entity->releaseGrips();
        }
    }
    // Has to precede the clear: without the texture cache, drawHighlightChanges needs these ids to
    // redraw the entities as deselected.
    if (!textureCaching)
        selection.copyTo(deselectedSet);
    selection.clear();

    if (textureCaching) {
        // Many highlights live in the cached scene itself.
        if (highlightCount >= 100 && n > 0)
            requestRegen();
        else
            repaint();
    } else if (!deselectedSet.empty()) {
        repaint();
    }
    // Reset last, because the choice between regenerating and repainting above still needs the old
    // count.
    highlightCount = 0;
}

void CMyView::dropUnselectableFromSelection()
{
    EntitySpace* space = activeSpace();
    if (!space || !drawing)
        return;
    const LockedLayers locked(&drawing->layers);
    SelectionSet& selection = space->selection;
    // Ids are gathered first and removed afterwards, since removing while reading by index would
    // shift the entries still to be read.
    std::vector<int32_t> dropped;
    const int32_t n = selection.count();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = selection.getAt(i);
        const mmObject* entity = FindEntity(*space, id);
        // An id that finds no entity is dropped as well.
        if (!entity || !entity->shown || locked.holds(*entity))
            dropped.push_back(id);
    }
    for (int32_t id : dropped) {
        if (mmObject* entity = FindEntity(*space, id)) {
            int delta = 0;
            // setSelected returns the change to the count of highlights; the clamp keeps the total
            // from going below zero.
            highlightCount = std::max(0, highlightCount + entity->setSelected(false, delta));
            entity->releaseGrips();
        }
        selection.remove(id, false);
    }
    if (!dropped.empty())
        requestRegen();
}

// The input boxes and the command box are closed even when there is no active space, where
// deselectAll returns at once. The temporary entity is kept unless clearTemporary asks otherwise.
void CMyView::clearSelectionAndInput(bool clearTemporary)
{
    if (frame)
        frame->clearPaletteObject();
    if (clearTemporary)
        appState().tempEntity = nullptr;
    deselectAll();
    hideInputBoxes();
    closeCommandBox(*this);
}
