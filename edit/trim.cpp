#include "trim.h"

#include "arc.h"
#include "circle.h"
#include "entity_types.h"
#include "line.h"
#include "my_view.h"
#include "polyline.h"
#include "polyline3d.h"
#include "spline.h"
#include "spline_algorithms.h"
#include "trim_cuts.h"

#include <memory>

namespace {

// The entities of the edge set, in ascending id order, without the picked one.
template <class Search>
void forEachEdge(CMyView& view, int32_t pickedId, Search&& search)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return;
    // The pieces join the set only after the walk.
    for (int32_t id : view.commandParams.idSet) {
        if (id == pickedId)
            continue;
        if (mmObject* edge = FindEntity(*space, id))
            search(*edge);
    }
}

void addPiece(CMyView& view, const std::shared_ptr<mmObject>& piece, EditOutcome* outcome)
{
    piece->updateGrips();
    piece->updateExtent();
    if (addNewEntity(view, piece, outcome))
        view.commandParams.idSet.insert(piece->id);
}

// The pieces of a 2D or 3D polyline (the class of the source decides).
void addPolylinePieces(CMyView& view, const mmPolyline& source, bool threeD, const TrimCuts& cuts,
                       EditOutcome* outcome)
{
    auto make = [&]() -> std::shared_ptr<mmPolyline> {
        std::shared_ptr<mmPolyline> piece =
            threeD ? std::make_shared<mm3DPolyline>() : std::make_shared<mmPolyline>();
        piece->assign(source);
        piece->bulges = bulgesPerVertex(source);
        return piece;
    };
    if (cuts.hasBefore()) {
        std::shared_ptr<mmPolyline> piece = make();
        piece->closed = false;
        piece->vertices.truncate(cuts.beforeIndex + 1);
        piece->vertices.append(cuts.beforePoint);
        piece->bulges.resize(static_cast<std::size_t>(cuts.beforeIndex + 1));
        piece->bulges.push_back(0.0);
        addPiece(view, piece, outcome);
    }
    if (cuts.hasAfter()) {
        std::shared_ptr<mmPolyline> piece = make();
        if (piece->closed && piece->vertices.count > 0) {
            piece->vertices.append(piece->vertices[0]);
            piece->bulges.push_back(0.0);
            piece->closed = false;
        }
        const int drop = cuts.afterIndex + 1;
        piece->vertices.removeAt(0, drop);
        piece->bulges.erase(piece->bulges.begin(), piece->bulges.begin() + drop);
        piece->vertices.insertAt(cuts.afterPoint, 0);
        piece->bulges.insert(piece->bulges.begin(), 0.0);
        addPiece(view, piece, outcome);
    }
}

bool trimPolyline(CMyView& view, const mmPolyline& polyline, bool threeD, const mmPoint& pick, EditOutcome* outcome)
{
    TrimCuts cuts;
    forEachEdge(view, polyline.id, [&](mmObject& edge) {
        findPolylineTrimCuts(polyline, edge, pick, cuts, outcome ? &outcome->message : nullptr, threeD);
    });
    if (!cuts.hasBefore() && !cuts.hasAfter())
        return false;
    addPolylinePieces(view, polyline, threeD, cuts, outcome);
    return true;
}

bool trimLine(CMyView& view, const mmLine& line, const mmPoint& pick, EditOutcome* outcome)
{
    const std::unique_ptr<mmPolyline> chain = temporaryPolyline(line);
    TrimCuts cuts;
    forEachEdge(view, line.id, [&](mmObject& edge) {
        findPolylineTrimCuts(*chain, edge, pick, cuts, outcome ? &outcome->message : nullptr);
    });
    if (!cuts.hasBefore() && !cuts.hasAfter())
        return false;
    if (cuts.hasBefore()) {
        auto piece = std::make_shared<mmLine>();
        mmLine::assign(*piece, line);
        piece->vertices[1] = cuts.beforePoint;
        addPiece(view, piece, outcome);
    }
    if (cuts.hasAfter()) {
        auto piece = std::make_shared<mmLine>();
        mmLine::assign(*piece, line);
        piece->vertices[0] = cuts.afterPoint;
        addPiece(view, piece, outcome);
    }
    return true;
}

mmArc circleArc(const mmCircle& circle)
{
    mmArc arc;
    arc.copyFrom(circle);
    copyPoints(arc.vertices, circle.vertices);
    copyPoints(arc.grips, circle.grips);
    arc.radius = circle.radius;
    arc.startAngle = 0.0;
    arc.endAngle = 360.0;
    arc.direction = true;
    return arc;
}

