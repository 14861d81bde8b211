#pragma once

// The first drawing's view in the running program, ready for the user's keys.
#include "../app_fixture.h"
#include "wait_for.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"

#include <QMdiArea>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

// No entities; layer "0" only.
inline const char* const EmptyDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";

// EmptyDxf holding the given entity records.
inline std::string emptyDxfWith(const std::string& entities)
{
    std::string dxf = EmptyDxf;
    const std::string marker = "ENTITIES\n";
    dxf.insert(dxf.find(marker) + marker.size(), entities);
    return dxf;
}

// True while the view's activation waits on its timer after a switch to it;
// false also for a view that has no widget.
inline bool activationPending(const CChildFrame& child, const CMyView* view)
{
    QWidget* widget = child.widgetOfView(view);
    DrawingViewLink* link = nullptr;
    if (auto* gl = dynamic_cast<DrawingViewWidget*>(widget))
        link = &gl->link();
    else if (auto* standIn = dynamic_cast<DrawingViewStandIn*>(widget))
        link = &standIn->link();
    return link && link->timers().interval(CMyView::ActivationTimer) >= 0;
}

// Start-up ends on timers: the views' set-up makes the model tab active,
// then its view activates. Keys and clicks sent before that race the switch.
inline bool startUpDone(const CChildFrame& child)
{
    if (child.isFrameTimerActive(CChildFrame::ViewSetupTimer) || child.views.empty() ||
        child.activeView != child.views[0])
        return false;
    return child.widgetOfView(child.views[0]) && !activationPending(child, child.views[0]);
}

// The first drawing's window and view once the view has drawn.
struct FirstView {
    CChildFrame* child = nullptr;
    CMyView* view = nullptr;
    QWidget* widget = nullptr;
};

// Fills shown from the started program's main window and gives the view
// the keyboard, as a user's click into it does; run it under
// ASSERT_NO_FATAL_FAILURE.
inline void waitForFirstView(CMainFrame* frame, FirstView& shown)
{
    shown.child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(shown.child, nullptr);
    shown.view = shown.child->views[0];
    CMyView* view = shown.view;
    ASSERT_TRUE(waitFor([&] { return renderState().viewsActivated && view->glReady && startUpDone(*shown.child); }));
    QWidget* widget = shown.child->widgetOfView(view);
    ASSERT_NE(widget, nullptr);
    shown.widget = widget;
    // Without a window manager nothing else makes the window active.
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return frame->isActiveWindow() && frame->focusWidget() == widget; }));
}

// Shows the view's window of the world round the given corners; false when
// the view never drew it.
inline bool zoomViewTo(CMyView* view, double x0, double y0, double x1, double y1)
{
    view->zoomWindow(x0, y0, x1, y1, 0);
    view->requestRegen();
    return waitFor([&] { return !view->sceneDirty; });
}

// Starts the program on a drawing file written from dxf and waits until its
// first view has drawn in a GL widget of a usable size; run it under
// ASSERT_NO_FATAL_FAILURE.
inline void startOnShownDrawing(AppFixture& run, const std::string& name, const std::string& dxf, FirstView& first,
                                DrawingViewWidget*& widget)
{
    const std::string path = run.files.file(name);
    std::ofstream(path) << dxf;
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(run.app->mainFrame(), first));
    widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(waitFor([&] { return widget->isVisible() && widget->width() > 300 && widget->height() > 300; }));
}

// Starts the program on a drawing file in a window of 1100 x 850 and waits
// for its first view; run it under ASSERT_NO_FATAL_FAILURE.
inline void startOnDrawingFile(AppFixture& run, const std::string& path, CMainFrame*& frame, FirstView& first)
{
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    frame = run.app->mainFrame();
    frame->showNormal();
    frame->resize(1100, 850);
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
}
