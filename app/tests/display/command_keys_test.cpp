/*
 * Starts the program and sends it key presses, then checks what reaches the command line model,
 * the view's running command and the saved file. The dynInput setting, written before the start,
 * chooses the route: with 0 typed words show up in the command line's history, with 1 a letter
 * opens an edit box over the view. Both tests wait for the first view before typing. The first
 * also saves and has ezdxf, a separate DXF reader, count the circles.
 */
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "settings_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

const char* const OneCircleDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n100.0\n 21\n50.0\n 31\n0.0\n"
    "  0\nCIRCLE\n  8\n0\n 10\n50.0\n 20\n25.0\n 30\n0.0\n 40\n10.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// The number of CIRCLE entities of model space as ezdxf reads the file.
int circlesByEzdxf(const std::string& path)
{
    // The path stands between single quotes for the shell, so it must not contain one itself.
    // Error output joins the pipe, so a Python traceback lands in the buffer instead of a number.
    const std::string command = std::string("'") + TARVEX_PYTHON +
                                "' -c \"import ezdxf,sys; print(len(ezdxf.readfile(sys.argv[1]).modelspace()"
                                ".query('CIRCLE')))\" '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    // One byte is held back from the read so that the terminator at buffer[n] fits even when the
    // buffer fills.
    char buffer[256] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    buffer[n] = 0;
    ::pclose(pipe);
    // Stays -1 when the output does not begin with a number, so a failed read cannot pass for a
    // file with no circles.
    int count = -1;
    std::sscanf(buffer, "%d", &count);
    return count;
}

TEST(CommandKeysOnScreen, KeysTypedIntoTheWindowReachTheCommandLine)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("drawing.dxf");
    std::ofstream(path) << OneCircleDxf;
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
    CChildFrame* child = shown.child;
    CMyView* view = shown.view;
    CCustomEdit2& line = frame->commandDialog->model();
    EXPECT_NE(line.history.find(L"> MNULOAD\r\nWrong command \"MNULOAD\""), std::wstring::npos);

    QWidget* viewWidget = shown.widget;

    typeKeys(frame, QStringLiteral("foo"));
    pressKey(frame, Qt::Key_Return);
    // The echo keeps the word as typed, while the error line shows it in capitals.
    EXPECT_NE(line.history.find(L"\r\n> foo\r\nWrong command \"FOO\""), std::wstring::npos)
        << QString::fromStdWString(line.history).toStdString();

    viewWidget->setFocus(Qt::OtherFocusReason);
    typeKeys(frame, QStringLiteral("circle"));
    pressKey(frame, Qt::Key_Return);
    EXPECT_EQ(view->commandId, 4561);
    EXPECT_EQ(line.line, L"Specify center point: ");
    viewWidget->setFocus(Qt::OtherFocusReason);
    // Escape comes before any centre is given, so the command ends with its prompt still in the
    // history, followed by the cancel mark.
    pressKey(frame, Qt::Key_Escape);
    EXPECT_EQ(view->commandId, 0);
    EXPECT_NE(line.history.find(L"Specify center point: \r\n> *Cancel*"), std::wstring::npos);

    // The save shortcut belongs to the active window.
    frame->raise();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // The one circle is the one from OneCircleDxf; a circle left by the cancelled command would
    // make it 2.
    EXPECT_EQ(circlesByEzdxf(path), 1) << "the cancelled circle is not saved";
}

TEST(CommandKeysOnScreen, TheFloatingBoxCompletesAndRunsACommand)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 1);
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
    CMyView* view = shown.view;
    QWidget* viewWidget = shown.widget;

    typeKeys(frame, QStringLiteral("l"));
    ASSERT_TRUE(view->commandBoxShown);
    auto* box = qobject_cast<QLineEdit*>(frame->focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), viewWidget);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("LAYER"));
    // The completed part is selected, so the next letter replaces it: "L" plus "i" no longer fits
    // LAYER and completes to LINE.
    EXPECT_EQ(box->selectedText(), QStringLiteral("AYER"));
    typeKeys(frame, QStringLiteral("i"));
    EXPECT_EQ(box->text(), QStringLiteral("LINE"));
    pressKey(frame, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(view->commandId, 4541);
    EXPECT_EQ(frame->commandDialog->model().line, L"Specify first point (pick point or type coordinates): ");
}

} // namespace
