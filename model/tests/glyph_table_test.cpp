/*
 * Tests flattening of font contours into polylines, and the glyph table that holds such outlines.
 * flattenContour keeps straight points, samples each quadratic piece at one third, two thirds and
 * its end, and closes the contour by repeating its start. Most table tests read the shared
 * glyphTable() and need a font to be found; the last one calls buildGlyphTable with unusable
 * paths. glyphFor serves codes both within and beyond the table.
 */
#include "glyph_table.h"

#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Kind = OutlinePoint::Kind;

void expectPoint(const GlyphPoint& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-5);
    EXPECT_NEAR(actual.y, y, 1e-5);
}

// Quadratic Bezier from p through c to e at t.
GlyphPoint bezier(GlyphPoint p, GlyphPoint c, GlyphPoint e, double t)
{
    const double u = 1.0 - t;
    return {u * u * p.x + 2 * t * u * c.x + t * t * e.x, u * u * p.y + 2 * t * u * c.y + t * t * e.y};
}

void expectContour(const GlyphContour& actual, const std::vector<GlyphPoint>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        expectPoint(actual[i], expected[i].x, expected[i].y);
    }
}

} // namespace

TEST(FlattenContour, LinesAreKeptAndTheStartRepeated)
{
    const GlyphContour c = flattenContour({{{0, 0}, Kind::OnCurve}, {{10, 0}, Kind::OnCurve}, {{10, 5}, Kind::OnCurve}});
    expectContour(c, {{0, 0}, {10, 0}, {10, 5}, {0, 0}});
}

TEST(FlattenContour, TwoPointSplineGivesThreePoints)
{
    const GlyphPoint s{0, 0}, q{0, 9}, e{9, 0};
    const GlyphContour c = flattenContour({{s, Kind::OnCurve}, {q, Kind::Quadratic}, {e, Kind::OnCurve}});
    // At one third the curve is at (1, 4), at two thirds at (4, 4). The final s closes the contour
    // with a straight side.
    expectContour(c, {s, bezier(s, q, e, 1.0 / 3), bezier(s, q, e, 2.0 / 3), e, s});
}

TEST(FlattenContour, ThreePointSplineRunsThroughTheMidpoint)
{
    const GlyphPoint s{0, 0}, q0{0, 12}, q1{12, 12}, e{12, 0};
    // Between two control points in a row lies an implied on-curve point halfway: (0, 12) and (12,
    // 12) give (6, 12). Each half is then sampled as a curve of its own.
    const GlyphPoint mid{6, 12};
    const GlyphContour c = flattenContour(
        {{s, Kind::OnCurve}, {q0, Kind::Quadratic}, {q1, Kind::Quadratic}, {e, Kind::OnCurve}});
    expectContour(c, {s, bezier(s, q0, mid, 1.0 / 3), bezier(s, q0, mid, 2.0 / 3), mid,
                      bezier(mid, q1, e, 1.0 / 3), bezier(mid, q1, e, 2.0 / 3), e, s});
}

TEST(FlattenContour, TrailingControlPointsCurveBackToTheStart)
{
    const GlyphPoint s{0, 0}, a{10, 0}, q{10, 10};
    const GlyphContour c = flattenContour({{s, Kind::OnCurve}, {a, Kind::OnCurve}, {q, Kind::Quadratic}});
    // The start appears twice at the end: once as the end of the closing curve, once as the
    // repeated first point.
    expectContour(c, {s, a, bezier(a, q, s, 1.0 / 3), bezier(a, q, s, 2.0 / 3), s, s});
}

TEST(FlattenContour, StartsAtTheFirstOnCurvePoint)
{
    const GlyphPoint q{0, 10}, a{10, 10}, b{10, 0};
    const GlyphContour c = flattenContour({{q, Kind::Quadratic}, {a, Kind::OnCurve}, {b, Kind::OnCurve}});
    // The leading control point is carried round to the end, where it bends the closing curve from
    // b back to a.
    expectContour(c, {a, b, bezier(b, q, a, 1.0 / 3), bezier(b, q, a, 2.0 / 3), a, a});
}

