/*
 * Exercises erase, move, rotate, scale and copy on the current selection, together with the undo
 * steps they record. A test selects entities, puts the base and target points into the view's
 * command parameters, runs the operation and then compares geometry, notifications and the undo
 * ring. The layout tests add a second concern: per-viewport lists that run parallel to each other
 * and must stay in step with the viewport entities through erase, undo and redo. Some tests call
 * the ring directly, others go through the view with undoLastStep and redoNextStep, which the
 * viewport tests use to check the lists as well.
 */
#include "selection_edit_fixture.h"

#include "hatch.h"
#include "pooled_entity.h"
#include "selection_transform.h"
#include "undo_steps.h"
#include "viewport.h"
#include "viewport_view_edit.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using selection_edit::expectLine;
using selection_edit::SelectionEditTest;

using SelectionTransformTest = SelectionEditTest;

TEST_F(SelectionTransformTest, EraseAnnouncesFirstThenUndoAndRedoSwapTheErasedState)
{
    auto line = addLine(0, 0, 10, 0);
    select(*line);
    // Cleared so that the size check below counts only what the erase reports.
    log_.events.clear();

    eraseSelection(view_);

    ASSERT_EQ(log_.events.size(), 1u);
    EXPECT_EQ(log_.events[0], std::make_pair('D', line->id));
    EXPECT_TRUE(line->erased);
    EXPECT_EQ(space().entities.size(), 1u); // the entity stays in its list
    EXPECT_TRUE(space().selection.empty());

    ASSERT_TRUE(undo());
    // Looked up by id after every step, so the check does not depend on the handle from before
    // still being the entity the space holds.
    EXPECT_FALSE(live(line->id)->erased);
    ASSERT_TRUE(redo());
    EXPECT_TRUE(live(line->id)->erased);
    // With nothing left to redo the call returns false and the line stays erased.
    EXPECT_FALSE(redo());
    EXPECT_TRUE(live(line->id)->erased);
}

TEST_F(SelectionTransformTest, UndoAndRedoWalkBackThroughEraseAndCreation)
{
    auto line = addLine(0, 0, 10, 0);
    pushEntityUndo(drawing_.undo, *line, true, nullptr, 1.0f); // as a finished LINE records
    select(*line);
    eraseSelection(view_);

    // Each row is one call: undo or redo, whether it finds a step, and the erased state after it.
    // Undoing the erase shows the line, redoing hides it, and a second redo finds nothing. Two
    // undos then take back the erase and the creation, so the line ends up erased again, and a
    // third undo has no step left.
    const struct {
        bool undo;
        bool done;
        bool erasedAfter;
    } steps[] = {{true, true, false}, {false, true, true}, {false, false, true}, {true, true, false},
                 {true, true, true}, {true, false, true}};
    for (const auto& step : steps) {
        EXPECT_EQ(step.undo ? undoLastStep(view_) : redoNextStep(view_), step.done);
        EXPECT_EQ(live(line->id)->erased, step.erasedAfter);
    }
}

TEST_F(SelectionTransformTest, MoveOfTwoObjectsIsOneUndoStepWithTwoSnapshots)
{
    auto line = addLine(0, 0, 10, 0);
    auto circle = addCircle(5, 5, 1);
    select(*line);
    select(*circle);
    // The displacement is pointB minus pointA, here (10, 5), so the circle centre goes from (5,5)
    // to (15,10).
    view_.commandParams.pointA = mmPoint(0, 0, 0);
    view_.commandParams.pointB = mmPoint(10, 5, 0);
    log_.events.clear();

    moveSelection(view_);

    expectLine(line.get(), 10, 5, 20, 5);
    EXPECT_NEAR(circle->vertices[0].x, 15, 1e-9);
    EXPECT_NEAR(circle->vertices[0].y, 10, 1e-9);
    EXPECT_EQ(log_.countOf('M'), 2);
    EXPECT_EQ(drawing_.undo.depth(), 1);
    // The latest step lies one slot before position(). Adding kSlots before the modulo keeps the
    // index from going negative when position() is 0.
    const int32_t slot = (drawing_.undo.position() + UndoRing::kSlots - 1) % UndoRing::kSlots;
    ASSERT_TRUE(drawing_.undo.slot(slot));
    EXPECT_EQ(drawing_.undo.slot(slot)->entityCount(), 2u);
    EXPECT_EQ(space().selection.count(), 2); // the selection stays

    ASSERT_TRUE(undo());
    expectLine(live(line->id), 0, 0, 10, 0);
    EXPECT_NEAR(live(circle->id)->vertices[0].x, 5, 1e-9);
    EXPECT_NEAR(live(circle->id)->vertices[0].y, 5, 1e-9);
}

