// Arc angles, the colour index beside a true colour and an ellipse's axis
// ratio, read from a file and saved again: each comes back as the file gave
// it.

#include "opened_drawing.h"
#include "dxf_written_pairs.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of the kind in the saved file, in order.
std::vector<std::vector<WrittenPair>> savedRecords(const std::string& entities, const std::string& kind)
{
    ScopedTempDir env;
    const fs::path input = env.file("in.dxf");
    std::ofstream(input) << "0\nSECTION\n2\nENTITIES\n" << entities << "0\nENDSEC\n0\nEOF\n";
    SavedLineTypes lineTypes;
    OpenedDrawing opened(input);
    EXPECT_TRUE(opened.opened);
    const fs::path output = env.file("out.dxf");
    EXPECT_TRUE(opened.save(output));
    const std::vector<WrittenPair> pairs = splitWrittenPairs(readAll(output));
    std::vector<std::vector<WrittenPair>> records;
    for (long at = findPair(pairs, 0, kind); at >= 0; at = findPair(pairs, 0, kind, static_cast<std::size_t>(at) + 1))
        records.push_back(recordAt(pairs, at));
    return records;
}

} // namespace

TEST(DxfArcAngles, AnArcIsSavedWithTheAnglesTheFileGave)
{
    struct Row {
        const char* start;
        const char* end;
    };
    const Row rows[] = {
        {"10.0", "80.0"},   // plain
        {"302.230953", "30.0"},  // through 0 degrees: held from -57.77
        {"180.0", "0.0"},   // ends on 0
        {"270.0", "90.0"},  // more than half a turn through 0
        {"0.0", "360.0"},   // a whole turn
        {"45.0", "441.749703"},  // an end beyond one turn, as some files give it
        {"350.0", "349.0"}, // nearly a whole turn through 0
    };
    std::ostringstream entities;
    for (const Row& row : rows)
        entities << "0\nARC\n8\n0\n10\n1\n20\n2\n30\n0\n40\n5\n50\n" << row.start << "\n51\n" << row.end << "\n";
    const auto arcs = savedRecords(entities.str(), "ARC");
    ASSERT_EQ(arcs.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(valueOf(arcs[i], 50), rows[i].start);
        EXPECT_EQ(valueOf(arcs[i], 51), rows[i].end);
    }
}

TEST(DxfColourIndex, TheIndexBesideATrueColourIsKept)
{
    struct Row {
        const char* index; // group 62 as read; empty for none
        const char* trueColour; // group 420 as read; empty for none
        const char* savedIndex;
        const char* savedTrueColour;
    };
    const Row rows[] = {
        {"8", "8421504", "8", "8421504"},     // grey: the nearest index is another one
        {"250", "3355443", "250", "3355443"}, // dark grey
        {"1", "16711680", "1", "16711680"},   // the colour the index gives
        {"5", "", "5", ""},                    // an index alone
        {"", "", "", ""},                      // by layer
    };
    std::ostringstream entities;
    for (const Row& row : rows) {
        entities << "0\nLINE\n8\n0\n";
        if (*row.index)
            entities << "62\n" << row.index << "\n";
        if (*row.trueColour)
            entities << "420\n" << row.trueColour << "\n";
        entities << "10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    }
    const auto lines = savedRecords(entities.str(), "LINE");
    ASSERT_EQ(lines.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(valueOf(lines[i], 62), rows[i].savedIndex);
        EXPECT_EQ(valueOf(lines[i], 420), rows[i].savedTrueColour);
    }
}

TEST(DxfEllipseRatio, TheRatioIsSavedSoItReadsBackAsTheSameNumber)
{
    struct Row {
        const char* ratio;
        const char* saved;
    };
    const Row rows[] = {
        {"0.5", "0.5"},                             // six decimals hold it
        {"0.7700123456789012", "0.7700123456789012"},    // they would move the minor axis
        {"0.3333333333333333", "0.3333333333333333"},
        {"1e-06", "1e-06"},                         // the smallest a reader takes
        {"0.0000012345", "1.2345e-06"},
    };
    std::ostringstream entities;
    for (const Row& row : rows)
        entities << "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n40\n" << row.ratio
                 << "\n41\n0\n42\n6.283185307179586\n";
    const auto ellipses = savedRecords(entities.str(), "ELLIPSE");
    ASSERT_EQ(ellipses.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(valueOf(ellipses[i], 40), rows[i].saved);
    }
}
