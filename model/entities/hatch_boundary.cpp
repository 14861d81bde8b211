// Building a hatch's boundary: loops, ordering the edges of edge loops, and
// making the boundary relative to the origin.

#include "hatch.h"

#include "arc.h"
#include "ellipse.h"
#include "pooled_entity.h"
#include "spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Where an edge starts and ends along its own definition (not the order in
// which it is drawn); edges of other kinds have no ends.
struct EdgeEnds {
    bool valid = false;
    mmPoint start;
    mmPoint end;
};

EdgeEnds endsOf(const mmObject& edge)
{
    EdgeEnds ends;
    switch (edge.typeCode) {
    case EntityTypeLine:
        if (edge.vertices.count >= 2)
            ends = {true, edge.vertices[0], edge.vertices[1]};
        break;
    case EntityTypeArc:
        if (edge.grips.count >= 4)
            ends = {true, edge.grips[1], edge.grips[3]};
        break;
    case EntityTypeEllipse:
        // A full ellipse has no start and end grips.
        if (edge.grips.count >= 7)
            ends = {true, edge.grips[5], edge.grips[6]};
        break;
    case EntityTypeSpline:
        if (edge.vertices.count >= 1)
            ends = {true, edge.vertices[0], edge.vertices[edge.vertices.count - 1]};
        break;
    default:
        break;
    }
    return ends;
}

// The point where the fill's outline leaves an edge that keeps its drawing
// order: an arc or elliptical arc drawn backwards ends at its start.
mmPoint outlineEnd(const mmObject& edge)
{
    const EdgeEnds ends = endsOf(edge);
    if (ends.valid) {
        if (edge.typeCode == EntityTypeArc && !static_cast<const mmArc&>(edge).direction)
            return ends.start;
        if (edge.typeCode == EntityTypeEllipse && !static_cast<const mmEllipse&>(edge).counterClockwise)
            return ends.start;
        return ends.end;
    }
    if (edge.typeCode == EntityTypeEllipse && edge.grips.count > 3)
        return edge.grips[3];
    return mmPoint(0.0, 0.0, 0.0);
}

// Where the outline enters the edge: the other end from outlineEnd.
mmPoint outlineStart(const mmObject& edge)
{
    const EdgeEnds ends = endsOf(edge);
    if (!ends.valid)
        return outlineEnd(edge);
    if (edge.typeCode == EntityTypeArc && !static_cast<const mmArc&>(edge).direction)
        return ends.end;
    if (edge.typeCode == EntityTypeEllipse && !static_cast<const mmEllipse&>(edge).counterClockwise)
        return ends.end;
    return ends.start;
}

constexpr double MeetTolerance = 0.001;

bool meets(const mmPoint& a, const mmPoint& b)
{
    return std::fabs(a.x - b.x) < MeetTolerance && std::fabs(a.y - b.y) < MeetTolerance;
}

// Each edge's outline end meets the next edge's outline start, the last
// edge's the first's.
bool runsEndToEnd(const HatchLoop::EdgeList& loop)
{
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto& edge = loop[i];
        const auto& next = loop[(i + 1) % loop.size()];
        if (!edge || !next || !meets(outlineEnd(*edge), outlineStart(*next)))
            return false;
    }
    return true;
}

// Every end of an edge meets an end of another edge (or its own other end),
// each end used once: the edges close up whatever their order and way.
bool endsMeetInPairs(const HatchLoop::EdgeList& loop)
{
    std::vector<mmPoint> points;
    points.reserve(loop.size() * 2);
    for (const auto& edge : loop) {
        if (!edge)
            return false;
        if (!endsOf(*edge).valid)
            continue; // a full ellipse closes by itself
        points.push_back(outlineStart(*edge));
        points.push_back(outlineEnd(*edge));
    }
    std::sort(points.begin(), points.end(), [](const mmPoint& a, const mmPoint& b) { return a.x < b.x; });
    std::vector<bool> used(points.size(), false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (used[i])
            continue;
        used[i] = true;
        bool paired = false;
        for (std::size_t j = i + 1; j < points.size() && points[j].x - points[i].x < MeetTolerance; ++j) {
            if (!used[j] && meets(points[i], points[j])) {
                used[j] = true;
                paired = true;
                break;
            }
        }
        if (!paired)
            return false;
    }
    return true;
}

