#include "selected_entities.h"

#include "entity_factory.h"
#include "object.h"

bool showsPaper(const CMyView& view)
{
    return view.isLayout && view.paperSpaceActive && view.layout != nullptr;
}

ViewContext transformContext(const CMyView& view)
{
    ViewContext context;
    context.glyphs = view.glyphTable;
    context.greyLevel = view.greyLevel;
    return context;
}

ViewContext offsetContext(const CMyView& view)
{
    ViewContext context = transformContext(view);
    if (!showsPaper(view)) {
        context.offX = view.coordOffset.x;
        context.offY = view.coordOffset.y;
    }
    return context;
}

std::vector<int32_t> selectedIds(CMyView& view)
{
    const SelectionSet* selection = view.activeSelection();
    if (!selection)
        return {};
    return std::vector<int32_t>(selection->ids().begin(), selection->ids().end());
}

std::shared_ptr<mmObject> cloneForView(const CMyView& view, const mmObject& entity)
{
    std::shared_ptr<mmObject> copy;
    cloneEntity(entity, copy, view.glyphTable, view.greyLevel);
    return copy;
}

void pushUndoStep(CMyView& view, UndoRecord record)
{
    if (view.drawing)
        view.drawing->undo.PushUndoRecord(std::move(record));
}
