#pragma once

// The check after a typed edit of a drawing ezdxf made: the check script
// compares the made drawing with the saved copy under the row's edit.
#include "../../files/tests/ezdxf_runner.h"
#include "edit_kind_scripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Runs the check script on the made and the saved drawing with the row's
// arguments; it must run through and print only "ok".
inline void expectEditRowCheckSaysOk(const std::filesystem::path& folder, const char* checkScript,
                                     const std::filesystem::path& made, const std::filesystem::path& saved,
                                     const EditRow& row)
{
    const std::filesystem::path check = folder / "check.py";
    std::ofstream(check) << checkScript;
    const std::string command = std::string("'") + TARVEX_PYTHON + "' '" + check.string() + "' '" + made.string() +
                                "' '" + saved.string() + "'" + editRowArguments(row);
    int exitCode = -1;
    const std::vector<std::string> lines = splitLines(runCommandText(command, exitCode));
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    EXPECT_EQ(lines, std::vector<std::string>{"ok"});
}
