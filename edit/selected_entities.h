#pragma once

#include "drawing_data.h"
#include "my_view.h"
#include "snapshot_arena.h"
#include "view_context.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class mmLine;
class mmObject;
struct EntityClass;

// Steps the selection-based editing operations share.

// Whether the view works on a layout's paper space (its own list, index, id
// counter and blocks).
bool showsPaper(const CMyView& view);

// The context the transforms take: the view's glyph table and grey level,
// no offsets (the command's points are drawing coordinates).
ViewContext transformContext(const CMyView& view);
// The same with the view's coordinate offset (zero in paper space).
ViewContext offsetContext(const CMyView& view);

// The ids of the active selection in ascending order, taken before an
// operation changes anything; empty without a drawing.
std::vector<int32_t> selectedIds(CMyView& view);

// A copy of the entity with the same id, not selected, made with the view's
// glyph table and grey level; empty for a class without an entry.
EntityPtr cloneForView(const CMyView& view, const mmObject& entity);

// The copies (as cloneForView makes them) of one editing step over that many
// entities. The line class is looked up once; lines, the bulk of a large
// step, are copied without the factory, and a step over thousands of
// entities keeps them in an arena of its own.
class StepSnapshots {
public:
    StepSnapshots(const CMyView& view, std::size_t entities);
    EntityPtr take(const mmObject& entity) const;

private:
    const CMyView& view_;
    const EntityClass* lineClass_ = nullptr; // null when lines need the factory's extra steps
    SnapshotArenaOwner arena_;
};

// Stores one undo step in the drawing's ring; nothing without a drawing.
void pushUndoStep(CMyView& view, UndoRecord record);
