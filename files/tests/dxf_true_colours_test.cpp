// The real drawings of the test data that hold true colours, opened and
// saved as Ctrl+S saves them: ezdxf reads back every true colour of their
// layers, entities and viewports. A DWG is held against its DXF twin.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kScripts = TARVEX_TEST_DATA_DIR;

// Whether a DXF has a group code 420 line.
bool holdsTrueColours(const fs::path& dxf)
{
    std::ifstream in(dxf, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 3, "420") == 0 &&
            line.find_first_not_of(" \t\r", first + 3) == std::string::npos)
            return true;
    }
    return false;
}

// The DXF whose true colours the saved file must hold: the file itself, or
// a DWG's twin of the same name; empty when there is none with any.
fs::path colourSource(const fs::path& path)
{
    fs::path source = path;
    if (isDwg(path)) {
        source = fs::path(path).replace_extension(".dxf");
        if (!fs::exists(source))
            return {};
    }
    return holdsTrueColours(source) ? source : fs::path();
}

} // namespace

TEST(DxfTrueColours, EveryTrueColourOfTheRealDrawingsIsSavedAgain)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    SavedLineTypes lineTypes;

    const fs::path listPath = env.file("colours.txt");
    std::ofstream list(listPath);
    const int saved = saveEachDrawing(kTestData, env.path(), list, colourSource);
    list.close();
    ASSERT_GT(saved, 0);

    int exitCode = 0;
    const std::string text = runCommandText(std::string("'") + TARVEX_PYTHON + "' '" + kScripts +
                                                "/true_colour_compare.py' '" + listPath.string() + "'",
                                            exitCode);
    ASSERT_EQ(exitCode, 0) << text;
    std::istringstream lines(text);
    bool finished = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "compared\t" + std::to_string(saved))
            finished = true;
        else
            ADD_FAILURE() << line;
    }
    EXPECT_TRUE(finished) << text;
}
