/*
 * Breaks drawing entities into chains of segments, arcs, ellipse arcs and cubic spans, and finds
 * where two such chains cross. A place on a chain is one number, the piece's index plus the
 * fraction along that piece, so 2.25 is a quarter of the way along the third piece. entityChain
 * must fill a chain before chainCrossings, nearestPosition or pointAt can say anything useful
 * about it. Crossings are worked out in plan, ignoring z: most pairs are first met as whole lines
 * and whole curves, and the points found are then tested against the real extent of both pieces.
 */
#include "trim_curves.h"

#include "golden_minimum.h"
#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "edit_support.h"
#include "entity_types.h"
#include "polyline.h"
#include "spline.h"
#include "spline_spans.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Relative closeness under which two curves touch: typed tangents differ
// from exact ones only by rounding.
constexpr double kTouch = 1e-9;

// A vector in plan. Differences of points drop their z here, so two edges at different heights
// still cross where they overlap seen from above.
struct V2 {
    double x = 0.0;
    double y = 0.0;
};

V2 vec(const mmPoint& from, const mmPoint& to)
{
    return {to.x - from.x, to.y - from.y};
}
// Positive when b points to the left of a, zero when they are parallel. The segment and Newton
// solutions below use it as their determinant.
double cross(V2 a, V2 b)
{
    return a.x * b.y - a.y * b.x;
}
double dot(V2 a, V2 b)
{
    return a.x * b.x + a.y * b.y;
}
double norm(V2 a)
{
    return std::hypot(a.x, a.y);
}
mmPoint flat(double x, double y, double z = 0.0)
{
    return mmPoint(x, y, z);
}

// The touch tolerance at the scale of the given coordinates.
double touchTolerance(const mmPoint& p, double size)
{
    // The tolerance grows with the coordinates because the rounding error of a double does too: at
    // (1000, 500) with size 499 it is 1e-9 * 2000 = 2e-6.
    return kTouch * (1.0 + std::fabs(p.x) + std::fabs(p.y) + size);
}

// An angle brought into [0, 2 pi).
double wrapTurn(double a)
{
    // fmod keeps the sign of its input, so a quarter turn clockwise, -pi/2, stays negative and
    // needs a whole turn added to become 3 pi/2.
    a = std::fmod(a, kTurn);
    return a < 0.0 ? a + kTurn : a;
}

// A point in an ellipse piece's own frame, scaled so that the curve is the
// unit circle.
V2 ellipseLocal(const CurvePiece& e, const mmPoint& p)
{
    // a2 is the squared major semi-axis and ab the product of both semi-axes, which saves
    // normalising the major vector. With major (2, 0) and minor 1, the offset (2, 0) gives (4 / 4,
    // 0) = (1, 0) and the offset (0, 1) gives (0, 2 / 2) = (0, 1), both on the unit circle.
    const double a2 = e.major.x * e.major.x + e.major.y * e.major.y;
    const double ab = std::sqrt(a2) * e.minor;
    const V2 d = vec(e.centre, p);
    return {(d.x * e.major.x + d.y * e.major.y) / a2, (-d.x * e.major.y + d.y * e.major.x) / ab};
}

// The point of an ellipse piece's whole curve at a parameter in radians.
mmPoint ellipseAt(const CurvePiece& e, double parameter)
{
    // The minor axis is the major vector turned a quarter left and scaled by k, so it needs no
    // storage of its own.
    const double k = e.minor / std::hypot(e.major.x, e.major.y);
    const double c = std::cos(parameter);
    const double s = std::sin(parameter);
    return mmPoint(e.centre.x + c * e.major.x - s * k * e.major.y, e.centre.y + c * e.major.y + s * k * e.major.x,
                   e.centre.z);
}

// Zero on the ellipse's curve, negative inside.
double ellipseImplicit(const CurvePiece& e, const mmPoint& p)
{
    // The result is a ratio without a unit, not a distance, so callers compare it with a plain
    // number instead of a tolerance scaled to the coordinates.
    const V2 q = ellipseLocal(e, p);
    return q.x * q.x + q.y * q.y - 1.0;
}

// The direction of p from an arc's centre, or an ellipse's parameter at p.
double angleOn(const CurvePiece& piece, const mmPoint& p)
{
    if (piece.kind == CurvePiece::Kind::Ellipse) {
        // The parameter is the angle in the scaled frame. It differs from the direction seen from
        // the centre except on the axes or when both semi-axes are equal.
        const V2 q = ellipseLocal(piece, p);
        return std::atan2(q.y, q.x);
    }
    return std::atan2(p.y - piece.centre.y, p.x - piece.centre.x);
}

// How far round an arc, from its start in its own direction, the
// direction of p lies: in [0, 2 pi). An ellipse goes by its parameter.
double turnFromStart(const CurvePiece& arc, const mmPoint& p)
{
    const double angle = angleOn(arc, p);
    // A negative sweep runs clockwise, so the difference is reversed. From start 0 going
    // clockwise, a point at -pi/2 is a turn of pi/2 away.
    return wrapTurn(arc.sweep >= 0.0 ? angle - arc.start : arc.start - angle);
}

