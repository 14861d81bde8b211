/*
 * Pins down the cubic Bezier basics: splitting a span, evaluating point and normal, and finding
 * the parameter nearest to a point. Several tests share the lopsided arch() span, whose values are
 * short enough to follow by hand. bezierPointAndNormalAt also supplies a point known to lie on the
 * curve, which is then fed back to isPointOnBezier. Some output variables start with odd values
 * such as 42 so that a missing write would show.
 */
#include "bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

BezierSegment arch()
{
    return BezierSegment{mmPoint(0, 0, 0), mmPoint(1, 2, 0), mmPoint(3, 3, 0), mmPoint(4, 0, 0)};
}

// Compares x and y only; z follows a different rule and has its own test.
void expectPoint(const mmPoint& p, double x, double y)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
}

} // namespace

TEST(Bezier, NewSegmentIsZero)
{
    const BezierSegment seg;
    for (const mmPoint* p : {&seg.P0, &seg.P1, &seg.P2, &seg.P3}) {
        EXPECT_EQ(p->x, 0.0);
        EXPECT_EQ(p->y, 0.0);
        EXPECT_EQ(p->z, 0.0);
        EXPECT_FALSE(p->selected || p->hover);
    }
}

TEST(Bezier, SubdivisionAtQuarter)
{
    const BezierSegment seg = arch();
    const mmPoint control[4] = {seg.P0, seg.P1, seg.P2, seg.P3};
    mmPoint left[4];
    mmPoint right[4];
    // Repeated interpolation at 0.25: the control points give (0.25, 0.5), (1.5, 2.25), (3.25,
    // 2.25), then (0.5625, 0.9375) and (1.9375, 2.25), then the split point. The first of each
    // round form the left half, the last of each the right half.
    const mmPoint at = subdivideBezier(control, 0.25f, left, right);

    expectPoint(at, 0.90625, 1.265625);
    expectPoint(bezierPointAt(seg, 0.25f), 0.90625, 1.265625);

    expectPoint(left[0], 0, 0);
    expectPoint(left[1], 0.25, 0.5);
    expectPoint(left[2], 0.5625, 0.9375);
    expectPoint(left[3], 0.90625, 1.265625);
    expectPoint(right[0], 0.90625, 1.265625);
    expectPoint(right[1], 1.9375, 2.25);
    expectPoint(right[2], 3.25, 2.25);
    expectPoint(right[3], 4, 0);

    // Either half may be left out.
    mmPoint onlyRight[4];
    expectPoint(subdivideBezier(control, 0.25f, nullptr, onlyRight), 0.90625, 1.265625);
    expectPoint(onlyRight[1], 1.9375, 2.25);
    mmPoint onlyLeft[4];
    subdivideBezier(control, 0.25f, onlyLeft);
    expectPoint(onlyLeft[2], 0.5625, 0.9375);
}

TEST(Bezier, EndsAndExtrapolation)
{
    const BezierSegment seg = arch();
    const mmPoint start = bezierPointAt(seg, 0.0f);
    const mmPoint end = bezierPointAt(seg, 1.0f);
    EXPECT_EQ(start.x, 0.0);
    EXPECT_EQ(start.y, 0.0);
    EXPECT_EQ(end.x, 4.0);
    EXPECT_EQ(end.y, 0.0);

    // The parameter is not clamped: past 1 the same cubic runs on, here to x = 0.351 - 4.563 +
    // 8.788 = 4.576.
    const mmPoint beyond = bezierPointAt(seg, 1.3f);
    EXPECT_NEAR(beyond.x, 4.576, 5e-4);
    EXPECT_NEAR(beyond.y, -3.861, 5e-4);
}

TEST(Bezier, ZAndFlagsComeFromControlPoints)
{
    BezierSegment seg = arch();
    seg.P0.z = 5;
    seg.P1.z = 6;
    seg.P2.z = 7;
    seg.P3.z = 8;
    seg.P0.selected = true;
    seg.P2.hover = true;

    const mmPoint control[4] = {seg.P0, seg.P1, seg.P2, seg.P3};
    mmPoint left[4];
    mmPoint right[4];
    const mmPoint at = subdivideBezier(control, 0.6f, left, right);
    // z and the flags are not interpolated: the split point and the whole left half take them from
    // P0, while each point of the right half keeps those of the control point with the same index.
    EXPECT_EQ(at.z, 5.0);
    EXPECT_TRUE(at.selected);
    EXPECT_FALSE(at.hover);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        EXPECT_EQ(left[k].z, 5.0);
        EXPECT_TRUE(left[k].selected);
        EXPECT_FALSE(left[k].hover);
        EXPECT_EQ(right[k].z, control[k].z);
        EXPECT_EQ(right[k].selected, control[k].selected);
        EXPECT_EQ(right[k].hover, control[k].hover);
    }
}

