/*
 * Draws a normal to the first selected spline, measures it or marks its crossings with a second
 * entity. Each command resolves the selected ids in the active space and gives up before adding
 * anything when the types do not fit. The curve work runs in the spline's own frame, and the
 * drawing offset is added back just before points become entities. New entities go through one
 * helper that resets their state, numbers them and hands them to the space.
 */
#include "spline_queries.h"

#include "arc.h"
#include "bezier_arc_intersection.h"
#include "entity_types.h"
#include "line.h"
#include "my_view.h"
#include "point_entity.h"
#include "pooled_entity.h"
#include "selected_entities.h"
#include "spline.h"
#include "spline_algorithms.h"

#include <vector>

namespace {

// The selected object at position n of the selection, or null.
mmObject* selectedAt(CMyView& view, const std::vector<int32_t>& ids, std::size_t n)
{
    EntitySpace* space = view.activeSpace();
    if (!space || n >= ids.size())
        return nullptr;
    return FindEntity(*space, ids[n]);
}

// Passes null through, so it can wrap selectedAt directly; the static cast relies on the type code
// test.
mmSpline* asSpline(mmObject* entity)
{
    return entity && entity->typeCode == EntityTypeSpline ? static_cast<mmSpline*>(entity) : nullptr;
}

// A new spline carrying the source's attributes and offsets, for the
// algorithms to fill.
EntityHandle<mmSpline> emptySplineLike(const mmSpline& source)
{
    auto spline = makePooledEntity<mmSpline>();
    spline->copyAttributes(source);
    spline->order = source.order;
    spline->blockRelative = source.blockRelative;
    spline->setOffset(source.offsetX, source.offsetY);
    return spline;
}

// The active space is used without a null test: callers get here only after selectedAt has found
// an entity in it.
void addWithNewId(CMyView& view, EntityPtr entity)
{
    EntitySpace* space = view.activeSpace();
    entity->selected = false;
    entity->erased = false;
    entity->updateGrips();
    entity->updateExtent();
    entity->id = space->nextEntityId();
    AddEntity(*space, std::move(entity));
}

// The knot span i of the spline as a Bezier piece, with its parameters.
bool spanAsBezier(const mmSpline& spline, int i, float& start, float& end, BezierSegment& segment,
                  EntityHandle<mmSpline>& piece)
{
    // With k knots there are k - 7 cubic spans, span i running from knot i + 3 to knot i + 4; the
    // last, i = k - 8, ends at exactly 1. Knots 0 0 0 0 0.5 1 1 1 1 give span 0 from 0 to 0.5 and
    // span 1 from 0.5 to 1.
    const int k = static_cast<int>(spline.knots.size());
    start = spline.knots[static_cast<std::size_t>(i + 3)];
    end = i == k - 8 ? 1.0f : spline.knots[static_cast<std::size_t>(i + 4)];
    piece = emptySplineLike(spline);
    return extractSubSpline(spline, *piece, start, end) && splineToBezier(*piece, segment);
}

} // namespace

bool addSplineNormal(CMyView& view)
{
    const std::vector<int32_t> ids = selectedIds(view);
    const mmSpline* source = asSpline(selectedAt(view, ids, 0));
    if (!source)
        return false;
    // The normal may raise a quadratic to a cubic: work on a copy.
    EntityPtr copy = cloneForView(view, *source);
    auto& spline = static_cast<mmSpline&>(*copy);
    // The picked point is in drawing coordinates and the control points are not, so the offset
    // comes off here and goes back on after the evaluation.
    const mmPoint picked(view.inputPoint.x - spline.offsetX, view.inputPoint.y - spline.offsetY, 0.0);
    double u = 0.0;
    mmPoint nearest;
    closestPointOnSpline(spline, picked, u, nearest);
    mmPoint at;
    Vector3D normal;
    splinePointAndNormalAt(spline, u, at, normal);
    at = mmPoint(at.x + spline.offsetX, at.y + spline.offsetY, at.z);

    auto line = makePooledEntity<mmLine>();
    line->copyAttributes(*source);
    line->addPoint(at);
    line->addPoint(mmPoint(at.x + 5.0 * normal.x, at.y + 5.0 * normal.y, 0.0));
    addWithNewId(view, line);
    return true;
}

std::optional<double> selectedSplineLength(CMyView& view)
{
    const std::vector<int32_t> ids = selectedIds(view);
    if (const mmSpline* spline = asSpline(selectedAt(view, ids, 0)))
        return spline->length();
    return std::nullopt;
}

