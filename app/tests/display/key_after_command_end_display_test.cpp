// The first key typed into the view after a command ended by a key in the
// view reaches the command line: PLINE's option letter is not lost.
#include "mouse_on_screen.h"
#include "../app_fixture.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int PlineCommand = 4531;

std::string promptOf(CMainFrame& frame)
{
    return QString::fromStdWString(frame.commandDialog->model().prompt).toStdString();
}

TEST(KeyAfterCommandEndOnScreen, PlinesArcLetterTypedInTheViewIsKept)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 1);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "keys.dxf"));
    CMainFrame* frame = shown.frame;
    CMyView* view = shown.view;
    MouseOnScreen mouse(frame, shown.widget, view);
    QLineEdit* input = frame->commandDialog->inputLine();
    const QPoint centre(shown.widget->width() / 2, shown.widget->height() / 2);

    struct Row {
        const char* name;
        const char* command; // typed before, empty for none
        Qt::Key key;         // then pressed with the pointer over the view
    };
    const Row rows[] = {
        {"ZOOM ended by Enter", "ZOOM", Qt::Key_Return},
        {"ZOOM ended by Esc", "ZOOM", Qt::Key_Escape},
        {"PAN ended by Enter", "PAN", Qt::Key_Return},
        {"Backspace with no command", "", Qt::Key_Backspace},
        {"Enter with no command", "", Qt::Key_Return},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (*row.command) {
            mouse.enter(QString::fromLatin1(row.command));
            ASSERT_NE(view->commandId, 0);
        }
        ASSERT_TRUE(mouse.moveTo(centre + QPoint(30, 30)));
        ASSERT_EQ(frame->focusWidget(), shown.widget);
        pressKey(frame, row.key);
        // Whatever that key ran (Enter alone repeats the last command) is
        // left by Esc in the command line.
        QTest::keyClick(input, Qt::Key_Escape);
        ASSERT_EQ(view->commandId, 0);

        mouse.enter(QStringLiteral("PLINE"));
        ASSERT_EQ(view->commandId, PlineCommand);
        ASSERT_TRUE(mouse.click(centre + QPoint(-100, 40)));
        ASSERT_TRUE(mouse.click(centre + QPoint(60, 40)));
        ASSERT_TRUE(mouse.moveTo(centre + QPoint(60, -40)));
        ASSERT_EQ(frame->focusWidget(), shown.widget);

        typeKeys(frame, QStringLiteral("a"));
        pressKey(frame, Qt::Key_Return);
        EXPECT_EQ(view->commandId, PlineCommand);
        EXPECT_EQ(promptOf(*frame), "Specify endpoint of arc or [Second pt/Line/Close/Exit]: ");
        typeKeys(frame, QStringLiteral("s"));
        pressKey(frame, Qt::Key_Return);
        EXPECT_EQ(view->commandId, PlineCommand);
        EXPECT_EQ(promptOf(*frame), "Specify second point of arc: ");
        QTest::keyClick(input, Qt::Key_Escape);
        ASSERT_EQ(view->commandId, 0);
    }
}

} // namespace
