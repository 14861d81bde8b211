/*
 * Checks whether the edges of each hatch loop run end to end and reports the first gap.
 * firstOpenLoop() reduces every edge to its two end points with endsOf(), and walk() follows these
 * pairs in stored order, entering each edge by whichever end meets the current point. A loop
 * counts as open only if the walk fails from both ends of its first edge.
 */
#include "boundary_gaps.h"

#include "arc.h"
#include "ellipse.h"
#include "entity_types.h"
#include "hatch.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// The chain's own limit for ends it joins.
constexpr double kJoinLimit = 0.01;

bool near(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) < kJoinLimit;
}

double distance(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool closesByItself(const mmObject& edge)
{
    // The angles must be exactly 0 and 360. Other edges go through the walk, even when they are
    // alone in their loop.
    if (edge.typeCode == EntityTypeArc) {
        const auto& arc = static_cast<const mmArc&>(edge);
        return arc.startAngle == 0.0 && arc.endAngle == 360.0;
    }
    if (edge.typeCode == EntityTypeEllipse) {
        const auto& ellipse = static_cast<const mmEllipse&>(edge);
        return ellipse.startAngle == 0.0 && ellipse.endAngle == 360.0;
    }
    return false;
}

// The two ends of an edge, in no particular order.
std::pair<mmPoint, mmPoint> endsOf(const mmObject& edge)
{
    // The ends come from centre, radius and angles, not from grips. The arc's direction is not
    // looked at, which is why the order of the pair means nothing.
    if (edge.typeCode == EntityTypeArc && edge.vertices.count > 0) {
        const auto& arc = static_cast<const mmArc&>(edge);
        const mmPoint& c = arc.vertices[0];
        const auto at = [&](double degrees) {
            const double a = degrees * std::numbers::pi / 180.0;
            return mmPoint(c.x + arc.radius * std::cos(a), c.y + arc.radius * std::sin(a), 0.0);
        };
        return {at(arc.startAngle), at(arc.endAngle)};
    }
    if (edge.typeCode == EntityTypeEllipse && edge.vertices.count > 0) {
        const auto& ellipse = static_cast<const mmEllipse&>(edge);
        const mmPoint& c = ellipse.vertices[0];
        // The angles are parameters on the unrotated ellipse, so the point is found there first
        // and then turned by the major axis. With radii 10 and 5 and the axis along y, angle 0
        // gives (10, 0), turned to (0, 10) from the centre.
        const double theta = std::atan2(ellipse.majorAxis.y, ellipse.majorAxis.x);
        const auto at = [&](double degrees) {
            const double t = degrees * std::numbers::pi / 180.0;
            const double x = ellipse.majorRadius * std::cos(t);
            const double y = ellipse.minorRadius * std::sin(t);
            return mmPoint(c.x + x * std::cos(theta) - y * std::sin(theta),
                           c.y + x * std::sin(theta) + y * std::cos(theta), 0.0);
        };
        return {at(ellipse.startAngle), at(ellipse.endAngle)};
    }
    if (edge.vertices.count == 0)
        return {};
    return {edge.vertices[0], edge.vertices[edge.vertices.count - 1]};
}

// Walks the loop from the first edge's given end; the gap where it breaks.
BoundaryGap walk(const std::vector<std::pair<mmPoint, mmPoint>>& ends, bool reversedFirst)
{
    // Needs at least one pair. With a single edge the loop below is skipped and its two ends are
    // compared with each other.
    const mmPoint start = reversedFirst ? ends[0].second : ends[0].first;
    mmPoint at = reversedFirst ? ends[0].first : ends[0].second;
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const auto& [a, b] = ends[i];
        if (near(at, a)) {
            at = b;
        } else if (near(at, b)) {
            at = a;
        } else {
            // Neither end meets the current point, so the gap leads to the closer of the two.
            return {true, at, distance(at, a) <= distance(at, b) ? a : b};
        }
    }
    if (!near(at, start))
        return {true, at, start};
    return {};
}

} // namespace

BoundaryGap firstOpenLoop(const mmHatch& hatch)
{
    for (const HatchLoop& loop : hatch.loops) {
        if (!loop.edges || loop.edges->empty())
            continue;
        const auto& edges = *loop.edges;
        if (edges.size() == 1 && edges[0] && closesByItself(*edges[0]))
            continue;
        std::vector<std::pair<mmPoint, mmPoint>> ends;
        for (const auto& edge : edges)
            if (edge)
                ends.push_back(endsOf(*edge));
        if (ends.empty())
            continue;
        const BoundaryGap forward = walk(ends, false);
        if (!forward.open)
            continue;
        // The first edge may be stored against the running direction, so a failed walk is tried
        // again from its other end. If both fail, the gap of the forward walk is reported.
        if (!walk(ends, true).open)
            continue;
        return forward;
    }
    return {};
}
