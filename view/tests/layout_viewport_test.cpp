/*
 * Exercises the viewports of a layout: making one, drawing ids from the right counter, marking the
 * current frame and switching between paper and model space by double click. The tests act on one
 * view whose state decides the outcome: isLayout and paperSpaceActive choose the space,
 * currentViewportId and currentViewportIndex name the viewport, and cursorPoint or paperCursor
 * says where the click fell. A switch changes several things together, so the checks cover the
 * frame's weight, the status bar, the selections and the selection window besides the space
 * itself.
 */
#include "fake_view_services.h"

#include "line.h"
#include "pooled_entity.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

class LayoutViewportTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // An 800 x 600 pixel sheet at 2 pixels per millimetre: 400 x 300 mm.
        layout_ = &makeSheetView(view_, 800, 600, 2.0);
    }

    // A viewport frame registered with the layout as the view's own are.
    mmViewport* addViewport(double x0, double y0, double x1, double y1)
    {
        // The id comes from the layout's counter and the index from its viewport list. The id has
        // to exist before appendViewport can record it.
        auto viewport = makePooledEntity<mmViewport>();
        viewport->id = layout_->nextEntityId();
        viewport->viewportIndex = layout_->appendViewport(viewport->id);
        viewport->lineWeight = 1;
        viewport->shown = true;
        viewport->addPoint(mmPoint(x0, y0, 0.0));
        viewport->addPoint(mmPoint(x1, y0, 0.0));
        viewport->addPoint(mmPoint(x1, y1, 0.0));
        viewport->addPoint(mmPoint(x0, y1, 0.0));
        viewport->updateExtent();
        AddEntity(*layout_, viewport);
        // The local handle ends here; the raw pointer stays good for as long as the layout keeps
        // the entity.
        return viewport.get();
    }

    // Id and index are set together, as they must name the same viewport. The frame's weight is
    // left alone.
    void makeCurrent(const mmViewport* viewport)
    {
        view_.currentViewportId = viewport->id;
        view_.currentViewportIndex = viewport->viewportIndex;
    }

    // Selection is held twice, as a flag on the entity and as an id in the space's list. Both are
    // set here, so that a test can see whether a switch clears both.
    EntityHandle<mmLine> addSelectedLine(EntitySpace& space)
    {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0.0, 0.0, 0.0));
        line->addPoint(mmPoint(1.0, 1.0, 0.0));
        line->id = space.nextEntityId();
        line->selected = true;
        AddEntity(space, line);
        space.selection.add(line->id);
        return line;
    }

    LayoutSpace* layout_ = nullptr;
};

// ---- Default viewport --------------------------------------------------------

TEST_F(LayoutViewportTest, DefaultViewportSpansTheMiddleOfTheSheetAndBecomesCurrent)
{
    // Different counters show which space gave the id: 5 comes from the layout, 40 would come from
    // the model.
    layout_->nextId = 5;
    drawing_.model.nextId = 40;

    mmViewport* viewport = view_.createDefaultViewport();

    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->id, 5);
    EXPECT_EQ(layout_->nextId, 6);
    EXPECT_EQ(drawing_.model.nextId, 40);
    EXPECT_EQ(FindEntity(*layout_, 5), viewport);
    EXPECT_TRUE(drawing_.model.entities.empty());

    ASSERT_EQ(viewport->vertices.count, 4);
    // A tenth of the 400 x 300 mm sheet is left free on each side: 40 to 360 across and 30 to 270
    // up.
    const double expected[4][2] = {{40, 30}, {360, 30}, {360, 270}, {40, 270}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(viewport->vertices[i].x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(viewport->vertices[i].y, expected[i][1]) << i;
    }
    EXPECT_DOUBLE_EQ(viewport->extent.minX, 40.0);
    EXPECT_DOUBLE_EQ(viewport->extent.maxY, 270.0);

    EXPECT_EQ(view_.currentViewportId, 5);
    EXPECT_EQ(view_.currentViewportIndex, 0);
    EXPECT_EQ(viewport->viewportIndex, 0);
    ViewportListsRef lists = view_.viewports();
    EXPECT_EQ(lists.viewportIds, std::vector<int32_t>{5});
    EXPECT_EQ(lists.viewportZoom, std::vector<float>{1.0f});
    EXPECT_EQ(lists.viewportScale, std::vector<double>{1.0});
    EXPECT_EQ(lists.viewportPanX, std::vector<double>{0.0});
}

