/*
 * Tests the spline entity from fitting to drawing: interpolation, evaluation, extents, copies,
 * transforms, dashes, picking, snapping and the pixels drawn. makeSpline builds an entity by the
 * same chain of calls each time, and the tests then change it or ask it something. Reference
 * values come from small calculations written out here, such as the full basis sum and
 * chord-length parameters, or from figures simple enough to work out by hand. The drawing tests
 * render into a frame and count lit pixels on one row, with line types and line weight display set
 * by their fixture.
 */
#include "spline.h"

#include "entity_factory.h"
#include "frame_services.h"
#include "gl_view.h"
#include "hit_cases.h"
#include "linetype_table.h"
#include "plan_view.h"
#include "pooled_entity.h"
#include "scoped_settings.h"
#include "render_flags.h"
#include "screen_conversion.h"
#include "spline_algorithms.h"
#include "spline_interpolation.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Fit {
    double x, y, z;
};

// A spline as the SPLINE command builds it: offset, fit points, order from
// their number, interpolation, tessellation, grips and extents.
std::unique_ptr<mmSpline> makeSpline(const std::vector<Fit>& fit, double offsetX = 0.0, double offsetY = 0.0)
{
    // The calls build on one another: the offset is set before the fit, since control points are
    // held less the offset, and the tessellation follows the fit, since it samples the fitted
    // curve.
    auto s = std::make_unique<mmSpline>();
    s->setOffset(offsetX, offsetY);
    for (const Fit& f : fit)
        s->addPoint(mmPoint(f.x, f.y, f.z));
    const int n = static_cast<int>(fit.size());
    // Order is degree plus one: two points give a straight order 2, three a quadratic, four or
    // more a cubic.
    s->order = n < 5 ? n : 4;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(s->interpolate(n, s->order - 1, n + s->order, s->vertices, s->knots, s->controlPoints));
    s->tessellate();
    s->updateGrips();
    s->updateExtent();
    s->shown = true;
    return s;
}

mmPoint controlPoint(const mmSpline& s, int i)
{
    // Reads the flat x, y, z list as stored, so the result is less the spline's offset and there
    // is no check on i.
    const std::size_t c = static_cast<std::size_t>(i) * 3;
    return mmPoint(s.controlPoints[c], s.controlPoints[c + 1], s.controlPoints[c + 2]);
}

// The curve point by the full basis sum, without pointAt's small-value cut.
mmPoint exactPoint(const mmSpline& s, double u)
{
    mmPoint p(0, 0, 0);
    for (int i = 0; i < s.controlPointCount(); ++i) {
        // Tests do not use this sum as the reference at u = 1; there they compare with pointAt(1)
        // or with the known end point.
        const double b = mmSpline::basisFunction(u, i, s.order, s.knots);
        const mmPoint c = controlPoint(s, i);
        p.x += b * c.x;
        p.y += b * c.y;
        p.z += b * c.z;
    }
    return p;
}

// Chord-length parameters as the interpolation accumulates them.
std::vector<double> chordParameters(const std::vector<Fit>& fit)
{
    // For the four points below the chords are about 14.14, 15.81 and 21.21, together 51.17, so
    // the parameters are 0, 0.276, 0.585 and 1.
    std::vector<double> chords;
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < fit.size(); ++i) {
        const double dx = fit[i + 1].x - fit[i].x;
        const double dy = fit[i + 1].y - fit[i].y;
        const double dz = fit[i + 1].z - fit[i].z;
        chords.push_back(std::sqrt(dx * dx + dy * dy + dz * dz));
        total += chords.back();
    }
    std::vector<double> u(fit.size(), 0.0f);
    // Each sum is rounded to single precision before the next chord is added. The loop stops short
    // of the last entry.
    for (std::size_t i = 0; i + 2 < fit.size(); ++i)
        u[i + 1] = static_cast<float>(u[i] + chords[i] / total);
    // Set outright rather than summed, so that rounding cannot leave the last parameter off the
    // end of the curve.
    u.back() = 1.0f;
    return u;
}

void expectNear(const mmPoint& p, double x, double y, double z, double tol, const char* what = "")
{
    EXPECT_NEAR(p.x, x, tol) << what;
    EXPECT_NEAR(p.y, y, tol) << what;
    EXPECT_NEAR(p.z, z, tol) << what;
}

const std::vector<Fit> FourPoints = {{0, 0, 0}, {10, 10, 0}, {25, 5, 0}, {40, 20, 0}};

} // namespace

// Interpolation ---------------------------------------------------------------

TEST(SplineInterpolation, CubicThroughFourFitPoints)
{
    const auto s = makeSpline(FourPoints);
    ASSERT_EQ(s->order, 4);
    // Two more control points than fit points: passing through four points leaves two conditions
    // open, and the natural ends fill them. The knots are then 6 + 4 = 10.
    ASSERT_EQ(s->controlPointCount(), 6);
    ASSERT_EQ(s->knots.size(), 10u);

    const std::vector<double> u = chordParameters(FourPoints);
    // The two inner knots are weighted means of the inner parameters, not the parameters
    // themselves: with 0.276 and 0.585 they come to about 0.379 and 0.482.
    const std::vector<double> expected = {0, 0, 0, 0, (2.0 * u[1] + u[2]) / 3.0, (u[1] + 2.0 * u[2]) / 3.0,
                                          1, 1, 1, 1};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(s->knots[i], expected[i], 1e-6) << "knot " << i;

    // Through every fit point; the ends exactly on the end control points.
    const mmPoint first = s->pointAt(0.0f);
    const mmPoint c0 = controlPoint(*s, 0);
    EXPECT_EQ(first.x, c0.x);
    EXPECT_EQ(first.y, c0.y);
    expectNear(first, 0, 0, 0, 1e-9, "start");
    // Only the two inner fit points are looked up by parameter; the ends are checked through
    // pointAt.
    for (int i = 1; i <= 2; ++i) {
        const mmPoint p = exactPoint(*s, u[static_cast<std::size_t>(i)]);
        expectNear(p, FourPoints[static_cast<std::size_t>(i)].x, FourPoints[static_cast<std::size_t>(i)].y, 0,
                   1e-4, "interior fit point");
    }
    expectNear(s->pointAt(1.0f), 40, 20, 0, 1e-4, "end");

    // Natural ends: no second derivative at either end.
    for (const float at : {0.0f, 1.0f}) {
        std::vector<float> values;
        std::vector<float> first1;
        std::vector<float> second;
        // The row function takes single-precision knots, hence the converted copy and the wide
        // tolerance of 1e-2 below.
        basisRowDerivatives(4, at, 6, std::vector<float>(s->knots.begin(), s->knots.end()), values, first1, second);
        double sx = 0.0;
        double sy = 0.0;
        for (int i = 0; i < 6; ++i) {
            // The second derivative of the curve is the sum of the control points weighted by the
            // second derivatives of their basis functions.
            sx += second[static_cast<std::size_t>(i)] * controlPoint(*s, i).x;
            sy += second[static_cast<std::size_t>(i)] * controlPoint(*s, i).y;
        }
        EXPECT_NEAR(sx, 0.0, 1e-2) << "u = " << at;
        EXPECT_NEAR(sy, 0.0, 1e-2) << "u = " << at;
    }
}

