// A dimension drawn with its style's values: decimals, separator, zero
// suppression, linear factor, tolerances and limits, alternate units, the
// overall scale on every size, suppressed extension lines, radial texts
// kept inside and centre marks.

#include "dimension.h"
#include "dimension_format.h"
#include "point_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr double Pi = 3.141592653589793;

// Sets the kind first and applies the style last: the kind decides how many points
// initDefinitionPoints creates, and applyDimStyle builds from the points and the style's values.
std::unique_ptr<mmDimension> built(int kind, const DimStyle& style, mmPoint p0, mmPoint p1, mmPoint p2,
                                   mmPoint p4, mmPoint p6)
{
    auto d = std::make_unique<mmDimension>();
    d->kind = static_cast<std::int16_t>(kind);
    d->initDefinitionPoints();
    d->P0 = p0;
    d->P1 = p1;
    d->P2 = p2;
    d->P4 = p4;
    d->P6 = p6;
    d->applyDimStyle(style, &glyphTable(), 0.0f);
    return d;
}

// Horizontal, from (0, 0) to (length, 0), its line at y = 5.
std::unique_ptr<mmDimension> linear(double length, const DimStyle& style)
{
    const mmPoint none(0, 0, 0);
    // P4 lies 5 above the second origin, which makes the extension lines vertical and the
    // measurement run along x.
    return built(DimensionLinear, style, none, mmPoint(length, 0, 0), none, mmPoint(length, 5, 0), none);
}

// Centre (0, 0), curve point (radius, 0), text point far above.
std::unique_ptr<mmDimension> radial(int kind, double radius, const DimStyle& style)
{
    const mmPoint none(0, 0, 0);
    const mmPoint centre(0, 0, 0);
    // A diameter is given by two opposite curve points, so P4 mirrors P2 and the centre stays at
    // (0, 0) for both kinds.
    const mmPoint p4 = kind == DimensionDiameter ? mmPoint(-radius, 0, 0) : centre;
    // The text point at y 50 is far beyond the curve, so the text goes outside unless the style
    // keeps it inside.
    return built(kind, style, none, none, mmPoint(radius, 0, 0), p4, mmPoint(0, 50, 0));
}

// Counts by the shown flag, not by the number of lines, because lines that are not needed stay
// present but hidden.
int shownCentreLines(const mmDimension& d)
{
    int shown = 0;
    for (const mmPolyline& line : d.centreLines)
        shown += line.shown ? 1 : 0;
    return shown;
}

} // namespace

