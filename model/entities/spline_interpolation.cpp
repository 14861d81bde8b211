/*
 * Builds spline curves through given points by turning the interpolation conditions into a linear
 * system and solving it for the control points. Two routes share basisRow and solveInterpolation:
 * mmSpline::interpolate works for the degree it is given, with averaged knots and, from cubics up,
 * zero second derivatives at the ends, while interpolateWithEndTangents is cubic, puts its inner
 * knots at the parameters themselves and accepts end tangents. Each goes from chord lengths to
 * parameters, then knots, matrix rows and the solve. The first rounds parameters and knots to
 * float, the second stays in double. No state is kept between calls.
 */
#include "spline_interpolation.h"

#include "spline.h"

#include <Eigen/Dense>

#include <cmath>
#include <cstddef>

namespace {

std::size_t idx(int i)
{
    return static_cast<std::size_t>(i);
}

} // namespace

void interpolationKnots(const std::vector<Vector3D>& points, int degree, int knotCount, std::vector<float>& params,
                        std::vector<float>& knots)
{
    const int n = static_cast<int>(points.size());
    std::vector<double> chords(idx(n > 1 ? n - 1 : 0));
    double total = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const Vector3D d = points[idx(i + 1)] - points[idx(i)];
        chords[idx(i)] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        total += chords[idx(i)];
    }

    params.assign(idx(n), 0.0f);
    // The running sum is rounded to float at each step, and the loop stops short of the last
    // point, whose parameter is set on its own. Chords of 3, 1 and 4 give 0, 0.375 and 0.5 here.
    for (int i = 0; i + 2 < n; ++i)
        params[idx(i + 1)] = static_cast<float>(params[idx(i)] + chords[idx(i)] / total);
    // Set rather than summed, so that it equals the end knots exactly: basisRow recognises the end
    // of the curve by an equality test.
    params[idx(n - 1)] = 1.0f;

    // A cubic repeats the second and the second-last parameter, which makes
    // room for the two end conditions.
    std::vector<float> averaged;
    // Four points give 0, p1, p1, p2, p2, 1. With three points the middle one is both second and
    // second-last and goes in three times. The list is n + 2 long, matching the two extra control
    // points that interpolate adds for the same degrees.
    if (degree >= 3) {
        for (int i = 0; i < n; ++i) {
            averaged.push_back(params[idx(i)]);
            if (i == 1)
                averaged.push_back(params[idx(i)]);
            if (i == n - 2)
                averaged.push_back(params[idx(i)]);
        }
    } else {
        averaged = params;
    }

    const int p = degree;
    const int count = knotCount - p - 1; // control points
    knots.assign(idx(knotCount), 0.0f);
    // Each inner knot is the mean of p consecutive entries. Four evenly spaced points at degree 3
    // have 6 control points, so j runs from 1 to 2 and gives (1/3 + 1/3 + 2/3) / 3 = 4/9 and then
    // 5/9.
    for (int j = 1; j <= count - p - 1; ++j) {
        float sum = 0.0f;
        for (int i = j; i <= j + p - 1; ++i)
            sum += averaged[idx(i)] / static_cast<float>(p);
        knots[idx(p + j)] = sum;
    }
    // The first p + 1 knots keep the 0 from assign and the last p + 1 become 1, which makes the
    // curve begin and end on its outermost control points.
    for (int j = knotCount - 1 - p; j < knotCount; ++j)
        knots[idx(j)] = 1.0f;
}

// Cox-de Boor recursion: starts from the indicator of the knot span holding u and raises the order
// one step at a time. For knots 0 0 0 0 1 1 1 1 and u = 0.5 the row ends as 1/8, 3/8, 3/8, 1/8.
template <class Real>
std::vector<double> basisRow(int order, double u, int count, const std::vector<Real>& knots)
{
    const int k = static_cast<int>(knots.size());
    const auto t = [&knots](int j) { return static_cast<double>(knots[idx(j)]); };
    std::vector<double> n(idx(k > 1 ? k - 1 : 0), 0.0);
    for (int j = 0; j + 1 < k; ++j)
        n[idx(j)] = (t(j) <= u && u < t(j + 1)) ? 1.0 : 0.0;
    for (int ord = 2; ord <= order; ++ord) {
        // Works in place, so j must ascend: entry j + 1 still holds the value of the lower order
        // when entry j reads it.
        for (int j = 0; j + ord < k; ++j) {
            double value = 0.0;
            // A nonzero lower-order value implies a knot span of nonzero width, so these tests
            // also keep repeated knots from dividing by zero.
            if (n[idx(j)] != 0.0)
                value += (u - t(j)) * n[idx(j)] / (t(j + ord - 1) - t(j));
            if (n[idx(j + 1)] != 0.0)
                value += (t(j + ord) - u) * n[idx(j + 1)] / (t(j + ord) - t(j + 1));
            n[idx(j)] = value;
        }
    }
    // The spans are half open, so at the last knot none contains u and the whole row is 0 up to
    // here. Without this entry the row of the last fit point would be empty and the system
    // singular.
    if (k > 0 && u == t(k - 1))
        n[idx(count - 1)] = 1.0;
    // The entries past count are leftovers of lower orders, as count is the number of knots less
    // the order.
    n.resize(idx(count));
    return n;
}

