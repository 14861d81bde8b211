#include "undo_steps.h"

#include "edit_support.h"
#include "frame_services.h"
#include "layer_table_step.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"
#include "spline.h"
#include "viewport.h"
#include "viewport_list_sync.h"
#include "viewport_view_edit.h"

#include <algorithm>
#include <cmath>

namespace {

// A step that gave a viewport back another view of the same frame (a view
// typed in the palette) shows that view again; the layout's zoom and pan of
// it would otherwise bring the newer one back. One that moved its frame
// moves the pan with it.
void showSwappedViews(LayoutSpace& layout, const UndoRecord& swapped)
{
    if (!swapped)
        return;
    for (const EntityPtr& replaced : *swapped) {
        if (!replaced || replaced->typeCode != EntityTypeViewport)
            continue;
        mmObject* live = FindEntity(layout, replaced->id);
        if (!live || live->erased || live->typeCode != EntityTypeViewport)
            continue;
        auto& viewport = static_cast<mmViewport&>(*live);
        const DrawingRect& was = static_cast<const mmViewport&>(*replaced).viewWindow;
        const DrawingRect& now = viewport.viewWindow;
        const DrawingRect& frame = replaced->extent;
        const bool sameFrame = frame.minX == live->extent.minX && frame.minY == live->extent.minY &&
                               frame.maxX == live->extent.maxX && frame.maxY == live->extent.maxY;
        const bool sameView = was.minX == now.minX && was.minY == now.minY && was.maxX == now.maxX &&
                              was.maxY == now.maxY;
        if (sameFrame && !sameView)
            setViewportView(layout, viewport, ViewportViewField::Height, now.maxY - now.minY);
        // A frame the step moved back shows what it showed there.
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); };
        const bool sameSize = near(frame.maxX - frame.minX, live->extent.maxX - live->extent.minX) &&
                              near(frame.maxY - frame.minY, live->extent.maxY - live->extent.minY);
        if (!sameFrame && sameSize)
            followFrame(layout, viewport, live->extent.minX - frame.minX, live->extent.minY - frame.minY);
    }
}

// A spline keeps its curve less the offset of site coordinates it was last
// drawn with. One the step brought back may come from before the view's
// offset last changed (a zoom to extents since): it takes the present one,
// as the zoom gave every other spline, or it is drawn and picked away from
// where it is.
void rebaseSwappedSplines(CMyView& view, const EntitySpace& space, const UndoRecord& swapped)
{
    if (!swapped)
        return;
    const ViewContext context = offsetContext(view);
    for (const EntityPtr& replaced : *swapped) {
        if (!replaced || replaced->typeCode != EntityTypeSpline)
            continue;
        mmObject* live = FindEntity(space, replaced->id);
        if (!live || live->typeCode != EntityTypeSpline)
            continue;
        auto& spline = static_cast<mmSpline&>(*live);
        spline.rebase(context.offX, context.offY);
        spline.updateExtent();
    }
}

// The step swapped now holds what it replaced.
int32_t undoneSlot(const UndoRing& ring)
{
    return ring.position();
}

int32_t redoneSlot(const UndoRing& ring)
{
    return ring.position() == 0 ? UndoRing::kSlots - 1 : ring.position() - 1;
}

// swappedSlot gives the slot the step swapped, once it has run.
template <class Step, class SwappedSlot>
bool runStep(CMyView& view, Step step, SwappedSlot swappedSlot)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return false;
    // What was selected belongs to the state being left: kept, a following
    // MOVE would take it without asking, grips and all.
    view.deselectAll();
    if (!step(view.drawing->undo, *space))
        return false;
    rebaseSwappedSplines(view, *space, view.drawing->undo.slot(swappedSlot(view.drawing->undo)));
    if (space == view.layout) {
        syncViewportLists(view);
        showSwappedViews(*view.layout, view.drawing->undo.slot(swappedSlot(view.drawing->undo)));
    }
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
    return runStep(
        view,
        [&view](UndoRing& ring, EntitySpace& space) {
            if (!ring.undo(space, view.glyphTable, view.greyLevel))
                return false;
            if (holdsLayerTable(ring.slot(undoneSlot(ring))))
                layerTableSwapped(view);
            return true;
        },
        undoneSlot);
}

bool redoNextStep(CMyView& view)
{
    return runStep(
        view,
        [&view](UndoRing& ring, EntitySpace& space) {
            if (!ring.redo(space, view.glyphTable, view.greyLevel))
                return false;
            if (holdsLayerTable(ring.slot(redoneSlot(ring))))
                layerTableSwapped(view);
            return true;
        },
        redoneSlot);
}

void pushCreationStep(CMyView& view, const std::vector<int32_t>& createdIds, UndoRecord started)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return;
    UndoRecord record = started ? std::move(started) : makeUndoRecord();
    record->reserve(record->size() + createdIds.size());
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