// The smallest radius of curvature's scale: the radius, or an ellipse's
// shorter semi-axis.
double roundness(const CurvePiece& arc)
{
    if (arc.kind == CurvePiece::Kind::Ellipse)
        return std::min(std::hypot(arc.major.x, arc.major.y), arc.minor);
    return arc.radius;
}

bool isFullTurn(const CurvePiece& arc)
{
    return std::fabs(std::fabs(arc.sweep) - kTurn) < 1e-12;
}

// The fraction of an arc at p when p's direction lies on the arc (within
// the touch tolerance at either end); -1 otherwise.
double arcFraction(const CurvePiece& arc, const mmPoint& p)
{
    // Just the direction of p is tested, not its distance from the centre, so p must already be
    // known to lie on the whole circle or ellipse.
    const double span = std::fabs(arc.sweep);
    if (span <= 0.0)
        return -1.0;
    const double turn = turnFromStart(arc, p);
    // A full turn has no ends to fall outside of, so each direction has a fraction and the margins
    // below do not apply.
    if (isFullTurn(arc))
        return turn / span;
    // Dividing the tolerance, a length, by the radius makes it an angle. The lower bound on the
    // divisor prevents a division by zero.
    const double margin = touchTolerance(arc.centre, roundness(arc)) / std::max(roundness(arc), 1e-300);
    if (turn <= span)
        return turn / span;
    if (turn <= span + margin)
        return 1.0;
    // A point a hair before the start has wrapped round to almost a whole turn, so it is
    // recognised here and counted as the start.
    if (turn >= kTurn - margin)
        return 0.0;
    return -1.0;
}

// The fraction along a segment of p's foot, -1e300 when it has no length.
double segmentFraction(const CurvePiece& s, const mmPoint& p)
{
    // The foot may lie beyond either end, giving a value below 0 or above 1. The value -1e300 for
    // a segment without length is far outside any margin and is also tested for by
    // nearestFraction.
    const V2 d = vec(s.a, s.b);
    const double l2 = dot(d, d);
    return l2 > 0.0 ? dot(vec(s.a, p), d) / l2 : -1e300;
}

bool onSegment(const CurvePiece& s, double u)
{
    const double length = norm(vec(s.a, s.b));
    if (length <= 0.0)
        return false;
    // Both terms are fractions of the segment's length. A slack of 0.01 on a segment 100 long
    // accepts a foot up to about 1 unit past either end.
    const double margin = s.slack + touchTolerance(s.a, length) / length;
    return u >= -margin && u <= 1.0 + margin;
}

// The fraction of p on the piece when it lies there; -1 otherwise. For a
// segment, p is taken to be on its line.
double fractionIfOn(const CurvePiece& piece, const mmPoint& p)
{
    if (piece.kind == CurvePiece::Kind::Arc || piece.kind == CurvePiece::Kind::Ellipse)
        return arcFraction(piece, p);
    const double u = segmentFraction(piece, p);
    return onSegment(piece, u) ? u : -1.0;
}

mmPoint bezierAt(const BezierSegment& s, double t)
{
    // The four weights add up to 1 for each t, so t = 0 gives P0 exactly and t = 1 gives P3.
    const double m = 1.0 - t;
    const double k0 = m * m * m, k1 = 3.0 * m * m * t, k2 = 3.0 * m * t * t, k3 = t * t * t;
    return mmPoint(k0 * s.P0.x + k1 * s.P1.x + k2 * s.P2.x + k3 * s.P3.x,
                   k0 * s.P0.y + k1 * s.P1.y + k2 * s.P2.y + k3 * s.P3.y,
                   k0 * s.P0.z + k1 * s.P1.z + k2 * s.P2.z + k3 * s.P3.z);
}

V2 bezierTangent(const BezierSegment& s, double t)
{
    // This is the derivative by t, not a unit vector. It vanishes at t = 0 when P1 coincides with
    // P0, and likewise at t = 1 when P2 coincides with P3.
    const double m = 1.0 - t;
    const double k0 = 3.0 * m * m, k1 = 6.0 * m * t, k2 = 3.0 * t * t;
    return {k0 * (s.P1.x - s.P0.x) + k1 * (s.P2.x - s.P1.x) + k2 * (s.P3.x - s.P2.x),
            k0 * (s.P1.y - s.P0.y) + k1 * (s.P2.y - s.P1.y) + k2 * (s.P3.y - s.P2.y)};
}

