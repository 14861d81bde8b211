/*
 * Keeps undo and redo steps in a fixed ring of slots, each holding snapshots of entities. Undo and
 * redo exchange a slot's snapshots with the state of the live entities, so one slot serves both
 * directions. The position names the slot the next push fills; undo steps back before the
 * exchange, redo steps forward after it.
 */
#include "undo_ring.h"

#include "drawing_data.h"
#include "entity_factory.h"
#include "object.h"

#include <utility>

UndoRecord makeUndoRecord()
{
    return std::make_shared<std::vector<std::shared_ptr<mmObject>>>();
}

// Pushing after undos discards the undone steps: depth 5 with 2 undone becomes 3, then 4 with the
// new one. In a full ring with nothing undone, the depth stays at kSlots and the new record
// replaces the oldest.
void UndoRing::PushUndoRecord(UndoRecord record)
{
    slots_[static_cast<std::size_t>(position_)] = std::move(record);
    position_ = (position_ + 1) % kSlots;
    depth_ -= redoCount_;
    redoCount_ = 0;
    if (depth_ < kSlots)
        ++depth_;
}

void UndoRing::storeUndoRecord(UndoRecord record)
{
    slots_[static_cast<std::size_t>(position_)] = std::move(record);
}

void UndoRing::resetCounters()
{
    position_ = 0;
    depth_ = 0;
    redoCount_ = 0;
}

void UndoRing::clear()
{
    resetCounters();
    for (UndoRecord& record : slots_)
        record.reset();
}

bool UndoRing::undo(EntitySpace& space, const GlyphTable* glyphs, float greyLevel)
{
    if (!canUndo())
        return false;
    ++redoCount_;
    position_ = position_ == 0 ? kSlots - 1 : position_ - 1;
    swapSlot(space, glyphs, greyLevel);
    return true;
}

bool UndoRing::redo(EntitySpace& space, const GlyphTable* glyphs, float greyLevel)
{
    if (!canRedo())
        return false;
    --redoCount_;
    swapSlot(space, glyphs, greyLevel);
    // Wrap at once, so the position always names a slot.
    position_ = (position_ + 1) % kSlots;
    return true;
}

void UndoRing::swapSlot(EntitySpace& space, const GlyphTable* glyphs, float greyLevel)
{
    const UndoRecord& record = slots_[static_cast<std::size_t>(position_)];
    if (!record)
        return;
    UndoRecord replaced = makeUndoRecord();
    for (const std::shared_ptr<mmObject>& snapshot : *record) {
        if (!snapshot)
            continue;
        // A step taken in another space (the user switched since) has no
        // live entity here; it drops out of the step.
        std::shared_ptr<mmObject> live = space.findEntityPtr(snapshot->id);
        if (!live)
            continue;
        std::shared_ptr<mmObject> before;
        // Taken before the copy below overwrites the live entity; this snapshot is what the
        // opposite direction restores.
        cloneEntity(*live, before, glyphs, greyLevel);
        if (before)
            replaced->push_back(std::move(before));
        // The assign operations leave the extents alone; recompute them so
        // picking and clipping see the restored shape at once.
        if (live->typeCode == snapshot->typeCode && copyEntity(live, *snapshot, glyphs, greyLevel))
            live->updateExtent();
    }
    // Stored only after the loop: record refers to this very slot, and replacing it earlier could
    // release the snapshots being read.
    storeUndoRecord(std::move(replaced));
}

void pushEntityUndo(UndoRing& ring, const mmObject& entity, bool erased, const GlyphTable* glyphs,
                    float greyLevel)
{
    UndoRecord record = makeUndoRecord();
    std::shared_ptr<mmObject> snapshot;
    cloneEntity(entity, snapshot, glyphs, greyLevel);
    if (snapshot) {
        // The caller's flag replaces the entity's own, so a step can restore an erased state that
        // differs from the present one.
        snapshot->erased = erased;
        record->push_back(std::move(snapshot));
    }
    ring.PushUndoRecord(std::move(record));
}
