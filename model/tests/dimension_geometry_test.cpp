/*
 * Drags grips of freshly built dimensions to chosen points and compares the resulting definition
 * points with values worked out by hand. makeDimension builds the dimension,
 * updateDimensionGeometry or placeDimensionArc then changes it in place, and expectAt compares the
 * outcome. The horizontal flag goes in and out of the update: it holds the orientation before the
 * drag and receives the one after it, so a sequence of moves has to carry the same variable along.
 * Drags that leave no direction to work with must keep the dependent points finite and where they
 * were.
 */
#include "dimension_geometry.h"

#include "dimension.h"
#include "glyph_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// There is no p5, because P5 is computed by the build. In a brace list the fifth value is
// therefore P4 and the sixth is P6.
struct Points {
    mmPoint p0, p1, p2, p3, p4, p6;
};

std::unique_ptr<mmDimension> makeDimension(int kind, const Points& points)
{
    auto d = std::make_unique<mmDimension>();
    d->kind = static_cast<std::int16_t>(kind);
    // Needs kind to be set already, since the number of vertices and grips it creates depends on
    // the kind.
    d->initDefinitionPoints();
    d->P0 = points.p0;
    d->P1 = points.p1;
    d->P2 = points.p2;
    d->P3 = points.p3;
    d->P4 = points.p4;
    d->P6 = points.p6;
    // Comes last because it builds the dimension from the points above; P5 has no useful value
    // before this call.
    d->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 0.0f);
    return d;
}

const DimensionFrame Frame{&glyphTable(), 0.0f, 0.0, 0.0};

mmPoint pt(double x, double y)
{
    return mmPoint(x, y, 0.0);
}

// Leaves z unchecked. The failures are not fatal, so a loop over rows goes on and the text in what
// tells which row failed.
void expectAt(const mmPoint& p, double x, double y, const std::string& what)
{
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
}

// Origins (0, 0) and (10, 6), dimension line horizontal at y 9.
std::unique_ptr<mmDimension> linearAtNine()
{
    // P4 lies straight above the second origin, so the extension lines run upwards and the
    // dimension measures along x; P5 comes out above the first origin, also at y 9.
    return makeDimension(DimensionLinear, {pt(0, 0), pt(10, 6), {}, {}, pt(10, 9), {}});
}

// The box spanned by the origins covers x 0 to 10 and y 0 to 6, and the cursor's place relative to
// it decides the orientation. A horizontal line takes its y from the cursor and P4 keeps x 10; a
// vertical one takes its x from the cursor and P4 keeps y 6. So (14, 3) gives P4 (14, 6).
TEST(DimensionGeometry, LinearGripsFollowTheOrientationRule)
{
    struct Row {
        int grip;
        mmPoint to;
        mmPoint p4;
        int horizontal;
    };
    const Row rows[] = {
        {2, pt(5, 12), pt(10, 12), 1},  // above the box: stays horizontal
        {2, pt(14, 3), pt(14, 6), 0},   // beside the box: turns vertical
        {3, pt(0, 12), pt(10, 12), 1},  // DP5 up by 3: the line moves by 3
        {2, pt(-3, -4), pt(10, -4), 1}, // diagonally outside: orientation kept
        {2, pt(4, 3), pt(10, 3), 1},    // inside the box: orientation kept
    };
    for (const Row& row : rows) {
        auto d = linearAtNine();
        // The row for grip 3 counts on this start value: a cursor at y 12 is 3 above P5, which
        // puts P4 at 9 + 3 = 12.
        ASSERT_NEAR(d->P5.y, 9.0, 1e-9);
        // Reset for every row, since the update overwrites it and the rows must not influence one
        // another.
        int horizontal = 1;
        updateDimensionGeometry(*d, row.grip, row.to, Frame, horizontal);
        const std::string what = "grip " + std::to_string(row.grip) + " to " + std::to_string(row.to.x) + "," +
                                 std::to_string(row.to.y);
        expectAt(d->P4, row.p4.x, row.p4.y, what);
        EXPECT_EQ(horizontal, row.horizontal) << what;
    }
}

