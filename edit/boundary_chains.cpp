/*
 * Clones the selected entities and strings them end to end into the edge loops of a hatch. run()
 * fills pending_ with the clones and calls buildLoop() until that list is empty. Each call takes
 * the first pending clone as the head, openWith() places it, and chainOn() then adds clones with
 * an end at chain_, the free end of the growing loop. attach() does the placing: it turns a clone
 * to run along the chain, appends its edges to loop_ and moves chain_ on. The mode decides which
 * curves close a loop by themselves and which may take part.
 */
#include "boundary_chains.h"

#include "arc.h"
#include "circle.h"
#include "edit_support.h"
#include "ellipse.h"
#include "entity_factory.h"
#include "entity_types.h"
#include "hatch.h"
#include "line.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "spline.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace {

using EntityRef = EntityPtr;

enum class ChainMode { Hatch, Join };

// Only the exact pair 0 and 360 counts; an arc from 90 to 450 degrees is treated as open.
bool isFullArc(const mmObject& e)
{
    if (e.typeCode != EntityTypeArc)
        return false;
    const auto& arc = static_cast<const mmArc&>(e);
    return arc.startAngle == 0.0 && arc.endAngle == 360.0;
}

bool samePlace(const mmPoint& a, const mmPoint& b)
{
    return std::fabs(a.x - b.x) < 0.001 && std::fabs(a.y - b.y) < 0.001;
}

// Grips come first and vertices are the fallback; an index that neither list has gives a default
// point instead of a read past the end.
mmPoint gripOrVertex(const mmObject& e, int i)
{
    if (e.grips.count > i)
        return e.grips[i];
    if (e.vertices.count > i)
        return e.vertices[i];
    return mmPoint();
}

// Holds the state of one run: the clones still waiting, the loop being filled and the point where
// it goes on. An object serves a single run() on one hatch.
class Chainer {
public:
    Chainer(CMyView& view, mmHatch& hatch, ChainMode mode) : view_(view), hatch_(hatch), mode_(mode)
    {
        const ViewContext context = view.entityContext(view.isLayout && view.paperSpaceActive);
        offX_ = context.offX;
        offY_ = context.offY;
        context_ = context;
    }

    bool run()
    {
        EntitySpace* space = view_.activeSpace();
        if (!space)
            return false;
        for (int32_t id : space->selection.ids()) {
            const mmObject* entity = FindEntity(*space, id);
            if (!entity || entity->extensionCreated)
                continue;
            // attach() swaps vertices and sets directions in place, so it must work on clones, not
            // on the entities of the drawing. An entity that yields no clone is passed over.
            EntityRef clone;
            cloneEntityForView(*entity, clone, context_);
            if (clone)
                pending_.push_back(std::move(clone));
        }
        if (pending_.empty())
            return false;
        // Each call removes at least the head from pending_, so this ends even when a head opens
        // no chain.
        while (!pending_.empty())
            buildLoop();
        if (mode_ == ChainMode::Hatch) {
            // A loop that nothing filled (its head had no outline) bounds
            // nothing: the file would only carry it.
            auto& loops = hatch_.loops;
            loops.erase(std::remove_if(loops.begin(), loops.end(),
                                       [](const HatchLoop& loop) { return loop.edges && loop.edges->empty(); }),
                        loops.end());
        }
        return true;
    }

private:
    void buildLoop()
    {
        hatch_.addEdgeLoop();
        // The edge list is shared with the hatch: what is pushed through loop_ lands in this loop,
        // and the pointer stays good when hatch_.loops grows.
        loop_ = hatch_.loops.back().edges;
        chain_ = mmPoint();
        // This handle keeps the head alive after its entry in pending_ is erased.
        EntityRef head = pending_.front();
        pending_.erase(pending_.begin());
        if (openWith(head))
            return; // a closed curve fills the loop
        chainOn();
    }

