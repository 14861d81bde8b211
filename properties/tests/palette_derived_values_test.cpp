// Values the palette derives from an entity (length, area, a pattern's
// description) follow an edit at once, not the next selection change.
#include "palette_fixture.h"

#include "hatch.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

namespace {

TEST(PaletteDerivedValues, LineLengthFollowsAnEditedEnd)
{
    // One coordinate typed into a row and the length it must lead to. Each case starts again from
    // the line of length 10.
    struct Case {
        PaletteRow row;
        double value;
        const wchar_t* length;
    };
    // The line runs from (0,0,0) to (6,8,0): length 10.
    const Case cases[] = {
        {RowStartX, 3.0, L"8.5440"},  // (3,0)-(6,8)
        {RowEndY, 0.0, L"6.0000"},    // along the x axis
        {RowStartZ, 24.0, L"26.0000"}, // 6, 8, 24
        {RowEndX, 0.0, L"8.0000"},    // upright
    };
    for (const Case& c : cases) {
        PaletteFixture f;
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(0, 0, 0));
        l->addPoint(mmPoint(6, 8, 0));
        auto& line = f.add(l);
        f.select({&line});
        // Confirms the length before the edit, so that the later check proves a change. With start
        // Z 24, for example, the length becomes sqrt(36 + 64 + 576) = 26.
        ASSERT_EQ(f.shown(RowLength), L"10.0000");
        f.editDouble(c.row, c.value);
        EXPECT_EQ(f.shown(RowLength), c.length) << "row " << c.row;
    }
}

TEST(PaletteDerivedValues, PolylineLengthAndAreaFollowAMovedVertexThatStaysShown)
{
    PaletteFixture f;
    auto p = makePooledEntity<mmPolyline>();
    for (const mmPoint& v : {mmPoint(0, 0, 0), mmPoint(4, 0, 0), mmPoint(4, 3, 0), mmPoint(0, 3, 0)})
        p->addPoint(v);
    // Closed, so the edge back to the first vertex counts: 4 + 3 + 4 + 3 = 14.
    p->closed = true;
    auto& poly = f.add(p);
    f.select({&poly});
    ASSERT_EQ(f.shown(RowLength), L"14.0000");
    ASSERT_EQ(f.shown(RowArea), L"12.0000");

    // The row counts from 1, so 3 stands for vertices[2], the corner at (4, 3).
    f.editInt(RowVertex, 3);
    f.editDouble(RowVertexY, 6.0); // (0,0) (4,0) (4,6) (0,3)
    EXPECT_EQ(poly.vertices[2].y, 6.0);
    EXPECT_EQ(f.shown(RowLength), L"18.0000"); // 4 + 6 + 5 + 3
    // The shape is now a trapezoid of width 4 with sides 6 and 3: 4 * (6 + 3) / 2 = 18. That it
    // equals the length is chance.
    EXPECT_EQ(f.shown(RowArea), L"18.0000");
    EXPECT_EQ(f.shown(RowVertex), L"3");
    EXPECT_EQ(f.shown(RowVertexX), L"4.0000");
    EXPECT_EQ(f.shown(RowVertexY), L"6.0000");

    // -1 moves every vertex and stays typed for the next axis.
    f.editInt(RowVertex, -1);
    f.editDouble(RowVertexX, 1.0);
    f.editDouble(RowVertexY, 2.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(poly.vertices[i].x, 1.0);
        EXPECT_EQ(poly.vertices[i].y, 2.0);
    }
    EXPECT_EQ(f.shown(RowVertex), L"-1");
    // All four vertices lie on one point, so no edge has any length left.
    EXPECT_EQ(f.shown(RowLength), L"0.0000");
}

TEST(PaletteDerivedValues, HatchDescriptionFollowsAChosenPattern)
{
    PaletteFixture f;
    auto h = makePooledEntity<mmHatch>();
    h->pattern.name = L"ANSI31";
    h->pattern.description = L"ANSI Iron, Brick, Stone masonry";
    PatternLine line;
    line.angle = 45;
    line.offsetY = 3.175;
    h->pattern.lines.push_back(line);
    auto& hatch = f.add(h);
    f.select({&hatch});
    ASSERT_EQ(f.shown(RowPatternDescription), L"ANSI Iron, Brick, Stone masonry");

    // The host answers in place of the pattern dialog: patternChosen means a pattern was picked,
    // and pattern holds which one.
    f.host.patternChosen = true;
    f.host.pattern.name = L"ANSI37";
    f.host.pattern.description = L"ANSI Polyethylene, Polypropylene, Polybutylene";
    f.host.pattern.lines = {line};
    // What the grid does on the row's "..." button.
    ASSERT_TRUE(f.palette.patternItem.onButtonClicked());
    f.palette.onGridItemChanged(f.row(RowPattern));

    EXPECT_EQ(hatch.pattern.name, L"ANSI37");
    EXPECT_EQ(f.shown(RowPatternDescription), L"ANSI Polyethylene, Polypropylene, Polybutylene");
    EXPECT_EQ(f.palette.patternItem.patternName, L"ANSI37");
}

} // namespace
