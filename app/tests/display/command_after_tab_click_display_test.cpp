// A command given right after a click on a drawing's tab, before the view
// switched to has drawn again: it acts on the view the tab shows, whether
// clicked on the ribbon or the status bar, or typed.
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include "ribbon.h"
#include "status_bar.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Model space: a red circle of radius 20 about (5000, 3000), far from the
// window the test shows first.
const char* const FarCircleDxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                                 "  0\nSECTION\n  2\nENTITIES\n"
                                 "  0\nCIRCLE\n  8\n0\n 62\n1\n 10\n5000\n 20\n3000\n 40\n20\n"
                                 "  0\nENDSEC\n  0\nEOF\n";

int redPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
        }
    return n;
}

// Keys to the window's focus widget with no event loop between them, so the
// switch's timer cannot come in between.
void typeAtOnce(QWidget* window, const QString& line)
{
    for (QChar c : line) {
        QWidget* target = window->focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
    }
    QWidget* target = window->focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_Return);
}

enum class Given { RibbonButton, Typed };

struct Row {
    const char* name;
    Given given;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class CommandAfterTabClick : public ::testing::TestWithParam<Row> {};

TEST_P(CommandAfterTabClick, ZoomExtentsActsOnTheViewOfTheTabClicked)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    settings::writeInt("dynInput", 0);
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "circle.dxf", FarCircleDxf, first, widget));
    CMainFrame* frame = run.app->mainFrame();
    CChildFrame* child = first.child;
    ASSERT_TRUE(zoomViewTo(first.view, -100, -100, 100, 100));
    ASSERT_EQ(redPixels(widget->grabFramebuffer()), 0);

    // The ribbon's View category open, the layout shown and settled.
    QTabBar* categories = frame->ribbonBar->categories()->tabBar();
    for (int i = 0; i < categories->count(); ++i)
        if (categories->tabText(i) == QStringLiteral("View"))
            QTest::mouseClick(categories, Qt::LeftButton, Qt::NoModifier, categories->tabRect(i).center());
    auto* extents = qobject_cast<QToolButton*>(frame->ribbonBar->button("View", 32851));
    ASSERT_NE(extents, nullptr);
    ASSERT_TRUE(waitFor([&] { return extents->isVisible(); }));
    ASSERT_FALSE(clickDrawingTab(frame, child, 1).isNull());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    child->widgetOfView(child->views[1])->setFocus(Qt::OtherFocusReason);

    // The model tab clicked, and the command given at once.
    QTabBar* bar = child->tabView()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    ASSERT_TRUE(activationPending(*child, first.view));
    if (GetParam().given == Given::RibbonButton) {
        QTest::mouseClick(extents, Qt::LeftButton, Qt::NoModifier, QPoint(extents->width() / 3, extents->height() / 2));
    } else {
        ASSERT_NO_FATAL_FAILURE(typeAtOnce(frame, QStringLiteral("ZOOM")));
        ASSERT_NO_FATAL_FAILURE(typeAtOnce(frame, QStringLiteral("E")));
    }
    EXPECT_TRUE(activationPending(*child, first.view)) << "the switch was over before the command";

    const QImage model = drawingTabPicture(child, 0);
    EXPECT_GT(redPixels(model), 50) << QString::fromStdWString(frame->commandDialog->model().history).toStdString();
    EXPECT_EQ(frame->currentView, first.view);
}

// The layout tab clicked and the status bar's MODEL/PAPER toggle clicked at
// once: the layout's viewport is entered, the model view is left alone.
TEST(CommandAfterTabClickOnScreen, TheModelPaperToggleActsOnTheLayoutClicked)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    CChildFrame* child = first.child;
    // A new drawing's Layout1, in paper space with its default viewport.
    CMyView* layout = child->getViewOfTab(1);
    ASSERT_TRUE(waitFor([&] { return layout->isLayout && !layout->viewports().viewportIds.empty(); }));
    ASSERT_TRUE(layout->paperSpaceActive);
    QToolButton* space = frame->statusBar->toggle(TarvexStatusBar::SpaceId);
    ASSERT_NE(space, nullptr);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));

    QTabBar* bar = child->tabView()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    ASSERT_TRUE(activationPending(*child, layout));
    QTest::mouseClick(space, Qt::LeftButton);
    EXPECT_TRUE(activationPending(*child, layout)) << "the switch was over before the toggle";

    ASSERT_FALSE(drawingTabPicture(child, 1).isNull());
    EXPECT_FALSE(layout->paperSpaceActive);
    EXPECT_FALSE(first.view->paperSpaceActive);
    EXPECT_EQ(frame->statusBar->elementText(3).toStdString(), "MODEL");
}

const Row Rows[] = {
    {"RibbonButton", Given::RibbonButton},
    {"Typed", Given::Typed},
};

INSTANTIATE_TEST_SUITE_P(Given, CommandAfterTabClick, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
