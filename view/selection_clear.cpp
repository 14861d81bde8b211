// Clearing the selection of the space worked on, and the input aids with it.
#include "my_view.h"

#include "app_state.h"
#include "command_box_close.h"
#include "drawing_data.h"
#include "object.h"

void CMyView::deselectAll()
{
    EntitySpace* space = activeSpace();
    if (!space)
        return;
    SelectionSet& selection = space->selection;
    const int32_t n = selection.count();
    for (int32_t i = 0; i < n; ++i) {
        if (mmObject* entity = FindEntity(*space, selection.getAt(i))) {
            entity->selected = false;
            entity->releaseGrips();
        }
    }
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
    highlightCount = 0;
}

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
