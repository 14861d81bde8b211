/*
 * Checks how a view comes to life and keeps its state in step with its surroundings, using fakes
 * that log what the view asks of its window, frame, status line and host. Most timing runs through
 * one fake clock: a test arms a timer, advances the clock and looks at what the tick left behind.
 * Activation is tried both through its delay and by a direct call. The later tests cover
 * regeneration requests, deselecting and the mouse leaving, where the texture cache decides
 * whether the scene or the overlay sets change. Global application and render state is involved
 * too, so tests set the flags they depend on.
 */
#include "fake_view_services.h"

#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

class ViewActivationTest : public ViewTest {};

TEST_F(ViewActivationTest, AConstructedViewOwnsAnEmptyRubberRectangle)
{
    ASSERT_NE(view_.rubberRect, nullptr);
    const mmPolyline& rect = *view_.rubberRect;
    EXPECT_EQ(rect.typeCode, 10101);
    EXPECT_FALSE(rect.closed);
    EXPECT_EQ(rect.lineWeight, 1);
    EXPECT_EQ(rect.lineWeightSetting, -1);
    // Asserted rather than expected, because the loop below indexes five vertices. The polyline is
    // not closed, so an outline of four sides needs the fifth vertex to come back to the first
    // corner.
    ASSERT_EQ(rect.vertices.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rect.vertices[i].x, 0.0);
        EXPECT_EQ(rect.vertices[i].y, 0.0);
    }
    EXPECT_EQ(view_.hoverId, -1);
    EXPECT_FALSE(view_.hoverEnabled);
    EXPECT_EQ(view_.frame, &frame_);
}

TEST_F(ViewActivationTest, ADestroyedViewLeavesNoTemporaryEntityBehind)
{
    {
        // The inner scope destroys the view before the check. The global pointer refers to an
        // entity the view owns, so it would dangle if the destructor did not reset it.
        CMyView view;
        appState().tempEntity = view.rubberRect.get();
    }
    EXPECT_EQ(appState().tempEntity, nullptr);
}

// ---- Deferred activation ---------------------------------------------------

TEST_F(ViewActivationTest, ActivationFollows150MillisecondsAfterTheTabSwitch)
{
    view_.onActivateView(true);
    EXPECT_EQ(clock_.interval(&view_, CMyView::ActivationTimer), 150);

    // One millisecond short of the delay nothing has happened; the next one activates the view.
    clock_.advance(149);
    EXPECT_TRUE(frame_.activeViews.empty());
    clock_.advance(1);
    EXPECT_EQ(frame_.activeViews, std::vector<CMyView*>{&view_});
    EXPECT_FALSE(clock_.running(&view_, CMyView::ActivationTimer));

    // The timer fires once. Were it periodic, another second would add more activations.
    clock_.advance(1000);
    EXPECT_EQ(frame_.activeViews.size(), 1u);
}

TEST_F(ViewActivationTest, SwitchingBackRestartsTheDelay)
{
    view_.onActivateView(true);
    clock_.advance(100);
    view_.onActivateView(true);
    // 200 ms have passed since the first switch but only 100 since the second, so nothing is due
    // yet. The next 50 complete the delay of 150.
    clock_.advance(100);
    EXPECT_TRUE(frame_.activeViews.empty());
    clock_.advance(50);
    EXPECT_EQ(frame_.activeViews.size(), 1u);
}

TEST_F(ViewActivationTest, TwoQuickSwitchesEndWithTheLastViewActive)
{
    CMyView otherView;
    // The second view gets timers of its own on the shared clock, so one advance drives both
    // views.
    FakeTimers otherTimers(clock_, otherView);
    wire(otherView, otherTimers);

    view_.onActivateView(true);
    clock_.advance(50);
    otherView.onActivateView(true);
    // The first view is due at 150 ms and the other at 200. The test accepts an activation of the
    // first as well, and requires only that the other comes last.
    clock_.advance(500);

    ASSERT_FALSE(frame_.activeViews.empty());
    EXPECT_EQ(frame_.activeViews.back(), &otherView);
    EXPECT_TRUE(otherView.isActiveViewOfFrame());
    EXPECT_FALSE(view_.isActiveViewOfFrame());
}

