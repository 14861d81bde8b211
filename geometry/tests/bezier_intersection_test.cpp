/*
 * Exercises the search for crossings between a cubic Bezier span and another span, a polyline or a
 * circular arc. Expected parameters come from curves simple enough to solve by hand. The span
 * against span search also returns its ten by ten chord pairs, and one crossing may be listed more
 * than once, so several expectations hold repeated values. Results are parallel lists: entry n of
 * one belongs to entry n of the others, which is why sizes are asserted before indexing.
 */
#include "bezier_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

BezierSegment curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
{
    return BezierSegment{mmPoint(x0, y0, 0), mmPoint(x1, y1, 0), mmPoint(x2, y2, 0), mmPoint(x3, y3, 0)};
}

// Control points at thirds, so the parameter runs evenly from a to b.
BezierSegment straight(double ax, double ay, double bx, double by)
{
    const double dx = (bx - ax) / 3.0;
    const double dy = (by - ay) / 3.0;
    return curve(ax, ay, ax + dx, ay + dy, ax + 2 * dx, ay + 2 * dy, bx, by);
}

// Symmetric about x = 2, with y(t) = 6t(1 - t), so the peak is at t = 0.5 with height 1.5.
BezierSegment arch() { return curve(0, 0, 1, 2, 3, 2, 4, 0); }

mmPointList pointList(const std::vector<mmPoint>& points)
{
    mmPointList list;
    for (const mmPoint& p : points)
        list.append(p);
    return list;
}

struct BezierResult {
    bool found = false;
    std::vector<double> tA, tB;
    std::vector<TvDbSegment> chordsA, chordsB;
};

BezierResult intersect(const BezierSegment& a, const BezierSegment& b)
{
    BezierResult r;
    r.found = intersectBezierBezier(a, b, r.tA, r.tB, r.chordsA, r.chordsB);
    return r;
}

} // namespace

TEST(BezierIntersection, TwoArchesMeetTwice)
{
    const BezierResult r = intersect(arch(), curve(0, 1.5, 1, 0, 3, 0, 4, 1.5));
    ASSERT_TRUE(r.found);
    ASSERT_EQ(r.tA.size(), 2u);
    ASSERT_EQ(r.tB.size(), 2u);
    // Both curves share x(t), so they meet at equal t where 6t(1 - t) = 1.5 - 4.5t(1 - t). That
    // gives t(1 - t) = 1/7, and t = 0.1726732 or 0.8273268.
    EXPECT_NEAR(r.tA[0], 0.1726732, 1e-7);
    EXPECT_NEAR(r.tB[0], 0.1726732, 1e-7);
    EXPECT_NEAR(r.tA[1], 0.8273268, 1e-7);
    EXPECT_NEAR(r.tB[1], 0.8273268, 1e-7);

    // Both parameters name the same point.
    for (std::size_t n = 0; n < r.tA.size(); ++n) {
        const mmPoint pa = bezierPointAt(arch(), static_cast<float>(r.tA[n]));
        const mmPoint pb = bezierPointAt(curve(0, 1.5, 1, 0, 3, 0, 4, 1.5), static_cast<float>(r.tB[n]));
        EXPECT_NEAR(pa.x, pb.x, 1e-6);
        EXPECT_NEAR(pa.y, pb.y, 1e-6);
    }
}

