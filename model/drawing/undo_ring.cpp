#include "undo_ring.h"

#include "block_definition_step.h"
#include "carried_place_step.h"
#include "drawing_data.h"
#include "entity_factory.h"
#include "layer_table_step.h"
#include "line.h"
#include "object.h"

#include <typeinfo>
#include <utility>

UndoRecord makeUndoRecord()
{
    return std::make_shared<UndoStep>();
}

void UndoRing::PushUndoRecord(UndoRecord record)
{
    if (openSteps_ > 0)
        joinOpenStep(std::move(record));
    else
        store(std::move(record));
}

void UndoRing::openStep()
{
    ++openSteps_;
}

void UndoRing::closeStep()
{
    if (openSteps_ == 0)
        return;
    if (--openSteps_ == 0)
        storeOpenStep();
}

void UndoRing::indexOpenStep()
{
    for (const EntityPtr& snapshot : *openRecord_)
        if (snapshot)
            openIds_.emplace(snapshot->id, kWholeCopy);
    openRecord_->vertices.forEach([this](std::size_t index, int32_t id) { openIds_.emplace(id, index); });
}

void UndoRing::joinOpenStep(UndoRecord record)
{
    if (!record || record->holdsNothing())
        return;
    if (!openRecord_) {
        // The usual case, one record per command: taken over as it is.
        openRecord_ = std::move(record);
        return;
    }
    if (openIds_.empty())
        indexOpenStep();
    for (EntityPtr& snapshot : *record) {
        if (!snapshot)
            continue;
        const auto [known, added] = openIds_.emplace(snapshot->id, kWholeCopy);
        if (added) {
            openRecord_->push_back(std::move(snapshot));
        } else if (known->second != kWholeCopy && openRecord_->vertices.moveInto(known->second, *snapshot)) {
            // Only the points had changed since the step began, so the copy
            // with the first points is the state an UNDO returns to.
            known->second = kWholeCopy;
            openRecord_->push_back(std::move(snapshot));
        }
    }
    const VertexSnapshots& points = record->vertices;
    points.forEach([&](std::size_t index, int32_t id) {
        const auto [known, added] = openIds_.emplace(id, kWholeCopy);
        if (added)
            known->second = openRecord_->vertices.addFrom(points, index);
    });
}

void UndoRing::storeOpenStep()
{
    UndoRecord record = std::move(openRecord_);
    openRecord_.reset();
    openIds_.clear();
    if (record)
        store(std::move(record));
}

void UndoRing::store(UndoRecord record)
{
    slots_[static_cast<std::size_t>(position_)] = std::move(record);
    position_ = (position_ + 1) % kSlots;
    depth_ -= redoCount_;
    redoCount_ = 0;
    if (depth_ < kSlots)
        ++depth_;
    else
        droppedOldest_ = true;
}

void UndoRing::storeUndoRecord(UndoRecord record)
{
    slots_[static_cast<std::size_t>(position_)] = std::move(record);
}

void UndoRing::resetCounters()
{
    openRecord_.reset();
    openIds_.clear();
    position_ = 0;
    depth_ = 0;
    redoCount_ = 0;
    droppedOldest_ = false;
}

void UndoRing::clear()
{
    resetCounters();
    for (UndoRecord& record : slots_)
        record.reset();
}

bool UndoRing::undo(EntitySpace& space, const GlyphTable* glyphs, float greyLevel)
{
    storeOpenStep();
    if (!canUndo())
        return false;
    ++redoCount_;
    position_ = position_ == 0 ? kSlots - 1 : position_ - 1;
    swapSlot(space, glyphs, greyLevel);
    return true;
}

bool UndoRing::redo(EntitySpace& space, const GlyphTable* glyphs, float greyLevel)
{
    storeOpenStep();
    if (!canRedo())
        return false;
    --redoCount_;
    swapSlot(space, glyphs, greyLevel);
    // Wrap at once, so the position always names a slot.
    position_ = (position_ + 1) % kSlots;
    return true;
}

