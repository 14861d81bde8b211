// An unsaved drawing shows "*" after its name in its tab and the window
// title until it is saved, under a new name or under its own.
#include "ctrl_s_save.h"
#include "document.h"
#include "keyboard_typing.h"
#include "running_program.h"
#include "save_as_answer.h"
#include "shown_drawing.h"

#include <QFileInfo>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

QString drawingTabText(CMainFrame* frame)
{
    const QTabBar* bar = frame->mdiArea()->findChild<QTabBar*>();
    return bar && bar->count() > 0 ? bar->tabText(bar->currentIndex()) : QString();
}

TEST(UnsavedMarkOnScreen, TabAndTitleShowUnsavedChangesUntilSaved)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "first.dxf"));
    EXPECT_EQ(shown.frame->windowTitle(), "first.dxf - Tarvex 2017");
    EXPECT_EQ(drawingTabText(shown.frame), "first.dxf");

    for (const char* line : {"LINE", "1,2", "3,4", ""})
        enterTyped(shown.frame, shown.widget, QString::fromLatin1(line));
    EXPECT_TRUE(waitFor([&] { return shown.frame->windowTitle() == "first.dxf* - Tarvex 2017"; }))
        << shown.frame->windowTitle().toStdString();
    EXPECT_EQ(drawingTabText(shown.frame), "first.dxf*");

    // Saved under a new name with Ctrl+Shift+S: the mark goes.
    const QString second = QString::fromStdString(run.files.file("second.dxf"));
    SaveAsAnswer saveAs(second);
    shown.frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.frame, 5000));
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return shown.child->document()->pathName() == second; }));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(shown.frame->windowTitle(), "second.dxf - Tarvex 2017");
    EXPECT_EQ(drawingTabText(shown.frame), "second.dxf");

    // Another edit marks it again; Ctrl+S under its name takes the mark away.
    for (const char* line : {"CIRCLE", "5,5", "2"})
        enterTyped(shown.frame, shown.widget, QString::fromLatin1(line));
    EXPECT_TRUE(waitFor([&] { return drawingTabText(shown.frame) == "second.dxf*"; }))
        << drawingTabText(shown.frame).toStdString();
    EXPECT_EQ(shown.frame->windowTitle(), "second.dxf* - Tarvex 2017");
    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    EXPECT_EQ(shown.frame->windowTitle(), "second.dxf - Tarvex 2017");
    EXPECT_EQ(drawingTabText(shown.frame), "second.dxf");
    EXPECT_EQ(shown.child->document()->pathName(), second);
}

} // namespace
