/*
 * Checks CalculateInfExtension of TvDbSegment, which pushes both ends of a segment outwards along
 * its plan direction by 4000 pixels turned into drawing units, that is 4000 / scale. Input without
 * a plan direction or a positive scale must return false and still hand back the plain ends.
 */
#include "db_segment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DbSegmentExtension, ReachesFourThousandPixelsPastBothEnds)
{
    struct Case {
        const char* name;
        mmPoint a, b;
        double scale;
        double p1x, p1y, p2x, p2y;
    };
    // Third row: 4000 / 0.5 = 8000 units along (0.6, 0.8) is (4800, 6400), taken from the first
    // end and added to the second.
    const Case cases[] = {
        {"horizontal at 10 px per unit", {10, 10, 0}, {20, 10, 0}, 10.0, -390, 10, 420, 10},
        {"reversed vertical at 1 px per unit", {0, 5, 0}, {0, -5, 0}, 1.0, 0, 4005, 0, -4005},
        {"3-4-5 at 0.5 px per unit", {0, 0, 0}, {3, 4, 0}, 0.5, -4800, -6400, 4803, 6404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmPoint p1, p2;
        ASSERT_TRUE(TvDbSegment(c.a, c.b).CalculateInfExtension(p1, p2, c.scale));
        EXPECT_NEAR(p1.x, c.p1x, 1e-9);
        EXPECT_NEAR(p1.y, c.p1y, 1e-9);
        EXPECT_NEAR(p2.x, c.p2x, 1e-9);
        EXPECT_NEAR(p2.y, c.p2y, 1e-9);
    }
}

TEST(DbSegmentExtension, KeepsTheHeightsOfTheEnds)
{
    mmPoint p1, p2;
    // The reach is 4000 / 4000 = 1 unit in plan, so the rise of 5 does not shorten the step in x.
    ASSERT_TRUE(TvDbSegment({0, 0, 2}, {1, 0, 7}).CalculateInfExtension(p1, p2, 4000.0));
    EXPECT_DOUBLE_EQ(p1.x, -1.0);
    EXPECT_DOUBLE_EQ(p1.z, 2.0);
    EXPECT_DOUBLE_EQ(p2.x, 2.0);
    EXPECT_DOUBLE_EQ(p2.z, 7.0);
}

TEST(DbSegmentExtension, RefusesWhatHasNoDirectionOrNoScale)
{
    struct Case {
        const char* name;
        mmPoint a, b;
        double scale;
    };
    const Case cases[] = {
        {"one point", {3, 3, 0}, {3, 3, 0}, 1.0},
        {"straight up in z only", {3, 3, 0}, {3, 3, 9}, 1.0},
        {"scale 0", {0, 0, 0}, {1, 0, 0}, 0.0},
        {"negative scale", {0, 0, 0}, {1, 0, 0}, -2.0},
        {"scale not a number", {0, 0, 0}, {1, 0, 0}, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to 99 so the checks below prove that a refused call overwrites the outputs.
        mmPoint p1(99, 99, 99), p2(99, 99, 99);
        EXPECT_FALSE(TvDbSegment(c.a, c.b).CalculateInfExtension(p1, p2, c.scale));
        EXPECT_EQ(p1.x, c.a.x);
        EXPECT_EQ(p1.y, c.a.y);
        EXPECT_EQ(p2.x, c.b.x);
        EXPECT_EQ(p2.y, c.b.y);
        EXPECT_TRUE(std::isfinite(p1.x) && std::isfinite(p2.y));
    }
}

} // namespace
