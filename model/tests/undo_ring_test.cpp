/*
 * Exercises the undo ring, which exchanges the state held in a step with that of the live
 * entities, and counts, wraps and drops its 100 slots. The helpers build lines and steps, and the
 * tests push them and then follow depth, redo count, position and the slots. A snapshot finds its
 * live entity by id in the space given to undo or redo, so a line has to be added to that space
 * first. Snapshots for an edit are taken before the change, while a new entity is recorded once it
 * exists.
 */
#include "drawing_data.h"
#include "entity_factory.h"
#include "line.h"
#include "pooled_entity.h"
#include "same_entity_state.h"
#include "undo_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// The caller chooses the id and adds the line to a space itself, which lets a test make a line
// whose id belongs to another entity or to none.
EntityHandle<mmLine> makeLine(int32_t id, double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->id = id;
    line->addPoint(mmPoint(x0, y0, 0.0));
    line->addPoint(mmPoint(x1, y1, 0.0));
    line->updateExtent();
    return line;
}

// A step as the editing commands record it: snapshots taken before the change.
UndoRecord snapshotsOf(std::initializer_list<const mmObject*> entities)
{
    UndoRecord record = makeUndoRecord();
    for (const mmObject* entity : entities) {
        EntityPtr snapshot;
        // The snapshot is a separate object. A record that held the live entity itself would
        // change along with the edit and have nothing to restore.
        cloneEntity(*entity, snapshot, nullptr, 0.0f);
        record->push_back(snapshot);
    }
    return record;
}

// An empty record takes a slot and counts as a step like any other, so the counting tests need no
// entities.
void pushEmptySteps(UndoRing& ring, int n)
{
    for (int i = 0; i < n; ++i)
        ring.PushUndoRecord(makeUndoRecord());
}

// Undoing a creation marks the entity erased and leaves it in the list, so redo can find it again
// by id and clear the mark.
TEST(UndoRing, UndoErasesANewEntityAndRedoBringsItBack)
{
    DrawingData drawing;
    drawing.reset();
    auto line = makeLine(drawing.model.nextEntityId(), 0, 0, 10, 0);
    AddEntity(drawing.model, line);
    // The true argument records the line as new, which is why undo erases it instead of restoring
    // earlier coordinates.
    pushEntityUndo(drawing.undo, *line, true, nullptr, 0.0f);
    EXPECT_EQ(drawing.undo.depth(), 1);

    ASSERT_TRUE(drawing.undo.undo(drawing.model, nullptr, 0.0f));
    EXPECT_TRUE(line->erased);
    EXPECT_EQ(drawing.model.entities.size(), 1u); // still listed
    EXPECT_EQ(drawing.undo.redoCount(), 1);
    EXPECT_EQ(drawing.undo.position(), 0);

    ASSERT_TRUE(drawing.undo.redo(drawing.model, nullptr, 0.0f));
    EXPECT_FALSE(line->erased);
    EXPECT_EQ(drawing.undo.redoCount(), 0);
    EXPECT_EQ(drawing.undo.position(), 1);

    // The slot swaps again on the next UNDO.
    ASSERT_TRUE(drawing.undo.undo(drawing.model, nullptr, 0.0f));
    EXPECT_TRUE(line->erased);
}

TEST(UndoRing, UndoOfAMoveRestoresCoordinatesGripsAndExtents)
{
    EntitySpace space;
    UndoRing ring;
    auto a = makeLine(space.nextEntityId(), 0, 0, 10, 0);
    auto b = makeLine(space.nextEntityId(), 0, 5, 0, 15);
    AddEntity(space, a);
    AddEntity(space, b);

    // The order matters: snapshots first, then the move, then the push. Taken after the move, they
    // would hold the moved state and undo would change nothing.
    UndoRecord record = snapshotsOf({a.get(), b.get()});
    for (auto* line : {a.get(), b.get()})
        line->move(3.0, 4.0, ViewContext{});
    ring.PushUndoRecord(record);

    ASSERT_TRUE(ring.undo(space, nullptr, 0.0f));
    EXPECT_EQ(a->vertices[1].x, 10.0);
    EXPECT_EQ(a->vertices[1].y, 0.0);
    // The midpoint is back at (0 + 10) / 2 = 5, so the grips went back with the vertices.
    EXPECT_EQ(a->grips[1].x, 5.0); // midpoint grip
    EXPECT_EQ(b->extent.minX, 0.0);
    EXPECT_EQ(b->extent.maxY, 15.0);

    // Undo left the moved state in the slot, and redo takes it from there: 10 + 3 = 13, 5 + 4 = 9
    // and 15 + 4 = 19.
    ASSERT_TRUE(ring.redo(space, nullptr, 0.0f));
    EXPECT_EQ(a->vertices[1].x, 13.0);
    EXPECT_EQ(b->vertices[0].y, 9.0);
    EXPECT_EQ(b->extent.maxY, 19.0);
}

