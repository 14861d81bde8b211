#include "break_entity.h"

#include "distance.h"
#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "polyline.h"
#include "polyline3d.h"
#include "spline.h"
#include "spline_algorithms.h"
#include "spline_spans.h"

#include <memory>
#include <vector>

namespace {

bool breakPolyline(CMyView& view, const mmPolyline& polyline, const mmPoint& breakPoint, EditOutcome* outcome)
{
    const bool threeD = polyline.typeCode == EntityType3DPolyline;
    const std::vector<mmPoint> v = vertexRing(polyline);
    double fraction = 0.0;
    mmPoint x;
    const int w = nearestPolylineSegment(breakPoint, v.data(), static_cast<int>(v.size()), fraction, x);
    if (w < 0)
        return false;
    if (!threeD)
        x.z = 0.0;

    auto make = [&]() -> std::shared_ptr<mmPolyline> {
        std::shared_ptr<mmPolyline> piece =
            threeD ? std::make_shared<mm3DPolyline>() : std::make_shared<mmPolyline>();
        piece->assign(polyline);
        piece->bulges = bulgesPerVertex(polyline);
        return piece;
    };

    std::shared_ptr<mmPolyline> first = make();
    first->closed = false;
    first->vertices.truncate(w + 1);
    first->vertices.append(x);
    first->bulges.resize(static_cast<std::size_t>(w + 1));
    first->bulges.push_back(0.0);
    first->updateGrips();
    first->updateExtent();
    addNewEntity(view, first, outcome);

    std::shared_ptr<mmPolyline> second = make();
    if (second->closed && second->vertices.count > 0) {
        second->vertices.append(second->vertices[0]);
        second->bulges.push_back(0.0);
        second->closed = false;
    }
    second->vertices.removeAt(0, w + 1);
    second->bulges.erase(second->bulges.begin(), second->bulges.begin() + (w + 1));
    second->vertices.insertAt(x, 0);
    second->bulges.insert(second->bulges.begin(), 0.0);
    second->updateGrips();
    second->updateExtent();
    addNewEntity(view, second, outcome);
    return true;
}

bool breakSpline(CMyView& view, const mmSpline& spline, const mmPoint& breakPoint, EditOutcome* outcome)
{
    double u = 0.0;
    mmPoint nearest;
    const mmPoint local(breakPoint.x - splineOffsetX(spline), breakPoint.y - splineOffsetY(spline), 0.0);
    if (!closestPointOnSpline(spline, local, u, nearest))
        return false;
    auto first = std::make_shared<mmSpline>();
    auto second = std::make_shared<mmSpline>();
    first->copyFrom(spline);
    second->copyFrom(spline);
    if (!splitSpline(spline, *first, *second, static_cast<float>(u)))
        return false;
    for (const auto& piece : {first, second}) {
        piece->tessellate();
        piece->updateGrips();
        piece->updateExtent();
    }
    addNewEntity(view, first, outcome);
    addNewEntity(view, second, outcome);
    return true;
}

} // namespace

bool breakEntity(CMyView& view, mmObject& entity, const mmPoint& breakPoint, EditOutcome* outcome)
{
    if (entity.extensionCreated || !view.activeSpace())
        return false;
    bool broken = false;
    if (entity.typeCode == EntityTypePolyline || entity.typeCode == EntityType3DPolyline)
        broken = breakPolyline(view, static_cast<const mmPolyline&>(entity), breakPoint, outcome);
    else if (entity.typeCode == EntityTypeSpline)
        broken = breakSpline(view, static_cast<const mmSpline&>(entity), breakPoint, outcome);
    if (broken)
        fireObjectDeleted(entity.id);
    return broken;
}
