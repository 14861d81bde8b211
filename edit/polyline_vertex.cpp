/*
 * Adds or removes a polyline vertex, or adds a spline knot, at the place nearest a given point.
 * The polyline edits find the nearest segment on the vertex ring, then change vertices and bulges
 * at the same index so the two lists stay in step. After a change, grips and extent are rebuilt
 * before the modules are told.
 */
#include "polyline_vertex.h"

#include "distance.h"
#include "edit_support.h"
#include "entity_types.h"
#include "module_events.h"
#include "polyline.h"
#include "spline.h"
#include "spline_algorithms.h"
#include "spline_spans.h"

#include <vector>

namespace {

bool isPolyline(const mmObject& e)
{
    return e.typeCode == EntityTypePolyline || e.typeCode == EntityType3DPolyline;
}

} // namespace

bool addPolylineVertex(mmObject& entity, const mmPoint& p)
{
    if (entity.extensionCreated || !isPolyline(entity))
        return false;
    auto& polyline = static_cast<mmPolyline&>(entity);
    const std::vector<mmPoint> v = vertexRing(polyline);
    double fraction = 0.0;
    mmPoint q;
    const int k = nearestPolylineSegment(p, v.data(), static_cast<int>(v.size()), fraction, q);
    if (k < 0)
        return false;
    if (entity.typeCode == EntityTypePolyline)
        q.z = 0.0;
    // Done while the vertex count is still the old one, so that position k + 1 is valid in the
    // bulges too. On the closing segment of 4 vertices k is 3, and the new vertex goes to the end
    // at 4.
    polyline.bulges = bulgesPerVertex(polyline);
    polyline.vertices.insertAt(q, k + 1);
    polyline.bulges.insert(polyline.bulges.begin() + (k + 1), 0.0);
    polyline.updateGrips();
    polyline.updateExtent();
    fireObjectModified(polyline.id);
    return true;
}

bool removePolylineVertex(mmObject& entity, const mmPoint& p)
{
    if (entity.extensionCreated || !isPolyline(entity))
        return false;
    auto& polyline = static_cast<mmPolyline&>(entity);
    const std::vector<mmPoint> v = vertexRing(polyline);
    double fraction = 0.0;
    mmPoint q;
    const int k = nearestPolylineSegment(p, v.data(), static_cast<int>(v.size()), fraction, q);
    if (k < 0)
        return false;
    int j = fraction >= 0.5 ? k + 1 : k;
    // With 4 vertices, the far half of the closing segment gives k = 3 and j = 4, which is vertex
    // 0 again.
    if (polyline.closed && j == polyline.vertices.count)
        j = 0;
    if (j >= polyline.vertices.count)
        return false;
    polyline.bulges = bulgesPerVertex(polyline);
    polyline.vertices.removeAt(j, 1);
    polyline.bulges.erase(polyline.bulges.begin() + j);
    polyline.grips = mmPointList();
    polyline.updateGrips();
    polyline.updateExtent();
    fireObjectModified(polyline.id);
    return true;
}

bool addSplineVertex(mmObject& entity, const mmPoint& p)
{
    if (entity.extensionCreated || entity.typeCode != EntityTypeSpline)
        return false;
    auto& spline = static_cast<mmSpline&>(entity);
    // The spline's offset is taken off the point first, as the search runs in the spline's own
    // coordinates.
    const double u =
        spline.closestParameter(mmPoint(p.x - splineOffsetX(spline), p.y - splineOffsetY(spline), 0.0));
    if (!insertKnot(spline, static_cast<float>(u)))
        return false;
    spline.tessellate();
    spline.updateGrips();
    spline.updateExtent();
    fireObjectModified(spline.id);
    return true;
}
