/*
 * Checks how a dash pattern becomes pixel pieces within a span. Patterns are in units of eight
 * pixels, with positive dashes, negative gaps and zero for a dot, and the pieces are cut at the
 * span's limit.
 */
#include "linetype_sample.h"

#include <gtest/gtest.h>

namespace {

// Builds a regular row of pieces, the last cut at the limit: 2, 6, 4, 88 gives 2..6, 8..12 and so
// on up to 86..88.
std::vector<SamplePiece> expectedPieces(int first, int period, int width, int limit)
{
    std::vector<SamplePiece> pieces;
    for (int x = first; x < limit; x += period)
        pieces.push_back({x, std::min(x + width, limit)});
    return pieces;
}

} // namespace

TEST(LineTypeSample, DashesGapsAndDotsInEightPixelsPerUnit)
{
    struct Case {
        const char* what;
        std::vector<double> dashes;
        std::vector<SamplePiece> pieces;
    };
    const Case cases[] = {
        {"dash 0.5, gap 0.25", {0.5, -0.25}, expectedPieces(2, 6, 4, 88)},
        {"dot, gap 0.25", {0.0, -0.25}, expectedPieces(2, 4, 2, 88)},
        {"continuous", {}, {{2, 88}}},
        {"one long dash is cut at the limit", {20.0}, {{2, 88}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineTypeSamplePieces(c.dashes, LayerCellSampleSpan), c.pieces) << c.what;
    // Every piece ends inside the span.
    for (const SamplePiece& p : lineTypeSamplePieces({0.5, -0.25}, LayerCellSampleSpan))
        EXPECT_LE(p.x2, 88);
}

TEST(LineTypeSample, PatternTooFineToMoveStillReachesItsLimit)
{
    for (const std::vector<double>& dashes : {std::vector<double>{0.01, -0.01}, std::vector<double>{-0.1},
                                              std::vector<double>{0.1, -0.1, 0.05}}) {
        // Each element is under one pixel, at most 0.1 * 8 = 0.8, so the walk cannot advance. The
        // small count shows that it gives up early.
        const auto pieces = lineTypeSamplePieces(dashes, LayerCellSampleSpan);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.back().x2, 88);
        EXPECT_LT(pieces.size(), 10u);
    }
    // A cycle that moves even a little is walked normally.
    const auto slow = lineTypeSamplePieces({0.01, -0.125}, LayerCellSampleSpan);
    // The gap moves 0.125 * 8 = 1 pixel per cycle, from 2 to 87.
    EXPECT_EQ(slow.size(), 86u);
    EXPECT_EQ(slow.back().x2, 87);
}

TEST(LineTypeSample, ClosedBoxContinuousRunsToItsOwnEnd)
{
    EXPECT_EQ(lineTypeSamplePieces({}, ClosedBoxSampleSpan), (std::vector<SamplePiece>{{5, 94}}));
    // The fifteenth dash starts at 5 + 14 * 6 = 89 and is cut at 91.
    EXPECT_EQ(lineTypeSamplePieces({0.5, -0.25}, ClosedBoxSampleSpan).back(), (SamplePiece{89, 91}));
}
