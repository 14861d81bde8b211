#include "first_view.h"
#include "../app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "line.h"
#include "main_frame.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "status_bar.h"
#include "viewport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::filesystem::path testData()
{
    return TARVEX_TESTDATA_DIR;
}

bool isRed(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
}

bool isBlue(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

bool isWhite(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

bool isMaskGrey(QRgb p)
{
    return std::abs(qRed(p) - 127) < 6 && std::abs(qGreen(p) - 127) < 6 && std::abs(qBlue(p) - 127) < 6;
}

// Whether a pixel passing the test lies within `reach` pixels of p.
bool foundNear(const QImage& image, QPoint p, int reach, const std::function<bool(QRgb)>& test)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (image.valid(q) && test(image.pixel(q)))
                return true;
        }
    return false;
}

QPoint pixelThrough(const ViewTransform& transform, double x, double y)
{
    int px = 0, py = 0;
    worldToScreen(x, y, px, py, transform);
    return {px, py};
}

// Moves the real pointer over the widget until the view has seen it there.
// Other programs' windows on the same display may cover ours for a moment:
// ours is raised before every try.
bool movePointer(DrawingViewWidget& widget, const CMyView& view, QPoint to)
{
    return waitFor([&] {
        widget.window()->raise();
        QTest::mouseMove(&widget, to);
        return view.cursorPixel.x == to.x() && view.cursorPixel.y == to.y();
    });
}

// The model or layout widget of a drawing window and the view it shows.
struct Shown {
    CChildFrame* frame = nullptr;
    CMyView* view = nullptr;
    DrawingViewWidget* widget = nullptr;
};

Shown shownTab(CTarvexApp& app, int tab)
{
    Shown shown;
    CMainFrame* main = app.mainFrame();
    // Start-up over, and the switch to the tab, if any, activated.
    if (!waitFor([main, tab] {
            const CChildFrame* child = main->activeMdiChild();
            return child && !child->isFrameTimerActive(CChildFrame::ViewSetupTimer) &&
                   child->activeView == child->getViewOfTab(tab) && child->widgetOfView(child->activeView) &&
                   !activationPending(*child, child->activeView);
        }))
        return shown;
    shown.frame = main->activeMdiChild();
    shown.view = shown.frame->getViewOfTab(tab);
    shown.widget = qobject_cast<DrawingViewWidget*>(shown.frame->widgetOfView(shown.view));
    if (!shown.widget || !waitFor([&] { return shown.widget->isVisible() && shown.widget->context(); }))
        shown.widget = nullptr;
    return shown;
}

// A picture of the view once its scene has been drawn after `change`.
QImage freshPicture(Shown& shown)
{
    shown.view->requestRegen();
    waitFor([&] { return !shown.view->sceneDirty; }, 5000);
    return shown.widget->grabFramebuffer();
}

// The union of the visible model-space extents, as zoom extents measures it.
DrawingRect modelExtents(const DrawingData& drawing)
{
    DrawingRect u{1e300, 1e300, -1e300, -1e300};
    for (const EntityPtr& e : drawing.model.entities) {
        if (!e || e->erased || !e->shown)
            continue;
        u.minX = std::min(u.minX, e->extent.minX);
        u.minY = std::min(u.minY, e->extent.minY);
        u.maxX = std::max(u.maxX, e->extent.maxX);
        u.maxY = std::max(u.maxY, e->extent.maxY);
    }
    return u;
}

// A drawn pixel: far from the dark background, and not the grey of the
// coordinate-system icon.
bool isDrawing(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    const bool iconGrey = r > 60 && r < 130 && std::abs(g - r) < 8 && std::abs(b - g) < 8;
    return !iconGrey && std::max({std::abs(r - 0x20), std::abs(g - 0x29), std::abs(b - 0x31)}) > 60;
}

// Two red squares, one inside the other, far from the origin.
const char* const FarAwayDxf =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLWPOLYLINE\n  8\n0\n 62\n1\n 90\n4\n 70\n1\n"
    " 10\n250000.0\n 20\n4000000.0\n 10\n250200.0\n 20\n4000000.0\n"
    " 10\n250200.0\n 20\n4000100.0\n 10\n250000.0\n 20\n4000100.0\n"
    "  0\nLINE\n  8\n0\n 62\n1\n 10\n250050.0\n 20\n4000050.0\n 30\n0.0\n 11\n250150.0\n 21\n4000050.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

class OpenedDrawingOnScreen : public ::testing::TestWithParam<std::string> {};

