/*
 * Checks the mirror and array commands, which read the work list of ids and two points from the
 * view's command parameters and append copies to the active space. For mirroring the points span
 * the axis; for an array the first holds the counts and the second the steps. The tests look at
 * the copies' places, order and ids, and at inputs that must produce no copy.
 */
#include "selection_edit_fixture.h"

#include "mirror_array.h"
#include "pooled_entity.h"
#include "viewport.h"

#include <ostream>
#include <string>

namespace {

using selection_edit::expectLine;
using selection_edit::SelectionEditTest;

using MirrorArrayTest = SelectionEditTest;

TEST_F(MirrorArrayTest, MirrorAddsReflectedCopiesAndKeepsTheSources)
{
    auto line = addLine(0, 0, 10, 0);
    auto circle = addCircle(3, 4, 1);
    select(*line);
    select(*circle);
    // The commands work from this list of ids and not from the selection itself, so it has to be
    // filled before the call.
    view_.commandParams.ids = takeWorkList(view_);
    // The two points make the y axis the mirror line, so x changes sign and y stays.
    view_.commandParams.pointA = mmPoint(0, 0, 0);
    view_.commandParams.pointB = mmPoint(0, 10, 0);
    log_.events.clear();

    mirrorSelection(view_);

    ASSERT_EQ(space().entities.size(), 4u);
    expectLine(line.get(), 0, 0, 10, 0);
    expectLine(space().entities[2].get(), 0, 0, -10, 0);
    // The circle reflects in single precision.
    EXPECT_NEAR(space().entities[3]->vertices[0].x, -3, 1e-5);
    EXPECT_NEAR(space().entities[3]->vertices[0].y, 4, 1e-5);
    // The sources have ids 0 and 1; the copies continue with 2 and 3 in the order of the work
    // list.
    EXPECT_EQ(space().entities[2]->id, 2);
    EXPECT_EQ(space().entities[3]->id, 3);
    EXPECT_EQ(log_.countOf('C'), 2);
    // Two copies but one undo step, so a single undo takes back the whole command.
    EXPECT_EQ(drawing_.undo.depth(), 1);
}

TEST_F(MirrorArrayTest, WorkListLeavesOutErasedAndHiddenObjects)
{
    auto shown = addLine(0, 0, 1, 0);
    auto erased = addLine(0, 1, 1, 1);
    erased->erased = true;
    auto hidden = addLine(0, 2, 1, 2);
    hidden->shown = false;
    // The one usable line is selected last, so the list must skip the others and not stop at the
    // first of them.
    select(*hidden);
    select(*erased);
    select(*shown);
    EXPECT_EQ(takeWorkList(view_), (std::vector<int32_t>{shown->id}));
}

// Counts are rows then columns, but in steps x is the distance between columns and y that between
// rows. Offsets leave out (0, 0), the place of the source.
struct ArrayCase {
    const char* name;
    mmPoint counts; // rows, columns
    mmPoint steps;
    std::vector<std::pair<double, double>> offsets; // of the copies, in order
};

// Lets the test framework print a failing case by its name.
void PrintTo(const ArrayCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArrayTable : public SelectionEditTest, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(ArrayTable, CopiesAreMovedRowByRowWithRisingIds)
{
    const ArrayCase& c = GetParam();
    auto line = addLine(0, 0, 10, 0);
    view_.commandParams.ids = {line->id};
    view_.commandParams.pointA = c.counts;
    view_.commandParams.pointB = c.steps;

    arraySelection(view_);

    // The source counts as one cell: three rows by two columns give five copies, six entities in
    // all.
    ASSERT_EQ(space().entities.size(), 1 + c.offsets.size());
    for (std::size_t k = 0; k < c.offsets.size(); ++k) {
        const mmObject* copy = space().entities[k + 1].get();
        const auto [dx, dy] = c.offsets[k];
        expectLine(copy, dx, dy, 10 + dx, dy);
        // The source has id 0, so copy k gets id k + 1.
        EXPECT_EQ(copy->id, static_cast<int32_t>(k + 1));
    }
}

// Fractions of a count are cut off: 2.9 rows are 2, which gives one copy at (0, 7). A zero or
// negative count gives no copies, even when the other count is larger than 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayTable,
    ::testing::Values(ArrayCase{"three_rows_two_columns", {3, 2, 0}, {5, 5, 0},
                                {{5, 0}, {0, 5}, {5, 5}, {0, 10}, {5, 10}}},
                      ArrayCase{"rows_truncated", {2.9, 1, 0}, {5, 7, 0}, {{0, 7}}},
                      ArrayCase{"one_by_one", {1, 1, 0}, {5, 5, 0}, {}},
                      ArrayCase{"zero_rows", {0, 5, 0}, {5, 5, 0}, {}},
                      ArrayCase{"negative_columns", {3, -2, 0}, {5, 5, 0}, {}}),
    [](const ::testing::TestParamInfo<ArrayCase>& info) { return std::string(info.param.name); });

TEST_F(MirrorArrayTest, ViewportsAreNeitherMirroredNorArrayed)
{
    LayoutSpace& layout = drawing_.addLayout();
    view_.isLayout = true;
    view_.layout = &layout;
    view_.paperSpaceActive = true;
    auto viewport = makePooledEntity<mmViewport>();
    viewport->id = layout.nextEntityId();
    viewport->viewportIndex = layout.appendViewport(viewport->id);
    viewport->addPoint(mmPoint(0, 0, 0));
    AddEntity(layout, viewport);
    view_.commandParams.ids = {viewport->id};
    // The points suit both commands: a slanted axis for the mirror, and 2 by 2 cells for the
    // array. Any other entity would have been copied by both calls.
    view_.commandParams.pointA = mmPoint(2, 2, 0);
    view_.commandParams.pointB = mmPoint(5, 5, 0);

    mirrorSelection(view_);
    arraySelection(view_);

    EXPECT_EQ(layout.entities.size(), 1u);
}

TEST_F(MirrorArrayTest, PaperSpaceCopiesTakeTheLayoutsIds)
{
    LayoutSpace& layout = drawing_.addLayout();
    view_.isLayout = true;
    view_.layout = &layout;
    view_.paperSpaceActive = true;
    // The two counters are set apart so that the id shows which space it came from: the line takes
    // 7 and its copy 8, while the model stays at 50.
    drawing_.model.nextId = 50;
    layout.nextId = 7;
    auto line = addLineTo(layout, 0, 0, 1, 0);
    view_.commandParams.ids = {line->id};
    view_.commandParams.pointA = mmPoint(1, 2, 0);
    view_.commandParams.pointB = mmPoint(1, 1, 0);

    arraySelection(view_);

    ASSERT_EQ(layout.entities.size(), 2u);
    EXPECT_EQ(layout.entities[1]->id, 8);
    EXPECT_TRUE(drawing_.model.entities.empty());
    EXPECT_EQ(drawing_.model.nextId, 50);
}

} // namespace
