#include "spline_spans.h"

#include "spline.h"
#include "spline_algorithms.h"

#include <algorithm>

bool isWeightedSpline(const mmSpline& spline)
{
    return std::any_of(spline.weights.begin(), spline.weights.end(), [](double w) { return w != 1.0; });
}

namespace {

int multiplicity(const std::vector<double>& knots, double u)
{
    return static_cast<int>(std::count(knots.begin(), knots.end(), u));
}

// Boehm's insertion of one knot u (within the knot range): one more control
// point, the same curve.
void insertKnotOnce(std::vector<double>& knots, std::vector<double>& points, int degree, double u)
{
    const int n = static_cast<int>(points.size() / 3);
    int k = degree;
    while (k + 1 < n && knots[static_cast<std::size_t>(k + 1)] <= u)
        ++k;
    std::vector<double> next;
    next.reserve(points.size() + 3);
    for (int i = 0; i <= n; ++i) {
        double alpha = 1.0;
        if (i > k)
            alpha = 0.0;
        else if (i > k - degree) {
            const double lo = knots[static_cast<std::size_t>(i)];
            const double hi = knots[static_cast<std::size_t>(i + degree)];
            alpha = hi > lo ? (u - lo) / (hi - lo) : 0.0;
        }
        for (int c = 0; c < 3; ++c) {
            const double here = i < n ? points[static_cast<std::size_t>(i * 3 + c)] : 0.0;
            const double before = i > 0 ? points[static_cast<std::size_t>((i - 1) * 3 + c)] : 0.0;
            next.push_back(alpha * here + (1.0 - alpha) * before);
        }
    }
    points = std::move(next);
    knots.insert(std::upper_bound(knots.begin(), knots.end(), u), u);
}

// An unweighted spline whose knots run on beyond its domain becomes the
// same curve with the domain's ends as knots of full multiplicity; the
// control points that only shaped the parts beyond are dropped.
void clampEnds(mmSpline& spline)
{
    const int degree = spline.order - 1;
    if (degree < 1 || !isRegularSpline(spline) || isWeightedSpline(spline) || spline.isPlainClamped())
        return;
    std::vector<double> knots = spline.knots;
    std::vector<double> points = spline.controlPoints;
    const double a = knots[static_cast<std::size_t>(degree)];
    const double b = knots[knots.size() - 1 - static_cast<std::size_t>(degree)];
    if (!(b > a))
        return;
    while (multiplicity(knots, a) < degree)
        insertKnotOnce(knots, points, degree, a);
    while (multiplicity(knots, b) < degree)
        insertKnotOnce(knots, points, degree, b);
    // The last knot at a starts the first span: what lies before it goes.
    const int last = static_cast<int>(std::upper_bound(knots.begin(), knots.end(), a) - knots.begin()) - 1;
    const int dropFront = last - degree;
    knots.erase(knots.begin(), knots.begin() + dropFront);
    points.erase(points.begin(), points.begin() + dropFront * 3);
    // The first knot at b ends the last span.
    const int first = static_cast<int>(std::lower_bound(knots.begin(), knots.end(), b) - knots.begin());
    knots.resize(static_cast<std::size_t>(first + degree + 1));
    points.resize(static_cast<std::size_t>(first) * 3);
    knots.front() = a;
    knots.back() = b;
    // The domain runs 0..1 as the routines expect.
    for (double& t : knots)
        t = (t - a) / (b - a);
    spline.knots = std::move(knots);
    spline.controlPoints = std::move(points);
    spline.weights.clear();
    if (!spline.hasFitPoints)
        spline.controlPointsToVertices();
}

} // namespace

bool isRegularSpline(const mmSpline& spline)
{
    return spline.controlPointCount() + spline.order == static_cast<int>(spline.knots.size());
}

bool prepareSplineForCuts(mmSpline& spline)
{
    clampEnds(spline);
    if (spline.order == 3)
        elevateDegree(spline);
    return spline.order == 4 && isRegularSpline(spline) && spline.isPlainClamped();
}


double splineOffsetX(const mmSpline& spline)
{
    return spline.blockRelative ? 0.0 : spline.offsetX;
}

double splineOffsetY(const mmSpline& spline)
{
    return spline.blockRelative ? 0.0 : spline.offsetY;
}

std::vector<BezierSegment> splineBezierSpans(const mmSpline& spline)
{
    std::vector<BezierSegment> spans;
    const int count = static_cast<int>(spline.knots.size()) - 7;
    if (count <= 0)
        return spans;
    mmSpline rest;
    rest.assign(spline);
    const double dx = splineOffsetX(spline);
    const double dy = splineOffsetY(spline);
    for (int i = 0; i < count; ++i) {
        BezierSegment span{};
        takeFirstBezierSpan(rest, span);
        for (mmPoint* p : {&span.P0, &span.P1, &span.P2, &span.P3}) {
            p->x += dx;
            p->y += dy;
        }
        spans.push_back(span);
    }
    return spans;
}