TEST_F(LayoutViewportTest, ASecondViewportTakesTheNextIndex)
{
    view_.createDefaultViewport();
    mmViewport* second = view_.createDefaultViewport();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->viewportIndex, 1);
    EXPECT_EQ(view_.currentViewportIndex, 1);
    EXPECT_EQ(view_.currentViewportId, second->id);
    EXPECT_EQ(view_.viewports().viewportIds.size(), 2u);
}

TEST_F(LayoutViewportTest, ADefaultViewportIsRefusedOutsideALayoutOrWithoutPaperMetrics)
{
    view_.pixelsPerMm = 0.0;
    EXPECT_EQ(view_.createDefaultViewport(), nullptr);

    // The scale is put back so that the second refusal comes from isLayout alone.
    view_.pixelsPerMm = 2.0;
    view_.isLayout = false;
    EXPECT_EQ(view_.createDefaultViewport(), nullptr);

    // A refusal must come before an id is drawn or a list is extended, or the layout would be left
    // half changed.
    EXPECT_TRUE(layout_->entities.empty());
    EXPECT_TRUE(layout_->viewportIds.empty());
    EXPECT_EQ(layout_->nextId, 0);
}

// ---- Ids of the space worked on ----------------------------------------------

struct IdCase {
    const char* name;
    bool layoutView;
    bool paperSpace;
    bool fromLayout;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.name;
}

class NextEntityIdTable : public LayoutViewportTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(NextEntityIdTable, TakesTheCounterOfTheSpaceWorkedOn)
{
    const IdCase& c = GetParam();
    view_.isLayout = c.layoutView;
    view_.paperSpaceActive = c.paperSpace;
    layout_->nextId = 100;
    drawing_.model.nextId = 7;

    const int32_t first = view_.nextEntityId();
    const int32_t second = view_.nextEntityId();

    // Both counters are checked: two ids move the chosen one by two, 100 to 102 or 7 to 9, and the
    // other stays put.
    EXPECT_EQ(first, c.fromLayout ? 100 : 7);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(layout_->nextId, c.fromLayout ? 102 : 100);
    EXPECT_EQ(drawing_.model.nextId, c.fromLayout ? 7 : 9);
}