    // The head of a loop; true when it completes the loop by itself.
    bool openWith(const EntityRef& head)
    {
        const int type = head->typeCode;
        if (type == EntityTypeCircle) {
            loop_->push_back(fullArc(*head, static_cast<const mmCircle&>(*head).radius));
            return true;
        }
        // In a join a full arc does not close the loop here; it goes on to the switch and is
        // attached like any other arc.
        if (mode_ == ChainMode::Hatch && isFullArc(*head)) {
            loop_->push_back(fullArc(*head, static_cast<const mmArc&>(*head).radius));
            return true;
        }
        if (mode_ == ChainMode::Hatch && isFullEllipse(*head)) {
            // The loop gets a fresh ellipse running counterclockwise from 0 to 360, whatever
            // direction the source had. Grips and extent follow the angles, so they are updated
            // last.
            auto ellipse = makePooledEntity<mmEllipse>();
            ellipse->assign(static_cast<const mmEllipse&>(*head));
            ellipse->counterClockwise = true;
            ellipse->startAngle = 0.0;
            ellipse->endAngle = 360.0;
            ellipse->updateGrips();
            ellipse->updateExtent();
            loop_->push_back(ellipse);
            return true;
        }
        switch (type) {
        case EntityTypePolyline:
        case EntityType3DPolyline:
        case EntityTypeLine:
        case EntityTypeArc:
            // A hatch keeps a head arc's direction; a join runs it from its
            // start point to its end point like the chain.
            attach(head, true, mode_ == ChainMode::Hatch);
            break;
        case EntityTypeEllipse:
        case EntityTypeSpline:
            if (mode_ == ChainMode::Hatch)
                attach(head, true, true);
            break;
        default:
            break; // nothing: the chain starts at the origin
        }
        return false;
    }

    // Tells which clones the two passes may pick. The others stay in pending_ until they reach the
    // front and become a head themselves. A spline may continue a join although it cannot open
    // one.
    bool takesPart(const mmObject& e) const
    {
        switch (e.typeCode) {
        case EntityTypePolyline:
        case EntityType3DPolyline:
        case EntityTypeLine:
        case EntityTypeArc:
        case EntityTypeSpline:
            return true;
        case EntityTypeEllipse:
            return mode_ == ChainMode::Hatch && !isFullEllipse(e);
        default:
            return false;
        }
    }

    bool endsLoop(const mmObject& e) const
    {
        if (e.typeCode == EntityTypeCircle)
            return true;
        return mode_ == ChainMode::Hatch && (isFullArc(e) || isFullEllipse(e));
    }

    // Finds where a clone begins and ends: an arc by grips 1 and 3, an ellipse by grips 5 and 6,
    // the rest by their first and last vertex. Arc and ellipse ends are not worked out from the
    // angles here, so their grips must be current.
    void startAndEnd(mmObject& e, mmPoint& start, mmPoint& end)
    {
        switch (e.typeCode) {
        case EntityTypeLine:
            start = gripOrVertexAt(e.vertices, 0);
            end = gripOrVertexAt(e.vertices, 1);
            return;
        case EntityTypeArc:
            start = gripOrVertex(e, 1);
            end = gripOrVertex(e, 3);
            return;
        case EntityTypeEllipse:
            start = gripOrVertex(e, 5);
            end = gripOrVertex(e, 6);
            return;
        case EntityTypeSpline:
            if (mode_ == ChainMode::Hatch)
                e.setOffset(offX_, offY_);
            [[fallthrough]];
        default:
            start = gripOrVertexAt(e.vertices, 0);
            end = gripOrVertexAt(e.vertices, e.vertices.count - 1);
            return;
        }
    }

    static mmPoint gripOrVertexAt(const mmPointList& list, int i)
    {
        return i >= 0 && i < list.count ? list[i] : mmPoint();
    }