enum class Op { Move, Rotate, Scale };

// One row of the table: an operation, its input and where the line must end. With typed set, value
// holds the angle in degrees or the factor; otherwise the result follows from pointA and pointB.
struct TransformCase {
    const char* name;
    Op op;
    mmPoint pointA;
    mmPoint pointB;
    double value; // angle or factor when typed
    bool typed;
    double x0, y0, x1, y1; // the line (0,0)-(10,0) afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const TransformCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransformTable : public SelectionEditTest, public ::testing::WithParamInterface<TransformCase> {};

// Runs one row on a fresh line. A single undo step is expected even where the geometry stays the
// same, as with a rotation by zero.
TEST_P(TransformTable, LineEndsWhereExpected)
{
    const TransformCase& c = GetParam();
    auto line = addLine(0, 0, 10, 0);
    select(*line);
    view_.commandParams.pointA = c.pointA;
    view_.commandParams.pointB = c.pointB;
    switch (c.op) {
    case Op::Move: moveSelection(view_); break;
    case Op::Rotate: rotateSelection(view_, c.value, c.typed); break;
    case Op::Scale: scaleSelection(view_, c.value, c.typed); break;
    }
    expectLine(line.get(), c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(drawing_.undo.depth(), 1);
}

// Picked rows take their amount from the two points: (0,0) to (0,5) points straight up and turns
// the line by 90 degrees, and (0,0) to (0,2) is 2 long and doubles it, although value is 1. A base
// point away from the origin stays fixed: turning by 180 about (10,0) sends (0,0) to (20,0), and
// halving about (10,0) sends (0,0) to (5,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTable,
    ::testing::Values(
        TransformCase{"move_by_10_5", Op::Move, {0, 0, 0}, {10, 5, 0}, 0, false, 10, 5, 20, 5},
        TransformCase{"move_up_from_5_5", Op::Move, {5, 5, 0}, {5, 15, 0}, 0, false, 0, 10, 10, 10},
        TransformCase{"rotate_typed_90", Op::Rotate, {0, 0, 0}, {0, 0, 0}, 90, true, 0, 0, 0, 10},
        TransformCase{"rotate_picked_towards_0_5", Op::Rotate, {0, 0, 0}, {0, 5, 0}, 0, false, 0, 0, 0, 10},
        TransformCase{"rotate_about_far_base", Op::Rotate, {10, 0, 0}, {0, 0, 0}, 180, true, 20, 0, 10, 0},
        TransformCase{"rotate_zero_changes_nothing", Op::Rotate, {3, 3, 0}, {0, 0, 0}, 0, true, 0, 0, 10, 0},
        TransformCase{"scale_typed_2", Op::Scale, {0, 0, 0}, {0, 0, 0}, 2, true, 0, 0, 20, 0},
        TransformCase{"scale_picked_2_away", Op::Scale, {0, 0, 0}, {0, 2, 0}, 1, false, 0, 0, 20, 0},
        TransformCase{"scale_half_about_end", Op::Scale, {10, 0, 0}, {0, 0, 0}, 0.5, true, 5, 0, 10, 0},
        TransformCase{"scale_negative_applied", Op::Scale, {0, 0, 0}, {0, 0, 0}, -1, true, 0, 0, -10, 0}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionTransformTest, ModuleCreatedEntitiesAreNeitherChangedNorRecordedNorReported)
{
    auto own = addLine(0, 0, 10, 0);
    auto foreign = addLine(0, 1, 10, 1);
    // Set on an entity that is selected like the other one, so the flag is the only reason for the
    // operations to pass over it.
    foreign->extensionCreated = true;
    select(*own);
    select(*foreign);
    view_.commandParams.pointA = mmPoint(0, 0, 0);
    view_.commandParams.pointB = mmPoint(1, 0, 0);
    log_.events.clear();

    moveSelection(view_);
    eraseSelection(view_);

    expectLine(foreign.get(), 0, 1, 10, 1);
    EXPECT_FALSE(foreign->erased);
    for (const auto& e : log_.events)
        EXPECT_NE(e.second, foreign->id);
    // The slot before position() now holds the erase, the later of the two steps. It must contain
    // a snapshot of the own line and nothing for the foreign one.
    const int32_t last = (drawing_.undo.position() + UndoRing::kSlots - 1) % UndoRing::kSlots;
    ASSERT_EQ(drawing_.undo.slot(last)->size(), 1u);
    EXPECT_EQ(drawing_.undo.slot(last)->front()->id, own->id);
}

// A move with nothing selected still uses up a step, so the depth grows to 1 and slot 0 of the
// fresh ring holds a step without entities.
TEST_F(SelectionTransformTest, EmptySelectionStillPushesAnEmptyStep)
{
    moveSelection(view_);
    EXPECT_EQ(drawing_.undo.depth(), 1);
    ASSERT_TRUE(drawing_.undo.slot(0));
    EXPECT_TRUE(drawing_.undo.slot(0)->empty());
}

TEST_F(SelectionTransformTest, CopyOptionSelectsNewCopiesThatTheTurnThenApplies)
{
    auto line = addLine(0, 0, 10, 0);
    select(*line);
    log_.events.clear();

    // The copies replace the originals in the selection, so the rotation that follows turns the
    // copy and leaves the source line where it was.
    copySelectionInPlace(view_);
    view_.commandParams.pointA = mmPoint(0, 0, 0);
    rotateSelection(view_, 90, true);

    expectLine(line.get(), 0, 0, 10, 0);
    ASSERT_EQ(space().selection.count(), 1);
    const int32_t copyId = *space().selection.ids().begin();
    EXPECT_NE(copyId, line->id);
    EXPECT_TRUE(live(copyId)->selected);
    EXPECT_FALSE(line->selected);
    expectLine(live(copyId), 0, 0, 0, 10);
    // Only the first event is pinned down: the creation has to be reported before anything the
    // rotation may add.
    ASSERT_GE(log_.events.size(), 1u);
    EXPECT_EQ(log_.events[0], std::make_pair('C', copyId));
}

// ---- Viewports of a layout ------------------------------------------------

class ViewportEraseTest : public SelectionEditTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it resets the drawing, and the layout is then added to that
        // clean drawing.
        SelectionEditTest::SetUp();
        layout_ = &drawing_.addLayout();
        // select() and undo() work on the view's active space, so the view must stand in the
        // layout's paper space for them to reach the viewports.
        view_.isLayout = true;
        view_.layout = layout_;
        view_.paperSpaceActive = true;
        for (int i = 0; i < 3; ++i) {
            viewports_[i] = addViewport(10.0 * i);
            // Zooms 2, 3 and 4 make it visible which viewport an entry belongs to after the lists
            // have been shortened or reordered.
            layout_->viewportZoom[static_cast<std::size_t>(i)] = 2.0f + static_cast<float>(i);
        }
        view_.currentViewportId = viewports_[0]->id;
        view_.currentViewportIndex = 0;
    }

