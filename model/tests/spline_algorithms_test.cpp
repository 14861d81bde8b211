/*
 * Checks splitting, knot insertion, Bezier pieces, extraction, closest point, reversal, degree
 * raising and normals of splines against an independent evaluation of the curve. A test writes
 * knots and control points straight into a spline, runs one operation, and compares the result
 * with a stretch of the source curve at evenly spaced parameters. Operations that change their
 * argument are checked against a second spline built the same way or against saved lists. Refusals
 * are checked through what stays behind: empty outputs, unchanged lists, or marker values set
 * beforehand.
 */
#include "spline_algorithms.h"

#include "spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Replaces order, knots and control points only; fit points, grips, offset and tessellation stay
// as they were, so a test that needs fit points adds them itself. The control points are rounded
// to single precision and laid out flat as x, y, z.
void setCurve(mmSpline& s, int order, const std::vector<double>& knots, const std::vector<mmPoint>& points)
{
    s.order = order;
    s.knots = knots;
    s.controlPoints.clear();
    for (const mmPoint& p : points) {
        s.controlPoints.push_back(static_cast<float>(p.x));
        s.controlPoints.push_back(static_cast<float>(p.y));
        s.controlPoints.push_back(static_cast<float>(p.z));
    }
}

// A cubic with one interior knot at 0.5; z varies so that it is followed too.
void setArch(mmSpline& s)
{
    // Five control points and order 4 need 5 + 4 = 9 knots. 0.5 is exact in single precision, so
    // knots derived from it can be compared for equality.
    setCurve(s, 4, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1},
             {mmPoint(0, 0, 0), mmPoint(1, 2, 1), mmPoint(2, 3, 2), mmPoint(4, 3, 3), mmPoint(5, 0, 4)});
}

// Three spans: interior knots 0.3 and 0.6.
void setWave(mmSpline& s)
{
    setCurve(s, 4, {0, 0, 0, 0, 0.3f, 0.6f, 1, 1, 1, 1},
             {mmPoint(0, 0, 0), mmPoint(1, 2, 0), mmPoint(2, -1, 0), mmPoint(4, 3, 0), mmPoint(5, 1, 0),
              mmPoint(6, 2, 0)});
}

