#pragma once

// Runs a Python script with Debian's interpreter (which has ezdxf) on a file
// and collects what it prints: an independent reader of the files Tarvex
// writes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// True when the build found ezdxf; tests skip otherwise.
inline bool ezdxfAvailable()
{
    return TARVEX_HAVE_EZDXF != 0;
}

// What the shell command prints, standard error included; exitCode gets its
// exit status (-1 when it could not start).
inline std::string runCommandText(const std::string& command, int& exitCode)
{
    std::string text;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return text;
    }
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        text.append(buffer, n);
    exitCode = ::pclose(pipe);
    return text;
}

inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines Debian's Python prints for the arguments (a quoted script and
// its quoted arguments); a run that fails is a test failure showing them.
inline std::vector<std::string> runPythonLines(const std::string& arguments)
{
    const std::string command = std::string("'") + TARVEX_PYTHON + "' " + arguments;
    int exitCode = 0;
    const std::string text = runCommandText(command, exitCode);
    EXPECT_EQ(exitCode, 0) << command << "\n" << text;
    return splitLines(text);
}

// The lines the script printed for the file; exitCode gets the
// interpreter's exit status (0 when it ran through).
inline std::vector<std::string> runEzdxfScript(const std::filesystem::path& folder, const std::string& script,
                                               const std::filesystem::path& dxf, int& exitCode)
{
    const std::filesystem::path scriptPath = folder / "check.py";
    std::ofstream(scriptPath) << script;
    const std::string command =
        std::string("'") + TARVEX_PYTHON + "' '" + scriptPath.string() + "' '" + dxf.string() + "'";
    return splitLines(runCommandText(command, exitCode));
}

// Makes the drawing at dxf with the ezdxf script (which gets the path as
// sys.argv[1]); a script that fails is a fatal test failure showing what it
// printed, so call it inside ASSERT_NO_FATAL_FAILURE.
inline void makeDrawingWithEzdxf(const std::filesystem::path& folder, const std::string& script,
                                 const std::filesystem::path& dxf)
{
    int exitCode = -1;
    const std::vector<std::string> making = runEzdxfScript(folder, script, dxf, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(making);
}
