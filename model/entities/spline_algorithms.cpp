#include "spline_algorithms.h"

#include "spline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr int kDegree = 3;
constexpr int kOrder = 4;
// A split parameter this close above a knot splits at the knot.
constexpr double kKnotTolerance = 1e-4;
constexpr double kTwoThirds = 0.6666666666666666;

using Point3 = std::array<double, 3>;

int knotCount(const mmSpline& s) { return static_cast<int>(s.knots.size()); }

// The index arithmetic below is written for degree 3 and reads knots up to
// index k + 3; anything else would be read past its end.
bool isRegularCubic(const mmSpline& s)
{
    return s.order == kOrder && s.isPlainClamped() && s.controlPoints.size() % 3 == 0 && s.controlPointCount() >= kOrder &&
           knotCount(s) == s.controlPointCount() + kOrder;
}

// Strictly between the first and last knot of the curve's domain.
bool insideDomain(const mmSpline& s, double u)
{
    return u > s.knots[kDegree] && u < s.knots[static_cast<std::size_t>(knotCount(s) - kOrder)];
}

struct Span {
    int k = 0;        // last knot at or below u
    bool onKnot = false; // a knot at or below u lies within the tolerance
};

Span findSpan(const std::vector<double>& knots, double u)
{
    Span span;
    for (int j = 0; j < static_cast<int>(knots.size()); ++j) {
        const double t = knots[static_cast<std::size_t>(j)];
        if (t <= u) {
            span.k = j;
            if (std::fabs(u - t) < kKnotTolerance)
                span.onKnot = true;
        }
    }
    return span;
}

std::vector<Point3> readPoints(const mmSpline& s)
{
    std::vector<Point3> points(static_cast<std::size_t>(s.controlPointCount()));
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c)
            points[i][c] = s.controlPoints[i * 3 + c];
    return points;
}

void writePoints(mmSpline& s, const std::vector<Point3>& points)
{
    s.controlPoints.clear();
    for (const Point3& p : points)
        for (const double v : p)
            s.controlPoints.push_back(v);
}

void appendPoint(std::vector<double>& controlPoints, const mmPoint& p)
{
    controlPoints.push_back(p.x);
    controlPoints.push_back(p.y);
    controlPoints.push_back(p.z);
}

void prependPoint(std::vector<double>& controlPoints, const mmPoint& p)
{
    const double xyz[3] = {p.x, p.y, p.z};
    controlPoints.insert(controlPoints.begin(), xyz, xyz + 3);
}

// Boehm's rule: inserts u r times right after knot k. multiplicity is 1 when
// u already sits on knot k, else 0; r + multiplicity must not exceed 3.
void insertKnotTimes(mmSpline& s, double u, int k, int multiplicity, int r)
{
    const std::vector<double> U(s.knots.begin(), s.knots.end());
    const std::vector<Point3> P = readPoints(s);
    const double v = u;

    // level[j][i] is the point of knot index i after pass j; level 0 is the
    // polygon itself.
    std::vector<std::vector<Point3>> level(static_cast<std::size_t>(r) + 1, P);
    for (int j = 1; j <= r; ++j) {
        for (int i = k - kDegree + j; i <= k - multiplicity; ++i) {
            const std::size_t a = static_cast<std::size_t>(i);
            const double alpha = (v - U[a]) / (U[a + kOrder - static_cast<std::size_t>(j)] - U[a]);
            for (std::size_t c = 0; c < 3; ++c) {
                const double q = alpha * level[j - 1][a][c] + (1.0 - alpha) * level[j - 1][a - 1][c];
                level[static_cast<std::size_t>(j)][a][c] = q;
            }
        }
    }

    // Points k - 2 .. k - multiplicity - 1 give way to the first point of each
    // pass, the points of the last pass, and the last point of each earlier
    // pass, so the polygon grows by r.
    std::vector<Point3> result(P.begin(), P.begin() + (k - 2));
    for (int j = 1; j <= r; ++j)
        result.push_back(level[static_cast<std::size_t>(j)][static_cast<std::size_t>(k - kDegree + j)]);
    for (int i = k - 2 + r; i <= k - multiplicity; ++i)
        result.push_back(level[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)]);
    for (int j = r - 1; j >= 1; --j)
        result.push_back(level[static_cast<std::size_t>(j)][static_cast<std::size_t>(k - multiplicity)]);
    result.insert(result.end(), P.begin() + (k - multiplicity), P.end());
    writePoints(s, result);

    s.knots.insert(s.knots.begin() + (k + 1), static_cast<std::size_t>(r), u);
}

