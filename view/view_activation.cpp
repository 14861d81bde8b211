// Activation of a view (deferred by a timer after each tab switch) and the
// view's timers.
#include "my_view.h"

#include "app_state.h"
#include "frame_services.h"
#include "raster_image_def.h"
#include "render_state.h"

void CMyView::onActivateView(bool activating)
{
    if (activating)
        timers->startTimer(ActivationTimer, ActivationIntervalMs);
}

void CMyView::activate()
{
    const float backgroundGrey = renderState().backgroundGrey;

    ContextGuard gl(*window);

    if (frame) {
        frame->makeActiveView(*this);
        window->takeFocus();
        glReady = true;
        frame->loadOverlayTextures(backgroundGrey == 0.0f && !isLayout);
        setBackgroundLevel(isLayout ? 1.0f : backgroundGrey);
    }

    // Viewport, projection and cache as for a resize of the same size.
    if (gl.current() && glContextCurrent())
        OnSize(clientWidth, clientHeight);
    sceneDirty = true;

    if (frame)
        frame->exchangePageSetup(pageSetup);

    if (!isLayout)
        paperSpaceActive = false;

    if (frame) {
        // Asked of the explorer itself: the main frame records a newly
        // activated drawing window before this runs, so "another frame than
        // the one remembered" never holds after a drawing switch or Ctrl+N.
        if (!frame->drawingListsShown())
            frame->refillDrawingLists();
        statusBar().setSpaceText(paperSpaceActive);
        const int tab = frame->activeTabIndex();
        if (tab != frame->lastSeenTabIndex()) {
            frame->setLastSeenTabIndex(tab);
            regenDisplayLists = true;
        }
    }

    PixelPoint mouse;
    if (window->cursorPosition(mouse))
        cursorPixel = mouse;
    renderState().viewsActivated = true;
    requestRegen();
    repaint();
    if (!isLayout) {
        reloadRasters = true;
        regenDisplayLists = true;
    }
    window->repaintNow();
    window->postMouseMove(cursorPixel);

    if (frame)
        frame->startHoverTimer();
    // A layout drawn above may have had the frame of another client size.
    updatePaperMetrics();
    if (isLayout)
        requestRegen();
}

bool CMyView::timerFired(int id)
{
    switch (id) {
    case TrackingTimer:
        trackingTick();
        return true;
    case MouseMoveTimer:
        window->postMouseMove(cursorPixel);
        timers->killTimer(MouseMoveTimer);
        return true;
    case WheelTimer:
        wheelTick();
        return true;
    case RasterQueueTimer:
        rasterQueueTick();
        return true;
    case ActivationTimer:
        activate();
        timers->killTimer(ActivationTimer);
        return true;
    default:
        return false;
    }
}

void CMyView::wheelTick()
{
    // The burst goes on while the wheel keeps moving.
    if (wheelMovedAgain) {
        wheelMovedAgain = false;
        return;
    }
    timers->killTimer(WheelTimer);
    if (appState().dynInputOn) {
        updateDynamicInput();
        updateGripDynamicInput();
    }
    wheelMovedAgain = false;
    wheelTimerRunning = false;
}

void CMyView::rasterQueueTick()
{
    static const std::vector<std::wstring> noFiles;
    const std::vector<std::wstring>& files = frame ? frame->pendingRasterFiles() : noFiles;
    if (rasterQueueIndex >= 0 && static_cast<std::size_t>(rasterQueueIndex) < files.size()) {
        const std::wstring path = files[static_cast<std::size_t>(rasterQueueIndex)];
        frameServices().showProgress(L"Loading..." + path);
        ++rasterQueueIndex;
        rasterInsertion().insertRasterFile(*this, path);
        return;
    }
    timers->killTimer(RasterQueueTimer);
    frameServices().hideProgress();
    rasterQueueIndex = 0;
}
