/*
 * Finds where a cubic Bezier span meets another span, a polyline or a circular arc. Each search
 * cuts the span into chords, crosses them with the other shape to collect start values, and lets
 * Newton's method refine each one on the exact curves. The results are appended to the caller's
 * lists, which are not cleared, so the return value speaks for one call only if the lists come in
 * empty. Neighbouring chords overlap by a margin, so one crossing can be listed more than once.
 */
#include "bezier_intersection.h"

#include "arc_measure.h"
#include "bezier_cubic.h"
#include "intersection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sets how finely crossings are told apart: a pair of chords gives at most one start value. Two
// spans cost the square of this number in chord pairs.
constexpr int kChords = 10;
constexpr double kSmallStep = 0.001;
constexpr double kConvergedStep = 1e-7;

// The chord ends B(i/10), i = 0 .. 10, at the single-precision parameter.
void chordEnds(const BezierSegment& seg, mmPoint ends[kChords + 1])
{
    for (int i = 0; i <= kChords; ++i)
        ends[i] = bezierPointAt(seg, static_cast<float>(static_cast<double>(i) / kChords));
}

double planarLength(const mmPoint& a, const mmPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double cross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

// Where the infinite lines through a0-a1 and b0-b1 cross, as fractions along
// each piece. False for parallel pieces.
bool crossingFractions(const mmPoint& a0, const mmPoint& a1, const mmPoint& b0, const mmPoint& b1, double& fa,
                       double& fb)
{
    // Crossing both sides of a0 + fa·dA = b0 + fb·dB with one direction removes the other unknown.
    // For (0,0)-(2,0) and (1,-1)-(1,3), D is 8, fa is 4/8 = 0.5 and fb is 2/8 = 0.25.
    const double dAx = a1.x - a0.x;
    const double dAy = a1.y - a0.y;
    const double dBx = b1.x - b0.x;
    const double dBy = b1.y - b0.y;
    const double wx = a0.x - b0.x;
    const double wy = a0.y - b0.y;
    const double D = cross(dAx, dAy, dBx, dBy);
    if (D == 0.0)
        return false;
    fa = cross(dBx, dBy, wx, wy) / D;
    fb = cross(dAx, dAy, wx, wy) / D;
    return true;
}

bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// A start value for Newton: t is the span's parameter, u the second span's parameter, the fraction
// along a polyline segment or the angle on the arc in radians.
struct Candidate {
    double t;
    double u;
    double margin = 0.0; // point lists only
    int index = 0;       // point lists only
};

// F(t, u) in x and y and the Jacobian's two columns.
struct Residual {
    double fx, fy;
    double jtx, jty; // dF/dt
    double jux, juy; // dF/du
};

// Newton on F(t, u) = 0 from the candidate's start values. False when a step
// has no finite value (a singular system); otherwise t and u hold the last
// values, whichever rule stopped the iteration.
template <typename Evaluate, typename InBounds>
bool refine(double& t, double& u, Evaluate evaluate, InBounds inBounds)
{
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const Residual r = evaluate(t, u);
        // Cramer's rule for the 2 by 2 system. A zero determinant makes the quotients infinite or
        // NaN, which the finiteness test below catches before t and u are touched.
        const double det = r.jtx * r.juy - r.jux * r.jty;
        const double dt = (r.fx * r.juy - r.jux * r.fy) / det;
        const double du = (r.jtx * r.fy - r.jty * r.fx) / det;
        if (!std::isfinite(dt) || !std::isfinite(du))
            return false;
        t -= dt;
        u -= du;
        // Being out of bounds counts only once the steps are small, because an early step may
        // overshoot and come back. It ends the search but still returns true, so callers can
        // receive values outside the bounds.
        if (std::fabs(dt) < kSmallStep && std::fabs(du) < kSmallStep && !inBounds(t, u))
            break;
        if (std::fabs(dt) < kConvergedStep && std::fabs(du) < kConvergedStep)
            break;
    }
    return true;
}

} // namespace

