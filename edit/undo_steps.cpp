#include "undo_steps.h"

#include "my_view.h"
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
    return true;
}

} // namespace

bool undoLastStep(CMyView& view)
{
    return runStep(view, [&view](UndoRing& ring, EntitySpace& space) {
        return ring.undo(space, view.glyphTable, view.greyLevel);
    });
}

bool redoNextStep(CMyView& view)
{
    return runStep(view, [&view](UndoRing& ring, EntitySpace& space) {
        return ring.redo(space, view.glyphTable, view.greyLevel);
    });
}
