// DWG files of other releases, missing, empty, cut short or damaged: the
// decoder fails (or, for damage it cannot see, decodes whole) without a
// crash, and keeps the version code.

#include "dwg/dwg_decode.h"
#include "dwg/dwg_file.h"
#include "temp_environment.h"
#include "dwg_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Versions and damaged files.

struct VersionCase {
    const char* file;
    int versionCode;
};

class DwgVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DwgVersionTest, FilesOutsideR13ToR2004FailWithTheirVersionCode)
{
    if (!fs::exists(testdata(GetParam().file)))
        GTEST_SKIP() << "test data not found";
    DwgDrawing drawing;
    EXPECT_EQ(ReadDwgFile(testdata(GetParam().file), drawing), -1);
    EXPECT_EQ(drawing.versionCode, GetParam().versionCode);
    EXPECT_TRUE(drawing.objects.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DwgVersionTest,
                         ::testing::Values(VersionCase{"libredwg/2007/Line.dwg", 5},
                                           VersionCase{"libredwg/2010/Line.dwg", 6},
                                           VersionCase{"libredwg/2018/Line.dwg", 0},
                                           VersionCase{"libredwg/r11/entities-2d.dwg", 0},
                                           VersionCase{"libredwg/example_2000.dxf", 0}));

TEST(DwgReadTest, MissingAndEmptyFilesFailWithoutAVersion)
{
    ScopedTempDir folder;
    DwgDrawing drawing;
    drawing.versionCode = 3;
    EXPECT_EQ(ReadDwgFile(folder.file("missing.dwg"), drawing), -1);
    EXPECT_EQ(drawing.versionCode, 0);

    std::ofstream(folder.file("empty.dwg")).close();
    EXPECT_EQ(ReadDwgFile(folder.file("empty.dwg"), drawing), -1);
    EXPECT_EQ(drawing.versionCode, 0);

    // Only the version string of an R2010 file: known version, nothing to decode.
    std::ofstream(folder.file("r2010.dwg")) << "AC1024";
    EXPECT_EQ(ReadDwgFile(folder.file("r2010.dwg"), drawing), -1);
    EXPECT_EQ(drawing.versionCode, 6);
}

// Opens and decodes bytes as a file would be; the drawing keeps the version.
bool decodeBytes(std::vector<uint8_t> bytes, DwgDrawing& drawing)
{
    DwgFile file;
    const bool opened = file.open(std::move(bytes));
    const bool decoded = decodeDwgDrawing(file, drawing);
    return opened && decoded;
}

class DwgDamageTest : public ::testing::TestWithParam<VersionCase> {
protected:
    void SetUp() override
    {
        if (!fs::exists(testdata(GetParam().file)))
            GTEST_SKIP() << "test data not found";
        bytes = fileBytes(testdata(GetParam().file));
        ASSERT_GT(bytes.size(), 1000u);
    }

    std::vector<uint8_t> bytes;
};

TEST_P(DwgDamageTest, TruncatedCopiesKeepTheVersionAndReadInPart)
{
    for (const double fraction : {0.25, 0.5, 0.75}) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * fraction));
        DwgDrawing drawing;
        // R13 to 2000 walk their objects up to the cut; R2004 keeps the
        // objects of the pages before it. Both once the objects have begun:
        // a quarter of the R14 and 2004 files ends before.
        const bool decoded = decodeBytes(cut, drawing);
        const bool partial = fraction > 0.25 || decoded;
        if (GetParam().versionCode == 4 && fraction <= 0.25) {
            EXPECT_FALSE(decoded);
        }
        EXPECT_EQ(decoded, partial) << fraction;
        EXPECT_EQ(drawing.versionCode, GetParam().versionCode) << fraction;
        EXPECT_EQ(drawing.objects.empty(), !partial) << fraction;
        EXPECT_EQ(drawing.layerControl.entries.empty(), !partial) << fraction;
        EXPECT_EQ(drawing.lostParts.empty(), !partial) << fraction;
    }
}

