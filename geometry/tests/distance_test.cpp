/*
 * Pins down the point, segment, circle, ellipse, polyline, polygon and rectangle functions of
 * distance.h with small cases whose answers can be worked by hand. Vector and point results go
 * through expectVector and expectPoint, whose default tolerance absorbs float rounding, while
 * distances that come out as round numbers are compared exactly. Ellipse feet off the axes have no
 * short formula, so they are held against brute-force sampling of the curve. SCOPED_TRACE labels
 * the table rows, so a failure names the row that caused it. The tests share no state and can run
 * in any order.
 */
#include "distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// Feet and projections carry the float rounding of their segment parameter.
void expectVector(const Vector3D& v, double x, double y, double z, double tol = 1e-6)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// Also demands cleared selected and hover flags: a computed point must not inherit the
// user-interface state of its inputs or of the output's earlier value.
void expectPoint(const mmPoint& p, double x, double y, double z, double tol = 1e-6)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
    EXPECT_FALSE(p.selected);
    EXPECT_FALSE(p.hover);
}

// Builds a polygon from its corners. The callers do not repeat the first corner at the end, so the
// closing edge is left to the function under test.
mmPointList ring(std::initializer_list<mmPoint> pts)
{
    mmPointList list;
    for (const mmPoint& p : pts)
        list.append(p);
    return list;
}

// Smallest distance from (px, py) to the ellipse by dense sampling.
double sampledEllipseDistance(double px, double py, double a, double b)
{
    // Starts above any real distance so the first sample replaces it. Samples lie on the curve, so
    // the result can't fall below the true distance except by rounding. With a semi-axis of 10
    // neighbouring samples are at most 10 * 2 * pi / 200000, about 0.0003, apart, far inside the
    // 0.01 the caller allows.
    double best = 1e300;
    for (int i = 0; i < 200000; ++i) {
        const double t = i * 2 * kPi / 200000;
        best = std::min(best, std::hypot(a * std::cos(t) - px, b * std::sin(t) - py));
    }
    return best;
}

} // namespace

TEST(IsNear2D, StrictAndPlanar)
{
    // The planar distance is exactly 5 and the limit is exclusive, so 5 fails and 5.0001 passes.
    // The height of 100 in the second call must not count.
    EXPECT_FALSE(isNear2D(mmPoint(0, 0, 0), mmPoint(3, 4, 0), 5));
    EXPECT_TRUE(isNear2D(mmPoint(0, 0, 0), mmPoint(3, 4, 100), 5.0001));
}

TEST(DistanceBetween, ThreeDimensionalAsFloat)
{
    // sqrt(4 + 9 + 36) = 7, so z takes part here, unlike in isNear2D. The next line shows that the
    // result is narrowed to float: 0.1 comes back as 0.1f.
    EXPECT_EQ(distanceBetween({0, 0, 0}, {2, 3, 6}), 7.0f);
    EXPECT_EQ(distanceBetween({0, 0, 0}, {0.1, 0, 0}), 0.1f);
}