TEST(SplineInterpolation, LowOrdersAndLongerLists)
{
    struct Case {
        const char* name;
        std::vector<Fit> fit;
        double offsetX, offsetY;
        int controlPoints;
        std::vector<double> knots; // empty: not checked
    } cases[] = {
        {"two points: a straight order 2", {{1000, 2000, 0}, {1010, 2000, 3}}, 1000, 2000, 2, {0, 0, 1, 1}},
        {"three points: a quadratic", {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, 0, 0, 3, {0, 0, 0, 1, 1, 1}},
        {"five points: a cubic", {{0, 0, 0}, {5, 8, 1}, {12, 3, 2}, {20, 9, 0}, {30, 0, 0}}, 0, 0, 7, {}},
        {"far from the origin", {{1e6, 1e6, 0}, {1e6 + 10, 1e6 + 10, 0}, {1e6 + 25, 1e6 + 5, 0}}, 1e6, 1e6, 3,
         {}},
    };
    for (const Case& c : cases) {
        const auto s = makeSpline(c.fit, c.offsetX, c.offsetY);
        // Orders 2 and 3 get as many control points as fit points; the cubic through five points
        // gets two more, 7.
        ASSERT_EQ(s->controlPointCount(), c.controlPoints) << c.name;
        ASSERT_EQ(s->knots.size(), static_cast<std::size_t>(c.controlPoints + s->order)) << c.name;
        for (std::size_t i = 0; i < c.knots.size(); ++i)
            EXPECT_EQ(s->knots[i], c.knots[i]) << c.name;
        const std::vector<double> u = chordParameters(c.fit);
        for (std::size_t i = 0; i < c.fit.size(); ++i) {
            // The last fit point is taken from pointAt, as the plain basis sum is not used at the
            // end of the curve.
            const mmPoint p = i + 1 == c.fit.size() ? s->pointAt(1.0f) : exactPoint(*s, u[i]);
            // Only x and y have an offset; z is stored as given. Near 1e6 neighbouring floats are
            // 0.0625 apart, so the 1e-4 asked for here would be lost if full coordinates went
            // through single precision.
            expectNear(p, c.fit[i].x - c.offsetX, c.fit[i].y - c.offsetY, c.fit[i].z, 1e-4, c.name);
        }
    }
    // The straight one holds its fit points less the offset.
    const auto line = makeSpline(cases[0].fit, 1000, 2000);
    // Tolerance 0: the control points of a straight spline are the fit points themselves.
    expectNear(controlPoint(*line, 0), 0, 0, 0, 0, "first control point");
    expectNear(controlPoint(*line, 1), 10, 0, 3, 0, "second control point");
}

TEST(SplineInterpolation, RefusesFitPointsWithoutACurveAndKeepsThePreviousOne)
{
    struct Case {
        const char* name;
        std::vector<Fit> fit;
        int order;
    } cases[] = {
        {"consecutive fit points coincide", {{0, 0, 0}, {5, 5, 0}, {5, 5, 0}, {10, 0, 0}}, 4},
        {"all fit points coincide", {{3, 3, 0}, {3, 3, 0}, {3, 3, 0}}, 3},
        {"a single fit point", {{3, 3, 0}}, 1},
        {"order not one above the degree", {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, 4},
    };
    for (const Case& c : cases) {
        // Starts from a spline with a good curve, so that a refusal can be seen to leave it in
        // place.
        auto s = makeSpline(FourPoints);
        const std::vector<double> knots = s->knots;
        const std::vector<double> controls = s->controlPoints;
        mmPointList fit;
        for (const Fit& f : c.fit)
            fit.append(mmPoint(f.x, f.y, f.z));
        const int n = fit.count;
        s->order = c.order;
        // The degree follows the number of fit points and not the order of the case. Three points
        // give degree 2, so the last case passes order 4 where 3 is needed.
        const int degree = static_cast<int>(c.fit.size() < 5 ? c.fit.size() : 4) - 1;
        EXPECT_FALSE(s->interpolate(n, degree, n + c.order, fit, s->knots, s->controlPoints)) << c.name;
        // Exact comparison: a failed fit must not have written to either list, not even in part.
        EXPECT_EQ(s->knots, knots) << c.name;
        EXPECT_EQ(s->controlPoints, controls) << c.name;
    }
}

TEST(SplineInterpolation, ClosedLoopOfFitPointsIsFine)
{
    // First and last fit point coincide, but they are not neighbours.
    const auto s = makeSpline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}});
    expectNear(s->pointAt(0.0f), 0, 0, 0, 1e-9);
    expectNear(s->pointAt(1.0f), 0, 0, 0, 1e-4);
}

TEST(SplineInterpolation, BasisRowSumsToOneAndEndsOnTheLastFunction)
{
    const std::vector<double> knots = {0, 0, 0, 0, 0.3f, 0.6f, 1, 1, 1, 1};
    for (const double u : {0.0, 0.15, 0.3, 0.45, 0.99, 1.0}) {
        // The parameters cover both ends, a knot, and points inside the spans. At any of them the
        // basis functions must add up to 1, or the curve would shift with its distance from the
        // origin.
        const std::vector<double> row = basisRow(4, u, 6, knots);
        double sum = 0.0;
        for (const double v : row)
            sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-12) << "u = " << u;
    }
    // Spans are usually half open, so u = 1 belongs to none of them and needs its own treatment:
    // the last function is 1 there and the curve ends on its last control point.
    EXPECT_EQ(basisRow(4, 1.0, 6, knots).back(), 1.0);
}

