#include "dxf_entity_builders.h"

#include "angle_units.h"
#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "line.h"
#include "object_axes.h"
#include "point_entity.h"
#include "pooled_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "poly_mesh.h"
#include "spline.h"

#include <algorithm>
#include <utility>

namespace {

// The vertices with their bulges, and whether they close; a planar
// polyline puts every vertex at its elevation (chosen at compile time: the
// walk runs over every vertex of a file). A polyline keeps a bulge and two
// grips per vertex.
template <bool Planar>
void takeVertices(const DxfPolylineData& d, mmPolyline& polyline)
{
    const std::size_t n = d.vertices.size();
    polyline.vertices.points.reserve(n);
    polyline.grips.points.reserve(2 * n);
    polyline.bulges.reserve(n);
    for (const DxfVertex& v : d.vertices) {
        polyline.bulges.push_back(v.bulge);
        polyline.addPoint(mmPoint(v.x, v.y, Planar ? d.elevation : v.z));
    }
    polyline.closed = (d.flags & 1) != 0;
}

void finish(mmObject& entity)
{
    entity.refreshGrips();
    entity.updateExtent();
}

EntityPtr buildLine(const DxfLineData& d)
{
    auto line = makePooledEntity<mmLine>();
    line->vertices.points.reserve(2);
    line->vertices.append(mmPoint(d.startX, d.startY, d.startZ));
    line->vertices.append(mmPoint(d.endX, d.endY, d.endZ));
    return line;
}

EntityPtr buildPoint(const DxfPointData& d)
{
    auto point = makePooledEntity<mmPointObj>();
    point->addPoint(mmPoint(d.x, d.y, d.z));
    return point;
}

EntityPtr buildCircle(const DxfCircleData& d)
{
    auto circle = makePooledEntity<mmCircle>();
    circle->addPoint(mmPoint(d.centreX, d.centreY, d.centreZ));
    circle->radius = d.radius;
    return circle;
}

EntityPtr buildArc(const DxfArcData& d)
{
    auto arc = makePooledEntity<mmArc>();
    arc->addPoint(mmPoint(d.centreX, d.centreY, d.centreZ));
    arc->radius = d.radius;
    arc->startAngle = d.startAngle;
    arc->endAngle = d.endAngle;
    arc->direction = true;
    return arc;
}

EntityPtr buildEllipse(const DxfEllipseData& d, const mmObject& attributes)
{
    // Without a major axis it has neither size nor direction.
    if (d.majorX == 0.0 && d.majorY == 0.0)
        return nullptr;
    auto ellipse = makePooledEntity<mmEllipse>();
    ellipse->copyFrom(attributes);
    ellipse->addPoint(mmPoint(d.centreX, d.centreY, d.centreZ));
    ellipse->setMajorAxis(d.majorX, d.majorY);
    ellipse->minorRadius = d.ratio * ellipse->majorRadius;
    finish(*ellipse);
    ellipse->startAngle = d.startParameter * degreesPerRadian;
    ellipse->endAngle = d.endParameter * degreesPerRadian;
    return ellipse;
}

// A polyface keeps its faces, a polygon mesh its grid size and closed flags.
EntityPtr buildPolyMesh(const DxfPolylineData& d)
{
    auto mesh = makePooledEntity<mmPolyMesh>();
    const bool polyface = (d.flags & mmPolyMesh::FlagPolyface) != 0;
    mesh->meshFlags = d.flags;
    mesh->vertexFlags = d.vertexFlags;
    mesh->vertices.points.reserve(d.vertices.size());
    for (const DxfVertex& v : d.vertices)
        mesh->addPoint(mmPoint(v.x, v.y, v.z));
    if (polyface) {
        mesh->faces.reserve(d.faces.size());
        for (const auto& corners : d.faces)
            mesh->faces.push_back(MeshFace{corners});
    } else {
        mesh->mCount = d.meshM;
        mesh->nCount = d.meshN;
        mesh->mDensity = d.densityM;
        mesh->nDensity = d.densityN;
        mesh->surfaceType = d.surfaceType;
    }
    mesh->updateEdges();
    return mesh;
}

// The widths and linetype generation flag a file gives a 2D polyline.
void takeWidths(const DxfPolylineData& d, mmPolyline& polyline)
{
    polyline.linetypeGeneration = (d.flags & 128) != 0;
    PolylineWidths widths;
    widths.constant = d.constantWidth;
    for (const DxfVertex& v : d.vertices) {
        if (v.startWidth != 0.0 || v.endWidth != 0.0) {
            widths.start.reserve(d.vertices.size());
            widths.end.reserve(d.vertices.size());
            for (const DxfVertex& each : d.vertices) {
                widths.start.push_back(each.startWidth);
                widths.end.push_back(each.endWidth);
            }
            break;
        }
    }
    polyline.widths.set(widths);
}

// A 2D polyline; heavyRecord: read from a POLYLINE, not an LWPOLYLINE.
EntityPtr buildPlanarPolyline(const DxfPolylineData& d, bool heavyRecord)
{
    auto polyline = makePooledEntity<mmPolyline>();
    takeVertices<true>(d, *polyline);
    polyline->heavyRecord = heavyRecord;
    takeWidths(d, *polyline);
    return polyline;
}

EntityPtr buildPlanarOrSpacePolyline(const DxfPolylineData& d)
{
    // Without the 3D, mesh and face flags the POLYLINE is planar, arcs and
    // all: it becomes a 2D polyline, its elevation the z of every vertex.
    if ((d.flags & (8 | 16 | 64)) == 0)
        return buildPlanarPolyline(d, true);
    if (d.flags & (mmPolyMesh::FlagGrid | mmPolyMesh::FlagPolyface))
        return buildPolyMesh(d);
    auto polyline = makePooledEntity<mm3DPolyline>();
    takeVertices<false>(d, *polyline);
    return polyline;
}

// A spline-fit polyline draws its curve: the vertices of its frame (flagged
// 16) are kept for the file, not drawn. A curve-fit one draws every vertex
// and keeps which ones the fit added.
EntityPtr buildFittedPolyline(const DxfPolylineData& d)
{
    constexpr int frameVertexFlag = 16;
    const bool splineFit = (d.flags & 4) != 0;
    DxfPolylineData drawn = d;
    drawn.vertices.clear();
    PolylineFit fit;
    fit.flags = static_cast<std::int16_t>(d.flags & (splineFit ? 4 : 2));
    if (splineFit)
        fit.curveType = static_cast<std::int16_t>(d.surfaceType);
    bool anyFlag = false;
    for (std::size_t i = 0; i < d.vertices.size(); ++i) {
        const DxfVertex& v = d.vertices[i];
        const std::uint8_t flags = d.vertexFlags[i];
        if (splineFit && (flags & frameVertexFlag)) {
            fit.frame.emplace_back(v.x, v.y, (d.flags & 8) ? v.z : d.elevation);
            continue;
        }
        drawn.vertices.push_back(v);
        // Only the fit's own flag: the others follow from the polyline's.
        fit.vertexFlags.push_back(static_cast<std::uint8_t>(splineFit ? 0 : flags & 1));
        anyFlag = anyFlag || fit.vertexFlags.back() != 0;
    }
    if (!anyFlag)
        fit.vertexFlags.clear();
    auto entity = buildPlanarOrSpacePolyline(drawn);
    auto& polyline = static_cast<mmPolyline&>(*entity);
    const PolylineWidths* kept = polyline.widths.get();
    PolylineWidths withFit = kept ? *kept : PolylineWidths{};
    withFit.fit = std::move(fit);
    polyline.widths.set(withFit);
    return entity;
}

EntityPtr buildPolyline(const DxfPolylineData& d)
{
    const bool fitted = (d.flags & (2 | 4)) != 0 && (d.flags & (16 | 64)) == 0;
    if (fitted && d.vertexFlags.size() == d.vertices.size())
        return buildFittedPolyline(d);
    return buildPlanarOrSpacePolyline(d);
}

// A 3DFACE is a polyface of one face; a corner's negative number hides the
// edge that starts at it.
EntityPtr buildFace(const DxfFaceData& d)
{
    auto mesh = makePooledEntity<mmPolyMesh>();
    mesh->meshFlags = mmPolyMesh::FlagPolyface;
    mesh->singleFace = true;
    MeshFace face;
    for (int i = 0; i < 4; ++i) {
        mesh->addPoint(mmPoint(d.x[i], d.y[i], d.z[i]));
        face.corners[static_cast<std::size_t>(i)] = (d.edgeFlags & (1 << i)) ? -(i + 1) : i + 1;
    }
    mesh->faces.push_back(face);
    mesh->updateEdges();
    return mesh;
}

// A SOLID or TRACE gives its corners in object coordinates; the drawing
// holds them in world ones and keeps the plane for the save.
EntityPtr buildFilledFace(const DxfEntityRecord& record, const DxfFaceData& d)
{
    const ObjectAxes axes = ObjectAxes::of(record.extrusion);
    mmPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        const int from = i == 3 && !d.fourthGiven ? 2 : i;
        const AxisVector p = axes.point(d.x[from], d.y[from], d.z[from]);
        corners[i] = mmPoint(p.x, p.y, p.z);
    }
    auto face = makeFilledFace(record.kind == DxfKindTrace ? mmPolyMesh::FilledTrace : mmPolyMesh::FilledSolid, corners);
    face->thickness = d.thickness;
    face->extrusion = {record.extrusion[0], record.extrusion[1], record.extrusion[2]};
    return face;
}

