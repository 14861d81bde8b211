// What a drawing of the test data defines but does not use comes back after
// a save: dimension blocks no dimension draws with, and the shape files of
// its STYLE table's shape entries, held against the original by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kScripts = TARVEX_TEST_DATA_DIR;

class DxfUnusedRecordsKept : public EzdxfSaveTest {};

TEST_F(DxfUnusedRecordsKept, UnusedBlocksAndShapeFilesOfTheTestDataComeBack)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    const fs::path listPath = env.file("saved.txt");
    std::ofstream list(listPath);
    int saved = 0;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        if (isDwg(path))
            continue;
        startSessionLineTypes();
        OpenedDrawing opened(path);
        if (!opened.opened)
            continue;
        const fs::path once = env.file("saved" + std::to_string(saved++) + ".dxf");
        ASSERT_TRUE(opened.save(once)) << path;
        list << path.string() << "\t" << once.string() << "\t" << fs::relative(path, kTestData).string() << "\n";
    }
    list.close();
    ASSERT_GT(saved, 50);
    const std::vector<std::string> lines =
        runPythonLines("'" + kScripts + "/unused_records_kept.py' '" + listPath.string() + "'");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "checked\t" + std::to_string(saved));
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ADD_FAILURE() << lines[i];
}

} // namespace
