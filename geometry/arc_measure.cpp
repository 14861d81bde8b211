/*
 * Measures point lists, turns polyline bulges into centre, radius and angles, and tests whether a
 * direction falls on an arc. The functions keep no state. Both arc tests reduce their point to an
 * angle in degrees and hand it to one shared comparison, which works on plain numbers and so must
 * first settle which turn each angle belongs to.
 */
#include "arc_measure.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

double toDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Brings start, end and the direction theta into the comparable ranges the
// arc tests use, then applies the 0.01 degree margin.
bool withinAngles(double theta, double start, double end, bool extraTurn)
{
    // Leaves a value in [-360, 720]: -400 becomes -40, while anything beyond two turns is replaced
    // by 0, not reduced.
    auto unwind = [](double& v) {
        if (v < -720.0 || v > 720.0)
            v = 0.0;
        while (v < -360.0)
            v += 360.0;
    };
    unwind(start);
    unwind(end);
    unwind(theta);
    // An arc across +x gets its end one turn on: 350 to 10 becomes 350 to 370. Direction -5 is
    // then lifted to 355 and lies inside; direction 5 does so only with extraTurn, as 365.
    if (start > end)
        end += 360.0;
    if (theta < start && theta < 0.0)
        theta += 360.0;
    // A direction within the end margin belongs to the arc; taking it a turn
    // back would lose that margin (with the extra turn it comes back anyway).
    const bool inEndMargin = end > theta - 0.01;
    if (theta > end && theta > 0.0 && (extraTurn || !inEndMargin))
        theta -= 360.0;
    if (extraTurn)
        theta += 360.0;
    return theta + 0.01 > start && end > theta - 0.01;
}

} // namespace

double polygonArea(const mmPoint* points, int count, bool closed)
{
    if (count < 3)
        return 0.0;
    // Twice the signed area; the sign follows the winding and is dropped at the end. The square
    // (0,0), (1,0), (1,1), (0,1) sums 0 + 1 + 1, its closing edge adds 0, and the area is 1.
    double sum = 0.0;
    for (int i = 0; i + 1 < count; ++i)
        sum += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    if (closed)
        sum += points[count - 1].x * points[0].y - points[0].x * points[count - 1].y;
    return std::fabs(sum) * 0.5;
}

double polylineLength(const mmPoint* points, int count, bool closed)
{
    if (count < 1)
        return 0.0;
    auto length = [](const mmPoint& a, const mmPoint& b) {
        return Vector3D(b.x - a.x, b.y - a.y, b.z - a.z).length();
    };
    double sum = 0.0;
    for (int i = 0; i + 1 < count; ++i)
        sum += length(points[i], points[i + 1]);
    if (closed)
        sum += length(points[count - 1], points[0]);
    return sum;
}

double polygonAreaFloat(const float points[][3], int count, bool closed)
{
    // Keeps points[count - 1] within the array when closed.
    if (count < 1)
        return 0.0;
    auto term = [](const float* a, const float* b) -> float { return a[0] * b[1] - b[0] * a[1]; };
    double sum = 0.0;
    for (int i = 0; i + 1 < count; ++i)
        sum += term(points[i], points[i + 1]);
    if (closed)
        sum += term(points[count - 1], points[0]);
    return std::fabs(sum) * 0.5;
}

double splineTessellationLength(const float points[][3], bool closed)
{
    // No count is passed, so the caller must supply at least this many points.
    constexpr int kPoints = 100;
    auto length = [](const float* a, const float* b) {
        const float dx = b[0] - a[0];
        const float dy = b[1] - a[1];
        const float dz = b[2] - a[2];
        return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz);
    };
    double sum = 0.0;
    for (int i = 0; i + 1 < kPoints; ++i)
        sum += length(points[i], points[i + 1]);
    if (closed)
        sum += length(points[kPoints - 1], points[0]);
    return sum;
}

void computeArcFromBulge(double bulge, double x1, double y1, double x2, double y2, double& cx, double& cy,
                         double& radius, double& startAngle, double& endAngle)
{
    if (bulge < 0.0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const Vector3D chord(x2 - x1, y2 - y1, 0.0);
    const double l = chord.length();
    // The bulge is the arc's height over half its chord. From (0,0) to (2,0) with bulge 1 the
    // height is 1, the radius 1 and the centre (1,0), with angles 180 to 360.
    const double sagitta = std::fabs(bulge) * l / 2.0;
    if (sagitta == 0.0 || !std::isfinite(sagitta)) {
        // A straight or collapsed segment has no arc; keep the outputs finite.
        cx = x1 + chord.x * 0.5;
        cy = y1 + chord.y * 0.5;
        radius = 0.0;
        startAngle = 0.0;
        endAngle = 0.0;
        return;
    }
    radius = ((l / 2.0) * (l / 2.0) + sagitta * sagitta) * 0.5 / sagitta;
    const Vector3D normal = Vector3D(-chord.y, chord.x, 0.0).normalized();
    // Beyond a half circle the height exceeds the radius and the offset turns negative, which puts
    // the centre on the chord's other side: chord 2 with bulge 2 gives 1.25 - 2 = -0.75.
    cx = x1 + chord.x * 0.5 + normal.x * (radius - sagitta);
    cy = y1 + chord.y * 0.5 + normal.y * (radius - sagitta);

    const double start = std::atan2(y1 - cy, x1 - cx);
    double end = std::atan2(y2 - cy, x2 - cx);
    if (end < start)
        end += 2.0 * std::numbers::pi;
    startAngle = toDegrees(start);
    endAngle = toDegrees(end);
}

double arcPointAtThreeEighths(double a, double b, double r, double cx, double cy, double& x, double& y)
{
    // 3/8 of a degree count in radians is pi/480 of it: from 0 to 80 gives pi/6, or 30 degrees.
    const double angle = std::fabs(b - a) * std::numbers::pi / 480.0 + a * std::numbers::pi / 180.0;
    x = r * std::cos(angle) + cx;
    y = r * std::sin(angle) + cy;
    return y;
}

bool isPointWithinArcAngles(const mmPoint& p, const mmPoint& c, double start, double end, bool extraTurn)
{
    return withinAngles(toDegrees(std::atan2(p.y - c.y, p.x - c.x)), start, end, extraTurn);
}

bool isPointWithinEllipseArcAngles(const mmPoint& p, double a, double b, double start, double end)
{
    // With x = a cos t and y = b sin t, scaling by the other semi-axis gives the parameter t, not
    // the direction seen from the centre. The two differ unless a equals b or the point is on an
    // axis.
    return withinAngles(toDegrees(std::atan2(a * p.y, b * p.x)), start, end, false);
}