    // Grows the loop until nothing fits. Matching passes repeat as long as they shorten pending_.
    // When one takes nothing, a nearest pass proposes a clone, which is attached if its distance
    // is under 0.01, and matching resumes. Say A starts at the chain point and B starts 0.005
    // beyond A's end: the first pass takes A, the second nothing, the nearest pass proposes B, and
    // B is attached. A round without progress thus leads to a removal or a return, so the loop
    // ends.
    void chainOn()
    {
        enum class Pass { None, Matching, Nearest };
        Pass previous = Pass::None;
        std::size_t recorded = 0;
        for (;;) {
            if (pending_.empty())
                return;
            // Only the front clone is tested. In a hatch it stays in pending_ and becomes the head
            // of the next loop.
            if (endsLoop(*pending_.front())) {
                if (mode_ == ChainMode::Join) {
                    const EntityRef circle = pending_.front();
                    pending_.erase(pending_.begin());
                    loop_->push_back(fullArc(*circle, static_cast<const mmCircle&>(*circle).radius));
                }
                return;
            }
            Pass next = Pass::Matching;
            if (previous != Pass::None && pending_.size() == recorded) {
                if (previous == Pass::Nearest) {
                    if (!candidate_ || bestDistance_ >= 0.01)
                        return;
                    // The nearest pass removes nothing, so the candidate is still in pending_ and
                    // the find below succeeds. The local handle keeps it alive through the erase.
                    const EntityRef found = candidate_;
                    candidate_.reset();
                    pending_.erase(std::find(pending_.begin(), pending_.end(), found));
                    attach(found, candidateByStart_);
                    next = Pass::Matching;
                } else {
                    next = Pass::Nearest;
                    // Both must be reset: a candidate that was too far away for an earlier loop
                    // may have been used since, and erasing it from pending_ again would act on
                    // the end iterator.
                    bestDistance_ = 99999999.0;
                    candidate_.reset();
                }
            }
            // Read after a candidate was attached, so that its removal does not pass for progress
            // of the matching pass that follows.
            recorded = pending_.size();
            if (next == Pass::Matching)
                matchingPass();
            else
                nearestPass();
            previous = next;
        }
    }

