#include "selected_entities.h"

#include "entity_factory.h"
#include "line.h"
#include "object.h"
#include "snapshot_arena.h"

#include <algorithm>
#include <typeinfo>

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

std::shared_ptr<SnapshotArena> snapshotArenaFor(std::size_t entities)
{
    constexpr std::size_t kSmallest = 4096;
    constexpr std::size_t kLargestBlock = std::size_t{16} << 20;
    // A line with its reference count, the bulk of a large selection.
    constexpr std::size_t kLineBytes = sizeof(mmLine) + 32;
    if (entities < kSmallest)
        return nullptr;
    return std::make_shared<SnapshotArena>(std::min(entities * kLineBytes, kLargestBlock));
}

std::shared_ptr<mmObject> cloneForView(const CMyView& view, const mmObject& entity,
                                       const std::shared_ptr<SnapshotArena>& arena)
{
    // Lines, the bulk of a large selection, are cloned as the factory clones
    // them but in one allocation with their reference count.
    if (entity.typeCode == EntityTypeLine && typeid(entity) == typeid(mmLine)) {
        const EntityClass* entry = findEntityClass(EntityTypeLine);
        if (entry && !entry->afterClone) {
            auto line = arena ? std::allocate_shared<mmLine>(SnapshotAllocator<mmLine>(arena))
                              : std::make_shared<mmLine>();
            entry->assign(*line, entity, view.glyphTable, view.greyLevel);
            line->selected = false;
            return line;
        }
    }
    std::shared_ptr<mmObject> copy;
    cloneEntity(entity, copy, view.glyphTable, view.greyLevel);
    return copy;
}

void pushUndoStep(CMyView& view, UndoRecord record)
{
    if (view.drawing)
        view.drawing->undo.PushUndoRecord(std::move(record));
}