// The roots in [0, 1] of f along a cubic span: sign changes found on a
// fine scan and bisected, and touching minima of |f| polished by a
// golden-section search.
template <class F>
std::vector<double> spanRoots(F&& f, double tolerance)
{
    constexpr int Steps = 64;
    double values[Steps + 1];
    for (int i = 0; i <= Steps; ++i)
        values[i] = f(static_cast<double>(i) / Steps);
    std::vector<double> roots;
    for (int i = 0; i <= Steps; ++i) {
        const double t = static_cast<double>(i) / Steps;
        // A sample that is exactly zero is taken as a root here. The sign test below is strict, so
        // the steps on either side of it do not report the same root again.
        if (values[i] == 0.0) {
            roots.push_back(t);
            continue;
        }
        if (i < Steps && values[i] * values[i + 1] < 0.0) {
            double lo = t, hi = static_cast<double>(i + 1) / Steps, flo = values[i];
            // Near t = 1 neighbouring doubles are slightly more than 1e-16 apart, so the width
            // test alone might never end the loop. The cap of 80 halvings does.
            for (int k = 0; k < 80 && hi - lo > 1e-16; ++k) {
                const double mid = 0.5 * (lo + hi);
                const double fm = f(mid);
                // lo keeps the sign it started with and hi the opposite one, so the root stays
                // between them.
                if ((fm < 0.0) == (flo < 0.0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            roots.push_back(0.5 * (lo + hi));
            continue;
        }
        // A touch between samples: |f| dips without changing sign.
        if (i > 0 && i < Steps && values[i - 1] * values[i] > 0.0 && values[i] * values[i + 1] > 0.0 &&
            std::fabs(values[i]) <= std::fabs(values[i - 1]) && std::fabs(values[i]) <= std::fabs(values[i + 1])) {
            // The minimum may lie on either side of the sample, so the search covers the step
            // before it and the step after it.
            const double t0 = goldenMinimum([&](double t) { return std::fabs(f(t)); },
                                            static_cast<double>(i - 1) / Steps, static_cast<double>(i + 1) / Steps,
                                            1e-15, 100);
            // A search for a minimum seldom reaches exactly zero, so a dip counts as a touch when
            // it is within the tolerance. A dip that stays clear of zero is a near miss and is
            // dropped.
            if (std::fabs(f(t0)) <= tolerance)
                roots.push_back(t0);
        }
    }
    return roots;
}

// The points of a cubic span that lie on a segment's line or an arc's
// circle, with their span parameters.
std::vector<double> spanMeetsPiece(const BezierSegment& span, const CurvePiece& other)
{
    if (other.kind == CurvePiece::Kind::Segment) {
        const V2 d = vec(other.a, other.b);
        const double length = norm(d);
        if (length <= 0.0)
            return {};
        // With a unit normal the function is the signed distance from the line, so it changes sign
        // at a crossing and can be held against a tolerance in drawing units.
        const V2 n{-d.y / length, d.x / length};
        return spanRoots([&](double t) { return dot(vec(other.a, bezierAt(span, t)), n); },
                         touchTolerance(other.a, length) * 100.0);
    }
    if (other.kind == CurvePiece::Kind::Ellipse)
        return spanRoots([&](double t) { return ellipseImplicit(other, bezierAt(span, t)); }, kTouch * 100.0);
    // The distance from the circle, negative inside, again in drawing units. The arc's start and
    // sweep play no part yet; pieceCrossings checks them afterwards.
    return spanRoots([&](double t) { return norm(vec(other.centre, bezierAt(span, t))) - other.radius; },
                     touchTolerance(other.centre, other.radius) * 100.0);
}

// The points where an ellipse piece's whole curve meets the whole line of a
// segment: the line in the ellipse's frame meets the unit circle.
std::vector<mmPoint> lineMeetsEllipse(const CurvePiece& line, const CurvePiece& e)
{
    // The change of frame keeps straight lines straight, so the two mapped ends still define the
    // same line and the circle solution applies.
    const V2 a = ellipseLocal(e, line.a);
    const V2 b = ellipseLocal(e, line.b);
    std::vector<mmPoint> out;
    // On the unit circle the angle of a meeting point is the ellipse's parameter, which ellipseAt
    // turns back into drawing coordinates.
    for (const mmPoint& q : lineMeetsCircle(flat(a.x, a.y), flat(b.x, b.y), flat(0.0, 0.0), 1.0))
        out.push_back(ellipseAt(e, std::atan2(q.y, q.x)));
    return out;
}

// The points where an ellipse piece's whole curve meets an arc's circle or
// another ellipse's curve: roots along the first curve's parameter.
std::vector<mmPoint> ellipseMeetsRound(const CurvePiece& e, const CurvePiece& other)
{
    // t from 0 to 1 covers one whole turn, so t = 0.25 is the end of the minor axis. The circle's
    // distance is divided by its radius so that both cases are free of units and share one
    // tolerance.
    const auto level = [&](double t) {
        const mmPoint p = ellipseAt(e, kTurn * t);
        return other.kind == CurvePiece::Kind::Ellipse ? ellipseImplicit(other, p)
                                                         : (norm(vec(other.centre, p)) - other.radius) / other.radius;
    };
    std::vector<mmPoint> out;
    for (double t : spanRoots(level, kTouch * 100.0))
        out.push_back(ellipseAt(e, kTurn * t));
    return out;
}

struct Box {
    double x0, y0, x1, y1;
};

// A Bezier curve stays within the hull of its control points, so this box holds the whole span. It
// may be larger than the curve, never smaller, which makes separate boxes proof that there is no
// crossing.
Box controlBox(const BezierSegment& s)
{
    Box b{s.P0.x, s.P0.y, s.P0.x, s.P0.y};
    for (const mmPoint* p : {&s.P1, &s.P2, &s.P3}) {
        b.x0 = std::min(b.x0, p->x);
        b.y0 = std::min(b.y0, p->y);
        b.x1 = std::max(b.x1, p->x);
        b.y1 = std::max(b.y1, p->y);
    }
    return b;
}

// Halves the span at t = 0.5 by repeated midpoints. Both halves share the point m and each runs
// from 0 to 1 in its own parameter, so the caller has to track the range it covers on the whole
// span.
void splitBezier(const BezierSegment& s, BezierSegment& left, BezierSegment& right)
{
    auto mid = [](const mmPoint& p, const mmPoint& q) {
        return mmPoint((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2);
    };
    const mmPoint a = mid(s.P0, s.P1), b = mid(s.P1, s.P2), c = mid(s.P2, s.P3);
    const mmPoint d = mid(a, b), e = mid(b, c), m = mid(d, e);
    left = {s.P0, a, d, m};
    right = {m, e, c, s.P3};
}

// Crossings of two cubic spans: boxes of the control points are halved
// until small, then Newton's method settles each candidate.
void spanMeetsSpan(const BezierSegment& whole, const BezierSegment& other, const BezierSegment& a, double a0,
                   double a1, const BezierSegment& b, double b0, double b1, int depth, std::vector<double>& out)
{
    const Box ba = controlBox(a), bb = controlBox(b);
    // A thousand times the touch tolerance, about 1e-6 near the origin, so that boxes that merely
    // touch are still followed up.
    const double tol = touchTolerance(a.P0, 0.0) * 1e3;
    if (ba.x0 > bb.x1 + tol || bb.x0 > ba.x1 + tol || ba.y0 > bb.y1 + tol || bb.y0 > ba.y1 + tol)
        return;
    const double size = std::max({ba.x1 - ba.x0, ba.y1 - ba.y0, bb.x1 - bb.x0, bb.y1 - bb.y0});
    // Halving goes on until both boxes are below about a thousandth of the coordinate scale. The
    // limits on depth and on crossings found keep overlapping curves, whose boxes never separate,
    // from multiplying the calls without end.
    if (size > 1e-3 * (1.0 + std::fabs(a.P0.x) + std::fabs(a.P0.y)) && depth < 40 && out.size() < 64) {
        BezierSegment al, ar, bl, br;
        splitBezier(a, al, ar);
        splitBezier(b, bl, br);
        const double am = 0.5 * (a0 + a1), bm = 0.5 * (b0 + b1);
        spanMeetsSpan(whole, other, al, a0, am, bl, b0, bm, depth + 1, out);
        spanMeetsSpan(whole, other, al, a0, am, br, bm, b1, depth + 1, out);
        spanMeetsSpan(whole, other, ar, am, a1, bl, b0, bm, depth + 1, out);
        spanMeetsSpan(whole, other, ar, am, a1, br, bm, b1, depth + 1, out);
        return;
    }
    // Newton starts from the middle of both ranges but runs on the whole spans, so s and t are
    // parameters of the original curves and may move out of the small boxes.
    double s = 0.5 * (a0 + a1), t = 0.5 * (b0 + b1);
    for (int k = 0; k < 30; ++k) {
        const V2 r = vec(bezierAt(other, t), bezierAt(whole, s));
        const V2 da = bezierTangent(whole, s), db = bezierTangent(other, t);
        const double det = cross(da, V2{-db.x, -db.y});
        // The tangents are parallel or one of them is zero, so the step cannot be solved. The
        // distance check below then decides whether the current point counts.
        if (std::fabs(det) < 1e-300)
            break;
        // Solve da ds - db dt = -r.
        const double ds = cross(V2{-r.x, -r.y}, V2{-db.x, -db.y}) / det;
        const double dt = cross(da, V2{-r.x, -r.y}) / det;
        s += ds;
        t += dt;
        if (std::fabs(ds) < 1e-15 && std::fabs(dt) < 1e-15)
            break;
    }
    const double margin = 1e-9;
    // The margin lets a crossing at the very end of a span survive rounding; the clamp below
    // brings it back into [0, 1].
    if (s < -margin || s > 1.0 + margin || t < -margin || t > 1.0 + margin)
        return;
    // Newton can stop without converging, so the two points must really coincide before the
    // crossing is kept.
    if (norm(vec(bezierAt(whole, s), bezierAt(other, t))) > touchTolerance(a.P0, 0.0) * 1e3)
        return;
    s = std::clamp(s, 0.0, 1.0);
    // A crossing near the border of a box is reached from several neighbouring boxes, and each of
    // them settles on the same s.
    for (double known : out)
        if (std::fabs(known - s) < 1e-9)
            return;
    out.push_back(s);
}

// Angles are in radians, and a negative sweep runs clockwise from the start.
CurvePiece arcPiece(const mmPoint& centre, double radius, double start, double sweep)
{
    CurvePiece piece;
    piece.kind = CurvePiece::Kind::Arc;
    piece.centre = centre;
    piece.radius = radius;
    piece.start = start;
    piece.sweep = sweep;
    return piece;
}

// The kind is not set, so this relies on a new CurvePiece being a Segment. The slack is a fraction
// of the segment's length.
CurvePiece segmentPiece(const mmPoint& a, const mmPoint& b, double slack)
{
    CurvePiece piece;
    piece.a = a;
    piece.b = b;
    piece.slack = slack;
    return piece;
}

} // namespace

// Treats a and b as two points of an endless line and returns its meetings with the whole circle,
// in the order of travel from a to b. For a (0, 0), b (10, 0), c (5, 3) and r = 5 the foot is (5,
// 0), h is 3 and k is 4 / 10, which gives (1, 0) and (9, 0).
std::vector<mmPoint> lineMeetsCircle(const mmPoint& a, const mmPoint& b, const mmPoint& c, double r)
{
    const V2 d = vec(a, b);
    const double l2 = dot(d, d);
    if (l2 <= 0.0)
        return {};
    const double t0 = dot(vec(a, c), d) / l2;
    const mmPoint foot = flat(a.x + t0 * d.x, a.y + t0 * d.y);
    const double h = norm(vec(c, foot));
    const double tol = touchTolerance(c, r);
    if (h > r + tol)
        return {};
    // Within the tolerance the line counts as a tangent and meets once, at the foot. This also
    // keeps a negative value out of the square root below.
    if (h >= r - tol)
        return {foot};
    const double k = std::sqrt(r * r - h * h) / std::sqrt(l2);
    return {flat(foot.x - k * d.x, foot.y - k * d.y), flat(foot.x + k * d.x, foot.y + k * d.y)};
}

std::vector<mmPoint> circlesMeet(const mmPoint& c1, double r1, const mmPoint& c2, double r2)
{
    const V2 d = vec(c1, c2);
    const double dist = norm(d);
    const double tol = touchTolerance(c1, r1 + r2);
    // Circles with the same centre either never meet or coincide, and neither gives single points.
    // It also avoids dividing by a zero distance.
    if (dist <= tol)
        return {};
    // The circles are too far apart, or one lies wholly inside the other.
    if (dist > r1 + r2 + tol || dist < std::fabs(r1 - r2) - tol)
        return {};
    // The distance from c1 to the line through both meetings. With c1 (0, 0), c2 (8, 0) and both
    // radii 5 it is 64 / 16 = 4, then h is 3 and the points are (4, 3) and (4, -3).
    const double along = (dist * dist + r1 * r1 - r2 * r2) / (2.0 * dist);
    const V2 u{d.x / dist, d.y / dist};
    const mmPoint mid = flat(c1.x + along * u.x, c1.y + along * u.y);
    const bool touching = std::fabs(dist - (r1 + r2)) <= tol || std::fabs(dist - std::fabs(r1 - r2)) <= tol;
    const double h2 = r1 * r1 - along * along;
    if (touching || h2 <= 0.0)
        return {mid};
    const double h = std::sqrt(h2);
    return {flat(mid.x - h * u.y, mid.y + h * u.x), flat(mid.x + h * u.y, mid.y - h * u.x)};
}

// t is not limited to [0, 1]. On a full ellipse nearestFraction relies on this to step across the
// seam. On a Bezier piece t is the curve parameter, not a share of the length.
mmPoint CurvePiece::pointAt(double t) const
{
    switch (kind) {
    case Kind::Segment:
        return mmPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
    case Kind::Arc: {
        const double angle = start + sweep * t;
        return mmPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z);
    }
    case Kind::Bezier:
        return bezierAt(bezier, t);
    case Kind::Ellipse:
        return ellipseAt(*this, start + sweep * t);
    }
    return a;
}

// The derivative by t in plan, pointing the way the piece runs; its length is not 1. An arc of
// radius 2 from 0 with a sweep of pi/2 gives (0, pi) at t = 0, and a negative sweep reverses the
// direction.
mmPoint CurvePiece::tangentAt(double t) const
{
    switch (kind) {
    case Kind::Segment:
        return flat(b.x - a.x, b.y - a.y);
    case Kind::Arc: {
        const double angle = start + sweep * t;
        return flat(-std::sin(angle) * sweep * radius, std::cos(angle) * sweep * radius);
    }
    case Kind::Bezier: {
        const V2 d = bezierTangent(bezier, t);
        return flat(d.x, d.y);
    }
    case Kind::Ellipse: {
        const double angle = start + sweep * t;
        const double k = minor / std::hypot(major.x, major.y);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return flat(sweep * (-s * major.x - c * k * major.y), sweep * (-s * major.y + c * k * major.x));
    }
    }
    return a;
}

double CurvePiece::nearestFraction(const mmPoint& p) const
{
    switch (kind) {
    case Kind::Segment: {
        const double u = segmentFraction(*this, p);
        return u == -1e300 ? 0.0 : std::clamp(u, 0.0, 1.0);
    }
    case Kind::Arc: {
        const double span = std::fabs(sweep);
        if (span <= 0.0)
            return 0.0;
        // An arc is judged by direction alone. On a quarter arc from 0 to 90 degrees, a point at
        // 100 degrees is 10 past the end and 260 short of the start, so it goes to the end, 1.0.
        const double turn = turnFromStart(*this, p);
        if (turn <= span)
            return turn / span;
        // Beyond the end: the nearer end by the angle left over.
        return turn - span < kTurn - turn ? 1.0 : 0.0;
    }
    case Kind::Bezier: {
        // A coarse scan picks the stretch with the nearest sample, because Newton alone could
        // settle on another local minimum.
        double best = 0.0, bestDistance = 1e300;
        for (int i = 0; i <= 32; ++i) {
            const double t = i / 32.0;
            const double d = norm(vec(p, bezierAt(bezier, t)));
            if (d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
        // Newton on (B(t) - p) . B'(t) = 0.
        for (int k = 0; k < 20; ++k) {
            const V2 r = vec(p, bezierAt(bezier, best));
            const V2 d1 = bezierTangent(bezier, best);
            const double h = 1e-6;
            // The second derivative comes from two tangents a small step apart. At an end of the
            // span one of them is held at the end, so the divisor is the step really taken: 2e-6
            // inside, 1e-6 at an end.
            const V2 d2p = bezierTangent(bezier, std::min(best + h, 1.0));
            const V2 d2m = bezierTangent(bezier, std::max(best - h, 0.0));
            const double span = std::min(best + h, 1.0) - std::max(best - h, 0.0);
            const V2 d2{(d2p.x - d2m.x) / span, (d2p.y - d2m.y) / span};
            const double g = dot(r, d1);
            const double dg = dot(d1, d1) + dot(r, d2);
            // Without a positive slope the step would not lead towards a minimum, so the best
            // parameter so far is kept.
            if (dg <= 0.0)
                break;
            const double next = std::clamp(best - g / dg, 0.0, 1.0);
            if (std::fabs(next - best) < 1e-15)
                break;
            best = next;
        }
        return best;
    }
    case Kind::Ellipse: {
        constexpr int Samples = 64;
        const auto distance = [&](double t) { return norm(vec(p, pointAt(t))); };
        int best = 0;
        for (int i = 1; i <= Samples; ++i)
            if (distance(static_cast<double>(i) / Samples) < distance(static_cast<double>(best) / Samples))
                best = i;
        // A whole ellipse is searched across its seam too.
        const bool whole = isFullTurn(*this);
        // When sample 0 of a whole ellipse is nearest, the range is -1/64 to 1/64, so a minimum
        // just before the seam is found. A partial ellipse is held to its own ends instead.
        const double lo = whole ? (best - 1.0) / Samples : std::max(best - 1, 0) / static_cast<double>(Samples);
        const double hi = whole ? (best + 1.0) / Samples : std::min(best + 1, Samples) / static_cast<double>(Samples);
        const double t = goldenMinimum(distance, lo, hi, 1e-15, 100);
        // Brings a result from across the seam back into [0, 1): -0.01 becomes 0.99.
        return whole ? t - std::floor(t) : t;
    }
    }
    return 0.0;
}

mmPoint CurveChain::pointAt(double position) const
{
    if (pieces.empty())
        return mmPoint();
    const int n = static_cast<int>(pieces.size());
    int index = static_cast<int>(std::floor(position));
    double t = position - index;
    // The end of the chain has no piece of its own: with three pieces, position 3.0 is the third
    // piece at t = 1. Positions beyond the end stop there too and do not wrap round, even on a
    // closed chain.
    if (index >= n) {
        index = n - 1;
        t = 1.0;
    }
    if (index < 0) {
        index = 0;
        t = 0.0;
    }
    return pieces[static_cast<std::size_t>(index)].pointAt(t);
}

// Asks each piece for its nearest point and keeps the closest in plan. trimEntity uses this to
// place the pick among the crossings. An empty chain gives 0.
double CurveChain::nearestPosition(const mmPoint& p) const
{
    double best = 0.0, bestDistance = 1e300;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double t = pieces[i].nearestFraction(p);
        const double d = norm(vec(p, pieces[i].pointAt(t)));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<double>(i) + t;
        }
    }
    return best;
}

CurvePiece bulgePiece(const mmPoint& p, const mmPoint& q, double bulge)
{
    const double chord = norm(vec(p, q));
    // A bulge of zero, one that is not finite, or two coinciding points has no usable arc, and the
    // divisions below would fail on it.
    if (bulge == 0.0 || !std::isfinite(bulge) || chord <= 0.0)
        return segmentPiece(p, q, 0.0);
    // The included angle is 4 atan(bulge), counter-clockwise when positive.
    const double sweep = 4.0 * std::atan(bulge);
    // Half the chord over the sine of half the sweep. From (0, 0) to (2, 0) with bulge 1 the sweep
    // is pi and the radius 1, a half circle round (1, 0) passing through (1, -1).
    const double radius = chord / (2.0 * std::fabs(std::sin(sweep / 2.0)));
    // The centre lies off the chord's middle, to the left for a
    // counter-clockwise arc under a half turn.
    const double sagittaToCentre = chord / 2.0 / std::tan(sweep / 2.0);
    // The offset changes sign with the tangent, so a clockwise arc under a half turn, or a
    // counter-clockwise one over it, gets its centre on the right of the chord without a separate
    // case.
    const V2 d = vec(p, q);
    const mmPoint centre = flat((p.x + q.x) / 2 - d.y / chord * sagittaToCentre,
                                (p.y + q.y) / 2 + d.x / chord * sagittaToCentre, p.z);
    const double start = std::atan2(p.y - centre.y, p.x - centre.x);
    return arcPiece(centre, radius, start, sweep);
}

// major is the vector from the centre to the end of the major axis, so its length is the
// semi-axis. start and sweep are ellipse parameters in radians, not directions from the centre.
CurvePiece ellipsePiece(const mmPoint& centre, const mmPoint& major, double minor, double start, double sweep)
{
    CurvePiece piece;
    piece.kind = CurvePiece::Kind::Ellipse;
    piece.centre = centre;
    piece.major = flat(major.x, major.y);
    piece.minor = minor;
    piece.start = start;
    piece.sweep = sweep;
    return piece;
}

double partialBulge(double bulge, double from, double to)
{
    if (bulge == 0.0 || !std::isfinite(bulge))
        return 0.0;
    // A bulge is the tangent of a quarter of the included angle, so the angle is scaled and not
    // the bulge. Half of a half circle, bulge 1 from 0 to 0.5, gives tan(pi / 8), about 0.414, the
    // bulge of a quarter circle.
    return std::tan(std::atan(bulge) * (to - from));
}

bool entityChain(const mmObject& entity, CurveChain& chain, double segmentSlack)
{
    // The chain is emptied first, so nothing of an earlier entity remains and a false result
    // leaves it without pieces.
    chain = CurveChain();
    switch (entity.typeCode) {
    case EntityTypeLine:
        if (entity.vertices.count < 2)
            return false;
        chain.pieces.push_back(segmentPiece(entity.vertices[0], entity.vertices[1], segmentSlack));
        return true;
    case EntityTypePolyline:
    case EntityType3DPolyline: {
        const auto& polyline = static_cast<const mmPolyline&>(entity);
        const std::vector<mmPoint> ring = vertexRing(polyline);
        const std::vector<double> bulges = bulgesPerVertex(polyline);
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            // A vertex without a bulge entry starts a straight segment.
            const double bulge = i < bulges.size() ? bulges[i] : 0.0;
            CurvePiece piece = bulgePiece(ring[i], ring[i + 1], bulge);
            // Slack is given to straight pieces alone; arcs made from bulges keep just the touch
            // tolerance at their ends.
            if (piece.kind == CurvePiece::Kind::Segment)
                piece.slack = segmentSlack;
            chain.pieces.push_back(piece);
        }
        chain.closed = polyline.closed;
        return !chain.pieces.empty();
    }
    case EntityTypeArc: {
        const auto& arc = static_cast<const mmArc&>(entity);
        // Written as a negated comparison so that a radius that is not a number is refused along
        // with zero and negative ones.
        if (arc.vertices.count < 1 || !(arc.radius > 0.0))
            return false;
        // Angles are in degrees and the arc runs counter-clockwise through 0 if need be: from 350
        // to 10 the difference is -340, which becomes a sweep of 20. Equal angles give a full
        // turn.
        double sweep = std::fmod(arc.endAngle - arc.startAngle, 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
        chain.pieces.push_back(arcPiece(arc.vertices[0], arc.radius, arc.startAngle * std::numbers::pi / 180.0,
                                        sweep * std::numbers::pi / 180.0));
        return true;
    }
    case EntityTypeCircle: {
        const auto& circle = static_cast<const mmCircle&>(entity);
        if (circle.vertices.count < 1 || !(circle.radius > 0.0))
            return false;
        // A circle starts and ends at angle 0, so positions 0 and 1 are the same point and the
        // chain is marked closed.
        chain.pieces.push_back(arcPiece(circle.vertices[0], circle.radius, 0.0, kTurn));
        chain.closed = true;
        return true;
    }
    case EntityTypeEllipse: {
        const auto& ellipse = static_cast<const mmEllipse&>(entity);
        const double axis = std::hypot(ellipse.majorAxis.x, ellipse.majorAxis.y);
        if (ellipse.vertices.count < 1 || !(axis > 0.0) || !(ellipse.majorRadius > 0.0) ||
            !(ellipse.minorRadius > 0.0))
            return false;
        // Takes the direction from majorAxis and the length from majorRadius: an axis (3, 4) with
        // radius 10 has k = 2 and becomes (6, 8).
        const double k = ellipse.majorRadius / axis;
        const mmPoint major = flat(ellipse.majorAxis.x * k, ellipse.majorAxis.y * k);
        // Exactly 0 to 360 counts as a closed ellipse. Other equal angles, such as 30 and 30, also
        // sweep a full turn below but stay an open chain with ends at that angle.
        const bool full = ellipse.startAngle == 0.0 && ellipse.endAngle == 360.0;
        double sweep = std::fmod(ellipse.endAngle - ellipse.startAngle, 360.0);
        if (full || sweep <= 0.0)
            sweep += 360.0;
        chain.pieces.push_back(ellipsePiece(ellipse.vertices[0], major, ellipse.minorRadius,
                                            full ? 0.0 : ellipse.startAngle * std::numbers::pi / 180.0,
                                            sweep * std::numbers::pi / 180.0));
        chain.closed = full;
        return true;
    }
    case EntityTypeSpline: {
        const auto& spline = static_cast<const mmSpline&>(entity);
        // Order 4 means cubic, the form the Bezier pieces hold. trimEntity therefore passes its
        // prepared cubic copy for a spline and not the entity itself.
        if (!isRegularSpline(spline) || spline.order != 4)
            return false;
        for (const BezierSegment& span : splineBezierSpans(spline)) {
            CurvePiece piece;
            piece.kind = CurvePiece::Kind::Bezier;
            piece.bezier = span;
            chain.pieces.push_back(piece);
        }
        return !chain.pieces.empty();
    }
    default:
        return false;
    }
}

// Returns fractions along the first piece, so swapping the arguments changes the result. Each pair
// of kinds has its own way of finding the meetings.
std::vector<double> pieceCrossings(const CurvePiece& along, const CurvePiece& other)
{
    using Kind = CurvePiece::Kind;
    std::vector<double> out;
    // The meetings come from whole lines and curves, so a point counts when it lies within the
    // extent of both pieces.
    auto keepPoint = [&](const mmPoint& p) {
        const double t = fractionIfOn(along, p);
        if (t < 0.0 || fractionIfOn(other, p) < 0.0)
            return;
        out.push_back(std::clamp(t, 0.0, 1.0));
    };
    if (along.kind == Kind::Bezier || other.kind == Kind::Bezier) {
        if (along.kind == Kind::Bezier && other.kind == Kind::Bezier) {
            spanMeetsSpan(along.bezier, other.bezier, along.bezier, 0.0, 1.0, other.bezier, 0.0, 1.0, 0, out);
        } else if (along.kind == Kind::Bezier) {
            for (double t : spanMeetsPiece(along.bezier, other))
                if (fractionIfOn(other, bezierAt(along.bezier, t)) >= 0.0)
                    out.push_back(t);
        } else {
            // The roots are parameters of the other piece's span, so each is turned into a point
            // and then measured along this piece.
            for (double t : spanMeetsPiece(other.bezier, along)) {
                const mmPoint p = bezierAt(other.bezier, t);
                const double s = fractionIfOn(along, p);
                if (s >= 0.0)
                    out.push_back(std::clamp(s, 0.0, 1.0));
            }
        }
        return out;
    }
    if (along.kind == Kind::Ellipse || other.kind == Kind::Ellipse) {
        if (along.kind == Kind::Segment || other.kind == Kind::Segment) {
            // Either argument may be the straight one. The roles are sorted out for the solution,
            // while keepPoint still measures along the first piece.
            const CurvePiece& line = along.kind == Kind::Segment ? along : other;
            const CurvePiece& round = along.kind == Kind::Segment ? other : along;
            for (const mmPoint& p : lineMeetsEllipse(line, round))
                keepPoint(p);
            return out;
        }
        const CurvePiece& e = along.kind == Kind::Ellipse ? along : other;
        const CurvePiece& round = along.kind == Kind::Ellipse ? other : along;
        for (const mmPoint& p : ellipseMeetsRound(e, round))
            keepPoint(p);
        return out;
    }
    if (along.kind == Kind::Segment && other.kind == Kind::Segment) {
        const V2 r = vec(along.a, along.b), s = vec(other.a, other.b);
        const double d = cross(r, s);
        // Parallel segments give no crossing, even when they lie on one line and overlap. The
        // limit scales with both lengths, so it depends on the angle between them.
        if (std::fabs(d) <= 1e-15 * norm(r) * norm(s))
            return out;
        const V2 q = vec(along.a, other.a);
        // For (0, 0) to (10, 0) against (4, -1) to (4, 3), d is 40, t is 16 / 40 = 0.4 and u is 10
        // / 40 = 0.25, which is the point (4, 0) on both.
        const double t = cross(q, s) / d;
        const double u = cross(q, r) / d;
        if (onSegment(along, t) && onSegment(other, u))
            out.push_back(std::clamp(t, 0.0, 1.0));
        return out;
    }
    if (along.kind == Kind::Segment || other.kind == Kind::Segment) {
        const CurvePiece& line = along.kind == Kind::Segment ? along : other;
        const CurvePiece& arc = along.kind == Kind::Segment ? other : along;
        for (const mmPoint& p : lineMeetsCircle(line.a, line.b, arc.centre, arc.radius))
            keepPoint(p);
        return out;
    }
    // Two arcs on the same circle give nothing here, even where they overlap, because circlesMeet
    // returns no points for a shared centre.
    for (const mmPoint& p : circlesMeet(along.centre, along.radius, other.centre, other.radius))
        keepPoint(p);
    return out;
}

// Tests each piece of one chain against each of the other and returns positions along the first.
// The list is neither sorted nor freed of repeats: a crossing at the vertex between pieces 0 and 1
// can come from both, as 0 + 1.0 and as 1 + 0.0.
std::vector<double> chainCrossings(const CurveChain& along, const CurveChain& other)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < along.pieces.size(); ++i)
        for (const CurvePiece& piece : other.pieces)
            for (double t : pieceCrossings(along.pieces[i], piece))
                out.push_back(static_cast<double>(i) + t);
    return out;
}
