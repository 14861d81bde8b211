// What a drawing of the test data defines but does not use comes back after
// a save: dimension blocks no dimension draws with, and the shape files of
// its STYLE table's shape entries, held against the original by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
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

// A drawing whose BLOCK_RECORD table lists "Empty"; with a BLOCK of that
// name or without one.
void writeBlockRecordDrawing(const fs::path& path, bool withBlock)
{
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
        << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n330\n0\n100\nAcDbSymbolTable\n70\n3\n"
        << "0\nBLOCK_RECORD\n5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Model_Space\n"
        << "0\nBLOCK_RECORD\n5\n1B\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Paper_Space\n"
        << "0\nBLOCK_RECORD\n5\n2A\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\nEmpty\n"
        << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
    if (withBlock)
        out << "0\nBLOCK\n5\n2B\n330\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nEmpty\n70\n0\n"
            << "10\n0.0\n20\n0.0\n30\n0.0\n3\nEmpty\n1\n\n0\nENDBLK\n5\n2C\n330\n2A\n100\nAcDbEntity\n8\n0\n"
            << "100\nAcDbBlockEnd\n";
    out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n30\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
        << "11\n1.0\n21\n1.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n";
}

// A block record without its BLOCK is an empty block of the drawing, which
// a save keeps: nothing to name after the open.
TEST(DxfBlockRecordsWithoutBlock, AreKeptAsEmptyBlocks)
{
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const fs::path without = env.file("without.dxf");
    const fs::path with = env.file("with.dxf");
    writeBlockRecordDrawing(without, false);
    writeBlockRecordDrawing(with, true);
    const struct {
        fs::path file;
        std::set<std::wstring> blocks;
    } rows[] = {
        {without, {L"Empty"}},
        {with, {L"Empty"}},
        {kTestData / "ezdxf/Leica_Disto_S910.dxf", {L"RH", L"SP", L"single_point"}},
    };
    for (const auto& row : rows) {
        if (!fs::exists(row.file))
            continue;
        startSessionLineTypes();
        OpenedDrawing opened(row.file);
        ASSERT_TRUE(opened.opened) << row.file;
        EXPECT_EQ(opened.named.find(L"BLOCK_RECORD without BLOCK"), std::wstring::npos) << row.file;
        std::set<std::wstring> blocks;
        for (const auto& [id, block] : opened.drawing.model.blocks) {
            blocks.insert(block->name);
            EXPECT_TRUE(block->entities.empty()) << row.file;
        }
        EXPECT_EQ(blocks, row.blocks) << row.file;
    }
}

} // namespace
