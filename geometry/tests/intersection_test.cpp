/*
 * Checks where lines, circles, arcs and ellipse arcs meet each other, a segment or a rectangle.
 * The first tests look at the computed points, including their order and what a miss leaves
 * behind; the later ones look at yes-or-no answers, driven by tables. Arc ranges are given in
 * degrees, run counterclockwise and may pass through zero, while the rotation of an ellipse is in
 * radians. Segment tests are repeated with the ends swapped, because the direction must not matter
 * there.
 */
#include "intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// Height must be exactly 0 and both flags cleared, whatever the inputs held.
void expectPoint(const mmPoint& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_EQ(p.z, 0.0);
    EXPECT_FALSE(p.selected);
    EXPECT_FALSE(p.hover);
}

// An input with both flags set, to show that they are not carried over into the intersection
// points.
mmPoint flagged(double x, double y, double z)
{
    mmPoint p(x, y, z);
    p.selected = p.hover = true;
    return p;
}

} // namespace

TEST(IntersectLineCircle, SmallerParameterFirst)
{
    mmPoint i1, i2;
    // The order follows the direction from the first point to the second: going right, x = -2
    // comes first, and the reversed call below swaps the two. The height 3 of the line is ignored.
    ASSERT_TRUE(intersectLineCircle(flagged(-5, 0, 3), {5, 0, 3}, {0, 0, 0}, 2, i1, i2));
    expectPoint(i1, -2, 0);
    expectPoint(i2, 2, 0);

    ASSERT_TRUE(intersectLineCircle({5, 0, 0}, {-5, 0, 0}, {0, 0, 0}, 2, i1, i2));
    expectPoint(i1, 2, 0);
    expectPoint(i2, -2, 0);

    // The line is infinite: a short piece far from the circle still meets it.
    ASSERT_TRUE(intersectLineCircle({10, 1, 0}, {11, 1, 0}, {0, 0, 0}, 2, i1, i2));
    expectPoint(i1, -std::sqrt(3.0), 1);
    expectPoint(i2, std::sqrt(3.0), 1);

    // A tangent line still returns true and gives the contact point twice.
    ASSERT_TRUE(intersectLineCircle({-5, 2, 0}, {5, 2, 0}, {0, 0, 0}, 2, i1, i2));
    expectPoint(i1, 0, 2);
    expectPoint(i2, 0, 2);
}