TEST(BezierIntersection, ChordCrossingNearChordEndIsFoundFromBothPairs)
{
    const BezierResult r = intersect(straight(0, 0, 4, 4), straight(1, 3, 3, -1));
    ASSERT_TRUE(r.found);
    // The lines cross at (5/3, 5/3), which is 5/12 along A and 1/3 along B. This single crossing
    // is reported twice, so a caller that wants distinct points has to merge them.
    ASSERT_EQ(r.tA.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_NEAR(r.tA[n], 5.0 / 12.0, 1e-9);
        EXPECT_NEAR(r.tB[n], 1.0 / 3.0, 1e-9);
    }

    // Every chord pair is listed: chord i of A against chord j of B, row by row.
    ASSERT_EQ(r.chordsA.size(), 100u);
    ASSERT_EQ(r.chordsB.size(), 100u);
    // Index 42 is row 4, column 2 counted from zero: A from 0.4 to 0.5 against B from 0.2 to 0.3.
    // The comparison is exact, with the parameters in single precision.
    const TvDbSegment& a = r.chordsA[42]; // chord 5 of A
    const TvDbSegment& b = r.chordsB[42]; // chord 3 of B
    EXPECT_EQ(a.startPoint.x, bezierPointAt(straight(0, 0, 4, 4), 0.4f).x);
    EXPECT_EQ(a.endPoint.x, bezierPointAt(straight(0, 0, 4, 4), 0.5f).x);
    EXPECT_EQ(b.startPoint.y, bezierPointAt(straight(1, 3, 3, -1), 0.2f).y);
    EXPECT_EQ(b.endPoint.y, bezierPointAt(straight(1, 3, 3, -1), 0.3f).y);
}

TEST(BezierIntersection, CrossingBeyondTheEnd)
{
    struct Case {
        const char* name;
        double x;
        std::vector<double> t; // expected entries, all with tB = 0.5
    };
    // The crossing lies at t = x / 4 on the horizontal span, so 4.03 gives 1.0075, 4.2 gives 1.05
    // and 4.25 gives 1.0625. Parameters a little past 1 are returned unclamped.
    const Case cases[] = {
        {"just beyond, converges", 4.03, {1.0075, 1.0075}},
        {"stopped by the bounds and still reported", 4.2, {1.05}},
        {"outside the scan margin", 4.25, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BezierResult r = intersect(straight(0, 0, 4, 0), straight(c.x, -1, c.x, 1));
        EXPECT_EQ(r.found, !c.t.empty());
        ASSERT_EQ(r.tA.size(), c.t.size());
        ASSERT_EQ(r.tB.size(), c.t.size());
        for (std::size_t n = 0; n < c.t.size(); ++n) {
            EXPECT_NEAR(r.tA[n], c.t[n], 1e-6);
            EXPECT_NEAR(r.tB[n], 0.5, 1e-6);
        }
        EXPECT_EQ(r.chordsA.size(), 100u);
    }
}

TEST(BezierIntersection, ParallelSpansGiveNothing)
{
    const BezierResult r = intersect(straight(0, 0, 4, 0), straight(0, 0.01, 4, 0.01));
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.tA.empty());
    EXPECT_TRUE(r.tB.empty());
    // Chords are delivered even when there is no hit.
    EXPECT_EQ(r.chordsA.size(), 100u);
    EXPECT_EQ(r.chordsB.size(), 100u);
}

TEST(BezierIntersection, PointLikeSpanIsSkipped)
{
    // The dot (2, 0) lies on the line, on the polyline's segment and on the circle of radius 2,
    // yet a span without extent yields no hit in any of the three searches.
    const BezierSegment dot = curve(2, 0, 2, 0, 2, 0, 2, 0);
    const BezierResult r = intersect(straight(0, 0, 4, 0), dot);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.tA.empty());

    std::vector<double> t, s;
    std::vector<int> k;
    EXPECT_FALSE(intersectBezierPolyline(dot, pointList({mmPoint(0, -1, 0), mmPoint(4, 1, 0)}), t, s, k));
    std::vector<double> angles;
    EXPECT_FALSE(intersectBezierArc(dot, mmPoint(0, 0, 0), 2.0, 0.0, 360.0, t, angles));
    EXPECT_TRUE(t.empty());
}