TEST(Bezier, PointAndNormal)
{
    const BezierSegment straight{mmPoint(0, 0, 0), mmPoint(1, 0, 0), mmPoint(2, 0, 0), mmPoint(3, 0, 0)};
    for (double t : {0.0, 0.4, 0.77, 1.0}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        mmPoint point;
        Vector3D normal(9, 9, 42);
        bezierPointAndNormalAt(straight, t, point, normal);
        EXPECT_EQ(normal.x, 0.0);
        // The normal is the derivative (3, 0) turned left, and it keeps the derivative's length.
        EXPECT_DOUBLE_EQ(normal.y, 3.0);
        EXPECT_EQ(normal.z, 42.0); // never written
    }

    // The point takes the parameter in single precision, the normal does not.
    mmPoint point(7, 7, 7);
    point.hover = true;
    Vector3D normal;
    bezierPointAndNormalAt(straight, 0.4, point, normal);
    // 0.4 becomes 0.4000000059604645 in single precision, and three times that is
    // 1.2000000178813934.
    EXPECT_EQ(point.x, 1.2000000178813934);
    EXPECT_EQ(point.y, 0.0);
    EXPECT_EQ(point.z, 0.0);
    EXPECT_FALSE(point.hover);

    // Left of the direction of travel: B'(0.5) = (4.5, 0.75).
    bezierPointAndNormalAt(arch(), 0.5, point, normal);
    EXPECT_DOUBLE_EQ(normal.x, -0.75);
    EXPECT_DOUBLE_EQ(normal.y, 4.5);

    // With P0 equal to P1 the derivative at 0 vanishes, so the normal has zero length and gives a
    // caller no direction.
    const BezierSegment flatStart{mmPoint(1, 1, 0), mmPoint(1, 1, 0), mmPoint(2, 3, 0), mmPoint(4, 0, 0)};
    bezierPointAndNormalAt(flatStart, 0.0, point, normal);
    EXPECT_EQ(normal.x, 0.0);
    EXPECT_EQ(normal.y, 0.0);
}

TEST(Bezier, ClosestParameter)
{
    struct Case {
        const char* name;
        mmPoint p;
        bool found;
        double t;
        double tolerance;
    };
    // The parameter is written even when the search reports failure, and it is not clamped: 1.0066
    // still counts as found, 1.1098 and -0.1781 do not.
    const std::vector<Case> cases{
        {"above the arch", mmPoint(2, 1, 0), true, 0.431985, 1e-6},
        {"foot beyond the end", mmPoint(5, -1, 0), false, 1.1098, 1e-4},
        {"foot before the start", mmPoint(-1, -1, 0), false, -0.1781, 1e-4},
        {"foot just beyond the end", mmPoint(4.02, -0.06, 0), true, 1.0066, 1e-4},
        {"the end point", mmPoint(4, 0, 0), true, 1.0, 0.0},
        {"the start point", mmPoint(0, 0, 0), true, 0.0, 1e-9},
        {"z does not matter", mmPoint(2, 1, 30), true, 0.431985, 1e-6},
    };
    const BezierSegment seg = arch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double t = 42.0;
        EXPECT_EQ(closestParameterOnBezier(seg, c.p, t), c.found);
        EXPECT_NEAR(t, c.t, c.tolerance);
    }
}

TEST(Bezier, ClosestParameterOnDegenerateSpanFails)
{
    const mmPoint q(2, 2, 0);
    const BezierSegment collapsed{q, q, q, q};
    double t = 42.0;
    EXPECT_FALSE(closestParameterOnBezier(collapsed, mmPoint(3, 3, 0), t));
    EXPECT_TRUE(std::isfinite(t));
    // Even the point the span has collapsed to is not accepted as lying on it.
    EXPECT_FALSE(isPointOnBezier(collapsed, q, t));
}

TEST(Bezier, PointOnCurve)
{
    const BezierSegment seg = arch();
    mmPoint onCurve;
    Vector3D normal;
    bezierPointAndNormalAt(seg, 0.3, onCurve, normal);
    const Vector3D unit = normal.normalized();

    double t = 0.0;
    EXPECT_TRUE(isPointOnBezier(seg, onCurve, t));
    EXPECT_NEAR(t, 0.3, 1e-6);

    // Moving along the unit normal leaves the nearest parameter at 0.3 and makes the distance
    // equal to the offset, so 0.04 is near enough and 0.05 below is not.
    const mmPoint near(onCurve.x + unit.x * 0.04, onCurve.y + unit.y * 0.04, 0);
    EXPECT_TRUE(isPointOnBezier(seg, near, t));

    // The search succeeds, but the curve is too far away.
    const mmPoint off(onCurve.x + unit.x * 0.05, onCurve.y + unit.y * 0.05, 0);
    EXPECT_TRUE(closestParameterOnBezier(seg, off, t));
    EXPECT_FALSE(isPointOnBezier(seg, off, t));
    EXPECT_NEAR(t, 0.3, 1e-6);

    // The search fails: t is still written.
    t = 42.0;
    EXPECT_FALSE(isPointOnBezier(seg, mmPoint(5, -1, 0), t));
    EXPECT_NEAR(t, 1.1098, 1e-4);
}