// The same cursor (4, 3) that keeps a horizontal line horizontal in the test above keeps a
// vertical one vertical here: inside the box and diagonally outside it, the earlier orientation
// decides.
TEST(DimensionGeometry, LinearOrientationHasHysteresis)
{
    // One dimension and one flag serve all the moves. Creating them anew inside the loop would
    // remove the history that the test is about.
    auto d = linearAtNine();
    int horizontal = 1;
    // Above, beside (vertical), inside (kept vertical), diagonally out
    // (kept), above again (horizontal).
    const struct {
        mmPoint to;
        int horizontal;
        mmPoint p4;
    } moves[] = {
        {pt(5, 12), 1, pt(10, 12)}, {pt(14, 3), 0, pt(14, 6)}, {pt(4, 3), 0, pt(4, 6)},
        {pt(15, 10), 0, pt(15, 6)}, {pt(5, 12), 1, pt(10, 12)},
    };
    for (const auto& move : moves) {
        updateDimensionGeometry(*d, 2, move.to, Frame, horizontal);
        EXPECT_EQ(horizontal, move.horizontal) << move.to.x << "," << move.to.y;
        expectAt(d->P4, move.p4.x, move.p4.y, "after the move");
    }
}

// P4 takes over the new x of the second origin, 12, while the line's y of 9 does not depend on the
// origins.
TEST(DimensionGeometry, LinearSecondOriginCarriesTheLine)
{
    auto d = linearAtNine();
    int horizontal = 1;
    updateDimensionGeometry(*d, 1, pt(12, 2), Frame, horizontal);
    expectAt(d->P1, 12, 2, "DP1");
    expectAt(d->P4, 12, 9, "DP4 stays on the line at y 9");
}

// The new origins' line runs from (0, -2) to (10, 0), direction (10, 2). P4 has to turn with it
// about the second origin and stay 5 away from it.
TEST(DimensionGeometry, AlignedFirstOriginKeepsDistanceAndSide)
{
    auto d = makeDimension(DimensionAligned, {pt(0, 0), pt(10, 0), {}, {}, pt(10, 5), {}});
    int horizontal = 1;
    updateDimensionGeometry(*d, 0, pt(0, -2), Frame, horizontal);
    expectAt(d->P0, 0, -2, "DP0");
    EXPECT_NEAR(std::hypot(d->P4.x - 10.0, d->P4.y), 5.0, 1e-9);
    // Perpendicular to the new origins' line and on the upper side.
    EXPECT_NEAR((d->P4.x - 10.0) * 10.0 + d->P4.y * 2.0, 0.0, 1e-9);
    // Distance and right angle alone would also accept the mirrored point below the line; the sign
    // settles the side.
    EXPECT_GT(d->P4.y, 0.0);
}

// The origins' line rises at 45 degrees, so its normal is (-0.707, 0.707). The cursor (2, 12) lies
// (12 - 2) * 0.707 = 7.07 along that normal, and P4 ends at (5, 15), which is 7.07 from (10, 10).
TEST(DimensionGeometry, AlignedLineGripMovesAlongTheNormal)
{
    auto d = makeDimension(DimensionAligned, {pt(0, 0), pt(10, 10), {}, {}, pt(7, 13), {}});
    int horizontal = 1;
    // Grip 2 (DP4) dragged anywhere: the line moves along its normal only.
    updateDimensionGeometry(*d, 2, pt(2, 12), Frame, horizontal);
    const double offset = (d->P4.x - 10.0) * -std::sqrt(0.5) + (d->P4.y - 10.0) * std::sqrt(0.5);
    EXPECT_NEAR(offset, (2.0 * -1.0 + 12.0) * std::sqrt(0.5), 1e-9);
    // A zero component along the origins' line shows that the sideways part of the drag was
    // dropped.
    EXPECT_NEAR((d->P4.x - 10.0) + (d->P4.y - 10.0), 0.0, 1e-9);
}

