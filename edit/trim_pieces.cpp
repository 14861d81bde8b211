/*
 * Builds new entities from the stretch of a source entity between two chain positions. Each
 * builder takes over the source's data first and then replaces the geometry, so the source stays
 * untouched. A stretch that is empty, reversed or shorter than kNoLength gives null, which callers
 * must expect. Polylines are rebuilt segment by segment, arcs and ellipses by new angles, and
 * splines by turning positions into knot parameters.
 */
#include "trim_pieces.h"

#include "arc.h"
#include "edit_support.h"
#include "ellipse.h"
#include "entity_types.h"
#include "line.h"
#include "polyline.h"
#include "polyline_cut_widths.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "spline.h"
#include "spline_algorithms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Parts shorter than this (in chain position) are no part at all.
constexpr double kNoLength = 1e-9;

// On a closed chain a part that runs over the start has positions beyond n; one turn is taken off,
// so with n = 4 position 5.25 becomes 1.25.
mmPoint wrappedPoint(const CurveChain& chain, double position)
{
    const double n = chain.length();
    if (chain.closed && position > n)
        position -= n;
    return chain.pointAt(position);
}

} // namespace

// Walks from vertex to vertex, adding one segment per step. On a closed chain of 4 pieces, 2.5 to
// 5.25 gives the second half of segment 2, all of 3 and 0, and the first quarter of 1: five
// vertices on an open polyline.
EntityHandle<mmPolyline> polylinePart(const mmPolyline& source, const CurveChain& chain, double from, double to)
{
    if (!(to - from > kNoLength) || chain.pieces.empty())
        return nullptr;
    const bool threeD = source.typeCode == EntityType3DPolyline;
    EntityHandle<mmPolyline> part = threeD ? makePooledEntity<mm3DPolyline>() : makePooledEntity<mmPolyline>();
    part->assign(source);
    part->closed = false;
    part->vertices = mmPointList();
    part->grips = mmPointList();
    part->bulges.clear();
    const std::vector<double> bulges = bulgesPerVertex(source);
    PolylinePartWidths widths(source);
    const int n = static_cast<int>(chain.pieces.size());

    part->vertices.append(wrappedPoint(chain, from));
    double position = from;
    while (to - position > kNoLength) {
        // A position a hair below a vertex belongs to the next segment.
        const int k = static_cast<int>(std::floor(position + kNoLength));
        double end = std::min(static_cast<double>(k + 1), to);
        // Snapping to the end keeps rounding from leaving a sliver as a last segment.
        if (to - end < kNoLength)
            end = to;
        const int segment = k % n;
        const double bulge = static_cast<std::size_t>(segment) < bulges.size() ? bulges[segment] : 0.0;
        part->bulges.push_back(partialBulge(bulge, position - k, end - k));
        widths.addSegment(segment, position - k, end - k);
        part->vertices.append(wrappedPoint(chain, end));
        position = end;
    }
    // Bulges go one per vertex, and no segment leaves the last vertex of an open part.
    part->bulges.push_back(0.0);
    part->widths.set(widths.finish());
    // A 2D polyline lies at one height, taken from its first vertex; a 3D one keeps the heights
    // found along the chain.
    if (!threeD)
        for (mmPoint& p : part->vertices.points)
            p.z = source.vertices.count > 0 ? source.vertices[0].z : 0.0;
    return part;
}

