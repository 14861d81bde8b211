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

// True when the build found ezdxf; tests skip otherwise.
inline bool ezdxfAvailable()
{
    return TARVEX_HAVE_EZDXF != 0;
}

// The lines the script printed for the file; exitCode gets the
// interpreter's exit status (0 when it ran through).
inline std::vector<std::string> runEzdxfScript(const std::filesystem::path& folder, const std::string& script,
                                               const std::filesystem::path& dxf, int& exitCode)
{
    const std::filesystem::path scriptPath = folder / "check.py";
    std::ofstream(scriptPath) << script;
    const std::string command =
        std::string("'") + TARVEX_PYTHON + "' '" + scriptPath.string() + "' '" + dxf.string() + "' 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return lines;
    }
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        text.append(buffer, n);
    exitCode = ::pclose(pipe);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