TEST(FlattenContour, ControlPointsOnlyStartBetweenLastAndFirst)
{
    const GlyphPoint q0{0, 0}, q1{10, 0}, q2{10, 10}, q3{0, 10};
    const GlyphContour c = flattenContour(
        {{q0, Kind::Quadratic}, {q1, Kind::Quadratic}, {q2, Kind::Quadratic}, {q3, Kind::Quadratic}});
    // The start, three points for each of four curves and the closing repeat make 14. The start is
    // halfway between q3 (0, 10) and q0 (0, 0), so (0, 5).
    ASSERT_EQ(c.size(), 1 + 4 * 3 + 1u);
    const GlyphPoint start{0, 5};
    expectPoint(c.front(), start.x, start.y);
    expectPoint(c[3], 5, 0); // end of the first piece, between q0 and q1
    EXPECT_EQ(c.back(), c.front());
    EXPECT_EQ(c[c.size() - 2], c.front());
}

TEST(FlattenContour, CubicPiecesAddNothing)
{
    const GlyphContour c = flattenContour({{{0, 0}, Kind::OnCurve},
                                           {{0, 5}, Kind::Cubic},
                                           {{5, 5}, Kind::Cubic},
                                           {{5, 0}, Kind::OnCurve},
                                           {{8, 0}, Kind::OnCurve}});
    // The cubic run goes as a whole, its end point (5, 0) included, so the next straight side runs
    // from (0, 0) to (8, 0).
    expectContour(c, {{0, 0}, {8, 0}, {0, 0}});
}

TEST(FlattenContour, FewerThanTwoPointsGiveNothing)
{
    EXPECT_TRUE(flattenContour({}).empty());
    EXPECT_TRUE(flattenContour({{{3, 4}, Kind::OnCurve}}).empty());
}

TEST(GlyphTable, BuiltOnceForTheProcess)
{
    const GlyphTable& first = glyphTable();
    EXPECT_EQ(&first, &glyphTable());
    ASSERT_TRUE(first.fontFound);
    EXPECT_EQ(first.glyphs.size(), kGlyphCount);
}

TEST(GlyphTable, MetricsOfACellOneThousandHigh)
{
    const GlyphTable& table = glyphTable();
    ASSERT_TRUE(table.fontFound);

    // The metric-compatible face shares Arial's advances: 1366 and 569 of
    // 2048 units, on an em of 895 whole units.
    const GlyphOutline& a = table.glyphs['A'];
    EXPECT_EQ(a.contours.size(), 2u);
    // 1366 * 895 / 2048 is 596.96 and rounds to 597; the space below has 569 * 895 / 2048 =
    // 248.66, so 249.
    EXPECT_EQ(a.advanceX, 597.0);
    EXPECT_GT(a.blackBoxHeight, 600.0);
    EXPECT_LT(a.blackBoxHeight, 650.0);
    EXPECT_GT(a.blackBoxWidth, 580.0);
    EXPECT_LT(a.blackBoxWidth, 600.0);
    for (const GlyphContour& contour : a.contours)
        for (const GlyphPoint& p : contour) {
            EXPECT_GE(p.x, a.originX);
            EXPECT_LE(p.x, a.originX + a.blackBoxWidth);
            EXPECT_GE(p.y, 0.0);
            EXPECT_LE(p.y, a.blackBoxHeight);
        }

    const GlyphOutline& space = table.glyphs[' '];
    EXPECT_TRUE(space.contours.empty());
    EXPECT_EQ(space.advanceX, 249.0);

    // Composed of other glyphs.
    for (unsigned code : {0xC1u /* A acute */, 0x100u /* A macron */, 0x192u /* f hook */})
        EXPECT_FALSE(table.glyphs[code].contours.empty()) << code;
}