double planarDistance(const mmPoint& a, const mmPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Reverses the curve itself, not only its fit points and tessellation, so
// that a later re-tessellation (any transform) keeps the reversed order.
void reverseSpline(mmSpline& spline)
{
    std::reverse(spline.vertices.points.begin(), spline.vertices.points.begin() + spline.vertices.count);

    const std::size_t n = spline.controlPoints.size() / 3;
    for (std::size_t i = 0; i < n / 2; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            std::swap(spline.controlPoints[i * 3 + k], spline.controlPoints[(n - 1 - i) * 3 + k]);
    if (!spline.knots.empty()) {
        const double sum = spline.knots.front() + spline.knots.back();
        std::reverse(spline.knots.begin(), spline.knots.end());
        for (double& knot : spline.knots)
            knot = sum - knot;
    }
    std::reverse(spline.weights.begin(), spline.weights.end());

    constexpr int count = mmSpline::TessellationPoints;
    for (int i = 0; i < count / 2; ++i)
        for (int k = 0; k < 3; ++k)
            std::swap(spline.curvePoints[i][k], spline.curvePoints[count - 1 - i][k]);
    for (int j = 0; j < mmSpline::CoarsePoints; ++j)
        std::copy(spline.curvePoints[j * 10], spline.curvePoints[j * 10] + 3, spline.coarsePoints[j]);
    spline.updateGrips();
}

// Makes the edge run from its start to its end, or from its end back to its
// start, in the outline.
void orient(mmObject& edge, bool reversed)
{
    switch (edge.typeCode) {
    case EntityTypeArc:
        static_cast<mmArc&>(edge).direction = !reversed;
        break;
    case EntityTypeEllipse:
        static_cast<mmEllipse&>(edge).counterClockwise = !reversed;
        break;
    case EntityTypeLine:
        // The grips stay: nothing reads them from a boundary line.
        if (reversed)
            std::swap(edge.vertices[0], edge.vertices[1]);
        break;
    case EntityTypeSpline:
        if (reversed)
            reverseSpline(static_cast<mmSpline&>(edge));
        break;
    default:
        break;
    }
}

void chainLoop(HatchLoop::EdgeList& loop)
{
    if (loop.empty())
        return;
    HatchLoop::EdgeList work;
    work.swap(loop);
    loop.push_back(work.front());
    work.erase(work.begin());
    mmPoint current = loop.front() ? outlineEnd(*loop.front()) : mmPoint(0.0, 0.0, 0.0);

    bool nearestPass = false;
    while (!work.empty()) {
        if (!nearestPass) {
            bool appended = false;
            // After a removal the next index skips the edge that moved into
            // the removed one's place; the next pass sees it.
            for (std::size_t i = 0; i < work.size(); ++i) {
                if (!work[i])
                    continue;
                const EdgeEnds ends = endsOf(*work[i]);
                if (!ends.valid)
                    continue;
                bool reversed = false;
                if (meets(ends.start, current))
                    reversed = false;
                else if (meets(ends.end, current))
                    reversed = true;
                else
                    continue;
                current = reversed ? ends.start : ends.end;
                orient(*work[i], reversed);
                loop.push_back(work[i]);
                work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
                appended = true;
            }
            nearestPass = !appended;
            continue;
        }

        // Bridge a gap: the edge end nearest to the current point, the edge
        // turned so that the outline continues from that end.
        double best = 99999999.0;
        std::size_t candidate = work.size();
        bool reversed = false;
        mmPoint next;
        for (std::size_t i = 0; i < work.size(); ++i) {
            if (!work[i])
                continue;
            const EdgeEnds ends = endsOf(*work[i]);
            if (!ends.valid)
                continue;
            const double toStart = planarDistance(ends.start, current);
            if (toStart < best) {
                best = toStart;
                candidate = i;
                reversed = false;
                next = ends.end;
            }
            const double toEnd = planarDistance(ends.end, current);
            if (toEnd < best) {
                best = toEnd;
                candidate = i;
                reversed = true;
                next = ends.start;
            }
        }
        if (candidate == work.size()) {
            // Only edges without ends remain: they keep their order.
            loop.insert(loop.end(), work.begin(), work.end());
            work.clear();
            break;
        }
        orient(*work[candidate], reversed);
        loop.push_back(work[candidate]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(candidate));
        current = next;
        nearestPass = false;
    }
}

} // namespace

void mmHatch::addEdgeLoop()
{
    HatchLoop loop;
    loop.edges = std::make_shared<HatchLoop::EdgeList>();
    loops.push_back(std::move(loop));
}

void mmHatch::addPolylineLoop()
{
    HatchLoop loop;
    loop.polyline = makePooledEntity<mmPolyline>(); // line weight 1, by layer
    loop.isPolyline = true;
    loops.push_back(std::move(loop));
}

bool mmHatch::addLoopEdge(const EntityPtr& edge, int i)
{
    if (!edge || i < 0 || static_cast<std::size_t>(i) >= loops.size())
        return false;
    HatchLoop& loop = loops[static_cast<std::size_t>(i)];
    if (loop.isPolyline || !loop.edges)
        return false;
    edge->id = nextBoundaryId++;
    loop.edges->push_back(edge);
    return true;
}

bool mmHatch::setLoopPolyline(const mmPolyline& polyline, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= loops.size())
        return false;
    HatchLoop& loop = loops[static_cast<std::size_t>(i)];
    if (!loop.isPolyline || !loop.polyline)
        return false;
    loop.polyline->assign(polyline);
    loop.polyline->id = nextBoundaryId++;
    loop.polyline->selected = false;
    return true;
}

