/*
 * Runs typed coordinate text through the point parser and checks both the verdict and the numbers.
 * A table drives readPoint over cartesian, polar, relative and direct distance input, with each
 * row naming the form it is read in. The remaining tests cover a direct distance that has no
 * direction, how splitPointText cuts text into parts, and what parsePointText reports through its
 * count. Output variables are preset to values that no result can equal by chance, so a write on a
 * rejected text shows up.
 */
#include "point_input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the grammar table. The expected x, y and z are compared only when accepted is true,
// so the zeros in rejected rows are fillers.
struct PointCase {
    const char* name;
    const wchar_t* text;
    PointForm form;
    bool accepted;
    double x, y, z;
};

// lastPoint (1, 1, 2), cursor at (11, 1): direct distance runs along +x.
const PointCase pointCases[] = {
    {"cartesian", L"3,4", PointForm::Full, true, 3, 4, 0},
    {"three parts", L"3,4,5", PointForm::Full, true, 3, 4, 5},
    {"relative, full form", L"@3,4", PointForm::Full, true, 4, 5, 2},
    {"relative, line form", L"@3,4", PointForm::FullDirectDistance, true, 4, 5, 2},
    {"relative with three parts", L"@3,4,5", PointForm::Full, true, 4, 5, 7},
    // A point is read whole: nothing but blanks may stand before "@".
    {"a letter before @", L"x@3,4", PointForm::Full, false, 0, 0, 0},
    {"a number before @", L"5@10,0", PointForm::Full, false, 0, 0, 0},
    {"a number before a polar @", L"5@10<45", PointForm::Full, false, 0, 0, 0},
    {"a number before @ in the line form", L"5@10", PointForm::FullDirectDistance, false, 0, 0, 0},
    {"two @", L"@@3,4", PointForm::Full, false, 0, 0, 0},
    {"blanks before @", L"  @3,4", PointForm::Full, true, 4, 5, 2},
    {"a letter after @", L"@x3,4", PointForm::Full, false, 0, 0, 0},
    {"a letter before <", L"10x<45", PointForm::Full, false, 0, 0, 0},
    {"a letter after <", L"10<x45", PointForm::Full, false, 0, 0, 0},
    {"a letter after the angle", L"@10<45x", PointForm::Full, false, 0, 0, 0},
    {"a letter before the comma", L"10x,5", PointForm::Full, false, 0, 0, 0},
    {"polar", L"2<90", PointForm::Full, true, 0, 2, 0},
    {"relative polar", L"@2<90", PointForm::Full, true, 1, 3, 2},
    {"relative polar, line form", L"@2<180", PointForm::FullDirectDistance, true, -1, 1, 2},
    {"empty middle part", L"1,,2", PointForm::Full, true, 1, 0, 2},
    {"a part with letters after its number", L"3x,4", PointForm::Full, false, 0, 0, 0},
    {"an angle in minutes", L"2<37d30'", PointForm::Full, false, 0, 0, 0},
    {"a distance with a unit", L"5m", PointForm::FullDirectDistance, false, 0, 0, 0},
    {"blanks after numbers", L"1 ,2 ", PointForm::Full, true, 1, 2, 0},
    {"blanks before numbers", L" 1, 2", PointForm::Full, true, 1, 2, 0},
    {"letters are no number", L"a,b", PointForm::Full, false, 0, 0, 0},
    {"a word is no distance", L"abc", PointForm::FullDirectDistance, false, 0, 0, 0},
    {"inf and nan are words", L"inf,nan", PointForm::Full, false, 0, 0, 0},
    {"decimal point first", L".5,1", PointForm::Full, true, 0.5, 1, 0},
    {"four parts", L"1,2,3,4", PointForm::Full, false, 0, 0, 0},
    {"many parts", L"1,2,3,4,5,6,7,8", PointForm::FullDirectDistance, false, 0, 0, 0},
    {"lone number outside the line form", L"5", PointForm::Full, false, 0, 0, 0},
    {"lone @ outside the line form", L"@", PointForm::Full, false, 0, 0, 0},
    {"direct distance", L"5", PointForm::FullDirectDistance, true, 6, 1, 0},
    {"direct distance ignores @", L"@5", PointForm::FullDirectDistance, true, 6, 1, 0},
    {"lone @ in the line form is the last point", L"@", PointForm::FullDirectDistance, true, 1, 1, 0},
    {"comma first", L",5", PointForm::FullDirectDistance, false, 0, 0, 0},
    {"angle first", L"<3", PointForm::FullDirectDistance, false, 0, 0, 0},
    {"comma first after @", L"@,1", PointForm::Full, false, 0, 0, 0},
    {"empty text", L"", PointForm::Full, false, 0, 0, 0},
    {"overflowing number", L"1e999,2", PointForm::Full, false, 0, 0, 0},
    {"beyond the drawing's reach", L"2e15,2", PointForm::Full, false, 0, 0, 0},
    {"at the drawing's reach", L"1e15,2", PointForm::Full, true, 1e15, 2, 0},
    {"a huge angle", L"1<1e300", PointForm::Full, false, 0, 0, 0},
};

