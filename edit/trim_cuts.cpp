#include "trim_cuts.h"

#include "arc.h"
#include "arc_measure.h"
#include "bezier_arc_intersection.h"
#include "bezier_intersection.h"
#include "circle.h"
#include "distance.h"
#include "edit_support.h"
#include "entity_types.h"
#include "intersection.h"
#include "polyline.h"
#include "spline.h"
#include "spline_algorithms.h"
#include "spline_spans.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
const wchar_t* const NotRegularWarning = L"Warning: SPLINE object is not regular!";
const wchar_t* const EdgeNotRegularWarning = L"Warning: edge SPLINE object is not regular!";

void warn(TrimMessage* message, const wchar_t* text)
{
    if (message)
        *message = text;
}

double planarDistance(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The edge's points as a chain; a closed 2D polyline gets its first vertex
// again at the end.
std::vector<mmPoint> edgeChain(const mmObject& edge, bool withClosing)
{
    if (edge.typeCode == EntityTypePolyline && withClosing)
        return vertexRing(static_cast<const mmPolyline&>(edge));
    return std::vector<mmPoint>(edge.vertices.points.begin(),
                                edge.vertices.points.begin() + std::max(edge.vertices.count, 0));
}

mmPointList pointList(const std::vector<mmPoint>& points)
{
    mmPointList list;
    for (const mmPoint& p : points)
        list.append(p);
    return list;
}

// A circle as the temporary arc the searches take: 0 to 360 degrees,
// counter-clockwise.
mmArc circleAsArc(const mmObject& circle)
{
    mmArc arc;
    arc.copyFrom(circle);
    copyPoints(arc.vertices, circle.vertices);
    arc.radius = static_cast<const mmCircle&>(circle).radius;
    arc.startAngle = 0.0;
    arc.endAngle = 360.0;
    arc.direction = true;
    return arc;
}

struct CircleEdge {
    mmPoint centre;
    double radius = 0.0;
    bool isArc = false;
    double start = 0.0;
    double end = 360.0;
};

bool circleEdge(const mmObject& edge, CircleEdge& out)
{
    if (edge.vertices.count < 1)
        return false;
    out.centre = edge.vertices[0];
    if (edge.typeCode == EntityTypeCircle) {
        out.radius = static_cast<const mmCircle&>(edge).radius;
        return true;
    }
    if (edge.typeCode == EntityTypeArc) {
        const auto& arc = static_cast<const mmArc&>(edge);
        out.radius = arc.radius;
        out.isArc = true;
        out.start = arc.startAngle;
        out.end = arc.endAngle;
        return true;
    }
    return false;
}

// The position rule of polyline cuts.
struct PolylinePick {
    int segment = -1;
    double fraction = 0.0;
};

void offerPolylineCut(TrimCuts& cuts, const PolylinePick& pick, int i, double c, const mmPoint& point)
{
    const bool afterBefore = i > cuts.beforeIndex || (i == cuts.beforeIndex && c > cuts.beforeValue);
    const bool beforePick = i < pick.segment || (i == pick.segment && c < pick.fraction);
    if (afterBefore && beforePick) {
        cuts.beforeIndex = i;
        cuts.beforeValue = c;
        cuts.beforePoint = point;
    }
    const bool beforeAfter = i < cuts.afterIndex || (i == cuts.afterIndex && c < cuts.afterValue);
    const bool afterPick = i > pick.segment || (i == pick.segment && c > pick.fraction);
    if (beforeAfter && afterPick) {
        cuts.afterIndex = i;
        cuts.afterValue = c;
        cuts.afterPoint = point;
    }
}

// A crossing on segment a0-a1 of the trimmed polyline as a cut point.
mmPoint cutPoint(const mmPoint& a0, const mmPoint& a1, double x, double y, bool keepZ)
{
    const mmPoint flat(x, y, 0.0);
    return mmPoint(x, y, keepZ ? segmentElevationAt(a0, a1, flat) : 0.0);
}

double fractionAlong(const mmPoint& a0, const mmPoint& a1, const mmPoint& p)
{
    const double length = planarDistance(a0, a1);
    return length == 0.0 ? 0.0 : planarDistance(a0, p) / length;
}

double angleOf(const mmPoint& p, const mmPoint& c)
{
    return std::atan2(p.y - c.y, p.x - c.x) * 180.0 / kPi;
}

// The angle rule of arc cuts.
void offerArcCut(TrimCuts& cuts, double e0, double a)
{
    if (a < e0 && a > cuts.beforeValue && std::fabs(e0 - cuts.beforeValue) > std::fabs(e0 - a))
        cuts.beforeValue = a;
    if (a >= e0 && a < cuts.afterValue && std::fabs(e0 - cuts.afterValue) > std::fabs(e0 - a))
        cuts.afterValue = a;
}

// The first counting point, and the second only when strictly nearer the
// pick's angle.
void offerArcPair(TrimCuts& cuts, double e0, const mmPoint& centre, const mmPoint* points[2], int count)
{
    if (count == 0)
        return;
    const double a1 = angleOf(*points[0], centre);
    offerArcCut(cuts, e0, a1);
    if (count == 2) {
        const double a2 = angleOf(*points[1], centre);
        if (std::fabs(a2 - e0) < std::fabs(a1 - e0))
            offerArcCut(cuts, e0, a2);
    }
}

} // namespace

