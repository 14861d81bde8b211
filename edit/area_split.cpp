/*
 * Cuts a polygon into strips of equal area by sweeping a probe line away from a start vertex and
 * adding a line entity where the area gathered since the last cut meets the target. At each
 * position the probe's crossings with the boundary and the ends of the previous probe go into a
 * point list, which is sorted and filtered to the corners of the strip between both probes. The
 * strip's area is added after a forward move and subtracted after a backward one, and the
 * remaining error sets the next step.
 */
#include "area_split.h"

#include "arc_measure.h"
#include "line.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Cut lines all run one way across the half turn: directions in the other
// half fold onto it, with the quarter turns in between snapped to an axis.
double foldAngle(double a)
{
    // For angles from minus one turn up to, but not including, one full turn, the result lies
    // between 0 and a quarter turn: 200° gives 20°, 120° gives 90°, and -30° becomes 330° and then
    // 0.
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    if (a > std::numbers::pi / 2.0 && a < std::numbers::pi)
        return std::numbers::pi / 2.0;
    if (a >= std::numbers::pi && a <= 1.5 * std::numbers::pi)
        return a - std::numbers::pi;
    if (a > 1.5 * std::numbers::pi && a < 2.0 * std::numbers::pi)
        return 0.0;
    return a;
}

} // namespace

// This is the order round the boundary: vertex 3 (code 6), then segment 3 at 0.2 and at 0.9 (code
// 7), then vertex 4 (code 8).
bool operator<(const AreaSplitPoint& a, const AreaSplitPoint& b)
{
    if (a.code != b.code)
        return a.code < b.code;
    return a.fraction < b.fraction;
}

void AreaSplitPointList::add(const AreaSplitPoint& point)
{
    // Only vertices cancel out. Crossings with equal codes are both kept, since the previous and
    // the current probe can cut the same segment and both points are then corners.
    if (!point.isCrossing()) {
        auto listed = std::find_if(points_.begin(), points_.end(),
                                   [&](const AreaSplitPoint& p) { return p.code == point.code; });
        if (listed != points_.end()) {
            points_.erase(listed);
            --vertices_;
            return;
        }
        ++vertices_;
    } else {
        ++crossings_;
    }
    points_.push_back(point);
}

bool AreaSplitPointList::isSplitPoint(int i, AreaSplitPoint& out) const
{
    out = points_[static_cast<std::size_t>(i)];
    if (crossings_ < 3 || out.isCrossing())
        return true;
    // Sorting a copy keeps index i valid for the caller's loop. With codes 2, 4, 5, 9, 11 and 12,
    // vertex 4 is a corner, while vertex 2 has nothing before it and vertex 12 has crossings
    // before it.
    std::vector<AreaSplitPoint> ordered = points_;
    std::stable_sort(ordered.begin(), ordered.end());
    bool before = false;
    bool crossingBefore = false;
    bool crossingAfter = false;
    bool passed = false;
    for (const AreaSplitPoint& p : ordered) {
        if (!passed && p.code == out.code && p.fraction == out.fraction && !p.isCrossing()) {
            passed = true;
            continue;
        }
        if (!passed) {
            before = true;
            crossingBefore = crossingBefore || p.isCrossing();
        } else {
            crossingAfter = crossingAfter || p.isCrossing();
        }
    }
    return before && !crossingBefore && crossingAfter;
}

void AreaSplitPointList::sort()
{
    std::stable_sort(points_.begin(), points_.end());
}

void AreaSplitPointList::clear()
{
    points_.clear();
    crossings_ = 0;
    vertices_ = 0;
}

