// Two drawings open, the user switching between their windows and between
// the model and layout tabs: every view shown must show its drawing (never
// a black picture), also after REGEN; and each switch activates one view
// once, instead of the windows handing the activation back and forth.
#include "running_program.h"
#include "shown_drawing.h"
#include "settings_store.h"
#include "drawing_view_widget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Model space: a red circle of radius 40 about (100, 100).
const char* const RedCircleDxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                                 "  0\nSECTION\n  2\nENTITIES\n"
                                 "  0\nCIRCLE\n  8\n0\n 62\n1\n 10\n100\n 20\n100\n 40\n40\n"
                                 "  0\nENDSEC\n  0\nEOF\n";

bool isRed(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
}

bool isBlack(QRgb p)
{
    return qRed(p) < 8 && qGreen(p) < 8 && qBlue(p) < 8;
}

bool isPaperWhite(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

// The mid grey about the sheet of a layout.
bool isSheetSurround(QRgb p)
{
    return std::abs(qRed(p) - 128) < 12 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
}

bool isDarkBackground(QRgb p)
{
    return std::abs(qRed(p) - darkBackground[0]) < 8 && std::abs(qGreen(p) - darkBackground[1]) < 8 &&
           std::abs(qBlue(p) - darkBackground[2]) < 8;
}

// What one view shows: how much of it is black, of its background (the
// model's dark one; a layout's sheet and the grey about it), and red.
struct Picture {
    int black = 0;
    int background = 0;
    int red = 0;
    int total = 0;
};

Picture measure(const QImage& image, bool layout)
{
    Picture seen;
    // Every fourth pixel each way is plenty to tell a drawing from black.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            ++seen.total;
            seen.black += isBlack(p);
            seen.background += layout ? isPaperWhite(p) || isSheetSurround(p) : isDarkBackground(p);
            seen.red += isRed(p);
        }
    return seen;
}

// Counts the events of one type a widget gets: each resize of a GL view
// makes its framebuffers anew, each paint draws its drawing.
class EventCount : public QObject {
public:
    EventCount(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
};

// A window and a tab the user picks: the circle drawing or the new one,
// 0 its model, 1 its layout.
struct Step {
    bool circleDrawing;
    int tab;
};

// Layout and model of each drawing, each drawing left from either tab.
const Step Steps[] = {{false, 1}, {false, 0}, {true, 0}, {true, 1}, {true, 0}, {false, 1}, {true, 1}, {false, 0}};

class TwoDrawingsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        settings::writeInt("dynInput", 0);
        const std::string path = run.files.file("red_circle.dxf");
        std::ofstream(path) << RedCircleDxf;
        ASSERT_TRUE(run.start({QString::fromStdString(path)}));
        frame = run.app->mainFrame();
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    }

    // Ctrl+N: the second drawing window, its layout view set up.
    void newDrawing()
    {
        QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().size() == 2; }));
        second = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(1));
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(waitFor([&] { return second->views.size() == 2 && second->views[1]->isLayout; }));
    }

    CChildFrame* windowOf(const Step& step) const { return step.circleDrawing ? first.child : second; }

    static std::string named(const Step& step)
    {
        return std::string(step.circleDrawing ? "circle drawing" : "new drawing") + (step.tab ? " layout" : " model");
    }

    // Real clicks: the window's tab when another window is in front, then
    // the drawing's tab when another tab is shown.
    void switchTo(const Step& step)
    {
        CChildFrame* child = windowOf(step);
        if (frame->mdiArea()->currentSubWindow() != child) {
            QTabBar* tabs = frame->mdiArea()->findChild<QTabBar*>();
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(step.circleDrawing ? 0 : 1).center());
        }
        if (child->tabView()->currentIndex() != step.tab) {
            QTabBar* bar = child->tabView()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(step.tab).center());
        }
    }

    // The picture of the view of the tab on screen, once that view is the
    // active one and its activation has run and drawn.
    QImage shown(CChildFrame* child, int tab)
    {
        CMyView* view = child->getViewOfTab(tab);
        auto* widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(view));
        EXPECT_NE(widget, nullptr);
        if (!widget)
            return {};
        EXPECT_TRUE(waitFor([&] {
            return frame->activeChildFrame == child && child->activeView == view && widget->isVisible() &&
                   widget->link().timers().interval(CMyView::ActivationTimer) < 0;
        }));
        waitFor([&] { return !view->sceneDirty; }, 3000);
        // What the screen shows, composed: the view's own framebuffer may
        // hold the drawing while the window shows black.
        QTest::qWait(300);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.copy(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size() * widget->devicePixelRatioF()));
    }

    // REGEN typed into the view shown.
    void regen(CChildFrame* child, int tab)
    {
        ASSERT_NO_FATAL_FAILURE(enterLine(frame, child->widgetOfView(child->getViewOfTab(tab)), "REGEN"));
    }

    AppFixture run;
    CMainFrame* frame = nullptr;
    FirstView first;
    CChildFrame* second = nullptr;
};

