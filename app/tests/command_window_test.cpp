/*
 * Types into the command line of a running application and checks what comes back: the history,
 * the prompt in the input line, the view's commandId and the state of the frame. The CommandWindow
 * fixture starts the application and keeps its first drawing window. The input line carries its
 * prompt as part of its text, so an idle line reads "> " and a running command shows its question
 * there.
 */
#include "app_fixture.h"
#include "app_state.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "status_bar.h"

#include <QToolButton>

#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

class CommandWindow : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start());
        frame = app->mainFrame();
        child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
        ASSERT_NE(child, nullptr);
        shell = frame->commandDialog;
        input = shell->inputLine();
    }

    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    CommandWindowShell* shell = nullptr;
    QLineEdit* input = nullptr;
};

// A long line (words, then a path without spaces) wraps at the pane's edge
// instead of running out of sight.
TEST_F(CommandWindow, LongHistoryLinesWrapAtThePanesEdge)
{
    QPlainTextEdit* history = shell->history();
    history->resize(300, 200);
    const QString words = QStringLiteral("Not read: ") + QStringLiteral("ACAD_PROXY_ENTITY ").repeated(12);
    const QString path = QStringLiteral("/home/user/").repeated(12) + QStringLiteral("plan.dxf");
    for (const QString& text : {words, path}) {
        shell->appendHistory(text);
        QCoreApplication::processEvents();
        // findBlock() takes a character position, which lastIndexOf() gives within the same plain
        // text. The last match is the line just appended.
        const QTextBlock shown =
            history->document()->findBlock(static_cast<int>(history->toPlainText().lastIndexOf(text)));
        ASSERT_TRUE(shown.isValid());
        EXPECT_EQ(shown.text(), text);
        EXPECT_GT(shown.layout()->lineCount(), 1) << text.toStdString();
    }
    EXPECT_EQ(history->horizontalScrollBar()->maximum(), 0);
}

TEST_F(CommandWindow, StartUpSendsMnuloadAndTypedLinesAreRouted)
{
    EXPECT_EQ(shell->historyText(), QStringLiteral("\n> MNULOAD\nWrong command \"MNULOAD\""));
    EXPECT_EQ(input->text(), QStringLiteral("> "));
    EXPECT_FALSE(child->document()->isModified());

    QTest::keyClicks(input, QStringLiteral("foo"));
    EXPECT_EQ(input->text(), QStringLiteral("> foo"));
    QTest::keyClick(input, Qt::Key_Return);
    // The echo keeps the typed case, while the reply shows the name in capitals.
    EXPECT_TRUE(shell->historyText().endsWith(QStringLiteral("\n> foo\nWrong command \"FOO\"")));
    EXPECT_EQ(input->text(), QStringLiteral("> "));

    QTest::keyClicks(input, QStringLiteral("circle"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(input->text(), QStringLiteral("Specify center point: "));
    EXPECT_EQ(child->activeView->commandId, 4561);
    // Marked as changed although no point has been given yet.
    EXPECT_TRUE(child->document()->isModified());
    QTest::keyClick(input, Qt::Key_Escape);
    EXPECT_EQ(child->activeView->commandId, 0);
    // Escape moves the open prompt into the history before the cancel line.
    EXPECT_TRUE(shell->historyText().endsWith(QStringLiteral("Specify center point: \n> *Cancel*")));

    QTest::keyClick(input, Qt::Key_Up);
    // Up brings back the latest command, CIRCLE, and not the unknown FOO before it.
    EXPECT_EQ(input->text(), QStringLiteral("> CIRCLE"));
}

TEST_F(CommandWindow, FunctionKeysTurnTheStatusToggles)
{
    QToolButton* osnap = frame->statusBar->toggle(TarvexStatusBar::OsnapId);
    ASSERT_NE(osnap, nullptr);
    // The starting state is not assumed: the first F3 must flip it, the second must restore it.
    const bool before = frame->osnapOn;
    QTest::keyClick(input, Qt::Key_F3);
    EXPECT_NE(frame->osnapOn, before);
    EXPECT_EQ(appState().osnapOn, frame->osnapOn);
    EXPECT_EQ(osnap->isChecked(), frame->osnapOn);
    QTest::keyClick(input, Qt::Key_F3);
    EXPECT_EQ(osnap->isChecked(), before);
}

TEST_F(CommandWindow, TheRecentListIsTheMainFramesOwn)
{
    QTest::keyClicks(input, QStringLiteral("zoom"));
    QTest::keyClick(input, Qt::Key_Return);
    QTest::keyClick(input, Qt::Key_Escape);
    ASSERT_FALSE(frame->recentCommands.empty());
    // The newest command is at the back, stored in capitals; cancelling ZOOM does not remove it.
    EXPECT_EQ(frame->recentCommands.back(), L"ZOOM");
}

} // namespace