TEST_F(ViewActivationTest, DeactivationArmsNothing)
{
    view_.onActivateView(false);
    EXPECT_FALSE(clock_.running(&view_, CMyView::ActivationTimer));
}

TEST_F(ViewActivationTest, ActivationMakesTheViewCurrentAndReady)
{
    view_.paperSpaceActive = true; // a model view never shows paper space
    // Called directly, without the delay, so the effects can be checked without the clock.
    view_.activate();

    EXPECT_EQ(frame_.activeViews, std::vector<CMyView*>{&view_});
    EXPECT_EQ(window_.focusTaken, 1);
    EXPECT_TRUE(view_.glReady);
    EXPECT_TRUE(renderState().viewsActivated);
    EXPECT_FALSE(view_.paperSpaceActive);
    EXPECT_TRUE(view_.sceneDirty);
    EXPECT_TRUE(view_.reloadRasters);
    EXPECT_TRUE(view_.regenDisplayLists);
    EXPECT_EQ(frame_.pageSetupExchanges, 1);
    EXPECT_EQ(frame_.hoverTimerStarts, 1);
    EXPECT_EQ(window_.repaintsNow, 1);
    // Only a lower bound: activation may ask the host for more than one repaint.
    EXPECT_GE(host_.repaints, 1);
    // The mouse is where the window says; a move there recomputes the cursor.
    EXPECT_EQ(view_.cursorPixel.x, 40);
    EXPECT_EQ(view_.cursorPixel.y, 30);
    ASSERT_EQ(window_.postedMoves.size(), 1u);
    EXPECT_EQ(window_.postedMoves[0].x, 40);
    EXPECT_EQ(window_.postedMoves[0].y, 30);
}

TEST_F(ViewActivationTest, WithoutAFrameTheViewStaysUnready)
{
    view_.frame = nullptr;
    view_.activate();
    EXPECT_FALSE(view_.glReady);
    EXPECT_EQ(window_.focusTaken, 0);
    EXPECT_TRUE(frame_.activeViews.empty());
    EXPECT_EQ(frame_.hoverTimerStarts, 0);
    // The global flag is set even though this view could not be made ready, so it does not tell
    // whether a particular view has a frame.
    EXPECT_TRUE(renderState().viewsActivated);
}

struct BackgroundCase {
    const char* name;
    bool layoutView;
    float backgroundGrey;
    float greyLevel;
    bool darkOverlay;
};

