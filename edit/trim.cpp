#include "trim.h"

#include "arc.h"
#include "ellipse.h"
#include "entity_kind_name.h"
#include "entity_types.h"
#include "my_view.h"
#include "polyline.h"
#include "spline.h"
#include "spline_spans.h"
#include "trim_cuts.h"
#include "trim_pieces.h"

#include <memory>
#include <vector>

namespace {

const wchar_t* const WeightedNotTrimmed = L"Error: A weighted spline cannot be trimmed!";
const wchar_t* const SplineNotTrimmed = L"Error: This spline cannot be trimmed!";

// The piece joins the drawing and cuts at the next picks like the other edges.
void addPieceAsEdge(CMyView& view, const EntityPtr& piece, EditOutcome* outcome)
{
    if (!piece)
        return;
    piece->updateGrips();
    piece->updateExtent();
    if (addNewEntity(view, piece, outcome))
        view.commandParams.idSet.insert(piece->id);
}

// The part of the entity between two chain positions, of its own class (a
// circle gives an arc).
EntityPtr part(const mmObject& entity, const mmSpline* cubic, const CurveChain& chain, double from,
               double to)
{
    switch (entity.typeCode) {
    case EntityTypePolyline:
    case EntityType3DPolyline:
        return polylinePart(static_cast<const mmPolyline&>(entity), chain, from, to);
    case EntityTypeLine:
        return linePart(entity, chain, from, to);
    case EntityTypeArc:
    case EntityTypeCircle:
        return arcPart(entity, chain, from, to);
    case EntityTypeEllipse:
        return ellipsePart(static_cast<const mmEllipse&>(entity), chain, from, to);
    case EntityTypeSpline:
        return splinePart(*cubic, from, to);
    default:
        return nullptr;
    }
}

bool samePoint(const mmPoint& a, const mmPoint& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A polyline whose last vertex lies on its first is a loop however it was
// closed (by its flag, or drawn round as a rectangle is): it is cut as one,
// without the empty segment a repeated first vertex adds.
void closeDrawnLoop(const mmObject& entity, CurveChain& chain)
{
    if (entity.typeCode != EntityTypePolyline && entity.typeCode != EntityType3DPolyline)
        return;
    const mmPointList& v = entity.vertices;
    if (v.count < 3 || !samePoint(v[0], v[v.count - 1]))
        return;
    if (static_cast<const mmPolyline&>(entity).closed) {
        if (chain.pieces.size() > 2)
            chain.pieces.pop_back(); // from the last vertex to the first, the same point
    } else {
        chain.closed = chain.pieces.size() > 1;
    }
}

} // namespace

bool trimEntity(CMyView& view, mmObject& entity, const mmPoint& pick, EditOutcome* outcome)
{
    if (entity.extensionCreated || !view.activeSpace())
        return false;
    EditOutcome local;
    EditOutcome& out = outcome ? *outcome : local;
    const int type = entity.typeCode;
    const bool trimmable = type == EntityTypeLine || type == EntityTypePolyline || type == EntityType3DPolyline ||
                           type == EntityTypeArc || type == EntityTypeCircle || type == EntityTypeEllipse ||
                           type == EntityTypeSpline;
    if (!trimmable) {
        out.message = std::wstring(L"Error: ") + objectTypeName(entity) + L" objects cannot be trimmed!";
        return false;
    }
    // A spline is cut as a cubic copy: a quadratic is raised first.
    mmSpline cubic;
    const mmObject* shape = &entity;
    if (type == EntityTypeSpline) {
        cubic.assign(static_cast<const mmSpline&>(entity));
        if (!prepareSplineForCuts(cubic)) {
            out.message = !isRegularSpline(cubic)  ? NotRegularWarning
                          : isWeightedSpline(cubic) ? WeightedNotTrimmed
                                                    : SplineNotTrimmed;
            return false;
        }
        shape = &cubic;
    }
    CurveChain chain;
    if (!entityChain(*shape, chain))
        return false;
    closeDrawnLoop(entity, chain);

    const std::vector<double> crossings = trimCrossings(view, entity, chain, &out.message);
    const TrimCuts cuts = nearestCuts(chain, crossings, chain.nearestPosition(pick));
    if (!cuts.hasBefore && !cuts.hasAfter)
        return false;

    if (chain.closed) {
        // What is left runs from the cut after the pick on round to the cut
        // before it.
        const double to = cuts.before > cuts.after ? cuts.before : cuts.before + chain.length();
        addPieceAsEdge(view, part(entity, &cubic, chain, cuts.after, to), &out);
    } else {
        if (cuts.hasBefore)
            addPieceAsEdge(view, part(entity, &cubic, chain, 0.0, cuts.before), &out);
        if (cuts.hasAfter)
            addPieceAsEdge(view, part(entity, &cubic, chain, cuts.after, chain.length()), &out);
    }
    return true;
}
