/*
 * Builds DXF text whose blocks refer to one another so deeply or so often that full expansion
 * would run to millions of entities, and checks that the reader cuts it at its bounds, names the
 * cut and keeps the rest. drawingOfBlocks writes the text around a function that gives each
 * block's content, openTimed reads it against the clock, and expansion() counts what the
 * references came to, for comparison with the kDxfMax limits. Each test holds a SavedLineTypes
 * while it reads, because reading touches a line type list that outlives the drawing.
 */
#include "dxf_open.h"

#include "block.h"
#include "block_expansion.h"
#include "block_ref.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "opened_drawing.h"
#include "process_memory.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Leaves out z, scale and rotation, so the reference takes their defaults. std::to_string gives
// six decimals: 1.0 is written as 1.000000.
std::string insertOf(const std::string& block, double x)
{
    return "0\nINSERT\n8\n0\n2\n" + block + "\n10\n" + std::to_string(x) + "\n20\n0.0\n";
}

// Serves both as the content of the innermost block and as the loose LINE in model space.
const char* const kLine = "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n";

// A drawing of blocks "B0", "B1" ... : block i holds what inner(i) gives;
// model space an INSERT of B0, a LINE and a CIRCLE.
std::string drawingOfBlocks(int count, const std::function<std::string(int)>& inner, bool innerFirst)
{
    std::string text = "0\nSECTION\n2\nBLOCKS\n";
    for (int k = 0; k < count; ++k) {
        // innerFirst puts a block ahead of the one that refers to it: with count 3, k = 0 gives i
        // = 2, so the order is B2, B1, B0. Otherwise each INSERT names a block the file defines
        // only later.
        const int i = innerFirst ? count - 1 - k : k;
        text += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(i) + "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n";
        text += inner(i);
        text += "0\nENDBLK\n";
    }
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    text += insertOf("B0", 0.0);
    text += kLine;
    text += "0\nCIRCLE\n8\n0\n10\n5.0\n20\n5.0\n40\n2.0\n";
    text += "0\nENDSEC\n0\nEOF\n";
    return text;
}

struct Opened {
    DxfReadResult result;
    double seconds = 0.0;
};

Opened openTimed(const fs::path& path, DrawingData& drawing)
{
    const auto start = std::chrono::steady_clock::now();
    // The braces finish the read before seconds is set, so the time covers the read and nothing
    // the caller does with the result.
    Opened opened{readDxfDrawing(path, drawing, defaultDxfHost(), nullptr), 0.0};
    opened.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return opened;
}

std::string notReadText(const DxfReadResult& result)
{
    return QString::fromStdWString(result.notRead.list()).toStdString();
}

} // namespace

TEST(BlockNesting, BlocksNestedTenThousandDeepOpenCutAtTheBoundWithTheRestKept)
{
    ScopedTempDir dir;
    SavedLineTypes keepLineTypes;
    constexpr int depth = 10000;
    // B0 refers to B1 and so on: i = 9998 still gives an INSERT of B9999, and i = 9999 gives the
    // line that ends the chain.
    const auto chain = [](int i) { return i + 1 < depth ? insertOf("B" + std::to_string(i + 1), 1.0) : kLine; };
    for (const bool innerFirst : {false, true}) {
        const fs::path path = fs::path(dir.path()) / (innerFirst ? "inner-first.dxf" : "outer-first.dxf");
        std::ofstream(path) << drawingOfBlocks(depth, chain, innerFirst);

        DrawingData drawing;
        const Opened opened = openTimed(path, drawing);
        ASSERT_TRUE(opened.result.opened());
        EXPECT_LT(opened.seconds, 30.0);
        EXPECT_EQ(drawing.model.entities.size(), 3u) << "the INSERT, the LINE and the CIRCLE";
        // The cut takes references away, not definitions, so the model still has one block for
        // each in the file.
        EXPECT_EQ(drawing.model.blocks.size(), static_cast<std::size_t>(depth));
        const std::string named = notReadText(opened.result);
        EXPECT_NE(named.find("INSERT nested more than 64 deep (first: B"), std::string::npos) << named;
        // expansion gives the number of entities first and the depth second; both must respect
        // their own bound.
        const auto [count, deepest] = expansion(drawing.model.entities);
        EXPECT_LE(deepest, kDxfMaxBlockNesting);
        EXPECT_LE(count, kDxfMaxBlockEntities);

        // What was read saves and opens again.
        const fs::path saved = fs::path(dir.path()) / "saved.dxf";
        std::wstring error;
        ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
        DrawingData reopened;
        ASSERT_TRUE(openTimed(saved, reopened).result.opened());
        EXPECT_EQ(reopened.model.entities.size(), 3u);
    }
}

