/*
 * Measures in plan, ignoring z, how much of a segment lies within a ring. Each edge crossing
 * becomes a parameter from 0 at a to 1 at b; once sorted, these cut the segment into stretches,
 * and whether a is inside decides which ones are summed.
 */
#include "line_length.h"

#include "distance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double planeDistance(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

mmPoint along(const mmPoint& a, const mmPoint& b, double t)
{
    return mmPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0);
}

bool inside(const mmPoint& p, const mmPointList& ring)
{
    return pointInPolygon(p, ring) == 1;
}

} // namespace

double lengthInside(const mmPoint& a, const mmPoint& b, const mmPointList& boundary)
{
    const std::size_t n = static_cast<std::size_t>(boundary.count);
    if (n < 2)
        return 0.0;
    // Parameters along a-b where the boundary's edges cross it.
    std::vector<double> crossings;
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (std::size_t i = 0; i < n; ++i) {
        const mmPoint& p = boundary[static_cast<int>(i)];
        const mmPoint& q = boundary[static_cast<int>((i + 1) % n)];
        if (i + 1 == n && p.x == q.x && p.y == q.y)
            break; // the ring is already closed
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double denominator = dx * ey - dy * ex;
        // Parallel or zero-length edges give no single crossing, and dividing would fail.
        if (denominator == 0.0)
            continue;
        // t runs along a-b and u along the edge. From (0,0) to (10,0) with edge (4,-1)-(4,1), the
        // denominator is 20, t is 0.4 and u is 0.5.
        const double t = ((p.x - a.x) * ey - (p.y - a.y) * ex) / denominator;
        const double u = ((p.x - a.x) * dy - (p.y - a.y) * dx) / denominator;
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
            crossings.push_back(t);
    }
    std::sort(crossings.begin(), crossings.end());

    const bool startIn = inside(a, boundary);
    const bool endIn = inside(b, boundary);
    if (startIn && endIn)
        return planeDistance(a, b);
    auto span = [&](double t0, double t1) { return planeDistance(along(a, b, t0), along(a, b, t1)); };
    double sum = 0.0;
    const std::size_t count = crossings.size();
    if (!startIn) {
        for (std::size_t k = 0; k + 1 < count; k += 2)
            sum += span(crossings[k], crossings[k + 1]);
        // An odd crossing left over is the entry into the part that ends at b.
        if (endIn && count % 2 == 1)
            sum += span(crossings[count - 1], 1.0);
    } else {
        // Starting inside, crossings 0.3, 0.5 and 0.8 count 0 to 0.3 and 0.5 to 0.8.
        if (count > 0)
            sum += span(0.0, crossings[0]);
        for (std::size_t k = 1; k + 1 < count; k += 2)
            sum += span(crossings[k], crossings[k + 1]);
    }
    return sum;
}