bool splitArea(CMyView& view, const mmPolyline& polyline, double angle, int parts, double tolerance,
               EditOutcome* outcome)
{
    auto refuse = [&](const wchar_t* message) {
        if (outcome)
            outcome->message = message;
        return false;
    };
    if (parts < 1)
        return refuse(AreaSplitPartsError);
    if (!(tolerance > 0.0) || !std::isfinite(tolerance))
        return refuse(AreaSplitToleranceError);
    const double area = polyline.area();
    if (!(area > 0.0) || !std::isfinite(angle))
        return refuse(AreaSplitAreaError);
    if (!view.activeSpace())
        return false;

    const double a = foldAngle(angle);
    const double dx = std::cos(a), dy = std::sin(a); // the cut lines
    // At right angles to the cuts, towards greater x and lesser y: a folded angle of 0 gives (0,
    // -1), a quarter turn gives (1, 0).
    const double px = std::sin(a), py = -std::cos(a); // the sweep
    const DrawingRect extent = polyline.getExtent(0.0, 0.0);
    const double w = extent.maxX - extent.minX;
    const double h = extent.maxY - extent.minY;
    // Longer than the extent's diagonal, so a sweep of this length leaves the polygon behind. An
    // extent of 60 by 80 gives 110; with an area of 100, 4 parts and a tolerance of 1, the target
    // is 25, the allowed error 0.25 and the first step 1.375.
    const double g = 1.1 * std::sqrt(w * w + h * h);
    const double target = area / parts;
    const double allowed = area * tolerance * 0.01 / parts;
    const double s0 = g * tolerance * 0.05 / parts;
    double s = s0;
    double m = s0 / 1000.0;
    double sum = 0.0;
    double lastDistance = target;
    int state = 0;

    // The segments swept, the closing one of a flag-closed polyline whose
    // ends differ included.
    std::vector<mmPoint> v(polyline.vertices.points.begin(),
                           polyline.vertices.points.begin() + polyline.vertices.count);
    const int n = static_cast<int>(v.size());
    int segments = n - 1;
    if (polyline.closed && n > 2 && !(v[n - 1] == v[0])) {
        v.push_back(v[0]);
        segments = n;
    }

    mmPoint startVertex;
    const int o = polyline.findLeftmostTopVertex(startVertex);
    // Until a probe has two crossings, this vertex stands for both ends of the previous probe, so
    // the first strip starts from a single point.
    const AreaSplitPoint startRecord{mmPoint(startVertex.x, startVertex.y, 0.0), 2 * o, 0.0};
    AreaSplitPoint previousA = startRecord;
    AreaSplitPoint previousB = startRecord;
    AreaSplitPointList list;
    std::vector<AreaSplitPoint> crossings;
    std::vector<mmPoint> strip;

    while (m <= g) {
        const double qx = startVertex.x + px * m;
        const double qy = startVertex.y + py * m;
        const mmPoint probe0(qx - 2.0 * g * dx, qy - 2.0 * g * dy, 0.0);
        const mmPoint probe1(qx + 2.0 * g * dx, qy + 2.0 * g * dy, 0.0);
        if (state == 0) {
            previousA = startRecord;
            previousB = startRecord;
        }
        crossings.clear();
        for (int i = 0; i < segments; ++i) {
            const mmPoint& v0 = v[static_cast<std::size_t>(i)];
            const mmPoint& v1 = v[static_cast<std::size_t>(i + 1)];
            const double ex = probe1.x - probe0.x, ey = probe1.y - probe0.y;
            const double fx = v1.x - v0.x, fy = v1.y - v0.y;
            const double det = ex * fy - ey * fx;
            if (det == 0.0)
                continue;
            const double rx = v0.x - probe0.x, ry = v0.y - probe0.y;
            // t is the position along the probe and u along the segment, each 0 to 1 between the
            // ends. The slack of 0.01 keeps a crossing at a vertex from being lost to rounding.
            const double t = (rx * fy - ry * fx) / det;
            const double u = (rx * ey - ry * ex) / det;
            if (t < -0.01 || t > 1.01 || u < -0.01 || u > 1.01)
                continue;
            const mmPoint x(v0.x + u * fx, v0.y + u * fy, 0.0);
            const double length = std::hypot(fx, fy);
            const AreaSplitPoint crossing{x, 2 * i + 1, length == 0.0 ? 0.0 : std::hypot(x.x - v0.x, x.y - v0.y) / length};
            crossings.push_back(crossing);
            list.add(crossing);
            bool onlyHere = true;
            for (int k = 0; k < list.size(); ++k)
                onlyHere = onlyHere && (list[k].code == i || list[k].code == i + 1);
            if (onlyHere)
                list.add(AreaSplitPoint{mmPoint(v0.x, v0.y, 0.0), 2 * i, 0.0});
        }
        if (crossings.size() >= 2) {
            const AreaSplitPoint currentA = crossings[0];
            const AreaSplitPoint currentB = crossings[1];
            state = 1;
            list.add(previousA);
            // The start vertex serves as both ends, and adding it a second time would take it off
            // the list again.
            if (previousB.code != previousA.code)
                list.add(previousB);
            list.sort();
            strip.clear();
            for (int k = 0; k < list.size(); ++k) {
                AreaSplitPoint corner;
                if (list.isSplitPoint(k, corner))
                    strip.push_back(corner.point);
            }
            previousA = currentA;
            previousB = currentB;
            list.clear();

            const double j =
                strip.size() >= 3 ? polygonArea(strip.data(), static_cast<int>(strip.size()), true) : 0.0;
            // The sign of s still tells which way the probe moved to get here, so the sum must be
            // updated before the step is changed below.
            if (m > 0.01) {
                if (s > 0.0)
                    sum += j;
                else if (sum > j)
                    sum -= j;
            }
            const double k = std::fabs(sum - target);
            // The step halves when the sweep turns round or the error has grown. A step of 0.8
            // that overshoots the target becomes -0.4; if that move falls short, the next is 0.2.
            const double f = k > lastDistance ? 0.5 : 1.0;
            lastDistance = k;
            if (sum > target)
                s = s > 0.0 ? -0.5 * std::fabs(s) : -f * std::fabs(s);
            else
                s = s < 0.0 ? 0.5 * std::fabs(s) : f * std::fabs(s);

            if (k < allowed) {
                auto cut = makePooledEntity<mmLine>();
                cut->copyFrom(polyline);
                cut->extensionCreated = false;
                cut->erased = false;
                if (view.drawing)
                    cut->layerId = view.drawing->currentLayer;
                cut->vertices = mmPointList();
                cut->vertices.append(currentA.point);
                cut->vertices.append(currentB.point);
                cut->updateGrips();
                cut->updateExtent();
                addNewEntity(view, cut, outcome);
                // The next part is gathered from this probe on, since its crossings are already
                // stored as the previous ends.
                sum = 0.0;
                s = s0;
                state = 2;
            }
        }
        m += s;
    }
    return true;
}
