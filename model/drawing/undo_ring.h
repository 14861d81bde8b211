#pragma once

#include "vertex_snapshots.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class GlyphTable;
class mmObject;
struct EntitySpace;

// One undo step: whole copies of the entities it changed, in the order
// taken, each carrying the id of the live entity it belongs to; and, for
// entities whose points alone changed, just those points. An entity is in
// one part at most.
struct UndoStep : std::vector<EntityPtr> {
    VertexSnapshots vertices;

    bool holdsNothing() const { return empty() && vertices.empty(); }
    std::size_t entityCount() const { return size() + vertices.size(); }
};

// An empty pointer is a slot without a step.
using UndoRecord = std::shared_ptr<UndoStep>;

// A new, empty step for the caller to fill.
UndoRecord makeUndoRecord();

// The last 100 undo steps of a drawing. UNDO and REDO swap live state with
// a slot's snapshots, so the same slot serves both directions.
class UndoRing {
public:
    static constexpr int32_t kSlots = 100;

    // The slot the next step goes to (0..99).
    int32_t position() const { return position_; }
    // Steps stored, undone ones included (0..100).
    int32_t depth() const { return depth_; }
    // Steps undone and not redone yet (0..100).
    int32_t redoCount() const { return redoCount_; }
    // Changes of a step still open count as a step to undo, and they drop
    // what could be redone.
    bool canUndo() const { return depth_ > redoCount_ || openChanges(); }
    bool canRedo() const { return redoCount_ > 0 && !openChanges(); }
    // Steps older than the 100 kept were overwritten since the last reset:
    // an UNDO that finds none left has reached the limit, not the start.
    bool droppedOldest() const { return droppedOldest_; }
    const UndoRecord& slot(int32_t index) const { return slots_[static_cast<std::size_t>(index)]; }

    // Stores a new step at the position and advances; undone steps are
    // dropped, and past 100 steps the oldest is overwritten. While a step is
    // open the record joins it instead.
    void PushUndoRecord(UndoRecord record);

    // Everything stored from openStep to the matching closeStep is one step
    // (a command and what modules do inside it). An entity's first snapshot
    // in the step is kept: that is the state an UNDO has to return to.
    // Opening nests; closing the outermost stores the step, if any.
    void openStep();
    void closeStep();
    // Replaces the step at the position without moving anything.
    void storeUndoRecord(UndoRecord record);

    // A new or opened drawing: no step is reachable any more.
    void resetCounters();
    // resetCounters, and the snapshots of the old steps are released.
    void clear();

    // UNDO: the step before the position swaps its snapshots with the live
    // entities of the space. False, with nothing touched, when no step is
    // left to undo.
    bool undo(EntitySpace& space, const GlyphTable* glyphs, float greyLevel);
    // REDO: the swap again on the step at the position, which then moves
    // on. False, with nothing touched, when nothing was undone.
    bool redo(EntitySpace& space, const GlyphTable* glyphs, float greyLevel);

private:
    // Puts the slot's snapshots into the live entities of the same ids and
    // leaves their former states in the slot.
    void swapSlot(EntitySpace& space, const GlyphTable* glyphs, float greyLevel);
    void store(UndoRecord record);
    void joinOpenStep(UndoRecord record);
    // What the open step holds so far becomes a step of its own, so that an
    // UNDO inside a command reaches it; the step stays open.
    void storeOpenStep();
    bool openChanges() const { return openRecord_ && !openRecord_->holdsNothing(); }

    std::array<UndoRecord, kSlots> slots_;
    int32_t position_ = 0;
    int32_t depth_ = 0;
    int32_t redoCount_ = 0;
    bool droppedOldest_ = false;

    int32_t openSteps_ = 0;
    UndoRecord openRecord_;
    // The ids in openRecord_, filled once a second record joins it: the
    // index of the entity's kept points, or kWholeCopy.
    static constexpr std::size_t kWholeCopy = ~std::size_t{0};
    void indexOpenStep();
    std::unordered_map<int32_t, std::size_t> openIds_;
};

// Stores a step with one snapshot of the entity whose erased flag is set to
// the given value: true for a new entity (undoing erases it again), false
// for one about to be edited (undoing restores it).
void pushEntityUndo(UndoRing& ring, const mmObject& entity, bool erased,
                    const GlyphTable* glyphs, float greyLevel);