EntityHandle<mmArc> arcPart(const mmObject& source, const CurveChain& chain, double from, double to)
{
    if (!(to - from > kNoLength) || chain.pieces.size() != 1)
        return nullptr;
    const CurvePiece& whole = chain.pieces[0];
    auto part = makePooledEntity<mmArc>();
    // The source may also be a circle, which must not be cast to mmArc.
    if (source.typeCode == EntityTypeArc)
        part->assign(static_cast<const mmArc&>(source));
    else
        part->copyFrom(source);
    part->grips = mmPointList();
    part->radius = whole.radius;
    part->direction = true;
    double start = (whole.start + whole.sweep * from) * 180.0 / std::numbers::pi;
    double sweep = whole.sweep * (to - from) * 180.0 / std::numbers::pi;
    // The part always runs counterclockwise, so a clockwise turn is described from its other end:
    // start 90 with sweep -60 becomes start 30 with sweep 60.
    if (sweep < 0.0) {
        start += sweep;
        sweep = -sweep;
    }
    start = std::fmod(start, 360.0);
    if (start < 0.0)
        start += 360.0;
    part->startAngle = start;
    // Only the start is folded into one turn; the end may pass 360, as in 270 to 450, so that it
    // stays above the start.
    part->endAngle = start + sweep;
    // Centre, start, middle and end point, as the arc's vertices hold them.
    part->vertices = mmPointList();
    part->vertices.append(whole.centre);
    for (double angle : {start, start + sweep / 2.0, start + sweep}) {
        const double a = angle * std::numbers::pi / 180.0;
        part->vertices.append(mmPoint(whole.centre.x + whole.radius * std::cos(a),
                                      whole.centre.y + whole.radius * std::sin(a), whole.centre.z));
    }
    return part;
}

EntityHandle<mmEllipse> ellipsePart(const mmEllipse& source, const CurveChain& chain, double from, double to)
{
    if (!(to - from > kNoLength) || chain.pieces.size() != 1)
        return nullptr;
    const CurvePiece& whole = chain.pieces[0];
    double start = (whole.start + whole.sweep * from) * 180.0 / std::numbers::pi;
    double end = (whole.start + whole.sweep * to) * 180.0 / std::numbers::pi;
    // The stored angles run counterclockwise, so a clockwise piece swaps its ends. Unlike in
    // arcPart, both are folded, and 350 to 370 is stored as 350 to 10.
    if (whole.sweep < 0.0)
        std::swap(start, end);
    start = std::fmod(start, 360.0);
    if (start < 0.0)
        start += 360.0;
    end = std::fmod(end, 360.0);
    if (end < 0.0)
        end += 360.0;
    auto part = makePooledEntity<mmEllipse>();
    part->assign(source);
    // 0 to 360 would mark the whole ellipse again.
    part->startAngle = start == 0.0 && end == 0.0 ? 0.0 : start;
    part->endAngle = end;
    return part;
}

EntityPtr linePart(const mmObject& source, const CurveChain& chain, double from, double to)
{
    if (!(to - from > kNoLength) || source.typeCode != EntityTypeLine)
        return nullptr;
    auto part = makePooledEntity<mmLine>();
    mmLine::assign(*part, static_cast<const mmLine&>(source));
    part->vertices[0] = chain.pointAt(from);
    part->vertices[1] = chain.pointAt(to);
    return part;
}

// Maps a chain position to a knot parameter, one chain piece per knot span of a cubic, whose first
// span starts at knot 3. With knots 0 0 0 0 2 5 5 5 5, position 1.5 is halfway from 2 to 5, giving
// 3.5. The clamp puts the chain's end position in the last span at fraction 1.
double splineParameter(const mmSpline& spline, double position)
{
    const int spans = static_cast<int>(spline.knots.size()) - 7;
    if (spans <= 0)
        return 0.0;
    const int k = std::clamp(static_cast<int>(std::floor(position)), 0, spans - 1);
    const double lo = spline.knots[static_cast<std::size_t>(k + 3)];
    const double hi = spline.knots[static_cast<std::size_t>(k + 4)];
    return lo + (hi - lo) * (position - k);
}

EntityHandle<mmSpline> splinePart(const mmSpline& spline, double from, double to)
{
    if (!(to - from > kNoLength))
        return nullptr;
    auto part = makePooledEntity<mmSpline>();
    part->copyFrom(spline);
    const double a = splineParameter(spline, from);
    const double b = splineParameter(spline, to);
    // Spans of zero width can map distinct positions to one parameter, which leaves nothing to
    // extract.
    if (!(a < b) || !extractSubSpline(spline, *part, a, b))
        return nullptr;
    part->tessellate();
    return part;
}