bool intersectBezierBezier(const BezierSegment& a, const BezierSegment& b, std::vector<double>& paramsA,
                           std::vector<double>& paramsB, std::vector<TvDbSegment>& chordsA,
                           std::vector<TvDbSegment>& chordsB)
{
    mmPoint endsA[kChords + 1];
    mmPoint endsB[kChords + 1];
    chordEnds(a, endsA);
    chordEnds(b, endsB);

    std::vector<Candidate> candidates;
    for (int i = 1; i <= kChords; ++i) {
        for (int j = 1; j <= kChords; ++j) {
            const mmPoint& a0 = endsA[i - 1];
            const mmPoint& a1 = endsA[i];
            const mmPoint& b0 = endsB[j - 1];
            const mmPoint& b1 = endsB[j];
            // Every pair of chords is recorded before any test, so a call appends 100 entries to
            // each list even when it returns false. These entries do not line up with the
            // parameters.
            chordsA.emplace_back(a0, a1);
            chordsB.emplace_back(b0, b1);

            // The margin is 0.1 drawing units at the ends of the shorter chord.
            const double shorter = std::min(planarLength(a0, a1), planarLength(b0, b1));
            if (shorter == 0.0)
                continue;
            // The same fraction serves both chords and so reaches further on the longer one:
            // lengths 0.5 and 2 give 0.2, which is 0.4 units on the longer.
            const double margin = 0.1 / shorter;
            double fa = 0.0;
            double fb = 0.0;
            if (!crossingFractions(a0, a1, b0, b1, fa, fb))
                continue;
            // The fraction within a chord becomes a parameter of the whole span: halfway along the
            // fourth chord is (3 + 0.5) / 10 = 0.35.
            if (within(fb, -margin, 1.0 + margin) && within(fa, -margin, 1.0 + margin))
                candidates.push_back({(i - 1 + fa) / kChords, (j - 1 + fb) / kChords});
        }
    }
    if (candidates.empty())
        return false;

    const PlanarBezierCubic ca(a);
    const PlanarBezierCubic cb(b);
    // F is the first curve's point minus the second's, hence the minus signs in the derivatives by
    // u.
    const auto evaluate = [&](double t, double u) {
        return Residual{ca.x.value(t) - cb.x.value(u), ca.y.value(t) - cb.y.value(u),
                        ca.x.first(t),                 ca.y.first(t),
                        -cb.x.first(u),                -cb.y.first(u)};
    };
    const auto inBounds = [](double t, double u) {
        return within(t, -0.01, 1.01) && within(u, -0.01, 1.01);
    };
    for (Candidate c : candidates) {
        if (!refine(c.t, c.u, evaluate, inBounds))
            continue;
        paramsA.push_back(c.t);
        paramsB.push_back(c.u);
    }
    return !paramsA.empty();
}

bool intersectBezierPolyline(const BezierSegment& seg, const mmPointList& points, std::vector<double>& params,
                             std::vector<double>& fractions, std::vector<int>& indices)
{
    if (points.count < 2)
        return false;

    mmPoint ends[kChords + 1];
    chordEnds(seg, ends);

    std::vector<Candidate> candidates;
    for (int i = 1; i <= kChords; ++i) {
        // Only consecutive vertices are joined; the edge from the last point back to the first is
        // not tested.
        for (int k = 0; k <= points.count - 2; ++k) {
            const mmPoint& p0 = points[k];
            const mmPoint& p1 = points[k + 1];
            // A repeated vertex has no direction to cross.
            const double length = planarLength(p0, p1);
            if (length == 0.0)
                continue;
            const double margin = 0.05 / length;
            double fa = 0.0;
            double fc = 0.0;
            // A chord of no length has no direction either; its D is 0, so it is left out here.
            if (!crossingFractions(ends[i - 1], ends[i], p0, p1, fa, fc))
                continue;
            if (within(fc, -margin, 1.0 + margin) && within(fa, -margin, 1.0 + margin))
                candidates.push_back({(i - 1 + fa) / kChords, fc, margin, k});
        }
    }
    if (candidates.empty())
        return false;

    const PlanarBezierCubic curve(seg);
    for (Candidate c : candidates) {
        const mmPoint& p0 = points[c.index];
        const mmPoint& p1 = points[c.index + 1];
        const double dx = p1.x - p0.x;
        const double dy = p1.y - p0.y;
        const auto evaluate = [&](double t, double s) {
            return Residual{curve.x.value(t) - (p0.x + s * dx), curve.y.value(t) - (p0.y + s * dy),
                            curve.x.first(t),                   curve.y.first(t),
                            -dx,                                -dy};
        };
        // The segment's margin also bounds the span's parameter, so short segments let the search
        // run further: length 0.2 gives 0.25, hence t from -0.25 to 1.25.
        const double margin = c.margin;
        const auto inBounds = [margin](double t, double s) {
            return within(t, -margin, 1.0 + margin) && within(s, -margin, 1.0 + margin);
        };
        if (!refine(c.t, c.u, evaluate, inBounds))
            continue;
        // The three lists grow together: entry n of each belongs to the same crossing, with the
        // fraction counted from points[index] towards points[index + 1].
        params.push_back(c.t);
        fractions.push_back(c.u);
        indices.push_back(c.index);
    }
    return !params.empty();
}