EntityPtr buildSpline(const DxfSplineData& d, const mmObject& attributes,
                      const DxfBuildSettings& settings)
{
    // Knots that fit no curve of its control points, and too few fit points
    // to make one from, leave nothing a save could write.
    if (d.degree < 1 || d.degree > maxDxfSplineDegree || (!d.curveGiven() && d.fitPointCount() < 2))
        return nullptr;
    auto spline = makePooledEntity<mmSpline>();
    spline->copyFrom(attributes);
    // The curve is held less the view's offset, so far-away drawings keep
    // their precision in the tessellation.
    spline->setOffset(settings.offsetX, settings.offsetY);
    spline->order = d.degree + 1;
    spline->fileFlags = d.flags;
    spline->fitTolerance = d.fitTolerance;
    spline->knotTolerance = d.knotTolerance;
    spline->controlPointTolerance = d.controlPointTolerance;
    spline->controlPoints.reserve(d.controlPoints.size());
    for (std::size_t i = 0; i + 2 < d.controlPoints.size(); i += 3) {
        spline->controlPoints.push_back(d.controlPoints[i] - settings.offsetX);
        spline->controlPoints.push_back(d.controlPoints[i + 1] - settings.offsetY);
        spline->controlPoints.push_back(d.controlPoints[i + 2]);
    }
    spline->takeFileKnots(d.knots);
    if (d.weights.size() == spline->controlPoints.size() / 3 &&
        std::any_of(d.weights.begin(), d.weights.end(), [](double w) { return w != 1.0; }))
        spline->weights = d.weights;
    spline->startTangent = Vector3D(d.startTangent[0], d.startTangent[1], d.startTangent[2]);
    spline->endTangent = Vector3D(d.endTangent[0], d.endTangent[1], d.endTangent[2]);

    mmPointList fitPoints;
    for (std::size_t i = 0; i + 2 < d.fitPoints.size(); i += 3)
        fitPoints.append(mmPoint(d.fitPoints[i], d.fitPoints[i + 1], d.fitPoints[i + 2]));
    spline->takeFileCurve(fitPoints);
    return spline;
}

} // namespace

EntityPtr buildDxfGeometryEntity(const DxfEntityRecord& record, const DxfGeometry& geometry,
                                 const mmObject& attributes, const DxfBuildSettings& settings)
{
    EntityPtr entity;
    switch (record.kind) {
    case DxfKindLine: entity = buildLine(geometry.line); break;
    case DxfKindPoint: entity = buildPoint(geometry.point); break;
    case DxfKindCircle: entity = buildCircle(geometry.circle); break;
    case DxfKindArc: entity = buildArc(geometry.arc); break;
    case DxfKindEllipse: entity = buildEllipse(geometry.ellipse, attributes); break;
    case DxfKindSpline: entity = buildSpline(geometry.spline, attributes, settings); break;
    case DxfKindPolyline: entity = buildPolyline(geometry.polyline); break;
    case DxfKindLwPolyline: entity = buildPlanarPolyline(geometry.polyline, false); break;
    case DxfKind3DFace: entity = buildFace(geometry.face); break;
    case DxfKindSolid:
    case DxfKindTrace: entity = buildFilledFace(record, geometry.face); break;
    default: return nullptr;
    }
    if (!entity)
        return nullptr;
    entity->copyFrom(attributes);
    finish(*entity);
    return entity;
}
