/*
 * Finds nearest points, feet and distances for segments, lines, circles and axis-aligned ellipses,
 * and tests points and rectangles for containment or contact. Segment and line picks share one
 * float-rounded parameter, while reflection works out its own in double. The distance functions
 * first find a foot and then measure to it, so a foot handed back matches its distance. Ellipse
 * queries all end in one solver that works relative to the centre. No state is kept between calls.
 */
#include "distance.h"

#include "vector_ops.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double planarLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// The segment parameter of p's foot, rounded to float as the hit tests expect.
// A zero-length segment has no direction; its foot is a (parameter 0).
float footParameter(const Vector3D& p, const Vector3D& a, const Vector3D& b)
{
    const Vector3D ab = b - a;
    const double len2 = dot(ab, ab);
    if (len2 == 0.0)
        return 0.0f;
    return static_cast<float>(dot(p - a, ab) / len2);
}

// Nearest point of the ellipse relative to its centre. The bisection needs
// the larger semi-axis along x, so a taller ellipse is solved with its axes
// swapped. On the axes the result keeps the side of the point.
void nearestOnEllipse(double dx, double dy, double a, double b, double& x, double& y)
{
    const bool swapAxes = b > a;
    if (swapAxes) {
        std::swap(dx, dy);
        std::swap(a, b);
    }
    if (dy == 0.0) {
        // On the long axis the nearest point is a vertex only when |dx| * a reaches a² - b²;
        // closer to the centre it moves onto the curve, and of the two mirror points the one with
        // positive y is taken. With a = 5, b = 3, dx = 2: n = 10, m = 16, q = 0.625, so x = 3.125
        // and y is about 2.34. The test m > n also keeps q below 1 and m above 0.
        const double n = std::fabs(dx) * a;
        const double m = a * a - b * b;
        if (m > n) {
            const double q = n / m;
            x = std::copysign(a * q, dx);
            y = b * std::sqrt(1.0 - q * q);
        } else {
            x = std::copysign(a, dx);
            y = 0.0;
        }
    } else if (dx == 0.0) {
        x = 0.0;
        y = std::copysign(b, dy);
    } else if (b == 0.0) {
        // A flat ellipse is the segment between its vertices.
        x = std::clamp(dx, -a, a);
        y = 0.0;
    } else {
        const double z0 = dx / a;
        const double z1 = dy / b;
        // Negative inside the ellipse, positive outside, and 0 when the point is already on it and
        // is its own answer.
        const double g = z0 * z0 + z1 * z1 - 1.0;
        if (g == 0.0) {
            x = dx;
            y = dy;
        } else {
            const double r0 = (a / b) * (a / b);
            const double s = ellipseRootBisect(r0, z0, z1, g);
            x = r0 * dx / (s + r0);
            y = dy / (s + 1.0);
        }
    }
    if (swapAxes)
        std::swap(x, y);
}

} // namespace

// The comparison is strict, so a tolerance of 0 matches nothing, not even equal points.
bool isNear2D(const mmPoint& a, const mmPoint& b, double t) { return planarLength(a.x - b.x, a.y - b.y) < t; }

float distanceBetween(const Vector3D& a, const Vector3D& b) { return static_cast<float>((a - b).length()); }

Vector3D closestPointOnSegment(const Vector3D& p, const Vector3D& a, const Vector3D& b)
{
    const float t = footParameter(p, a, b);
    // Outside the segment the ends are returned as they are, since a + (b - a) need not reproduce
    // b exactly in floating point.
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return a + (b - a) * static_cast<double>(t);
}

Vector3D projectPointOnLine(const Vector3D& p, const Vector3D& a, const Vector3D& b)
{
    return a + (b - a) * static_cast<double>(footParameter(p, a, b));
}

Vector3D reflectAcrossLine(const Vector3D& p, const Vector3D& a, const Vector3D& b)
{
    // Worked from a, so that far coordinates lose nothing to their size.
    const Vector3D ab = b - a;
    const Vector3D ap = p - a;
    const double len2 = dot(ab, ab);
    const double t = len2 == 0.0 ? 0.0 : dot(ap, ab) / len2;
    // This is twice the foot minus p, written relative to a. For a = (0, 0), b = (2, 0), p = (3,
    // 4): t = 1.5, and (6, 0) - (3, 4) gives (3, -4).
    return a + (ab * (2.0 * t) - ap);
}

float distancePointToSegment(const Vector3D& p, const Vector3D& a, const Vector3D& b)
{
    Vector3D foot;
    return distancePointToSegmentWithFoot(p, a, b, foot);
}

float distancePointToSegmentWithFoot(const Vector3D& p, const Vector3D& a, const Vector3D& b, Vector3D& foot)
{
    foot = closestPointOnSegment(p, a, b);
    return static_cast<float>((p - foot).length());
}

float distancePointToLineWithFoot(const Vector3D& p, const Vector3D& a, const Vector3D& b, Vector3D& foot)
{
    foot = projectPointOnLine(p, a, b);
    return static_cast<float>((p - foot).length());
}