TEST(SplineInterpolation, FileFitPointsFollowEachGivenTangentAndLeaveAnEndWithoutOneFree)
{
    struct Case {
        const char* name;
        std::vector<Vector3D> points;
        Vector3D start, end; // zero: none
    };
    const std::vector<Vector3D> five = {{0, 0, 0}, {10, 12, 1}, {25, 5, 0}, {32, 20, -2}, {50, 18, 0}};
    // The tangents have various lengths, such as 2 and 3, though only their direction is to count.
    const Case cases[] = {
        {"both tangents", five, {1, 0, 0}, {0, 2, 0}},
        {"start tangent only", five, {0, -3, 0}, {}},
        {"end tangent only", five, {}, {-1, 1, 0}},
        {"no tangent", five, {}, {}},
        {"two points, start tangent", {{0, 0, 0}, {10, 0, 0}}, {0, 1, 0}, {}},
        {"two points, end tangent", {{0, 0, 0}, {10, 0, 0}}, {}, {0, 1, 0}},
        {"two points, none: a straight line", {{0, 0, 0}, {10, 4, 0}}, {}, {}},
    };
    const auto length = [](const Vector3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    // The error allowed grows with the total chord length but never falls below 1e-9.
    const auto close = [&](const Vector3D& a, const Vector3D& b, double scale) {
        return length(a - b) <= 1e-9 * std::max(scale, 1.0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> knots;
        std::vector<double> controls;
        ASSERT_TRUE(interpolateWithEndTangents(c.points, c.start, c.end, knots, controls));
        const int n = static_cast<int>(c.points.size());
        // Two control points more than fit points, with or without tangents: a missing tangent is
        // replaced by a condition of its own rather than by fewer points.
        const int count = n + 2;
        ASSERT_EQ(controls.size(), static_cast<std::size_t>(count) * 3);
        ASSERT_EQ(knots.size(), static_cast<std::size_t>(count + 4));

        // Chord-length parameters are the inner knots.
        std::vector<double> u(1, 0.0);
        for (int i = 1; i < n; ++i)
            u.push_back(u.back() + length(c.points[static_cast<std::size_t>(i)] - c.points[static_cast<std::size_t>(i - 1)]));
        const double total = u.back();
        for (double& t : u)
            t /= total;
        // The first four knots are 0, so inner fit point i has its knot at index 3 + i. With five
        // fit points these are indices 4, 5 and 6 of 11.
        for (int i = 1; i + 1 < n; ++i)
            EXPECT_NEAR(knots[static_cast<std::size_t>(3 + i)], u[static_cast<std::size_t>(i)], 1e-15);

        const auto P = [&](int i) {
            const std::size_t k = static_cast<std::size_t>(i) * 3;
            return Vector3D(controls[k], controls[k + 1], controls[k + 2]);
        };
        for (int i = 0; i < n; ++i) {
            // Passing through a fit point means that the control points weighted by the basis row
            // at its parameter give that point back.
            const std::vector<double> row = basisRow(4, u[static_cast<std::size_t>(i)], count, knots);
            Vector3D at(0, 0, 0);
            for (int j = 0; j < count; ++j)
                at = at + P(j) * row[static_cast<std::size_t>(j)];
            EXPECT_TRUE(close(at, c.points[static_cast<std::size_t>(i)], total)) << "fit point " << i;
        }
        // The end legs of the control polygon: the derivative is 3 leg / span;
        // no bend where the first two legs over their reach agree.
        const std::size_t k = knots.size();
        // knots[3] is 0, so knots[4] is the length of the first span and knots[5] the reach of the
        // first two. With two fit points both are 1, as the knots are four zeros and four ones.
        const double startSpan = knots[4], startReach = knots[5];
        const double endSpan = 1.0 - knots[k - 5], endReach = 1.0 - knots[k - 6];
        const Vector3D startLeg = P(1) - P(0), endLeg = P(count - 1) - P(count - 2);
        // A given tangent is scaled to the total chord length, so (0, -3, 0) and (0, -1, 0) mean
        // the same curve.
        if (length(c.start) > 0.0)
            EXPECT_TRUE(close(startLeg * (3.0 / startSpan), c.start * (total / length(c.start)), total));
        else
            EXPECT_TRUE(close(startLeg * (1.0 / startSpan), (P(2) - P(1)) * (1.0 / startReach), total));
        // The end tangent points along the direction of travel, from the last control point but
        // one to the last.
        if (length(c.end) > 0.0)
            EXPECT_TRUE(close(endLeg * (3.0 / endSpan), c.end * (total / length(c.end)), total));
        else
            EXPECT_TRUE(close(endLeg * (1.0 / endSpan), (P(count - 2) - P(count - 3)) * (1.0 / endReach), total));
    }
    std::vector<double> knots;
    std::vector<double> controls;
    // One point is refused even with a tangent, and so are neighbouring points that coincide.
    EXPECT_FALSE(interpolateWithEndTangents({{0, 0, 0}}, {1, 0, 0}, {}, knots, controls));
    EXPECT_FALSE(interpolateWithEndTangents({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}, {}, {1, 0, 0}, knots, controls));
}

TEST(SplineInterpolation, OneTangentFitsAsFilesDoWhileTheCommandsOwnCurvesStay)
{
    const std::vector<Fit> fit = {{0, 0, 0}, {10, 12, 0}, {25, 5, 0}, {32, 20, 0}, {50, 18, 0}};
    // The same points in two forms: a list for the spline itself and plain vectors for calling the
    // fitting function directly.
    mmPointList points;
    std::vector<Vector3D> plain;
    for (const Fit& f : fit) {
        points.append(mmPoint(f.x, f.y, f.z));
        plain.emplace_back(f.x, f.y, f.z);
    }
    // A file's spline with an end tangent alone: edited, it is fitted as the
    // file means it.
    mmSpline file;
    file.order = 4;
    file.setFitPoints(points);
    file.endTangent = Vector3D(0, 1, 0);
    // With a tangent set, applyVertices fits the way interpolateWithEndTangents does; the exact
    // equality below holds it to that result.
    ASSERT_TRUE(file.applyVertices());
    std::vector<double> knots;
    std::vector<double> controls;
    ASSERT_TRUE(interpolateWithEndTangents(plain, Vector3D(), Vector3D(0, 1, 0), knots, controls));
    EXPECT_EQ(file.knots, knots);
    EXPECT_EQ(file.controlPoints, controls);

    // Without tangents an edit keeps the SPLINE command's own curve, while a
    // file's fit points alone give the curve files mean.
    const auto drawn = makeSpline(fit);
    mmSpline edited;
    edited.order = 4;
    edited.setFitPoints(points);
    // The same call without tangents has to take the other way and give the command's curve, knot
    // for knot.
    ASSERT_TRUE(edited.applyVertices());
    EXPECT_EQ(edited.knots, drawn->knots);
    EXPECT_EQ(edited.controlPoints, drawn->controlPoints);
    mmSpline read;
    read.order = 4;
    read.setFitPoints(points);
    // The same points and again no tangents, but read as a file's: which of the two fits is used
    // depends on the call made and not only on the data.
    ASSERT_TRUE(read.applyFileFitPoints());
    ASSERT_TRUE(interpolateWithEndTangents(plain, Vector3D(), Vector3D(), knots, controls));
    EXPECT_EQ(read.knots, knots);
    EXPECT_EQ(read.controlPoints, controls);
    // Guards the test itself: if both fits gave the same knots, the comparisons above would not
    // tell them apart.
    EXPECT_NE(read.knots, drawn->knots);
}

// Evaluation ------------------------------------------------------------------

TEST(SplineEvaluation, PointAtKnotsAndEnds)
{
    const auto s = makeSpline(FourPoints);
    // The curve runs on through an interior knot.
    const double knot = s->knots[4];
    const mmPoint atKnot = s->pointAt(knot);
    // A step of 1e-9 below the knot falls in the span before it, so a gap or jump between the two
    // spans would show up here.
    const mmPoint below = s->pointAt(knot - 1e-9);
    EXPECT_NEAR(atKnot.x, below.x, 1e-6);
    EXPECT_NEAR(atKnot.y, below.y, 1e-6);
    // A point carries selection and hover marks as well as coordinates, and a computed one has to
    // start without them.
    EXPECT_FALSE(atKnot.selected);
    EXPECT_FALSE(atKnot.hover);

    // No control points gives the origin rather than a failure, so a caller cannot tell it from a
    // curve through (0, 0).
    mmSpline empty;
    expectNear(empty.pointAt(0.5f), 0, 0, 0, 0, "no control points");
    // Knots too short for the control points are not read past their end.
    auto shortKnots = makeSpline(FourPoints);
    // Six control points of order 4 need 10 knots; with 5 the answer is the origin again.
    shortKnots->knots.resize(5);
    expectNear(shortKnots->pointAt(0.5f), 0, 0, 0, 0, "short knot list");
}

TEST(SplineEvaluation, SmallBasisValuesCount)
{
    // One cubic span: N3(u) = u^3, below 0.001 at u = 0.05; the point is
    // the exact one all the same.
    mmSpline s;
    s.order = 4;
    s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    s.controlPoints = {0, 0, 0, 10, 20, 0, 30, 20, 0, 40, 0, 0};
    for (const double u : {0.0, 0.05, 0.5, 0.999, 1.0}) {
        const mmPoint exact = exactPoint(s, u);
        const mmPoint p = s.pointAt(u);
        // At u = 0.05 the last function is 0.000125, and times 40 it adds 0.005 to x, so leaving
        // it out would miss the tolerance by far. At u = 1 the known end point stands in for the
        // sum.
        EXPECT_NEAR(p.x, u == 1.0 ? 40.0 : exact.x, 1e-12) << u;
        EXPECT_NEAR(p.y, u == 1.0 ? 0.0 : exact.y, 1e-12) << u;
    }
}

TEST(SplineEvaluation, WeightsPullTheCurve)
{
    // A quarter circle as a rational quadratic: every point at radius 10.
    mmSpline s;
    s.order = 3;
    s.knots = {0, 0, 0, 1, 1, 1};
    s.controlPoints = {10, 0, 0, 10, 10, 0, 0, 10, 0};
    // The middle weight is the cosine of half the arc's angle, here 45 degrees. At u = 0.5, x is
    // (2.5 + 3.536) / (0.25 + 0.354 + 0.25) = 7.07, and so is y, which gives radius 10.
    s.weights = {1, std::sqrt(0.5), 1};
    for (const double u : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        const mmPoint p = s.pointAt(u);
        EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-12) << u;
    }
}

TEST(SplineEvaluation, Length)
{
    struct Case {
        const char* name;
        std::vector<Fit> fit;
        double length;
    } cases[] = {
        {"straight, two points", {{0, 0, 0}, {6, 8, 0}}, 10.0},
        {"straight cubic, uneven fit points", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {10, 0, 0}}, 10.0},
        {"vertical plane: the x-y projection", {{0, 0, 0}, {6, 0, 8}}, 6.0},
    };
    // Length is measured in plan: the points (0, 0, 0) and (6, 0, 8) are 10 apart in space but
    // count as 6. The uneven fit points show that the speed along the curve does not matter.
    for (const Case& c : cases)
        EXPECT_NEAR(makeSpline(c.fit)->length(), c.length, 1e-6) << c.name;
    mmSpline empty;
    EXPECT_EQ(empty.length(), 0.0);
}

