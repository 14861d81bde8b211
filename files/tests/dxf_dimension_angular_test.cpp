// Angular dimensions between two lines are built over the angle their
// definition points give, the arc through the record's arc point, wherever
// the text point lies.
#include "dimension_record_build.h"
#include "dimension_text_middle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

// Whether the arc's sweep, counter-clockwise from its start, holds the
// direction (degrees) of point (x, y) from its centre.
bool sweepHolds(const mmArc& arc, double x, double y)
{
    double a = std::atan2(y - arc.vertices[0].y, x - arc.vertices[0].x) * 180.0 / Pi - arc.startAngle;
    double sweep = arc.endAngle - arc.startAngle;
    while (a < 0.0)
        a += 360.0;
    while (sweep < 0.0)
        sweep += 360.0;
    return a <= sweep;
}

} // namespace

TEST(DxfDimensionAngular, TwoLineArcRunsThroughItsArcPointOverTheLinesAngle)
{
    const struct {
        const char* name;
        DimensionPairs pairs;
        double arcX, arcY; // group 16
        double sweep;      // degrees between the lines
    } cases[] = {
        // dim-all.dxf: lines at 31 and 90 degrees from (-100, 0), text point
        // left at the origin, text "arc".
        {"text point at the origin",
         {{10, "-100"}, {20, "60"}, {11, "0"}, {21, "0"}, {70, "2"}, {1, "arc"}, {13, "-100"}, {23, "0"},
          {14, "-48.5504244572473453"}, {24, "30.8697453256515857"}, {15, "-100"}, {25, "0"}, {16, "-50"},
          {26, "50"}},
         -50.0, 50.0, 90.0 - std::atan2(30.8697453256515857, 51.4495755427526547) * 180.0 / Pi},
        {"text point inside the angle",
         {{10, "0"}, {20, "10"}, {11, "3"}, {21, "3"}, {70, "2"}, {13, "0"}, {23, "0"}, {14, "10"}, {24, "0"},
          {15, "0"}, {25, "0"}, {16, "4"}, {26, "3"}},
         4.0, 3.0, 90.0},
        {"the opposite angle, through its arc point",
         {{10, "0"}, {20, "10"}, {11, "6"}, {21, "1"}, {70, "2"}, {13, "0"}, {23, "0"}, {14, "10"}, {24, "0"},
          {15, "0"}, {25, "0"}, {16, "-4"}, {26, "-3"}},
         -4.0, -3.0, 90.0},
    };
    for (const auto& c : cases) {
        const auto dimension = readAndBuildDimension(c.pairs);
        ASSERT_TRUE(dimension) << c.name;
        const mmArc& arc = dimension->dimArc;
        ASSERT_GE(arc.vertices.count, 1) << c.name;
        const double radius = std::hypot(c.arcX - arc.vertices[0].x, c.arcY - arc.vertices[0].y);
        EXPECT_NEAR(radius, arc.radius, 1e-6) << c.name << ": the arc misses its arc point";
        EXPECT_TRUE(sweepHolds(arc, c.arcX, c.arcY)) << c.name << ": the arc point lies outside the sweep";
        double sweep = arc.endAngle - arc.startAngle;
        if (sweep < 0.0)
            sweep += 360.0;
        EXPECT_NEAR(sweep, c.sweep, 1e-6) << c.name;
    }
}

TEST(DxfDimensionAngular, WithoutATextPointTheTextSitsOnTheArcAtTheMiddleOfTheAngle)
{
    const struct {
        const char* name;
        DimensionPairs pairs;
        double middle; // degrees: the direction from the vertex halfway through the angle
    } cases[] = {
        // dim-all.dxf's lines at 31 and 90 degrees from (-100, 0), without group 11.
        {"two lines",
         {{10, "-100"}, {20, "60"}, {70, "2"}, {13, "-100"}, {23, "0"}, {14, "-48.5504244572473453"},
          {24, "30.8697453256515857"}, {15, "-100"}, {25, "0"}, {16, "-50"}, {26, "50"}},
         (90.0 + std::atan2(30.8697453256515857, 51.4495755427526547) * 180.0 / Pi) / 2.0},
        {"two lines, the angle across the negative x axis",
         {{10, "-10"}, {20, "1"}, {70, "2"}, {13, "0"}, {23, "0"}, {14, "-10"}, {24, "-1"}, {15, "0"}, {25, "0"},
          {16, "-6"}, {26, "0"}},
         180.0},
        {"three points", {{10, "3"}, {20, "4"}, {70, "5"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"}, {15, "0"},
                          {25, "0"}},
         45.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dimension = readAndBuildDimension(c.pairs);
        ASSERT_TRUE(dimension);
        const mmArc& arc = dimension->dimArc;
        ASSERT_GE(arc.vertices.count, 1);
        const double lift = arc.radius + dimension->textHeight / 2.0 + dimension->textGap;
        const double a = c.middle * Pi / 180.0;
        const TextPoint expected{arc.vertices[0].x + lift * std::cos(a), arc.vertices[0].y + lift * std::sin(a)};
        EXPECT_LE(apart(drawnTextMiddle(*dimension), expected), 1e-6);
        EXPECT_LE(apart({dimension->P6.x, dimension->P6.y}, expected), 1e-6) << "the text point saved";
    }
}
