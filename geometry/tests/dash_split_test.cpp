/*
 * Tests how a segment is cut into dashes and dots, where a positive entry is a dash, a negative
 * one a gap and zero a dot. The pattern is centred, so the two end pieces mirror each other and
 * share what whole repeats leave over. The helper splitAlongX cuts along the x axis, where a
 * piece's x is its distance from the start. The versions for a bare length and for a polyline are
 * compared with the segment version, so its results are the base for both.
 */
#include "dash_split.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Span {
    double from;
    double to;
    bool dot;
};

std::vector<DashPiece> splitAlongX(double len, const std::vector<double>& dashes, double patternLength)
{
    std::vector<DashPiece> pieces;
    splitSegmentIntoDashes(mmPoint(0, 0, 0), mmPoint(len, 0, 0), dashes, patternLength, pieces);
    return pieces;
}

void expectSpans(const std::vector<DashPiece>& pieces, const std::vector<Span>& expected)
{
    // A fatal assertion leaves only this helper, which keeps the loop below from indexing past
    // either list; the calling test goes on.
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_NEAR(pieces[i].from.x, expected[i].from, 1e-9);
        EXPECT_NEAR(pieces[i].to.x, expected[i].to, 1e-9);
        EXPECT_EQ(pieces[i].dot, expected[i].dot);
        EXPECT_EQ(pieces[i].from.y, 0.0);
        EXPECT_EQ(pieces[i].to.y, 0.0);
    }
}

// Pieces of a centred pattern mirror each other about the segment's middle.
void expectSymmetric(const std::vector<DashPiece>& pieces, double len)
{
    const std::size_t n = pieces.size();
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_NEAR(pieces[i].from.x, len - pieces[n - 1 - i].to.x, 1e-9);
        EXPECT_EQ(pieces[i].dot, pieces[n - 1 - i].dot);
    }
}

} // namespace

TEST(DashSplit, DashedSegmentIsCentred)
{
    const auto pieces = splitAlongX(10, {0.5, -0.25}, 0.75);
    // 13 repeats of 0.75 fit into 10 and leave 0.25. Leftover and first dash are shared by the two
    // ends: (0.25 + 0.5) / 2 = 0.375. The gap then ends at 0.625, 12 whole dashes follow, and the
    // last piece runs from 9.625 to 10.
    std::vector<Span> expected{{0, 0.375, false}};
    for (int k = 0; k < 12; ++k)
        expected.push_back({0.625 + 0.75 * k, 1.125 + 0.75 * k, false});
    expected.push_back({9.625, 10, false});
    expectSpans(pieces, expected);
    expectSymmetric(pieces, 10);
}

TEST(DashSplit, DotPatternPlacesDotsAtBothEnds)
{
    const auto pieces = splitAlongX(10, {0, -0.25}, 0.25);
    // Dots at steps of 0.25 from 0 to 9.75 make 40, and one more closes the segment at 10.
    ASSERT_EQ(pieces.size(), 41u);
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_TRUE(pieces[i].dot);
        EXPECT_NEAR(pieces[i].from.x, 0.25 * static_cast<double>(i), 1e-9);
        EXPECT_EQ(pieces[i].from.x, pieces[i].to.x);
    }
    EXPECT_TRUE(pieces.back().dot);
    EXPECT_EQ(pieces.back().from.x, 10.0);
    EXPECT_EQ(pieces.back().to.x, 10.0);
}