bool intersectBezierArc(const BezierSegment& seg, const mmPoint& c, double r, double startAngle, double endAngle,
                        std::vector<double>& params, std::vector<double>& angles)
{
    mmPoint ends[kChords + 1];
    chordEnds(seg, ends);

    std::vector<Candidate> candidates;
    for (int i = 1; i <= kChords; ++i) {
        const mmPoint& q = ends[i - 1];
        const mmPoint& e = ends[i];
        const double length = planarLength(q, e);
        if (length == 0.0)
            continue;
        const double v = 0.05 / length;

        // Both ends well inside or well outside the circle: no crossing here.
        const double dQ = Vector3D(q.x - c.x, q.y - c.y, q.z - c.z).length();
        const double dE = Vector3D(e.x - c.x, e.y - c.y, e.z - c.z).length();
        if ((dQ < r - v && dE < r - v) || (dQ > r + v && dE > r + v))
            continue;

        mmPoint hits[2];
        if (!intersectLineCircle(q, e, c, r, hits[0], hits[1]))
            continue;
        for (const mmPoint& hit : hits) {
            // The hit lies on a chord, not on the curve, so the arc is widened by half a degree at
            // each end. The refined angle is not held against the arc again.
            if (!isPointWithinArcAngles(hit, c, startAngle - 0.5, endAngle + 0.5, false))
                continue;
            // A distance ratio: a point behind the chord's start counts too.
            const double h = planarLength(q, hit) / length;
            // The ratio has no sign, so a hit behind the start gives a rough parameter; it is only
            // where Newton begins.
            if (h <= 1.0 + v)
                candidates.push_back({(i - 1 + h) / kChords, std::atan2(hit.y - c.y, hit.x - c.x)});
        }
    }
    if (candidates.empty())
        return false;

    const PlanarBezierCubic curve(seg);
    // F is the curve's point minus the circle's point at theta; the last two entries are the
    // negated derivative of that circle point.
    const auto evaluate = [&](double t, double theta) {
        const double cosTheta = std::cos(theta);
        const double sinTheta = std::sin(theta);
        return Residual{curve.x.value(t) - (c.x + r * cosTheta), curve.y.value(t) - (c.y + r * sinTheta),
                        curve.x.first(t),                        curve.y.first(t),
                        r * sinTheta,                            -r * cosTheta};
    };
    // Start angles come from atan2 and lie within half a turn of 0, so these limits leave at least
    // another half turn to move.
    const auto inBounds = [](double t, double theta) {
        return within(t, -0.05, 1.05) && within(theta, -2.0 * std::numbers::pi, 2.0 * std::numbers::pi);
    };
    for (Candidate candidate : candidates) {
        if (!refine(candidate.t, candidate.u, evaluate, inBounds))
            continue;
        params.push_back(candidate.t);
        // In radians, unlike startAngle and endAngle, which are degrees.
        angles.push_back(candidate.u);
    }
    return !params.empty();
}