TEST(BezierIntersection, Polyline)
{
    // The last segment stands at x = 5, beyond the arch's greatest x of 4, so only segments 0 and
    // 1 appear in k.
    const mmPointList points =
        pointList({mmPoint(-1, 0.5, 0), mmPoint(2, 1, 0), mmPoint(5, 0.2, 0), mmPoint(5, 3, 0)});
    std::vector<double> t, s;
    std::vector<int> k;
    ASSERT_TRUE(intersectBezierPolyline(arch(), points, t, s, k));
    ASSERT_EQ(t.size(), 2u);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_NEAR(t[0], 0.1463268, 1e-7);
    EXPECT_NEAR(s[0], 0.4989829, 1e-7);
    EXPECT_EQ(k[0], 0);
    EXPECT_NEAR(t[1], 0.8963113, 1e-7);
    EXPECT_NEAR(s[1], 0.5529698, 1e-7);
    EXPECT_EQ(k[1], 1);
}

TEST(BezierIntersection, PolylineWithoutSegmentsOrWithRepeatedVertex)
{
    std::vector<double> t, s;
    std::vector<int> k;
    EXPECT_FALSE(intersectBezierPolyline(arch(), pointList({}), t, s, k));
    EXPECT_FALSE(intersectBezierPolyline(arch(), pointList({mmPoint(2, -1, 0)}), t, s, k));
    EXPECT_TRUE(t.empty() && s.empty() && k.empty());

    // A repeated vertex is a segment without direction: only the real one counts.
    ASSERT_TRUE(intersectBezierPolyline(
        arch(), pointList({mmPoint(2, -1, 0), mmPoint(2, -1, 0), mmPoint(2, 3, 0)}), t, s, k));
    ASSERT_EQ(t.size(), k.size());
    for (std::size_t n = 0; n < t.size(); ++n) {
        // Skipped segments still count in the numbering, so the real one is 1. The arch has y =
        // 1.5 at t = 0.5, and (1.5 + 1) / 4 = 0.625.
        EXPECT_EQ(k[n], 1);
        EXPECT_NEAR(t[n], 0.5, 1e-9);
        EXPECT_NEAR(s[n], 0.625, 1e-9);
    }
}

TEST(BezierIntersection, ArcAngleRanges)
{
    // The line y = 0.5 cuts the unit circle at x = -0.8660254 and 0.8660254; with x = -2 + 4t
    // these are the two parameters, at 150 and 30 degrees.
    const double first = 0.2834936;
    const double second = 0.7165064;
    struct Case {
        const char* name;
        double start, end;
        std::vector<double> t;
    };
    const Case cases[] = {
        {"upper half", 0, 180, {first, first, second}},
        {"lower half", 180, 360, {}},
        {"around east", -30, 30, {second}},
        {"start above end", 90, 45, {first, first}},
        {"negative start", -270, 45, {first, first, second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> t, angles;
        const bool found =
            intersectBezierArc(straight(-2, 0.5, 2, 0.5), mmPoint(0, 0, 0), 1.0, c.start, c.end, t, angles);
        EXPECT_EQ(found, !c.t.empty());
        ASSERT_EQ(t.size(), c.t.size());
        ASSERT_EQ(angles.size(), c.t.size());
        for (std::size_t n = 0; n < c.t.size(); ++n) {
            EXPECT_NEAR(t[n], c.t[n], 1e-7);
            // The range is passed in degrees, but the angles come back in radians: 2.6179939 is
            // 150 degrees, 0.5235988 is 30.
            EXPECT_NEAR(angles[n], c.t[n] < 0.5 ? 2.6179939 : 0.5235988, 1e-7);
        }
    }
}

TEST(BezierIntersection, ListsAreAppendedTo)
{
    std::vector<double> t{7.0}, angles{8.0};
    ASSERT_TRUE(intersectBezierArc(straight(-2, 0.5, 2, 0.5), mmPoint(0, 0, 0), 1.0, -30, 30, t, angles));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], 7.0);
    EXPECT_EQ(angles[0], 8.0);
}