    // Adds a viewport 5 wide and 5 high with its lower left corner at (x, 0). appendViewport
    // registers the id in the layout's lists and gives the position there, which the entity keeps
    // as its viewportIndex.
    mmViewport* addViewport(double x)
    {
        auto viewport = makePooledEntity<mmViewport>();
        viewport->id = layout_->nextEntityId();
        viewport->viewportIndex = layout_->appendViewport(viewport->id);
        viewport->shown = true;
        viewport->addPoint(mmPoint(x, 0, 0));
        viewport->addPoint(mmPoint(x + 5, 0, 0));
        viewport->addPoint(mmPoint(x + 5, 5, 0));
        viewport->addPoint(mmPoint(x, 5, 0));
        viewport->updateExtent();
        AddEntity(*layout_, viewport);
        return viewport.get();
    }

    mmViewport* liveViewport(int32_t id) { return static_cast<mmViewport*>(FindEntity(*layout_, id)); }

    // The rules that must hold after every step: the per-viewport lists have equal length, each
    // listed viewport knows its own position, and the view's current index and id name the same
    // entry. An index of -1 stands for no current viewport and skips the last check.
    void expectConsistent()
    {
        const auto n = layout_->viewportIds.size();
        EXPECT_EQ(layout_->viewportZoom.size(), n);
        EXPECT_EQ(layout_->viewportPanX.size(), n);
        EXPECT_EQ(layout_->viewportScale.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(liveViewport(layout_->viewportIds[i])->viewportIndex, static_cast<int>(i));
        // Compared as int, because against an unsigned size an index of -1 would turn into a huge
        // number and fail.
        EXPECT_LT(view_.currentViewportIndex, static_cast<int>(n));
        if (view_.currentViewportIndex >= 0) {
            EXPECT_EQ(layout_->viewportIds[static_cast<std::size_t>(view_.currentViewportIndex)],
                      view_.currentViewportId);
        }
    }

    LayoutSpace* layout_ = nullptr;
    mmViewport* viewports_[3] = {};
};

// The lists start with zooms 2, 3, 4. Taking out position 1 leaves 2 and 4, so the last viewport
// moves from index 2 to 1 and has to be told so. It also becomes current, although the first one
// was current before.
TEST_F(ViewportEraseTest, ErasingTheMiddleViewportDropsItsEntriesAndTheLastBecomesCurrent)
{
    const int32_t middle = viewports_[1]->id;
    const int32_t last = viewports_[2]->id;
    select(*viewports_[1]);

    eraseSelection(view_);

    EXPECT_EQ(layout_->viewportIds, (std::vector<int32_t>{viewports_[0]->id, last}));
    EXPECT_EQ(layout_->viewportZoom, (std::vector<float>{2.0f, 4.0f}));
    EXPECT_EQ(liveViewport(last)->viewportIndex, 1);
    EXPECT_EQ(view_.currentViewportId, last);
    EXPECT_EQ(view_.currentViewportIndex, 1);
    expectConsistent();

    // UNDO puts the viewport back with its own view; REDO takes it out again.
    ASSERT_TRUE(undoLastStep(view_));
    EXPECT_FALSE(liveViewport(middle)->erased);
    ASSERT_EQ(layout_->viewportIds.size(), 3u);
    // The restored viewport is appended, not put back in the middle, so the order is now first,
    // last, middle. Its zoom of 3 returns with it, and the current viewport does not change.
    EXPECT_EQ(layout_->viewportIds.back(), middle);
    EXPECT_EQ(layout_->viewportZoom.back(), 3.0f);
    EXPECT_EQ(view_.currentViewportId, last);
    expectConsistent();

    ASSERT_TRUE(redoNextStep(view_));
    EXPECT_TRUE(liveViewport(middle)->erased);
    EXPECT_EQ(layout_->viewportIds, (std::vector<int32_t>{viewports_[0]->id, last}));
    expectConsistent();
    EXPECT_FALSE(redoNextStep(view_));
}

TEST_F(ViewportEraseTest, UndoOfAViewportsCreationTakesItOutOfTheLists)
{
    // A drawing command records a new entity with the erased flag set.
    pushEntityUndo(drawing_.undo, *viewports_[2], true, nullptr, 1.0f);
    // Makes the viewport that is about to vanish the current one, so the undo also has to move the
    // current index from 2 to a remaining entry.
    view_.currentViewportId = viewports_[2]->id;
    view_.currentViewportIndex = 2;

    ASSERT_TRUE(undoLastStep(view_));

    EXPECT_EQ(layout_->viewportIds.size(), 2u);
    EXPECT_EQ(view_.currentViewportIndex, 1);
    expectConsistent();
}

// A view typed for a viewport (the palette's step) comes back with UNDO and
// goes again with REDO: the layout's zoom and pan follow the entity's view.
TEST_F(ViewportEraseTest, UndoAndRedoOfATypedViewMoveTheViewportsZoomAndPan)
{
    mmViewport& viewport = *viewports_[1];
    // Gives the viewport a known view first. A view height of 50 in a viewport 5 high is the scale
    // 10 expected after the undo; the later height of 10 gives 2.
    ASSERT_TRUE(setViewportView(*layout_, viewport, ViewportViewField::Height, 50.0));
    const auto i = static_cast<std::size_t>(viewport.viewportIndex);
    const float zoomBefore = layout_->viewportZoom[i];
    const double panXBefore = layout_->viewportPanX[i];
    // Recorded before the changes, and with the erased flag off, so that undo brings back the old
    // view and leaves the viewport in place.
    pushEntityUndo(drawing_.undo, viewport, false, nullptr, 1.0f);
    ASSERT_TRUE(setViewportView(*layout_, viewport, ViewportViewField::CentreX, 300.0));
    ASSERT_TRUE(setViewportView(*layout_, viewport, ViewportViewField::Height, 10.0));
    const float zoomTyped = layout_->viewportZoom[i];
    const double panXTyped = layout_->viewportPanX[i];
    // Without a real difference in zoom, the comparisons after undo and redo would prove nothing.
    ASSERT_NE(zoomTyped, zoomBefore);

    ASSERT_TRUE(undoLastStep(view_));
    EXPECT_EQ(layout_->viewportZoom[i], zoomBefore);
    EXPECT_DOUBLE_EQ(layout_->viewportPanX[i], panXBefore);
    EXPECT_DOUBLE_EQ(layout_->viewportScale[i], 10.0);
    ASSERT_TRUE(redoNextStep(view_));
    EXPECT_EQ(layout_->viewportZoom[i], zoomTyped);
    EXPECT_DOUBLE_EQ(layout_->viewportPanX[i], panXTyped);
    EXPECT_DOUBLE_EQ(layout_->viewportScale[i], 2.0);
    expectConsistent();
}

// With the lists empty there is no entry left to point at, so the index must become -1 and not
// stay at a stale position.
TEST_F(ViewportEraseTest, ErasingEveryViewportLeavesNoCurrentIndex)
{
    for (mmViewport* viewport : viewports_)
        select(*viewport);
    eraseSelection(view_);
    EXPECT_TRUE(layout_->viewportIds.empty());
    EXPECT_EQ(view_.currentViewportIndex, -1);
}

// Steps over thousands of lines keep their snapshots in an arena: MOVE and
// ERASE of them undo and redo to the same coordinates, grips and extents,
// and the ring lets go of them when the steps are dropped.
TEST_F(SelectionTransformTest, LargeStepsUndoAndRedoEveryLine)
{
    constexpr int kLines = 5000;
    std::vector<EntityHandle<mmLine>> lines;
    for (int i = 0; i < kLines; ++i) {
        lines.push_back(addLine(i * 0.1, i, i * 0.1 + 3.0, i + 7.0));
        lines.back()->updateGrips();
        select(*lines.back());
    }
    // Samples every 499th line, from 0 to 4990, which covers the whole range in 11 checks. Beyond
    // the end points it reads the middle grip and the upper extent, because these derived values
    // must come back with the coordinates. The comparisons are exact, so a step may not leave
    // rounding drift behind.
    auto expectAt = [&](double dx, double dy, bool erased) {
        for (int i = 0; i < kLines; i += 499) {
            SCOPED_TRACE("line " + std::to_string(i));
            const mmObject& line = *live(lines[static_cast<std::size_t>(i)]->id);
            EXPECT_EQ(line.vertices[0].x, i * 0.1 + dx);
            EXPECT_EQ(line.vertices[1].y, i + 7.0 + dy);
            EXPECT_EQ(line.grips[1].x, (i * 0.1 + dx + (i * 0.1 + 3.0 + dx)) / 2);
            EXPECT_EQ(line.extent.maxY, i + 7.0 + dy);
            EXPECT_EQ(line.erased, erased);
        }
    };
    view_.commandParams.pointA = mmPoint(1, 1, 0);
    // The displacement is (0.5, 2), which are the offsets passed to expectAt while the move is in
    // effect.
    view_.commandParams.pointB = mmPoint(1.5, 3, 0);
    moveSelection(view_);
    expectAt(0.5, 2.0, false);
    eraseSelection(view_);
    expectAt(0.5, 2.0, true);

    ASSERT_TRUE(undo());
    expectAt(0.5, 2.0, false);
    ASSERT_TRUE(undo());
    expectAt(0.0, 0.0, false);
    ASSERT_TRUE(redo());
    expectAt(0.5, 2.0, false);
    ASSERT_TRUE(redo());
    expectAt(0.5, 2.0, true);

    // The move took slot 0 and the erase slot 1. Two owners are expected here, the ring and this
    // local handle, so after clear() the count must fall to 1.
    const EntityPtr snapshot = drawing_.undo.slot(1)->front(); // the erase keeps whole copies
    ASSERT_EQ(snapshot.use_count(), 2);
    drawing_.undo.clear();
    EXPECT_EQ(snapshot.use_count(), 1); // the ring let go of it
}

TEST_F(SelectionTransformTest, MoveInZRaisesAHatchAndUndoLowersIt)
{
    auto hatch = makePooledEntity<mmHatch>();
    hatch->addPolylineLoop();
    mmPolyline square;
    square.closed = true;
    // The first element names the pair type, which the braced elements after it take on.
    for (const auto& [x, y] : {std::pair(0.0, 0.0), {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}}) {
        square.addPoint(mmPoint(x, y, 0.0));
        // One bulge goes in for each vertex; zero means a straight side.
        square.bulges.push_back(0.0);
    }
    ASSERT_TRUE(hatch->setLoopPolyline(square, 0));
    hatch->solid = true;
    hatch->recenter();
    hatch->shown = true;
    hatch->id = space().nextEntityId();
    AddEntity(space(), hatch);
    select(*hatch);
    view_.commandParams.pointA = mmPoint(0, 0, 0);
    view_.commandParams.pointB = mmPoint(1, 0, 5);

    ASSERT_TRUE(moveSelection(view_));
    const auto* moved = dynamic_cast<const mmHatch*>(live(hatch->id));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->origin().z, 5.0);
    // After recenter() the origin is the middle of the 4 by 4 square, x = 2, and the move adds 1.
    // Its z goes from 0 to 5 in the same step.
    EXPECT_EQ(moved->origin().x, 3.0);
    ASSERT_TRUE(undo());
    EXPECT_EQ(dynamic_cast<const mmHatch*>(live(hatch->id))->origin().z, 0.0);
}

} // namespace