// Knots ending at the split parameter, rescaled to end at 1.
void rescaleToEnd(std::vector<double>& knots)
{
    const double last = knots.back();
    for (double& t : knots)
        t = t / last;
}

// Knots starting at the split parameter, rescaled to start at 0.
void rescaleFromStart(std::vector<double>& knots)
{
    const double first = knots.front();
    for (double& t : knots)
        t = (t - first) / (1.0 - first);
}

// Entries from .. to - 1 of list, within its bounds.
template <class List>
List slice(const List& list, int from, int to)
{
    List part;
    for (int i = std::max(from, 0); i < std::min(to, list.count); ++i)
        part.append(list[i]);
    return part;
}

// Fit points are in drawing coordinates, the curve relative to the offsets
// (block-relative curves share the block's frame with their fit points).
mmPoint curveToDrawing(const mmSpline& s, const mmPoint& p)
{
    if (s.blockRelative)
        return mmPoint(p.x, p.y, p.z);
    return mmPoint(p.x + s.offsetX, p.y + s.offsetY, p.z);
}

mmPoint drawingToCurve(const mmSpline& s, const mmPoint& p)
{
    if (s.blockRelative)
        return mmPoint(p.x, p.y, p.z);
    return mmPoint(p.x - s.offsetX, p.y - s.offsetY, p.z);
}

// Whether the fit point lies on one of the spline's Bezier pieces.
bool fitPointOnCurve(const mmSpline& spline, const mmPoint& fitPoint)
{
    const mmPoint p = drawingToCurve(spline, fitPoint);
    mmSpline rest;
    rest.assign(spline);
    const int pieces = knotCount(spline) - 7;
    for (int i = 0; i < pieces; ++i) {
        BezierSegment piece;
        if (!takeFirstBezierSpan(rest, piece))
            break;
        double t = 0.0;
        if (isPointOnBezier(piece, p, t))
            return true;
    }
    return false;
}

// The fit points of the two parts of a split after knot a (less one when the
// split sits on that knot): those up to a - 3 go to the first part, the
// others to the second; each part drops the fit point next to the split when
// its curve misses it, and both gain the split point c.
void splitFitPoints(const mmSpline& source, mmSpline& first, mmSpline& second, int a, const mmPoint& c)
{
    const int count = source.vertices.count;
    const mmPoint split = curveToDrawing(source, c);

    int firstCount = std::min(a - 2, count);
    if (firstCount == a - 2 && !fitPointOnCurve(first, source.vertices[a - 3]))
        --firstCount;
    first.vertices = slice(source.vertices, 0, firstCount);
    first.grips = slice(source.grips, 0, firstCount);
    first.vertices.append(split);
    first.grips.append(split);

    int secondStart = a - 2 - (a - 2 >= count ? 1 : 0);
    if (a - 2 < count && !fitPointOnCurve(second, source.vertices[a - 2]))
        ++secondStart;
    second.vertices = slice(source.vertices, secondStart, count);
    second.grips = slice(source.grips, secondStart, source.grips.count);
    second.vertices.insertAt(split, 0);
    second.grips.insertAt(split, 0);
}

} // namespace

