/*
 * Stands in for what surrounds a view, so that tests can drive it without a real window, frame or
 * system clock. The view calls the fakes through its service interfaces; they answer from public
 * fields a test can set and record each request as a count or a list. Time stands still until a
 * test calls advance(), which fires the due timers back into their views. The fixture at the end
 * joins the parts: SetUp resets the process-wide state, installs the fakes and wires one view, and
 * TearDown takes them out again.
 */
#pragma once

#include "app_state.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "my_view.h"
#include "render_state.h"
#include "view_frame.h"
#include "view_host.h"
#include "view_services.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// A clock that fires the timers of any number of views in time order.
class FakeClock {
public:
    struct Timer {
        int interval = 0;
        long due = 0;
    };

    // Milliseconds. While a timer fires this is its due time, not the end of the running
    // advance().
    long now = 0;

    // Starting a timer that already runs replaces it: the entry for this view and id is
    // overwritten and its wait begins again from now.
    void start(CMyView* view, int id, int intervalMs) { timers_[{view, id}] = Timer{intervalMs, now + intervalMs}; }
    void kill(CMyView* view, int id) { timers_.erase({view, id}); }
    // The map's key holds a non-const pointer, so the cast is needed to build one; the view is
    // only compared, never changed.
    bool running(const CMyView* view, int id) const { return timers_.count({const_cast<CMyView*>(view), id}) != 0; }
    int interval(const CMyView* view, int id) const
    {
        // Gives -1 for a timer that is not running.
        auto it = timers_.find({const_cast<CMyView*>(view), id});
        return it == timers_.end() ? -1 : it->second.interval;
    }

    // Moves the clock on, firing every timer that falls due on the way.
    void advance(long ms)
    {
        const long end = now + ms;
        // Each round looks for the earliest due timer afresh, because a handler may start or kill
        // timers. Timers of 30 and 50 ms started at 0 fire at 30, 50, 60, 90 and 100 in
        // advance(100). On a tie the strict comparison keeps the first in key order. Intervals
        // must be above zero, since the loop ends only once each due time has passed the end.
        for (;;) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due))
                    next = it;
            }
            if (next == timers_.end())
                break;
            // The clock is set before the handler runs, so a timer started there counts from this
            // moment and can still fire within the same advance().
            now = next->second.due;
            // The next due time is stored and the key copied before the call: the handler may kill
            // this very timer, after which the iterator is no longer valid.
            next->second.due += next->second.interval;
            auto [view, id] = next->first;
            view->timerFired(id);
        }
        now = end;
    }

private:
    std::map<std::pair<CMyView*, int>, Timer> timers_;
};

// One view's timers on the shared clock.
class FakeTimers : public ViewTimerService {
public:
    // Bound to one view by reference, so a second view needs its own object, though both can share
    // the clock.
    FakeTimers(FakeClock& clock, CMyView& view) : clock_(clock), view_(view) {}
    void startTimer(int id, int intervalMs) override { clock_.start(&view_, id, intervalMs); }
    void killTimer(int id) override { clock_.kill(&view_, id); }

private:
    FakeClock& clock_;
    CMyView& view_;
};

// Posted moves and immediate repaints are only recorded. Nothing is delivered or painted, so a
// test that wants the effect must call the view itself.
class FakeWindow : public ViewWindow {
public:
    bool glAvailable = false; // a test's headless context stands for the window's
    bool knowsCursor = true;
    PixelPoint mouse{40, 30};
    int focusTaken = 0;
    int repaintsNow = 0;
    std::vector<bool> cursorHidden;
    std::vector<PixelPoint> postedMoves;

    bool makeCurrent() override { return glAvailable; }
    void takeFocus() override { ++focusTaken; }
    void setCursorHidden(bool hidden) override { cursorHidden.push_back(hidden); }
    bool cursorPosition(PixelPoint& position) override
    {
        // With knowsCursor off the caller's position stays as it was and the result is false.
        if (knowsCursor)
            position = mouse;
        return knowsCursor;
    }
    void postMouseMove(PixelPoint position) override { postedMoves.push_back(position); }
    void repaintNow() override { ++repaintsNow; }
};

class FakeHost : public ViewHost {
public:
    unsigned int framebuffer = 0; // a test's headless framebuffer
    int repaints = 0;
    unsigned int defaultFramebufferObject() const override { return framebuffer; }
    void requestRepaint() override { ++repaints; }
};

class RecordingPalette : public SelectionPalette {
public:
    int refreshes = 0;
    void refreshValues() override { ++refreshes; }
};

// The frame's queries read the public fields, while its actions are counted or appended to lists
// in call order.
class FakeFrame : public ViewFrame {
public:
    DrawingData* frameDrawing = nullptr;
    CommandLineLink* commandLine = nullptr;
    RecordingPalette palette;
    bool listsShown = true;
    int activeTab = 0;
    int lastSeenTab = 0;
    std::vector<CMyView*> activeViews;
    std::vector<bool> overlayTextures; // the dark flag of each load
    int drawingListRefills = 0;
    int hoverTimerStarts = 0;
    int pageSetupExchanges = 0;
    int paletteObjectClears = 0;
    int propertiesPaneShows = 0;
    std::vector<std::wstring> rasterFiles;