double segmentElevationAt(const mmPoint& A, const mmPoint& B, const mmPoint& P)
{
    const double span = planarLength(B.x - A.x, B.y - A.y);
    if (span == 0.0)
        return A.z;
    // The ratio has no sign and no upper limit: a P behind A gets the same elevation as one
    // equally far ahead, and a P beyond B extrapolates. With z going from 10 to 20 over a length
    // of 10, a P 5 away from A gives 15 on either side.
    const double s = planarLength(P.x - A.x, P.y - A.y) / span;
    return A.z + (B.z - A.z) * s;
}

Vector3D pointTowards(const Vector3D& target, const Vector3D& origin, float d)
{
    return origin + (target - origin).normalized() * static_cast<double>(d);
}

mmPoint pointTowards2D(const mmPoint& target, const mmPoint& origin, float d)
{
    // z is dropped before normalising, so d is measured wholly in the plane even when the two
    // points differ in height.
    const Vector3D u = Vector3D(target.x - origin.x, target.y - origin.y, 0.0).normalized();
    return {origin.x + u.x * static_cast<double>(d), origin.y + u.y * static_cast<double>(d), 0.0};
}

float distancePointToCircle(const Vector3D& p, const Vector3D& c, float r)
{
    Vector3D foot;
    return distancePointToCircleWithFoot(p, c, r, foot);
}

float distancePointToCircleWithFoot(const Vector3D& p, const Vector3D& c, float r, Vector3D& foot)
{
    // The direction is taken in 3-D, so a p at another height than c gives a foot outside the
    // circle's plane.
    foot = pointTowards(p, c, r);
    return static_cast<float>((p - foot).length());
}

float distanceToCircleNearReference(const Vector3D& p, const Vector3D& c, float r, const Vector3D& q,
                                    Vector3D& point)
{
    const Vector3D from = (p.x == c.x && p.y == c.y && p.z == c.z) ? q : p;
    const Vector3D u = (from - c).normalized();
    const Vector3D s1 = c + u * static_cast<double>(r);
    const Vector3D s2 = c - u * static_cast<double>(r);
    // The reference picks the side, so the result can be the far distance. For c = (0, 0), r = 5,
    // p = (3, 0), q = (-10, 0) the point is (-5, 0) and the distance 8, not 2.
    point = (q - s2).length() <= (q - s1).length() ? s2 : s1;
    return static_cast<float>((from - point).length());
}

void nearestPointOnEllipse2D(const mmPoint& p, const mmPoint& c, float a, float b, mmPoint& point)
{
    double x = 0.0;
    double y = 0.0;
    nearestOnEllipse(p.x - c.x, p.y - c.y, a, b, x, y);
    point = mmPoint(c.x + x, c.y + y, 0.0);
}

double ellipseRootBisect(double r0, double z0, double z1, double g)
{
    const double w0 = r0 * z0;
    double s0 = z1 - 1.0;
    // Upper end of the bracket: inside the ellipse the root is below 0, outside it is above. For
    // positive z1 the lower end s0 makes the second term exactly 1, so the value there is not
    // negative and falls as s grows.
    double s1 = g < 0.0 ? 0.0 : std::sqrt(w0 * w0 + z1 * z1) - 1.0;
    double s = 0.0;
    for (int step = 0; step < 10; ++step) {
        s = (s0 + s1) / 2.0;
        // The midpoint equals an end once no double lies between them, so further halving would
        // change nothing.
        if (s == s0 || s == s1)
            return s;
        const double n0 = w0 / (s + r0);
        const double n1 = z1 / (s + 1.0);
        const double value = n0 * n0 + n1 * n1 - 1.0;
        if (value > 0.0)
            s0 = s;
        else if (value < 0.0)
            s1 = s;
        else
            return s;
    }
    return s;
}

Vector3D closestPointOnEllipse(const Vector3D& p, const Vector3D& c, float a, float b)
{
    mmPoint point;
    nearestPointOnEllipse2D(mmPoint(p.x, p.y, 0.0), mmPoint(c.x, c.y, 0.0), a, b, point);
    return {point.x, point.y, 0.0};
}

float distancePointToEllipse(const Vector3D& p, const Vector3D& c, float a, float b)
{
    // The nearest point has z = 0, so a height in p adds to the distance; pass p with z = 0 for a
    // planar result.
    return static_cast<float>((p - closestPointOnEllipse(p, c, a, b)).length());
}