TEST(IntersectLineCircle, MissAndDegenerateLeaveOutputsAlone)
{
    // Marks the outputs so the z checks show that a miss and a line of zero length both leave them
    // untouched.
    const mmPoint marker(7, 7, 7);
    mmPoint i1 = marker, i2 = marker;
    EXPECT_FALSE(intersectLineCircle({-5, 3, 0}, {5, 3, 0}, {0, 0, 0}, 2, i1, i2));
    EXPECT_FALSE(intersectLineCircle({1, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2, i1, i2));
    EXPECT_EQ(i1.z, 7.0);
    EXPECT_EQ(i2.z, 7.0);
}

TEST(IntersectCircleCircle, Cases)
{
    struct Case {
        std::string name;
        mmPoint c1;
        double r1;
        mmPoint c2;
        double r2;
        bool meets;
        double x1, y1, x2, y2;
    };
    // Half the chord of two circles of radius 2 placed 3 apart: the chord lies 1.5 from each
    // centre, so h = sqrt(2^2 - 1.5^2), about 1.32.
    const double h = std::sqrt(4.0 - 2.25);
    // With two crossings the first lies to the left when looking from the first centre to the
    // second: +h for a second centre along x, and -h in x for one along y. Contact from outside
    // fills the first output and puts kNoIntersection into the second, whereas contact from inside
    // gives the same point twice, so callers must handle both forms.
    const std::vector<Case> cases = {
        {"touching from outside", {0, 0, 0}, 1, {2, 0, 0}, 1, true, 1, 0, kNoIntersection, kNoIntersection},
        {"two points", {0, 0, 0}, 2, {3, 0, 0}, 2, true, 1.5, h, 1.5, -h},
        {"two points, vertical", {0, 0, 0}, 2, {0, 3, 0}, 2, true, -h, 1.5, h, 1.5},
        {"touching from inside", {0, 0, 0}, 3, {1, 0, 0}, 2, true, 3, 0, 3, 0},
        {"concentric, same radius", {1, 1, 0}, 2, {1, 1, 0}, 2, false, 0, 0, 0, 0},
        {"concentric, other radius", {1, 1, 0}, 2, {1, 1, 0}, 3, false, 0, 0, 0, 0},
        {"apart", {0, 0, 0}, 1, {5, 0, 0}, 1, false, 0, 0, 0, 0},
        {"nested", {0, 0, 0}, 5, {1, 0, 0}, 1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmPoint i1, i2;
        ASSERT_EQ(intersectCircleCircle(c.c1, c.r1, c.c2, c.r2, i1, i2), c.meets);
        if (c.meets) {
            expectPoint(i1, c.x1, c.y1, 1e-6);
            expectPoint(i2, c.x2, c.y2, 1e-6);
        }
    }
}

TEST(IntersectCircleCircle, NearTangencyGivesTheContactPoint)
{
    // The rounded centre distance puts r1^2 - a^2 just below zero here.
    mmPoint i1, i2;
    ASSERT_TRUE(intersectCircleCircle({0, 0, 0}, 0.6, {0.7999999, 0, 0}, 0.2, i1, i2));
    expectPoint(i1, 0.6, 0, 1e-6);
    expectPoint(i2, 0.6, 0, 1e-6);
}

TEST(CircleCrossesRect, Cases)
{
    struct Case {
        std::string name;
        mmPoint c;
        double r;
        double rect[4];
        bool expected;
    };
    // A circle wholly inside the rectangle counts, a rectangle wholly inside the circle does not.
    // The corner (10, 10) is sqrt(8), about 2.83, from (12, 12), so radius 2.5 misses although the
    // circle's bounding square overlaps the rectangle, and radius 3 reaches it.
    const std::vector<Case> cases = {
        {"circle inside the rectangle", {5, 5, 0}, 1, {0, 0, 10, 10}, true},
        {"rectangle inside the circle", {0.5, 0.5, 0}, 10, {0, 0, 1, 1}, false},
        {"rectangle in the bounding square, a corner outside", {0, 0, 0}, 10, {-9, -9, 9, 9}, true},
        {"crossing one edge", {12, 5, 0}, 3, {0, 0, 10, 10}, true},
        {"apart", {20, 5, 0}, 3, {0, 0, 10, 10}, false},
        {"near a corner, outside", {12, 12, 0}, 2.5, {0, 0, 10, 10}, false},
        {"over a corner", {12, 12, 0}, 3, {0, 0, 10, 10}, true},
        {"thin rectangle through the circle", {0, 0, 0}, 5, {-10, -1, 10, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(circleCrossesRect(c.c, c.r, c.rect), c.expected);
    }
}

TEST(ArcCrossesRect, Cases)
{
    struct Case {
        std::string name;
        mmPoint c;
        double r, start, end;
        double rect[4];
        bool expected;
    };
    // Unlike circleCrossesRect, an arc wholly inside does not count; an edge has to be crossed.
    // The circle around (5, 9) meets y = 10 at 30 and 150 degrees, so just the upper half hits.
    // Around (9, 5) it meets x = 10 at 60 and 300 degrees: the range from 290 to 70 wraps through
    // zero and holds both, the range from 100 to 260 holds neither.
    const std::vector<Case> cases = {
        {"arc wholly inside", {5, 5, 0}, 2, 0, 90, {0, 0, 10, 10}, false},
        {"upper arc through the top edge", {5, 9, 0}, 2, 0, 180, {0, 0, 10, 10}, true},
        {"only the lower half is in range", {5, 9, 0}, 2, 180, 360, {0, 0, 10, 10}, false},
        {"range across zero through the right edge", {9, 5, 0}, 2, 290, 70, {0, 0, 10, 10}, true},
        {"range across zero away from the edge", {9, 5, 0}, 2, 100, 260, {0, 0, 10, 10}, false},
        {"circle misses", {20, 20, 0}, 2, 0, 360, {0, 0, 10, 10}, false},
        {"rectangle inside the circle", {0, 0, 0}, 10, 0, 360, {-1, -1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arcCrossesRect(c.c, c.r, c.start, c.end, c.rect), c.expected);
    }
}

TEST(ArcCrossesSegment, EitherEndOrder)
{
    const mmPoint centre(0, 0, 0);
    struct Case {
        std::string name;
        mmPoint p1, p2;
        double start, end;
        bool expected;
    };
    // On the circle of radius 2 the line x = 1 crosses at 60 and 300 degrees. The third row stops
    // at y = 0 and keeps the crossing at 300 alone. A start below zero is allowed. The line y = 1
    // crosses at x = -1.73 and 1.73, so a segment ending at -2 stops short.
    const std::vector<Case> cases = {
        {"vertical through the right side", {1, -5, 0}, {1, 5, 0}, -90, 90, true},
        {"vertical, crossings out of range", {1, -5, 0}, {1, 5, 0}, 90, 270, false},
        {"vertical, only the lower crossing in range", {1, -5, 0}, {1, 0, 0}, 270, 360, true},
        {"vertical beside the circle", {3, -5, 0}, {3, 5, 0}, 0, 360, false},
        {"horizontal through the top", {-5, 1, 0}, {5, 1, 0}, 0, 180, true},
        {"horizontal ending before the crossing", {-5, 1, 0}, {-2, 1, 0}, 0, 180, false},
        {"horizontal, range across zero", {0, -1, 0}, {5, -1, 0}, 300, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arcCrossesSegment(c.p1, c.p2, centre, 2, c.start, c.end), c.expected);
        EXPECT_EQ(arcCrossesSegment(c.p2, c.p1, centre, 2, c.start, c.end), c.expected);
    }
}

TEST(EllipseArcCrossesRect, Cases)
{
    struct Case {
        std::string name;
        mmPoint c;
        double a, b, rotation, start, end;
        double rect[4];
        bool expected;
    };
    // A quarter turn makes the ellipse reach 2 in x and 4 in y, so a window that begins at x = 3
    // misses. As with arcs, lying wholly inside the window or wholly around it is no crossing.
    const std::vector<Case> cases = {
        {"full ellipse through the top and bottom edges", {0, 0, 0}, 4, 2, 0, 0, 360, {-1, -1, 5, 1}, true},
        {"full ellipse wholly inside", {0, 0, 0}, 4, 2, 0, 0, 360, {-5, -5, 5, 5}, false},
        {"rectangle inside the ellipse", {0, 0, 0}, 4, 2, 0, 0, 360, {-1, -1, 1, 1}, false},
        {"upper arc through the top edge", {10, 10, 0}, 4, 2, 0, 0, 180, {8, 11, 12, 15}, true},
        {"lower arc under the top edge", {10, 10, 0}, 4, 2, 0, 180, 360, {8, 11, 12, 15}, false},
        {"quarter turn: major axis along y", {0, 0, 0}, 4, 2, kPi / 2, 0, 360, {-1, -10, 1, 1}, true},
        {"quarter turn: narrow side misses", {0, 0, 0}, 4, 2, kPi / 2, 0, 360, {3, -1, 5, 1}, false},
        // Turned by 30 degrees; the window's left and right edges lie outside
        // the ellipse, only its top and bottom edges cross it.
        {"turned, sliced by top and bottom edges", {0, 0, 0}, 10, 5, kPi / 6, 0, 360, {-20, -1, 20, 1}, true},
        {"turned, slice misses a short arc", {0, 0, 0}, 10, 5, kPi / 6, 60, 120, {-20, -1, 20, 1}, false},
        {"turned, wholly inside", {0, 0, 0}, 10, 5, kPi / 6, 0, 360, {-20, -20, 20, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ellipseArcCrossesRect(c.c, c.a, c.b, c.rotation, c.start, c.end, c.rect), c.expected);
    }
}

TEST(EllipseArcCrossesSegment, AxisParallelAndOblique)
{
    struct Case {
        std::string name;
        mmPoint p1, p2;
        double start, end;
        bool expected;
    };
    // The ellipse is centred on the origin with semi-axes 4 and 2. The line y = x leaves it at 8 /
    // sqrt(20), about 1.79, in both coordinates, so (5, 5) crosses and (1, 1) stops inside. The
    // zero-length row sits right on the vertex and still counts as no crossing.
    const std::vector<Case> cases = {
        {"vertical through both halves", {0, -5, 0}, {0, 5, 0}, 0, 360, true},
        {"vertical, lower half only, arc above", {0, -5, 0}, {0, 0, 0}, 0, 90, false},
        {"vertical, lower half only, arc below", {0, -5, 0}, {0, 0, 0}, 180, 360, true},
        {"vertical beyond the vertex", {4.5, -5, 0}, {4.5, 5, 0}, 0, 360, false},
        {"horizontal through", {-5, 1, 0}, {5, 1, 0}, 0, 360, true},
        {"horizontal above", {-5, 2.5, 0}, {5, 2.5, 0}, 0, 360, false},
        {"oblique through the upper right", {0, 0, 0}, {5, 5, 0}, 0, 90, true},
        {"oblique, arc elsewhere", {0, 0, 0}, {5, 5, 0}, 180, 270, false},
        {"oblique, stops inside", {0, 0, 0}, {1, 1, 0}, 0, 360, false},
        {"zero length", {4, 0, 0}, {4, 0, 0}, 0, 360, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ellipseArcCrossesSegment(c.p1, c.p2, 4, 2, c.start, c.end), c.expected);
        EXPECT_EQ(ellipseArcCrossesSegment(c.p2, c.p1, 4, 2, c.start, c.end), c.expected);
    }
}