// The exact curve point by de Boor's algorithm, as a reference: the entity's
// own evaluation drops small basis values and lowers parameters on knots.
mmPoint exactPoint(const mmSpline& s, double u)
{
    // Needs a knot list of full length, control points plus order, because the loops below index
    // it without checks.
    const int p = s.order - 1;
    const int n = s.controlPointCount();
    int k = p;
    // Finds the span that holds u. Stopping at n - 1 keeps u = 1 in the last span: with five
    // points of order 4, both 0.5 and 1 give k = 4, and 0.25 gives k = 3.
    while (k < n - 1 && s.knots[static_cast<std::size_t>(k) + 1] <= u)
        ++k;
    std::vector<mmPoint> d;
    for (int j = 0; j <= p; ++j) {
        // Only the p + 1 control points k - p to k act on this span; for k = 3 in a cubic these
        // are points 0 to 3.
        const std::size_t c = static_cast<std::size_t>(j + k - p) * 3;
        d.emplace_back(s.controlPoints[c], s.controlPoints[c + 1], s.controlPoints[c + 2]);
    }
    for (int r = 1; r <= p; ++r) {
        // Runs downwards because d[j] is blended with d[j - 1] of the previous round; upwards,
        // that value would already be overwritten.
        for (int j = p; j >= r; --j) {
            const double lo = s.knots[static_cast<std::size_t>(j + k - p)];
            const double hi = s.knots[static_cast<std::size_t>(j + 1 + k - r)];
            // The lower knot has index k at most and the upper one k + 1 at least, so the divisor
            // is not zero as long as the span found has a length.
            const double a = (u - lo) / (hi - lo);
            d[j] = mmPoint((1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                           (1 - a) * d[j - 1].z + a * d[j].z);
        }
    }
    return d[p];
}

// Bezier pieces are planar: their points carry the z of the first control point.
void expectNear2D(const mmPoint& a, const mmPoint& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

void expectNear(const mmPoint& a, const mmPoint& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// part(s) must equal whole(from + (to - from) s) for s in 0..1.
void expectSameCurve(const mmSpline& part, const mmSpline& whole, double from, double to)
{
    // Checked first because exactPoint reads the knots by index. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(part.knots.size(), static_cast<std::size_t>(part.controlPointCount() + part.order));
    // Each part has its own parameter range of 0 to 1, whatever stretch of the source it came
    // from.
    EXPECT_EQ(part.knots.front(), 0.0f);
    EXPECT_EQ(part.knots.back(), 1.0f);
    for (int i = 0; i <= 20; ++i) {
        const double s = i / 20.0;
        SCOPED_TRACE("s = " + std::to_string(s));
        // from may be greater than to, which is how a reversed curve is compared. The tolerance
        // also covers cases cut at a float such as 0.4f but compared here at 0.4.
        expectNear(exactPoint(part, s), exactPoint(whole, from + (to - from) * s), 1e-5);
    }
}

// Returns a copy, so a list saved before an operation does not change with the spline.
std::vector<double> points(const mmSpline& s) { return s.controlPoints; }

// An interpolated cubic through five fit points, drawn at a drawing offset.
void setFitted(mmSpline& s, double offsetX, double offsetY)
{
    // Fit points are given in drawing coordinates, offset included, while the fitted control
    // points are held less the offset; hence the offset is set before the fit.
    s.setOffset(offsetX, offsetY);
    s.order = 4;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {2.0, 0.0}, {3.0, 1.0}, {4.0, 0.0}})
        s.addPoint(mmPoint(x + offsetX, y + offsetY, 0));
    // Five fit points, degree 3, and 5 + 4 = 9 as the sum of fit points and order.
    ASSERT_TRUE(s.interpolate(5, 3, 9, s.vertices, s.knots, s.controlPoints));
}

} // namespace