bool mmHatch::chainBoundaryEdges()
{
    for (HatchLoop& loop : loops) {
        if (loop.isPolyline || !loop.edges)
            continue;
        chainLoop(*loop.edges);
        // The edges moved: the indices no longer name them.
        loop.edgesAsGiven = false;
        loop.fittedSplines.clear();
        loop.keptSplines.clear();
    }
    return true;
}

void mmHatch::chainBoundaryEdgesWithGaps()
{
    for (HatchLoop& loop : loops) {
        if (loop.isPolyline || !loop.edges)
            continue;
        loop.edgesAsGiven = false;
        // A kept spline leaves its gap: the loop stays as given so that it
        // goes back in its place.
        if (!loop.keptSplines.empty() || runsEndToEnd(*loop.edges))
            continue;
        if (endsMeetInPairs(*loop.edges)) {
            loop.edgesAsGiven = true;
            continue;
        }
        chainLoop(*loop.edges);
        loop.fittedSplines.clear();
    }
}

namespace {

// The middle of lo..hi on a binary step a millionth of the span: points made
// relative to it and back are the same numbers, and a boundary moved by a
// rounding (a file saved and read again) keeps the same origin.
double roundedMiddle(double lo, double hi)
{
    const double middle = (lo + hi) / 2.0;
    const double span = hi - lo;
    if (!(span > 0.0) || !std::isfinite(span))
        return middle;
    const double step = std::ldexp(1.0, std::ilogb(span) - 20);
    return std::nearbyint(middle / step) * step;
}

} // namespace

void mmHatch::recenter()
{
    updateExtent();
    const mmPoint centre(roundedMiddle(extent.minX, extent.maxX), roundedMiddle(extent.minY, extent.maxY), origin().z);
    if (vertices.count > 0)
        vertices[0] = centre;
    else
        vertices.append(centre);
    updateGrips();
    makeBoundaryRelative();
    updateExtent();
}

void mmHatch::makeBoundaryRelative()
{
    const mmPoint o = origin();
    anyBoundary([&](mmObject& e) {
        for (int i = 0; i < e.vertices.count; ++i) {
            const mmPoint& v = e.vertices[i];
            e.vertices[i] = mmPoint(v.x - o.x, v.y - o.y, 0.0);
        }
        if (e.typeCode == EntityTypeSpline) {
            // The curve is kept less the drawing offset; once relative to the
            // origin no offset applies to it.
            auto& spline = static_cast<mmSpline&>(e);
            const double sx = o.x - (spline.blockRelative ? 0.0 : spline.offsetX);
            const double sy = o.y - (spline.blockRelative ? 0.0 : spline.offsetY);
            for (std::size_t k = 0; k + 2 < spline.controlPoints.size(); k += 3) {
                spline.controlPoints[k] -= sx;
                spline.controlPoints[k + 1] -= sy;
            }
            for (auto& p : spline.curvePoints) {
                p[0] = static_cast<float>(p[0] - sx);
                p[1] = static_cast<float>(p[1] - sy);
            }
            for (auto& p : spline.coarsePoints) {
                p[0] = static_cast<float>(p[0] - sx);
                p[1] = static_cast<float>(p[1] - sy);
            }
            spline.blockRelative = true;
        }
        e.updateGrips();
        e.updateExtent();
        return false;
    });
    for (HatchLoop& loop : loops)
        for (HatchLoop::KeptSpline& kept : loop.keptSplines)
            for (std::vector<double>* points : {&kept.controlPoints, &kept.fitPoints})
                for (std::size_t k = 0; k + 1 < points->size(); k += 3) {
                    (*points)[k] -= o.x;
                    (*points)[k + 1] -= o.y;
                }
    for (std::size_t k = 0; k + 1 < seedPoints.size(); k += 2) {
        seedPoints[k] -= o.x;
        seedPoints[k + 1] -= o.y;
    }
}

void mmHatch::mapKeptSplines(double xx, double xy, double yx, double yy)
{
    const auto map = [&](double& x, double& y) {
        const double mx = xx * x + xy * y;
        const double my = yx * x + yy * y;
        x = mx;
        y = my;
    };
    for (HatchLoop& loop : loops) {
        for (HatchLoop::KeptSpline& kept : loop.keptSplines) {
            for (std::vector<double>* points : {&kept.controlPoints, &kept.fitPoints})
                for (std::size_t k = 0; k + 1 < points->size(); k += 3)
                    map((*points)[k], (*points)[k + 1]);
            map(kept.startTangent[0], kept.startTangent[1]);
            map(kept.endTangent[0], kept.endTangent[1]);
        }
    }
    for (std::size_t k = 0; k + 1 < seedPoints.size(); k += 2)
        map(seedPoints[k], seedPoints[k + 1]);
}