// The 101st step overwrites the oldest one in slot 0 and leaves the position at 1. A hundred undos
// walk back once around the ring to the same position, so it is the count of steps, not the
// position, that ends the loop.
TEST(UndoRing, KeepsTheLastHundredSteps)
{
    EntitySpace space;
    UndoRing ring;
    pushEmptySteps(ring, 101);
    EXPECT_EQ(ring.depth(), 100);
    EXPECT_EQ(ring.position(), 1);

    int undone = 0;
    while (ring.undo(space, nullptr, 0.0f))
        ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(ring.redoCount(), 100);
    EXPECT_EQ(ring.position(), 1);
}

// Five steps less two undone leave three. The new step goes into the first undone slot, so depth
// and position both become 4 and nothing is left to redo.
TEST(UndoRing, ANewStepDropsTheUndoneOnes)
{
    EntitySpace space;
    UndoRing ring;
    pushEmptySteps(ring, 5);
    ring.undo(space, nullptr, 0.0f);
    ring.undo(space, nullptr, 0.0f);
    EXPECT_EQ(ring.redoCount(), 2);
    ring.PushUndoRecord(makeUndoRecord());
    EXPECT_EQ(ring.depth(), 4);
    EXPECT_EQ(ring.redoCount(), 0);
    EXPECT_EQ(ring.position(), 4);
    EXPECT_FALSE(ring.redo(space, nullptr, 0.0f));
}

// The 99 empty steps fill slots 0 to 98 and the line's step takes slot 99, so the position wraps
// to 0. Redo has to wrap the same way, or the next push would not land in slot 0.
TEST(UndoRing, RedoAtTheLastSlotWrapsBeforeTheNextStep)
{
    EntitySpace space;
    UndoRing ring;
    auto line = makeLine(space.nextEntityId(), 0, 0, 1, 1);
    AddEntity(space, line);
    pushEmptySteps(ring, 99);
    pushEntityUndo(ring, *line, true, nullptr, 0.0f); // lands in slot 99
    EXPECT_EQ(ring.position(), 0);

    ASSERT_TRUE(ring.undo(space, nullptr, 0.0f));
    EXPECT_EQ(ring.position(), 99);
    ASSERT_TRUE(ring.redo(space, nullptr, 0.0f));
    EXPECT_EQ(ring.position(), 0);
    ring.PushUndoRecord(makeUndoRecord());
    EXPECT_EQ(ring.position(), 1);
    EXPECT_EQ(ring.depth(), 100);
    // The next push replaced the step in slot 0, and the redone step in slot 99 is still there.
    EXPECT_NE(ring.slot(99), nullptr);
}

TEST(UndoRing, NothingHappensWithoutStepsOrAfterAReset)
{
    DrawingData drawing;
    drawing.reset();
    EXPECT_FALSE(drawing.undo.undo(drawing.model, nullptr, 0.0f));
    EXPECT_FALSE(drawing.undo.redo(drawing.model, nullptr, 0.0f));

    auto line = makeLine(drawing.model.nextEntityId(), 0, 0, 4, 4);
    AddEntity(drawing.model, line);
    pushEntityUndo(drawing.undo, *line, true, nullptr, 0.0f);
    pushEntityUndo(drawing.undo, *line, true, nullptr, 0.0f);
    // One step undone out of two leaves one to undo and one to redo, so both counts have something
    // to lose in the reset.
    drawing.undo.undo(drawing.model, nullptr, 0.0f);
    ASSERT_TRUE(line->erased);
    // The mark is cleared by hand so that a step surviving the reset would show by erasing the
    // line again.
    line->erased = false;

    for (bool fullReset : {false, true}) {
        if (fullReset) {
            drawing.reset();
            AddEntity(drawing.model, line); // id 0 again in the new drawing
        } else {
            drawing.resetCounters();
        }
        EXPECT_EQ(drawing.undo.depth(), 0);
        EXPECT_EQ(drawing.undo.redoCount(), 0);
        EXPECT_FALSE(drawing.undo.undo(drawing.model, nullptr, 0.0f));
        EXPECT_FALSE(drawing.undo.redo(drawing.model, nullptr, 0.0f));
        EXPECT_FALSE(line->erased);
        EXPECT_EQ(drawing.undo.position(), 0);
    }
}