// The template's body lives in this source file, so other sources can link only against the types
// instantiated here.
template std::vector<double> basisRow(int, double, int, const std::vector<float>&);
template std::vector<double> basisRow(int, double, int, const std::vector<double>&);

void basisRowDerivatives(int order, float u, int count, const std::vector<float>& knots, std::vector<float>& values,
                         std::vector<float>& first, std::vector<float>& second)
{
    const int k = static_cast<int>(knots.size());
    const std::size_t size = idx(k > 1 ? k - 1 : 0);
    std::vector<float> n(size, 0.0f);
    std::vector<float> d1(size, 0.0f);
    std::vector<float> d2(size, 0.0f);
    for (int j = 0; j + 1 < k; ++j)
        n[idx(j)] = (knots[idx(j)] <= u && u < knots[idx(j + 1)]) ? 1.0f : 0.0f;
    // Set before the recursion, unlike in basisRow, because the derivatives are built from the
    // lower-order values. It treats the last nonempty span of a clamped knot vector as closed at
    // its right end; setting only the final value would leave the derivatives at 0.
    if (k > 0 && u == knots[idx(k - 1)])
        n[idx(count - 1)] = 1.0f;

    for (int ord = 2; ord <= order; ++ord) {
        std::vector<float> nn(size, 0.0f);
        std::vector<float> nd1(size, 0.0f);
        std::vector<float> nd2(size, 0.0f);
        for (int j = 0; j + ord < k; ++j) {
            const float a = knots[idx(j + ord - 1)] - knots[idx(j)];
            const float b = knots[idx(j + ord)] - knots[idx(j + 1)];
            const float left = u - knots[idx(j)];
            const float right = knots[idx(j + ord)] - u;
            const float n0 = n[idx(j)];
            const float n1 = n[idx(j + 1)];
            const float f0 = d1[idx(j)];
            const float f1 = d1[idx(j + 1)];
            const float s0 = d2[idx(j)];
            const float s1 = d2[idx(j + 1)];
            // A term whose factor is 0 stays 0 (its knot span may be empty).
            float value = 0.0f;
            if (n0 != 0.0f)
                value += left * n0 / a;
            if (n1 != 0.0f)
                value += right * n1 / b;
            // Product rule on the recursion above: the slope of each linear weight times the lower
            // value, plus the weight times the lower derivative. The right-hand weight falls with
            // u, hence the minus sign.
            float firstValue = 0.0f;
            if (n0 != 0.0f)
                firstValue += n0 / a;
            if (n1 != 0.0f)
                firstValue -= n1 / b;
            if (f0 != 0.0f)
                firstValue += left * f0 / a;
            if (f1 != 0.0f)
                firstValue += right * f1 / b;
            // Differentiating once more yields the lower first derivative twice, hence the factor
            // 2; the linear weights have no second derivative of their own.
            float secondValue = 0.0f;
            if (f0 != 0.0f)
                secondValue += 2.0f * f0 / a;
            if (f1 != 0.0f)
                secondValue -= 2.0f * f1 / b;
            if (s0 != 0.0f)
                secondValue += left * s0 / a;
            if (s1 != 0.0f)
                secondValue += right * s1 / b;
            nn[idx(j)] = value;
            nd1[idx(j)] = firstValue;
            nd2[idx(j)] = secondValue;
        }
        n.swap(nn);
        d1.swap(nd1);
        d2.swap(nd2);
    }
    values.assign(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(count));
    first.assign(d1.begin(), d1.begin() + static_cast<std::ptrdiff_t>(count));
    second.assign(d2.begin(), d2.begin() + static_cast<std::ptrdiff_t>(count));
}