TEST(GlyphTable, EveryRecordIsClosedAndFlat)
{
    const GlyphTable& table = glyphTable();
    ASSERT_TRUE(table.fontFound);
    for (unsigned code = 0; code < kGlyphCount; ++code) {
        const GlyphOutline& g = table.glyphs[code];
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(g.advanceY, 0.0);
        EXPECT_EQ(g.originY, 0.0);
        EXPECT_EQ(g.spare, 0.0);
        EXPECT_GT(g.advanceX, 0.0);
        for (const GlyphContour& contour : g.contours) {
            // Three is the least for a closed contour: two points and the first again.
            ASSERT_GE(contour.size(), 3u);
            EXPECT_EQ(contour.front(), contour.back());
        }
    }
}

TEST(GlyphTable, CodesTheFontLacksGetTheDefaultGlyph)
{
    const GlyphTable& table = glyphTable();
    ASSERT_TRUE(table.fontFound);
    const GlyphOutline& fallback = table.glyphs[0];
    ASSERT_FALSE(fallback.contours.empty());
    for (unsigned code : {1u, 31u, 127u, 159u, 512u}) {
        SCOPED_TRACE("code " + std::to_string(code));
        const GlyphOutline& g = table.glyphs[code];
        // Contents are compared, not addresses: each of these codes has a record of its own,
        // filled like record 0.
        EXPECT_EQ(g.contours, fallback.contours);
        EXPECT_EQ(g.advanceX, fallback.advanceX);
        EXPECT_EQ(g.blackBoxHeight, fallback.blackBoxHeight);
    }
    EXPECT_NE(table.glyphs['?'].contours, fallback.contours);
}

// Above the table a character is drawn from whichever installed font has
// it; one that no font has is a hollow box: never "?", never empty.
TEST(GlyphTable, CodesAboveTheTableComeFromTheFontsOrAreABox)
{
    const GlyphTable& table = glyphTable();
    ASSERT_TRUE(table.fontFound);
    EXPECT_EQ(&glyphFor(table, 'A'), &table.glyphs['A']);
    EXPECT_EQ(&glyphFor(table, 512), &table.glyphs[512]);
    struct Row {
        unsigned code;
        bool box;
    };
    // 0x378 is unassigned in Unicode and 0xFFFFFFFF lies beyond its range, so no font is expected
    // to have them; 0x414 and 0x20AC are a Cyrillic letter and the euro sign, which need an
    // installed font that has them.
    for (const Row& r : {Row{0x414, false}, Row{0x20AC, false}, Row{0x378, true}, Row{0xFFFFFFFFu, true}}) {
        SCOPED_TRACE(r.code);
        const GlyphOutline& g = glyphFor(table, r.code);
        EXPECT_NE(g.contours, table.glyphs['?'].contours);
        EXPECT_GT(g.advanceX, 0.0);
        EXPECT_GT(g.blackBoxHeight, 0.0);
        // An outer and an inner outline, each of four corners and the repeated first point.
        const bool box = g.contours.size() == 2 && g.contours[0].size() == 5 && g.contours[1].size() == 5;
        EXPECT_EQ(box, r.box);
        EXPECT_EQ(&glyphFor(table, r.code), &g); // outlined once
    }
}

TEST(GlyphTable, NoUsableFontLeavesEmptyRecords)
{
    ScopedTempDir dir;
    const std::string junk = dir.path() + "/junk.ttf";
    // The temporary stream is closed at the end of this statement, so the text is written before
    // buildGlyphTable opens the file.
    std::ofstream(junk) << "not a font";

    for (const std::string& path : {std::string(), std::string("/nonexistent/font.ttf"), junk}) {
        SCOPED_TRACE(path);
        const GlyphTable table = buildGlyphTable(path);
        EXPECT_FALSE(table.fontFound);
        // The table keeps its full size without a font, so lookups by code stay within it.
        ASSERT_EQ(table.glyphs.size(), kGlyphCount);
        for (const GlyphOutline& g : table.glyphs) {
            EXPECT_TRUE(g.contours.empty());
            EXPECT_EQ(g.advanceX, 0.0);
            EXPECT_EQ(g.blackBoxHeight, 0.0);
        }
        // With no font, code 600 gets the empty '?' record rather than a box.
        EXPECT_EQ(&glyphFor(table, 600), &table.glyphs['?']);
    }
}
