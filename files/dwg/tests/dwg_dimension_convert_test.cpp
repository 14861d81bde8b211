/*
 * Builds dimensions from hand-filled DWG records and checks the geometry and text that come out,
 * with no drawing file involved. Both tests fill a record and pass it through one helper, which
 * supplies a standard style and default attributes, so only the record, its type and the extrusion
 * vary. The first covers text placed by the dimension itself, the second text placed by the user,
 * facing up and facing down.
 */
#include "dwg/dwg_convert_builders.h"

#include "dimension.h"
#include "glyph_table.h"
#include "layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Flags of a dimension whose text sits where the dimension puts it, as the
// files of the test data carry them.
constexpr std::uint8_t ComputedText = 11;

EntityHandle<mmDimension> convert(int type, const DwgDimension& dimension, const DwgPoint3& extrusion = {0, 0, 1})
{
    const DimStyle style = DimStyle::makeStandard(0);
    const mmObject attributes;
    return buildDwgDimension(type, dimension, extrusion, attributes, &style, 0, {}, &glyphTable(), 1.0f, 0.0, 0.0);
}

struct Case {
    const char* name;
    int type;
    // p13 and p14 are the measured points; p10 only fixes where the dimension line lies.
    DwgPoint3 p13, p14, p10;
    double rotation; // radians
    // Empty shows the measurement alone; "<>" is replaced by it, so "<> TYP" gives "42 TYP".
    std::wstring userText;
    std::wstring shown;
    mmPoint lineFrom, lineTo; // the dimension line, P4 to P5
};

TEST(DwgDimensionConvert, LinesFollowTheRotationAndTextsTheMeasurement)
{
    // In the aligned case p13 to p14 is (30, 40), length 50, and p10 lies off p13 by (-8, 6), at
    // right angles to it. The same offset from p14 gives the line's start, (22, 46), although the
    // rotation is 0.
    const Case cases[] = {
        {"level, point 10 on the first extension line", DwgTypeDimensionLinear, {-21, 0, 0}, {21, 0, 0},
         {-21, -30, 0}, 0.0, L"", L"42", {21, -30, 0}, {-21, -30, 0}},
        {"upright", DwgTypeDimensionLinear, {30, 3, 0}, {30, -3, 0}, {45, 3, 0}, Pi / 2.0, L"", L"6",
         {45, -3, 0}, {45, 3, 0}},
        {"note after the measurement", DwgTypeDimensionLinear, {-21, 0, 0}, {21, 0, 0}, {21, -30, 0}, 0.0,
         L"<> TYP", L"42 TYP", {21, -30, 0}, {-21, -30, 0}},
        {"aligned, point 10 on the first extension line", DwgTypeDimensionAligned, {0, 0, 0}, {30, 40, 0},
         {-8, 6, 0}, 0.0, L"", L"50", {22, 46, 0}, {-8, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DwgDimension dimension;
        dimension.point13 = c.p13;
        dimension.point14 = c.p14;
        dimension.point10 = c.p10;
        dimension.dimensionRotation = c.rotation;
        dimension.userText = c.userText;
        dimension.flags = ComputedText;
        const auto d = convert(c.type, dimension);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimText.text, c.shown);
        EXPECT_FALSE(d->userTextPosition);
        ASSERT_EQ(d->dimLine.vertices.count, 2);
        // Vertex 0 belongs to point 14 and vertex 1 to point 13, whichever extension line point 10
        // is on.
        EXPECT_NEAR(d->dimLine.vertices[0].x, c.lineFrom.x, 1e-9);
        EXPECT_NEAR(d->dimLine.vertices[0].y, c.lineFrom.y, 1e-9);
        EXPECT_NEAR(d->dimLine.vertices[1].x, c.lineTo.x, 1e-9);
        EXPECT_NEAR(d->dimLine.vertices[1].y, c.lineTo.y, 1e-9);
    }
}

// A dimension facing down (a mirrored block's) holds its text point in its
// plane, x negated; its definition points are world ones.
TEST(DwgDimensionConvert, UserPlacedTextStays)
{
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down ? "facing down" : "facing up");
        DwgDimension dimension;
        dimension.point13 = {-21, 0, 0};
        dimension.point14 = {21, 0, 0};
        dimension.point10 = {21, -30, 0};
        dimension.textMidpoint = {down ? -35.0 : 35.0, -45};
        // Clearing the low bit, 11 to 10, marks the text as placed by the user.
        dimension.flags = ComputedText & ~1;
        const auto d = convert(DwgTypeDimensionLinear, dimension, {0, 0, down ? -1.0 : 1.0});
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->userTextPosition);
        // Facing down, -35 must come back as 35, while y keeps its sign.
        EXPECT_EQ(d->P6.x, 35.0);
        EXPECT_EQ(d->P6.y, -45.0);
        EXPECT_NEAR((d->dimText.extent.minX + d->dimText.extent.maxX) / 2.0, 35.0, 0.3);
        EXPECT_NEAR((d->dimText.extent.minY + d->dimText.extent.maxY) / 2.0, -45.0, 0.3);
    }
}

} // namespace
