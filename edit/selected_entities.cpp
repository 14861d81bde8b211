/*
 * Shared helpers for edits on the selection: view contexts, a list of the selected ids, entity
 * snapshots and the storing of undo steps. An edit takes its snapshots through StepSnapshots,
 * gathers them in a record and hands that to pushUndoStep.
 */
#include "selected_entities.h"

#include "entity_factory.h"
#include "line.h"
#include "object.h"
#include "pooled_entity.h"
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
    // A copy, so that callers can change the selection while they walk the ids.
    return std::vector<int32_t>(selection->ids().begin(), selection->ids().end());
}

StepSnapshots::StepSnapshots(const CMyView& view, std::size_t entities) : view_(view)
{
    const EntityClass* entry = findEntityClass(EntityTypeLine);
    // The short path for lines never runs afterClone, so a line class that has one must go through
    // the factory.
    if (entry && !entry->afterClone)
        lineClass_ = entry;
    // Smaller steps gain nothing from an arena.
    constexpr std::size_t kSmallest = 4096;
    constexpr std::size_t kLargestBlock = std::size_t{16} << 20;
    // A line with the arena's word before it, the bulk of a large selection.
    constexpr std::size_t kLineBytes = sizeof(mmLine) + PlacementHeaderBytes;
    // One block holds a whole step of lines up to 16 MiB; a larger step goes on into further
    // blocks. A step of 4095 entities gets no arena, one of 4096 does.
    if (entities >= kSmallest)
        arena_.reset(new SnapshotArena(std::min(entities * kLineBytes, kLargestBlock)));
}

EntityPtr StepSnapshots::take(const mmObject& entity) const
{
    // The typeid test keeps out classes derived from mmLine, whose own fields a plain line copy
    // would lose.
    if (lineClass_ && entity.typeCode == EntityTypeLine && typeid(entity) == typeid(mmLine)) {
        auto line = arena_ ? arena_->place<mmLine>() : makePooledEntity<mmLine>();
        mmLine::assignSnapshot(*line, static_cast<const mmLine&>(entity));
        return line;
    }
    EntityPtr copy;
    cloneEntity(entity, copy, view_.glyphTable, view_.greyLevel);
    return copy;
}

EntityPtr cloneForView(const CMyView& view, const mmObject& entity)
{
    return StepSnapshots(view, 1).take(entity);
}

void pushUndoStep(CMyView& view, UndoRecord record)
{
    if (view.drawing)
        view.drawing->undo.PushUndoRecord(std::move(record));
}
