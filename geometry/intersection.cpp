/*
 * Finds where lines and circles meet and tests whether circles, arcs and elliptical arcs cross a
 * selection rectangle. The rectangle tests for arcs walk the four edges and hand each to a segment
 * test, which solves for the crossings with the full curve, keeps those strictly between the
 * segment's ends and then asks the angle helpers whether they lie on the arc. Elliptical arcs are
 * first brought into the ellipse's own frame, where the edges may become oblique and need the
 * quadratic solution. Several steps round to single precision on purpose of comparison, so results
 * carry float accuracy there.
 */
#include "intersection.h"

#include "arc_measure.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The corners of rect in the order the crossing tests walk its edges.
void rectCorners(const double rect[4], mmPoint corners[4])
{
    corners[0] = mmPoint(rect[0], rect[1], 0.0);
    corners[1] = mmPoint(rect[2], rect[1], 0.0);
    corners[2] = mmPoint(rect[2], rect[3], 0.0);
    corners[3] = mmPoint(rect[0], rect[3], 0.0);
}

// Puts the lower (vertical) or left (horizontal) end first.
void orderEnds(mmPoint& p1, mmPoint& p2)
{
    // Holds only for axis-parallel segments, where one of the two coordinates is equal at both
    // ends and just the other comparison can decide.
    if (p1.y > p2.y || p1.x > p2.x)
        std::swap(p1, p2);
}

// Crossings of an oblique segment with the whole ellipse, solved on the
// segment's own parameter; only those strictly between the ends count.
bool obliqueSegmentCrossesEllipseArc(const mmPoint& p1, const mmPoint& p2, double a, double b, double start,
                                     double end)
{
    // Written as a negated test so that NaN axes are refused along with zero and negative ones,
    // before the divisions by their squares.
    if (!(a > 0.0 && b > 0.0))
        return false;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // Putting p1 + t * (dx, dy) into the ellipse equation gives qa t² + qb t + qc = 0. With a = 2,
    // b = 1 and a segment from (-4, -2) to (4, 2), qa = 32, qb = -32 and qc = 7, so t is about
    // 0.32 and 0.68 and both crossings lie on the segment.
    const double qa = dx * dx / (a * a) + dy * dy / (b * b);
    const double qb = 2.0 * (p1.x * dx / (a * a) + p1.y * dy / (b * b));
    const double qc = p1.x * p1.x / (a * a) + p1.y * p1.y / (b * b) - 1.0;
    const double disc = qb * qb - 4.0 * qa * qc;
    if (disc < 0.0 || qa == 0.0)
        return false;
    const double root = std::sqrt(disc);
    for (const double t : {(-qb - root) / (2.0 * qa), (root - qb) / (2.0 * qa)}) {
        if (t > 0.0 && t < 1.0 &&
            isPointWithinEllipseArcAngles(mmPoint(p1.x + dx * t, p1.y + dy * t, 0.0), a, b, start, end))
            return true;
    }
    return false;
}

} // namespace

bool intersectLineCircle(const mmPoint& p1, const mmPoint& p2, const mmPoint& c, double r, mmPoint& i1, mmPoint& i2)
{
    const double fx = p1.x - c.x;
    const double fy = p1.y - c.y;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double A = dx * dx + dy * dy;
    // Coincident ends give no line to intersect.
    if (A == 0.0)
        return false;
    // B is half the usual linear coefficient, which is why the factors 4 and 2 are absent below.
    // For a circle of radius 5 at the origin and a line from (-10, 3) to (0, 3), A = 100, B =
    // -100, C = 84 and s = 40, giving t = 0.6 and 1.4, the points (-4, 3) and (4, 3). The second
    // lies past p2, which is allowed because the line is infinite.
    const double B = fx * dx + fy * dy;
    const double C = fx * fx + fy * fy - r * r;
    const double disc = B * B - C * A;
    if (disc < 0.0)
        return false;
    const double s = std::sqrt(disc);
    const double t1 = (-B - s) * (1.0 / A);
    const double t2 = (s - B) * (1.0 / A);
    i1 = mmPoint(p1.x + dx * t1, p1.y + dy * t1, 0.0);
    i2 = mmPoint(p1.x + dx * t2, p1.y + dy * t2, 0.0);
    return true;
}