TEST(SplineEvaluation, DerivativesOfAStraightSpline)
{
    const auto s = makeSpline({{0, 0, 0}, {6, 8, 0}});
    for (const double u : {0.0, 0.5, 1.0}) {
        // A straight order 2 spline runs evenly from u = 0 to 1, so its derivative is the whole
        // way from start to end, (6, 8), at every parameter.
        EXPECT_NEAR(s->derivativeX(u), 6.0, 1e-9);
        EXPECT_NEAR(s->derivativeY(u), 8.0, 1e-9);
    }
}

TEST(SplineEvaluation, Tessellation)
{
    const auto s = makeSpline(FourPoints, 5, 5);
    const mmPoint end = s->pointAt(1.0f);
    // The tessellation has 100 points, the last at u = 1, so point i lies at i / 99. It is held in
    // single precision and, like pointAt, less the offset.
    EXPECT_EQ(s->curvePoints[99][0], static_cast<float>(end.x));
    EXPECT_EQ(s->curvePoints[99][1], static_cast<float>(end.y));
    EXPECT_EQ(s->curvePoints[0][0], s->controlPoints[0]);
    EXPECT_EQ(s->curvePoints[0][1], s->controlPoints[1]);
    // The coarse list takes every tenth point. Its last is point 90, so it stops short of the end
    // of the curve.
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(s->coarsePoints[i][k], s->curvePoints[i * 10][k]);
    const mmPoint mid = s->pointAt(50.0 / 99.0);
    EXPECT_EQ(s->curvePoints[50][0], static_cast<float>(mid.x));
}

// Extents, grips, copies --------------------------------------------------------

TEST(SplineEntity, ExtentsFollowTheOffsetUnlessBlockRelativeOrPaperSpace)
{
    // The flag is shared by the whole program, so it is saved here and put back at the end. The
    // checks between are EXPECTs, which do not leave the test before that.
    const bool savedPaper = renderFlags().paperSpaceRender;
    auto s = makeSpline({{1000, 2000, 0}, {1010, 2005, 0}}, 1000, 2000);
    EXPECT_NEAR(s->extent.minX, 1000, 1e-9);
    EXPECT_NEAR(s->extent.minY, 2000, 1e-9);
    EXPECT_NEAR(s->extent.maxX, 1010, 1e-4);
    EXPECT_NEAR(s->extent.maxY, 2005, 1e-4);

    // In a block the coordinates already count from the block's own origin, so the offset must not
    // be added: the range in x starts at 0 instead of 1000.
    s->blockRelative = true;
    s->updateExtent();
    EXPECT_NEAR(s->extent.minX, 0, 1e-9);
    EXPECT_NEAR(s->extent.maxY, 5, 1e-4);

    s->blockRelative = false;
    // Paper space leaves the offset out as well, this time by the flag and not by the entity.
    renderFlags().paperSpaceRender = true;
    s->updateExtent();
    EXPECT_NEAR(s->extent.maxX, 10, 1e-4);
    renderFlags().paperSpaceRender = savedPaper;
}

