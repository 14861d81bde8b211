/*
 * Checks where a cubic Bezier segment meets an arc, using a straight chord whose crossings can be
 * worked out by hand, and that an arc without a centre yields nothing.
 */
#include "bezier_arc_intersection.h"

#include "arc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The straight span from (-2, 0.5) to (2, 0.5), control points at thirds.
BezierSegment chordAcrossUnitCircle(double cx)
{
    return BezierSegment{mmPoint(cx - 2, 0.5, 0), mmPoint(cx - 2 + 4.0 / 3, 0.5, 0),
                         mmPoint(cx - 2 + 8.0 / 3, 0.5, 0), mmPoint(cx + 2, 0.5, 0)};
}

} // namespace

TEST(BezierArcIntersection, ReadsCentreRadiusAndAngles)
{
    mmArc arc(mmPoint(10, 0, 0));
    arc.radius = 1.0;
    arc.startAngle = -30;
    arc.endAngle = 30;
    arc.direction = false; // plays no part

    std::vector<double> t, angles;
    ASSERT_TRUE(intersectBezierArc(chordAcrossUnitCircle(10), arc, t, angles));
    ASSERT_EQ(t.size(), 1u);
    // The chord meets the circle at 30 and 150 degrees; only 30 lies in the span, at its very end.
    // There x = 10.8660, so t = 2.8660 / 4, and the angle comes back in radians.
    EXPECT_NEAR(t[0], 0.7165064, 1e-7);
    EXPECT_NEAR(angles[0], 0.5235988, 1e-7);

    arc.startAngle = 180;
    arc.endAngle = 360;
    EXPECT_FALSE(intersectBezierArc(chordAcrossUnitCircle(10), arc, t, angles));
    EXPECT_EQ(t.size(), 1u);
}

TEST(BezierArcIntersection, ArcWithoutCentreGivesNothing)
{
    mmArc arc;
    arc.radius = 1.0;
    arc.endAngle = 360;
    std::vector<double> t, angles;
    EXPECT_FALSE(intersectBezierArc(chordAcrossUnitCircle(0), arc, t, angles));
    EXPECT_TRUE(t.empty() && angles.empty());
}
