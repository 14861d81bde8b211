/*
 * Shared steps for geometry edits: taking vertices and bulges out of an entity as working copies,
 * adding the resulting entity to the active space, and cloning an entity for undo. The working
 * copies are independent of their source, so an edit can change them freely.
 */
#include "edit_support.h"

#include "ellipse.h"
#include "entity_factory.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"
#include "polyline.h"

#include <algorithm>

std::vector<double> bulgesPerVertex(const mmPolyline& polyline)
{
    std::vector<double> bulges(polyline.bulges.begin(), polyline.bulges.end());
    // Cuts as well as fills: 4 vertices with 2 bulges gain two zeros, and surplus bulges are
    // dropped. A negative count is treated as 0.
    bulges.resize(static_cast<std::size_t>(std::max(polyline.vertices.count, 0)), 0.0);
    return bulges;
}

std::unique_ptr<mmPolyline> temporaryPolyline(const mmObject& source)
{
    auto polyline = std::make_unique<mmPolyline>();
    polyline->copyFrom(source);
    for (int i = 0; i < source.vertices.count; ++i)
        polyline->vertices.append(source.vertices[i]);
    if (source.typeCode == EntityTypePolyline || source.typeCode == EntityType3DPolyline)
        polyline->bulges = bulgesPerVertex(static_cast<const mmPolyline&>(source));
    // Set after copyFrom, so it holds whatever the source was.
    polyline->closed = false;
    return polyline;
}

bool isFullEllipse(const mmObject& entity)
{
    if (entity.typeCode != EntityTypeEllipse)
        return false;
    const auto& ellipse = static_cast<const mmEllipse&>(entity);
    // Compares exactly: a full turn stored as 90 to 450 does not count.
    return ellipse.startAngle == 0.0 && ellipse.endAngle == 360.0;
}

std::vector<mmPoint> vertexRing(const mmPolyline& polyline)
{
    // Goes by count and not by the size of points, so count must not exceed that size.
    std::vector<mmPoint> ring(polyline.vertices.points.begin(),
                              polyline.vertices.points.begin() + std::max(polyline.vertices.count, 0));
    if (polyline.closed && !ring.empty())
        ring.push_back(ring.front());
    return ring;
}

bool addNewEntity(CMyView& view, const EntityPtr& entity, EditOutcome* outcome)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !entity)
        return false;
    entity->selected = false;
    entity->id = space->nextEntityId();
    // The id is reported only once the space has accepted the entity.
    if (!AddEntity(*space, entity))
        return false;
    if (outcome)
        outcome->createdIds.push_back(entity->id);
    return true;
}

EntityPtr undoSnapshot(CMyView& view, const mmObject& entity, bool erased)
{
    const ViewContext context = view.entityContext(view.isLayout && view.paperSpaceActive);
    EntityPtr snapshot;
    cloneEntity(entity, snapshot, context.glyphs, context.greyLevel);
    if (snapshot)
        snapshot->erased = erased;
    return snapshot;
}