TEST(DimensionGeometry, RadialGripsKeepTheSize)
{
    struct Row {
        const char* what;
        int kind;
        int grip;
        mmPoint to;
        mmPoint p4, p2, p6;
    };
    // Scales the vector from the moved centre (2, 2) to the text (8, 0), which is (6, -2), to the
    // radius 5. The curve point then lies on the way to the text, at about (6.74, 0.42).
    const double k = 5.0 / std::hypot(6.0, -2.0);
    // Dragging a diameter's first end is the row where the size changes: the centre stays at (0,
    // 0), so an end at -7 puts the other at 7, and the text keeps its distance of 3 beyond it, at
    // 10. In the other rows the curve stays 5 from the centre.
    const Row rows[] = {
        // Radius: centre (0, 0), curve (5, 0), text (8, 0).
        {"radius, curve point slides", DimensionRadius, 1, pt(0, 10), pt(0, 0), pt(0, 5), pt(0, 8)},
        {"radius, centre moves", DimensionRadius, 0, pt(2, 2), pt(2, 2), pt(2 + 6 * k, 2 - 2 * k), pt(8, 0)},
        {"radius, text grip", DimensionRadius, 2, pt(0, -9), pt(0, 0), pt(0, -5), pt(0, -9)},
        // Diameter: ends (-5, 0) and (5, 0), text (8, 0).
        {"diameter, first end", DimensionDiameter, 0, pt(-7, 0), pt(-7, 0), pt(7, 0), pt(10, 0)},
        {"diameter, turns", DimensionDiameter, 1, pt(0, 20), pt(0, -5), pt(0, 5), pt(0, 8)},
        {"diameter, text grip", DimensionDiameter, 2, pt(0, -9), pt(0, 5), pt(0, -5), pt(0, -9)},
    };
    for (const Row& row : rows) {
        // P4 is the centre of a radius but the first curve point of a diameter; both kinds share
        // P2 and P6.
        const mmPoint first = row.kind == DimensionRadius ? pt(0, 0) : pt(-5, 0);
        auto d = makeDimension(row.kind, {{}, {}, pt(5, 0), {}, first, pt(8, 0)});
        int horizontal = 1;
        updateDimensionGeometry(*d, row.grip, row.to, Frame, horizontal);
        expectAt(d->P4, row.p4.x, row.p4.y, std::string(row.what) + ": DP4");
        expectAt(d->P2, row.p2.x, row.p2.y, std::string(row.what) + ": DP2");
        expectAt(d->P6, row.p6.x, row.p6.y, std::string(row.what) + ": DP6");
    }
}

// Looks at all three coordinates of P0 to P6 but only at x and y of the vertices, and stops at the
// first value that is infinite or not a number.
bool allFinite(const mmDimension& d)
{
    for (const mmPoint* p : {&d.P0, &d.P1, &d.P2, &d.P3, &d.P4, &d.P5, &d.P6}) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return false;
    }
    for (int i = 0; i < d.vertices.count; ++i) {
        if (!std::isfinite(d.vertices[i].x) || !std::isfinite(d.vertices[i].y))
            return false;
    }
    return true;
}

// A direction of zero length leaves the dependent point where it was.
TEST(DimensionGeometry, ZeroLengthDirectionsLeaveThePoint)
{
    int horizontal = 1;
    {
        auto d = makeDimension(DimensionRadius, {{}, {}, pt(5, 0), {}, pt(0, 0), pt(8, 0)});
        updateDimensionGeometry(*d, 1, pt(0, 0), Frame, horizontal);
        expectAt(d->P2, 5, 0, "radius curve point dropped on the centre");
        // Goes on with the dimension of the step before, so it also relies on the first drop
        // having left P2 at (5, 0).
        updateDimensionGeometry(*d, 2, pt(0, 0), Frame, horizontal);
        expectAt(d->P2, 5, 0, "radius text dropped on the centre");
        EXPECT_TRUE(allFinite(*d));
    }
    {
        auto d = makeDimension(DimensionRadius, {{}, {}, pt(5, 0), {}, pt(0, 0), pt(8, 0)});
        // The curve point is placed on the way from the centre to the text. With both at (8, 0)
        // there is no such way, and P2 has to stay.
        updateDimensionGeometry(*d, 0, pt(8, 0), Frame, horizontal);
        expectAt(d->P2, 5, 0, "radius centre dropped on the text");
        EXPECT_TRUE(allFinite(*d));
    }
    {
        auto d = makeDimension(DimensionAligned, {pt(0, 0), pt(10, 0), {}, {}, pt(10, 5), {}});
        // Copied before the call, because the update writes into d->P4 itself.
        const mmPoint before = d->P4;
        updateDimensionGeometry(*d, 1, pt(0, 0), Frame, horizontal);
        expectAt(d->P4, before.x, before.y, "aligned origins on one point");
        EXPECT_TRUE(allFinite(*d));
    }
    {
        auto d = makeDimension(DimensionDiameter, {{}, {}, pt(5, 0), {}, pt(-5, 0), pt(8, 0)});
        // The centre is the middle of the ends (-5, 0) and (5, 0), so a cursor on (0, 0) gives no
        // direction for the diameter.
        updateDimensionGeometry(*d, 1, pt(0, 0), Frame, horizontal);
        expectAt(d->P2, 5, 0, "diameter end dropped on the centre");
        updateDimensionGeometry(*d, 0, pt(0, 0), Frame, horizontal);
        expectAt(d->P4, -5, 0, "diameter first end dropped on the centre");
        expectAt(d->P6, 8, 0, "diameter text stays");
        EXPECT_TRUE(allFinite(*d));
    }
    {
        auto d = linearAtNine();
        // Comparisons with this value are false, so it can slip through range tests in the update;
        // expectAt would fail too if it reached P4.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        updateDimensionGeometry(*d, 2, pt(nan, 3), Frame, horizontal);
        expectAt(d->P4, 10, 9, "a cursor that is not a number");
        EXPECT_TRUE(allFinite(*d));
    }
}