bool intersectCircleCircle(const mmPoint& c1, double r1, const mmPoint& c2, double r2, mmPoint& i1, mmPoint& i2)
{
    const double vx = c2.x - c1.x;
    const double vy = c2.y - c1.y;
    const double d2 = static_cast<float>(vx * vx + vy * vy);
    // Equal circles share every point, so there is no pair to return. Concentric circles of
    // different radii are refused by the radius difference test below, which keeps d from being
    // zero in the divisions.
    if (d2 == 0.0 && r1 == r2)
        return false;
    const double sum2 = (r1 + r2) * (r1 + r2);
    if (d2 > sum2)
        return false;
    if (std::fabs(r1 - r2) * std::fabs(r1 - r2) > d2)
        return false;
    if (d2 == sum2) {
        i1 = mmPoint(c1.x + vx / (r1 + r2) * r1, c1.y + vy / (r1 + r2) * r1, 0.0);
        i2 = mmPoint(kNoIntersection, kNoIntersection, 0.0);
        return true;
    }
    const double d = std::sqrt(static_cast<float>(d2));
    // Distance from c1 along the centre line to the common chord; h is half the chord's length.
    // Two circles of radius 5 centred at (0, 0) and (6, 0) give a = 3 and h = 4, so the points are
    // (3, 4) and (3, -4).
    const double a = static_cast<float>((r1 * r1 - r2 * r2 + d2) / (2.0 * d));
    const double along = static_cast<float>(a / d);
    const double mx = c1.x + vx * along;
    const double my = c1.y + vy * along;
    // Near tangency rounding can leave r1^2 - a^2 a hair below zero: the
    // circles touch there, so the two points meet at the chord's midpoint.
    const double h2 = r1 * r1 - static_cast<double>(static_cast<float>(a * a));
    const double h = static_cast<float>(std::sqrt(h2 > 0.0 ? h2 : 0.0));
    const double across = static_cast<float>(h / d);
    const double hx = vx * across;
    const double hy = vy * across;
    // i1 lies to the left of the direction from c1 to c2 and i2 to the right, so swapping the
    // circles swaps the points.
    i1 = mmPoint(mx - hy, my + hx, 0.0);
    i2 = mmPoint(mx + hy, my - hx, 0.0);
    return true;
}

bool circleCrossesRect(const mmPoint& c, double r, const double rect[4])
{
    const double minX = rect[0];
    const double minY = rect[1];
    const double maxX = rect[2];
    const double maxY = rect[3];
    const float hw = static_cast<float>((maxX - minX) * 0.5);
    const float hh = static_cast<float>((maxY - minY) * 0.5);
    // ex and ey are the distances of the circle's centre from the rectangle's centre along each
    // axis.
    const float ex = static_cast<float>(std::fabs(c.x - minX - hw));
    const float ey = static_cast<float>(std::fabs(c.y - minY - hh));
    if (ex > static_cast<float>(hw + r) || ey > static_cast<float>(hh + r))
        return false;

    if (minX > c.x - r && c.x + r > maxX && minY > c.y - r && c.y + r > maxY) {
        // The rectangle lies within the circle's bounding square: the outline
        // crosses it only if a corner lies outside the circle.
        mmPoint corners[4];
        rectCorners(rect, corners);
        for (const mmPoint& corner : corners) {
            const double dx = corner.x - c.x;
            const double dy = corner.y - c.y;
            if (dx * dx + dy * dy > r * r)
                return true;
        }
        return false;
    }

    // The centre is level with the rectangle along at least one axis, and the reach test above has
    // already settled the other.
    if (hw >= ex || hh >= ey)
        return true;
    // Only a centre diagonally off a corner is left, so the distance to that corner decides. For
    // the rectangle 0, 0, 10, 10 and a circle of radius 5 at (13, 14), gx = 3 and gy = 4, and 25
    // >= 25 counts as touching.
    const float gx = ex - hw;
    const float gy = ey - hh;
    return static_cast<float>(r * r) >= gx * gx + gy * gy;
}

bool arcCrossesRect(const mmPoint& c, double r, double start, double end, const double rect[4])
{
    // An arc can cross only where its full circle does, so this spares the edge tests for most
    // misses.
    if (!circleCrossesRect(c, r, rect))
        return false;
    mmPoint corners[4];
    rectCorners(rect, corners);
    for (int i = 0; i < 4; ++i) {
        // The remainder joins the last corner back to the first, closing the outline.
        if (arcCrossesSegment(corners[i], corners[(i + 1) % 4], c, r, start, end))
            return true;
    }
    return false;
}