TEST(BlockNesting, ADoublingTreeOfBlocksOpensCutAtTheBoundWithTheRestKept)
{
    ScopedTempDir dir;
    SavedLineTypes keepLineTypes;
    constexpr int levels = 24;
    // Lines double at each level up: B23 holds 1, B22 reaches 2, B21 reaches 4, and B0 would reach
    // 2^23 = 8388608, all from a file under 30 kB.
    const auto doubling = [](int i) {
        // Both returns must have one type for the lambda's deduced result, hence the std::string
        // around the literal.
        if (i + 1 == levels)
            return std::string(kLine);
        const std::string next = "B" + std::to_string(i + 1);
        return insertOf(next, 0.0) + insertOf(next, 10.0);
    };
    for (const bool innerFirst : {false, true}) {
        const fs::path path = fs::path(dir.path()) / "doubling.dxf";
        std::ofstream(path) << drawingOfBlocks(levels, doubling, innerFirst);
        ASSERT_LT(fs::file_size(path), 30'000u);

        DrawingData drawing;
        // VmHWM is the highest resident memory so far. Where that mark cannot be cleared, it may
        // stem from an earlier test, so the memory check is left out.
        const bool peakCleared = startNewResidentPeak();
        const double before = processStatusMegabytes("VmRSS");
        const Opened opened = openTimed(path, drawing);
        ASSERT_TRUE(opened.result.opened());
        // The cut is foreseen from the block graph: about 1 s and 200 MB
        // here, where copying the cut blocks over again took 26 s and 1 GB.
        EXPECT_LT(opened.seconds, 10.0);
        if (peakCleared) {
            EXPECT_LT(processStatusMegabytes("VmHWM") - before, 500.0);
        }
        EXPECT_EQ(drawing.model.entities.size(), 3u);
        const std::string named = notReadText(opened.result);
        EXPECT_NE(named.find("INSERT making a block of more than 250000 entities (first: B"), std::string::npos)
            << named;
        // Blocks are counted besides model space, since content nested in several blocks is
        // counted again in each of them.
        std::size_t all = 0;
        for (const auto& [id, block] : drawing.model.blocks)
            all += expansion(block->entities).first;
        all += expansion(drawing.model.entities).first;
        EXPECT_LE(all, kDxfMaxExpandedEntities + drawing.model.blocks.size() + 3);
        // The blocks below the cut are read whole; those above it lose their
        // references to the block that would pass the bound, and the
        // reference in model space shows what is left of them.
        std::size_t largest = 0;
        for (const auto& [id, block] : drawing.model.blocks)
            largest = std::max(largest, expansion(block->entities).first);
        // A cut made too early would leave only small blocks and still pass the upper bound, so
        // the largest must come near it.
        EXPECT_GT(largest, 100'000u);
        EXPECT_LT(expansion(drawing.model.entities).first, 1000u);
    }
}

TEST(BlockNesting, ReferencesInTheSheetOfAnotherLayoutCountAgainstTheBoundOnCopies)
{
    ScopedTempDir dir;
    SavedLineTypes keepLineTypes;
    // B0 expands to 2^16 lines and their references, under the bound for
    // one block; forty references to it on a sheet that is not the active
    // one would copy five million entities.
    constexpr int levels = 17;
    const auto doubling = [](int i) {
        if (i + 1 == levels)
            return std::string(kLine);
        const std::string next = "B" + std::to_string(i + 1);
        return insertOf(next, 0.0) + insertOf(next, 10.0);
    };
    std::string text = drawingOfBlocks(levels, doubling, false);
    std::string sheet = "0\nBLOCK\n8\n0\n2\n*Paper_Space0\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n";
    for (int i = 0; i < 40; ++i)
        sheet += insertOf("B0", 100.0 * i);
    sheet += "0\nENDBLK\n";
    // The first ENDSEC closes the BLOCKS section, so the sheet lands there as its last block.
    text.insert(text.find("0\nENDSEC\n"), sheet);
    const fs::path path = fs::path(dir.path()) / "sheets.dxf";
    std::ofstream(path) << text;

    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    const auto start = std::chrono::steady_clock::now();
    const DxfReadResult result = readDxfDrawing(path, drawing, defaultDxfHost(), &layout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(result.opened());
    EXPECT_LT(seconds, 30.0);
    const std::string named = notReadText(result);
    EXPECT_NE(named.find("INSERT beyond 2000000 entities in references (first: B0)"), std::string::npos) << named;
    // The sheet's copies belong to a layout, so model space alone would miss them: every layout is
    // added. The forty references would bring 40 * 65536 = 2621440 lines alone.
    std::size_t copies = expansion(drawing.model.entities).first;
    for (int i = 0; i < drawing.layoutCount(); ++i)
        copies += expansion(drawing.layout(i)->entities).first;
    EXPECT_LE(copies, kDxfMaxExpandedEntities + 3);
    EXPECT_GT(copies, kDxfMaxExpandedEntities / 2) << "the references within the bound are kept";
}