    void matchingPass()
    {
        for (std::size_t k = 0; k < pending_.size(); ++k) {
            EntityRef e = pending_[k];
            if (!takesPart(*e))
                continue;
            mmPoint start, end;
            startAndEnd(*e, start, end);
            // The start is asked first: a clone with both ends at the chain point is attached
            // forwards.
            const bool byStart = matches(start);
            if (!byStart && !matches(end))
                continue;
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(k));
            attach(e, byStart);
            // The entity that moved into position k waits for the next pass.
        }
    }

    void nearestPass()
    {
        for (const EntityRef& e : pending_) {
            if (!takesPart(*e))
                continue;
            mmPoint start, end;
            startAndEnd(*e, start, end);
            // Distances are taken in the plane; a difference in z does not keep two ends apart.
            const double v = std::hypot(start.x - chain_.x, start.y - chain_.y);
            const double w = std::hypot(end.x - chain_.x, end.y - chain_.y);
            if (v < bestDistance_) {
                candidate_ = e;
                candidateByStart_ = true;
                bestDistance_ = v;
            } else if (w < bestDistance_) {
                candidate_ = e;
                candidateByStart_ = false;
                bestDistance_ = w;
            }
        }
    }

    bool matches(const mmPoint& p) const
    {
        // Each axis is tested by itself: a point off by 0.0009 in both x and y matches, although
        // it lies about 0.0013 away.
        return std::fabs(p.x - chain_.x) < 0.001 && std::fabs(p.y - chain_.y) < 0.001;
    }

    // Gives circles and full arcs the same form in a loop: a new arc about the source's first
    // vertex, with the source's id.
    EntityRef fullArc(const mmObject& source, double radius) const
    {
        auto arc = makePooledEntity<mmArc>();
        arc->vertices = mmPointList();
        arc->vertices.append(source.vertices.count > 0 ? source.vertices[0] : mmPoint());
        arc->radius = radius;
        arc->startAngle = 0.0;
        arc->endAngle = 360.0;
        arc->direction = true;
        arc->id = source.id;
        arc->updateGrips();
        arc->updateExtent();
        return arc;
    }

    EntityRef newLine(const mmPoint& from, const mmPoint& to, int32_t id) const
    {
        auto line = makePooledEntity<mmLine>();
        line->vertices = mmPointList();
        line->vertices.append(from);
        line->vertices.append(to);
        line->id = id;
        line->updateGrips();
        line->updateExtent();
        return line;
    }

    EntityRef bulgeArc(double bulge, const mmPoint& from, const mmPoint& to, int32_t id) const
    {
        auto arc = makePooledEntity<mmArc>(mmPoint());
        setArcFromBulge(bulge, from.x, from.y, to.x, to.y, *arc);
        arc->id = id;
        return arc;
    }

    // Appends the entity's edges in chain order and moves the chain point to
    // its far end.
    void attach(const EntityRef& e, bool byStart, bool keepDirection = false)
    {
        // The ends are read before the clone is turned round. The last line of this method relies
        // on that: the far end is the old end when entered by the start, and the old start
        // otherwise.
        mmPoint start, end;
        startAndEnd(*e, start, end);
        switch (e->typeCode) {
        case EntityTypePolyline:
        case EntityType3DPolyline: {
            const auto& polyline = static_cast<const mmPolyline&>(*e);
            const bool flat = e->typeCode == EntityTypePolyline;
            const int n = polyline.vertices.count;
            // A closed polyline of a hatch boundary runs back to its first
            // vertex, by the bulge of its last.
            const bool closing = mode_ == ChainMode::Hatch && polyline.closed && n >= 2 &&
                                 !samePlace(polyline.vertices[n - 1], polyline.vertices[0]);
            // Adds the edge between vertex j and the next one, wrapping from the last to vertex 0.
            // The bulge's sign depends on the running direction, so a backward run negates it: 0.5
            // becomes -0.5. A 3D polyline gets straight edges only.
            const auto segment = [&](int j, bool forward) {
                const int k = (j + 1) % n;
                const double b = flat ? polyline.bulgeAt(j) : 0.0;
                const mmPoint& a = forward ? polyline.vertices[j] : polyline.vertices[k];
                const mmPoint& c = forward ? polyline.vertices[k] : polyline.vertices[j];
                loop_->push_back(b == 0.0 ? newLine(a, c, e->id) : bulgeArc(forward ? b : -b, a, c, e->id));
            };
            if (byStart) {
                // With fewer than two vertices neither loop runs, so segment() never takes a
                // remainder by n = 0.
                for (int j = 0; j + 1 < n; ++j)
                    segment(j, true);
                if (closing)
                    segment(n - 1, true);
            } else {
                // Four vertices entered at the far end give the edges 3-2, 2-1 and 1-0; a closing
                // one adds 0-3.
                for (int j = n - 2; j >= 0; --j)
                    segment(j, false);
                if (closing)
                    segment(n - 1, false);
            }
            if (closing) {
                chain_ = byStart ? start : end; // back where it came in
                return;
            }
            break;
        }
        case EntityTypeLine:
            if (!byStart && e->vertices.count >= 2)
                std::swap(e->vertices[0], e->vertices[1]);
            loop_->push_back(e);
            break;
        case EntityTypeArc:
            // The arc's angles stay as they are; the flag alone records that it is run from its
            // end to its start.
            if (!keepDirection)
                static_cast<mmArc&>(*e).direction = byStart;
            loop_->push_back(e);
            break;
        case EntityTypeEllipse:
            if (!keepDirection)
                static_cast<mmEllipse&>(*e).counterClockwise = byStart;
            loop_->push_back(e);
            break;
        case EntityTypeSpline: {
            if (!byStart) {
                auto& spline = static_cast<mmSpline&>(*e);
                // A hatch spline has its curve points turned along with its vertices, so that both
                // lists run the same way.
                std::reverse(spline.vertices.points.begin(), spline.vertices.points.begin() + spline.vertices.count);
                if (mode_ == ChainMode::Hatch)
                    std::reverse(std::begin(spline.curvePoints), std::end(spline.curvePoints));
            }
            loop_->push_back(e);
            break;
        }
        // Other types add no edge and leave chain_ where it was.
        default:
            return;
        }
        chain_ = byStart ? end : start;
    }

    CMyView& view_;
    mmHatch& hatch_;
    ChainMode mode_;
    ViewContext context_;
    double offX_ = 0.0;
    double offY_ = 0.0;
    // Clones not yet in a loop, in the order of the selection, which therefore decides the heads.
    std::vector<EntityRef> pending_;
    std::shared_ptr<HatchLoop::EdgeList> loop_;
    // Free end of the loop being built; the next edge has to begin here.
    mmPoint chain_;
    // Proposal of the last nearest pass, with the end it would be entered by and the distance of
    // that end.
    EntityRef candidate_;
    bool candidateByStart_ = true;
    double bestDistance_ = 99999999.0;
};

} // namespace

bool buildHatchBoundaries(CMyView& view, mmHatch& hatch)
{
    return Chainer(view, hatch, ChainMode::Hatch).run();
}

bool buildJoinChains(CMyView& view, mmHatch& hatch)
{
    return Chainer(view, hatch, ChainMode::Join).run();
}
