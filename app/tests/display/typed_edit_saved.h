#pragma once

// One selection edit typed into the running program on a drawing ezdxf
// makes, saved with Ctrl+S and checked by ezdxf against the made drawing.
#include "../../../command/tests/edit_kind_scripts.h"

#include "ctrl_s_save.h"
#include "first_view.h"
#include "running_program.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Opens a copy of the drawing the make script writes, selects everything
// with Ctrl+A, types the row's lines and saves; the check script, given the
// made and the saved drawing and the row's arguments, must print "ok".
inline void expectTypedEditSaved(AppFixture& run, const char* makeScript, const EditRow& row,
                                 const char* checkScript)
{
    const std::string made = run.files.file("made.dxf");
    const std::string edited = run.files.file("edited.dxf");
    const std::string makePath = run.files.file("make.py");
    std::ofstream(makePath) << makeScript;
    ASSERT_EQ(pythonScriptPrints(makePath, "'" + made + "'"), "");
    std::filesystem::copy_file(made, edited);

    FirstView shown;
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, edited, frame, shown));
    QWidget* viewWidget = shown.widget;
    viewWidget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    for (const wchar_t* line : row.lines)
        enterLine(frame, viewWidget, QString::fromWCharArray(line));
    ASSERT_EQ(shown.view->commandId, 0);
    saveWithCtrlS(run, frame, viewWidget, shown.child->document());

    const std::string checkPath = run.files.file("check.py");
    std::ofstream(checkPath) << checkScript;
    EXPECT_EQ(pythonScriptPrints(checkPath, "'" + made + "' '" + edited + "'" + editRowArguments(row)), "ok");
}