    DrawingData* drawing() override { return frameDrawing; }
    CommandLineLink* commandWindow() override { return commandLine; }
    SelectionPalette* propertiesPalette() override { return &palette; }
    bool drawingListsShown() const override { return listsShown; }
    void makeActiveView(CMyView& view) override { activeViews.push_back(&view); }
    void loadOverlayTextures(bool dark) override { overlayTextures.push_back(dark); }
    void refillDrawingLists() override { ++drawingListRefills; }
    int activeTabIndex() const override { return activeTab; }
    int lastSeenTabIndex() const override { return lastSeenTab; }
    void setLastSeenTabIndex(int index) override { lastSeenTab = index; }
    void startHoverTimer() override { ++hoverTimerStarts; }
    void exchangePageSetup(std::any&) override { ++pageSetupExchanges; }
    bool isActiveView(const CMyView& view) const override
    {
        // The view made active last counts as the active one; before the first makeActiveView() no
        // view is.
        return !activeViews.empty() && activeViews.back() == &view;
    }
    void clearPaletteObject() override { ++paletteObjectClears; }
    bool showPropertiesPane() override
    {
        ++propertiesPaneShows;
        return true;
    }
    const std::vector<std::wstring>& pendingRasterFiles() const override { return rasterFiles; }
};

class RecordingStatusBar : public StatusBarLink {
public:
    std::vector<bool> spaceTexts; // true "PAPER", false "MODEL"
    std::vector<std::wstring> coordTexts;
    void setSpaceText(bool paper) override { spaceTexts.push_back(paper); }
    void setCoordText(const std::wstring& text) override { coordTexts.push_back(text); }
};

class RecordingFrameServices : public FrameServices {
public:
    std::vector<std::wstring> messages;
    std::vector<std::wstring> progress;
    int progressHidden = 0;
    void messageBox(const std::wstring& text) override { messages.push_back(text); }
    void showProgress(const std::wstring& text) override { progress.push_back(text); }
    void hideProgress() override { ++progressHidden; }
};

class RecordingInsertion : public RasterInsertion {
public:
    std::vector<std::pair<long, std::wstring>> inserted; // clock time, path
    const FakeClock* clock = nullptr;
    void insertRasterFile(CMyView&, const std::wstring& path) override
    {
        // The clock time shows when an insertion came, for instance after a timer's delay; without
        // a clock it is 0.
        inserted.emplace_back(clock ? clock->now : 0, path);
    }
};

// A view wired to fakes, on a fresh drawing, with the process-wide state
// reset and the fakes installed for the test's length.
class ViewTest : public ::testing::Test {
protected:
    // A derived fixture that overrides this calls it first, since it resets the state and the
    // drawing that further setup builds on.
    void SetUp() override
    {
        renderState() = RenderState{};
        appState() = AppState{};
        setStatusBar(&status_);
        setFrameServices(&services_);
        insertion_.clock = &clock_;
        setRasterInsertion(&insertion_);
        drawing_.reset();
        frame_.frameDrawing = &drawing_;
        wire(view_, timers_);
    }

    void TearDown() override
    {
        // The installed pointers lead to members of this fixture, which is destroyed after each
        // test, so they must be cleared here.
        setStatusBar(nullptr);
        setFrameServices(nullptr);
        setRasterInsertion(nullptr);
        appState() = AppState{};
        renderState() = RenderState{};
    }

    // For a further view, pass a FakeTimers made for that view; window, host, frame and drawing
    // are then shared with the first.
    void wire(CMyView& view, FakeTimers& timers)
    {
        view.frame = &frame_;
        view.timers = &timers;
        view.window = &window_;
        view.host = &host_;
        view.drawing = &drawing_;
    }

    // A layout view of the drawing's first layout, showing paper space.
    LayoutSpace& makeLayoutView(CMyView& view)
    {
        // A layout is added only when the drawing has none, so several views made this way show
        // the same one.
        LayoutSpace& layout = drawing_.layoutCount() > 0 ? *drawing_.layout(0) : drawing_.addLayout();
        view.isLayout = true;
        view.layout = &layout;
        view.paperSpaceActive = true;
        return layout;
    }

    // The same on a sheet of the given pixels at the given pixels per
    // millimetre (transforms not yet updated).
    LayoutSpace& makeSheetView(CMyView& view, int widthPixels, int heightPixels, double pixelsPerMm)
    {
        LayoutSpace& layout = makeLayoutView(view);
        view.paperFrameWidth = widthPixels;
        view.paperFrameHeight = heightPixels;
        view.pixelsPerMm = pixelsPerMm;
        return layout;
    }

    FakeClock clock_;
    FakeWindow window_;
    FakeHost host_;
    FakeFrame frame_;
    RecordingStatusBar status_;
    RecordingFrameServices services_;
    RecordingInsertion insertion_;
    DrawingData drawing_;
    CMyView view_;
    // Declared after clock_ and view_, which it refers to, so they are constructed before it and
    // destroyed after it.
    FakeTimers timers_{clock_, view_};
};
