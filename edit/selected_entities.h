#pragma once

#include "drawing_data.h"
#include "my_view.h"
#include "view_context.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class mmObject;
class SnapshotArena;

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
// glyph table and grey level; empty for a class without an entry. Given an
// arena, a line's copy lives there.
std::shared_ptr<mmObject> cloneForView(const CMyView& view, const mmObject& entity,
                                       const std::shared_ptr<SnapshotArena>& arena = nullptr);
// An arena for the snapshots of a step over that many entities; none for a
// step too small to gain from one.
std::shared_ptr<SnapshotArena> snapshotArenaFor(std::size_t entities);

// Stores one undo step in the drawing's ring; nothing without a drawing.
void pushUndoStep(CMyView& view, UndoRecord record);