// GoogleTest finds this overload through the namespace of the type and prints the name in place of
// the raw bytes of the case.
void PrintTo(const BackgroundCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActivationBackgroundTable : public ViewTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(ActivationBackgroundTable, LayoutsAlwaysShowWhitePaper)
{
    const BackgroundCase& c = GetParam();
    renderState().backgroundGrey = c.backgroundGrey;
    if (c.layoutView)
        makeLayoutView(view_);
    view_.activate();
    EXPECT_EQ(view_.greyLevel, c.greyLevel);
    // Comparing the whole list also proves that the overlay textures were chosen exactly once. In
    // the LayoutOnDark case the background is 0 but the view still gets grey 1 and no dark
    // overlay.
    EXPECT_EQ(frame_.overlayTextures, std::vector<bool>{c.darkOverlay});
    EXPECT_EQ(view_.paperSpaceActive, c.layoutView);
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, ActivationBackgroundTable,
    ::testing::Values(BackgroundCase{"DarkModel", false, 0.0f, 0.0f, true},
                      BackgroundCase{"WhiteModel", false, 1.0f, 1.0f, false},
                      BackgroundCase{"LayoutOnDark", true, 0.0f, 1.0f, false}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

TEST_F(ViewActivationTest, ListsShowingAnotherDrawingAreRefilledFromModelAndLayoutAlike)
{
    // The model round has to come first, because makeLayoutView changes the shared view and
    // nothing turns it back.
    for (const bool layout : {false, true}) {
        SCOPED_TRACE(layout ? "layout" : "model");
        if (layout)
            makeLayoutView(view_);
        // The fakes keep counting across rounds, so their logs are cleared to let both rounds
        // expect the same numbers.
        frame_.drawingListRefills = 0;
        status_.spaceTexts.clear();
        frame_.listsShown = false;
        view_.activate();
        EXPECT_EQ(frame_.drawingListRefills, 1);
        EXPECT_EQ(status_.spaceTexts, std::vector<bool>{layout});
        // With the lists already shown, a further activation must leave the refill count at 1.
        frame_.listsShown = true;
        view_.activate();
        EXPECT_EQ(frame_.drawingListRefills, 1);
    }
}

TEST_F(ViewActivationTest, TheSameFrameShowsTheSpaceAndNotesATabChange)
{
    makeLayoutView(view_);
    frame_.activeTab = 1;
    frame_.lastSeenTab = 0;
    view_.activate();

    EXPECT_EQ(frame_.drawingListRefills, 0);
    EXPECT_EQ(status_.spaceTexts, std::vector<bool>{true});
    EXPECT_EQ(frame_.lastSeenTab, 1);
    EXPECT_TRUE(view_.regenDisplayLists);

    // Cleared by hand to see whether the second activation sets it again. The tab now equals the
    // last one seen, so it must stay false.
    view_.regenDisplayLists = false;
    view_.activate();
    EXPECT_FALSE(view_.regenDisplayLists);
}

// ---- Timers ------------------------------------------------------------------

TEST_F(ViewActivationTest, TheMouseMoveTimerRepostsTheLastPositionOnce)
{
    view_.cursorPixel = {120, 80};
    // Armed directly, so only the handling of the tick is tested. The position to post is taken
    // from cursorPixel, set above.
    timers_.startTimer(CMyView::MouseMoveTimer, CMyView::MouseMoveIntervalMs);
    clock_.advance(1000);
    ASSERT_EQ(window_.postedMoves.size(), 1u);
    EXPECT_EQ(window_.postedMoves[0].x, 120);
    EXPECT_EQ(window_.postedMoves[0].y, 80);
    EXPECT_FALSE(clock_.running(&view_, CMyView::MouseMoveTimer));
}

TEST_F(ViewActivationTest, TheTrackingTimerStopsAfterOneTick)
{
    timers_.startTimer(CMyView::TrackingTimer, CMyView::TrackingIntervalMs);
    clock_.advance(350);
    EXPECT_FALSE(clock_.running(&view_, CMyView::TrackingTimer));
}

TEST_F(ViewActivationTest, TheWheelTimerRunsUntilTheWheelRests)
{
    view_.wheelTimerRunning = true;
    view_.wheelMovedAgain = true;
    timers_.startTimer(CMyView::WheelTimer, CMyView::WheelIntervalMs);

    // The first tick finds that the wheel moved again, clears that flag and lets the timer run on.
    // The second finds the flag still clear and stops, so the wheel counts as resting only after a
    // tick without movement.
    clock_.advance(100);
    EXPECT_FALSE(view_.wheelMovedAgain);
    EXPECT_TRUE(view_.wheelTimerRunning);
    EXPECT_TRUE(clock_.running(&view_, CMyView::WheelTimer));

    clock_.advance(100);
    EXPECT_FALSE(view_.wheelTimerRunning);
    EXPECT_FALSE(clock_.running(&view_, CMyView::WheelTimer));
}

TEST_F(ViewActivationTest, AnEmptyRasterQueueStopsAtTheFirstTick)
{
    timers_.startTimer(CMyView::RasterQueueTimer, CMyView::RasterQueueIntervalMs);
    clock_.advance(200);
    EXPECT_FALSE(clock_.running(&view_, CMyView::RasterQueueTimer));
    EXPECT_EQ(view_.rasterQueueIndex, 0);
    // Even with nothing to insert, the end of the queue hides the progress display.
    EXPECT_EQ(services_.progressHidden, 1);
    EXPECT_TRUE(insertion_.inserted.empty());
}

TEST_F(ViewActivationTest, QueuedRasterFilesAreInsertedOnePerTick)
{
    frame_.rasterFiles = {L"/maps/a.tif", L"/maps/b.bmp"};
    timers_.startTimer(CMyView::RasterQueueTimer, CMyView::RasterQueueIntervalMs);

    clock_.advance(200);
    EXPECT_EQ(view_.rasterQueueIndex, 1);
    // The second file goes in during this stretch, and one more tick is needed to notice that no
    // file is left. That tick stops the timer, hides the progress and sets the index back to 0 for
    // the next queue.
    clock_.advance(400);

    ASSERT_EQ(insertion_.inserted.size(), 2u);
    EXPECT_EQ(insertion_.inserted[0], std::make_pair(200L, std::wstring(L"/maps/a.tif")));
    EXPECT_EQ(insertion_.inserted[1], std::make_pair(400L, std::wstring(L"/maps/b.bmp")));
    EXPECT_EQ(services_.progress,
              (std::vector<std::wstring>{L"Loading.../maps/a.tif", L"Loading.../maps/b.bmp"}));
    // The third tick finds the queue done.
    EXPECT_FALSE(clock_.running(&view_, CMyView::RasterQueueTimer));
    EXPECT_EQ(services_.progressHidden, 1);
    EXPECT_EQ(view_.rasterQueueIndex, 0);
}

TEST_F(ViewActivationTest, OtherTimerIdsAreNotTheViews)
{
    // The return value tells the caller whether the view handled the id.
    EXPECT_FALSE(view_.timerFired(118));
    EXPECT_FALSE(view_.timerFired(0));
}

// ---- Regeneration requests ---------------------------------------------------

TEST_F(ViewActivationTest, NoRegenerationBeforeTheFirstActivation)
{
    // Dropped altogether, not postponed: neither the dirty flag nor a repaint results.
    view_.requestRegen();
    EXPECT_FALSE(view_.sceneDirty);
    EXPECT_EQ(host_.repaints, 0);
}

struct CountingPalette : SelectionPalette {
    int refreshes = 0;
    void refreshValues() override { ++refreshes; }
};

TEST_F(ViewActivationTest, RegenerationWithoutCacheSnapshotsTheSelection)
{
    renderState().viewsActivated = true;
    view_.textureCaching = false;
    drawing_.model.selection.add(3);
    drawing_.model.selection.add(9);
    view_.deselectedSet.add(4);
    CountingPalette palette;
    // Attached after the ids were added, so that adding them cannot count as a refresh.
    drawing_.model.selection.setPalette(&palette);

    view_.requestRegen();
    // The palette is a local object while the selection belongs to the fixture, so the pointer
    // must go before the palette does.
    drawing_.model.selection.setPalette(nullptr);

    EXPECT_EQ(palette.refreshes, 1); // the palette follows the regeneration
    EXPECT_TRUE(view_.sceneDirty);
    EXPECT_EQ(host_.repaints, 1);
    EXPECT_TRUE(view_.deselectedSet.empty());
    // The snapshot is a copy of the selected ids for the overlay to draw, while the pending
    // deselected ids are dropped.
    EXPECT_EQ(view_.highlightSnapshot.ids(), (std::set<int32_t>{3, 9}));
}

TEST_F(ViewActivationTest, RegenerationWithCacheLeavesTheOverlaySetsAlone)
{
    renderState().viewsActivated = true;
    view_.textureCaching = true;
    drawing_.model.selection.add(3);
    view_.deselectedSet.add(4);
    CountingPalette palette;
    drawing_.model.selection.setPalette(&palette);

    view_.requestRegen();
    drawing_.model.selection.setPalette(nullptr);

    // With the cache on, the request marks the scene dirty but skips the palette and both overlay
    // sets.
    EXPECT_EQ(palette.refreshes, 0);
    EXPECT_TRUE(view_.sceneDirty);
    EXPECT_EQ(view_.deselectedSet.count(), 1);
    EXPECT_TRUE(view_.highlightSnapshot.empty());
}

// ---- Deselecting ---------------------------------------------------------------

struct DeselectCase {
    const char* name;
    bool caching;
    int highlightCount;
    bool regenerates;
};

void PrintTo(const DeselectCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeselectTable : public ViewTest, public ::testing::WithParamInterface<DeselectCase> {};

TEST_P(DeselectTable, ManyHighlightsRegenerateTheCachedScene)
{
    const DeselectCase& c = GetParam();
    renderState().viewsActivated = true;
    view_.textureCaching = c.caching;
    // Set by hand and independent of the single line selected below. The cases use 5 and 150, so
    // the limit for regenerating lies somewhere between them and its exact value is not tested.
    view_.highlightCount = c.highlightCount;
    auto line = makePooledEntity<mmLine>();
    line->id = drawing_.model.nextEntityId();
    // Selection is held twice, as a flag on the entity and as an id in the model's set. Both are
    // set here because deselectAll must clear both.
    line->selected = true;
    AddEntity(drawing_.model, line);
    drawing_.model.selection.add(line->id);

    view_.deselectAll();

    EXPECT_FALSE(line->selected);
    EXPECT_TRUE(drawing_.model.selection.empty());
    EXPECT_EQ(view_.highlightCount, 0);
    // Only the cached case with many highlights redraws the scene; all three cases ask for exactly
    // one repaint.
    EXPECT_EQ(view_.sceneDirty, c.regenerates);
    EXPECT_EQ(host_.repaints, 1);
    // Without a cache the overlay redraws the ids once as unselected.
    EXPECT_EQ(view_.deselectedSet.contains(line->id), !c.caching);
}

INSTANTIATE_TEST_SUITE_P(Redraws, DeselectTable,
                         ::testing::Values(DeselectCase{"CachedFew", true, 5, false},
                                           DeselectCase{"CachedMany", true, 150, true},
                                           DeselectCase{"Uncached", false, 150, false}),
                         [](const ::testing::TestParamInfo<DeselectCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so case names must not contain spaces.
                             return std::string(info.param.name);
                         });

// ---- Cursor and mouse leave ------------------------------------------------------

TEST_F(ViewActivationTest, ThePointerHidesUnderTheViewsCrosshairUnlessTheArrowIsAskedFor)
{
    EXPECT_TRUE(view_.onSetCursor());
    view_.showSystemCursor = true;
    // Both calls report the cursor as handled; what differs is the request to the window, first to
    // hide it and then to show it.
    EXPECT_TRUE(view_.onSetCursor());
    EXPECT_EQ(window_.cursorHidden, (std::vector<bool>{true, false}));
}

TEST_F(ViewActivationTest, LeavingTheWindowEndsAMiddleButtonPan)
{
    view_.viewHasFocus = true;
    view_.panDragging = true;
    view_.inputMode = 3;
    // The mode to return to when the pan ends; leaving the window must put it back.
    view_.savedInputMode = 1;
    view_.onMouseLeave();
    EXPECT_FALSE(view_.viewHasFocus);
    EXPECT_FALSE(view_.panDragging);
    EXPECT_EQ(view_.inputMode, 1);

    // The saved mode is still 1 from before, but no pan is running now, so leaving must not
    // restore it over mode 2.
    view_.inputMode = 2;
    view_.onMouseLeave();
    EXPECT_EQ(view_.inputMode, 2);
}

} // namespace
