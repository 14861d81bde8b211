// Every DXF drawing of the test data opened and saved as Ctrl+S saves it,
// then each entity compared with its original in ezdxf: layer, colour, true
// colour, linetype, lineweight, z or elevation, INSERT scales, IMAGE
// rotation and a user-placed dimension text position come back as read.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kScripts = TARVEX_TEST_DATA_DIR;

// (file, property) pairs that keep a difference, each with its reason; a
// pair that stops differing must leave the list.
const std::map<std::pair<std::string, std::string>, std::string> kKnownDifferences = {
    {{"dxf-parser/splines.dxf", "layer"}, "the file has no LAYER table: ezdxf puts its SPLINEs on 0, Tarvex makes "
                                          "their layer PLOTLINES and writes it"},
    {{"ezdxf/valid_lineweights.dxf", "lineweight"}, "10 is no lineweight DXF allows: written as the nearest, 9"},
    {{"ezdxf/POLI-ALL210_12.DXF", "z"}, "polylines in tilted planes are written flattened in world coordinates"},
    {{"skymakerolof-dxf/floorplan.dxf", "scales"}, "references facing down are written in world coordinates: their x "
                                                   "scale mirrored, their z scale turned up"},
};

std::string runCompare(const fs::path& list)
{
    const std::string command = std::string("'") + TARVEX_PYTHON + "' '" + kScripts +
                                "/entity_properties_compare.py' '" + list.string() + "'";
    int exitCode = 0;
    std::string text = runCommandText(command, exitCode);
    EXPECT_EQ(exitCode, 0) << text;
    return text;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        out.push_back(field);
    return out;
}

TEST(DxfEntityPropertiesCorpus, EveryEntityKeepsItsPropertiesThroughASave)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    SavedLineTypes lineTypes;

    const fs::path listPath = env.file("properties.txt");
    std::ofstream list(listPath);
    // The DWG twins' properties are compared by the DWG tests.
    const int saved =
        saveEachDrawing(kTestData, env.path(), list, [](const fs::path& path) { return isDwg(path) ? fs::path() : path; });
    list.close();
    ASSERT_GT(saved, 50);

    std::istringstream lines(runCompare(listPath));
    std::map<std::string, int> counts; // "file property" -> differences
    std::map<std::string, std::string> examples;
    std::set<std::pair<std::string, std::string>> knownSeen;
    bool finished = false;
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = fields(line);
        if (f.size() == 2 && f[0] == "compared") {
            EXPECT_EQ(f[1], std::to_string(saved));
            finished = true;
        }
        if (f.size() != 6 || f[3] == "unpaired")
            continue;
        if (kKnownDifferences.count({f[0], f[3]})) {
            knownSeen.insert({f[0], f[3]});
            continue;
        }
        const std::string key = f[0] + " " + f[3];
        if (counts[key]++ == 0)
            examples[key] = f[1] + " " + f[2] + ": " + f[4] + " -> " + f[5];
    }
    EXPECT_TRUE(finished);
    for (const auto& [key, n] : counts)
        ADD_FAILURE() << key << ": " << n << " entities, e.g. " << examples[key];
    for (const auto& [key, reason] : kKnownDifferences)
        EXPECT_TRUE(knownSeen.count(key) || !fs::exists(kTestData / key.first))
            << "gone, remove it from the list: " << key.first << " " << key.second << " (" << reason << ")";
}

} // namespace