TEST_F(TwoDrawingsOnScreen, EverySwitchShowsTheDrawingNeverBlackAlsoAfterRegen)
{
    ASSERT_NO_FATAL_FAILURE(newDrawing());
    for (const Step& step : Steps) {
        ASSERT_NO_FATAL_FAILURE(switchTo(step));
        CChildFrame* child = windowOf(step);
        for (const bool regenerated : {false, true}) {
            if (regenerated) {
                ASSERT_NO_FATAL_FAILURE(regen(child, step.tab));
            }
            const std::string moment = named(step) + (regenerated ? ", after REGEN" : ", after the switch");
            const QImage image = shown(child, step.tab);
            ASSERT_FALSE(image.isNull()) << moment;
            const Picture seen = measure(image, step.tab != 0);
            EXPECT_LT(seen.black * 10, seen.total) << moment << ": black";
            EXPECT_GT(seen.background * 2, seen.total) << moment << ": background";
            // The circle's file has no layout, so its sheet shows no
            // viewport onto the model.
            if (step.circleDrawing && step.tab == 0) {
                EXPECT_GT(seen.red, 10) << moment << ": no circle";
            }
        }
    }
}

// Each switch makes the view switched to the current one, and no other
// after it: the windows do not hand the activation back and forth.
TEST_F(TwoDrawingsOnScreen, EachSwitchActivatesTheViewSwitchedToAndNoOther)
{
    ASSERT_NO_FATAL_FAILURE(newDrawing());
    for (const Step& step : Steps) {
        ASSERT_NO_FATAL_FAILURE(switchTo(step));
        CMyView* target = windowOf(step)->getViewOfTab(step.tab);
        // The views made current, in order, over ten activation delays.
        std::vector<CMyView*> made;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10 * CMyView::ActivationIntervalMs) {
            if (made.empty() || made.back() != frame->currentView)
                made.push_back(frame->currentView);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.back(), target) << named(step);
        // At most the view left, then the one switched to.
        EXPECT_LE(made.size(), 2u) << named(step);
        EXPECT_EQ(frame->mdiArea()->currentSubWindow(), windowOf(step)) << named(step);
        EXPECT_EQ(frame->focusWidget(), windowOf(step)->widgetOfView(target)) << named(step);
    }
}

