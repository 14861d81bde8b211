/*
 * Checks how prepareView turns a client size and a set of constants into a single viewport, and
 * which older state it clears on the way. A table covers the zoom and pan arithmetic. Separate
 * tests start from a view full of leftover state, or use a view that records what it sees when its
 * workspace is initialised. The client size has to be set before the call, since the result is
 * computed from it.
 */
#include "fake_view_services.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PreparationCase {
    const char* name;
    // For new drawings the zoom is width / 77 and the pan is -1.05 times half the width and 1.2
    // times half the height. For opened ones the figures are 98, -0.95 and 0.9. At 1001 x 600 the
    // halves are 500 and 300, which gives -525 and 360, or -475 and 270.
    ViewPreparation constants;
    int width;
    int height;
    float zoom;
    double panX;
    double panY;
};

void PrintTo(const PreparationCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewPreparationTable : public ViewTest, public ::testing::WithParamInterface<PreparationCase> {};

TEST_P(ViewPreparationTable, FitsTheOneViewportToTheClientArea)
{
    const PreparationCase& c = GetParam();
    view_.clientWidth = c.width;
    view_.clientHeight = c.height;
    view_.prepareView(c.constants, false);

    ViewportListsRef lists = view_.viewports();
    // Asserted first because the checks below index entry 0 of the lists.
    ASSERT_TRUE(lists.has(0));
    ASSERT_EQ(lists.viewportIds.size(), 1u);
    // Exact comparison works because the expected quotient is computed in double and then narrowed
    // to float, as the zoom is stored.
    EXPECT_EQ(lists.viewportZoom[0], c.zoom);
    EXPECT_EQ(lists.viewportPanX[0], c.panX);
    EXPECT_EQ(lists.viewportPanY[0], c.panY);
    EXPECT_EQ(lists.viewportIds[0], 0);
    EXPECT_EQ(lists.viewportShiftX[0], 0.0f);
    EXPECT_EQ(lists.viewportShiftY[0], 0.0f);
    EXPECT_EQ(lists.viewportScale[0], 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ViewPreparationTable,
    ::testing::Values(
        PreparationCase{"NewDrawing1001x600", NewDrawingPreparation, 1001, 600, 13.0f, -525.0, 360.0},
        PreparationCase{"OpenedDrawing1001x600", OpenedDrawingPreparation, 1001, 600,
                        static_cast<float>(1001 / 98.0), -475.0, 270.0},
        // Half of 1003 is 501; 501 x 1.05 = 526.05 and 301 x 1.2 = 361.2 lose their fractions.
        PreparationCase{"NewDrawingTruncatesThePan", NewDrawingPreparation, 1003, 603,
                        static_cast<float>(1003 / 77.0), -526.0, 361.0},
        PreparationCase{"OpenedDrawingTruncatesThePan", OpenedDrawingPreparation, 801, 433,
                        static_cast<float>(801 / 98.0), -380.0, 194.0},
        // Not yet sized: zoom 1 rather than 0, which no zoom could undo.
        PreparationCase{"UnsizedView", NewDrawingPreparation, 0, 0, 1.0f, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<PreparationCase>& info) { return std::string(info.param.name); });

class ViewPreparationTest : public ViewTest {};

TEST_F(ViewPreparationTest, LeavesTheLayoutAndOffsetAndResetsTheLists)
{
    makeLayoutView(view_);
    view_.layout->appendViewport(7);
    // Two entries stand in the id and zoom lists, so a preparation that merely appended or
    // overwrote the first entry would leave too many behind.
    view_.modelViewports.viewportIds = {3, 4};
    view_.modelViewports.viewportZoom = {2.0f, 5.0f};
    view_.currentViewportId = 4;
    view_.currentViewportIndex = 1;
    view_.coordOffset = {20000.0, -15000.0};
    view_.coordOffsetActive = true;
    view_.reloadRasters = false;
    renderState().backgroundGrey = 0.25f;
    view_.clientWidth = 1001;
    view_.clientHeight = 600;

    view_.prepareView(NewDrawingPreparation, false);

    EXPECT_FALSE(view_.isLayout);
    EXPECT_FALSE(view_.paperSpaceActive);
    // The view takes the model background here and not the white of a layout.
    EXPECT_EQ(view_.greyLevel, 0.25f);
    EXPECT_EQ(view_.coordOffset.x, 0.0);
    EXPECT_EQ(view_.coordOffset.y, 0.0);
    EXPECT_FALSE(view_.coordOffsetActive);
    EXPECT_EQ(view_.currentViewportId, 0);
    EXPECT_EQ(view_.currentViewportIndex, 0);
    EXPECT_TRUE(view_.reloadRasters);
    // The view's own lists, each with exactly one entry; the layout's are left.
    EXPECT_EQ(view_.modelViewports.viewportIds, std::vector<int32_t>{0});
    EXPECT_EQ(view_.modelViewports.viewportZoom, std::vector<float>{13.0f});
    EXPECT_EQ(view_.modelViewports.viewportPanX.size(), 1u);
    EXPECT_EQ(view_.modelViewports.viewportScale.size(), 1u);
    EXPECT_EQ(view_.layout->viewportIds, std::vector<int32_t>{7});
}

// Records the view's state at the moment its workspace is initialised.
class RecordingView : public CMyView {
public:
    int initialisations = 0;
    // Starts as the opposite of the expected value, so a false afterwards can only come from the
    // recording.
    bool layoutAtInit = true;
    double offsetAtInit = 0.0;
    void initWorkspace() override
    {
        ++initialisations;
        layoutAtInit = isLayout;
        offsetAtInit = coordOffset.x;
        // The base version still runs, so recording does not change what preparation does.
        CMyView::initWorkspace();
    }
};

TEST_F(ViewPreparationTest, OpeningInitialisesTheWorkspaceBeforeTheOffsetIsCleared)
{
    RecordingView view;
    FakeTimers timers(clock_, view);
    wire(view, timers);
    view.isLayout = true;
    view.coordOffset = {5.0, 0.0};
    view.clientWidth = 1001;
    view.clientHeight = 600;

    // The second argument asks for the workspace to be initialised. The layout flag is already
    // cleared at that moment, but the offset still holds 5 and becomes 0 only afterwards, so code
    // in initWorkspace can still read the old offset.
    view.prepareView(OpenedDrawingPreparation, true);

    EXPECT_EQ(view.initialisations, 1);
    EXPECT_FALSE(view.layoutAtInit);
    EXPECT_EQ(view.offsetAtInit, 5.0);
    EXPECT_EQ(view.coordOffset.x, 0.0);
}

TEST_F(ViewPreparationTest, ANewDrawingLeavesTheWorkspaceToTheCaller)
{
    RecordingView view;
    FakeTimers timers(clock_, view);
    wire(view, timers);
    // With false as the second argument initWorkspace is not called, and a caller that needs it
    // must do so itself.
    view.prepareView(NewDrawingPreparation, false);
    EXPECT_EQ(view.initialisations, 0);
}

} // namespace
