/*
 * Two tests check GL drawing by reading pixels back. The first draws a square into a preview
 * control's context and probes points inside and outside it, with the control's timer stopped,
 * running again, and after a resize. The second renders a line to an image on the renderer's own
 * context and checks which context is current during and after. Both wait for an exposed window
 * and a valid control before making its context current.
 */
#include "../app_fixture.h"
#include "exp_to_img.h"
#include "line.h"
#include "opengl_control.h"
#include "pooled_entity.h"

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QTest>

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// Runs the event loop in slices of up to 20 ms until the condition holds or the time is up. The
// condition is asked once more at the end, so one that comes true in the last slice still counts.
template <typename Condition>
bool waitFor(Condition condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Draws a white 40 x 40 square around the origin into the control's
// context, as an owner does between ticks.
void drawSquare(COpenGLControl& control)
{
    control.makeCurrent();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(-20.0f, -20.0f);
    glVertex2f(20.0f, -20.0f);
    glVertex2f(20.0f, 20.0f);
    glVertex2f(-20.0f, 20.0f);
    glEnd();
    glFlush();
    control.doneCurrent();
}

TEST(PreviewControl, TimerOneClearsToBlackAndAPaintDrawsNothing)
{
    AppFixture run;
    COpenGLControl control;
    control.resize(160, 120);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    ASSERT_TRUE(waitFor([&] { return control.isValid() && control.clientWidth == 160; }));
    EXPECT_EQ(control.clientHeight, 120);

    control.setTimer(COpenGLControl::PresentTimer, 10);
    QTest::qWait(100);
    // The timer is stopped before the square is drawn, since a later tick would clear it.
    control.setTimer(COpenGLControl::PresentTimer, 0);
    drawSquare(control);
    // Painting (grabFramebuffer paints first) keeps what the owner drew:
    // the square sits in the middle, one unit per pixel.
    QImage picture = control.grabFramebuffer();
    // The centre of 160 x 120 is (80, 60) and the square reaches 20 pixels from it, so column 80 +
    // 30 = 110 and row 60 + 30 = 90 lie outside.
    EXPECT_EQ(QColor(picture.pixel(80, 60)), QColor(Qt::white));
    EXPECT_EQ(QColor(picture.pixel(80 + 30, 60)), QColor(Qt::black));
    EXPECT_EQ(QColor(picture.pixel(80, 60 + 30)), QColor(Qt::black));
    control.update();
    QTest::qWait(50);
    picture = control.grabFramebuffer();
    EXPECT_EQ(QColor(picture.pixel(80, 60)), QColor(Qt::white));

    control.setTimer(COpenGLControl::PresentTimer, 10);
    QTest::qWait(100);
    picture = control.grabFramebuffer();
    EXPECT_EQ(QColor(picture.pixel(80, 60)), QColor(Qt::black));

    // A new size recentres the projection.
    control.setTimer(COpenGLControl::PresentTimer, 0);
    control.resize(200, 100);
    ASSERT_TRUE(waitFor([&] { return control.clientWidth == 200; }));
    // The picture is dropped here: the call makes the control paint at its new size before the
    // square is drawn.
    control.grabFramebuffer();
    drawSquare(control);
    picture = control.grabFramebuffer();
    EXPECT_EQ(QColor(picture.pixel(100, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(picture.pixel(100 + 30, 50)), QColor(Qt::black));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

TEST(OffscreenRenderer, RendersOnItsOwnContextAndGivesTheWindowsBack)
{
    AppFixture run;
    COpenGLControl control;
    control.resize(64, 64);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    ASSERT_TRUE(waitFor([&] { return control.isValid(); }));
    control.makeCurrent();
    QOpenGLContext* window = QOpenGLContext::currentContext();
    ASSERT_NE(window, nullptr);
    {
        // The inner block destroys the renderer before the current context is compared with the
        // window's again.
        ExpToImg renderer;
        ASSERT_TRUE(renderer.initFBO(70, 70));
        EXPECT_NE(QOpenGLContext::currentContext(), window);
        EXPECT_EQ(QOpenGLContext::currentContext()->shareContext(), QOpenGLContext::globalShareContext());
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(10, 0, 0));
        line->updateGrips();
        line->updateExtent();
        line->shown = true;
        EntityList block{line};
        std::string options = "w=70;h=70;prop=0;blackbg=0;margini=0.1;";
        const QImage tile = renderer.imageFromBlock(block, options);
        ASSERT_EQ(tile.size(), QSize(70, 70));
        EXPECT_TRUE(options.empty());
        int dark = 0;
        // The line should lie at mid-height, where rows 34 and 35 of the 70 meet, so a column
        // counts once if either row is dark.
        for (int x = 0; x < 70; ++x)
            dark += qGray(tile.pixel(x, 35)) < 128 || qGray(tile.pixel(x, 34)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 50);
    }
    EXPECT_EQ(QOpenGLContext::currentContext(), window);
    control.doneCurrent();
}

} // namespace
