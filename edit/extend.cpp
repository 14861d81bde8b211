#include "extend.h"

#include "arc.h"
#include "edit_support.h"
#include "ellipse.h"
#include "entity_kind_name.h"
#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"
#include "polyline.h"
#include "polyline_cut_widths.h"
#include "trim_cuts.h"
#include "trim_curves.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// How far (in end-segment lengths) a straight end may go.
constexpr double kReach = 99.0;
// A crossing this near the end (as a fraction of the path) is the end itself.
constexpr double kAtEnd = 1e-9;

// The way on from the chosen end: the piece the end moves along, which end
// vertex moves and which segment it closes.
struct EndPath {
    CurvePiece path;
    int vertex = -1;
    int segment = -1;
    double segmentSweep = 0.0; // the end segment's own turn when it is an arc
    bool atStart = false;
};

// An arc or elliptical arc entity takes its new end as an angle: the
// parameter the path reached, in degrees.
void moveCurveEnd(mmObject& entity, const EndPath& end, double reached)
{
    const double degrees = reached * 180.0 / std::numbers::pi;
    if (entity.typeCode == EntityTypeArc) {
        auto& arc = static_cast<mmArc&>(entity);
        (end.atStart ? arc.startAngle : arc.endAngle) = degrees;
        double start = std::fmod(arc.startAngle, 360.0);
        if (start < 0.0)
            start += 360.0;
        double sweep = std::fmod(arc.endAngle - arc.startAngle, 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
        arc.startAngle = start;
        arc.endAngle = start + sweep;
        // Centre, start, middle and end point, as an arc's vertices hold them.
        const mmPoint centre = arc.vertices[0];
        arc.vertices = mmPointList();
        arc.vertices.append(centre);
        for (double angle : {start, start + sweep / 2.0, start + sweep}) {
            const double a = angle * std::numbers::pi / 180.0;
            arc.vertices.append(mmPoint(centre.x + arc.radius * std::cos(a), centre.y + arc.radius * std::sin(a),
                                        centre.z));
        }
        return;
    }
    auto& ellipse = static_cast<mmEllipse&>(entity);
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    (end.atStart ? ellipse.startAngle : ellipse.endAngle) = wrapped;
}

bool chooseEnd(const mmObject& entity, const CurveChain& chain, const mmPoint& pick, EndPath& out)
{
    const int pieces = static_cast<int>(chain.pieces.size());
    if (pieces < 1)
        return false;
    // By segment count: the start when the pick lies in the first half.
    const double position = chain.nearestPosition(pick);
    const int h = (pieces + 1) / 2;
    const int segment = std::min(static_cast<int>(std::floor(position)), pieces - 1);
    const double fraction = position - segment;
    const bool atStart = segment < h - 1 || (segment == h - 1 && fraction < 0.5);
    if (!atStart && chain.closed)
        return false;
    out.segment = atStart ? 0 : pieces - 1;
    out.vertex = atStart ? 0 : entity.vertices.count - 1;
    out.atStart = atStart;
    const CurvePiece& end = chain.pieces[static_cast<std::size_t>(out.segment)];
    const mmPoint e = end.pointAt(atStart ? 0.0 : 1.0);
    if (end.kind == CurvePiece::Kind::Arc || end.kind == CurvePiece::Kind::Ellipse) {
        out.segmentSweep = end.sweep;
        // Round the circle or ellipse the way the arc runs (backwards from
        // the start), short of closing it.
        const double direction = (end.sweep > 0.0) == !atStart ? 1.0 : -1.0;
        out.path = end;
        out.path.start = end.start + (atStart ? 0.0 : end.sweep);
        out.path.sweep = direction * (kTurn - std::fabs(end.sweep) - 1e-9);
        return std::fabs(out.path.sweep) > 0.0;
    }
    const mmPoint other = end.pointAt(atStart ? 1.0 : 0.0);
    out.path.a = e;
    out.path.b = mmPoint(e.x + kReach * (e.x - other.x), e.y + kReach * (e.y - other.y), 0.0);
    return e.x != other.x || e.y != other.y;
}

} // namespace

bool extendEntity(CMyView& view, mmObject& entity, const mmPoint& pick, std::wstring* message)
{
    EntitySpace* space = view.activeSpace();
    if (entity.extensionCreated || !space)
        return false;
    const int type = entity.typeCode;
    const bool curve = type == EntityTypeArc || (type == EntityTypeEllipse && !isFullEllipse(entity));
    if (type != EntityTypePolyline && type != EntityType3DPolyline && type != EntityTypeLine && !curve) {
        if (message)
            *message = std::wstring(L"Error: ") + objectTypeName(entity) + L" objects cannot be extended!";
        return false;
    }
    CurveChain chain;
    EndPath end;
    if (!entityChain(entity, chain) || !chooseEnd(entity, chain, pick, end))
        return false;

    double best = 2.0;
    for (int32_t id : view.commandParams.ids) {
        if (id == entity.id)
            continue;
        const mmObject* boundary = FindEntity(*space, id);
        CurveChain other;
        if (!boundary || boundary->erased || !isCuttingKind(boundary->typeCode) ||
            !edgeChain(*boundary, other, false, nullptr))
            continue;
        for (const CurvePiece& piece : other.pieces)
            for (double t : pieceCrossings(end.path, piece))
                if (t > kAtEnd && t < best)
                    best = t;
    }
    if (best > 1.0 || end.vertex < 0 || end.vertex >= entity.vertices.count)
        return false;

    if (view.drawing)
        view.drawing->undo.PushUndoRecord([&] {
            UndoRecord record = makeUndoRecord();
            if (auto snapshot = undoSnapshot(view, entity, entity.erased))
                record->push_back(std::move(snapshot));
            return record;
        }());
    if (curve) {
        moveCurveEnd(entity, end, end.path.start + end.path.sweep * best);
        entity.updateGrips();
        entity.updateExtent();
        fireObjectModified(entity.id);
        return true;
    }
    const mmPoint reached = end.path.pointAt(best);
    mmPoint& vertex = entity.vertices[end.vertex];
    const double z = type == EntityTypePolyline ? 0.0 : vertex.z;
    vertex = mmPoint(reached.x, reached.y, z);
    // How many times its length the end segment now is.
    double grown = 1.0 + kReach * best;
    if (end.path.kind == CurvePiece::Kind::Arc) {
        // The end segment's arc takes in the turn it went on by.
        auto& polyline = static_cast<mmPolyline&>(entity);
        polyline.bulges = bulgesPerVertex(polyline);
        const double turn = std::fabs(end.segmentSweep) + std::fabs(end.path.sweep) * best;
        polyline.bulges[static_cast<std::size_t>(end.segment)] =
            std::copysign(std::tan(turn / 4.0), end.segmentSweep);
        grown = turn / std::fabs(end.segmentSweep);
    }
    if (type != EntityTypeLine)
        extendEndWidths(static_cast<mmPolyline&>(entity), end.segment, end.atStart, grown);
    entity.updateGrips();
    entity.updateExtent();
    fireObjectModified(entity.id);
    return true;
}
