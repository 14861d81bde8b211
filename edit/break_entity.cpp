/*
 * Splits a polyline or spline into new entities at the point nearest a given one. breakEntity()
 * picks the routine by type; each builds its pieces first and adds them through addPiece() only
 * once the split has succeeded, so a refusal leaves the space unchanged. The source is only read,
 * and the deletion event follows after the pieces are in.
 */
#include "break_entity.h"

#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "spline.h"
#include "spline_algorithms.h"
#include "spline_spans.h"
#include "trim_curves.h"
#include "trim_pieces.h"

#include <memory>

namespace {

const wchar_t* const AtAnEnd = L"The break point lies at an end: nothing to break.";
const wchar_t* const SplineNotBroken = L"Error: This spline cannot be broken!";
const wchar_t* const WeightedNotBroken = L"Error: A weighted spline cannot be broken!";

// Grips and extent are brought up to date before the piece enters the space.
void addPiece(CMyView& view, const EntityPtr& piece, EditOutcome* outcome)
{
    piece->updateGrips();
    piece->updateExtent();
    addNewEntity(view, piece, outcome);
}

// Callers may pass no outcome; the text is then dropped.
void say(EditOutcome* outcome, const wchar_t* text)
{
    if (outcome)
        outcome->message = text;
}

bool breakPolyline(CMyView& view, const mmPolyline& polyline, const mmPoint& breakPoint, EditOutcome* outcome)
{
    CurveChain chain;
    if (!entityChain(polyline, chain))
        return false;
    // A closed polyline gives two open pieces meeting at its first vertex.
    const double at = chain.nearestPosition(breakPoint);
    // The cut is a position along the chain: the first part covers 0 to at, the second at to the
    // full length.
    const EntityHandle<mmPolyline> first = polylinePart(polyline, chain, 0.0, at);
    const EntityHandle<mmPolyline> second = polylinePart(polyline, chain, at, chain.length());
    // A missing part means that the cut fell at an end. An open polyline is refused here, before
    // anything is added; a closed one goes on with the part it has.
    if (!first || !second) {
        if (!polyline.closed) {
            say(outcome, AtAnEnd);
            return false;
        }
    }
    for (const auto& piece : {first, second})
        if (piece)
            addPiece(view, piece, outcome);
    return true;
}

bool breakSpline(CMyView& view, const mmSpline& spline, const mmPoint& breakPoint, EditOutcome* outcome)
{
    // A quadratic (three fit points) is broken as the same curve raised to a
    // cubic.
    mmSpline cubic;
    cubic.assign(spline);
    if (!prepareSplineForCuts(cubic)) {
        say(outcome, isWeightedSpline(cubic) ? WeightedNotBroken : SplineNotBroken);
        return false;
    }
    double u = 0.0;
    mmPoint nearest;
    // The search runs in the spline's own coordinates, so its offset is taken off: with an offset
    // of (100, 0) the point (130, 5) becomes (30, 5).
    const mmPoint local(breakPoint.x - splineOffsetX(cubic), breakPoint.y - splineOffsetY(cubic), 0.0);
    if (!closestPointOnSpline(cubic, local, u, nearest)) {
        say(outcome, SplineNotBroken);
        return false;
    }
    auto first = makePooledEntity<mmSpline>();
    auto second = makePooledEntity<mmSpline>();
    // The pieces start as copies of the source, while the split itself takes its geometry from the
    // prepared cubic.
    first->copyFrom(spline);
    second->copyFrom(spline);
    if (!splitSpline(cubic, *first, *second, u)) {
        say(outcome, AtAnEnd);
        return false;
    }
    for (const auto& piece : {first, second}) {
        // The curve is rebuilt from the split geometry before addPiece() updates the extent.
        piece->tessellate();
        addPiece(view, piece, outcome);
    }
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
