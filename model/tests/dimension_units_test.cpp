// The measurement text of a style's units: (style variables, measured value)
// -> text, for lengths in every linear unit and angles in every angular one,
// with zeros, signs, rounding steps, the finest fractions and the carries of
// a last place that rounds up into the next unit.

#include "dim_style.h"
#include "dimension_format.h"
#include "dimension_units.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using Variables = std::initializer_list<std::pair<int, double>>;

DimensionFormat formatOf(Variables numbers, std::vector<DimStyleVariable> texts = {})
{
    DimStyle style = DimStyle::makeStandard(1);
    for (const auto& [code, number] : numbers)
        texts.push_back({static_cast<std::int16_t>(code), std::to_wstring(number), number});
    style.setVariables(texts);
    return dimensionFormatOf(style);
}

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c == L'\u00B0' ? std::string("(deg)") : std::string(1, static_cast<char>(c));
    return out;
}

} // namespace

TEST(DimensionUnits, LengthsInEveryLinearUnit)
{
    const struct {
        Variables variables;
        double length;
        std::wstring text;
    } rows[] = {
        // The program's own style: whole numbers as such, else two decimals.
        {{}, 3.0, L"3"},
        {{}, 3.14159, L"3.14"},
        {{{277, 2}, {271, 4}}, 3.14159265, L"3.1416"},
        {{{277, 2}, {271, 2}, {78, 0}}, 0.0, L"0.00"},
        {{{277, 2}, {271, 2}, {78, 8}}, 0.0, L"0"},
        {{{277, 2}, {271, 2}, {78, 0}}, -1.5, L"-1.50"},
        {{{277, 2}, {271, 2}, {78, 0}}, -0.001, L"0.00"},
        {{{277, 6}, {271, 1}, {78, 0}}, 2.26, L"2.3"},
        // Rounded to the step first, then written in the decimals.
        {{{271, 2}, {78, 0}, {45, 0.25}}, 3.1416, L"3.25"},
        {{{271, 2}, {78, 0}, {45, 0.5}}, 3.2, L"3.00"},
        {{{271, 0}, {78, 0}, {45, 5}}, 12.4, L"10"},
        {{{271, 2}, {78, 0}, {144, 2}}, 1.5, L"3.00"},
        // Scientific.
        {{{277, 1}, {271, 2}}, 1234.5, L"1.23E+03"},
        {{{277, 1}, {271, 3}}, 0.0, L"0.000E+00"},
        // Engineering: feet and decimal inches; the low bits of DIMZIN say
        // which zero feet and inches show.
        {{{277, 3}, {271, 2}, {78, 0}}, 186.5, L"15'-6.50\""},
        {{{277, 3}, {271, 2}, {78, 0}}, 12.0, L"1'"},
        {{{277, 3}, {271, 2}, {78, 1}}, 12.0, L"1'-0.00\""},
        {{{277, 3}, {271, 2}, {78, 0}}, 6.0, L"6.00\""},
        {{{277, 3}, {271, 2}, {78, 2}}, 6.0, L"0'-6.00\""},
        {{{277, 3}, {271, 2}, {78, 3}}, 24.0, L"2'-0.00\""},
        {{{277, 3}, {271, 2}, {78, 0}}, 0.0, L"0.00\""},
        {{{277, 3}, {271, 2}, {78, 0}}, 11.999, L"1'"},
        {{{277, 3}, {271, 2}, {78, 8}}, 30.5, L"2'-6.5\""},
        // Architectural: feet and fractional inches in 1/2^DIMDEC steps,
        // stacked, diagonal or inline as DIMFRAC says.
        {{{277, 4}, {271, 4}, {276, 2}, {78, 0}}, 15.5, L"1'-3 1/2\""},
        {{{277, 4}, {271, 4}, {276, 0}, {78, 0}}, 15.5, L"1'-3\\S1/2;\""},
        {{{277, 4}, {271, 4}, {276, 1}, {78, 0}}, 15.5, L"1'-3\\S1#2;\""},
        {{{277, 4}, {271, 6}, {276, 2}, {78, 0}}, 1.0 / 64.0, L"1/64\""},
        {{{277, 4}, {271, 6}, {276, 2}, {78, 0}}, 0.99, L"63/64\""},
        {{{277, 4}, {271, 2}, {276, 0}, {78, 8}}, 48.25, L"4'-0\\S1/4;\""},
        {{{277, 4}, {271, 2}, {276, 1}, {78, 2}}, 0.75, L"0'-0\\S3#4;\""},
        {{{277, 4}, {271, 4}, {276, 2}, {78, 0}}, 11.999, L"1'"},
        {{{277, 4}, {271, 4}, {276, 2}, {78, 1}}, 11.999, L"1'-0\""},
        {{{277, 4}, {271, 4}, {276, 2}, {78, 0}}, 0.0, L"0\""},
        {{{277, 4}, {271, 4}, {276, 2}, {78, 0}}, -15.5, L"-1'-3 1/2\""},
        {{{277, 4}, {271, 0}, {276, 2}, {78, 0}}, 35.6, L"3'"},
        // Fractional: whole units and a fraction, no feet.
        {{{277, 5}, {271, 3}, {276, 2}}, 2.375, L"2 3/8"},
        {{{277, 5}, {271, 3}, {276, 1}}, 2.375, L"2\\S3#8;"},
        {{{277, 5}, {271, 3}, {276, 2}}, 0.0, L"0"},
        {{{277, 5}, {271, 2}, {276, 2}}, 1.9, L"2"},
    };
    for (const auto& row : rows) {
        const DimensionFormat f = formatOf(row.variables);
        EXPECT_EQ(narrow(dimensionMeasurementText(row.length, L"", f)), narrow(row.text)) << row.length;
    }
}

