#pragma once

// A DWG file opened and saved, and what a show script prints of its DXF
// twin and of the save, as ezdxf reads both.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TwinAndSaveLines {
    std::wstring named; // what the open named as not read or not kept on save
    std::vector<std::string> twin;
    std::vector<std::string> saved;
};

// The script is a file in env; arguments follow the file's path on its
// command line. Under ASSERT_NO_FATAL_FAILURE.
inline void twinAndSaveLines(ScopedTempDir& env, const std::string& script, const char* dwg, const char* twin,
                             const std::string& arguments, TwinAndSaveLines& out)
{
    static int serial = 0;
    SavedLineTypes keep;
    OpenedDrawing opened(testdata(dwg));
    ASSERT_TRUE(opened.opened);
    out.named = opened.named;
    const std::string saved = env.file("saved" + std::to_string(serial++) + ".dxf");
    ASSERT_TRUE(opened.save(saved));
    out.twin = runPythonLines("'" + script + "' '" + testdata(twin).string() + "'" + arguments);
    out.saved = runPythonLines("'" + script + "' '" + saved + "'" + arguments);
}
