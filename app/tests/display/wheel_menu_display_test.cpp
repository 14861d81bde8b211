/*
 * Starts the program on its model tab and checks two mouse actions on the drawing: a wheel step in
 * and back out keeps the point under the cursor on its pixel, and a right click opens a menu with
 * the expected entries. modelTab waits for a view that is ready; movePointer then brings the
 * pointer to the spot and waits until the view has recorded it, before any wheel or button event
 * is sent.
 */
#include "first_view.h"
#include "../app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "screen_conversion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A null widget means the tab did not become ready, even when view is set, so the tests check
// widget before they use view.
struct Shown {
    CMyView* view = nullptr;
    DrawingViewWidget* widget = nullptr;
};

Shown modelTab(CTarvexApp& app)
{
    Shown shown;
    CMainFrame* main = app.mainFrame();
    if (!waitFor([main] { return main->activeMdiChild() != nullptr && startUpDone(*main->activeMdiChild()); }))
        return shown;
    CChildFrame* frame = main->activeMdiChild();
    shown.view = frame->getViewOfTab(0);
    shown.widget = qobject_cast<DrawingViewWidget*>(frame->widgetOfView(shown.view));
    if (!shown.widget || !waitFor([&] { return shown.widget->isVisible() && shown.widget->context(); }))
        shown.widget = nullptr;
    return shown;
}

// Raises the window and moves again on each pass, until the view itself reports the target pixel
// or the wait runs out.
bool movePointer(DrawingViewWidget& widget, const CMyView& view, QPoint to)
{
    return waitFor([&] {
        widget.window()->raise();
        QTest::mouseMove(&widget, to);
        return view.cursorPixel.x == to.x() && view.cursorPixel.y == to.y();
    });
}

void turnWheel(QWidget& widget, QPoint at, int delta)
{
    // sendEvent returns only after the event has been handled, so the zoom can be read right after
    // this call.
    QWheelEvent event(QPointF(at), QPointF(widget.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

TEST(WheelOnScreen, TheDrawingPointUnderTheCursorStaysOnItsPixel)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    ASSERT_TRUE(run.start());
    Shown shown = modelTab(*run.app);
    ASSERT_NE(shown.widget, nullptr);
    CMyView& view = *shown.view;
    // Away from the centre: a zoom about the middle of the view would shift this point and fail
    // the test.
    const QPoint at(view.clientWidth / 3, view.clientHeight / 4);
    ASSERT_TRUE(movePointer(*shown.widget, view, at));
    double x0 = 0.0, y0 = 0.0;
    ASSERT_TRUE(screenToWorld(at.x(), at.y(), x0, y0, view.modelTransform));
    const float zoom = view.currentZoom();

    turnWheel(*shown.widget, at, 120);
    EXPECT_NEAR(view.currentZoom(), zoom * 1.224, zoom * 1e-5);
    int px = 0, py = 0;
    // The point taken before the turn goes through the transform as it is after it; one pixel is
    // allowed for rounding.
    worldToScreen(x0, y0, px, py, view.modelTransform);
    EXPECT_NEAR(px, at.x(), 1);
    EXPECT_NEAR(py, at.y(), 1);
    turnWheel(*shown.widget, at, -120);
    worldToScreen(x0, y0, px, py, view.modelTransform);
    EXPECT_NEAR(px, at.x(), 1);
    EXPECT_NEAR(py, at.y(), 1);
    // The burst ends once the wheel rests.
    EXPECT_TRUE(waitFor([&] { return !view.wheelTimerRunning; }, 3000));
}

TEST(ContextMenuOnScreen, TheRightButtonOpensTheMenu)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    ASSERT_TRUE(run.start());
    Shown shown = modelTab(*run.app);
    ASSERT_NE(shown.widget, nullptr);
    const QPoint at(shown.view->clientWidth / 2, shown.view->clientHeight / 2);
    ASSERT_TRUE(movePointer(*shown.widget, *shown.view, at));

    // The menu runs its own loop: a timer reads it and closes it.
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Not open yet: the timer keeps running and looks again 50 ms later.
        if (!menu || !menu->isVisible())
            return;
        for (QAction* action : menu->actions())
            seen << (action->isSeparator() ? QStringLiteral("-") : action->text());
        poll.stop();
        menu->close();
    });
    // Started before the click, which may not return until the menu closes.
    poll.start(50);
    QTest::mouseClick(shown.widget, Qt::RightButton, Qt::NoModifier, at);
    waitFor([&] { return !seen.isEmpty(); }, 3000);
    EXPECT_EQ(seen, (QStringList{"Last command", "-", "Pan", "Zoom", "Zoom Extent"}));
    EXPECT_FALSE(shown.view->showSystemCursor);
}

} // namespace
