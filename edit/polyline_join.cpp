/*
 * Merges a chain of touching entities into one new polyline, the 2D and 3D commands differing only
 * in the class they require and create. The picked entity is put in the selection, chains are
 * built into a scratch hatch, and the first chain is checked for the picked id before any entity
 * is erased. The edges are then copied vertex by vertex while their sources are erased and
 * recorded. Finally the new polyline takes its id, joins the space and becomes the temporary
 * entity, with everything in one undo record.
 */
#include "polyline_join.h"

#include "app_state.h"
#include "arc.h"
#include "boundary_chains.h"
#include "edit_support.h"
#include "entity_types.h"
#include "hatch.h"
#include "module_events.h"
#include "my_view.h"
#include "polyline.h"
#include "polyline3d.h"
#include "pooled_entity.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace {

mmPoint pointAtAngle(const mmArc& arc, double degrees)
{
    const mmPoint& c = arc.vertices[0];
    const double a = degrees * std::numbers::pi / 180.0;
    return mmPoint(c.x + arc.radius * std::cos(a), c.y + arc.radius * std::sin(a), 0.0);
}

// Appends an arc edge: the point where the chain enters it with the bulge of
// its sweep in the chain's direction, then the point where it leaves.
void appendArc(mmPolyline& n, const mmArc& arc)
{
    if (arc.vertices.count < 1)
        return;
    // Brings the sweep above zero: 350 to 10 degrees gives -340, then 20. Equal angles become a
    // full 360.
    double sweep = arc.endAngle - arc.startAngle;
    while (sweep <= 0.0)
        sweep += 360.0;
    const mmPoint start = arc.grips.count > 3 ? arc.grips[1] : pointAtAngle(arc, arc.startAngle);
    const mmPoint end = arc.grips.count > 3 ? arc.grips[3] : pointAtAngle(arc, arc.endAngle);
    const double sign = arc.direction ? 1.0 : -1.0;
    // With direction false the chain runs through the arc backwards, so the ends swap and the
    // bulge turns negative.
    const mmPoint entry = arc.direction ? start : end;
    const mmPoint exit = arc.direction ? end : start;
    // A bulge is the tangent of a quarter of the turn, which has no finite value at 360 degrees.
    // Each half turn has bulge 1 or -1.
    if (sweep >= 360.0) {
        // A full turn as two half turns.
        const mmPoint opposite = pointAtAngle(arc, arc.startAngle + 180.0);
        n.vertices.append(mmPoint(entry.x, entry.y, 0.0));
        n.bulges.push_back(sign);
        n.vertices.append(opposite);
        n.bulges.push_back(sign);
        n.vertices.append(mmPoint(entry.x, entry.y, 0.0));
        n.bulges.push_back(0.0);
        return;
    }
    n.vertices.append(mmPoint(entry.x, entry.y, 0.0));
    // A 90 degree sweep gives tan(22.5 degrees), about 0.414.
    n.bulges.push_back(sign * std::tan(sweep * std::numbers::pi / 180.0 / 4.0));
    n.vertices.append(mmPoint(exit.x, exit.y, 0.0));
    n.bulges.push_back(0.0);
}

bool join(CMyView& view, bool threeD)
{
    EntitySpace* space = view.activeSpace();
    mmObject* picked = appState().tempEntity;
    if (!space || !picked || picked->extensionCreated)
        return false;
    const int wanted = threeD ? EntityType3DPolyline : EntityTypePolyline;
    if (picked->typeCode != wanted)
        return false;
    auto& p = static_cast<mmPolyline&>(*picked);

    // The chain builder receives the view, not the picked entity, so the selection has to include
    // it beforehand.
    space->selection.add(p.id);
    mmHatch scratch;
    if (!buildJoinChains(view, scratch) || scratch.loops.empty() || !scratch.loops.front().edges)
        return false;
    const HatchLoop::EdgeList& chain = *scratch.loops.front().edges;
    bool holdsPicked = false;
    for (const auto& edge : chain)
        holdsPicked = holdsPicked || (edge && edge->id == p.id);
    if (!holdsPicked)
        return false;

    EntityHandle<mmPolyline> n = threeD ? makePooledEntity<mm3DPolyline>() : makePooledEntity<mmPolyline>();
    // Takes over the picked polyline's properties, after which its geometry is emptied for the
    // chain's vertices.
    n->assign(p);
    n->selected = false;
    n->vertices = mmPointList();
    n->grips = mmPointList();
    n->bulges.clear();

    UndoRecord record = makeUndoRecord();
    std::set<int32_t> recorded;
    auto erase = [&](mmObject& entity) {
        // The picked polyline is usually met in the chain and erased again after the loop; the set
        // keeps it to one snapshot.
        if (recorded.insert(entity.id).second) {
            if (auto snapshot = undoSnapshot(view, entity, false))
                record->push_back(std::move(snapshot));
        }
        entity.erased = true;
    };

    bool first = true;
    for (const auto& edge : chain) {
        if (!edge)
            continue;
        // Neighbouring edges share a vertex. The earlier copy goes, because the later one carries
        // the bulge of the segment that follows: two lines of 2 vertices give 3. Bulges are popped
        // too, to stay in step with the vertices.
        if (!first && n->vertices.count > 0) {
            n->vertices.truncate(n->vertices.count - 1);
            n->bulges.pop_back();
        }
        first = false;
        if (edge->typeCode == EntityTypeArc) {
            appendArc(*n, static_cast<const mmArc&>(*edge));
        } else {
            for (int i = 0; i < edge->vertices.count; ++i) {
                n->vertices.append(edge->vertices[i]);
                n->bulges.push_back(0.0);
            }
        }
        // The edges are looked up by id, since it is the entity in the space that must be erased.
        if (mmObject* source = FindEntity(*space, edge->id)) {
            erase(*source);
            fireObjectDeleted(edge->id);
        }
    }
    erase(p);
    n->updateGrips();
    n->updateExtent();

    // The id is set before the entity is appended and before its snapshot is taken, so both carry
    // the final one; the counter then moves on.
    n->id = space->nextId;
    space->appendEntity(n);
    ++space->nextId;
    appState().tempEntity = n.get();
    appState().tempPointIndex = 0;
    if (auto snapshot = undoSnapshot(view, *n, true))
        record->push_back(std::move(snapshot));
    if (view.drawing)
        view.drawing->undo.PushUndoRecord(std::move(record));
    fireObjectDeleted(p.id);
    fireObjectCreated(n->id);
    return true;
}

} // namespace

bool joinToPolyline(CMyView& view)
{
    return join(view, false);
}

bool joinTo3DPolyline(CMyView& view)
{
    return join(view, true);
}