// In zeroSuppression the value 4 drops the leading zero, 8 the trailing zeros of the decimals, and
// 12 does both: 0.5 with two decimals becomes ".50", "0.5" or ".5". The number of decimals is held
// between 0 and 8, so 12 gives eight places and -3 none.
TEST(DimensionStyleText, DecimalTexts)
{
    const struct {
        double value;
        int decimals;
        int zeroSuppression;
        wchar_t separator;
        const wchar_t* text;
    } rows[] = {
        {3.14159, 4, 0, L'.', L"3.1416"},
        {3.14159, 2, 0, L',', L"3,14"},
        {3.0, 2, 0, L'.', L"3.00"},
        {3.0, 2, 8, L'.', L"3"},
        {2.5, 4, 8, L'.', L"2.5"},
        {0.5, 2, 4, L'.', L".50"},
        {0.5, 2, 12, L',', L",5"},
        {-0.5, 1, 4, L'.', L"-.5"},
        {-0.001, 2, 0, L'.', L"0.00"},   // no minus on a value that rounds to zero
        {-0.001, 2, 12, L'.', L"0"},     // nor an empty text
        {100.0, 0, 8, L'.', L"100"},     // trailing zeros of a whole number stay
        {1.5, 12, 0, L'.', L"1.50000000"}, // at most eight decimals
        {2.0, -3, 0, L'.', L"2"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dimensionDecimalText(row.value, row.decimals, row.zeroSuppression, row.separator), row.text)
            << row.value << " " << row.decimals << " " << row.zeroSuppression;
}

// A default format writes two decimals but none on a whole number: 3 gives "3", 25.4 gives
// "25.40". Setting decimals and zeroSuppression replaces that rule, so 2.5 with four decimals and
// no suppression gives "2.5000".
TEST(DimensionStyleText, MeasurementTexts)
{
    DimensionFormat four;
    four.decimals = 4;
    four.zeroSuppression = 0;
    // Copied after decimals and zeroSuppression were set, so it differs from four in the separator
    // alone. The copies further down depend on the same order.
    DimensionFormat comma = four;
    comma.decimalSeparator = L',';
    DimensionFormat doubled;
    doubled.linearFactor = 2.0;
    DimensionFormat negativeFactor;
    // The sign of the factor is ignored: 100 * 0.5 = 50.
    negativeFactor.linearFactor = -0.5;
    DimensionFormat zeroFactor;
    // A factor of 0 counts as 1, so the length 100 is written unchanged rather than as 0.
    zeroFactor.linearFactor = 0.0;
    DimensionFormat tolerance;
    tolerance.decimals = 2;
    tolerance.zeroSuppression = 0;
    tolerance.tolerance = true;
    tolerance.tolerancePlus = 0.1;
    tolerance.toleranceMinus = 0.05;
    tolerance.toleranceDecimals = 3;
    DimensionFormat symmetric = tolerance;
    // Equal values collapse into a single plus-minus text, "%%p0.100", instead of two stacked
    // ones.
    symmetric.toleranceMinus = 0.1;
    DimensionFormat bothUp = tolerance;
    // The minus value is subtracted, so a negative one is written with a plus sign: -0.02 becomes
    // "+0.020".
    bothUp.toleranceMinus = -0.02;
    DimensionFormat limits = tolerance;
    // Limits replace the measurement by its two bounds, 10 + 0.1 and 10 - 0.05. They are written
    // with the two decimals of the measurement, not the three of the tolerance.
    limits.limits = true;
    DimensionFormat alternate;
    // The alternate value follows in square brackets: 100 / 25.4 = 3.937, written with two
    // decimals as 3.94.
    alternate.alternateUnits = true;
    alternate.alternateDecimals = 2;
    DimensionFormat commaAlternate = alternate;
    commaAlternate.decimalSeparator = L',';

    const struct {
        double length;
        const wchar_t* prefix;
        // A reference, so the rows do not copy the formats. The rows with DimensionFormat{} bind a
        // temporary, whose life is extended to that of the array because the array is initialised
        // with braces.
        const DimensionFormat& format;
        const wchar_t* text;
    } rows[] = {
        {3.14159, L"", DimensionFormat{}, L"3.14"},
        {3.0, L"", DimensionFormat{}, L"3"},
        {3.14159, L"", four, L"3.1416"},
        {3.14159, L"R", four, L"R3.1416"},
        {3.14159, L"\u00D8", comma, L"\u00D83,1416"},
        {2.5, L"", comma, L"2,5000"},
        {100.0, L"", doubled, L"200"},
        {100.0, L"", negativeFactor, L"50"},
        {100.0, L"", zeroFactor, L"100"},
        {10.0, L"", tolerance, L"10.00\\S+0.100^-0.050;"},
        {10.0, L"", symmetric, L"10.00%%p0.100"},
        {10.0, L"", bothUp, L"10.00\\S+0.100^+0.020;"},
        {10.0, L"", limits, L"\\S10.10^9.95;"},
        {100.0, L"", alternate, L"100 [3.94]"},
        {25.4, L"R", commaAlternate, L"R25,40 [1]"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dimensionMeasurementText(row.length, row.prefix, row.format), row.text) << row.length;
}

// The rules for texts are tested above; this follows them through the build of several kinds. The
// factor of 2 turns the radius 5 into R10, and the diameter is measured from curve point to curve
// point, 10.
TEST(DimensionStyleBuild, EachKindWritesItsMeasurementInTheStylesFormat)
{
    DimStyle fourPlaces = DimStyle::makeStandard(0);
    fourPlaces.decimals = 4;
    fourPlaces.zeroSuppression = 0;
    DimStyle doubled = DimStyle::makeStandard(0);
    doubled.linearFactor = 2.0;
    DimStyle toleranced = DimStyle::makeStandard(0);
    toleranced.tolerance = true;
    toleranced.tolerancePlus = 0.2;
    toleranced.toleranceMinus = 0.2;
    toleranced.toleranceDecimals = 1;
    const mmPoint none(0, 0, 0);

    EXPECT_EQ(linear(3.14159, fourPlaces)->dimText.text, L"3.1416");
    EXPECT_EQ(linear(100.0, doubled)->dimText.text, L"200");
    EXPECT_EQ(radial(DimensionRadius, 5.0, doubled)->dimText.text, L"R10");
    EXPECT_EQ(radial(DimensionDiameter, 5.0, toleranced)->dimText.text, L"\u00D810%%p0.2");
    // The ordinate type keeps its default, which writes the y value of P0: 7, not 12.5.
    const auto ordinate = built(DimensionOrdinate, fourPlaces, mmPoint(12.5, 7, 0), mmPoint(12.5, 20, 0), none,
                                none, mmPoint(12.5, 22, 0));
    EXPECT_EQ(ordinate->dimText.text, L"7.0000");
    // Angles are no lengths: the factor leaves them alone.
    DimStyle angularDoubled = doubled;
    // The arc point is 10 * 0.7071 in x and y, on a radius of 10 at 45 degrees. With the factor
    // applied the text would read 180 instead of 90.
    const auto angular = built(DimensionAngular3Point, angularDoubled, mmPoint(10, 0, 0), mmPoint(0, 10, 0), none,
                               mmPoint(7.071067811865, 7.071067811865, 0), mmPoint(7.071067811865, 7.071067811865, 0));
    EXPECT_EQ(angular->dimText.text, L"90\u00B0");
}

TEST(DimensionStyleBuild, OverallScaleScalesEverySize)
{
    DimStyle style = DimStyle::makeStandard(0);
    style.overallScale = 10.0;
    const auto d = linear(100.0, style);
    EXPECT_EQ(d->dimText.text, L"100");
    // 2.5 * 10. The factor applies to the sizes that are drawn, whereas the measured text above
    // still reads 100.
    EXPECT_DOUBLE_EQ(d->textHeight, 25.0);
    EXPECT_DOUBLE_EQ(d->dimText.height, 25.0);
    // The arrow reaches 25 along the line, the extension line starts 6.25
    // off its origin and runs 12.5 past the line, the text sits 6.25 above it.
    EXPECT_NEAR(d->arrow1.vertices[0].x, 25.0, 1e-9);
    // Half the width of the head: its sides open 10 degrees from the line, as they do at scale 1.
    EXPECT_NEAR(d->arrow1.vertices[0].y - 5.0, 25.0 * std::tan(10.0 * Pi / 180.0), 1e-9);
    expectXY(d->extLine1.vertices[0], 0, 6.25);
    expectXY(d->extLine1.vertices[1], 0, 17.5);
    EXPECT_NEAR(d->dimText.vertices[0].y, 11.25, 1e-9);
    // The middle of the text: line at 5, scaled gap 6.25 and half the scaled height 12.5, together
    // 23.75.
    EXPECT_NEAR(d->P6.y, 5 + 6.25 + 12.5, 1e-9);
    // The style keeps its own sizes; a scale of 0 draws at 1.
    EXPECT_EQ(style.arrowSize, 2.5);
    style.overallScale = 0.0;
    EXPECT_DOUBLE_EQ(linear(100.0, style)->textHeight, 2.5);
}

// Runs through first, second and both suppressed, for a linear and an angular dimension, so a
// swapped pair of flags would show. The dimension line must stay visible throughout.
TEST(DimensionStyleBuild, SuppressedExtensionLinesAreHidden)
{
    const mmPoint none(0, 0, 0);
    for (const auto& [first, second] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        DimStyle style = DimStyle::makeStandard(0);
        style.suppressExtLine1 = first;
        style.suppressExtLine2 = second;
        const auto d = linear(10.0, style);
        EXPECT_EQ(d->extLine1.shown, !first);
        EXPECT_EQ(d->extLine2.shown, !second);
        EXPECT_TRUE(d->dimLine.shown);
        // Legs shorter than the arc radius would have extension lines.
        const auto angular = built(DimensionAngular3Point, style, mmPoint(2, 0, 0), mmPoint(0, 2, 0), none,
                                   mmPoint(7.071067811865, 7.071067811865, 0), mmPoint(7.071067811865, 7.071067811865, 0));
        EXPECT_EQ(angular->extLine1.shown, !first);
        EXPECT_EQ(angular->extLine2.shown, !second);
    }
}

TEST(DimensionStyleBuild, TextInsideSitsOnTheMiddleOfTheRadius)
{
    DimStyle style = DimStyle::makeStandard(0);
    style.textInside = true;
    const auto d = radial(DimensionRadius, 20.0, style);
    // The text length depends on the glyphs, so it is read from the built dimension and the
    // expected start is worked out from it.
    const double L = d->dimText.textLength;
    // Centred on (10, 0), its baseline the gap above the line, no leader.
    expectXY(d->dimText.vertices[0], 10 - L / 2, 0.625);
    // P6 is the middle of the text: the gap 0.625 and half the height 1.25 above the radius line.
    expectXY(d->P6, 10, 0.625 + 1.25);
    EXPECT_FALSE(d->extLine1.shown);
    expectXY(d->arrow1.vertices[1], 20, 0);
    EXPECT_LT(d->arrow1.vertices[0].x, 20.0) << "the arrow points out at the curve";

    style.textInside = false;
    // The same geometry without the flag brings the leader back, which ties its absence above to
    // textInside.
    EXPECT_TRUE(radial(DimensionRadius, 20.0, style)->extLine1.shown) << "the text goes outside";
}

TEST(DimensionStyleBuild, CentreMarksAndLines)
{
    DimStyle style = DimStyle::makeStandard(0);
    EXPECT_EQ(shownCentreLines(*radial(DimensionRadius, 10.0, style)), 0) << "no centre mark in Standard";

    // With the overall scale of 2 the mark reaches 1.5 * 2 = 3 to either side of the centre.
    style.centreMark = 1.5;
    style.overallScale = 2.0;
    const auto mark = radial(DimensionRadius, 10.0, style);
    ASSERT_EQ(shownCentreLines(*mark), 2);
    expectXY(mark->centreLines[0].vertices[0], -3, 0);
    expectXY(mark->centreLines[0].vertices[1], 3, 0);
    expectXY(mark->centreLines[1].vertices[0], 0, -3);
    expectXY(mark->centreLines[1].vertices[1], 0, 3);
    // The extents must include the mark, which is the only part here that reaches down to y -3.
    EXPECT_LE(mark->extent.minY, -3.0);

    // A negative value asks for centre lines in addition to the mark, with its amount as the size:
    // two mark lines and four outer ones, six in all.
    style.centreMark = -1.5;
    // A diameter's centre is the middle of its two curve points.
    const auto lines = radial(DimensionDiameter, 10.0, style);
    ASSERT_EQ(shownCentreLines(*lines), 6);
    // The outer lines start twice the mark's reach from the centre, 3 + 3 = 6, and end one reach
    // beyond the curve, 10 + 3 = 13.
    expectXY(lines->centreLines[2].vertices[0], 6, 0);
    expectXY(lines->centreLines[2].vertices[1], 13, 0);
    expectXY(lines->centreLines[5].vertices[0], 0, -6);
    expectXY(lines->centreLines[5].vertices[1], 0, -13);
    EXPECT_LE(lines->extent.minY, -13.0);

    // A curve within the mark's reach gets the mark alone; a clone keeps the
    // style's format and builds the same.
    const auto small = radial(DimensionRadius, 2.0, style);
    EXPECT_EQ(shownCentreLines(*small), 2);
    auto copy = lines->clone(&glyphTable(), 0.0f);
    auto& copied = static_cast<mmDimension&>(*copy);
    // Building the copy again uses its own format and sizes, since no style is passed; lost values
    // would change the number of lines.
    copied.build(&glyphTable(), 0.0f, 0.0, 0.0);
    EXPECT_EQ(copied.format, lines->format);
    EXPECT_EQ(shownCentreLines(copied), 6);
}