int nearestPolylineSegment(const mmPoint& p, const mmPoint* points, int count, double& fraction, mmPoint& point)
{
    if (count - 1 <= 0)
        return -1;
    const Vector3D from = toVector(p);
    // Only a segment nearer than this bound can be chosen; if none is, fraction and point stay as
    // the caller left them.
    float best = 1e10f;
    int index = -1;
    for (int i = 0; i + 1 < count; ++i) {
        const mmPoint& a = points[i];
        const mmPoint& b = points[i + 1];
        const Vector3D nearest = closestPointOnSegment(from, Vector3D(a.x, a.y, 0.0), Vector3D(b.x, b.y, 0.0));
        const float d = static_cast<float>((from - nearest).length());
        // Being strict, this reports a shared vertex as the end of the earlier segment (fraction
        // 1), not as the start of the next.
        if (d < best) {
            best = d;
            index = i;
            point = mmPoint(nearest.x, nearest.y, segmentElevationAt(a, b, mmPoint(nearest.x, nearest.y, 0.0)));
            const double span = planarLength(b.x - a.x, b.y - a.y);
            fraction = span == 0.0 ? 0.0 : planarLength(nearest.x - a.x, nearest.y - a.y) / span;
        }
    }
    return index;
}

double mirrorPoint(mmPoint P, mmPoint A, mmPoint B, double ox, double oy, mmPoint& point)
{
    // The shift is undone on the image, so it does not move the result; an origin near the points
    // just keeps the numbers in the products small.
    const Vector3D p(P.x - ox, P.y - oy, 0.0);
    const Vector3D image = reflectAcrossLine(p, Vector3D(A.x - ox, A.y - oy, 0.0), Vector3D(B.x - ox, B.y - oy, 0.0));
    point = mmPoint(image.x + ox, image.y + oy, 0.0);
    return point.y;
}

bool isPointOnSegment2D(const mmPoint& p, const mmPoint& a, const mmPoint& b)
{
    // The cross product is the offset from the line times the segment length, so the allowed
    // offset shrinks with length: 0.00001 for a segment 10 long.
    const double cross = (a.x - b.x) * (p.y - a.y) - (a.y - b.y) * (p.x - a.x);
    if (std::fabs(cross) > 0.0001)
        return false;
    // The dot product has to reach 0.0001, which shuts out a itself and makes a zero-length
    // segment fail for any p.
    if ((b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y) < 0.0001)
        return false;
    if ((b.x - a.x) * (p.x - b.x) + (b.y - a.y) * (p.y - b.y) > 0.0001)
        return false;
    return true;
}

bool pointInRect(float x, float y, const double rect[4], double t)
{
    const double px = x;
    const double py = y;
    return px > rect[0] - t && px < rect[2] + t && py > rect[1] - t && py < rect[3] + t;
}

int pointInPolygon(const mmPoint& p, mmPointList polygon)
{
    const int n = polygon.count;
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing edge is tested without the first
    // point being repeated.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const mmPoint& pi = polygon[i];
        const mmPoint& pj = polygon[j];
        // Using >= on both ends counts a vertex on the scan line once and skips horizontal edges,
        // which would otherwise divide by zero. For the square (0, 0) to (4, 4) and p = (1, 2),
        // only the edge at x = 4 toggles, giving 1.
        if ((pi.y >= p.y) != (pj.y >= p.y) && (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x >= p.x)
            inside = !inside;
    }
    return inside ? 1 : -1;
}

bool segmentIntersectsRect(const mmPoint& p1, const mmPoint& p2, const double rect[4])
{
    const double minX = rect[0];
    const double minY = rect[1];
    const double maxX = rect[2];
    const double maxY = rect[3];
    const double hiX = static_cast<float>(std::max(p1.x, p2.x));
    const double loX = static_cast<float>(std::min(p1.x, p2.x));
    const double hiY = static_cast<float>(std::max(p1.y, p2.y));
    const double loY = static_cast<float>(std::min(p1.y, p2.y));
    if (minX > hiX || loX > maxX || loY > maxY || minY > hiY)
        return false;
    // A vertical segment gives infinities of opposite signs (or NaN for a
    // point), which pass the tests below: it lies within the x range already.
    const double yL = static_cast<float>((minX - p1.x) * (p2.y - p1.y) / (p2.x - p1.x) + p1.y);
    const double yR = static_cast<float>((maxX - p1.x) * (p2.y - p1.y) / (p2.x - p1.x) + p1.y);
    // The bounding boxes overlap here, so what remains is a line passing a corner: it misses if
    // its heights at both rectangle sides are below or both above. For {0, 0, 10, 10} and (-4, 8)
    // to (8, 20) they are 12 and 22, so the segment misses.
    if (minY > yL && minY > yR)
        return false;
    if (yL > maxY && yR > maxY)
        return false;
    return true;
}

bool rectInsideRect(const double inner[4], const double outer[4])
{
    auto between = [](double v, double lo, double hi) { return v > lo && v < hi; };
    // Each inner bound is held against both outer ones, so a shared edge fails: {0, 0, 5, 5} is
    // not inside {0, 0, 10, 10}.
    return between(inner[0], outer[0], outer[2]) && between(inner[2], outer[0], outer[2]) &&
           between(inner[1], outer[1], outer[3]) && between(inner[3], outer[1], outer[3]);
}
