#include "bezier.h"

#include "bezier_cubic.h"
#include "distance.h"
#include "vector_ops.h"

#include <cmath>

namespace {

constexpr int kSamples = 20;
// Parameters a little beyond the ends still count, so that a point at an
// end is found despite rounding.
constexpr double kParameterMargin = 0.05;
constexpr double kDivergenceStep = 0.001;
constexpr double kConvergenceStep = 1e-7;
constexpr double kOnCurveTolerance = 0.05;

} // namespace

mmPoint subdivideBezier(const mmPoint control[4], float t, mmPoint* left, mmPoint* right)
{
    mmPoint w[4] = {control[0], control[1], control[2], control[3]};
    const double v = t;
    const double u = 1.0 - v;

    if (left)
        left[0] = w[0];
    if (right)
        right[3] = w[3];
    for (int r = 2; r >= 0; --r) {
        for (int j = 0; j <= r; ++j) {
            w[j].x = u * w[j].x + v * w[j + 1].x;
            w[j].y = u * w[j].y + v * w[j + 1].y;
        }
        if (left)
            left[3 - r] = w[0];
        if (right)
            right[r] = w[r];
    }
    return w[0];
}

mmPoint bezierPointAt(const BezierSegment& seg, float t)
{
    const mmPoint control[4] = {seg.P0, seg.P1, seg.P2, seg.P3};
    return subdivideBezier(control, t);
}

void bezierPointAndNormalAt(const BezierSegment& seg, double t, mmPoint& point, Vector3D& normal)
{
    point = bezierPointAt(seg, static_cast<float>(t));

    const double c0 = 6.0 * t - 3.0 - 3.0 * t * t;
    const double c1 = 3.0 - 12.0 * t + 9.0 * t * t;
    const double c2 = 6.0 * t - 9.0 * t * t;
    const double c3 = 3.0 * t * t;
    normal.x = -(c0 * seg.P0.y + c1 * seg.P1.y + c2 * seg.P2.y + c3 * seg.P3.y);
    normal.y = c0 * seg.P0.x + c1 * seg.P1.x + c2 * seg.P2.x + c3 * seg.P3.x;
}

bool closestParameterOnBezier(const BezierSegment& seg, const mmPoint& p, double& t)
{
    // Start from the end of the nearest chord of a coarse polygon.
    float best = 9999999.0f;
    double t0 = 0.0;
    const Vector3D target = toVector(p);
    Vector3D previous = toVector(bezierPointAt(seg, 0.0f));
    for (int i = 1; i <= kSamples; ++i) {
        const double g = static_cast<double>(i) / kSamples;
        const Vector3D current = toVector(bezierPointAt(seg, static_cast<float>(g)));
        const float d = distancePointToSegment(target, previous, current);
        if (best > d) {
            best = d;
            t0 = g;
        }
        previous = current;
    }

    // Newton on B(t) - s·n(t) = p: the foot at t with p at offset s along the
    // normal n = (-y', x').
    const BezierCubic cx(seg.P0.x, seg.P1.x, seg.P2.x, seg.P3.x);
    const BezierCubic cy(seg.P0.y, seg.P1.y, seg.P2.y, seg.P3.y);
    double s = 0.0;
    t = t0;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double dx = cx.first(t);
        const double dy = cy.first(t);
        const double ddx = cx.second(t);
        const double ddy = cy.second(t);
        const double fx = cx.value(t) + s * dy - p.x;
        const double fy = cy.value(t) - s * dx - p.y;
        const double j00 = dx + s * ddy;
        const double j01 = dy;
        const double j10 = dy - s * ddx;
        const double j11 = -dx;
        const double det = j00 * j11 - j01 * j10;
        const double dt = (fx * j11 - j01 * fy) / det;
        const double ds = (j00 * fy - j10 * fx) / det;
        // A singular system (a point-like span, a vanishing derivative) has
        // no step to take.
        if (!std::isfinite(dt) || !std::isfinite(ds))
            return false;
        t -= dt;
        s -= ds;

        const bool small = std::fabs(dt) < kDivergenceStep && std::fabs(ds) < kDivergenceStep;
        if (small && (t < -kParameterMargin || t > 1.0 + kParameterMargin))
            return false;
        if (std::fabs(dt) < kConvergenceStep && std::fabs(ds) < kConvergenceStep)
            return true;
    }
    // No convergence: the last t is not a foot point.
    return false;
}

bool isPointOnBezier(const BezierSegment& seg, const mmPoint& p, double& t)
{
    if (!closestParameterOnBezier(seg, p, t))
        return false;
    const mmPoint q = bezierPointAt(seg, static_cast<float>(t));
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy) < kOnCurveTolerance;
}
