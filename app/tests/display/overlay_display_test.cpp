/*
 * Drives the LINE command with typed text and real pointer moves, then compares grabbed pictures
 * of the view. The fixture starts the program and waits until the first view is ready to draw. The
 * test runs two passes, switching texture caching between them, and in each one sweeps the rubber
 * band, ends the command and moves on. After both the sweep and the end, the picture must equal
 * one grabbed after a full regeneration, so a leftover from an earlier pointer position shows up
 * as differing pixels.
 */
#include "wait_for.h"
#include "light_pixels.h"
#include "../app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"

#include <QImage>
#include <QRect>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Keeps the event loop running for the whole time, unlike waitFor, which returns as soon as its
// condition holds.
void settleFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Types a line into the view, as a user does, and ends it with Enter.
void typeLine(QWidget* window, QWidget* view, const QString& text)
{
    view->setFocus(Qt::OtherFocusReason);
    // The focus widget is looked up for each key, because a key may move the focus. Empty text
    // skips the loop and sends Enter alone.
    for (QChar c : text) {
        QWidget* target = window->focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
        QCoreApplication::processEvents();
    }
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Counts pixels whose colour differs, ignoring alpha: 0xFF102030 and 0x00102030 are equal.
// Pictures of different sizes count as differing in all pixels of the first.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return n;
}

class OverlayOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        settings::writeInt("dynInput", 0);
        ASSERT_TRUE(run_.start());
        frame_ = run_.app->mainFrame();
        frame_->showNormal();
        frame_->resize(900, 700);
        // An empty window list gives null here, which the assertion catches before views is read.
        auto* child = qobject_cast<CChildFrame*>(frame_->mdiArea()->subWindowList().value(0));
        ASSERT_NE(child, nullptr);
        view_ = child->views[0];
        widget_ = qobject_cast<DrawingViewWidget*>(child->widgetOfView(view_));
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(waitFor([&] {
            return renderState().viewsActivated && view_->glReady && widget_->context() &&
                   widget_->link().timers().interval(CMyView::ActivationTimer) < 0;
        }));
        // The grid is switched off so that its marks can't add light at the points the test
        // probes.
        renderState().gridDisplay = false;
    }

    // Moves the real pointer over the view; true once the view has seen it.
    bool moveTo(QPoint to)
    {
        // The window is raised and the move sent again on each poll, so a move that the view
        // missed is repeated until cursorPixel matches.
        const bool seen = waitFor([&] {
            widget_->window()->raise();
            QTest::mouseMove(widget_, to);
            return view_->cursorPixel.x == to.x() && view_->cursorPixel.y == to.y();
        });
        settleFor(15); // its repaint
        return seen;
    }

    // Takes coordinates with coordOffset already subtracted, unlike the text that pointNear
    // returns.
    QPoint pixelOf(double x, double y)
    {
        int px = 0, py = 0;
        worldToScreen(x, y, px, py, view_->modelTransform);
        return {px, py};
    }

    // The drawing point (whole units) near a window pixel, as typed text.
    QString pointNear(QPoint pixel, QPoint& exact)
    {
        double x = 0.0, y = 0.0;
        screenToWorld(pixel.x(), pixel.y(), x, y, view_->modelTransform);
        // Typed coordinates include the offset. With x = 12.4 and an offset of 100, the text says
        // 112, and exact is the pixel of 12.0 rather than the one passed in.
        const long dx = std::lround(x + view_->coordOffset.x);
        const long dy = std::lround(y + view_->coordOffset.y);
        exact = pixelOf(dx - view_->coordOffset.x, dy - view_->coordOffset.y);
        return QStringLiteral("%1,%2").arg(dx).arg(dy);
    }

    // LINE from the typed first point, then 30 moves of the real pointer
    // ending at `end`; the picture as it stands then.
    QImage sweepRubberBand(const QString& first, QPoint end)
    {
        typeLine(frame_, widget_, QStringLiteral("line"));
        typeLine(frame_, widget_, first);
        EXPECT_EQ(view_->commandId, 4541);
        for (int i = 0; i < 30; ++i) {
            // The pointer starts 150 left of and 90 below the end and stops 5 and 3 pixels short
            // of it; the last move covers the rest.
            const QPoint p(end.x() - 150 + 5 * i, end.y() + 90 - 3 * i);
            EXPECT_TRUE(moveTo(p));
        }
        EXPECT_TRUE(moveTo(end));
        return widget_->grabFramebuffer();
    }

    // The picture is grabbed after the wait for sceneDirty to clear, so that it shows the redrawn
    // scene.
    QImage regenerated()
    {
        view_->requestRegen();
        waitFor([&] { return !view_->sceneDirty; }, 5000);
        return widget_->grabFramebuffer();
    }

    // The pointers below are looked up in the running program and aren't deleted here.
    AppFixture run_;
    CMainFrame* frame_ = nullptr;
    CMyView* view_ = nullptr;
    DrawingViewWidget* widget_ = nullptr;
};

TEST_F(OverlayOnScreen, TheRubberBandFollowsTheMouseAndLeavesNoTraceWithAndWithoutTheCache)
{
    const bool cachedAtStart = view_->textureCaching;
    for (int pass = 0; pass < 2; ++pass) {
        typeLine(frame_, widget_, QStringLiteral("rendermode"));
        // The command must flip caching in each pass. If it starts true, pass 0 requires false and
        // pass 1 requires true again.
        ASSERT_NE(view_->textureCaching, cachedAtStart == (pass == 0)) << pass;
        QPoint origin;
        const QString first = pointNear(QPoint(view_->clientWidth / 4, view_->clientHeight * 3 / 4), origin);
        // In an 800 x 600 view the band runs from about (200, 450) to (600, 150). Rounding the
        // first point to whole units shifts both ends, hence the check that the end is still
        // inside.
        const QPoint end(origin.x() + view_->clientWidth / 2, origin.y() - view_->clientHeight / 2);
        ASSERT_TRUE(QRect(0, 0, view_->clientWidth, view_->clientHeight).contains(end))
            << end.x() << "," << end.y() << " of " << view_->clientWidth << "x" << view_->clientHeight;
        const QImage moved = sweepRubberBand(first, end);
        // The rubber band runs from the first point to the pointer.
        const QPoint middle((origin.x() + end.x()) / 2, (origin.y() + end.y()) / 2);
        EXPECT_TRUE(lightNear(moved, middle)) << "pass " << pass;
        const QPoint beside(middle.x(), middle.y() + 30);
        EXPECT_FALSE(lightNear(moved, beside)) << "pass " << pass;
        EXPECT_EQ(differingPixels(moved, regenerated()), 0) << "pass " << pass;

        // An empty line ends the figure as drawn so far.
        typeLine(frame_, widget_, QString());
        ASSERT_TRUE(waitFor([&] { return view_->commandId == 0; })) << "pass " << pass;
        // The pointer moves once more after the command has ended, and the band must not come
        // back.
        ASSERT_TRUE(moveTo(QPoint(end.x() - 40, end.y() + 25)));
        const QImage ended = widget_->grabFramebuffer();
        EXPECT_FALSE(lightNear(ended, middle)) << "pass " << pass;
        EXPECT_EQ(differingPixels(ended, regenerated()), 0) << "pass " << pass;
    }
}

} // namespace