// A snapshot needs a live entity with its id and its class in the space being undone. Failing
// either, undo still succeeds and moves on, but leaves that entity alone.
TEST(UndoRing, SnapshotsWithoutAMatchingLiveEntityAreSkipped)
{
    EntitySpace model, paper;
    UndoRing ring;
    auto modelLine = makeLine(model.nextEntityId(), 0, 0, 1, 0);
    AddEntity(model, modelLine);
    pushEntityUndo(ring, *modelLine, true, nullptr, 0.0f);

    // UNDO in a space without id 0: nothing to swap, and the step empties.
    ASSERT_TRUE(ring.undo(paper, nullptr, 0.0f));
    EXPECT_FALSE(modelLine->erased);
    ASSERT_NE(ring.slot(0), nullptr);
    EXPECT_TRUE(ring.slot(0)->empty());

    // A live entity of another class keeps its state, but the step records it.
    auto other = makePooledEntity<mmObject>();
    other->id = 1;
    AddEntity(model, other);
    // This line is not added to the model. Its snapshot therefore meets the other entity, which
    // has the same id but is no line. The step lands in slot 0 again because the undo above moved
    // the position back.
    auto line = makeLine(1, 0, 0, 2, 2);
    pushEntityUndo(ring, *line, true, nullptr, 0.0f);
    ASSERT_TRUE(ring.undo(model, nullptr, 0.0f));
    EXPECT_FALSE(other->erased);
    ASSERT_NE(ring.slot(0), nullptr);
    EXPECT_TRUE(ring.slot(0)->empty()); // the base class cannot be cloned
}

// The ring reuses a step's line snapshots when nothing else holds the step;
// the live lines and the slot must come out as with fresh clones (the step
// held elsewhere too). Lines with odd state: open for a module, selected,
// hot grips, spare points, a snapshot of a line with fewer vertices.
TEST(UndoRing, ReusedLineSnapshotsMatchFreshClones)
{
    // Two runs start out identical and differ only in whether something besides the ring holds the
    // step.
    struct Run {
        EntitySpace space;
        UndoRing ring;
        std::vector<EntityHandle<mmLine>> lines;
    };
    auto prepare = [](Run& run) {
        for (int i = 0; i < 3; ++i) {
            auto line = makeLine(run.space.nextEntityId(), i, 0, i + 10, 5);
            line->updateGrips();
            line->layerId = 2 + i;
            line->colorSetting = 3;
            line->color = 0x00FF00;
            AddEntity(run.space, line);
            run.lines.push_back(line);
        }
        UndoRecord record = snapshotsOf({run.lines[0].get(), run.lines[1].get(), run.lines[2].get()});
        // Only the snapshot is shortened, so each swap has to carry a differing vertex count
        // between the step and the live line.
        record->at(2)->vertices.truncate(1); // fewer vertices than the live line
        for (auto& line : run.lines)
            line->move(3.0, 4.0, ViewContext{});
        // These marks are set after the snapshots were taken, so only the live lines have them
        // when the first undo runs.
        run.lines[0]->openMode = 1;
        run.lines[0]->selected = true;
        run.lines[1]->grips[0].selected = true;
        run.lines[1]->vertices.points.push_back(mmPoint(7, 7, 7)); // beyond the count
        // The record is handed over, so that after this the ring alone holds the step.
        run.ring.PushUndoRecord(std::move(record));
    };
    Run cloned, reused;
    prepare(cloned);
    prepare(reused);
    // The rounds are undo, redo, undo, so slot 0 is used in both directions and the lines end in
    // their undone state.
    for (int round = 0; round < 3; ++round) {
        // This second reference keeps the ring from reusing the snapshots in the cloned run. It is
        // taken anew each round, as the slot may hold another record after a swap.
        const UndoRecord heldElsewhere = cloned.ring.slot(0);
        if (round == 1) {
            ASSERT_TRUE(cloned.ring.redo(cloned.space, nullptr, 0.0f));
            ASSERT_TRUE(reused.ring.redo(reused.space, nullptr, 0.0f));
        } else {
            ASSERT_TRUE(cloned.ring.undo(cloned.space, nullptr, 0.0f));
            ASSERT_TRUE(reused.ring.undo(reused.space, nullptr, 0.0f));
        }
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ", line " + std::to_string(i));
            expectSameState(*cloned.lines[i], *reused.lines[i]);
            // The slot is compared as well as the live lines, since it now holds what the next
            // undo or redo will put back.
            const UndoRecord& a = cloned.ring.slot(0);
            const UndoRecord& b = reused.ring.slot(0);
            ASSERT_EQ(a->size(), 3u);
            ASSERT_EQ(b->size(), 3u);
            expectSameState(*a->at(i), *b->at(i));
        }
    }
    EXPECT_EQ(reused.lines[0]->vertices[0].x, 0.0); // undone twice: back where it started
    EXPECT_EQ(reused.lines[0]->openMode, 1);        // the live line keeps its open mode
}

} // namespace
