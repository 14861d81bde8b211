// Real drawings opened and saved as Ctrl+S saves them: every dimension
// variable of their DIMSTYLE entries reads the same in ezdxf from the saved
// file as from the original, where the original leaves one out as the
// format's default it means.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kScripts = TARVEX_TEST_DATA_DIR;

// Drawings by several programs, their styles from bare (a "Standard" with a
// colour alone) to full ones with decimals, separators, centre marks and
// alternate units.
const char* const kDrawings[] = {
    "qcad/flange.dxf",
    "qcad/example01.dxf",
    "netdxf/sample.dxf",
    "libredwg/example_2000.dxf",
    "libredwg/example_r14.dxf",
    "debian/openscad-testing-data/dim-all.dxf",
    "libredwg/example_r13.dxf",
    "libredwg/example_2004.dxf",
    "libredwg/sample_2000.dxf",
    "libredwg/2000/TS1.dxf",
    "libredwg/2000/PolyLine2D.dxf",
    "libredwg/2000/entities-2d.dxf",
    "libredwg/2000/Leader.dxf",
    "libredwg/r14/Leader.dxf",
    "skymakerolof-dxf/floorplan.dxf",
    "dxf-parser/api-cw750-details.dxf",
    "csharp-dwg-lib/sample_AC1015_ascii.dxf",
};

} // namespace

TEST(DxfDimensionStylesSaved, EveryVariableOfTheFilesStylesReadsTheSameAfterASave)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    SavedLineTypes lineTypes;

    const fs::path listPath = env.file("styles.txt");
    std::ofstream list(listPath);
    const auto listed = [](const fs::path& path) {
        const std::string name = fs::relative(path, kTestData).generic_string();
        for (const char* drawing : kDrawings)
            if (name == drawing)
                return path;
        return fs::path();
    };
    const int saved = saveEachDrawing(kTestData, env.path(), list, listed);
    ASSERT_EQ(saved, static_cast<int>(std::size(kDrawings))) << "a listed drawing was not opened and saved";
    list.close();

    const std::vector<std::string> lines =
        runPythonLines("'" + kScripts + "/dimstyle_compare.py' '" + listPath.string() + "'");
    std::vector<std::string> differences;
    int stylesCompared = 0;
    bool finished = false;
    for (const std::string& line : lines) {
        if (line.rfind("styles\t", 0) == 0)
            stylesCompared += std::stoi(line.substr(line.rfind('\t') + 1));
        else if (line == "compared\t" + std::to_string(saved))
            finished = true;
        else
            differences.push_back(line);
    }
    EXPECT_TRUE(finished) << "the comparison did not run through";
    EXPECT_GT(stylesCompared, static_cast<int>(std::size(kDrawings)));
    EXPECT_EQ(differences, std::vector<std::string>{});
}