TEST(SplineEntity, GripsAreFlatCopiesOfTheFitPoints)
{
    const auto s = makeSpline({{0, 0, 4}, {10, 10, 5}, {20, 0, 6}});
    ASSERT_EQ(s->grips.count, 3);
    // The fit point has z 5 but its grip has z 0.
    expectNear(s->grips[1], 10, 10, 0, 0);
}

TEST(SplineEntity, AssignCopiesTheCurveAndAttributes)
{
    auto source = makeSpline(FourPoints, 3, 4);
    source->color = 0x123456;
    source->colorSetting = 5;
    source->selected = true;
    source->erased = true;
    source->layerId = 7;
    source->lineWeight = 3;
    source->lineWeightSetting = 3;
    source->lineType = 4;
    source->lineTypeSetting = 4;
    source->id = 42;
    source->closed = true;
    // Set after makeSpline, so the source's extent still includes the offset of 3, while the
    // target works out its own under the new setting.
    source->blockRelative = true;
    source->immediateMode = true;

    mmSpline target;
    target.assign(*source);
    EXPECT_EQ(target.color, 0x123456);
    EXPECT_EQ(target.colorSetting, 5);
    EXPECT_TRUE(target.selected);
    EXPECT_TRUE(target.erased);
    EXPECT_TRUE(target.shown);
    EXPECT_EQ(target.layerId, 7);
    EXPECT_EQ(target.lineWeight, 3);
    EXPECT_EQ(target.lineType, 4);
    EXPECT_EQ(target.lineTypeSetting, 4);
    EXPECT_EQ(target.id, 42);
    EXPECT_EQ(target.offsetX, 3);
    EXPECT_EQ(target.offsetY, 4);
    EXPECT_EQ(target.controlPoints, source->controlPoints);
    EXPECT_EQ(target.knots, source->knots);
    EXPECT_EQ(target.order, 4);
    EXPECT_TRUE(target.blockRelative);
    EXPECT_TRUE(target.immediateMode);
    // The closed mark is left behind by assign, although the source has it set.
    EXPECT_FALSE(target.closed);
    EXPECT_EQ(target.curvePoints[57][1], source->curvePoints[57][1]);
    EXPECT_EQ(target.vertices.count, 4);
    EXPECT_EQ(target.grips.count, 4);
    // Extents recomputed: block-relative now, so without the offset.
    EXPECT_EQ(target.extent.maxX, source->extent.maxX - 3);
    // The target does not take over the source's buffer: with one name in two splines, deleting
    // either would take the buffer from the other.
    EXPECT_EQ(target.vertexBuffer, 0u);

    // Vertex lists: taken over when the target has no more than the source.
    struct Case {
        const char* name;
        int targetVertices;
        int expected;
    } cases[] = {{"two from four", 2, 4}, {"five kept against four", 5, 5}};
    // With 2 points against 4 the target takes the source's list; with 5 it keeps its own,
    // starting at x = 100. Grips go with whichever list is kept.
    for (const Case& c : cases) {
        mmSpline t;
        for (int i = 0; i < c.targetVertices; ++i)
            t.addPoint(mmPoint(100 + i, 0, 0));
        t.assign(*source);
        EXPECT_EQ(t.vertices.count, c.expected) << c.name;
        EXPECT_EQ(t.grips.count, c.expected) << c.name;
        EXPECT_EQ(t.vertices[0].x, c.expected == 4 ? 0.0 : 100.0) << c.name;
    }
}

TEST(SplineEntity, CloneAndFactory)
{
    auto source = makeSpline(FourPoints);
    source->selected = true;
    source->id = 9;

    // clone keeps the selection and the id; cloneEntity further down gives an unselected copy.
    const std::unique_ptr<mmObject> copy = source->clone(nullptr, 0.0f);
    ASSERT_EQ(copy->typeCode, EntityTypeSpline);
    EXPECT_TRUE(copy->selected);
    EXPECT_EQ(copy->id, 9);

    const std::unique_ptr<mmObject> made = createEntity(EntityTypeSpline);
    ASSERT_NE(dynamic_cast<mmSpline*>(made.get()), nullptr);

    // The factory's copies are tessellated afresh.
    source->curvePoints[10][0] = 9999.0f;
    // Sample 10 of the source has just been overwritten with a value the curve does not reach, so
    // a copy that took over the samples would show it.
    EntityPtr cloned;
    cloneEntity(*source, cloned, nullptr, 0.0f);
    auto* spline = dynamic_cast<mmSpline*>(cloned.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_FALSE(spline->selected);
    EXPECT_NE(spline->curvePoints[10][0], 9999.0f);
    // The sample is worked out again from the curve at 10 / 99, the same parameter the
    // tessellation uses.
    EXPECT_EQ(spline->curvePoints[10][0], static_cast<float>(source->pointAt(10.0f / 99.0f).x));

    EntityPtr target = makePooledEntity<mmSpline>();
    // Copying into an entity that already exists must tessellate afresh as well.
    ASSERT_TRUE(copyEntity(target, *source, nullptr, 0.0f));
    EXPECT_NE(static_cast<mmSpline&>(*target).curvePoints[10][0], 9999.0f);
}

// Transforms ------------------------------------------------------------------

TEST(SplineTransform, RotateKeepsFitAndControlPointZ)
{
    mmSpline s;
    s.order = 2;
    s.knots = {0, 0, 1, 1};
    // Built by hand with both control points on the fit points, so the two can be turned and
    // compared without any fitting error.
    s.controlPoints = {1, 0, 5, 2, 0, 5};
    s.addPoint(mmPoint(1, 0, 5));
    s.addPoint(mmPoint(2, 0, 5));
    // Set on purpose: the turned fit points are expected to come out without their marks.
    s.vertices[0].selected = true;
    s.rotate(mmPoint(0, 0, 0), 90.0, planView());
    // A quarter turn counter-clockwise about the origin takes (1, 0) to (0, 1), and the height of
    // 5 has to stay.
    expectNear(s.vertices[0], 0, 1, 5, 1e-12);
    EXPECT_FALSE(s.vertices[0].selected);
    expectNear(controlPoint(s, 0), 0, 1, 5, 1e-7);
    // The samples are derived data; a turn that left them alone would still draw the old curve.
    expectNear(mmPoint(s.curvePoints[0][0], s.curvePoints[0][1], s.curvePoints[0][2]), 0, 1, 5, 1e-7,
               "re-tessellated");
}

TEST(SplineTransform, MoveKeepsFitPointZ)
{
    auto s = makeSpline({{0, 0, 2}, {10, 0, 2}});
    s->vertices[1].hover = true;
    s->move(5, -1, planView());
    expectNear(s->vertices[1], 15, -1, 2, 1e-12);
    EXPECT_FALSE(s->vertices[1].hover);
    // The control points are shifted along with the fit points, not fitted again, so the result is
    // exact.
    expectNear(controlPoint(*s, 0), 5, -1, 2, 0);
    // The range in x moves from 0 to 10 to 5 to 15, which shows that the extent was refreshed
    // after the move.
    EXPECT_NEAR(s->extent.minX, 5, 1e-6);
    EXPECT_NEAR(s->extent.maxX, 15, 1e-4);
}

TEST(SplineTransform, CurveStaysOnItsFitPointsUnderAnOffset)
{
    // The view's offset equals the spline's, as the renderer keeps them.
    ViewContext view = planView();
    // Fit points are in drawing coordinates and control points are less this offset, so a
    // transform about a centre has to allow for it in one of the two, or curve and fit points
    // drift apart.
    view.offX = 100;
    view.offY = 50;
    struct Case {
        const char* name;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*apply)(mmSpline&, const ViewContext&);
    } cases[] = {
        {"rotate", [](mmSpline& s, const ViewContext& v) { s.rotate(mmPoint(3, 4, 0), 90.0, v); }},
        {"scale", [](mmSpline& s, const ViewContext& v) { s.scale(mmPoint(3, 4, 0), 2.0, 0.5, v); }},
        {"mirror", [](mmSpline& s, const ViewContext& v) { s.mirror(mmPoint(90, 40, 0), mmPoint(95, 60, 0), v); }},
        {"move", [](mmSpline& s, const ViewContext& v) { s.move(7, -3, v); }},
    };
    for (const Case& c : cases) {
        auto s = makeSpline({{100, 50, 0}, {110, 50, 0}, {120, 60, 0}}, 100, 50);
        c.apply(*s, view);
        const mmPoint start = s->pointAt(0.0f);
        const mmPoint end = s->pointAt(1.0f);
        // With the offset added back, the start of the curve has to lie on the first fit point
        // wherever the transform has put it. The end is checked against the last one in the same
        // way.
        EXPECT_NEAR(start.x + 100, s->vertices[0].x, 1e-4) << c.name;
        EXPECT_NEAR(start.y + 50, s->vertices[0].y, 1e-4) << c.name;
        EXPECT_NEAR(end.x + 100, s->vertices[2].x, 1e-3) << c.name;
        EXPECT_NEAR(end.y + 50, s->vertices[2].y, 1e-3) << c.name;
    }
}