TEST(SplineSplit, AtAParameterInsideASpan)
{
    mmSpline source;
    setArch(source);
    mmSpline first;
    mmSpline second;
    ASSERT_TRUE(splitSpline(source, first, second, 0.25f));

    // No interior knot lies before 0.25, so the first part is a single span with four control
    // points. The arch's knot at 0.5 falls in the second part and moves to (0.5 - 0.25) / (1 -
    // 0.25), a third.
    EXPECT_EQ(first.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(first.controlPointCount(), 4);
    EXPECT_EQ(second.knots, (std::vector<double>{0, 0, 0, 0, 0.25 / 0.75, 1, 1, 1, 1}));
    ASSERT_EQ(second.controlPointCount(), 5);

    // Both parts meet at the curve point at 0.25.
    const mmPoint c = source.pointAt(0.25f);
    // The shared point is stored rounded to single precision in both parts, so it can be compared
    // exactly once rounded the same way.
    const float cFloats[3] = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
    EXPECT_TRUE(std::equal(cFloats, cFloats + 3, first.controlPoints.end() - 3));
    EXPECT_TRUE(std::equal(cFloats, cFloats + 3, second.controlPoints.begin()));

    expectSameCurve(first, source, 0.0, 0.25);
    expectSameCurve(second, source, 0.25, 1.0);
    EXPECT_EQ(first.order, 4);
    EXPECT_EQ(second.order, 4);
}

TEST(SplineSplit, AtOrJustAboveAnInteriorKnot)
{
    // A parameter just above a knot is taken as the knot itself: both values must cut at 0.5. A
    // cubic parts where a knot occurs three times, and one copy is there already.
    for (const float u : {0.5f, 0.50005f}) {
        SCOPED_TRACE("u = " + std::to_string(u));
        mmSpline source;
        setArch(source);
        mmSpline first;
        mmSpline second;
        ASSERT_TRUE(splitSpline(source, first, second, u));
        // The knot gets two more copies; both parts are single spans.
        EXPECT_EQ(first.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        EXPECT_EQ(second.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        expectSameCurve(first, source, 0.0, 0.5);
        expectSameCurve(second, source, 0.5, 1.0);
    }
}

TEST(SplineSplit, RefusesEndsAndOtherCurves)
{
    // 0.00005 lies inside the curve but counts as its start. NaN is listed because every ordered
    // comparison with it is false, so a test for being out of range alone would let it through.
    const float refused[] = {0.0f, -0.02f, 0.00005f, 1.0f, 1.03f, std::numeric_limits<float>::quiet_NaN()};
    for (const float u : refused) {
        SCOPED_TRACE("u = " + std::to_string(u));
        mmSpline source;
        setArch(source);
        mmSpline first;
        mmSpline second;
        EXPECT_FALSE(splitSpline(source, first, second, u));
        // A refusal must come before anything is written to the parts.
        EXPECT_TRUE(first.knots.empty() && second.knots.empty());
        EXPECT_TRUE(first.controlPoints.empty() && second.controlPoints.empty());
    }

    mmSpline quadratic;
    setCurve(quadratic, 3, {0, 0, 0, 1, 1, 1}, {mmPoint(0, 0, 0), mmPoint(1, 1, 0), mmPoint(2, 0, 0)});
    mmSpline first;
    mmSpline second;
    EXPECT_FALSE(splitSpline(quadratic, first, second, 0.5f));

    mmSpline mismatched;
    setArch(mismatched);
    // Leaves 8 knots where five control points of order 4 need 9.
    mismatched.knots.pop_back();
    EXPECT_FALSE(splitSpline(mismatched, first, second, 0.5f));
    // The same two outputs were passed to the refused quadratic above, so this also relies on that
    // call having left them empty.
    EXPECT_TRUE(first.knots.empty());
}

TEST(SplineSplit, FitPointsGoToTheirPartWithTheSplitPoint)
{
    // The split point joins both parts' fit points in drawing coordinates,
    // also when the curve is stored relative to a drawing offset.
    for (const double offset : {0.0, 1000.0}) {
        SCOPED_TRACE("offset = " + std::to_string(offset));
        mmSpline source;
        setFitted(source, offset, 2 * offset);
        mmSpline first;
        mmSpline second;
        ASSERT_TRUE(splitSpline(source, first, second, 0.4f));

        // pointAt gives coordinates less the offset, so the offset is added back before comparing
        // with fit points.
        const mmPoint c = source.pointAt(0.4f);
        const mmPoint split(c.x + offset, c.y + 2 * offset, c.z);
        // The five fit points are equally far apart and so lie at 0, 0.25, 0.5, 0.75 and 1. A cut
        // at 0.4 leaves two before it and three after it, and each part gains the split point: 3
        // and 4.
        ASSERT_EQ(first.vertices.count, 3);
        ASSERT_EQ(second.vertices.count, 4);
        expectNear(first.vertices[0], source.vertices[0], 0);
        expectNear(first.vertices[1], source.vertices[1], 0);
        expectNear(first.vertices[2], split, 1e-9);
        expectNear(second.vertices[0], split, 1e-9);
        // The second part starts with the split point, so its point 1 is the source's point 2.
        for (int i = 1; i < 4; ++i)
            expectNear(second.vertices[i], source.vertices[i + 1], 0);
        EXPECT_EQ(first.grips.count, 3);
        EXPECT_EQ(second.grips.count, 4);
    }
}

TEST(SplineKnotInsertion, KeepsTheCurve)
{
    // 0.5 is already a knot; 0.50005 lies just above it.
    for (const float u : {0.25f, 0.5f, 0.50005f, 0.9f}) {
        SCOPED_TRACE("u = " + std::to_string(u));
        mmSpline original;
        setArch(original);
        mmSpline spline;
        setArch(spline);
        ASSERT_TRUE(insertKnot(spline, u));
        // One more knot and one more control point: 9 becomes 10 and 5 becomes 6, which keeps the
        // count rule for order 4.
        EXPECT_EQ(spline.knots.size(), 10u);
        EXPECT_EQ(spline.controlPointCount(), 6);
        EXPECT_TRUE(std::is_sorted(spline.knots.begin(), spline.knots.end()));
        // The new knot is stored with exactly the value passed in. Unlike splitting, insertion
        // does not draw 0.50005 to the knot at 0.5: it stays a knot of its own, while 0.5 itself
        // then occurs twice.
        EXPECT_EQ(std::count(spline.knots.begin(), spline.knots.end(), u), u == 0.5f ? 2 : 1);
        expectSameCurve(spline, original, 0.0, 1.0);
    }
}

TEST(SplineKnotInsertion, RefusesEndsAndLeavesTheSplineAlone)
{
    for (const float u : {0.0f, -0.05f, 1.0f, 1.05f}) {
        SCOPED_TRACE("u = " + std::to_string(u));
        mmSpline spline;
        setArch(spline);
        const std::vector<double> knots = spline.knots;
        const std::vector<double> controls = points(spline);
        EXPECT_FALSE(insertKnot(spline, u));
        EXPECT_EQ(spline.knots, knots);
        EXPECT_EQ(spline.controlPoints, controls);
    }
}

TEST(SplineBezierPieces, FirstSpanByKnotCount)
{
    mmSpline quadratic;
    setCurve(quadratic, 3, {0, 0, 0, 0.5f, 1, 1, 1},
             {mmPoint(0, 0, 0), mmPoint(1, 1, 0), mmPoint(2, 0, 0), mmPoint(3, 1, 0)});
    BezierSegment piece;
    // A marker: it must still be there after the refusal, which shows that the piece was not
    // written.
    piece.P1.x = 42;
    EXPECT_FALSE(takeFirstBezierSpan(quadratic, piece));
    EXPECT_EQ(piece.P1.x, 42.0);

    mmSpline single;
    setCurve(single, 4, {0, 0, 0, 0, 1, 1, 1, 1},
             {mmPoint(0, 0, 1), mmPoint(1, 2, 1), mmPoint(3, 2, 1), mmPoint(4, 0, 1)});
    const std::vector<double> singleControls = points(single);
    ASSERT_TRUE(takeFirstBezierSpan(single, piece));
    // A spline with a single span is copied out as the piece but not used up, so its control
    // points stay.
    EXPECT_EQ(points(single), singleControls);
    EXPECT_EQ(piece.P1.x, 1.0);
    EXPECT_EQ(piece.P2.y, 2.0);
    EXPECT_EQ(piece.P3.z, 1.0);

    mmSpline arch;
    setArch(arch);
    mmSpline original;
    setArch(original);
    ASSERT_TRUE(takeFirstBezierSpan(arch, piece));
    // The span taken off ends at 0.5; what is left is stretched back to 0 to 1 and becomes a
    // single span.
    EXPECT_EQ(arch.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    for (int i = 0; i <= 10; ++i) {
        const float t = i / 10.0f;
        // Parameter t of the piece is 0.5 t of the arch, since the piece covers its first half.
        expectNear2D(bezierPointAt(piece, t), exactPoint(original, 0.5 * t), 1e-5);
    }
    expectSameCurve(arch, original, 0.5, 1.0);
}

TEST(SplineBezierPieces, WalkingAllSpansCoversTheCurve)
{
    mmSpline wave;
    setWave(wave);
    mmSpline rest;
    setWave(rest);
    // Spans in the parameters of the untouched wave. The remainder is rescaled after each step, so
    // its own knots no longer say where a piece came from.
    const double bounds[] = {0.0, 0.3, 0.6, 1.0};
    for (int span = 0; span < 3; ++span) {
        SCOPED_TRACE("span " + std::to_string(span));
        BezierSegment piece;
        ASSERT_TRUE(takeFirstBezierSpan(rest, piece));
        for (int i = 0; i <= 10; ++i) {
            const double t = i / 10.0;
            const double u = bounds[span] + (bounds[span + 1] - bounds[span]) * static_cast<float>(t);
            // Pieces are evaluated at single-precision parameters.
            expectNear2D(bezierPointAt(piece, static_cast<float>(t)), exactPoint(wave, u), 2e-5);
        }
    }
    // The last span is handed out without being removed, so 8 knots remain. A walk over the spans
    // has to stop by their number, not wait for an empty remainder.
    EXPECT_EQ(rest.knots.size(), 8u);
}

TEST(SplineBezierPieces, SingleSpanConversionNeedsFourPoints)
{
    mmSpline arch;
    setArch(arch);
    BezierSegment piece;
    piece.P0.x = 7;
    // Five control points are not a single Bezier piece, and the marker in P0 has to survive.
    EXPECT_FALSE(splineToBezier(arch, piece));
    EXPECT_EQ(piece.P0.x, 7.0);

    mmSpline first;
    mmSpline rest;
    mmSpline single;
    setCurve(single, 4, {0, 0, 0, 0, 1, 1, 1, 1},
             {mmPoint(0, 0, 0), mmPoint(1, 2, 0), mmPoint(3, 2, 0), mmPoint(4, 0, 0)});
    // With one span there is nothing to leave as a remainder, so the call refuses and writes
    // nothing.
    EXPECT_FALSE(splitOffFirstSpan(single, first, rest));
    EXPECT_TRUE(first.knots.empty());
}

TEST(SplineExtract, PartsBetweenTwoParameters)
{
    struct Case {
        float a, b;
        double from, to;
    };
    // The wave's knots are at 0.3 and 0.6, so 0.2 to 0.7 takes in both and 0.4 to 1 starts inside
    // the middle span. Ends a little outside, -0.03 and 1.04, are drawn in to 0 and 1.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0, 1.0},   {0.0f, 0.4f, 0.0, 0.4},  {0.4f, 1.0f, 0.4, 1.0},
        {0.2f, 0.7f, 0.2, 0.7},   {-0.03f, 0.4f, 0.0, 0.4}, {0.2f, 1.04f, 0.2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a = " + std::to_string(c.a) + ", b = " + std::to_string(c.b));
        mmSpline wave;
        setWave(wave);
        mmSpline out;
        ASSERT_TRUE(extractSubSpline(wave, out, c.a, c.b));
        expectSameCurve(out, wave, c.from, c.to);
    }
}

TEST(SplineExtract, RefusedRanges)
{
    struct Case {
        const char* name;
        float a, b;
    };
    // The last two ranges have no length left once their ends are drawn in to 0 and 1.
    const Case cases[] = {{"empty", 0.5f, 0.5f}, {"reversed", 0.6f, 0.2f}, {"beyond the end", 1.0f, 1.02f},
                          {"before the start", -0.04f, -0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmSpline wave;
        setWave(wave);
        mmSpline out;
        EXPECT_FALSE(extractSubSpline(wave, out, c.a, c.b));
        EXPECT_TRUE(out.knots.empty());
    }

    mmSpline quadratic;
    setCurve(quadratic, 3, {0, 0, 0, 1, 1, 1}, {mmPoint(0, 0, 0), mmPoint(1, 1, 0), mmPoint(2, 0, 0)});
    mmSpline out;
    EXPECT_FALSE(extractSubSpline(quadratic, out, 0.0f, 1.0f));
}

TEST(SplineClosestPoint, FindsTheParameter)
{
    mmSpline wave;
    setWave(wave);
    // One target in each of the three spans. The point lies on the curve, so the search has to
    // give back the parameter it was made from.
    for (const double target : {0.1, 0.45, 0.8}) {
        SCOPED_TRACE("u = " + std::to_string(target));
        const mmPoint p = exactPoint(wave, target);
        double u = -1.0;
        mmPoint q;
        ASSERT_TRUE(closestPointOnSpline(wave, p, u, q));
        EXPECT_NEAR(u, target, 1e-4);
        // The point returned is exactly pointAt at the parameter returned, not a value from the
        // Bezier piece.
        expectNear(q, wave.pointAt(u), 0);
    }

    // Off the curve the foot's direction is perpendicular to the curve.
    const mmPoint off(2.0, 3.0, 0.0);
    double u = 0.0;
    mmPoint q;
    ASSERT_TRUE(closestPointOnSpline(wave, off, u, q));
    const mmPoint foot = exactPoint(wave, u);
    // The dot product of the offset and the curve's direction, zero when they are at right angles.
    EXPECT_NEAR((off.x - foot.x) * wave.derivativeX(u) + (off.y - foot.y) * wave.derivativeY(u), 0.0, 1e-3);
}

TEST(SplineClosestPoint, NoPiecesNoResult)
{
    mmSpline quadratic;
    setCurve(quadratic, 3, {0, 0, 0, 1, 1, 1}, {mmPoint(0, 0, 0), mmPoint(1, 1, 0), mmPoint(2, 0, 0)});
    double u = 0.7;
    mmPoint q(9, 9, 9);
    EXPECT_FALSE(closestPointOnSpline(quadratic, mmPoint(1, 0.5, 0), u, q));
    // On failure the parameter is reset to 0 while the point keeps its old value, so callers must
    // go by the return value.
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(q.x, 9.0);
}

TEST(SplineReverse, OneAndTwoInteriorKnots)
{
    mmSpline arch;
    setArch(arch);
    // setCurve gives no fit points; these are added to see that fit points and grips are turned
    // round with the curve.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {2.0, 2.5}, {5.0, 0.0}})
        arch.addPoint(mmPoint(x, y, 0));
    mmSpline original;
    setArch(original);
    reverseSpline(arch);
    EXPECT_EQ(arch.knots, (std::vector<double>{0, 0, 0, 0, 0.5f, 1, 1, 1, 1}));
    ASSERT_EQ(arch.vertices.count, 3);
    EXPECT_EQ(arch.vertices[0].x, 5.0);
    EXPECT_EQ(arch.vertices[2].x, 0.0);
    EXPECT_EQ(arch.grips[0].x, 5.0);
    expectSameCurve(arch, original, 1.0, 0.0);

    // The mapped knots keep ascending order.
    mmSpline wave;
    setWave(wave);
    mmSpline waveOriginal;
    setWave(waveOriginal);
    reverseSpline(wave);
    // Each knot u becomes 1 - u and the order is turned: 0.3 and 0.6 become 0.4 and 0.7.
    EXPECT_EQ(wave.knots, (std::vector<double>{0, 0, 0, 0, 1 - 0.6f, 1 - 0.3f, 1, 1, 1, 1}));
    expectSameCurve(wave, waveOriginal, 1.0, 0.0);
}

TEST(SplineElevate, QuadraticBecomesTheSameCubic)
{
    mmSpline quadratic;
    setCurve(quadratic, 3, {0, 0, 0, 1, 1, 1}, {mmPoint(0, 0, 1), mmPoint(1, 2, 2), mmPoint(3, 0, 3)});
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {3.0, 0.0}})
        quadratic.addPoint(mmPoint(x, y, 0));
    mmSpline original;
    setCurve(original, 3, {0, 0, 0, 1, 1, 1}, {mmPoint(0, 0, 1), mmPoint(1, 2, 2), mmPoint(3, 0, 3)});

    ASSERT_TRUE(elevateDegree(quadratic));
    EXPECT_EQ(quadratic.order, 4);
    EXPECT_EQ(quadratic.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    // An inner cubic point lies two thirds of the way from an end point to the quadratic's middle
    // point: x is 2/3 of 1 and y is 2/3 of 2 from the start, and x is 3 - 4/3 from the end.
    EXPECT_EQ(quadratic.controlPoints[3], 0.6666666666666666);
    EXPECT_EQ(quadratic.controlPoints[4], 2 * 0.6666666666666666);
    EXPECT_EQ(quadratic.controlPoints[6], 3 + 0.6666666666666666 * -2);
    expectSameCurve(quadratic, original, 0.0, 1.0);
    // Of the three fit points only the first and the last are kept, and the grips follow.
    ASSERT_EQ(quadratic.vertices.count, 2);
    EXPECT_EQ(quadratic.vertices[1].x, 3.0);
    EXPECT_EQ(quadratic.grips.count, 2);

    mmSpline cubic;
    setArch(cubic);
    const std::vector<double> controls = points(cubic);
    // Raising stops at order 4: a cubic is refused and left as it is.
    EXPECT_FALSE(elevateDegree(cubic));
    EXPECT_EQ(cubic.order, 4);
    EXPECT_EQ(points(cubic), controls);
}

TEST(SplinePointAndNormal, UnitLeftNormal)
{
    mmSpline straight;
    setCurve(straight, 4, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1},
             {mmPoint(0, 0, 0), mmPoint(1, 0, 0), mmPoint(2, 0, 0), mmPoint(3, 0, 0), mmPoint(4, 0, 0)});
    mmPoint point;
    Vector3D normal;
    splinePointAndNormalAt(straight, 0.5, point, normal);
    // Knots and control points are symmetric about the middle, so 0.5 gives x = 2. Travel is along
    // positive x, which makes the left normal (0, 1).
    EXPECT_NEAR(point.x, 2.0, 1e-6);
    EXPECT_NEAR(point.y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(normal.x, 0.0);
    EXPECT_DOUBLE_EQ(normal.y, 1.0);

    mmSpline wave;
    setWave(wave);
    splinePointAndNormalAt(wave, 0.45, point, normal);
    expectNear(point, exactPoint(wave, 0.45), 1e-5);
    const double dx = wave.derivativeX(0.45);
    const double dy = wave.derivativeY(0.45);
    EXPECT_NEAR(normal.length(), 1.0, 1e-12);
    // The pieces hold single-precision control points.
    EXPECT_NEAR((normal.x * dx + normal.y * dy) / std::hypot(dx, dy), 0.0, 1e-6);
    EXPECT_GT(dx * normal.y - dy * normal.x, 0.0); // to the left of travel
}

TEST(SplinePointAndNormal, QuadraticIsRaisedOnACopyAndBadInputWritesNothing)
{
    mmSpline quadratic;
    setCurve(quadratic, 3, {0, 0, 0, 1, 1, 1}, {mmPoint(0, 0, 0), mmPoint(1, 1, 0), mmPoint(2, 0, 0)});
    mmPoint point;
    Vector3D normal;
    splinePointAndNormalAt(quadratic, 0.5, point, normal);
    EXPECT_EQ(quadratic.order, 3) << "the caller's curve stays as it is";
    // The quadratic at 0.5 is 0.25 (0, 0) + 0.5 (1, 1) + 0.25 (2, 0) = (1, 0.5).
    EXPECT_NEAR(point.x, 1.0, 1e-6);
    EXPECT_NEAR(point.y, 0.5, 1e-6);
    EXPECT_NEAR(normal.y, 1.0, 1e-12);

    mmSpline mismatched;
    setWave(mismatched);
    mismatched.knots.pop_back();
    mmSpline wave;
    setWave(wave);
    struct Case {
        const char* name;
        mmSpline* spline;
        double u;
    };
    const Case cases[] = {{"knot count", &mismatched, 0.5}, {"before the start", &wave, -0.1},
                          {"after the end", &wave, 1.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmPoint p(7, 7, 7);
        Vector3D n(7, 7, 7);
        // Nothing is returned to tell of bad input; a caller can notice it only by values it set
        // beforehand, as done here with 7.
        splinePointAndNormalAt(*c.spline, c.u, p, n);
        EXPECT_EQ(p.x, 7.0);
        EXPECT_EQ(n.x, 7.0);
        EXPECT_EQ(n.y, 7.0);
    }
}
