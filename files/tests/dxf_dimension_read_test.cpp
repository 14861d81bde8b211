/*
 * Checks how the group codes of a DIMENSION record become a drawn dimension, without a drawing
 * file. Each case is a list of code and value pairs that readAndBuildDimension turns into an
 * mmDimension of its own, so the cases share no state and can be reordered or extended freely. The
 * linear cases follow the geometry from the record's points to the ends of the dimension line. The
 * text cases compare what is drawn with what is kept for saving, and the last test follows the
 * text's position from the record to the drawn extent.
 */
#include "dxf_entity_builders.h"

#include "dimension.h"
#include "dimension_record_build.h"
#include "dxf_record_fixtures.h"
#include "glyph_table.h"
#include "layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

using Pairs = DimensionPairs;

// The text and the measured length are separate because the text is rounded: a length of
// 46.7156167 shows as 46.72.
struct LinearCase {
    const char* name;
    Pairs pairs;
    std::wstring text;
    double lineAngle; // degrees, 0 up to 180
    double measured;
};

// The dimension line runs at the record's rotation (0 when it has none; an
// aligned one along its origins), through the record's point 10, between
// the extension lines from the two origins, and its length is the text.
TEST(DxfDimensionRead, LinearLinesRunAtTheRecordsRotation)
{
    // Points 13 and 14 are the extension-line origins and code 50 is the rotation. Only the
    // distance along the line's direction counts: the slanted origins (0, 0) and (42, 9.73) give
    // 42 at rotation 0, not the 43.11 between them, while the aligned case measures the full
    // distance, 50 for 30 across and 40 up.
    const LinearCase cases[] = {
        {"no rotation, point 10 on the first extension line",
         {{70, "32"}, {10, "-21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}, {11, "0"}, {21, "-28"}},
         L"42", 0.0, 42.0},
        {"no rotation, origins at different heights",
         {{70, "32"}, {10, "-30"}, {20, "-40"}, {13, "-30"}, {23, "-5"}, {14, "30"}, {24, "-5"}},
         L"60", 0.0, 60.0},
        {"no rotation, point 10 on the second extension line",
         {{70, "32"}, {10, "90"}, {20, "20"}, {13, "10"}, {23, "10"}, {14, "90"}, {24, "10"}},
         L"80", 0.0, 80.0},
        {"no rotation, slanted origins measure across",
         {{70, "32"}, {10, "0"}, {20, "-10"}, {13, "0"}, {23, "0"}, {14, "42"}, {24, "9.73"}},
         L"42", 0.0, 42.0},
        {"rotation 90",
         {{70, "32"}, {50, "90"}, {10, "45"}, {20, "3"}, {13, "30"}, {23, "3"}, {14, "30"}, {24, "-3"}},
         L"6", 90.0, 6.0},
        {"rotation 30",
         {{70, "32"}, {50, "30.00000000000059"}, {10, "360.3581002235253"}, {20, "44.29130656278148"},
          {13, "330.2890594765795"}, {23, "2.941179455067986"}, {14, "364.4872644138525"}, {24, "37.13938439234094"}},
         L"46.72", 30.0, 46.7156167},
        {"rotation -90 is vertical",
         {{70, "0"}, {50, "-90"}, {10, "12"}, {20, "0"}, {13, "0"}, {23, "0"}, {14, "0"}, {24, "2"}},
         L"2", 90.0, 2.0},
        {"aligned, point 10 on the first extension line",
         {{70, "33"}, {10, "-8"}, {20, "6"}, {13, "0"}, {23, "0"}, {14, "30"}, {24, "40"}},
         L"50", std::atan2(40.0, 30.0) * 180.0 / Pi, 50.0},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = readAndBuildDimension(c.pairs);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimText.text, c.text);
        ASSERT_EQ(d->dimLine.vertices.count, 2);
        const mmPoint a = d->dimLine.vertices[0];
        const mmPoint b = d->dimLine.vertices[1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // The tolerance is wider than for the angles because the expected length of the rotation
        // 30 case is itself rounded to seven decimals.
        EXPECT_NEAR(length, c.measured, 1e-5);
        // The direction in which the line was drawn must not matter. A level line from right to
        // left has 180 degrees, which becomes 540 and then 0; one at -90 becomes 270 and then 90.
        double angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / Pi;
        angle = std::fmod(angle + 360.0, 180.0);
        // Rounding can put a level line a hair below 0, which the step above turns into almost
        // 180; this brings it back next to 0.
        if (angle > 180.0 - 1e-9)
            angle -= 180.0;
        EXPECT_NEAR(angle, c.lineAngle, 1e-9);
        // Level and upright lines are exactly so.
        EXPECT_EQ(a.y == b.y, c.lineAngle == 0.0);
        // Compared exactly on purpose: the cosine of 90 degrees in doubles is about 6e-17, not 0,
        // so an upright line worked out by plain trigonometry could have ends with slightly
        // different x. Lines at other angles must have different values.
        EXPECT_EQ(a.x == b.x, c.lineAngle == 90.0);
        // Each end on the extension line of its origin: square to the line.
        const double ux = (b.x - a.x) / length;
        const double uy = (b.y - a.y) / length;
        // The line starts at the second origin, P1, and ends at the first, P0. The dot product
        // with the unit direction is 0 when an end lies squarely off its origin: in the slanted
        // case the start (42, -10) is (0, -19.73) from P1, and the direction is (-1, 0).
        EXPECT_NEAR((a.x - d->P1.x) * ux + (a.y - d->P1.y) * uy, 0.0, 1e-9);
        EXPECT_NEAR((b.x - d->P0.x) * ux + (b.y - d->P0.y) * uy, 0.0, 1e-9);
    }
}

// The same record keeps its dimension line through point 10.
TEST(DxfDimensionRead, LineGoesThroughPointTen)
{
    const auto d = readAndBuildDimension(
        {{70, "32"}, {10, "-21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}});
    ASSERT_NE(d, nullptr);
    // Point 10 gives only the height, -30; the x values come from the origins, the second one
    // first. That point 10 lies at x -21 does not shorten the line.
    EXPECT_EQ(d->dimLine.vertices[0].x, 21.0);
    EXPECT_EQ(d->dimLine.vertices[0].y, -30.0);
    EXPECT_EQ(d->dimLine.vertices[1].x, -21.0);
    EXPECT_EQ(d->dimLine.vertices[1].y, -30.0);
}

struct TextCase {
    const char* name;
    Pairs pairs;
    std::wstring shown;
    std::wstring kept; // what the dimension keeps for saving
};

// An empty text and bare brackets both mean the measurement alone, so both are kept as empty, but
// a single space is a text of its own and hides the measurement. A radius without a text gets its
// R from the program, while in "R<>" the brackets stand for the bare 5, so the result is R5 and
// not RR5.
TEST(DxfDimensionRead, TextsReplaceTheirBracketsWithTheMeasurement)
{
    // A horizontal linear one 42 long, and a radius of 5.
    const TextCase cases[] = {
        {"no text", {{70, "32"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}}, L"42", L""},
        {"empty text",
         {{70, "32"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}, {1, ""}}, L"42", L""},
        {"one space",
         {{70, "32"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}, {1, " "}}, L" ", L" "},
        {"brackets",
         {{70, "32"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}, {1, "<>"}}, L"42", L""},
        {"brackets and a note",
         {{70, "32"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}, {1, "<> TYP"}},
         L"42 TYP", L"<> TYP"},
        {"plain override",
         {{70, "32"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"}, {24, "0"}, {1, "SEE NOTE"}},
         L"SEE NOTE", L"SEE NOTE"},
        {"radius R<>",
         {{70, "36"}, {10, "30"}, {20, "0"}, {15, "33.53553390593274"}, {25, "-3.535533905932738"},
          {11, "38.69152085208465"}, {21, "-6.039870422635095"}, {1, "R<>"}},
         L"R5", L"R<>"},
        {"radius without text",
         {{70, "36"}, {10, "30"}, {20, "0"}, {15, "33.53553390593274"}, {25, "-3.535533905932738"},
          {11, "38.69152085208465"}, {21, "-6.039870422635095"}},
         L"R5", L""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = readAndBuildDimension(c.pairs);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimText.text, c.shown);
        EXPECT_EQ(d->textOverride, c.kept);
    }
}

// The text stays where the file put it (point 11 its middle), with flag 128
// or without it; the flag itself is kept for the save.
TEST(DxfDimensionRead, UserPlacedTextIsKept)
{
    // Takes the middle of the drawn text's extent, which shows where the text really stands,
    // whereas P6 is only the stored point. The extent is therefore compared within 0.3 and P6
    // exactly.
    const auto middleOf = [](const mmDimension& d) {
        return mmPoint((d.dimText.extent.minX + d.dimText.extent.maxX) / 2.0,
                       (d.dimText.extent.minY + d.dimText.extent.maxY) / 2.0, 0.0);
    };
    // 160 is 128 + 32: the flag for a text placed by the user on top of the 32 that the other
    // records carry.
    const auto placed = readAndBuildDimension({{70, "160"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"},
                                      {24, "0"}, {11, "35"}, {21, "-45"}});
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->userTextPosition);
    EXPECT_EQ(placed->P6.x, 35.0);
    EXPECT_EQ(placed->P6.y, -45.0);
    EXPECT_NEAR(middleOf(*placed).x, 35.0, 0.3);
    EXPECT_NEAR(middleOf(*placed).y, -45.0, 0.3);
    EXPECT_EQ(placed->dimText.text, L"42");

    // The same record without 128: only the flag differs, and the text must still stand at point
    // 11.
    const auto computed = readAndBuildDimension({{70, "32"}, {10, "21"}, {20, "-30"}, {13, "-21"}, {23, "0"}, {14, "21"},
                                        {24, "0"}, {11, "35"}, {21, "-45"}});
    ASSERT_NE(computed, nullptr);
    EXPECT_FALSE(computed->userTextPosition);
    EXPECT_EQ(computed->P6.x, 35.0);
    EXPECT_EQ(computed->P6.y, -45.0);
    EXPECT_NEAR(middleOf(*computed).x, 35.0, 0.3);
    EXPECT_NEAR(middleOf(*computed).y, -45.0, 0.3);

    // 164 is 128 + 32 + 4, where 4 makes it a radius. The text at (20, 10) lies well outside the
    // circle of radius 5, so a text put back near the curve would fail.
    const auto radius = readAndBuildDimension({{70, "164"}, {10, "0"}, {20, "0"}, {15, "5"}, {25, "0"}, {11, "20"}, {21, "10"}});
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->P6.x, 20.0);
    EXPECT_EQ(radius->P6.y, 10.0);
    EXPECT_NEAR(middleOf(*radius).x, 20.0, 0.3);
    EXPECT_NEAR(middleOf(*radius).y, 10.0, 0.3);
}

} // namespace