bool trimArc(CMyView& view, mmArc& arc, bool isCircle, const mmPoint& pick, EditOutcome* outcome)
{
    TrimCuts cuts;
    forEachEdge(view, arc.id, [&](mmObject& edge) {
        findArcTrimCuts(arc, isCircle, edge, pick, cuts, outcome ? &outcome->message : nullptr);
    });
    if (!cuts.hasBeforeAngle() && !cuts.hasAfterAngle())
        return false;
    if (isCircle) {
        // The arc that remains: from the cut after the pick round to the cut
        // before it.
        auto piece = std::make_shared<mmArc>();
        piece->copyFrom(arc);
        copyPoints(piece->vertices, arc.vertices);
        piece->vertices.truncate(1);
        piece->radius = arc.radius;
        piece->direction = true;
        piece->startAngle = cuts.hasAfterAngle() ? cuts.afterValue : 0.0;
        piece->endAngle = cuts.hasBeforeAngle() ? cuts.beforeValue : 360.0;
        addPiece(view, piece, outcome);
        return true;
    }
    if (cuts.hasBeforeAngle()) {
        auto piece = std::make_shared<mmArc>();
        piece->assign(arc);
        piece->endAngle = cuts.beforeValue;
        addPiece(view, piece, outcome);
    }
    if (cuts.hasAfterAngle()) {
        auto piece = std::make_shared<mmArc>();
        piece->assign(arc);
        piece->startAngle = cuts.afterValue;
        addPiece(view, piece, outcome);
    }
    return true;
}

// A piece of the spline between two parameters; none for an empty range.
void addSplinePiece(CMyView& view, const mmSpline& spline, double from, double to, EditOutcome* outcome)
{
    auto piece = std::make_shared<mmSpline>();
    piece->copyFrom(spline);
    if (!(from < to) || !extractSubSpline(spline, *piece, static_cast<float>(from), static_cast<float>(to)))
        return;
    piece->tessellate();
    addPiece(view, piece, outcome);
}

bool trimSpline(CMyView& view, mmSpline& spline, const mmPoint& pick, EditOutcome* outcome)
{
    TrimCuts cuts;
    forEachEdge(view, spline.id, [&](mmObject& edge) {
        findSplineTrimCuts(spline, edge, pick, cuts, outcome ? &outcome->message : nullptr);
    });
    const std::size_t before = outcome ? outcome->createdIds.size() : 0;
    EditOutcome local;
    EditOutcome* out = outcome ? outcome : &local;
    if (cuts.hasBefore() && cuts.beforeValue > 0.0)
        addSplinePiece(view, spline, 0.0, cuts.beforeValue, out);
    if (cuts.hasAfter() && cuts.afterValue < 1.0)
        addSplinePiece(view, spline, cuts.afterValue, 1.0, out);
    return out->createdIds.size() > before;
}

} // namespace

bool trimEntity(CMyView& view, mmObject& entity, const mmPoint& pick, EditOutcome* outcome)
{
    if (entity.extensionCreated || !view.activeSpace())
        return false;
    switch (entity.typeCode) {
    case EntityTypePolyline:
        return trimPolyline(view, static_cast<const mmPolyline&>(entity), false, pick, outcome);
    case EntityType3DPolyline: {
        // Trimmed as an open 2D chain of its vertices; the pieces stay 3D.
        const std::unique_ptr<mmPolyline> chain = temporaryPolyline(entity);
        TrimCuts cuts;
        forEachEdge(view, entity.id, [&](mmObject& edge) {
            findPolylineTrimCuts(*chain, edge, pick, cuts, outcome ? &outcome->message : nullptr, true);
        });
        if (!cuts.hasBefore() && !cuts.hasAfter())
            return false;
        const auto& source = static_cast<const mmPolyline&>(entity);
        mmPolyline open;
        open.assign(source);
        open.closed = false;
        addPolylinePieces(view, open, true, cuts, outcome);
        return true;
    }
    case EntityTypeLine:
        return trimLine(view, static_cast<const mmLine&>(entity), pick, outcome);
    case EntityTypeCircle: {
        mmArc arc = circleArc(static_cast<const mmCircle&>(entity));
        return trimArc(view, arc, true, pick, outcome);
    }
    case EntityTypeArc:
        return trimArc(view, static_cast<mmArc&>(entity), false, pick, outcome);
    case EntityTypeSpline:
        return trimSpline(view, static_cast<mmSpline&>(entity), pick, outcome);
    default:
        return false;
    }
}