// The first drawing's view keeps its size while a second drawing opens, the
// user goes to the first drawing's window and back, and the second is
// closed by its tab's button: the window left is never made small.
TEST_F(TwoDrawingsOnScreen, AViewKeepsItsSizeWhileAnotherDrawingOpensIsSwitchedToAndCloses)
{
    QWidget* model = first.widget;
    const QSize size = model->size();
    EventCount resizes(model, QEvent::Resize);
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"a second drawing opened", [&] {
             ASSERT_NO_FATAL_FAILURE(newDrawing());
             ASSERT_TRUE(waitFor([&] { return startUpDone(*second); }));
         }},
        {"the first drawing's window shown", [&] {
             ASSERT_NO_FATAL_FAILURE(switchTo({true, 0}));
             ASSERT_FALSE(shown(first.child, 0).isNull());
         }},
        {"the second drawing's window shown", [&] {
             ASSERT_NO_FATAL_FAILURE(switchTo({false, 0}));
             ASSERT_FALSE(shown(second, 0).isNull());
         }},
        {"the second drawing closed", [&] {
             ASSERT_NO_FATAL_FAILURE(clickTabClose(frame->mdiArea(), 1));
             ASSERT_FALSE(shown(first.child, 0).isNull());
         }},
    };
    for (const auto& [moment, step] : moments) {
        ASSERT_NO_FATAL_FAILURE(step()) << moment;
        EXPECT_EQ(resizes.count, 0) << moment;
        EXPECT_EQ(model->width(), size.width()) << moment;
        EXPECT_EQ(model->height(), size.height()) << moment;
        resizes.count = 0;
    }
}

// The main window resized step by step with the first drawing's window
// behind the second's: the view behind is not drawn at each step, and shows
// its drawing at the new size once its window is in front again.
TEST_F(TwoDrawingsOnScreen, AViewBehindIsDrawnOnlyWhenItsWindowComesToTheFront)
{
    ASSERT_NO_FATAL_FAILURE(newDrawing());
    ASSERT_NO_FATAL_FAILURE(switchTo({false, 0}));
    ASSERT_FALSE(shown(second, 0).isNull());
    EventCount paints(first.widget, QEvent::Paint);
    const QSize before = frame->size();
    for (int step = 1; step <= 5; ++step) {
        const QSize size = before - QSize(30 * step, 20 * step);
        frame->resize(size);
        ASSERT_TRUE(waitFor([&] { return frame->size() == size; }));
        QTest::qWait(50);
    }
    EXPECT_EQ(paints.count, 0);

    ASSERT_NO_FATAL_FAILURE(switchTo({true, 0}));
    const QImage image = shown(first.child, 0);
    ASSERT_FALSE(image.isNull());
    const Picture seen = measure(image, false);
    EXPECT_LT(seen.black * 10, seen.total);
    EXPECT_GT(seen.red, 10);
}

// The window resized while a drawing is shown: the views of the other tabs
// and windows take the new size while hidden, and each shows its drawing at
// the new size when switched to.
TEST_F(TwoDrawingsOnScreen, ViewsHiddenWhileTheWindowIsResizedShowTheirDrawing)
{
    ASSERT_NO_FATAL_FAILURE(newDrawing());
    ASSERT_NO_FATAL_FAILURE(switchTo({true, 0}));
    const QSize before = frame->size();
    for (const QSize size : {before - QSize(220, 160), before}) {
        frame->resize(size);
        ASSERT_TRUE(waitFor([&] { return frame->size() == size; }));
        QTest::qWait(200);
        for (const Step& step : {Step{false, 0}, Step{false, 1}, Step{true, 1}, Step{true, 0}}) {
            ASSERT_NO_FATAL_FAILURE(switchTo(step));
            const std::string moment = named(step) + " after the window became " + std::to_string(size.width()) +
                                       " x " + std::to_string(size.height());
            const QImage image = shown(windowOf(step), step.tab);
            ASSERT_FALSE(image.isNull()) << moment;
            const Picture seen = measure(image, step.tab != 0);
            EXPECT_LT(seen.black * 10, seen.total) << moment << ": black";
            EXPECT_GT(seen.background * 2, seen.total) << moment << ": background";
            // The circle's file has no layout, so its sheet shows no
            // viewport onto the model.
            if (step.circleDrawing && step.tab == 0) {
                EXPECT_GT(seen.red, 10) << moment << ": no circle";
            }
        }
    }
}

} // namespace