int markSplineIntersections(CMyView& view)
{
    const std::vector<int32_t> ids = selectedIds(view);
    const mmSpline* spline = asSpline(selectedAt(view, ids, 0));
    mmObject* other = selectedAt(view, ids, 1);
    // Fewer than 8 knots hold no cubic span, so there would be nothing to cross.
    if (!spline || !other || spline->knots.size() < 8)
        return 0;
    const int type = other->typeCode;
    if (type != EntityTypePolyline && type != EntityTypeLine && type != EntityTypeArc && type != EntityTypeSpline)
        return 0;

    // The other object in the spline's offset frame.
    mmPointList outline;
    for (int i = 0; i < other->vertices.count; ++i) {
        const mmPoint& v = other->vertices[i];
        outline.append(mmPoint(v.x - spline->offsetX, v.y - spline->offsetY, v.z));
    }
    EntityPtr arcCopy;
    if (type == EntityTypeArc) {
        // The shift is made on a copy, so the drawing's arc keeps its place; radius and angles are
        // not affected by it.
        arcCopy = cloneForView(view, *other);
        for (int i = 0; i < arcCopy->vertices.count; ++i)
            arcCopy->vertices[i] = outline[i];
    }

    std::vector<mmPoint> crossings; // relative to the offsets
    // Where the last part ended, as a parameter of the whole spline; kept across spans because a
    // part may begin in an earlier span.
    float lastCut = 0.0f;
    const int spans = static_cast<int>(spline->knots.size()) - 7;
    for (int i = 0; i < spans; ++i) {
        float start = 0.0f;
        float end = 0.0f;
        BezierSegment segment{};
        EntityHandle<mmSpline> piece;
        if (!spanAsBezier(*spline, i, start, end, segment, piece))
            continue;
        std::vector<double> params;
        if (type == EntityTypePolyline || type == EntityTypeLine) {
            std::vector<double> fractions;
            std::vector<int> indices;
            intersectBezierPolyline(segment, outline, params, fractions, indices);
            for (double t : params) {
                crossings.push_back(piece->pointAt(static_cast<float>(t)));
                // t covers this span alone: in a span from 0.5 to 1, t = 0.4 is 0.7 on the whole
                // spline. With cuts at 0.3 and then 0.7 the parts are 0 to 0.3 and 0.3 to 0.7.
                const float cut = start + (end - start) * static_cast<float>(t);
                EntityHandle<mmSpline> part = emptySplineLike(*spline);
                if (extractSubSpline(*spline, *part, lastCut, cut)) {
                    part->tessellate();
                    addWithNewId(view, part);
                }
                // Moves on even when the extraction failed, so the next part still starts at this
                // crossing.
                lastCut = cut;
            }
        } else if (type == EntityTypeArc) {
            std::vector<double> angles;
            intersectBezierArc(segment, static_cast<const mmArc&>(*arcCopy), params, angles);
            for (double t : params)
                crossings.push_back(piece->pointAt(static_cast<float>(t)));
        } else {
            // The other spline's spans, peeled off one by one.
            EntityPtr rest = cloneForView(view, *other);
            // Peeling uses the clone up, so each span of the first spline needs a fresh one.
            auto& restSpline = static_cast<mmSpline&>(*rest);
            BezierSegment otherSegment{};
            for (;;) {
                // The last span is converted whole and stays in place.
                const bool lastSpan = restSpline.knots.size() <= 8;
                if (!takeFirstBezierSpan(restSpline, otherSegment))
                    break;
                std::vector<double> paramsB;
                std::vector<TvDbSegment> chordsA;
                std::vector<TvDbSegment> chordsB;
                std::vector<double> spanParams;
                intersectBezierBezier(segment, otherSegment, spanParams, paramsB, chordsA, chordsB);
                for (double t : spanParams)
                    crossings.push_back(piece->pointAt(static_cast<float>(t)));
                // The last span is left in place, so without this exit it would be converted again
                // and again; the flag is read before the call changes the knots.
                if (lastSpan)
                    break;
            }
        }
    }

    for (const mmPoint& p : crossings) {
        auto point = makePooledEntity<mmPointObj>();
        point->copyAttributes(*spline);
        point->addPoint(mmPoint(p.x + spline->offsetX, p.y + spline->offsetY, p.z));
        addWithNewId(view, point);
    }
    // Counts the points alone: two crossings with a line return 2, whatever parts were added.
    return static_cast<int>(crossings.size());
}
