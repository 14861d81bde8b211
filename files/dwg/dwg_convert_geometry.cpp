/*
 * Builds lines, points, circles, arcs, polylines and splines from decoded DWG data. The builders
 * for flat entities mirror x when the extrusion points straight down, and all but the spline's end
 * in finish, which copies the attributes and then brings grips and extent up to date. Both
 * polyline builders pass their widths through keepWidths first. Nothing is added to the drawing
 * here: the caller gets the entity, or null for a spline whose degree is out of range.
 */
#include "dwg_convert_builders.h"

#include "angle_units.h"
#include "dwg_chain.h"
#include "dxf_record_common.h"
#include "pooled_entity.h"

#include "arc.h"
#include "circle.h"
#include "line.h"
#include "point_entity.h"
#include "polyline.h"
#include "spline.h"

#include <algorithm>
#include <cmath>

namespace {

// An extrusion straight down: the entity's own x axis points along -x.
bool mirrored(const DwgPoint3& extrusion)
{
    // Only an exact -1 counts; with other extrusions the coordinates are used unchanged. In the
    // mirrored plane the point (3, 2) lies at (-3, 2) in the drawing.
    return extrusion.z == -1.0;
}

EntityPtr finish(EntityPtr entity, const mmObject& attributes)
{
    // Grips and extent are computed from the geometry, so a builder must have set its points,
    // radius, angles and bulges before it calls this.
    entity->copyFrom(attributes);
    entity->refreshGrips();
    entity->updateExtent();
    return entity;
}

// Widths all 0 are no widths: the polyline then holds none.
void keepWidths(PolylineWidths& widths, mmPolyline& polyline)
{
    const auto zero = [](double w) { return w == 0.0; };
    // A single width other than 0 keeps both lists whole, so that index i still belongs to vertex
    // i. The constant width is not touched, and empty lists pass the test harmlessly.
    if (std::all_of(widths.start.begin(), widths.start.end(), zero) &&
        std::all_of(widths.end.begin(), widths.end.end(), zero)) {
        widths.start.clear();
        widths.end.clear();
    }
    polyline.widths.set(widths);
}

} // namespace

EntityPtr buildDwgLine(const DwgLine& line, const mmObject& attributes)
{
    // No extrusion is passed in, because the ends of a LINE are stored in world coordinates.
    auto entity = makePooledEntity<mmLine>();
    entity->vertices.append(mmPoint(line.start.x, line.start.y, line.start.z));
    entity->vertices.append(mmPoint(line.end.x, line.end.y, line.end.z));
    return finish(entity, attributes);
}

EntityPtr buildDwgPoint(const DwgPointEntity& point, const mmObject& attributes)
{
    auto entity = makePooledEntity<mmPointObj>();
    entity->addPoint(mmPoint(point.point.x, point.point.y, point.point.z));
    return finish(entity, attributes);
}

EntityPtr buildDwgCircle(const DwgCircle& circle, const DwgPoint3& extrusion,
                         const mmObject& attributes)
{
    auto entity = makePooledEntity<mmCircle>();
    // Mirrored, the plane's z axis points down as well.
    const double sign = mirrored(extrusion) ? -1.0 : 1.0;
    // Mirrored, a centre of (3, 2, 5) goes to (-3, 2, -5); y keeps its sign.
    entity->addPoint(mmPoint(sign * circle.centre.x, circle.centre.y, sign * circle.centre.z));
    entity->radius = circle.radius;
    return finish(entity, attributes);
}

EntityPtr buildDwgArc(const DwgArc& arc, const DwgPoint3& extrusion, const mmObject& attributes)
{
    auto entity = makePooledEntity<mmArc>();
    entity->radius = arc.radius;
    if (mirrored(extrusion)) {
        // Mirroring in x turns the arc's direction: it now runs
        // counter-clockwise from the image of its end to that of its start.
        entity->addPoint(mmPoint(-arc.centre.x, arc.centre.y, -arc.centre.z));
        // An arc from 0 to 90 degrees becomes one from 90 to 180. The angles are not brought into
        // a range here: an end of 270 gives a start of -90.
        entity->startAngle = 180.0 - degrees(arc.endAngle);
        entity->endAngle = 180.0 - degrees(arc.startAngle);
    } else {
        entity->addPoint(mmPoint(arc.centre.x, arc.centre.y, arc.centre.z));
        entity->startAngle = degrees(arc.startAngle);
        entity->endAngle = degrees(arc.endAngle);
    }
    // True in both cases, since the swap above keeps the mirrored arc counter-clockwise.
    entity->direction = true;
    return finish(entity, attributes);
}

EntityPtr buildDwgLwPolyline(const DwgLwPolyline& polyline, const DwgPoint3& extrusion,
                             const mmObject& attributes)
{
    auto entity = makePooledEntity<mmPolyline>();
    const bool flip = mirrored(extrusion);
    for (std::size_t i = 0; i < polyline.points.size(); ++i) {
        const DwgPoint2& p = polyline.points[i];
        // Points beyond the end of the bulge list get 0, a straight segment, so there is one bulge
        // for each point. A bulge of 0 is not negated, which avoids -0.0.
        const double bulge = i < polyline.bulges.size() ? polyline.bulges[i] : 0.0;
        // A mirrored arc bends the other way.
        entity->bulges.push_back(flip && bulge != 0.0 ? -bulge : bulge);
        entity->addPoint(mmPoint(flip ? -p.x : p.x, p.y, polyline.elevation));
    }
    entity->closed = (polyline.flags & 512) != 0;
    PolylineWidths widths;
    widths.constant = polyline.constantWidth;
    // Widths come per vertex or not at all.
    if (polyline.widths.size() == polyline.points.size()) {
        // In each pair x is the width at the start of the segment and y the width at its end.
        widths.start.reserve(polyline.widths.size());
        widths.end.reserve(polyline.widths.size());
        for (const DwgPoint2& width : polyline.widths) {
            widths.start.push_back(width.x);
            widths.end.push_back(width.y);
        }
    }
    keepWidths(widths, *entity);
    return finish(entity, attributes);
}