namespace {

// Lines, the bulk of large drawings, swap without allocating: the slot's
// snapshot object is reused for the live line's former state, which is
// exactly what a fresh clone would hold (a new line, assigned, not selected).
// Only for a class without extra clone or copy steps, and for snapshots that
// nothing outside the slot holds.
class LineSwap {
public:
    explicit LineSwap(const EntityClass* entry)
        : entry_(entry && !entry->afterClone && !entry->afterCopy ? entry : nullptr) {}

    bool applies(const mmObject& live, const EntityPtr& snapshot) const
    {
        return entry_ && snapshot.use_count() == 1 && live.typeCode == EntityTypeLine && typeid(live) == typeid(mmLine) &&
               typeid(*snapshot) == typeid(mmLine);
    }

    // Leaves the live line's former state in the snapshot and the snapshot's
    // state in the live line.
    void swap(const EntityPtr& live, mmObject& snapshot, const GlyphTable* glyphs, float greyLevel)
    {
        former_ = fresh_;
        mmLine::assignSnapshot(former_, static_cast<const mmLine&>(*live));
        if (copyEntity(live, snapshot, glyphs, greyLevel))
            live->updateExtent();
        static_cast<mmLine&>(snapshot) = former_;
    }

private:
    const EntityClass* entry_;
    const mmLine fresh_;
    mmLine former_;
};

} // namespace

void UndoRing::swapSlot(EntitySpace& space, const GlyphTable* glyphs, float greyLevel)
{
    const UndoRecord& record = slots_[static_cast<std::size_t>(position_)];
    if (!record)
        return;
    // The record's snapshots move over to the new one only when nobody else
    // can see the record.
    const bool ownRecord = record.use_count() == 1;
    LineSwap lines(findEntityClass(EntityTypeLine));
    UndoRecord replaced = makeUndoRecord();
    // The kept points trade places with the live ones in the step's own
    // arrays, which then serve the other direction.
    replaced->vertices = ownRecord ? std::move(record->vertices) : record->vertices;
    replaced->vertices.swapWith(space);
    replaced->reserve(record->size());
    for (EntityPtr& snapshot : *record) {
        if (!snapshot)
            continue;
        // The layer table belongs to no space: it swaps wherever the user is.
        if (snapshot->typeCode == LayerTableStep::Type) {
            static_cast<LayerTableStep&>(*snapshot).swapWithLive();
            replaced->push_back(snapshot);
            continue;
        }
        if (snapshot->typeCode == BlockDefinitionStep::Type) {
            static_cast<BlockDefinitionStep&>(*snapshot).swapWithLive();
            replaced->push_back(snapshot);
            continue;
        }
        if (snapshot->typeCode == CarriedPlaceStep::Type) {
            static_cast<CarriedPlaceStep&>(*snapshot).swapWithLive();
            replaced->push_back(snapshot);
            continue;
        }
        // A step taken in another space (the user switched since) has no
        // live entity here; it drops out of the step.
        EntityPtr live = space.findEntityPtr(snapshot->id);
        if (!live)
            continue;
        if (ownRecord && lines.applies(*live, snapshot)) {
            lines.swap(live, *snapshot, glyphs, greyLevel);
            replaced->push_back(std::move(snapshot));
            continue;
        }
        EntityPtr before;
        cloneEntity(*live, before, glyphs, greyLevel);
        if (before)
            replaced->push_back(std::move(before));
        // The assign operations leave the extents alone; recompute them so
        // picking and clipping see the restored shape at once.
        if (live->typeCode == snapshot->typeCode && copyEntity(live, *snapshot, glyphs, greyLevel))
            live->updateExtent();
    }
    storeUndoRecord(std::move(replaced));
}

void pushEntityUndo(UndoRing& ring, const mmObject& entity, bool erased, const GlyphTable* glyphs,
                    float greyLevel)
{
    UndoRecord record = makeUndoRecord();
    EntityPtr snapshot;
    cloneEntity(entity, snapshot, glyphs, greyLevel);
    if (snapshot) {
        snapshot->erased = erased;
        record->push_back(std::move(snapshot));
    }
    ring.PushUndoRecord(std::move(record));
}