TEST_P(DwgDamageTest, OverwrittenStretchesNeverCrash)
{
    // Stretches of every part of the file overwritten with a pattern:
    // decoding may fail or not, but it ends and leaves a whole or an empty
    // drawing.
    std::mt19937 random(7);
    for (int round = 0; round < 24; ++round) {
        std::vector<uint8_t> damaged = bytes;
        const std::size_t at = random() % damaged.size();
        const std::size_t length = std::min<std::size_t>(1 + random() % 64, damaged.size() - at);
        for (std::size_t i = 0; i < length; ++i)
            damaged[at + i] = static_cast<uint8_t>(random());
        DwgDrawing drawing;
        if (decodeBytes(damaged, drawing))
            EXPECT_FALSE(drawing.layerControl.entries.empty()) << at;
        else
            EXPECT_TRUE(drawing.objects.empty()) << at;
        EXPECT_EQ(drawing.versionCode, GetParam().versionCode) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DwgDamageTest,
                         ::testing::Values(VersionCase{"libredwg/example_r13.dwg", 1},
                                           VersionCase{"libredwg/example_r14.dwg", 2},
                                           VersionCase{"libredwg/example_2000.dwg", 3},
                                           VersionCase{"libredwg/example_2004.dwg", 4}));

// Objects whose bits are changed and whose CRC is made to match again, so
// that the damage reaches the object decoders: they must stay within the
// object and end, whatever the counts and sizes they read.
TEST(DwgDamagedObjectTest, ChangedObjectsWithMatchingCrcNeverCrash)
{
    const fs::path path = testdata("libredwg/example_2000.dwg");
    if (!fs::exists(path))
        GTEST_SKIP() << "test data not found";
    const std::vector<uint8_t> bytes = fileBytes(path);
    DwgFile original;
    ASSERT_TRUE(original.open(bytes));
    std::mt19937 random(11);
    int failures = 0, rounds = 0;
    for (const DwgObjectEntry& entry : original.objects()) {
        const bool decoded = entry.resolvedType == DwgTypeLwPolyline || entry.resolvedType == DwgTypeHatch
                             || entry.resolvedType == DwgTypeSpline || entry.resolvedType == DwgTypeInsert
                             || entry.resolvedType == DwgTypeBlockHeader || entry.resolvedType == DwgTypeLayer
                             || entry.resolvedType == DwgTypeDimensionLinear || entry.resolvedType == DwgTypeMText
                             || entry.resolvedType == DwgTypePolyline2d || entry.resolvedType == DwgTypeBlockControl;
        if (!decoded || entry.size < 4)
            continue;
        for (int round = 0; round < 4; ++round, ++rounds) {
            std::vector<uint8_t> damaged = bytes;
            // Keep the type code: change a byte after it.
            const std::size_t at = entry.offset + 2 + random() % (entry.size - 2);
            damaged[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            const std::size_t end = entry.offset + entry.size;
            const uint16_t crc = dwgCrc16(0xC0C1, damaged.data() + entry.start, end - entry.start);
            damaged[end] = static_cast<uint8_t>(crc & 0xFF);
            damaged[end + 1] = static_cast<uint8_t>(crc >> 8);
            DwgDrawing drawing;
            if (!decodeBytes(damaged, drawing)) {
                ++failures;
                EXPECT_TRUE(drawing.objects.empty());
            }
        }
    }
    EXPECT_GT(rounds, 100);
    EXPECT_GT(failures, 0);
}

TEST(DwgDamagedObjectTest, AnObjectFailingItsCrcFailsTheDrawing)
{
    const fs::path path = testdata("libredwg/example_2000.dwg");
    if (!fs::exists(path))
        GTEST_SKIP() << "test data not found";
    const std::vector<uint8_t> bytes = fileBytes(path);
    DwgFile original;
    ASSERT_TRUE(original.open(bytes));
    for (const int type : {int(DwgTypeLine), int(DwgTypeLayer), int(DwgTypeLwPolyline)}) {
        const auto entry = std::find_if(original.objects().begin(), original.objects().end(),
                                        [&](const DwgObjectEntry& e) { return e.resolvedType == type; });
        ASSERT_NE(entry, original.objects().end());
        std::vector<uint8_t> damaged = bytes;
        damaged[entry->offset + entry->size / 2] ^= 0x10;
        DwgDrawing drawing;
        EXPECT_FALSE(decodeBytes(damaged, drawing)) << type;
        EXPECT_EQ(drawing.versionCode, 3);
    }
}

} // namespace
