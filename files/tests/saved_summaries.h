#pragma once

// A real drawing of other programs opened, saved and read back by an
// independent reader: the lines a script prints for the file as it was
// written and as Tarvex saved it.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

inline const std::filesystem::path& testDataFolder()
{
    static const std::filesystem::path folder = TARVEX_TESTDATA_DIR;
    return folder;
}

// The script's lines for the drawing as the other program wrote it and as
// Tarvex saved it.
struct Summaries {
    std::vector<std::string> read;
    std::vector<std::string> saved;
};

inline Summaries summarise(const char* name, const char* script)
{
    Summaries s;
    SavedLineTypes lineTypes;
    ScopedTempDir dir;
    OpenedDrawing opened(testDataFolder() / name);
    EXPECT_TRUE(opened.opened) << name;
    const std::filesystem::path saved = std::filesystem::path(dir.path()) / "saved.dxf";
    EXPECT_TRUE(opened.save(saved)) << name;
    int exitCode = 0;
    s.read = runEzdxfScript(dir.path(), script, testDataFolder() / name, exitCode);
    EXPECT_EQ(exitCode, 0) << name;
    s.saved = runEzdxfScript(dir.path(), script, saved, exitCode);
    EXPECT_EQ(exitCode, 0) << name;
    return s;
}

// Every line the original gives comes back; the saved file may hold more.
inline void expectKept(const Summaries& s, const char* name)
{
    EXPECT_FALSE(s.read.empty()) << name;
    for (const std::string& line : s.read)
        EXPECT_NE(std::find(s.saved.begin(), s.saved.end(), line), s.saved.end()) << name << ": lost " << line;
}