TEST(DimensionUnits, PostfixesPlaceTheValueAndTheAlternateValue)
{
    const auto post = [](const wchar_t* primary, const wchar_t* alternate) {
        return std::vector<DimStyleVariable>{{3, primary, 0.0}, {4, alternate, 0.0}};
    };
    const struct {
        std::vector<DimStyleVariable> texts;
        Variables numbers;
        std::wstring prefix;
        std::wstring text;
    } rows[] = {
        {post(L"<> mm", L""), {{271, 0}}, L"", L"25 mm"},
        {post(L" mm", L""), {{271, 0}}, L"", L"25 mm"},
        {post(L"approx. <>", L""), {{271, 0}}, L"R", L"Rapprox. 25"},
        {post(L"<>", L""), {{271, 0}, {71, 1}, {47, 0.5}, {48, 0.5}, {272, 1}}, L"", L"25%%p0.5"},
        {post(L"", L"[] in"), {{271, 0}, {170, 1}, {143, 0.1}, {171, 1}, {78, 0}}, L"", L"25 [2.5 in]"},
        {post(L"", L" in"), {{271, 0}, {170, 1}, {143, 0.1}, {171, 1}, {78, 0}}, L"", L"25 [2.5 in]"},
    };
    for (const auto& row : rows) {
        const DimensionFormat f = formatOf(row.numbers, row.texts);
        EXPECT_EQ(narrow(dimensionMeasurementText(25.0, row.prefix, f)), narrow(row.text));
    }
}

TEST(DimensionUnits, AnglesInEveryAngularUnit)
{
    const struct {
        Variables variables;
        double degrees;
        std::wstring text;
    } rows[] = {
        // The program's own style: whole degrees.
        {{}, 45.4, L"45\u00B0"},
        {{}, 0.0, L"0\u00B0"},
        {{{179, 2}}, 45.0, L"45.00\u00B0"},
        {{{179, -1}, {271, 3}}, 45.0, L"45.000\u00B0"},
        {{{179, 2}, {79, 2}}, 45.0, L"45\u00B0"},
        {{{179, 2}, {79, 1}}, 0.5, L".50\u00B0"},
        {{{179, 1}}, 359.96, L"360.0\u00B0"},
        // Degrees, minutes and seconds; the last place carries upward.
        {{{275, 1}, {179, 0}}, 30.5, L"31\u00B0"},
        {{{275, 1}, {179, 2}}, 30.5, L"30\u00B030'"},
        {{{275, 1}, {179, 4}}, 45.504166666, L"45\u00B030'15\""},
        {{{275, 1}, {179, 2}}, 10.0 + 59.9999 / 60.0, L"11\u00B00'"},
        {{{275, 1}, {179, 4}}, 10.0 + 59.0 / 60.0 + 59.9999 / 3600.0, L"11\u00B00'0\""},
        {{{275, 1}, {179, 6}}, 30.25, L"30\u00B015'0.00\""},
        {{{275, 1}, {179, 2}}, 0.0, L"0\u00B00'"},
        {{{275, 1}, {179, 2}}, -30.5, L"-30\u00B030'"},
        // Grads and radians.
        {{{275, 2}, {179, 2}}, 90.0, L"100.00g"},
        {{{275, 3}, {179, 4}}, 180.0, L"3.1416r"},
        {{{275, 3}, {179, -1}, {271, 2}}, 90.0, L"1.57r"},
    };
    for (const auto& row : rows) {
        const DimensionFormat f = formatOf(row.variables);
        EXPECT_EQ(narrow(dimensionAngleText(row.degrees, f)), narrow(row.text)) << row.degrees;
    }
}