bool splitSpline(const mmSpline& source, mmSpline& first, mmSpline& second, double u)
{
    if (!isRegularCubic(source) || !insideDomain(source, u))
        return false;
    const Span span = findSpan(source.knots, u);
    // Just above a knot the split is made at the knot, so that it reaches
    // full multiplicity and both parts keep the curve.
    if (span.onKnot) {
        u = source.knots[static_cast<std::size_t>(span.k)];
        if (!insideDomain(source, u))
            return false;
    }
    const int k = span.k;
    const int s = span.onKnot ? 1 : 0;
    const int r = kDegree - s;

    const mmPoint c = source.pointAt(u);
    first.assign(source);
    insertKnotTimes(first, u, k, s, r);
    second.assign(first);

    first.knots.resize(static_cast<std::size_t>(k + r + 1));
    first.knots.push_back(first.knots.back());
    rescaleToEnd(first.knots);
    first.controlPoints.resize(static_cast<std::size_t>(k - kDegree + r) * 3);
    appendPoint(first.controlPoints, c);

    second.knots.erase(second.knots.begin(), second.knots.begin() + (k + 1 - s));
    second.knots.insert(second.knots.begin(), second.knots.front());
    rescaleFromStart(second.knots);
    second.controlPoints.erase(second.controlPoints.begin(), second.controlPoints.begin() + (k - 2 + r) * 3);
    prependPoint(second.controlPoints, c);

    if (source.hasFitPoints) {
        splitFitPoints(source, first, second, k - s, c);
    } else {
        first.controlPointsToVertices();
        second.controlPointsToVertices();
    }
    return true;
}

bool insertKnot(mmSpline& spline, double u)
{
    if (!isRegularCubic(spline) || !insideDomain(spline, u))
        return false;
    // One plain insertion keeps the shape also on or near an existing knot.
    insertKnotTimes(spline, u, findSpan(spline.knots, u).k, 0, 1);
    return true;
}

bool splitOffFirstSpan(const mmSpline& source, mmSpline& first, mmSpline& rest)
{
    if (!isRegularCubic(source) || knotCount(source) < 9)
        return false;
    const double h = source.knots[kOrder];
    if (!insideDomain(source, h))
        return false;

    const mmPoint c = source.pointAt(h);
    first.assign(source);
    insertKnotTimes(first, h, kOrder, 1, 2);
    rest.assign(first);

    first.knots.resize(7);
    first.knots.push_back(first.knots.back());
    rescaleToEnd(first.knots);
    first.controlPoints.resize(9);
    appendPoint(first.controlPoints, c);

    rest.knots.erase(rest.knots.begin(), rest.knots.begin() + 4);
    rest.knots.insert(rest.knots.begin(), rest.knots.front());
    rescaleFromStart(rest.knots);
    rest.controlPoints.erase(rest.controlPoints.begin(), rest.controlPoints.begin() + 12);
    prependPoint(rest.controlPoints, c);
    return true;
}

bool splineToBezier(const mmSpline& spline, BezierSegment& out)
{
    if (spline.controlPoints.size() != 12)
        return false;
    mmPoint* const targets[4] = {&out.P0, &out.P1, &out.P2, &out.P3};
    for (std::size_t i = 0; i < 4; ++i)
        *targets[i] = mmPoint(spline.controlPoints[i * 3], spline.controlPoints[i * 3 + 1],
                              spline.controlPoints[i * 3 + 2]);
    return true;
}

bool takeFirstBezierSpan(mmSpline& spline, BezierSegment& out)
{
    if (knotCount(spline) < 8)
        return false;
    if (knotCount(spline) == 8) {
        splineToBezier(spline, out);
        return true;
    }
    mmSpline first;
    mmSpline rest;
    if (!splitOffFirstSpan(spline, first, rest))
        return false;
    spline.knots = std::move(rest.knots);
    spline.controlPoints = std::move(rest.controlPoints);
    splineToBezier(first, out);
    return true;
}

bool extractSubSpline(const mmSpline& source, mmSpline& out, double a, double b)
{
    if (knotCount(source) < 8 || !(a < b))
        return false;
    // Cuts found on a curve's extension lie a little beyond its ends.
    a = std::max(a, 0.0);
    b = std::min(b, 1.0);
    if (!(a < b))
        return false;

    mmSpline first;
    mmSpline second;
    if (a == 0.0) {
        if (b >= 1.0) {
            out.assign(source);
            return true;
        }
        if (!splitSpline(source, first, second, b))
            return false;
        out.assign(first);
        return true;
    }
    if (b == 1.0) {
        if (!splitSpline(source, first, second, a))
            return false;
        out.assign(second);
        return true;
    }
    if (!splitSpline(source, first, second, b))
        return false;
    mmSpline head;
    mmSpline middle;
    if (!splitSpline(first, head, middle, a / b))
        return false;
    out.assign(middle);
    return true;
}