EntityPtr buildDwgPolyline2D(const DwgDrawing& dwg, const DwgPolyline2D& polyline,
                             const DwgPoint3& extrusion, const mmObject& attributes)
{
    auto entity = makePooledEntity<mmPolyline>();
    const bool flip = mirrored(extrusion);
    PolylineWidths widths;
    // The owned records may include others than 2D vertices, which are skipped whole. Bulge, point
    // and both widths are pushed in the same pass, so the lists stay in step.
    for (const DwgObject* object : dwgOwnedEntities(dwg, polyline.firstVertex, polyline.lastVertex,
                                                    polyline.ownedVertices)) {
        const DwgVertex2D* vertex = object->type == DwgTypeVertex2d ? object->as<DwgVertex2D>() : nullptr;
        if (!vertex)
            continue;
        entity->bulges.push_back(flip && vertex->bulge != 0.0 ? -vertex->bulge : vertex->bulge);
        entity->addPoint(mmPoint(flip ? -vertex->point.x : vertex->point.x, vertex->point.y, polyline.elevation));
        // The header's widths are those of every vertex that gives none.
        const bool own = vertex->startWidth != 0.0 || vertex->endWidth != 0.0;
        // One width other than 0 makes both the vertex's own. With header widths 2 and 2, a vertex
        // with 0 and 3 keeps its taper, while one with 0 and 0 gets 2 and 2.
        widths.start.push_back(own ? vertex->startWidth : polyline.startWidth);
        widths.end.push_back(own ? vertex->endWidth : polyline.endWidth);
    }
    entity->closed = (polyline.flags & 1) != 0;
    entity->linetypeGeneration = (polyline.flags & 128) != 0;
    // Tells this polyline, made of separate vertex records, from one built by buildDwgLwPolyline,
    // which leaves the mark unset.
    entity->heavyRecord = true;
    keepWidths(widths, *entity);
    return finish(entity, attributes);
}

EntityPtr buildDwgSpline(const DwgSpline& spline, const mmObject& attributes, double offsetX,
                         double offsetY)
{
    const int degree = spline.degree;
    if (degree < 1 || degree > maxDxfSplineDegree)
        return nullptr;
    auto entity = makePooledEntity<mmSpline>();
    entity->setOffset(offsetX, offsetY);
    entity->copyFrom(attributes);
    // The order is one more than the degree: 4 for a cubic.
    entity->order = degree + 1;
    // Bit 1 is closed and bit 2 periodic, so a spline that is both gets 3.
    entity->fileFlags = (spline.closed ? 1 : 0) | (spline.periodic ? 2 : 0);
    entity->fitTolerance = spline.fitTolerance;
    entity->knotTolerance = spline.knotTolerance;
    entity->controlPointTolerance = spline.controlTolerance;
    // A flat list of three numbers for each point. The offset comes off x and y only: with offsetX
    // at 1000, an x of 1005 is held as 5.
    entity->controlPoints.reserve(spline.controlPoints.size() * 3);
    for (const DwgPoint3& p : spline.controlPoints)
        entity->controlPoints.insert(entity->controlPoints.end(), {p.x - offsetX, p.y - offsetY, p.z});
    entity->takeFileKnots(spline.knots);
    // Weights are kept only when there is one for each control point and at least one is not 1.
    // Equal weights of 1 change nothing in the curve, so the list then stays empty.
    if (spline.weights.size() == spline.controlPoints.size() &&
        std::any_of(spline.weights.begin(), spline.weights.end(), [](double w) { return w != 1.0; }))
        entity->weights = spline.weights;
    entity->startTangent = Vector3D(spline.beginTangent.x, spline.beginTangent.y, spline.beginTangent.z);
    entity->endTangent = Vector3D(spline.endTangent.x, spline.endTangent.y, spline.endTangent.z);
    // Unlike the control points above, the fit points are handed over in the file's coordinates;
    // the entity was given the offset by setOffset.
    mmPointList fitPoints;
    for (const DwgPoint3& p : spline.fitPoints)
        fitPoints.append(mmPoint(p.x, p.y, p.z));
    entity->takeFileCurve(fitPoints);
    // Without knots the file means the cubic its program fits through the
    // fit points, whose knots run over their chord length: the save writes
    // them so (the curve's domain is 0..1 here, the same curve).
    if (spline.knots.empty() && !entity->knots.empty()) {
        // Sums the straight distances between neighbouring fit points: (0, 0, 0), (3, 4, 0) and
        // (3, 4, 12) give 5 + 12 = 17, which becomes knotEnd.
        double chord = 0.0;
        for (std::size_t i = 1; i < spline.fitPoints.size(); ++i) {
            const DwgPoint3& a = spline.fitPoints[i - 1];
            const DwgPoint3& b = spline.fitPoints[i];
            chord += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        }
        // Fit points that all coincide give 0, and huge coordinates may overflow to infinity.
        // Neither can serve as a knot range, so knotEnd then keeps its value.
        if (chord > 0.0 && std::isfinite(chord))
            entity->knotEnd = chord;
    }
    return entity;
}
