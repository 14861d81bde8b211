/*
 * Makes a parallel copy of one entity on the side of a given point and adds it to the view,
 * leaving the source unchanged. offsetEntity picks a builder by type code: polylines, lines and
 * round shapes are built directly, while ellipses and splines are described as point and tangent
 * functions with seed parameters, from which offsetSpline makes a spline. For lines, round shapes
 * and those curves a negative distance means "through the side point", and the real distance is
 * measured first. Builders set the geometry, then refresh grips and extent, and hand the copy to
 * addNewEntity last.
 */
#include "offset.h"

#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "line.h"
#include "offset_curves.h"
#include "polyline_offset.h"
#include "entity_types.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "spline.h"
#include "spline_spans.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

const wchar_t* const NotOffsetKind = L"Error: This kind of object cannot be offset!";
const wchar_t* const TooFarInside = L"Error: The offset distance is larger than the radius!";

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

// The source's widths on the copy's segments: each takes the widths of the
// segment it offsets, a bridge the width where it starts. The fit frame
// belongs to the source's outline and is not the copy's.
PolylineWidths offsetWidths(const mmPolyline& source, const PolylineOffsetResult& shape)
{
    const PolylineWidths* given = source.widths.get();
    if (!given)
        return {};
    PolylineWidths widths;
    widths.constant = given->constant;
    const std::size_t n = static_cast<std::size_t>(source.vertices.count);
    // Widths per vertex count only when both lists match the vertices; otherwise the copy gets the
    // constant width alone.
    if (given->start.size() != n || given->end.size() != n || n == 0)
        return widths;
    // Holds the width at which the last offset segment ended, for a bridge (a negative source
    // index) to carry on. With starts {1, 2}, ends {2, 3} and sources {0, -1, 1} the copy gets
    // starts {1, 2, 2} and ends {2, 2, 3}. Beginning with the first start covers a bridge that
    // comes first.
    double reached = given->start[0];
    for (int from : shape.sources) {
        if (from < 0) {
            widths.start.push_back(reached);
            widths.end.push_back(reached);
            continue;
        }
        // An index past the last vertex takes the last vertex's widths instead of reading beyond
        // the list.
        const std::size_t k = std::min(static_cast<std::size_t>(from), n - 1);
        widths.start.push_back(given->start[k]);
        widths.end.push_back(given->end[k]);
        reached = given->end[k];
    }
    return widths;
}

bool offsetPolyline(CMyView& view, const mmPolyline& source, double distance, const mmPoint& sidePoint,
                    EditOutcome* outcome)
{
    PolylineOffsetResult shape;
    if (!offsetPolylineShape(source, distance, sidePoint, shape)) {
        // A source with fewer than two vertices fails without a message, since its distance is not
        // the reason.
        if (outcome && source.vertices.count > 1)
            outcome->message = TooFarInside;
        return false;
    }
    auto copy = makePooledEntity<mmPolyline>();
    copy->assign(source);
    // assign brought the source's vertices along, so the list is emptied before the new outline is
    // appended.
    copy->vertices = mmPointList();
    // The copy lies in the source's plane.
    const double elevation = source.vertices.count > 0 ? source.vertices[0].z : 0.0;
    for (const mmPoint& p : shape.vertices)
        copy->vertices.append(mmPoint(p.x, p.y, elevation));
    copy->grips = mmPointList();
    // Bulges and widths are replaced together with the vertices, because the offset outline may
    // have a different number of segments.
    copy->bulges = shape.bulges;
    copy->widths.set(offsetWidths(source, shape));
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
}

// The side of the source the side point lies on (+1 left of its direction
// of travel), and for the through option the distance to it.
double signedDistance(const OffsetSource& source, double distance, const mmPoint& sidePoint)
{
    const double u = nearestSourceParameter(source, sidePoint);
    const mmPoint p = source.point(u);
    const mmPoint t = source.tangent(u);
    const double dx = sidePoint.x - p.x;
    const double dy = sidePoint.y - p.y;
    // A negative distance is replaced by the gap between the side point and the nearest point of
    // the curve.
    if (distance < 0.0)
        distance = std::hypot(dx, dy);
    // The sign of the cross product of the tangent and the way to the side point tells the side.
    // Tangent (1, 0) and offset (0, -3) give -3, so the distance turns negative; a side point on
    // the tangent line counts as left.
    return t.x * dy - t.y * dx < 0.0 ? -distance : distance;
}