bool findPolylineTrimCuts(const mmPolyline& trimmed, mmObject& edge, const mmPoint& pick, TrimCuts& cuts,
                          TrimMessage* message, bool keepZ)
{
    const std::vector<mmPoint> v = vertexRing(trimmed);
    const int n = static_cast<int>(v.size());
    PolylinePick at;
    mmPoint nearest;
    at.segment = nearestPolylineSegment(pick, v.data(), n, at.fraction, nearest);
    if (at.segment < 0)
        return cuts.hasBefore() || cuts.hasAfter();

    CircleEdge circle;
    if (edge.typeCode == EntityTypePolyline || edge.typeCode == EntityTypeLine) {
        const std::vector<mmPoint> w = edgeChain(edge, true);
        const int m = static_cast<int>(w.size());
        for (int i = 0; i + 1 < n; ++i) {
            const mmPoint& A0 = v[static_cast<std::size_t>(i)];
            const mmPoint& A1 = v[static_cast<std::size_t>(i + 1)];
            for (int j = 0; j + 1 < m; ++j) {
                const mmPoint& B0 = w[static_cast<std::size_t>(j)];
                const mmPoint& B1 = w[static_cast<std::size_t>(j + 1)];
                const double d = (B1.y - B0.y) * (A1.x - A0.x) - (B1.x - B0.x) * (A1.y - A0.y);
                if (d == 0.0)
                    continue;
                const double u = ((A0.y - B0.y) * (A1.x - A0.x) - (A0.x - B0.x) * (A1.y - A0.y)) / d;
                const double t = ((A0.y - B0.y) * (B1.x - B0.x) - (A0.x - B0.x) * (B1.y - B0.y)) / d;
                if (u < -0.01 || u > 1.01 || t < -0.01 || t > 1.01)
                    continue;
                const mmPoint x = cutPoint(A0, A1, A0.x + t * (A1.x - A0.x), A0.y + t * (A1.y - A0.y), keepZ);
                offerPolylineCut(cuts, at, i, fractionAlong(A0, A1, x), x);
            }
        }
    } else if (circleEdge(edge, circle)) {
        for (int i = 0; i + 1 < n; ++i) {
            const mmPoint& A0 = v[static_cast<std::size_t>(i)];
            const mmPoint& A1 = v[static_cast<std::size_t>(i + 1)];
            mmPoint p[2];
            if (!intersectLineCircle(A0, A1, circle.centre, circle.radius, p[0], p[1]))
                continue;
            for (const mmPoint& q : p) {
                if (!isPointOnSegment2D(q, A0, A1))
                    continue;
                if (circle.isArc && !isPointWithinArcAngles(q, circle.centre, circle.start, circle.end, false))
                    continue;
                const mmPoint x = cutPoint(A0, A1, q.x, q.y, keepZ);
                offerPolylineCut(cuts, at, i, fractionAlong(A0, A1, x), x);
            }
        }
    } else if (edge.typeCode == EntityTypeSpline) {
        auto& spline = static_cast<mmSpline&>(edge);
        if (!prepareSplineForCuts(spline)) {
            warn(message, NotRegularWarning);
            return false;
        }
        const mmPointList own = pointList(edgeChain(trimmed, false));
        std::vector<double> params, fractions;
        std::vector<int> indices;
        for (const BezierSegment& span : splineBezierSpans(spline))
            intersectBezierPolyline(span, own, params, fractions, indices);
        for (std::size_t k = 0; k < indices.size(); ++k) {
            const int h = indices[k];
            if (h < 0 || h + 1 >= own.count)
                continue;
            const mmPoint& A0 = own[h];
            const mmPoint& A1 = own[h + 1];
            const double g = fractions[k];
            const mmPoint x = cutPoint(A0, A1, A0.x + g * (A1.x - A0.x), A0.y + g * (A1.y - A0.y), keepZ);
            offerPolylineCut(cuts, at, h, g, x);
        }
    }
    return cuts.hasBefore() || cuts.hasAfter();
}