bool closestPointOnSpline(const mmSpline& spline, const mmPoint& p, double& u, mmPoint& point)
{
    u = 0.0;
    if (!isRegularCubic(spline))
        return false;

    mmSpline rest;
    rest.assign(spline);
    double best = 99999999.0;
    bool found = false;
    const int pieces = knotCount(spline) - 7;
    for (int i = 0; i < pieces; ++i) {
        const double lo = spline.knots[static_cast<std::size_t>(i + 3)];
        const double hi = spline.knots[static_cast<std::size_t>(i + 4)];
        BezierSegment piece;
        if (!takeFirstBezierSpan(rest, piece))
            break;
        double t = 0.0;
        if (!closestParameterOnBezier(piece, p, t))
            continue;
        const mmPoint q = bezierPointAt(piece, static_cast<float>(t));
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        found = true;
        // Of equally near spans the earlier one wins.
        if (best > d) {
            best = d;
            u = lo + (hi - lo) * t;
        }
    }
    if (!found)
        return false;
    point = spline.pointAt(u);
    return true;
}

void reverseSpline(mmSpline& spline)
{
    if (!spline.knots.empty()) {
        const double sum = spline.knots.front() + spline.knots.back();
        std::reverse(spline.knots.begin(), spline.knots.end());
        for (double& t : spline.knots)
            t = sum - t;
    }
    std::vector<Point3> points = readPoints(spline);
    std::reverse(points.begin(), points.end());
    writePoints(spline, points);
    std::reverse(spline.weights.begin(), spline.weights.end());
    std::reverse(spline.vertices.points.begin(), spline.vertices.points.begin() + spline.vertices.count);
    std::reverse(spline.grips.points.begin(), spline.grips.points.begin() + spline.grips.count);
}

bool elevateDegree(mmSpline& spline)
{
    if (spline.controlPoints.size() != 9 || spline.knots.size() != 6 || spline.order != 3 || !spline.isPlainClamped())
        return false;
    spline.order = kOrder;

    const std::vector<Point3> p = readPoints(spline);
    Point3 q1;
    Point3 q2;
    for (std::size_t c = 0; c < 3; ++c) {
        q1[c] = p[0][c] + kTwoThirds * (p[1][c] - p[0][c]);
        q2[c] = p[2][c] + kTwoThirds * (p[1][c] - p[2][c]);
    }
    writePoints(spline, {p[0], q1, q2, p[2]});

    spline.knots[3] = 0.0;
    spline.knots[4] = 1.0;
    spline.knots[5] = 1.0;
    spline.knots.push_back(1.0);
    spline.knots.push_back(1.0);

    if (!spline.hasFitPoints) {
        spline.controlPointsToVertices();
    } else if (spline.vertices.count >= 3) {
        // The middle fit point is no longer needed to describe the curve.
        spline.vertices.removeAt(1, 1);
        if (spline.grips.count >= 2)
            spline.grips.removeAt(1, 1);
    }
    return true;
}

void splinePointAndNormalAt(mmSpline& source, double u, mmPoint& point, Vector3D& normal)
{
    // A quadratic is raised on a copy: the caller's curve stays as it is.
    mmSpline spline;
    spline.assign(source);
    if (spline.order == 3)
        elevateDegree(spline);
    if (!isRegularCubic(spline))
        return;

    mmSpline rest;
    rest.assign(spline);
    const int pieces = knotCount(spline) - 7;
    for (int i = 0; i < pieces; ++i) {
        const double lo = spline.knots[static_cast<std::size_t>(i + 3)];
        const double hi = spline.knots[static_cast<std::size_t>(i + 4)];
        BezierSegment piece;
        if (!takeFirstBezierSpan(rest, piece))
            return;
        // An empty span (a repeated knot) has no parameter of its own.
        if (lo <= u && u <= hi && lo < hi) {
            bezierPointAndNormalAt(piece, (u - lo) / (hi - lo), point, normal);
            normal = normal.normalized();
            return;
        }
    }
}