// The copy is drawn by its fit points, or by its control points when
// byControlPoints.
bool addCurveOffset(CMyView& view, const mmObject& source, const OffsetSource& curve, double distance,
                    const mmPoint& sidePoint, EditOutcome* outcome, bool byControlPoints = false)
{
    const EntityHandle<mmSpline> copy = offsetSpline(curve, signedDistance(curve, distance, sidePoint));
    if (!copy)
        return false;
    copy->copyFrom(source);
    // The vertices must be final before the grips and the extent are worked out from the copy.
    if (byControlPoints)
        copy->controlPointsToVertices();
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
}

// Any spline, weighted or with knots beyond its domain, is offset on its
// exact curve. The copy of a spline drawn by control points is one too.
bool offsetSplineEntity(CMyView& view, const mmSpline& source, double distance, const mmPoint& sidePoint,
                        EditOutcome* outcome)
{
    if (source.controlPointCount() < 2)
        return false;
    // The shift goes into the points only; moving a curve does not turn its tangents.
    const double dx = splineOffsetX(source), dy = splineOffsetY(source);
    OffsetSource curve;
    // These functions hold references to source, dx and dy, so curve must not be used after this
    // call returns.
    curve.point = [&](double u) {
        const mmPoint p = source.pointAt(u);
        return mmPoint(p.x + dx, p.y + dy, p.z);
    };
    curve.tangent = [&](double u) { return mmPoint(source.derivativeX(u), source.derivativeY(u), 0.0); };
    // Every knot span is sampled at its ends and quarters.
    for (std::size_t k = 0; k + 1 < source.knots.size(); ++k) {
        // Clamping to 0..1 shrinks repeated knots and spans outside the domain to nothing, and
        // they give no seeds. A span from 0.5 to 1 gives 0.5, 0.625, 0.75 and 0.875; its end is
        // left to the span that follows.
        const double lo = std::clamp(source.knots[k], 0.0, 1.0), hi = std::clamp(source.knots[k + 1], 0.0, 1.0);
        if (hi > lo)
            for (double f : {0.0, 0.25, 0.5, 0.75})
                curve.seeds.push_back(lo + f * (hi - lo));
    }
    return addCurveOffset(view, source, curve, distance, sidePoint, outcome, !source.hasFitPoints);
}

bool offsetEllipse(CMyView& view, const mmEllipse& source, double distance, const mmPoint& sidePoint,
                   EditOutcome* outcome)
{
    if (source.vertices.count < 1)
        return false;
    const mmPoint c = source.vertices[0];
    const double a = source.majorRadius;
    const double b = source.minorRadius;
    const double theta = std::atan2(source.majorAxis.y, source.majorAxis.x);
    const double cs = std::cos(theta), sn = std::sin(theta);
    double from = source.startAngle * std::numbers::pi / 180.0;
    double to = source.endAngle * std::numbers::pi / 180.0;
    // The parameter must run upwards, so an end at or below the start gets a full turn: 270 to 90
    // degrees becomes 270 to 450, and equal angles become the whole ellipse.
    if (to <= from)
        to += 2.0 * std::numbers::pi;
    OffsetSource curve;
    curve.from = from;
    curve.to = to;
    // The point is found in the ellipse's own axes, then turned by theta and moved to the centre.
    curve.point = [=](double t) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return mmPoint(c.x + x * cs - y * sn, c.y + x * sn + y * cs, c.z);
    };
    // The derivative of the point above: the constant centre drops out and the length is not 1,
    // which is enough where only the direction's side counts.
    curve.tangent = [=](double t) {
        const double x = -a * std::sin(t), y = b * std::cos(t);
        return mmPoint(x * cs - y * sn, x * sn + y * cs, 0.0);
    };
    // Fifteen evenly spaced seeds inside the range; the ends themselves are given by from and to.
    for (int i = 1; i < 16; ++i)
        curve.seeds.push_back(from + (to - from) * i / 16.0);
    return addCurveOffset(view, source, curve, distance, sidePoint, outcome);
}

bool offsetLine(CMyView& view, const mmLine& source, double distance, const mmPoint& sidePoint, EditOutcome* outcome)
{
    const mmPoint p = source.vertices[0];
    const mmPoint q = source.vertices[1];
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    // Without a length there is no direction to offset from, and the division below would be by
    // zero.
    if (length <= 0.0)
        return false;
    // The unit normal to the left of the way from p to q.
    const Vec2 n{-(q.y - p.y) / length, (q.x - p.x) / length};
    // The signed distance of the side point from the endless line. For a line from (0, 0) to (10,
    // 0) and the point (3, -4) it is -4; a negative distance then becomes 4 and d becomes -4, so
    // the copy runs through the point.
    const double side = n.x * (sidePoint.x - p.x) + n.y * (sidePoint.y - p.y);
    if (distance < 0.0)
        distance = std::fabs(side);
    const double d = side < 0.0 ? -distance : distance;
    auto copy = makePooledEntity<mmLine>();
    mmLine::assign(*copy, source);
    copy->vertices[0] = mmPoint(p.x + n.x * d, p.y + n.y * d, p.z);
    copy->vertices[1] = mmPoint(q.x + n.x * d, q.y + n.y * d, q.z);
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
}