void findArcTrimCuts(const mmArc& trimmed, bool isCircle, mmObject& edge, const mmPoint& pick, TrimCuts& cuts,
                     TrimMessage* message)
{
    if (trimmed.vertices.count < 1)
        return;
    const mmPoint c = trimmed.vertices[0];
    const double r = trimmed.radius;
    const double e0 = angleOf(pointTowards2D(pick, c, static_cast<float>(r)), c);

    CircleEdge circle;
    if (edge.typeCode == EntityTypePolyline || edge.typeCode == EntityTypeLine) {
        const std::vector<mmPoint> w = edgeChain(edge, true);
        for (std::size_t j = 0; j + 1 < w.size(); ++j) {
            const mmPoint& B0 = w[j];
            const mmPoint& B1 = w[j + 1];
            mmPoint p[2];
            if (!intersectLineCircle(B0, B1, c, r, p[0], p[1]))
                continue;
            const mmPoint* counting[2];
            int count = 0;
            for (const mmPoint& q : p) {
                if (!isPointOnSegment2D(q, B0, B1))
                    continue;
                if (!isCircle && !isPointWithinArcAngles(q, c, trimmed.startAngle, trimmed.endAngle, false))
                    continue;
                counting[count++] = &q;
            }
            offerArcPair(cuts, e0, c, counting, count);
        }
    } else if (circleEdge(edge, circle)) {
        mmPoint p[2];
        if (!intersectCircleCircle(c, r, circle.centre, circle.radius, p[0], p[1]))
            return;
        const mmPoint* counting[2];
        int count = 0;
        for (const mmPoint& q : p) {
            if (q.x == kNoIntersection && q.y == kNoIntersection)
                continue;
            if (!isPointWithinArcAngles(q, c, trimmed.startAngle, trimmed.endAngle, false))
                continue;
            if (circle.isArc && !isPointWithinArcAngles(q, circle.centre, circle.start, circle.end, false))
                continue;
            counting[count++] = &q;
        }
        offerArcPair(cuts, e0, c, counting, count);
    } else if (edge.typeCode == EntityTypeSpline) {
        auto& spline = static_cast<mmSpline&>(edge);
        if (!prepareSplineForCuts(spline)) {
            warn(message, NotRegularWarning);
            return;
        }
        std::vector<double> params, angles;
        for (const BezierSegment& span : splineBezierSpans(spline))
            intersectBezierArc(span, trimmed, params, angles);
        for (double a : angles)
            offerArcCut(cuts, e0, a * 180.0 / kPi);
    }
}

bool findSplineTrimCuts(mmSpline& trimmed, mmObject& edge, const mmPoint& pick, TrimCuts& cuts,
                        TrimMessage* message)
{
    if (!prepareSplineForCuts(trimmed)) {
        warn(message, NotRegularWarning);
        return false;
    }
    const std::vector<BezierSegment> spans = splineBezierSpans(trimmed);
    std::vector<BezierSegment> edgeSpans;
    bool edgeRegular = true;
    if (edge.typeCode == EntityTypeSpline) {
        auto& edgeSpline = static_cast<mmSpline&>(edge);
        edgeRegular = prepareSplineForCuts(edgeSpline);
        if (edgeRegular)
            edgeSpans = splineBezierSpans(edgeSpline);
    }
    std::vector<mmPoint> edgePoints;
    if (edge.typeCode == EntityTypePolyline || edge.typeCode == EntityTypeLine)
        edgePoints = edgeChain(edge, false);
    const mmPointList edgeList = pointList(edgePoints);
    std::optional<mmArc> edgeArc;
    if (edge.typeCode == EntityTypeCircle && edge.vertices.count > 0) {
        edgeArc = circleAsArc(edge);
        edgeArc->updateGrips();
        edgeArc->updateExtent();
    }

    std::vector<double> collected;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const double lo = trimmed.knots[k + 3];
        const double hi = trimmed.knots[k + 4];
        std::vector<double> params;
        if (edge.typeCode == EntityTypePolyline || edge.typeCode == EntityTypeLine) {
            std::vector<double> fractions;
            std::vector<int> indices;
            intersectBezierPolyline(spans[k], edgeList, params, fractions, indices);
        } else if (edge.typeCode == EntityTypeCircle && edgeArc) {
            std::vector<double> angles;
            intersectBezierArc(spans[k], *edgeArc, params, angles);
        } else if (edge.typeCode == EntityTypeArc && edge.vertices.count > 0) {
            std::vector<double> angles;
            intersectBezierArc(spans[k], static_cast<const mmArc&>(edge), params, angles);
        } else if (edge.typeCode == EntityTypeSpline) {
            if (!edgeRegular) {
                warn(message, EdgeNotRegularWarning);
                continue;
            }
            for (const BezierSegment& edgeSpan : edgeSpans) {
                std::vector<double> other;
                std::vector<TvDbSegment> chordsA, chordsB;
                if (intersectBezierBezier(spans[k], edgeSpan, params, other, chordsA, chordsB))
                    break;
            }
        }
        for (double s : params)
            collected.push_back(lo + (hi - lo) * s);
    }
    if (collected.empty())
        return false;

    double u = 0.0;
    mmPoint nearest;
    closestPointOnSpline(trimmed, mmPoint(pick.x - splineOffsetX(trimmed), pick.y - splineOffsetY(trimmed), 0.0), u,
                         nearest);
    bool moved = false;
    for (std::size_t k = 0; k < collected.size(); ++k) {
        const double p = collected[k];
        if (p < u && p > cuts.beforeValue) {
            cuts.beforeValue = p;
            cuts.beforeIndex = static_cast<int>(k);
            moved = true;
        }
        if (p > u && p < cuts.afterValue) {
            cuts.afterValue = p;
            cuts.afterIndex = static_cast<int>(k);
            moved = true;
        }
    }
    return moved;
}