std::vector<double> interpolationMatrix(const std::vector<float>& params, int degree, int extra, int count,
                                        const std::vector<float>& knots)
{
    const int order = degree + 1;
    std::vector<double> a(idx(count) * idx(count), 0.0);
    // These two rows pair with the two leading zero rows that interpolate leaves in its right-hand
    // side. Only the second derivatives are used.
    if (extra == 2) {
        std::vector<float> values;
        std::vector<float> first;
        std::vector<float> second;
        basisRowDerivatives(order, 0.0f, count, knots, values, first, second);
        for (int c = 0; c < count; ++c)
            a[idx(c)] = second[idx(c)];
        basisRowDerivatives(order, 1.0f, count, knots, values, first, second);
        for (int c = 0; c < count; ++c)
            a[idx(count) + idx(c)] = second[idx(c)];
    }
    // The system is square only if params holds count - extra entries; more would write past the
    // end of a.
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::vector<double> row = basisRow(order, params[i], count, knots);
        const std::size_t r = idx(extra) + i;
        for (int c = 0; c < count; ++c)
            a[r * idx(count) + idx(c)] = row[idx(c)];
    }
    return a;
}

bool solveInterpolation(const std::vector<double>& a, const std::vector<double>& b, int count,
                        std::vector<double>& x)
{
    Eigen::MatrixXd matrix(count, count);
    Eigen::MatrixXd rhs(count, 3);
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < count; ++c)
            matrix(r, c) = a[idx(r) * idx(count) + idx(c)];
        for (int c = 0; c < 3; ++c)
            rhs(r, c) = b[idx(r) * 3 + idx(c)];
    }
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(matrix);
    // A singular system has no curve through every fit point.
    if (!lu.isInvertible())
        return false;
    const Eigen::MatrixXd solution = lu.solve(rhs);
    // Infinite or NaN coordinates can get through the factorisation and would otherwise end up as
    // control points.
    if (!solution.allFinite())
        return false;
    // x is touched only after both tests, so a failed solve leaves the caller's vector as it was.
    x.resize(idx(count) * 3);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < 3; ++c)
            x[idx(r) * 3 + idx(c)] = solution(r, c);
    return true;
}

bool mmSpline::interpolate(int n, int degree, int baseKnotCount, mmPointList fitPoints, std::vector<double>& outKnots,
                           std::vector<double>& outControlPoints) const
{
    // baseKnotCount is the knot count before the end conditions are added: four points on a cubic
    // come in with 8, and the two extra control points make it 10 knots for 6 control points.
    if (n < 2 || n > fitPoints.count || degree < 1 || order != degree + 1 || baseKnotCount != n + order)
        return false;
    const int extra = order > 3 ? 2 : 0;
    const int count = n + extra;
    const int knotCount = baseKnotCount + extra;
    // A clamped curve needs at least as many control points as its order. Two points suffice for a
    // cubic (2 + 2 = 4) but not for degree 2, which gets no extra rows.
    if (count < order)
        return false;

    // Block-relative curves share their fit points' frame.
    const double ox = blockRelative ? 0.0 : offsetX;
    const double oy = blockRelative ? 0.0 : offsetY;
    std::vector<Vector3D> points;
    points.reserve(idx(n));
    for (int i = 0; i < n; ++i)
        points.emplace_back(fitPoints[i].x - ox, fitPoints[i].y - oy, fitPoints[i].z);
    // Coincident neighbours share a parameter: no curve passes through both
    // as distinct points, so the previous curve stays.
    for (int i = 0; i + 1 < n; ++i) {
        const Vector3D d = points[idx(i + 1)] - points[idx(i)];
        if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0)
            return false;
    }

    std::vector<float> params;
    std::vector<float> newKnots;
    interpolationKnots(points, degree, knotCount, params, newKnots);

    // Starts at zero so that the extra leading rows ask for a second derivative of 0; the fit
    // points fill the rows after them.
    std::vector<double> rhs(idx(count) * 3, 0.0);
    for (int i = 0; i < n; ++i) {
        const std::size_t r = idx(extra + i) * 3;
        rhs[r] = points[idx(i)].x;
        rhs[r + 1] = points[idx(i)].y;
        rhs[r + 2] = points[idx(i)].z;
    }
    const std::vector<double> matrix = interpolationMatrix(params, degree, extra, count, newKnots);
    std::vector<double> solution;
    if (!solveInterpolation(matrix, rhs, count, solution))
        return false;

    // The outputs change only here, after every check has passed.
    outControlPoints = std::move(solution);
    outKnots.assign(newKnots.begin(), newKnots.end());
    return true;
}