// A circle or arc: the same centre, the radius grown or shrunk towards the
// side point. A radius that would reach zero gives nothing.
bool offsetRound(CMyView& view, const mmObject& source, double radius, double distance, const mmPoint& sidePoint,
                 EditOutcome* outcome)
{
    if (source.vertices.count < 1)
        return false;
    const mmPoint c = source.vertices[0];
    const double fromCentre = std::hypot(sidePoint.x - c.x, sidePoint.y - c.y);
    // The gap to the curve makes the new radius equal to the side point's distance from the
    // centre: with radius 5, a point 8 away gives 5 + 3 and one 2 away gives 5 - 3.
    if (distance < 0.0)
        distance = std::fabs(fromCentre - radius);
    const double newRadius = fromCentre < radius ? radius - distance : radius + distance;
    // Written as a negation so that a radius that is not a number is refused too.
    if (!(newRadius > 0.0)) {
        if (outcome)
            outcome->message = TooFarInside;
        return false;
    }
    EntityPtr copy;
    if (source.typeCode == EntityTypeArc) {
        auto arc = makePooledEntity<mmArc>();
        arc->assign(static_cast<const mmArc&>(source));
        arc->radius = newRadius;
        const double a0 = arc->startAngle * std::numbers::pi / 180.0, a1 = arc->endAngle * std::numbers::pi / 180.0;
        // The sum halved is the middle of the arc while the end angle is not below the start: 350
        // to 370 degrees gives 360.
        const double am = (a0 + a1) / 2.0;
        // The vertices that came with assign still lie on the old radius, so they are rebuilt as
        // centre, start, middle and end; the angles stay the same.
        arc->vertices = mmPointList();
        arc->vertices.append(c);
        for (double angle : {a0, am, a1})
            arc->vertices.append(mmPoint(c.x + newRadius * std::cos(angle), c.y + newRadius * std::sin(angle), c.z));
        copy = arc;
    } else {
        auto circle = makePooledEntity<mmCircle>();
        circle->assign(source);
        circle->radius = newRadius;
        copy = circle;
    }
    copy->updateGrips();
    copy->updateExtent();
    return addNewEntity(view, copy, outcome);
}

} // namespace

bool offsetEntity(CMyView& view, mmObject& entity, double distance, const mmPoint& sidePoint, EditOutcome* outcome)
{
    // NaN is turned away here because it would pass the later tests for a negative distance
    // unnoticed.
    if (entity.extensionCreated || !view.activeSpace() || std::isnan(distance))
        return false;
    // Only a 2D polyline passes its builder's result on; the other kinds return false whether or
    // not a copy was added, so callers can't read success from the return value there.
    switch (entity.typeCode) {
    case EntityTypePolyline:
        return offsetPolyline(view, static_cast<const mmPolyline&>(entity), distance, sidePoint, outcome);
    case EntityType3DPolyline: {
        // The 3D polyline is offset through a temporary 2D one, freed at the end of this case, and
        // the copy added is a 2D polyline.
        const std::unique_ptr<mmPolyline> flat = temporaryPolyline(entity);
        offsetPolyline(view, *flat, distance, sidePoint, outcome);
        return false;
    }
    case EntityTypeSpline:
        offsetSplineEntity(view, static_cast<const mmSpline&>(entity), distance, sidePoint, outcome);
        return false;
    case EntityTypeLine:
        offsetLine(view, static_cast<const mmLine&>(entity), distance, sidePoint, outcome);
        return false;
    case EntityTypeCircle:
        offsetRound(view, entity, static_cast<const mmCircle&>(entity).radius, distance, sidePoint, outcome);
        return false;
    case EntityTypeArc:
        offsetRound(view, entity, static_cast<const mmArc&>(entity).radius, distance, sidePoint, outcome);
        return false;
    case EntityTypeEllipse:
        offsetEllipse(view, static_cast<const mmEllipse&>(entity), distance, sidePoint, outcome);
        return false;
    default:
        if (outcome)
            outcome->message = NotOffsetKind;
        return false;
    }
}
