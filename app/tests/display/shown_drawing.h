#pragma once
// An empty drawing opened in the running program, its model view shown.
#include "../app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "hatch.h"
#include "first_view.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "running_program.h"
#include "wait_for.h"

#include <QMdiArea>
#include <QTabBar>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ShownDrawing {
    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    CMyView* view = nullptr;
    DrawingViewWidget* widget = nullptr;

    // Opens a new drawing file written from dxf (empty unless given); false
    // when its view never came up.
    bool open(AppFixture& run, const std::string& name, const std::string& dxf = EmptyDxf)
    {
        const std::string path = run.files.file(name);
        std::ofstream(path) << dxf;
        if (!run.start({QString::fromStdString(path)}))
            return false;
        frame = run.app->mainFrame();
        FirstView first;
        waitForFirstView(frame, first);
        if (::testing::Test::HasFatalFailure())
            return false;
        child = first.child;
        view = first.view;
        widget = qobject_cast<DrawingViewWidget*>(first.widget);
        return widget && waitFor([&] { return widget->isVisible() && widget->width() > 300 && widget->height() > 300; });
    }

    // Shows the window of the world around the given corners.
    void zoomTo(double x0, double y0, double x1, double y1)
    {
        zoomViewTo(view, x0, y0, x1, y1);
    }
};

// The text of the DXF file an ezdxf script writes at path (its sys.argv[1]);
// a failure with the script's output when it prints anything.
inline std::string dxfMadeByScript(AppFixture& run, const std::string& path, const std::string& script)
{
    const std::string scriptPath = run.files.file("make.py");
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(pythonScriptPrints(scriptPath, "'" + path + "'"), "");
    std::stringstream contents;
    contents << std::ifstream(path).rdbuf();
    return contents.str();
}

// The drawing's last hatch not erased; null when it has none.
inline mmHatch* lastHatch(CChildFrame* child)
{
    mmHatch* found = nullptr;
    for (const auto& entity : child->drawing.model.entities)
        if (auto* hatch = dynamic_cast<mmHatch*>(entity.get()); hatch && !hatch->erased)
            found = hatch;
    return found;
}

// The picture of the drawing window's tab (0 model, 1.. its layouts) once it
// is the active view, its activation has run and it has drawn again.
inline QImage drawingTabPicture(CChildFrame* child, int tab)
{
    CMyView* view = child->getViewOfTab(tab);
    EXPECT_TRUE(waitFor([&] { return child->activeView == view && renderState().viewsActivated; }));
    auto* widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(view));
    EXPECT_NE(widget, nullptr);
    if (!widget)
        return {};
    EXPECT_TRUE(waitFor([&] { return widget->isVisible() && widget->context(); }));
    // The activation runs on a timer after the switch and draws again.
    EXPECT_TRUE(waitFor([&] { return widget->link().timers().interval(CMyView::ActivationTimer) < 0; }));
    view->requestRegen();
    waitFor([&] { return !view->sceneDirty; }, 5000);
    return widget->grabFramebuffer();
}

// A real click on the tab, then its picture.
inline QImage clickDrawingTab(CMainFrame* frame, CChildFrame* child, int tab)
{
    QTabBar* bar = child->tabView()->tabBar();
    frame->raise();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    return drawingTabPicture(child, tab);
}

// The drawing's lines as "x0,y0-x1,y1", in drawing order.
inline std::vector<std::string> lineTexts(const CChildFrame& child)
{
    std::vector<std::string> texts;
    for (const auto& entity : child.drawing.model.entities) {
        if (entity->erased || entity->typeCode != EntityTypeLine || entity->vertices.count != 2)
            continue;
        char text[128];
        std::snprintf(text, sizeof text, "%g,%g-%g,%g", entity->vertices[0].x, entity->vertices[0].y,
                      entity->vertices[1].x, entity->vertices[1].y);
        texts.push_back(text);
    }
    return texts;
}