bool interpolateWithEndTangents(const std::vector<Vector3D>& points, const Vector3D& startTangent,
                                const Vector3D& endTangent, std::vector<double>& knots,
                                std::vector<double>& controlPoints)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return false;
    const auto length = [](const Vector3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    const double startLength = length(startTangent);
    const double endLength = length(endTangent);
    std::vector<double> params(idx(n), 0.0);
    double total = 0.0;
    for (int i = 1; i < n; ++i) {
        const double d = length(points[idx(i)] - points[idx(i - 1)]);
        // Written as a negation so that a NaN distance is refused too. It also keeps total above 0
        // for the division below.
        if (!(d > 0.0))
            return false;
        total += d;
        params[idx(i)] = total;
    }
    for (double& t : params)
        t /= total;
    params[idx(n - 1)] = 1.0;

    constexpr int degree = 3;
    const int count = n + 2;
    // Chords of 3 and 1 give the parameters 0, 0.75, 1 and the knots 0 0 0 0 0.75 1 1 1 1, that is
    // n + 6 knots for n + 2 control points.
    knots.assign(degree + 1, 0.0);
    for (int i = 1; i + 1 < n; ++i)
        knots.push_back(params[idx(i)]);
    knots.insert(knots.end(), degree + 1, 1.0);

    // Rows: the curve at each parameter, with the two end conditions after
    // the first and before the last. A tangent fixes the end derivative
    // (P1 - P0 and Pn+1 - Pn scaled by the knot spans); without one the
    // end is free: its second derivative, a difference of the first two
    // control-polygon legs over their spans, is zero.
    std::vector<double> matrix;
    std::vector<double> rhs;
    matrix.reserve(idx(count) * idx(count));
    rhs.reserve(idx(count) * 3);
    // Extends both sides of the system together, so a row and its value stay paired whatever order
    // the rows are added in.
    const auto addRow = [&](const std::vector<double>& row, const Vector3D& value) {
        matrix.insert(matrix.end(), row.begin(), row.end());
        rhs.insert(rhs.end(), {value.x, value.y, value.z});
    };
    const std::size_t k = knots.size();
    // tangentRow: P[to] - P[from] along the tangent; freeRow: the legs
    // P[outer] -> P[inner] and P[inner] -> P[third], each over the knots it
    // reaches from the end, are equal (no bend at the end).
    const auto tangentRow = [&](int from, int to, double span, const Vector3D& tangent, double tangentLength) {
        std::vector<double> row(idx(count), 0.0);
        row[idx(from)] = -1.0;
        row[idx(to)] = 1.0;
        // The end derivative of a clamped cubic is 3 / span times its end leg, so this leg gives a
        // derivative as long as the total chord length. With total 4 and span 0.75 the leg is 4 *
        // 0.75 / 3 = 1 long; the tangent's own length cancels out.
        addRow(row, tangent * (total / tangentLength * span / degree));
    };
    const auto freeRow = [&](int outer, int inner, int third, double reach, double nextReach) {
        std::vector<double> row(idx(count), 0.0);
        row[idx(outer)] = 1.0 / reach;
        row[idx(inner)] = -1.0 / reach - 1.0 / nextReach;
        row[idx(third)] = 1.0 / nextReach;
        addRow(row, Vector3D(0.0, 0.0, 0.0));
    };
    // The first knot past the clamped start, and below the distance from the last one before the
    // clamped end. With only two points there are no inner knots and both spans are 1.
    const double startSpan = knots[degree + 1];
    const double endSpan = 1.0 - knots[k - degree - 2];
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            if (endLength > 0.0)
                tangentRow(count - 2, count - 1, endSpan, endTangent, endLength);
            else
                freeRow(count - 1, count - 2, count - 3, endSpan, 1.0 - knots[k - degree - 3]);
        }
        addRow(basisRow(degree + 1, params[idx(i)], count, knots), points[idx(i)]);
        if (i == 0) {
            if (startLength > 0.0)
                tangentRow(0, 1, startSpan, startTangent, startLength);
            else
                freeRow(0, 1, 2, startSpan, knots[degree + 2]);
        }
    }
    std::vector<double> solution;
    if (!solveInterpolation(matrix, rhs, count, solution))
        return false;
    // Reached only on success, whereas knots was already overwritten before the solve; a caller
    // that must keep its old curve has to pass temporaries.
    controlPoints.assign(solution.begin(), solution.end());
    return true;
}
