// An INSERT's attributes moved through the running program: a drawing ezdxf
// made with an INSERT holding two ATTRIBs is opened, Ctrl+A selects it, MOVE
// is typed and Ctrl+S saves; ezdxf finds the ATTRIBs moved with the INSERT.
#include "../../../command/tests/insert_attribute_scripts.h"

#include "ctrl_s_save.h"
#include "running_program.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// What Debian's Python prints running the script file with the arguments.
std::string pythonPrints(const std::string& scriptPath, const std::string& arguments)
{
    const std::string command = std::string("'") + TARVEX_PYTHON + "' '" + scriptPath + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace

TEST(InsertAttributesOnScreen, MovedInsertTakesItsAttributesIntoTheSavedFile)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string made = run.files.file("made.dxf");
    const std::string edited = run.files.file("edited.dxf");
    const std::string makeScript = run.files.file("make.py");
    std::ofstream(makeScript) << MakeInsertWithAttributes;
    ASSERT_EQ(pythonPrints(makeScript, "'" + made + "'"), "");
    std::filesystem::copy_file(made, edited);

    FirstView shown;
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, edited, frame, shown));
    QWidget* viewWidget = shown.widget;
    viewWidget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    const EditRow move = everyKindEdits().front();
    for (const wchar_t* line : move.lines)
        enterLine(frame, viewWidget, QString::fromWCharArray(line));
    ASSERT_EQ(shown.view->commandId, 0);
    saveWithCtrlS(run, frame, viewWidget, shown.child->document());

    const std::string checkScript = run.files.file("check.py");
    std::ofstream(checkScript) << CheckAttributes;
    EXPECT_EQ(pythonPrints(checkScript, "'" + made + "' '" + edited + "'" + editRowArguments(move)), "ok");
}
