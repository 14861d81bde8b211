/*
 * Checks the text a dimension shows and where that text goes. dimensionShownText is first tested
 * alone with an override, a measurement and its prefix; the Built fixture then sets these up in
 * real dimensions and runs the whole build. Where the user has placed the text, the build must
 * leave P6 alone and arrange the text, and for a radius the leader too, around it.
 */
#include "dimension.h"

#include "glyph_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::wstring Diameter(1, wchar_t(216));

struct ShownTextCase {
    const char* name;
    std::wstring textOverride;
    std::wstring measurement;
    std::wstring prefix;
    std::wstring shown;
};

// The first pair of brackets is replaced by the measurement, which already carries its prefix. A
// prefix written directly before the brackets is therefore not doubled: "4x R<>" gives "4x R5",
// but "R <>" gives "R R5" because of the space. The code %%c counts as the diameter sign in either
// case and stays as written.
TEST(DimensionShownText, OverrideAroundTheMeasurement)
{
    const ShownTextCase cases[] = {
        {"no override", L"", L"42", L"", L"42"},
        {"brackets alone", L"<>", L"42", L"", L"42"},
        {"text after", L"<> TYP", L"42", L"", L"42 TYP"},
        {"text before and after", L"(<>)", L"42", L"", L"(42)"},
        {"plain override", L"SEE NOTE", L"42", L"", L"SEE NOTE"},
        {"one space suppresses", L" ", L"42", L"", L" "},
        {"first brackets only", L"<> / <>", L"42", L"", L"42 / <>"},
        {"radius prefix written", L"R<>", L"R5", L"R", L"R5"},
        {"radius brackets alone", L"<>", L"R5", L"R", L"R5"},
        {"radius with a note", L"<> TYP", L"R5", L"R", L"R5 TYP"},
        {"radius count before", L"4x R<>", L"R5", L"R", L"4x R5"},
        {"diameter sign written", Diameter + L"<>", Diameter + L"28", Diameter, Diameter + L"28"},
        {"diameter code written", L"%%c<>", Diameter + L"28", Diameter, L"%%c28"},
        {"diameter code upper case", L"%%C<> THRU", Diameter + L"28", Diameter, L"%%C28 THRU"},
        {"prefix elsewhere is text", L"R <>", L"R5", L"R", L"R R5"},
        {"angle", L"<> MAX", L"90\u00B0", L"", L"90\u00B0 MAX"},
    };
    for (const ShownTextCase& c : cases)
        EXPECT_EQ(dimensionShownText(c.textOverride, c.measurement, c.prefix), c.shown) << c.name;
}

// A built dimension of the "Standard" style (text height 2.5, gap 0.625).
struct Built {
    mmDimension d;

    Built(int kind, const mmPoint& p0, const mmPoint& p1, const mmPoint& p2, const mmPoint& p4, const mmPoint& p6,
          const std::wstring& textOverride, bool userText)
    {
        // The kind comes before initDefinitionPoints, and override and flag before applyDimStyle,
        // because that call builds with them.
        d.kind = static_cast<std::int16_t>(kind);
        d.initDefinitionPoints();
        d.P0 = p0;
        d.P1 = p1;
        d.P2 = p2;
        d.P4 = p4;
        d.P6 = p6;
        d.textOverride = textOverride;
        d.userTextPosition = userText;
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which GoogleTest
        // does not allow in a constructor.
        EXPECT_TRUE(d.applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 1.0f));
    }

    // Middle of the box around the drawn glyphs. It differs slightly from the nominal middle, so
    // the tests allow 0.3 here while P6 itself is checked far more tightly.
    double textMiddleX() const { return (d.dimText.extent.minX + d.dimText.extent.maxX) / 2.0; }
    double textMiddleY() const { return (d.dimText.extent.minY + d.dimText.extent.maxY) / 2.0; }
};

