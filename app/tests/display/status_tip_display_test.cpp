// Hovering a ribbon button shows its tip beside the coordinates and the
// toggles, never in their place.
#include "../app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "ribbon.h"
#include "status_bar.h"
#include "wait_for.h"

#include <QLabel>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(StatusTipOnScreen, HoverTipLeavesCoordinatesAndTogglesShown)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(child, nullptr);
    CMyView* view = child->views[0];
    ASSERT_TRUE(waitFor([&] { return renderState().viewsActivated && view->glReady; }));
    TarvexStatusBar* bar = frame->statusBar;
    // The start's progress text uses this field too, so the hover checks wait, up to 30 seconds,
    // until it is gone.
    ASSERT_TRUE(waitFor([&] { return bar->extendedText().isEmpty(); }, 30000));

    // The pointer over the drawing puts coordinates up.
    QWidget* viewWidget = child->widgetOfView(view);
    ASSERT_NE(viewWidget, nullptr);
    // The move is sent again on each round until a comma shows that a coordinate pair has replaced
    // whatever stood there.
    ASSERT_TRUE(waitFor([&] {
        QTest::mouseMove(viewWidget, viewWidget->rect().center());
        return bar->elementText(0).contains(QLatin1Char(','));
    }));
    const QString coordinates = bar->elementText(0);

    auto* line = qobject_cast<QToolButton*>(frame->ribbonBar->button("Home", 32813));
    ASSERT_NE(line, nullptr);
    const QString tip = line->statusTip();
    // With an empty tip the wait below could be met by an empty pane before any hover took effect.
    ASSERT_FALSE(tip.isEmpty());
    ASSERT_TRUE(waitFor([&] {
        QTest::mouseMove(line, line->rect().center());
        return bar->tipPane()->text() == tip;
    })) << bar->tipPane()->text().toStdString();

    // A temporary message in a Qt status bar hides its ordinary widgets, so the tip has to arrive
    // in its own pane with no such message set.
    EXPECT_TRUE(bar->currentMessage().isEmpty());
    EXPECT_TRUE(bar->coordinatePane()->isVisible());
    EXPECT_TRUE(bar->toggle(TarvexStatusBar::OsnapId)->isVisible());
    // The pointer has left the drawing by now, and the last coordinates must stand unchanged.
    EXPECT_EQ(bar->elementText(0), coordinates);
}