// The whole drawing is in the window: its extents project inside the
// picture, and drawn pixels lie at each edge of them.
TEST_P(OpenedDrawingOnScreen, ShowsTheWholeDrawing)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    std::string path;
    if (GetParam() == "far away") {
        path = run.files.file("far.dxf");
        std::ofstream(path) << FarAwayDxf;
    } else {
        path = (testData() / GetParam()).string();
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no test data at " << path;
    }
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    Shown shown = shownTab(*run.app, 0);
    ASSERT_NE(shown.widget, nullptr);
    renderState().gridDisplay = false;
    CMyView& view = *shown.view;
    const QImage picture = freshPicture(shown);
    ASSERT_EQ(picture.width(), view.clientWidth);

    const DrawingRect e = modelExtents(*view.drawing);
    const QPoint low = pixelThrough(view.modelTransform, e.minX - view.coordOffset.x, e.minY - view.coordOffset.y);
    const QPoint high = pixelThrough(view.modelTransform, e.maxX - view.coordOffset.x, e.maxY - view.coordOffset.y);
    EXPECT_TRUE(picture.rect().contains(low)) << low.x() << "," << low.y();
    EXPECT_TRUE(picture.rect().contains(high)) << high.x() << "," << high.y();
    // Fitted, not just somewhere inside: one direction fills the window
    // but for the margin.
    const double filled = std::max(double(high.x() - low.x()) / picture.width(),
                                   double(low.y() - high.y()) / picture.height());
    EXPECT_GT(filled, 0.9);

    // Along each edge of the extents some drawn pixel.
    const auto edgeHasDrawing = [&](bool vertical, int at, int from, int to) {
        for (int t = std::min(from, to); t <= std::max(from, to); ++t) {
            const QPoint p = vertical ? QPoint(at, t) : QPoint(t, at);
            if (foundNear(picture, p, 2, isDrawing))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(edgeHasDrawing(true, low.x(), low.y(), high.y())) << "left";
    EXPECT_TRUE(edgeHasDrawing(true, high.x(), low.y(), high.y())) << "right";
    EXPECT_TRUE(edgeHasDrawing(false, low.y(), low.x(), high.x())) << "bottom";
    EXPECT_TRUE(edgeHasDrawing(false, high.y(), low.x(), high.x())) << "top";
}

INSTANTIATE_TEST_SUITE_P(Drawings, OpenedDrawingOnScreen,
                         ::testing::Values("qcad/linetypes.dxf", "ezdxf/text_alignments.dxf", "far away"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The real pointer over the real view: the status bar follows it in world
// coordinates, and the hover highlight goes when the pointer leaves the line.
TEST(PointerOnScreen, StatusBarFollowsAndHoverLetsGo)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    const std::string path = run.files.file("far.dxf");
    std::ofstream(path) << FarAwayDxf;
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    run.app->mainFrame()->showNormal();
    run.app->mainFrame()->resize(900, 700);
    Shown shown = shownTab(*run.app, 0);
    ASSERT_NE(shown.widget, nullptr);
    CMyView& view = *shown.view;
    // Activation puts the cursor where the system pointer is: let it pass.
    ASSERT_TRUE(waitFor([&] { return shown.widget->link().timers().interval(CMyView::ActivationTimer) < 0; }));
    std::wstring message;
    ASSERT_TRUE(view.zoomExtents(message));
    ASSERT_TRUE(view.coordOffsetActive);
    freshPicture(shown);

    // The system pointer hides under the view's own crosshair.
    EXPECT_EQ(shown.widget->cursor().shape(), Qt::BlankCursor);

    const QPoint onLine = pixelThrough(view.modelTransform, 100.0, 50.0);
    ASSERT_TRUE(movePointer(*shown.widget, view, onLine));
    double x = 0.0, y = 0.0;
    screenToWorld(onLine.x(), onLine.y(), x, y, view.modelTransform);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%.4f, %.4f, %.4f", x + view.coordOffset.x, y + view.coordOffset.y, 0.0);
    const QString coords = run.app->mainFrame()->statusBar->elementText(0);
    EXPECT_EQ(coords.toStdString(), expected);
    EXPECT_NEAR(x + view.coordOffset.x, 250100.0, 1.0);
    EXPECT_NEAR(y + view.coordOffset.y, 4000050.0, 1.0);

    // Resting on the line highlights it: it turns white and thick.
    ASSERT_TRUE(waitFor([&] { return view.hoverId >= 0; }, 3000));
    QImage picture = freshPicture(shown);
    EXPECT_TRUE(foundNear(picture, onLine, 1, isWhite));

    // Off the line the highlight goes at the next tick (the pointer's
    // crosshair bars, 40 pixels each way, stay clear of the line's pixel).
    const QPoint offLine(onLine.x() + 50, onLine.y() + 50);
    ASSERT_TRUE(movePointer(*shown.widget, view, offLine));
    ASSERT_TRUE(waitFor([&] { return view.hoverId < 0; }, 3000));
    picture = freshPicture(shown);
    EXPECT_FALSE(foundNear(picture, onLine, 1, isWhite));
    EXPECT_TRUE(foundNear(picture, onLine, 1, isRed));
}

// A new drawing's Layout1: the grey mask round the white sheet, the default
// viewport showing model space, and paper space; pixels where the stored
// transforms put them.
TEST(LayoutOnScreen, ShowsTheSheetTheViewportAndTheLines)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    ASSERT_TRUE(run.start());
    run.app->mainFrame()->showNormal();
    run.app->mainFrame()->resize(900, 700);
    Shown model = shownTab(*run.app, 0);
    ASSERT_NE(model.widget, nullptr);
    CChildFrame* frame = model.frame;
    CMyView* layoutView = frame->getViewOfTab(1);
    ASSERT_NE(layoutView, nullptr);
    // The layout is set up by the frame's one-shot timer.
    ASSERT_TRUE(waitFor([&] { return layoutView->isLayout && !layoutView->viewports().viewportIds.empty(); }));

    frame->tabView()->setCurrentIndex(1);
    Shown layout = shownTab(*run.app, 1);
    ASSERT_NE(layout.widget, nullptr);
    ASSERT_TRUE(waitFor([&] { return frame->activeView == layoutView && !activationPending(*frame, layoutView); }));
    settle(300);
    freshPicture(layout);

    // A red line across the middle of what the viewport shows, and a blue
    // paper-space line on the sheet above the viewport.
    const auto* viewport = static_cast<const mmViewport*>(FindEntity(*layoutView->layout, layoutView->currentViewportId));
    ASSERT_NE(viewport, nullptr);
    const DrawingRect w = viewport->viewWindow;
    const double midY = (w.minY + w.maxY) / 2;
    const double x0 = w.minX + (w.maxX - w.minX) * 0.25;
    const double x1 = w.minX + (w.maxX - w.minX) * 0.75;
    auto red = makePooledEntity<mmLine>();
    red->addPoint(mmPoint(x0, midY, 0.0));
    red->addPoint(mmPoint(x1, midY, 0.0));
    red->updateExtent();
    red->shown = true;
    red->color = 0x0000FF;
    red->lineWeight = 2;
    red->id = layoutView->drawing->model.nextEntityId();
    AddEntity(layoutView->drawing->model, red);
    const DrawingRect v = viewport->extent;
    const double paperY = v.maxY + (layoutView->paperFrameHeight / layoutView->pixelsPerMm - v.maxY) / 2;
    auto blue = makePooledEntity<mmLine>();
    blue->addPoint(mmPoint(v.minX, paperY, 0.0));
    blue->addPoint(mmPoint(v.maxX, paperY, 0.0));
    blue->updateExtent();
    blue->shown = true;
    blue->color = 0xFF0000;
    blue->lineWeight = 2;
    blue->id = layoutView->layout->nextEntityId();
    AddEntity(*layoutView->layout, blue);

    const QImage picture = freshPicture(layout);
    // The mask at the window's corners, the white sheet inside the frame.
    EXPECT_TRUE(isMaskGrey(picture.pixel(3, 3)));
    EXPECT_TRUE(isMaskGrey(picture.pixel(picture.width() - 4, picture.height() - 4)));
    const QPoint sheetCorner = pixelThrough(layoutView->paperTransform, 0.0, 0.0);
    EXPECT_TRUE(isWhite(picture.pixel(sheetCorner + QPoint(4, -4))));

    // Model space through the viewport, and paper space.
    const ViewTransform& through =
        layoutView->viewportTransforms.at(static_cast<std::size_t>(layoutView->currentViewportIndex));
    for (double t : {0.1, 0.5, 0.9}) {
        const QPoint r = pixelThrough(through, x0 + (x1 - x0) * t, midY);
        EXPECT_TRUE(foundNear(picture, r, 1, isRed)) << "red at " << r.x() << "," << r.y();
        const QPoint b = pixelThrough(layoutView->paperTransform, v.minX + (v.maxX - v.minX) * t, paperY);
        EXPECT_TRUE(foundNear(picture, b, 1, isBlue)) << "blue at " << b.x() << "," << b.y();
    }
    // The viewport's pixel rectangle holds the red line.
    const QPoint mid = pixelThrough(through, (x0 + x1) / 2, midY);
    EXPECT_GT(mid.x(), layoutView->currentViewportRect[0]);
    EXPECT_LT(mid.x(), layoutView->currentViewportRect[2]);
}

} // namespace
