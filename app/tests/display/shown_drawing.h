#pragma once
// An empty drawing opened in the running program, its model view shown.
#include "../app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "wait_for.h"

#include <QMdiArea>

#include <fstream>
#include <string>

inline const char* const EmptyDrawingDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";

struct ShownDrawing {
    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    CMyView* view = nullptr;
    DrawingViewWidget* widget = nullptr;

    // Opens a new empty drawing file; false when its view never came up.
    bool open(AppFixture& run, const std::string& name)
    {
        const std::string path = run.files.file(name);
        std::ofstream(path) << EmptyDrawingDxf;
        if (!run.start({QString::fromStdString(path)}))
            return false;
        frame = run.app->mainFrame();
        child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
        if (!child)
            return false;
        view = child->views[0];
        if (!waitFor([&] { return renderState().viewsActivated && view->glReady; }))
            return false;
        widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(view));
        if (!widget || !waitFor([&] { return widget->isVisible() && widget->width() > 300 && widget->height() > 300; }))
            return false;
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
        return true;
    }

    // Shows the window of the world around the given corners.
    void zoomTo(double x0, double y0, double x1, double y1)
    {
        view->zoomWindow(x0, y0, x1, y1, 0);
        view->requestRegen();
        waitFor([&] { return !view->sceneDirty; });
    }
};