bool arcCrossesSegment(const mmPoint& from, const mmPoint& to, const mmPoint& c, double r, double start, double end)
{
    mmPoint p1 = from;
    mmPoint p2 = to;
    const bool vertical = p1.x == p2.x;
    orderEnds(p1, p2);
    const float rf = static_cast<float>(r);
    const double rr = static_cast<float>(rf * rf);
    // A tangent line can leave a hair below zero under the root: the NaN that
    // follows never passes the range tests, so it counts as no crossing.
    if (vertical) {
        const float xf = static_cast<float>(p1.x);
        if (xf > rf + c.x || c.x - rf > xf)
            return false;
        const double e = static_cast<float>(std::sqrt(rr - (c.x - xf) * (c.x - xf)));
        for (const double y : {static_cast<double>(static_cast<float>(c.y - e)),
                               static_cast<double>(static_cast<float>(e + c.y))}) {
            if (p2.y > y && y > p1.y && isPointWithinArcAngles(mmPoint(p1.x, y, 0.0), c, start, end, false))
                return true;
        }
        return false;
    }
    // Whatever is not vertical is treated as horizontal, with p1.y standing for the whole segment,
    // so callers must pass axis-parallel segments.
    const float yf = static_cast<float>(p1.y);
    if (yf > rf + c.y || c.y - rf > yf)
        return false;
    const double e = static_cast<float>(std::sqrt(rr - (c.y - yf) * (c.y - yf)));
    for (const double x : {static_cast<double>(static_cast<float>(c.x - e)),
                           static_cast<double>(static_cast<float>(e + c.x))}) {
        if (p2.x > x && x > p1.x && isPointWithinArcAngles(mmPoint(x, p1.y, 0.0), c, start, end, false))
            return true;
    }
    return false;
}

bool ellipseArcCrossesRect(const mmPoint& c, double a, double b, double rotation, double start, double end,
                           const double rect[4])
{
    const double cs = std::cos(rotation);
    const double sn = std::sin(rotation);
    mmPoint corners[4];
    rectCorners(rect, corners);
    for (mmPoint& corner : corners) {
        const double x = corner.x - c.x;
        const double y = corner.y - c.y;
        // Turns the corner back by the rotation about the centre. At 90 degrees a corner 2 above
        // the centre becomes (2, 0), on the ellipse's a axis. start and end are ellipse parameters
        // and need no change.
        corner = mmPoint(cs * x + sn * y, cs * y - sn * x, 0.0);
    }
    for (int i = 0; i < 4; ++i) {
        if (ellipseArcCrossesSegment(corners[i], corners[(i + 1) % 4], a, b, start, end))
            return true;
    }
    return false;
}

bool ellipseArcCrossesSegment(const mmPoint& from, const mmPoint& to, double a, double b, double start, double end)
{
    // Edges of a rectangle turned into the ellipse's frame are oblique; the
    // vertical/horizontal shortcut below holds only for axis-parallel ones.
    if (from.x != to.x && from.y != to.y)
        return obliqueSegmentCrossesEllipseArc(from, to, a, b, start, end);

    // Here the segment is axis-parallel, so the angle only separates vertical from horizontal.
    // Coincident ends give 0 and count as horizontal, where no crossing can lie strictly between
    // them.
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    constexpr double pi = std::numbers::pi;
    const bool steep = (pi / 4.0 < angle && angle < 3.0 * pi / 4.0) || (-3.0 * pi / 4.0 < angle && angle < -pi / 4.0);
    mmPoint p1 = from;
    mmPoint p2 = to;
    orderEnds(p1, p2);
    const float af = static_cast<float>(a);
    const float bf = static_cast<float>(b);
    if (steep) {
        const float xf = static_cast<float>(p1.x);
        if (xf > af || -af > xf)
            return false;
        // The ellipse equation solved for y: a = 5, b = 3 and x = 4 give 0.6 * 3 = 1.8. The range
        // test above keeps x within the ellipse's width.
        const double y = std::sqrt(1.0f - xf * xf / af / af) * bf;
        for (const double yk : {-y, y}) {
            if (p2.y > yk && yk > p1.y && isPointWithinEllipseArcAngles(mmPoint(p1.x, yk, 0.0), a, b, start, end))
                return true;
        }
        return false;
    }
    const float yf = static_cast<float>(p1.y);
    if (yf > bf || -bf > yf)
        return false;
    const double x = std::sqrt(1.0f - yf * yf / bf / bf) * af;
    for (const double xk : {-x, x}) {
        if (p2.x > xk && xk > p1.x && isPointWithinEllipseArcAngles(mmPoint(xk, p1.y, 0.0), a, b, start, end))
            return true;
    }
    return false;
}
