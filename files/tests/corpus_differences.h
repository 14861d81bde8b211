#pragma once

// The verdict on a compare script run over a list of saved drawings: it
// prints "file<TAB>what" per difference and "compared<TAB>n" last.

#include "ezdxf_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Fails the test for a difference of a file not in known (file -> reason),
// for a known file that no longer differs (it must leave the list) and for a
// script that did not run through. Lines without a tab are ezdxf's own notes.
inline void expectOnlyKnownDifferences(const std::filesystem::path& folder, const std::string& script,
                                       const std::filesystem::path& list, const std::filesystem::path& root,
                                       const std::map<std::string, std::string>& known)
{
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(folder, script, list, exitCode);
    if (exitCode != 0 || lines.empty()) {
        ADD_FAILURE() << "the compare did not run through: " << (lines.empty() ? std::string() : lines.back());
        return;
    }
    EXPECT_EQ(lines.back().rfind("compared\t", 0), 0u) << lines.back();
    std::map<std::string, std::vector<std::string>> differences;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        if (tab != std::string::npos)
            differences[lines[i].substr(0, tab)].push_back(lines[i].substr(tab + 1));
    }
    for (const auto& [file, whats] : differences) {
        if (known.count(file))
            continue;
        for (const std::string& what : whats)
            ADD_FAILURE() << file << ": " << what;
    }
    for (const auto& [file, reason] : known)
        EXPECT_TRUE(differences.count(file) || !std::filesystem::exists(root / file))
            << "gone, remove it from the list: " << file << " (" << reason << ")";
}
