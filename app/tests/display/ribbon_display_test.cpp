#include "../app_fixture.h"
#include "child_frame.h"
#include "circle.h"
#include "drawing_view_widget.h"
#include "entity_types.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "ribbon.h"
#include "status_bar.h"
#include "wait_for.h"

#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Pixels of the screen inside a widget's rectangle.
QImage grabScreen(QWidget* widget, const QRect& local)
{
    QScreen* screen = widget->screen();
    const QPoint origin = widget->mapToGlobal(local.topLeft());
    return screen->grabWindow(0, origin.x(), origin.y(), local.width(), local.height()).toImage();
}

struct Shades {
    int greyFill = 0; // the active tab's grey gradient
    int bright = 0;   // its text
};

Shades countShades(const QImage& image)
{
    Shades shades;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r == g && g == b && r >= 98 && r <= 122)
                ++shades.greyFill;
            if (r > 215 && g > 215 && b > 215)
                ++shades.bright;
        }
    }
    return shades;
}

void clickButton(QToolButton* button)
{
    // The left part: a button with a drop-down keeps its arrow at the right.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 3, button->height() / 2));
    QCoreApplication::processEvents();
}

void typeLine(QLineEdit* input, const QString& text)
{
    input->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(input, text);
    QTest::keyClick(input, Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST(RibbonOnScreen, ShowsItsCategoriesFinishesStartUpAndDrivesCommands)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    ASSERT_NE(frame->ribbonBar, nullptr);
    // The pattern reader's start puts its text up at once.
    EXPECT_EQ(frame->statusBar->extendedText(), QStringLiteral("Initializing..."));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(child, nullptr);
    CMyView* view = child->views[0];
    ASSERT_TRUE(waitFor([&] { return renderState().viewsActivated && view->glReady; }));

    // Timer 1021 ends by taking the text and the progress bar away.
    ASSERT_TRUE(waitFor(
        [&] { return frame->statusBar->extendedText().isEmpty() && !frame->statusBar->progressBar()->isVisible(); },
        30000));

    // The active category's tab is painted in the look's grey with light text;
    // an inactive one has neither fill.
    QTabBar* tabs = frame->ribbonBar->categories()->tabBar();
    ASSERT_EQ(tabs->tabText(0), QStringLiteral("Home"));
    const int area = tabs->tabRect(0).width() * tabs->tabRect(0).height();
    // The screen has the bar once the window system has taken its paint.
    Shades home;
    waitFor([&] {
        home = countShades(grabScreen(tabs, tabs->tabRect(0)));
        return home.greyFill > area / 3 && home.bright > 5;
    });
    const Shades insert = countShades(grabScreen(tabs, tabs->tabRect(1)));
    EXPECT_GT(home.greyFill, area / 3);
    EXPECT_GT(home.bright, 5);
    EXPECT_LT(insert.greyFill, area / 10);

    // A real click on Line starts LINE: the command line asks for a point.
    QLineEdit* input = frame->commandDialog->inputLine();
    auto* line = qobject_cast<QToolButton*>(frame->ribbonBar->button("Home", 32813));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    clickButton(line);
    EXPECT_TRUE(input->text().startsWith(QStringLiteral("Specify first point"))) << input->text().toStdString();
    EXPECT_NE(view->commandId, 0);
    // An empty line ends it.
    typeLine(input, QString());
    ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));

    // Circle, a centre and a radius typed into the command line.
    auto* circleButton = qobject_cast<QToolButton*>(frame->ribbonBar->button("Home", 32817));
    ASSERT_NE(circleButton, nullptr);
    clickButton(circleButton);
    typeLine(input, QStringLiteral("0,0"));
    typeLine(input, QStringLiteral("5"));
    const mmCircle* circle = nullptr;
    for (const auto& entity : child->drawing.model.entities)
        if (entity && !entity->erased && entity->typeCode == EntityTypeCircle)
            circle = static_cast<const mmCircle*>(entity.get());
    ASSERT_NE(circle, nullptr) << QString::fromStdWString(frame->commandDialog->model().history).toStdString();
    EXPECT_DOUBLE_EQ(circle->radius, 5.0);
}

} // namespace