// Dashes ----------------------------------------------------------------------

TEST(SplineDashes, PiecesAlongTheTessellation)
{
    const auto s = makeSpline({{0, 0, 0}, {100, 0, 0}});
    struct Case {
        const char* name;
        // A positive entry is a dash, a negative one a gap and 0 a dot. The length beside it is
        // that of one whole pattern, in units of the curve, which is 100 long here.
        std::vector<double> dashes;
        double length;
    } cases[] = {
        {"not longer than the pattern", {10, -10}, 200},
        {"dash first", {10, -10}, 20},
        {"dot first", {0, -10}, 10},
        {"gaps only", {-5}, 5},
    };
    std::vector<std::vector<SplineDashPiece>> results;
    for (const Case& c : cases) {
        std::vector<SplineDashPiece> pieces;
        s->splitIntoDashes(c.dashes, c.length, pieces);
        results.push_back(pieces);
    }

    // A pattern of 200 does not fit on a curve of 100, so the whole curve is returned as one piece
    // from 0 to 1.
    ASSERT_EQ(results[0].size(), 1u);
    EXPECT_EQ(results[0][0].from, 0.0);
    EXPECT_EQ(results[0][0].to, 1.0);
    EXPECT_FALSE(results[0][0].dot);

    // Centred: both ends on a dash, symmetric about the middle.
    const auto& dashes = results[1];
    ASSERT_GE(dashes.size(), 3u);
    EXPECT_EQ(dashes.front().from, 0.0);
    EXPECT_EQ(dashes.back().to, 1.0);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        EXPECT_FALSE(dashes[i].dot);
        // Piece i from the front and piece i from the back mirror each other: where one starts,
        // the other ends, measured from its own side.
        EXPECT_NEAR(dashes[i].from, 1.0 - dashes[dashes.size() - 1 - i].to, 1e-6) << i;
    }

    const auto& dots = results[2];
    ASSERT_GE(dots.size(), 2u);
    for (const SplineDashPiece& p : dots) {
        EXPECT_TRUE(p.dot);
        // A dot is a piece without length, so whoever draws it has to go by the dot mark and not
        // by the two parameters.
        EXPECT_EQ(p.from, p.to);
    }
    EXPECT_EQ(dots.front().from, 0.0);
    EXPECT_EQ(dots.back().from, 1.0);

    // A pattern of gaps alone gives no pieces at all, unlike one that is too long.
    EXPECT_TRUE(results[3].empty());
}

// Picking ---------------------------------------------------------------------

TEST(SplinePick, HitWithinFivePixels)
{
    // Drawing y = 0 is screen row 128; the curve's last point, x = 50.5,
    // falls between columns 178 and 179.
    const auto s = makeSpline({{-50, 0, 0}, {50.5, 0, 0}});
    const ViewContext view = planView();
    // The distance has to be under 5 pixels, as 4 is a hit and 5 a miss. The end lies at 178.5, so
    // column 182 is 3.5 past it and column 184 is 5.5.
    expectHits(*s, view, {
        {"4 px above the middle", 100, 124, true},
        {"5 px above the middle", 100, 123, false},
        {"4 px below", 140, 132, true},
        {"4 px past the end: the last segment", 182, 128, true},
        {"over 5 px past the end", 184, 128, false},
    });

    ViewContext away = view;
    // This rectangle lies clear of the curve. With the last argument true the curve is passed over
    // for that; with false the rectangle is ignored and the same pixel hits.
    away.viewRect = {200, 200, 300, 300};
    EXPECT_FALSE(s->hitTest(100, 128, away, true));
    EXPECT_TRUE(s->hitTest(100, 128, away, false));
}

TEST(SplinePick, CrossingTestsTheFitPointPolyline)
{
    // The quadratic through these bulges above its fit polyline: at x = 5 the
    // polyline is at y = 5, the curve at 7.5.
    const auto s = makeSpline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}});
    const ViewContext view = planView();
    // Between x = 5 and 6 the curve runs from y = 7.5 to 8.4, above this rectangle, while the fit
    // line y = x passes through it from 5.2 to 6.
    EXPECT_TRUE(s->crossesRect({5, 5.2, 6, 6}, view, true));
    EXPECT_FALSE(s->crossesRect({30, 30, 40, 40}, view, false));

    mmSpline one;
    one.addPoint(mmPoint(1, 1, 0));
    // One fit point makes no segment, so nothing is crossed although the point lies inside the
    // rectangle.
    EXPECT_FALSE(one.crossesRect({0, 0, 2, 2}, view, false));
}

// Snapping --------------------------------------------------------------------