// Working through a viewport draws model ids although the view is a layout. The last argument
// builds the test names from the case names, which must therefore be unique.
INSTANTIATE_TEST_SUITE_P(Spaces, NextEntityIdTable,
                         ::testing::Values(IdCase{"ModelTab", false, false, false},
                                           IdCase{"LayoutInPaperSpace", true, true, true},
                                           IdCase{"LayoutThroughAViewport", true, false, false}),
                         [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutViewportTest, NoIdWithoutADrawing)
{
    // A view with no drawing attached has no counter to draw from; -1 says that no id was given.
    CMyView view;
    EXPECT_EQ(view.nextEntityId(), -1);
}

// ---- Current viewport's frame ------------------------------------------------

TEST_F(LayoutViewportTest, TheCurrentFrameIsThinInPaperSpaceAndHeavyInModelSpace)
{
    mmViewport* viewport = addViewport(10, 10, 100, 80);
    makeCurrent(viewport);

    // The argument tells whether paper space is active: false gives weight 3, true brings back 1.
    view_.markCurrentViewport(false);
    EXPECT_EQ(viewport->lineWeight, 3);
    view_.markCurrentViewport(true);
    EXPECT_EQ(viewport->lineWeight, 1);
}

TEST_F(LayoutViewportTest, MarkingLeavesEntitiesThatAreNoViewportAlone)
{
    auto line = addSelectedLine(*layout_);
    line->lineWeight = 1;
    // The current id names a line on purpose: the lookup succeeds, but the entity's kind must stop
    // the change.
    view_.currentViewportId = line->id;
    view_.markCurrentViewport(false);
    EXPECT_EQ(line->lineWeight, 1);

    view_.currentViewportId = 999; // names nothing
    view_.markCurrentViewport(false);
}

// ---- Double click -------------------------------------------------------------

TEST_F(LayoutViewportTest, DoubleClickInsideAViewportEntersItsModelSpace)
{
    mmViewport* viewport = addViewport(10, 10, 100, 80);
    makeCurrent(viewport);
    auto paperLine = addSelectedLine(*layout_);
    auto modelLine = addSelectedLine(drawing_.model);
    view_.selectionWindowOpen = true;
    // The temporary entity is a local of this test, so the shared state must have dropped its
    // address before the test ends.
    mmLine temporary;
    appState().tempEntity = &temporary;
    // In paper space the cursor point is in sheet millimetres; 50, 40 lies inside 10 to 100 by 10
    // to 80.
    view_.cursorPoint = mmPoint(50, 40, 0);

    EXPECT_TRUE(view_.onLButtonDblClk());

    EXPECT_FALSE(view_.paperSpaceActive);
    EXPECT_EQ(view_.currentViewportId, viewport->id);
    EXPECT_EQ(viewport->lineWeight, 3);
    EXPECT_EQ(status_.spaceTexts, std::vector<bool>{false});
    EXPECT_FALSE(view_.selectionWindowOpen);
    // The space entered starts without a selection; the one left keeps its own.
    EXPECT_FALSE(modelLine->selected);
    EXPECT_TRUE(drawing_.model.selection.empty());
    EXPECT_TRUE(paperLine->selected);
    EXPECT_EQ(layout_->selection.count(), 1);
    EXPECT_EQ(appState().tempEntity, nullptr);
    EXPECT_EQ(frame_.paletteObjectClears, 1);
    // The double click was used up by the switch, so it must not open the properties pane as well.
    EXPECT_EQ(frame_.propertiesPaneShows, 0);
}

TEST_F(LayoutViewportTest, DoubleClickOverOverlappingViewportsTakesTheOneMadeLast)
{
    mmViewport* first = addViewport(0, 0, 100, 100);
    mmViewport* second = addViewport(50, 50, 150, 150);
    makeCurrent(first);
    // 75, 75 lies in both frames, which overlap from 50 to 100. The older one is current, so
    // simply keeping the current viewport would fail here.
    view_.cursorPoint = mmPoint(75, 75, 0);

    ASSERT_TRUE(view_.onLButtonDblClk());

    EXPECT_EQ(view_.currentViewportId, second->id);
    EXPECT_EQ(view_.currentViewportIndex, 1);
    EXPECT_EQ(second->lineWeight, 3);
    EXPECT_EQ(first->lineWeight, 1);
}

TEST_F(LayoutViewportTest, DoubleClickSkipsViewportsThatAreGoneOrErased)
{
    mmViewport* kept = addViewport(0, 0, 100, 100);
    mmViewport* erased = addViewport(0, 0, 100, 100);
    erased->erased = true;
    // This id sits last, at index 2, and the erased frame at 1, so a search from the newest must
    // pass over both to reach index 0.
    layout_->appendViewport(77); // an id that names no entity
    view_.cursorPoint = mmPoint(50, 50, 0);

    ASSERT_TRUE(view_.onLButtonDblClk());
    EXPECT_EQ(view_.currentViewportId, kept->id);
    EXPECT_EQ(view_.currentViewportIndex, 0);
}

struct MissCase {
    const char* name;
    double x;
    double y;
    int commandId;
};

void PrintTo(const MissCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleClickMissTable : public LayoutViewportTest, public ::testing::WithParamInterface<MissCase> {};

// A miss returns false and leaves space, frame and status bar as they were. The edge at x = 10
// counts as outside here.
TEST_P(DoubleClickMissTable, StaysInPaperSpace)
{
    const MissCase& c = GetParam();
    mmViewport* viewport = addViewport(10, 10, 100, 80);
    makeCurrent(viewport);
    view_.markCurrentViewport(true);
    view_.cursorPoint = mmPoint(c.x, c.y, 0);
    view_.commandId = c.commandId;
    view_.selectionWindowOpen = true;

    EXPECT_FALSE(view_.onLButtonDblClk());

    EXPECT_TRUE(view_.paperSpaceActive);
    EXPECT_EQ(viewport->lineWeight, 1);
    EXPECT_TRUE(status_.spaceTexts.empty());
    // A running command keeps its selection window too.
    EXPECT_EQ(view_.selectionWindowOpen, c.commandId != 0);
}

INSTANTIATE_TEST_SUITE_P(Clicks, DoubleClickMissTable,
                         ::testing::Values(MissCase{"OutsideEveryViewport", 200, 40, 0},
                                           MissCase{"OnTheFrameEdge", 10, 40, 0},
                                           MissCase{"InsideWhileACommandRuns", 50, 40, 4541}),
                         [](const ::testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

struct ReturnCase {
    const char* name;
    double paperX;
    double paperY;
    bool backToPaper;
};

void PrintTo(const ReturnCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleClickReturnTable : public LayoutViewportTest, public ::testing::WithParamInterface<ReturnCase> {};

// Starts in model space: a click outside the frame leaves it, one inside or on the edge x = 100
// does not. Taken with the miss table, a click on the edge switches in neither direction.
TEST_P(DoubleClickReturnTable, LeavesTheViewportOnlyFromOutsideIt)
{
    const ReturnCase& c = GetParam();
    mmViewport* viewport = addViewport(10, 10, 100, 80);
    makeCurrent(viewport);
    view_.paperSpaceActive = false;
    view_.markCurrentViewport(false);
    // The model-space point says nothing about the sheet.
    view_.cursorPoint = mmPoint(5000, 5000, 0);
    view_.paperCursor = {c.paperX, c.paperY};
    auto modelLine = addSelectedLine(drawing_.model);
    auto paperLine = addSelectedLine(*layout_);

    EXPECT_EQ(view_.onLButtonDblClk(), c.backToPaper);

    EXPECT_EQ(view_.paperSpaceActive, c.backToPaper);
    EXPECT_EQ(viewport->lineWeight, c.backToPaper ? 1 : 3);
    EXPECT_EQ(status_.spaceTexts, c.backToPaper ? std::vector<bool>{true} : std::vector<bool>{});
    // Back on the sheet, its selection starts afresh.
    EXPECT_EQ(paperLine->selected, !c.backToPaper);
    EXPECT_TRUE(modelLine->selected);
}

INSTANTIATE_TEST_SUITE_P(Clicks, DoubleClickReturnTable,
                         ::testing::Values(ReturnCase{"BeyondTheRightEdge", 101, 40, true},
                                           ReturnCase{"BelowTheFrame", 50, 9.5, true},
                                           ReturnCase{"OnTheEdge", 100, 40, false},
                                           ReturnCase{"Inside", 50, 40, false}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) {
                             return std::string(info.param.name);
                         });

// In the model tab there is no space to switch, so the answer stays false; the pane's counter
// shows the difference, going to 1 once a line is selected. The selection itself must survive.
TEST_F(LayoutViewportTest, DoubleClickInTheModelTabShowsPropertiesOnlyWithASelection)
{
    view_.isLayout = false;
    view_.paperSpaceActive = false;

    EXPECT_FALSE(view_.onLButtonDblClk());
    EXPECT_EQ(frame_.propertiesPaneShows, 0);

    addSelectedLine(drawing_.model);
    EXPECT_FALSE(view_.onLButtonDblClk());
    EXPECT_EQ(frame_.propertiesPaneShows, 1);
    EXPECT_EQ(drawing_.model.selection.count(), 1);
}

} // namespace
