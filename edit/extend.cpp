#include "extend.h"

#include "distance.h"
#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"
#include "polyline.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Returns the boundary's chain; empty for a type that is no boundary.
std::vector<mmPoint> boundaryChain(const mmObject& boundary)
{
    if (boundary.typeCode == EntityTypePolyline)
        return vertexRing(static_cast<const mmPolyline&>(boundary));
    if (boundary.typeCode == EntityTypeLine)
        return std::vector<mmPoint>(boundary.vertices.points.begin(),
                                    boundary.vertices.points.begin() + std::max(boundary.vertices.count, 0));
    return {};
}

} // namespace

bool findExtensionPoint(const mmPolyline& picked, const mmObject& boundary, const mmPoint& pick,
                        ExtensionState& state)
{
    const std::vector<mmPoint> v = vertexRing(picked);
    const int n = static_cast<int>(v.size());
    double f = 0.0;
    mmPoint nearest;
    const int L = nearestPolylineSegment(pick, v.data(), n, f, nearest);
    const std::vector<mmPoint> w = boundaryChain(boundary);
    if (L < 0 || w.size() < 2)
        return state.endIndex >= 0;

    const int h = n / 2;
    const bool atStart = L < h - 1 || (L == h - 1 && f < 0.5);
    // The appended copy of a closed polyline's first vertex is no end.
    if (!atStart && picked.closed)
        return state.endIndex >= 0;
    const int index = atStart ? 0 : n - 1;
    const mmPoint& E = v[static_cast<std::size_t>(index)];
    const mmPoint& N = v[static_cast<std::size_t>(atStart ? 1 : n - 2)];
    const mmPoint F(E.x + 99.0 * (E.x - N.x), E.y + 99.0 * (E.y - N.y), 0.0);

    for (std::size_t j = 0; j + 1 < w.size(); ++j) {
        const mmPoint& W0 = w[j];
        const mmPoint& W1 = w[j + 1];
        const double D = (W1.y - W0.y) * (E.x - F.x) - (W1.x - W0.x) * (E.y - F.y);
        if (D == 0.0)
            continue;
        const double u = ((F.y - W0.y) * (E.x - F.x) - (F.x - W0.x) * (E.y - F.y)) / D;
        const double t = ((F.y - W0.y) * (W1.x - W0.x) - (F.x - W0.x) * (W1.y - W0.y)) / D;
        // t runs from F (0) to the end E (1): beyond the end means t < 1.
        if (u < -0.01 || u > 1.01 || t < -0.01 || !(t < 1.0))
            continue;
        const mmPoint X(F.x + t * (E.x - F.x), F.y + t * (E.y - F.y), 0.0);
        const double distance = std::hypot(X.x - E.x, X.y - E.y);
        if (distance < state.bestDistance) {
            state.bestDistance = distance;
            state.endIndex = index;
            state.extensionPoint = X;
        }
    }
    return state.endIndex >= 0;
}

bool findLineExtensionPoint(const mmObject& line, const mmObject& boundary, const mmPoint& pick,
                            ExtensionState& state)
{
    const std::unique_ptr<mmPolyline> chain = temporaryPolyline(line);
    return findExtensionPoint(*chain, boundary, pick, state);
}

bool extendEntity(CMyView& view, mmObject& entity, const mmPoint& pick)
{
    EntitySpace* space = view.activeSpace();
    if (entity.extensionCreated || !space)
        return false;
    const int type = entity.typeCode;
    if (type != EntityTypePolyline && type != EntityType3DPolyline && type != EntityTypeLine)
        return false;

    std::unique_ptr<mmPolyline> chain;
    if (type != EntityTypePolyline)
        chain = temporaryPolyline(entity);
    const mmPolyline& searched = chain ? *chain : static_cast<const mmPolyline&>(entity);

    ExtensionState state;
    for (int32_t id : view.commandParams.ids) {
        if (id == entity.id)
            continue;
        if (const mmObject* boundary = FindEntity(*space, id))
            findExtensionPoint(searched, *boundary, pick, state);
    }
    if (state.endIndex < 0 || state.endIndex >= entity.vertices.count)
        return false;

    if (view.drawing)
        view.drawing->undo.PushUndoRecord([&] {
            UndoRecord record = makeUndoRecord();
            if (auto snapshot = undoSnapshot(view, entity, entity.erased))
                record->push_back(std::move(snapshot));
            return record;
        }());
    mmPoint& vertex = entity.vertices[state.endIndex];
    const double z = type == EntityTypePolyline ? 0.0 : vertex.z;
    vertex = mmPoint(state.extensionPoint.x, state.extensionPoint.y, z);
    entity.updateGrips();
    entity.updateExtent();
    fireObjectModified(entity.id);
    return true;
}