TEST(DashSplit, OpeningAdjustments)
{
    struct Case {
        const char* name;
        std::vector<double> dashes;
        double patternLength;
        double len;
        std::vector<Span> expected;
        bool symmetric;
    };
    // In the first case two repeats take 4 of 5, and (1 + 1) / 2 = 1 for each end. In the second
    // three repeats take 9 of 10, which again gives ends of 1.
    const std::vector<Case> cases{
        {"long dash widens the ends", {1, -1}, 2, 5, {{0, 1, false}, {2, 3, false}, {4, 5, false}}, true},
        {"tail longer than the leftover",
         {1, -2},
         3,
         10,
         {{0, 1, false}, {3, 4, false}, {6, 7, false}, {9, 10, false}},
         true},
        // Leading gap, leftover kept as it is; the loop ends on a gap and the
        // closing dash covers the rest. Only the end pieces mirror each other.
        {"leading gap",
         {-0.5, 0.1, -0.1},
         0.7,
         7.4,
         {{0, 0.15, false}, {0.75, 0.85, false}, {1.45, 1.55, false}, {2.15, 2.25, false},
          {2.85, 2.95, false}, {3.55, 3.65, false}, {4.25, 4.35, false}, {4.95, 5.05, false},
          {5.65, 5.75, false}, {6.35, 6.45, false}, {7.05, 7.15, false}, {7.25, 7.4, false}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = splitAlongX(c.len, c.dashes, c.patternLength);
        expectSpans(pieces, c.expected);
        if (c.symmetric)
            expectSymmetric(pieces, c.len);
    }
}

TEST(DashSplit, SolidOrEmptyResults)
{
    struct Case {
        const char* name;
        std::vector<double> dashes;
        double patternLength;
        double len;
        std::vector<Span> expected;
    };
    // A segment no longer than the pattern becomes one solid piece, even if the entries are only
    // gaps or dots. On a longer one, gaps alone yield nothing at all. The given pattern length
    // does not rescue an empty or all zero list: 0.5 is passed, yet the result is solid.
    const std::vector<Case> cases{
        {"shorter than the pattern", {0.5, -0.25}, 0.75, 0.5, {{0, 0.5, false}}},
        {"as long as the pattern", {0.5, -0.25}, 0.75, 0.75, {{0, 0.75, false}}},
        {"dots on a short segment", {0, -1}, 1, 1, {{0, 1, false}}},
        {"gaps only on a short segment", {-1}, 1, 0.5, {{0, 0.5, false}}},
        {"gaps only", {-0.5, -0.25}, 0.75, 10, {}},
        // A pattern without length would never advance: drawn solid.
        {"no entries", {}, 0.5, 10, {{0, 10, false}}},
        {"zero sum", {0, 0}, 0.5, 10, {{0, 10, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSpans(splitAlongX(c.len, c.dashes, c.patternLength), c.expected);
    }
}

TEST(DashSplit, LengthIsCutLikeASegmentOfThatLength)
{
    struct Case {
        const char* name;
        std::vector<double> dashes;
        double patternLength;
        double len;
    };
    const std::vector<Case> cases{
        {"dash first", {0.5, -0.25}, 0.75, 10},
        {"dot first", {0, -1}, 1, 7.3},
        {"gap first", {-0.2, 0.5, -0.3, 0, -0.3}, 1.3, 12.1},
        {"dash closes the walk", {3, -0.5}, 3.5, 6.2},
        {"solid: not longer than the pattern", {0.5, -0.25}, 0.75, 0.5},
        {"gaps only", {-0.5, -0.25}, 0.75, 10},
        {"tiny pattern cut off by the visit limit", {0.001, -0.001}, 0.002, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DashSpan> spans;
        splitLengthIntoDashes(c.len, c.dashes, c.patternLength, spans);
        const auto pieces = splitAlongX(c.len, c.dashes, c.patternLength);
        ASSERT_EQ(spans.size(), pieces.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            // Spans are fractions of the length, pieces are coordinates. The exact comparison
            // requires both functions to cut at the same values, with no tolerance for a differing
            // order of arithmetic.
            EXPECT_EQ(spans[i].from, pieces[i].from.x / c.len);
            EXPECT_EQ(spans[i].to, pieces[i].to.x / c.len);
            EXPECT_EQ(spans[i].dot, pieces[i].dot);
        }
    }
}

TEST(DashSplit, LengthEndsAreExactlyZeroAndOne)
{
    // A length that is not finite stays one solid piece over the whole of it.
    for (double len : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 0.0}) {
        std::vector<DashSpan> spans;
        splitLengthIntoDashes(len, {0.5, -0.25}, 0.75, spans);
        ASSERT_EQ(spans.size(), 1u) << len;
        EXPECT_EQ(spans[0].from, 0.0) << len;
        EXPECT_EQ(spans[0].to, 1.0) << len;
        EXPECT_FALSE(spans[0].dot) << len;
    }
    std::vector<DashSpan> dots;
    // 1.1 does not divide 3, yet the outer dots must land on exactly 0 and 1, not merely near
    // them.
    splitLengthIntoDashes(3.0, {0, -1.1}, 1.1, dots);
    ASSERT_GE(dots.size(), 2u);
    EXPECT_EQ(dots.front().from, 0.0);
    EXPECT_EQ(dots.back().to, 1.0);
}

TEST(DashSplit, AppendsToExistingPieces)
{
    // One piece is already there, and the cut of length 10 adds 14, so the first new one is at
    // index 1.
    std::vector<DashPiece> pieces(1);
    splitSegmentIntoDashes(mmPoint(0, 0, 0), mmPoint(10, 0, 0), {0.5, -0.25}, 0.75, pieces);
    EXPECT_EQ(pieces.size(), 15u);
    EXPECT_EQ(pieces[1].from.x, 0.0);
}

TEST(DashSplit, FollowsThreeDimensionalSegment)
{
    // Length 10 along (0.6, 0, 0.8).
    std::vector<DashPiece> pieces;
    // The direction is (6, 0, 8) / 10, so distances along the segment scale by 0.6 in x and 0.8 in
    // z; the cuts are those of the plain length 10.
    splitSegmentIntoDashes(mmPoint(1, 2, 3), mmPoint(7, 2, 11), {0.5, -0.25}, 0.75, pieces);
    ASSERT_EQ(pieces.size(), 14u);
    EXPECT_NEAR(pieces[0].to.x, 1 + 0.6 * 0.375, 1e-12);
    EXPECT_NEAR(pieces[0].to.z, 3 + 0.8 * 0.375, 1e-12);
    EXPECT_NEAR(pieces[1].from.z, 3 + 0.8 * 0.625, 1e-12);
    for (const DashPiece& p : pieces)
        EXPECT_EQ(p.from.y, 2.0);
    // The last piece must end on the given end point exactly, without rounding from the walk.
    EXPECT_EQ(pieces.back().to.x, 7.0);
    EXPECT_EQ(pieces.back().to.z, 11.0);
}

TEST(DashSplit, TinyPatternIsCutOffAfterVisitLimit)
{
    const double len = 1000;
    {
        SCOPED_TRACE("dashes: the rest is drawn solid");
        // Unlimited, this would take 500000 repeats of the pattern. The cap on visits bounds the
        // output, and one closing dash covers what was not walked, more than 900 of the 1000.
        const auto pieces = splitAlongX(len, {0.001, -0.001}, 0.002);
        ASSERT_GT(pieces.size(), 2u);
        EXPECT_LE(pieces.size(), 10001u);
        const DashPiece& last = pieces.back();
        EXPECT_FALSE(last.dot);
        EXPECT_EQ(last.to.x, len);
        EXPECT_GT(last.to.x - last.from.x, 900.0);
    }
    {
        SCOPED_TRACE("dots: ends with the dot at the end point");
        const auto pieces = splitAlongX(len, {0, -0.001}, 0.001);
        EXPECT_LE(pieces.size(), 10001u);
        EXPECT_TRUE(pieces.back().dot);
        EXPECT_EQ(pieces.back().from.x, len);
        EXPECT_LT(pieces[pieces.size() - 2].from.x, 10.0);
    }
}

TEST(DashSplit, HugeSegmentStaysWithinItsEnds)
{
    // More whole repeats than an int holds.
    const double len = 1e12;
    const auto pieces = splitAlongX(len, {0.5, -0.25}, 0.75);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces.front().from.x, 0.0);
    // Doubles near 1e12 are about 0.00012 apart, so the leftover, and with it the first dash, is
    // only known that coarsely.
    EXPECT_NEAR(pieces.front().to.x, 0.375, 1e-3);
    EXPECT_EQ(pieces.back().to.x, len);
    double previous = 0.0;
    for (const DashPiece& p : pieces) {
        EXPECT_GE(p.from.x, previous);
        EXPECT_GE(p.to.x, p.from.x);
        EXPECT_LE(p.to.x, len);
        previous = p.to.x;
    }
}

TEST(DashSplit, PolylineSegmentsAreIndependent)
{
    mmPointList chain;
    chain.append(mmPoint(0, 0, 0));
    chain.append(mmPoint(10, 0, 0));
    chain.append(mmPoint(10, 4, 0));

    std::vector<DashPiece> pieces;
    splitPolylineIntoDashes(chain, {0.5, -0.25}, 0.75, pieces);

    std::vector<DashPiece> expected;
    splitSegmentIntoDashes(chain[0], chain[1], {0.5, -0.25}, 0.75, expected);
    const std::size_t firstCount = expected.size();
    splitSegmentIntoDashes(chain[1], chain[2], {0.5, -0.25}, 0.75, expected);

    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].from.x, expected[i].from.x);
        EXPECT_EQ(pieces[i].from.y, expected[i].from.y);
        EXPECT_EQ(pieces[i].to.x, expected[i].to.x);
        EXPECT_EQ(pieces[i].to.y, expected[i].to.y);
    }
    // The second segment starts afresh, centred on its own length of 4.
    EXPECT_EQ(pieces[firstCount].from.y, 0.0);
    // Five repeats take 3.75 of 4, which leaves 0.25 and again an end of (0.25 + 0.5) / 2.
    EXPECT_NEAR(pieces[firstCount].to.y, 0.375, 1e-12);
    EXPECT_EQ(pieces.back().to.y, 4.0);
}

TEST(DashSplit, ShortPointListsGiveNothing)
{
    std::vector<DashPiece> pieces;
    // Without a pair of points there is no segment, so neither call adds a piece.
    splitPolylineIntoDashes(mmPointList(), {0.5, -0.25}, 0.75, pieces);
    mmPointList single;
    single.append(mmPoint(1, 1, 0));
    splitPolylineIntoDashes(single, {0.5, -0.25}, 0.75, pieces);
    EXPECT_TRUE(pieces.empty());
}