namespace {

SnapInfo freshSnap(std::uint16_t mask, double baseX = 0.0, double baseY = 0.0)
{
    // The mask says which snap modes are on, and the base point matters for Perpendicular. Each
    // call gives a new record, so no earlier result can win over the one tested.
    SnapInfo snap;
    snap.beginPass(mask, baseX, baseY);
    return snap;
}

} // namespace

// Another view (a layout's viewport, a second window) drew the curve about
// its own offset: this view still finds it where it lies.
TEST(SplinePick, ACurveDrawnAboutAnotherViewsOffsetIsFoundWhereItLies)
{
    const auto s = makeSpline({{-50, 0, 0}, {50.5, 0, 0}});
    s->rebase(30.0, -7.0);
    const ViewContext view = planView();
    expectHits(*s, view, {
        {"on the middle", 100, 128, true},
        {"4 px past the end", 182, 128, true},
        {"where the other view's offset would put the end", 152, 135, false},
    });
    SnapInfo snap = freshSnap(SnapModeNearest);
    // The cursor is 2 pixels below the curve at x = 20, so the snap has to land on the curve above
    // it, without a trace of the 30 and -7.
    ASSERT_TRUE(s->snapPoint(0, false, screenX(view, 20), screenY(view, 0) + 2, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    EXPECT_NEAR(snap.x, 20.0, 0.5);
    EXPECT_NEAR(snap.y, 0.0, 1e-3);
}

TEST(SplineSnap, EndPointsAreTheFitPointsOnly)
{
    auto s = makeSpline({{-40, 0, 0}, {0, 20, 3}, {40, 0, 0}});
    s->id = 12;
    const ViewContext view = planView();
    SnapInfo snap = freshSnap(SnapModeEndPoint | SnapModeNearest);
    // A height left by something else, to see that the fit point's 3 replaces it.
    snap.z = 77;
    // Both modes are on and the curve passes close by, yet the fit point 3 pixels across and 2 up
    // has to win over the nearest point on the curve.
    ASSERT_TRUE(s->snapPoint(0, false, screenX(view, 0) + 3, screenY(view, 20) + 2, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_EQ(snap.x, 0.0);
    EXPECT_EQ(snap.y, 20.0);
    EXPECT_EQ(snap.z, 3.0); // the fit point's
    EXPECT_EQ(snap.vertexIndex, 1);
    // The segment is the one that ends at the vertex: vertex 1 gives segment 0, and vertex 2 below
    // gives segment 1.
    EXPECT_EQ(snap.segmentIndex, 0);
    EXPECT_EQ(snap.entityId, 12);
    EXPECT_TRUE(snap.pointValid);
    EXPECT_TRUE(snap.isVertex);

    // Forced by the selection even with no mode on.
    SnapInfo forced = freshSnap(0);
    EXPECT_TRUE(s->snapPoint(0, true, screenX(view, 40), screenY(view, 0), forced, view, true));
    EXPECT_EQ(forced.vertexIndex, 2);
    EXPECT_EQ(forced.segmentIndex, 1);

    // Nothing near the cursor.
    SnapInfo none = freshSnap(SnapModeEndPoint | SnapModeNearest | SnapModePerpendicular);
    // Pixel (5, 5) is near the top left corner, far from every part of the curve. The record must
    // keep its empty kind, not only the call return false.
    EXPECT_FALSE(s->snapPoint(0, false, 5, 5, none, view, true));
    EXPECT_EQ(none.kind, SnapKindNone);
}

TEST(SplineSnap, GripMarksAreCleared)
{
    auto s = makeSpline({{-40, 0, 0}, {40, 0, 0}});
    const ViewContext view = planView();
    // Hover is cleared in both states, but the selection of a grip has to last while grips are
    // being edited, or the edit would lose what it works on.
    for (const int state : {0, CommandStateGripEdit}) {
        s->grips[0].hover = true;
        s->grips[0].selected = true;
        SnapInfo snap = freshSnap(0);
        // No mode is on and the cursor is far off, so the marks are cleared as a side effect even
        // when there is nothing to snap to.
        s->snapPoint(state, false, 5, 5, snap, view, true);
        EXPECT_FALSE(s->grips[0].hover);
        EXPECT_EQ(s->grips[0].selected, state == CommandStateGripEdit);
    }
}

TEST(SplineSnap, NearestLandsOnTheCurve)
{
    const auto s = makeSpline({{-50, 0, 0}, {50, 0, 0}});
    const ViewContext view = planView();
    SnapInfo snap = freshSnap(SnapModeNearest | SnapModeEndPoint);
    // Twelve units along and 3 pixels off the curve, well away from both fit points, so the end
    // point mode that is also on finds nothing.
    const int cx = screenX(view, 12);
    const int cy = screenY(view, 0) - 3;
    ASSERT_TRUE(s->snapPoint(0, false, cx, cy, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    double wx = 0.0;
    double wy = 0.0;
    screenToWorld(cx, cy, wx, wy, view.transform);
    // On the curve, within a pixel's rounding of the chord the pick chose.
    EXPECT_NEAR(snap.x, wx, 0.05);
    EXPECT_NEAR(snap.y, 0.0, 1e-6);
    // Only the end point and perpendicular snaps tested here mark their point as valid; a nearest
    // point does not.
    EXPECT_FALSE(snap.pointValid);
}

TEST(SplineSnap, PerpendicularFromTheBasePoint)
{
    const auto s = makeSpline(FourPoints);
    s->id = 3;
    const ViewContext view = planView(2.0f);
    const mmPoint base(20, -10, 0);
    double u = 0.0;
    mmPoint foot;
    // The foot is worked out first by the separate search, so that the cursor can be put next to
    // it and the snap compared with it.
    ASSERT_TRUE(closestPointOnSpline(*s, base, u, foot));
    SnapInfo snap = freshSnap(SnapModePerpendicular | SnapModeNearest, base.x, base.y);
    ASSERT_TRUE(s->snapPoint(0, false, screenX(view, foot.x) + 2, screenY(view, foot.y), snap, view, true));
    // The cursor is as good as on the curve, so Nearest would fit too; with a base point,
    // Perpendicular has to come first.
    EXPECT_EQ(snap.kind, SnapKindPerpendicular);
    EXPECT_NEAR(snap.x, foot.x, 1e-9);
    EXPECT_NEAR(snap.y, foot.y, 1e-9);
    EXPECT_TRUE(snap.pointValid);
    EXPECT_EQ(snap.entityId, 3);
}

// Drawing ---------------------------------------------------------------------

namespace {

// The view's middle is at 128 and y runs down, so 0.5 comes to 127.5, the centre of row 127. A
// line at y = 0 would lie on the border between two rows.
constexpr int Row = 127; // screen row of drawing y = 0.5

} // namespace

// Draws splines into a test frame under a fixed table of line types. The constants Dashed, Dotted
// and Broken are positions in that table, so its rows cannot be reordered without them. Line
// weight display is off, which keeps lines thin enough for lit pixels on a single row to stand for
// length.
class SplineDraw : public GLDrawTest {
protected:
    static constexpr int Dashed = 3;
    static constexpr int Dotted = 4;
    static constexpr int Broken = 5;

    // Across the view at y = 0.5, from x = -100 to 100.5.
    static std::unique_ptr<mmSpline> across(double offsetX = 0.0)
    {
        // The offset is added to the fit points and also set on the spline, so the control points
        // are the same for every offset.
        return makeSpline({{-100 + offsetX, 0.5, 0}, {100.5 + offsetX, 0.5, 0}}, offsetX, 0.0);
    }

private:
    ScopedLineTypeTable types_{{
        {L"ByLayer", L"", {}, 0.0},
        {L"ByBlock", L"", {}, 0.0},
        {L"Continuous", L"Solid line", {}, 0.0},
        {L"DASHED", L"", {10.0, -10.0}, 20.0},
        {L"DOTS", L"", {0.0, -10.0}, 10.0},
        {L"BROKEN", L"", {1.0, -1.0}, -2.0},
    }};
    ScopedLineWeightDisplay display_{false};
};

TEST_F(SplineDraw, LineTypes)
{
    struct Case {
        const char* name;
        int lineType;
        // The line covers 200.5 pixels, hence about 200 for a continuous one and about half for
        // dashes of 10 with gaps of 10. Dots come about every 10 pixels, and each may light more
        // than one.
        int minLit, maxLit;
    } cases[] = {
        {"continuous", LineTypeContinuous, 199, 202},
        {"dashed: about half", Dashed, 80, 120},
        {"dotted", Dotted, 15, 45},
        {"negative pattern length draws nothing", Broken, 0, 0},
    };
    for (const Case& c : cases) {
        // A new spline for each line type, so no buffer or dashes from the case before can be
        // drawn.
        auto s = across();
        s->lineType = c.lineType;
        beginFrame(gl_, view_);
        s->draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        const int lit = litOnRow(frame, Row);
        EXPECT_GE(lit, c.minLit) << c.name;
        EXPECT_LE(lit, c.maxLit) << c.name;
        if (c.lineType == Dotted) {
            // A pattern that starts with a dot also ends with one, on the last
            // tessellation point.
            EXPECT_TRUE(frame.lit(screenX(view_, -100), Row)) << c.name;
            // The end is not a whole number of patterns away from the start, so a dot here shows
            // that the pattern was fitted to the curve.
            EXPECT_TRUE(frame.lit(screenX(view_, 100.5), Row)) << c.name;
        }
    }
}

TEST_F(SplineDraw, BufferIsMadeOnFirstDrawAndImmediateModeMatchesIt)
{
    // The spline shares the view's offset: both paths draw the same pixels.
    ViewContext view = view_;
    // With 50 on both sides the two offsets cancel, and the spline lies on the screen just where
    // one without an offset would.
    view.offX = 50;
    auto s = across(50);
    // Fitting and tessellating make no GL buffer; that waits for the first draw, when a context is
    // sure to be there.
    EXPECT_EQ(s->vertexBuffer, 0u);

    beginFrame(gl_, view);
    s->draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    ASSERT_NE(s->vertexBuffer, 0u);
    EXPECT_TRUE(glIsBuffer(s->vertexBuffer));
    const Frame buffered(gl_);

    // Set after the buffered draw, so the second frame shows the same spline drawn the other way.
    s->immediateMode = true;
    beginFrame(gl_, view);
    s->draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    EXPECT_FALSE(s->immediateMode); // lives for one draw
    const Frame immediate(gl_);
    EXPECT_GE(litOnRow(buffered, Row), 199);
    // Compared pixel by pixel across the row, since equal counts alone could hide a shift.
    for (int x = 0; x < 256; ++x)
        EXPECT_EQ(buffered.lit(x, Row), immediate.lit(x, Row)) << x;

    // A moved spline shows its new tessellation.
    s->move(0, 10, view);
    beginFrame(gl_, view);
    s->draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame moved(gl_);
    // Ten units up is ten rows up at one pixel to a unit. The old row must be empty: the buffer
    // already exists and would go on showing the old curve if it were not filled again.
    EXPECT_EQ(litOnRow(moved, Row), 0);
    EXPECT_GE(litOnRow(moved, Row - 10), 199);
}

TEST_F(SplineDraw, DestroyedBuffersAreDeletedByTheNextDraw)
{
    auto first = across();
    beginFrame(gl_, view_);
    first->draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const unsigned name = first->vertexBuffer;
    ASSERT_TRUE(glIsBuffer(name));
    // The destructor may run with no GL context current, so the buffer's name has to wait for a
    // later draw to be deleted.
    first.reset();
    EXPECT_TRUE(glIsBuffer(name)); // no GL call from the destructor

    auto second = across();
    // It is the draw of another spline that clears up. Had it made a buffer of its own, GL could
    // have handed out the freed name again and the check below would mislead.
    second->draw(view_, -1, GL_LINE_STRIP, true);
    EXPECT_FALSE(glIsBuffer(name));
}

TEST_F(SplineDraw, SelectedLookAndGrips)
{
    auto s = across();
    ViewContext view = view_;
    // A level of 0.8 is 0.8 x 255 = 204, the red and blue looked for further down.
    view.greyLevel = 0.8f;
    beginFrame(gl_, view);
    s->draw(view, DrawModeSelected, GL_LINE_STRIP, true);
    // Starts as true so that the check passes only if GL really reports stippling as off once the
    // draw is over.
    GLboolean stipple = GL_TRUE;
    glGetBooleanv(GL_LINE_STIPPLE, &stipple);
    EXPECT_FALSE(stipple);
    const Frame selected(gl_);
    const int lit = litOnRow(selected, Row);
    // Well short of the 200 pixels of a full line: the selected look leaves gaps, with a little
    // over half of the row lit.
    EXPECT_GE(lit, 90);
    EXPECT_LE(lit, 140);
    int x = 0;
    // Looks for the first lit pixel, as the gaps make it uncertain which ones are. The bound at
    // 255 keeps the read at x + 1 to column 256 at most, even when nothing is lit.
    while (x < 255 && !selected.lit(x, Row))
        ++x;
    EXPECT_NEAR(selected.r(x + 1, Row), 204, 3);
    EXPECT_NEAR(selected.b(x + 1, Row), 204, 3);

    // A grip square at the first fit point, in the grip blue.
    beginFrame(gl_, view);
    s->draw(view, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame grips(gl_);
    const int gx = screenX(view, -100);
    // In the middle of the grip there is no red, so the square covers the grey line beneath it.
    EXPECT_EQ(grips.r(gx, Row), 0);
    EXPECT_NEAR(grips.b(gx, Row), 255, 2);
}