TEST(DimensionShownText, BuildsShowTheOverride)
{
    const Built linear(DimensionLinear, {0, 0, 0}, {42, 0, 0}, {}, {42, 10, 0}, {}, L"<> TYP", false);
    EXPECT_EQ(linear.d.dimText.text, L"42 TYP");
    const Built radius(DimensionRadius, {}, {}, {5, 0, 0}, {0, 0, 0}, {2, 0, 0}, L"R<>", false);
    EXPECT_EQ(radius.d.dimText.text, L"R5");
    const Built diameter(DimensionDiameter, {}, {}, {14, 0, 0}, {-14, 0, 0}, {0, 0, 0}, L"", false);
    EXPECT_EQ(diameter.d.dimText.text, Diameter + L"28");
}

TEST(DimensionShownText, UserPlacedTextStaysWhereItWasPut)
{
    // Linear: without the flag the text goes to the middle of the line,
    // above it; with it, its middle stays on P6.
    const mmPoint aside(30, 25, 0);
    const Built centred(DimensionLinear, {0, 0, 0}, {42, 0, 0}, {}, {42, 10, 0}, aside, L"", false);
    EXPECT_NEAR(centred.d.P6.x, 21.0, 1e-9);
    // Line at 10, gap 0.625, half the text height 1.25: 11.875.
    EXPECT_NEAR(centred.d.P6.y, 10.0 + 0.625 + 1.25, 1e-9);
    EXPECT_NEAR(centred.textMiddleX(), 21.0, 0.3);
    const Built placed(DimensionLinear, {0, 0, 0}, {42, 0, 0}, {}, {42, 10, 0}, aside, L"", true);
    // Compared exactly, since a point set by the user must come through the build unchanged.
    EXPECT_EQ(placed.d.P6.x, aside.x);
    EXPECT_EQ(placed.d.P6.y, aside.y);
    EXPECT_NEAR(placed.textMiddleX(), aside.x, 0.3);
    EXPECT_NEAR(placed.textMiddleY(), aside.y, 0.3);
    // The dimension line is the same either way.
    EXPECT_EQ(placed.d.P5.x, 0.0);
    EXPECT_EQ(placed.d.P5.y, 10.0);

    // Vertical: the text reads upwards with its middle on P6.
    const Built vertical(DimensionLinear, {0, 0, 0}, {0, 42, 0}, {}, {10, 42, 0}, aside, L"", true);
    EXPECT_EQ(vertical.d.dimText.rotation, 90.0);
    EXPECT_NEAR(vertical.textMiddleX(), aside.x, 0.3);
    EXPECT_NEAR(vertical.textMiddleY(), aside.y, 0.3);

    // Radius off its line: the text stays, the leader reaches the text's
    // near end instead of running a tenth beyond the line.
    const mmPoint far(20, 10, 0);
    const Built moved(DimensionRadius, {}, {}, {5, 0, 0}, {0, 0, 0}, far, L"", false);
    // Proves that the same point is moved without the flag, so the checks below do depend on it.
    EXPECT_NE(moved.d.P6.y, far.y);
    const Built radius(DimensionRadius, {}, {}, {5, 0, 0}, {0, 0, 0}, far, L"", true);
    EXPECT_EQ(radius.d.P6.x, far.x);
    EXPECT_EQ(radius.d.P6.y, far.y);
    EXPECT_NEAR(radius.textMiddleX(), far.x, 0.3);
    EXPECT_NEAR(radius.textMiddleY(), far.y, 0.3);
    ASSERT_TRUE(radius.d.extLine1.shown);
    const mmPoint& leaderEnd = radius.d.extLine1.vertices[1];
    // The leader stops one gap before the text: half the text length and 0.625 to the left of x
    // 20.
    EXPECT_NEAR(leaderEnd.x, far.x - radius.d.dimText.textLength / 2.0 - 0.625, 1e-9);
    EXPECT_NEAR(leaderEnd.y, far.y, 1e-9);
}

} // namespace