TEST(PointInput, FormsReadTheGrammar)
{
    const mmPoint last(1, 1, 2);
    const mmPoint cursor(11, 1, 0);
    for (const PointCase& c : pointCases) {
        // No accepted row expects an x of -7, so finding it afterwards shows that readPoint left
        // the result alone.
        mmPoint result(-7, -7, -7);
        const bool accepted = readPoint(c.text, c.form, last, cursor, result);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        if (accepted) {
            // The tolerance grows with the expected x because one row reads 1e15: there it is 1e-9
            // * 1e15 = 1e6, while for x up to 1 it stays 1e-9. The polar rows need a tolerance at
            // all because the cosine of 90 degrees is not exactly zero in floating point.
            EXPECT_NEAR(result.x, c.x, 1e-9 * std::max(1.0, std::fabs(c.x))) << c.name;
            EXPECT_NEAR(result.y, c.y, 1e-9) << c.name;
            EXPECT_NEAR(result.z, c.z, 1e-9) << c.name;
        } else {
            EXPECT_EQ(result.x, -7) << c.name << ": a rejected text writes nothing";
        }
    }
}

TEST(PointInput, DirectDistanceWithoutDirectionIsRejected)
{
    // The direction runs from the last point to the cursor. With both at (2, 2) there is none, so
    // the 5 cannot be placed. With the cursor at (0, -3) it points down the y axis, and the
    // distance typed counts, not the cursor's: y becomes -5, not -3.
    mmPoint result(-7, -7, -7);
    EXPECT_FALSE(readPoint(L"5", PointForm::FullDirectDistance, mmPoint(2, 2, 0), mmPoint(2, 2, 0), result));
    EXPECT_EQ(result.x, -7);
    EXPECT_TRUE(readPoint(L"5", PointForm::FullDirectDistance, mmPoint(0, 0, 0), mmPoint(0, -3, 0), result));
    EXPECT_NEAR(result.y, -5, 1e-12);
}

TEST(PointInput, SplitCountsPartsAndKeepsASecondAngleInLineSteps)
{
    // The count is not capped at the three coordinates of a point, which lets a caller tell four
    // parts from three.
    EXPECT_EQ(splitPointText(L"1,2,3,4").count, 4);
    const PointText polar = splitPointText(L"2<90<5");
    EXPECT_EQ(polar.count, 3);
    EXPECT_EQ(polar.parts[2], L"5");
    // With the second argument true only the first "<" separates, so "2<90<5" gives "2" and "90<5"
    // and the rest of the text stays whole in the last part.
    const PointText line = splitPointText(L"2<90<5", true);
    EXPECT_EQ(line.count, 2);
    EXPECT_EQ(line.parts[1], L"90<5");
    EXPECT_TRUE(line.polar);
}

TEST(PointInput, ParsePointTextWritesOnlyWhatItRead)
{
    const mmPoint last(1, 1, 0);
    // Presets that differ from the expected 4, 5 and 0, and from the counts checked below.
    double x = -1, y = -1, z = -1;
    int count = -1;
    parsePointText(L"@3,4", last, x, y, z, count);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(x, 4);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_DOUBLE_EQ(z, 0);

    // Only the coordinates are reset; count still holds 2 from the call before, so each later
    // check also proves that the call wrote it.
    x = y = z = -1;
    parsePointText(L"7", last, x, y, z, count);
    EXPECT_EQ(count, 1);
    // A lone number is counted but is not a point, so x keeps its preset. The next call can
    // therefore use the same -1 without another reset.
    EXPECT_EQ(x, -1);
    parsePointText(L"1,2,3,4", last, x, y, z, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(x, -1);
    parsePointText(L",1", last, x, y, z, count);
    // An empty first part gives a count of 0, although a number follows the comma.
    EXPECT_EQ(count, 0);
}

} // namespace