TEST(ClosestPointOnSegment, ClampsToTheEnds)
{
    struct Case {
        std::string name;
        Vector3D p, a, b, expected;
    };
    // The foot's parameter is held between 0 and 1: (20, 1) would land at 2 on the ten-unit
    // segment and is pulled back to the end. A zero-length segment has no direction to project on
    // and must give its single point instead of dividing by zero.
    const std::vector<Case> cases = {
        {"inside", {5, 5, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
        {"before the start", {-3, 1, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        {"past the end", {20, 1, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
        {"three-dimensional", {1, 1, 5}, {0, 0, 0}, {0, 0, 10}, {0, 0, 5}},
        {"zero-length segment", {4, 4, 0}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVector(closestPointOnSegment(c.p, c.a, c.b), c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST(ClosestPointOnSegment, ParameterIsRoundedToFloat)
{
    // The parameter 0.123456789 passes through a float before it is multiplied by the length.
    // Floats near 0.12 are about 7.5e-9 apart, so on a segment of 1e6 units the foot may be off by
    // almost 0.004. Raising the precision would change picking results and fail this test.
    const double exact = 123456.789 / 1e6;
    const Vector3D foot = closestPointOnSegment({123456.789, 5, 0}, {0, 0, 0}, {1e6, 0, 0});
    EXPECT_EQ(foot.x, 1e6 * static_cast<double>(static_cast<float>(exact)));
    EXPECT_NE(foot.x, 123456.789);
}

TEST(ProjectPointOnLine, DoesNotClamp)
{
    // The same projection as for a segment but without the limits: x = 20 and x = -5 stay beyond
    // the ends. Equal line points again return that point.
    expectVector(projectPointOnLine({20, 3, 0}, {0, 0, 0}, {10, 0, 0}), 20, 0, 0);
    expectVector(projectPointOnLine({-5, -3, 0}, {0, 0, 0}, {10, 0, 0}), -5, 0, 0);
    expectVector(projectPointOnLine({7, 7, 0}, {2, 2, 0}, {2, 2, 0}), 2, 2, 0);
}

TEST(DistancePointToSegment, SegmentAndLineFeet)
{
    // The same point gives two answers: to the segment it is measured to the end (10, 0), sqrt(9 +
    // 16) = 5, while to the endless line below it is the perpendicular 4.
    EXPECT_EQ(distancePointToSegment({13, 4, 0}, {0, 0, 0}, {10, 0, 0}), 5.0f);

    Vector3D foot;
    EXPECT_EQ(distancePointToSegmentWithFoot({5, -2, 0}, {0, 0, 0}, {10, 0, 0}, foot), 2.0f);
    expectVector(foot, 5, 0, 0);

    EXPECT_EQ(distancePointToLineWithFoot({13, 4, 0}, {0, 0, 0}, {10, 0, 0}, foot), 4.0f);
    expectVector(foot, 13, 0, 0);

    EXPECT_EQ(distancePointToSegment({3, 4, 0}, {0, 0, 0}, {0, 0, 0}), 5.0f);
}

TEST(SegmentElevationAt, UsesPlanarDistanceFromTheStart)
{
    // The height follows the straight plan distance from the start, not the projected foot: (4, 3)
    // is 5 away, half of the length 10, so the height is half of 5. A projection would have used 4
    // and given 2.
    EXPECT_DOUBLE_EQ(segmentElevationAt({0, 0, 0}, {10, 0, 5}, {4, 3, 0}), 2.5);
    EXPECT_DOUBLE_EQ(segmentElevationAt({0, 0, 2}, {10, 0, 12}, {10, 0, 0}), 12);
    // A segment with no planar extent has one planar position: its start.
    EXPECT_DOUBLE_EQ(segmentElevationAt({1, 1, 3}, {1, 1, 9}, {1, 1, 0}), 3);
}

TEST(PointTowards, UnitDirectionTimesDistance)
{
    // The second argument is the origin and the first gives the direction: from (0, 0) towards (3,
    // 4) the unit vector is (0.6, 0.8), times 10 is (6, 8). The distance may exceed the gap
    // between the points. Coincident points have no direction, so the origin itself comes back.
    expectVector(pointTowards({3, 4, 0}, {0, 0, 0}, 10), 6, 8, 0);
    expectVector(pointTowards({1, 2, 3}, {1, 2, 3}, 10), 1, 2, 3);
    expectVector(pointTowards({0, 0, 10}, {0, 0, 2}, 0.5f), 0, 0, 2.5);

    // The planar form drops both heights, 50 and 9, and returns z = 0.
    const mmPoint p = pointTowards2D(mmPoint(3, 4, 50), mmPoint(0, 0, 9), 10);
    expectPoint(p, 6, 8, 0);
    expectPoint(pointTowards2D(mmPoint(2, 2, 5), mmPoint(2, 2, 0), 3), 2, 2, 0);
}

TEST(DistancePointToCircle, FootAndDistance)
{
    EXPECT_EQ(distancePointToCircle({10, 0, 0}, {0, 0, 0}, 4), 6.0f);
    // A point on the centre has no nearest side. The answer is then distance 0 with the centre as
    // foot, not the radius 4, and callers have to expect that.
    EXPECT_EQ(distancePointToCircle({1, 1, 0}, {1, 1, 0}, 4), 0.0f);

    Vector3D foot;
    EXPECT_EQ(distancePointToCircleWithFoot({0, 1, 0}, {0, 0, 0}, 4, foot), 3.0f);
    expectVector(foot, 0, 4, 0);
    EXPECT_EQ(distancePointToCircleWithFoot({2, 2, 0}, {2, 2, 0}, 4, foot), 0.0f);
    expectVector(foot, 2, 2, 0);
}

TEST(DistanceToCircleNearReference, ChoosesThePointNearerTheReference)
{
    struct Case {
        std::string name;
        Vector3D p, q, chosen;
        float distance;
    };
    // The line through the point and the centre meets the circle at (2, 0) and (-2, 0); the
    // reference decides between them and the distance is measured from the point. When the
    // reference is equally near both, the far one wins: 5 + 2 = 7. A point on the centre is
    // replaced by the reference, so (3, 0) gives 3 - 2 = 1, and if that is the centre too
    // everything collapses to it.
    const std::vector<Case> cases = {
        {"far side near the reference", {5, 0, 0}, {-3, 0, 0}, {-2, 0, 0}, 7},
        {"near side near the reference", {5, 0, 0}, {4, 0, 0}, {2, 0, 0}, 3},
        {"tie takes the second point", {5, 0, 0}, {0, 5, 0}, {-2, 0, 0}, 7},
        {"point at the centre reads as the reference", {0, 0, 0}, {3, 0, 0}, {2, 0, 0}, 1},
        {"reference at the centre too", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3D chosen;
        EXPECT_EQ(distanceToCircleNearReference(c.p, {0, 0, 0}, 2, c.q, chosen), c.distance);
        expectVector(chosen, c.chosen.x, c.chosen.y, c.chosen.z);
    }
}

TEST(NearestPointOnEllipse2D, OnTheAxes)
{
    struct Case {
        std::string name;
        double px, py, a, b;
        double x, y;
    };
    // Inside on the major axis the nearest point is not the vertex: x = 16 * 1 / (16 - 4) = 4/3
    // and y = 2 * sqrt(1 - (4/3)^2 / 16) = 2 * sqrt(8/9). Its mirror image below is equally near,
    // and the upper one is expected. The centre likewise gives the upper minor vertex. With a
    // height of 0 the ellipse is the stretch from -4 to 4, and x is clamped to it.
    const std::vector<Case> cases = {
        {"far out on +x", 10, 0, 4, 2, 4, 0},
        {"inside on +x", 1, 0, 4, 2, 1.0 + 1.0 / 3.0, 2 * std::sqrt(8.0 / 9.0)},
        {"inside on -x", -1, 0, 4, 2, -(1.0 + 1.0 / 3.0), 2 * std::sqrt(8.0 / 9.0)},
        {"far out on -x", -10, 0, 4, 2, -4, 0},
        {"centre", 0, 0, 4, 2, 0, 2},
        {"above on the minor axis", 0, 5, 4, 2, 0, 2},
        {"below on the minor axis", 0, -5, 4, 2, 0, -2},
        {"tall ellipse, left on the minor axis", -1, 0, 2, 4, -2, 0},
        {"tall ellipse, below on the major axis", 0, -10, 2, 4, 0, -4},
        {"flat ellipse", 1, 1, 4, 0, 1, 0},
        {"flat ellipse past the vertex", -7, 1, 4, 0, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmPoint out(9, 9, 9);
        // Set beforehand so that expectPoint proves the call clears the flag in a reused output.
        out.selected = true;
        // Point and centre are shifted together by (100, -50), which shows that the work is done
        // relative to the centre and the shift is added back.
        nearestPointOnEllipse2D(mmPoint(c.px + 100, c.py - 50, 0), mmPoint(100, -50, 0), static_cast<float>(c.a),
                                static_cast<float>(c.b), out);
        expectPoint(out, c.x + 100, c.y - 50, 0, 1e-9);
    }
}

TEST(NearestPointOnEllipse2D, OffTheAxesIsCloseToTheTrueFoot)
{
    struct Case {
        double px, py, a, b;
    };
    // Includes every quadrant and ellipses taller than wide; the bisection is
    // an approximation, close enough for a 5-pixel pick.
    const std::vector<Case> cases = {
        {3, 3, 4, 2},   {-3, 3, 4, 2},  {-3, -3, 4, 2}, {3, -3, 4, 2},     {1, 0.5, 4, 2},
        {0.1, 1.9, 4, 2}, {0.5, 3, 2, 4}, {3, 1, 2, 4},   {0.5, 1, 1, 10},  {-0.5, -1, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.px << ", " << c.py << ") a=" << c.a << " b=" << c.b);
        mmPoint out;
        nearestPointOnEllipse2D(mmPoint(c.px, c.py, 0), mmPoint(0, 0, 0), static_cast<float>(c.a),
                                static_cast<float>(c.b), out);
        // This is 1 for a point on the curve. Together with the sampled distance it rules out a
        // point that is near enough but off the ellipse.
        const double onCurve = out.x * out.x / (c.a * c.a) + out.y * out.y / (c.b * c.b);
        EXPECT_NEAR(onCurve, 1.0, 0.01);
        EXPECT_NEAR(std::hypot(out.x - c.px, out.y - c.py), sampledEllipseDistance(c.px, c.py, c.a, c.b), 0.01);
        // A product of at least 0 keeps the foot in the query point's quadrant, or on an axis, so
        // a lost sign in the mirroring is caught.
        EXPECT_GE(out.x * c.px, 0.0);
        EXPECT_GE(out.y * c.py, 0.0);
    }
}

TEST(EllipseDistance, ThreeDimensionalDistanceToThePlanarFoot)
{
    expectVector(closestPointOnEllipse({10, 0, 3}, {0, 0, 0}, 4, 2), 4, 0, 0);
    expectVector(closestPointOnEllipse({20, 5, 0}, {10, 5, 0}, 4, 2), 14, 5, 0);
    // The foot is found in plan with z = 0, but the height of the point counts in the distance:
    // sqrt(6 * 6 + 3 * 3) = sqrt(45).
    EXPECT_EQ(distancePointToEllipse({10, 0, 3}, {0, 0, 0}, 4, 2), static_cast<float>(std::sqrt(45.0)));
}

// The last argument is z0^2 + z1^2 - 1 for a circle: 9 + 16 - 1 = 24 outside and 0.09 + 0.16 - 1 =
// -0.75 inside.
TEST(EllipseRootBisect, StopsAfterTenSteps)
{
    // For a circle the root is sqrt(z0^2 + z1^2) - 1 = 4, the upper bracket
    // end; ten halvings of the bracket [3, 4] stop 2^-10 short of it.
    EXPECT_EQ(ellipseRootBisect(1, 3, 4, 24), 4.0 - 1.0 / 1024.0);
    // Inside: bracket [z1 - 1, 0].
    const double s = ellipseRootBisect(1, 0.3, 0.4, -0.75);
    // The root is sqrt(0.09 + 0.16) - 1 = -0.5. The bracket [-0.6, 0] is below 0.0006 wide after
    // ten halvings, which fits the tolerance.
    EXPECT_NEAR(s, -0.5, 1.0 / 1024.0);
}

TEST(NearestPolylineSegment, IndexFractionAndElevation)
{
    const std::vector<mmPoint> pts = {{0, 0, 0}, {10, 0, 10}, {10, 10, 0}};
    double fraction = -1;
    mmPoint out;

    // The return value is the index of the segment's first vertex, and the height is interpolated
    // with the fraction: 0.4 of the way from 0 to 10 gives 4.
    EXPECT_EQ(nearestPolylineSegment(mmPoint(4, 3, 0), pts.data(), 3, fraction, out), 0);
    EXPECT_NEAR(fraction, 0.4, 1e-7);
    expectPoint(out, 4, 0, 4);

    // The query's height of 100 must not influence the choice. On segment 1 the height falls from
    // 10 to 0, so 0.75 gives 2.5.
    EXPECT_EQ(nearestPolylineSegment(mmPoint(12, 7.5, 100), pts.data(), 3, fraction, out), 1);
    EXPECT_NEAR(fraction, 0.75, 1e-7);
    expectPoint(out, 10, 7.5, 2.5);

    // Equally near both segments at their shared vertex: the first wins.
    EXPECT_EQ(nearestPolylineSegment(mmPoint(12, -2, 0), pts.data(), 3, fraction, out), 0);
    EXPECT_DOUBLE_EQ(fraction, 1.0);

    // Fewer than two points form no segment, which is reported as -1.
    EXPECT_EQ(nearestPolylineSegment(mmPoint(1, 1, 0), pts.data(), 1, fraction, out), -1);
    EXPECT_EQ(nearestPolylineSegment(mmPoint(1, 1, 0), pts.data(), 0, fraction, out), -1);
}

TEST(NearestPolylineSegment, RepeatedVertexGivesAFiniteFraction)
{
    // The first segment has no length, so its fraction would be 0 / 0; it must come out as 0. It
    // ties with the second segment at the shared vertex and wins as the earlier one.
    const std::vector<mmPoint> pts = {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}};
    double fraction = -1;
    mmPoint out;
    EXPECT_EQ(nearestPolylineSegment(mmPoint(-1, 1, 0), pts.data(), 3, fraction, out), 0);
    EXPECT_EQ(fraction, 0.0);
    expectPoint(out, 0, 0, 0);
}

TEST(MirrorPoint, AcrossALineRelativeToTheOffset)
{
    mmPoint out;
    // The return value equals the y of the image, here -1 and below 103, in the same coordinates
    // as the output.
    EXPECT_NEAR(mirrorPoint({3, 1, 0}, {0, 0, 0}, {10, 0, 0}, 0, 0, out), -1, 1e-6);
    expectPoint(out, 3, -1, 0);

    // Relative to the offset the point is (3, 1) and the axis is y = x, so the image is (1, 3),
    // and adding the offset gives (101, 103). The input height 7 is dropped.
    EXPECT_NEAR(mirrorPoint({103, 101, 7}, {100, 100, 0}, {110, 110, 0}, 100, 100, out), 103, 1e-6);
    expectPoint(out, 101, 103, 0);

    // A degenerate line mirrors through its single point.
    mirrorPoint({3, 4, 0}, {1, 1, 0}, {1, 1, 0}, 0, 0, out);
    expectPoint(out, -1, -2, 0);
}

// Edits mirror in full double precision, at site coordinates too, where
// picking rounds the foot to float.
TEST(MirrorPoint, KeepsDoublePrecisionOnSlantedAxesAndFarOut)
{
    // Slanted row: the foot is 80/34 * (5, 3), and twice the foot minus (10, 10) is (230/17,
    // 70/17). The far row shifts the same figure by (1e6, 2e6), where doubles are about 2.3e-10
    // apart, so 1e-9 leaves room for a few rounding steps but none for a float.
    const struct {
        const char* name;
        Vector3D p, a, b, image;
    } rows[] = {
        {"slanted", {10, 10, 0}, {0, 0, 0}, {100, 60, 0}, {230.0 / 17.0, 70.0 / 17.0, 0}},
        {"vertical far out", {1000030.5, 2000001.5, 0}, {1000000, 0, 0}, {1000000, 1, 0}, {999969.5, 2000001.5, 0}},
        {"slanted far out", {1000010, 2000010, 0}, {1e6, 2e6, 0}, {1000100, 2000060, 0},
         {1e6 + 230.0 / 17.0, 2e6 + 70.0 / 17.0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Vector3D image = reflectAcrossLine(row.p, row.a, row.b);
        EXPECT_NEAR(image.x, row.image.x, 1e-9);
        EXPECT_NEAR(image.y, row.image.y, 1e-9);
        mmPoint out;
        mirrorPoint({row.p.x, row.p.y, 0}, {row.a.x, row.a.y, 0}, {row.b.x, row.b.y, 0}, 0, 0, out);
        EXPECT_NEAR(out.x, row.image.x, 1e-9);
        EXPECT_NEAR(out.y, row.image.y, 1e-9);
    }
}

TEST(IsPointOnSegment2D, UnscaledToleranceAndEnds)
{
    struct Case {
        std::string name;
        mmPoint p;
        bool on;
    };
    // The cross product is not divided by the length, so the allowed sideways offset shrinks as
    // segments grow. Here the length is 10: an offset of 0.000005 gives 0.00005 and passes, 0.0001
    // gives 0.001 and fails. Excluding the start but including the end makes a shared vertex of a
    // chain belong to one segment.
    const std::vector<Case> cases = {
        {"start is not on the segment", {0, 0, 0}, false},
        {"end is on the segment", {10, 0, 0}, true},
        {"cross product 0.00005", {5, 0.000005, 0}, true},
        {"cross product 0.001", {5, 0.0001, 0}, false},
        {"before the start", {-1, 0, 0}, false},
        {"past the end", {10.1, 0, 0}, false},
        {"middle, z ignored", {5, 0, 9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPointOnSegment2D(c.p, {0, 0, 0}, {10, 0, 0}), c.on);
    }
    EXPECT_FALSE(isPointOnSegment2D({1, 1, 0}, {1, 1, 0}, {1, 1, 0}));
}

TEST(PointInRect, StrictWithTolerance)
{
    // The order is left, bottom, right, top. The tolerance widens every side, yet the comparison
    // stays strict: 10.25 passes with 0.5 but 10.5, exactly on the widened edge, does not.
    const double rect[4] = {0, 0, 10, 5};
    EXPECT_TRUE(pointInRect(5, 2, rect, 0));
    EXPECT_FALSE(pointInRect(0, 2, rect, 0));
    EXPECT_TRUE(pointInRect(0, 2, rect, 0.5));
    EXPECT_FALSE(pointInRect(10.5f, 2, rect, 0.5));
    EXPECT_TRUE(pointInRect(10.25f, 5.25f, rect, 0.5));
    EXPECT_FALSE(pointInRect(5, -1, rect, 0.5));
}

TEST(PointInPolygon, CrossingNumber)
{
    const mmPointList square = ring({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    struct Case {
        std::string name;
        mmPoint p;
        int expected;
    };
    // The result is 1 for inside and -1 for outside, never 0. Points on the boundary are not
    // treated alike: on the left edge both vertical edges are counted, giving an even number and
    // outside, whereas on the right edge one is counted.
    const std::vector<Case> cases = {
        {"inside", {5, 5, 0}, 1},
        {"outside", {15, 5, 0}, -1},
        {"left edge counts both vertical edges", {0, 5, 0}, -1},
        {"right edge", {10, 5, 0}, 1},
        {"below", {5, -1, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pointInPolygon(c.p, square), c.expected);
    }

    // The notch reaches down to (5, 2). To the right of (5, 5) lie crossings at x = 6.875 and 10,
    // an even number, so it is outside; to the right of (2, 3) lie 4.375, 5.625 and 10, an odd
    // number.
    const mmPointList concave = ring({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 2, 0}, {0, 10, 0}});
    EXPECT_EQ(pointInPolygon({5, 5, 0}, concave), -1);
    EXPECT_EQ(pointInPolygon({2, 3, 0}, concave), 1);

    EXPECT_EQ(pointInPolygon({0, 0, 0}, mmPointList()), -1);
    EXPECT_EQ(pointInPolygon({0, 0, 0}, ring({{0, 0, 0}})), -1);
    // Two points enclose nothing: the edge there and the edge back cancel each other on either
    // side.
    const mmPointList pair = ring({{0, 0, 0}, {10, 10, 0}});
    EXPECT_EQ(pointInPolygon({2, 5, 0}, pair), -1);
    EXPECT_EQ(pointInPolygon({8, 5, 0}, pair), -1);
}

TEST(SegmentIntersectsRect, Cases)
{
    const double rect[4] = {0, 0, 10, 10};
    struct Case {
        std::string name;
        mmPoint p1, p2;
        bool expected;
    };
    // The corner rows have bounding boxes that overlap the rectangle, so comparing boxes would not
    // do. From (8, -5) to (15, 2) the line is at y = -3 when x = 10 and misses; from (8, -1) to
    // (11, 2) it is at y = 1 and hits. Running along an edge counts as a hit, and vertical and
    // zero-length rows have no slope to work with.
    const std::vector<Case> cases = {
        {"diagonal through", {-5, -5, 0}, {15, 15, 0}, true},
        {"wholly inside", {2, 2, 0}, {3, 4, 0}, true},
        {"left of the rectangle", {-5, 0, 0}, {-1, 10, 0}, false},
        {"above the rectangle", {0, 11, 0}, {10, 12, 0}, false},
        {"passes below a corner", {8, -5, 0}, {15, 2, 0}, false},
        {"passes above a corner", {-5, 8, 0}, {2, 15, 0}, false},
        {"cuts a corner", {8, -1, 0}, {11, 2, 0}, true},
        {"vertical through", {5, -5, 0}, {5, 15, 0}, true},
        {"vertical on the left edge", {0, -5, 0}, {0, 15, 0}, true},
        {"vertical beside", {12, -5, 0}, {12, 15, 0}, false},
        {"point inside", {5, 5, 0}, {5, 5, 0}, true},
        {"point outside", {15, 5, 0}, {15, 5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segmentIntersectsRect(c.p1, c.p2, rect), c.expected);
        // Swapping the ends must not change the answer.
        EXPECT_EQ(segmentIntersectsRect(c.p2, c.p1, rect), c.expected);
    }
}

TEST(RectInsideRect, StrictlyInside)
{
    const double outer[4] = {0, 0, 10, 10};
    const double inside[4] = {1, 1, 9, 9};
    // Shares the left edge x = 0 with the outer rectangle, which is enough to fail the strict
    // test.
    const double touching[4] = {0, 1, 9, 9};
    const double across[4] = {5, 5, 15, 9};
    EXPECT_TRUE(rectInsideRect(inside, outer));
    EXPECT_FALSE(rectInsideRect(touching, outer));
    EXPECT_FALSE(rectInsideRect(across, outer));
    EXPECT_FALSE(rectInsideRect(outer, inside));
}