TEST(DimensionGeometry, ArcPlacementOfTheAngularKinds)
{
    // Three points: vertex (0, 0), legs along x and y, arc through (4, 4).
    auto d = makeDimension(DimensionAngular3Point, {pt(10, 0), pt(0, 10), pt(0, 0), {}, pt(5, 0), pt(5, 5)});
    placeDimensionArc(*d, pt(4, 4), Frame);
    const double r = std::hypot(4.0, 4.0);
    const double a = 33.75 * 3.141592653589793 / 180.0;
    expectAt(d->P4, r * std::cos(a), r * std::sin(a), "arc point three eighths along");
    // The text's middle lies half its height and the gap outside the arc: 5.657 + 1.25 + 0.625 =
    // 7.532 with the Standard sizes.
    const double lifted = r + d->textHeight / 2.0 + d->textGap;
    expectAt(d->P6, lifted * std::sqrt(0.5), lifted * std::sqrt(0.5), "text over the arc's middle");

    // Between two lines: the x axis and the y axis, the arc through (3, 3).
    auto two = makeDimension(DimensionAngular, {pt(0, 2), pt(0, 12), pt(12, 0), pt(3, 3), pt(2, 0), pt(3, 3)});
    int horizontal = 1;
    // For two lines the arc point is P3, because P4 is already an end of the second line; that is
    // why the result is read from P3 here and from P4 above.
    updateDimensionGeometry(*two, 5, pt(6, 6), Frame, horizontal);
    const double r2 = std::hypot(6.0, 6.0);
    expectAt(two->P3, r2 * std::cos(a), r2 * std::sin(a), "grip 5 places the arc line");
}

TEST(DimensionGeometry, AngularEndGripMovesTheArcAndText)
{
    auto d = makeDimension(DimensionAngular3Point, {pt(10, 0), pt(0, 10), pt(0, 0), {}, pt(5, 5), pt(5, 5)});
    int horizontal = 1;
    // The vertex moves: the arc is rebuilt and the text sits on its middle.
    updateDimensionGeometry(*d, 1, pt(0, -1), Frame, horizontal);
    expectAt(d->P2, 0, -1, "vertex");
    EXPECT_TRUE(d->userTextPosition);
    // The first vertex of dimArc is its centre. The middle angle is taken from the rebuilt arc, so
    // the check holds without knowing the new radius.
    const mmPoint c = d->dimArc.vertices[0];
    const double m = (d->dimArc.startAngle + d->dimArc.endAngle) / 2.0 * 3.141592653589793 / 180.0;
    expectAt(d->P6, c.x + d->dimArc.radius * std::cos(m), c.y + d->dimArc.radius * std::sin(m), "text");
    EXPECT_TRUE(allFinite(*d));
}

} // namespace
