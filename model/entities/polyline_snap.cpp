// Object snap of both polylines.

#include "polyline.h"

#include "polyline_arc.h"
#include "arc_measure.h"
#include "distance.h"
#include "object_snap.h"
#include "screen_conversion.h"

#include <cmath>

namespace {

// One polyline's share of a snap pass. The closing segment of a closed
// polyline takes part as one more segment, and grip 0 as two more grips
// after the real ones: index i of that extended chain maps back onto the
// polyline's own vertices and grips.
class PolylineSnap {
public:
    // Binds the pass to the caller's snap, which collects distances and the result in place. Grips
    // are projected with their z just when withZ is set and clip is not.
    PolylineSnap(mmPolyline& polyline, int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                 const ViewContext& view, bool clip, bool withZ)
        : polyline_(polyline), snap_(snap), view_(view), cursorX_(cursorX), cursorY_(cursorY), wantGrips_(wantGrips),
          withZ_(withZ), projectGripsWithZ_(withZ && !clip),
          pass_(polyline, commandState, wantGrips, cursorX, cursorY, snap, view)
    {
        const int n = polyline.vertices.count;
        // A closed polyline with 4 vertices and 8 grips counts 5 vertices and 10 grips: vertex 4
        // maps back to vertex 0, and grips 8 and 9 to grip 0. Without vertices nothing is added,
        // since there is no vertex 0 to map to.
        const bool extend = polyline.closed && n > 0;
        vertexCount_ = n + (extend ? 1 : 0);
        gripCount_ = polyline.grips.count + (extend && polyline.grips.count > 0 ? 2 : 0);
    }

    bool run();

private:
    // An index past the real vertices gives vertex 0, so the list must not be empty when this is
    // called.
    const mmPoint& vertex(int i) const
    {
        return i < polyline_.vertices.count ? polyline_.vertices[i] : polyline_.vertices[0];
    }
    mmPoint& grip(int i) { return i < polyline_.grips.count ? polyline_.grips[i] : polyline_.grips[0]; }
    // The repeated vertex 0 starts no segment, so its bulge is 0 and it counts as straight.
    double bulge(int segment) const
    {
        return segment < polyline_.vertices.count ? polyline_.bulgeAt(segment) : 0.0;
    }
    // The second grip of a vertex whose segment is straight, or of the last
    // vertex: (0, 0, 0), never a candidate.
    bool isPlaceholder(int i) const
    {
        const int v = i / 2;
        // With 4 vertices, grip 7 belongs to vertex 3 and is skipped whatever the bulge; grip 9
        // belongs to vertex 4, past the real ones, and is tested as a copy of grip 0.
        return i % 2 == 1 && v < polyline_.vertices.count && (bulge(v) == 0.0 || v == polyline_.vertices.count - 1);
    }

    bool tryEndPoint(int i);
    // The End-Point test of the orbit view: the grip projected with its z,
    // without the aperture and view prefilters.
    bool tryEndPointWithZ(const mmPoint& g, int i);
    void testSegment(int s);
    void testArc(const mmPoint& a, const mmPoint& b, double bulge);
    bool resolve();
    void resolveEndPoint();

    mmPolyline& polyline_;
    SnapInfo& snap_;
    const ViewContext& view_;
    int cursorX_;
    int cursorY_;
    bool wantGrips_;
    bool withZ_;
    bool projectGripsWithZ_;
    ObjectSnap pass_;
    BulgeArc arc_;
    int vertexCount_ = 0;
    int gripCount_ = 0;

    bool endPointTaken_ = false;
    int endIndex_ = -1;
    mmPoint endPoint_;
    int endPixelX_ = 0;
    int endPixelY_ = 0;
    bool nearestOnArc_ = false;
    Vector3D nearestCentre_;
    float nearestRadius_ = 0.0f;
    double nearestElevation_ = 0.0;
};

// Walks the grips once and judges the result at the end. Grip i belongs to vertex i / 2, and an
// even grip also leads to the segment that starts there.
bool PolylineSnap::run()
{
    for (int i = 0; i < gripCount_; ++i) {
        pass_.clearMarks(grip(i));
        if (!isPlaceholder(i) && tryEndPoint(i))
            continue;
        const int s = i / 2;
        // 5 chained vertices bound 4 segments, so the last start is 3; testSegment reads vertex s
        // + 1.
        if (i % 2 == 0 && s <= vertexCount_ - 2)
            testSegment(s);
    }
    return resolve();
}

// Keeps what resolveEndPoint needs later, because another grip can still replace this one before
// the walk ends.
bool PolylineSnap::tryEndPoint(int i)
{
    const mmPoint& g = grip(i);
    if (projectGripsWithZ_)
        return tryEndPointWithZ(g, i);
    if (!pass_.tryEndPoint(g, i))
        return false;
    endPointTaken_ = true;
    endIndex_ = i;
    endPoint_ = pass_.presented(g);
    // A 2D polyline's grips lie flat; the snap takes the plane of its vertex.
    if (!withZ_)
        endPoint_.z = pass_.presented(vertex(i / 2)).z;
    pass_.pixelDistance(endPoint_.x, endPoint_.y, endPixelX_, endPixelY_);
    return true;
}

bool PolylineSnap::tryEndPointWithZ(const mmPoint& g, int i)
{
    if (!wantGrips_ && !(snap_.modeMask & SnapModeEndPoint))
        return false;
    const mmPoint p = pass_.presented(g);
    int px = 0;
    int py = 0;
    worldToScreen3D(p.x, p.y, p.z, px, py, view_.transform);
    const double d = std::hypot(static_cast<double>(px - cursorX_), static_cast<double>(py - cursorY_));
    // Equal distance still wins, so of two grips on the same pixel the later one is kept, which
    // lets the copies of grip 0 replace grip 0. A grip 3 pixels across and 4 down from the cursor
    // is 5 away.
    if (!(d < ObjectSnap::PixelLimit) || d > snap_.distEndPoint)
        return false;
    snap_.kind = SnapKindEndPoint;
    snap_.distEndPoint = d;
    endPointTaken_ = true;
    endIndex_ = i;
    endPoint_ = mmPoint(p.x, p.y, p.z);
    endPixelX_ = px;
    endPixelY_ = py;
    return true;
}

void PolylineSnap::testSegment(int s)
{
    const mmPoint a = pass_.presented(vertex(s));
    const mmPoint b = pass_.presented(vertex(s + 1));
    const double b0 = bulge(s);
    if (b0 != 0.0) {
        testArc(a, b, b0);
        return;
    }
    // A changed distance shows that the straight segment took the nearest place. Unless the flag
    // is cleared then, resolve would still answer with the foot on an earlier arc.
    const double nearestBefore = snap_.distNearest;
    pass_.testSegment(a, b);
    if (snap_.distNearest != nearestBefore)
        nearestOnArc_ = false;
}

// The arc's candidates, without the aperture and view prefilters of
// straight segments.
void PolylineSnap::testArc(const mmPoint& a, const mmPoint& b, double bulge)
{
    // arc_ is filled anew for each arc, so nothing may hold on to this reference past the call.
    const mmArc& arc = arc_.fill(bulge, a, b);
    const mmPoint centre(arc.vertices[0].x, arc.vertices[0].y, 0.0);
    // The arc's points take their height along its chord: the polyline's
    // plane for a 2D polyline.
    const auto elevation = [&](const Vector3D& p) { return segmentElevationAt(a, b, mmPoint(p.x, p.y, 0.0)); };
    const Vector3D c(centre.x, centre.y, 0.0);
    const float r = static_cast<float>(arc.radius);
    const Vector3D cursor(pass_.worldX(), pass_.worldY(), 0.0);
    const auto onArc = [&](const Vector3D& p) {
        return isPointWithinArcAngles(mmPoint(p.x, p.y, 0.0), centre, arc.startAngle, arc.endAngle, false);
    };

    // The foot is sought on the full circle and dropped when it lies outside the arc's angles.
    if (pass_.perpendicularAllowed()) {
        Vector3D foot;
        distanceToCircleNearReference(Vector3D(snap_.perpBaseX, snap_.perpBaseY, 0.0), c, r, cursor, foot);
        if (onArc(foot))
            pass_.offerPerpendicular(mmPoint(foot.x, foot.y, elevation(foot)));
    }

    const bool piece = pass_.pieceAllowed();
    const bool nearest = pass_.nearestAllowed();
    if (!piece && !nearest)
        return;
    Vector3D closest;
    // World distance times zoom gives pixels: 0.5 units at zoom 10 are 5 pixels.
    const double pixels = static_cast<double>(distanceToCircleNearReference(cursor, c, r, cursor, closest)) * view_.zoom;
    // If the closest point of the full circle is off the arc, the arc offers nothing here; its
    // ends are left to the end-point test.
    if (!onArc(closest))
        return;
    if (piece && pixels < ObjectSnap::PixelLimit) {
        SnapPiece arcPiece;
        arcPiece.first = mmPoint(centre.x, centre.y, elevation(closest));
        arcPiece.radius = r;
        arcPiece.startAngle = arc.startAngle;
        arcPiece.endAngle = arc.endAngle;
        arcPiece.pieceKind = SnapPieceArc;
        pass_.recordPiece(pixels, arcPiece);
    }
    // Circle and height are copied because the next arc refills arc_, while resolve needs them
    // after the whole walk.
    if (nearest && pass_.offerNearest(pixels)) {
        nearestOnArc_ = true;
        nearestCentre_ = c;
        nearestRadius_ = r;
        nearestElevation_ = elevation(closest);
    }
}

// Turns the winning kind into a point. Without a candidate from the shared pass or from a grip it
// returns false at once, whatever kind snap holds.
bool PolylineSnap::resolve()
{
    if (!pass_.producedCandidate() && !endPointTaken_)
        return false;
    switch (snap_.kind) {
    case SnapKindEndPoint:
        resolveEndPoint();
        break;
    case SnapKindNone:
    case SnapKindNearest:
        // An intersection is tried before the nearest point and, when found, settles the result.
        if ((snap_.modeMask & SnapModeIntersection) && pass_.resolveIntersection())
            return true;
        if (!pass_.lastWasNearest())
            break;
        if (nearestOnArc_) {
            Vector3D foot;
            // The foot is computed again from the cursor and the kept circle. Both are flat, so z
            // comes from the height testArc kept.
            distancePointToCircleWithFoot(Vector3D(pass_.worldX(), pass_.worldY(), 0.0), nearestCentre_,
                                          nearestRadius_, foot);
            snap_.x = foot.x;
            snap_.y = foot.y;
            snap_.z = nearestElevation_;
            snap_.pointValid = false;
            snap_.entityId = polyline_.id;
        } else {
            pass_.resolveNearestOnSegment();
        }
        break;
    case SnapKindPerpendicular:
        pass_.resolvePerpendicular();
        break;
    default:
        break;
    }
    return snap_.kind != SnapKindNone;
}

void PolylineSnap::resolveEndPoint()
{
    // The kind can be an end point although no grip of this polyline was taken; snap then keeps
    // its fields.
    if (endIndex_ < 0)
        return;
    const int i = endIndex_;
    const int v = i / 2;
    const mmPoint& g = endPoint_;
    snap_.x = g.x;
    snap_.y = g.y;
    snap_.z = g.z;
    snap_.pixelX = endPixelX_;
    snap_.pixelY = endPixelY_;
    // The copies of grip 0 that close the outline win an equal distance;
    // they stand for grip 0, the one a hover can make hot.
    snap_.vertexIndex = i < polyline_.grips.count ? i : 0;
    snap_.segmentIndex = v;
    snap_.pointValid = true;
    snap_.isVertex = true;
    snap_.entityId = polyline_.id;

    if (i % 2 == 1 && bulge(v) != 0.0 && v + 1 < vertexCount_) {
        // The middle of an arc tracks along its tangent, a radius either way.
        const mmPoint a = pass_.presented(vertex(v));
        const mmPoint b = pass_.presented(vertex(v + 1));
        // arc_ holds the last arc tested, not necessarily this one, so it is filled again.
        const mmPoint& c = arc_.fill(bulge(v), a, b).vertices[0];
        // The radius vector turned by 90 degrees. With the centre at (0, 0) and the grip at (5,
        // 0), tx is 0 and ty is 5, giving (5, 5) and (5, -5).
        const double tx = -(g.y - c.y);
        const double ty = g.x - c.x;
        snap_.prevVertex = mmPoint(g.x + tx, g.y + ty, 0.0);
        snap_.nextVertex = mmPoint(g.x - tx, g.y - ty, 0.0);
        snap_.prevVertexValid = true;
        snap_.nextVertexValid = true;
        return;
    }
    // The chain does not wrap: with 5 chained vertices, v = 4 has vertex 3 before it and none
    // after, and v = 0 has none before.
    snap_.prevVertexValid = v >= 1 && v - 1 < vertexCount_;
    if (snap_.prevVertexValid)
        snap_.prevVertex = pass_.presented(vertex(v - 1));
    snap_.nextVertexValid = v < vertexCount_ - 1;
    if (snap_.nextVertexValid)
        snap_.nextVertex = pass_.presented(vertex(v + 1));
}

} // namespace

bool mmPolyline::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    return snapOutline(commandState, wantGrips, cursorX, cursorY, snap, view, clip, false);
}

// Rejects a clipped-out polyline before a pass is built. The pass lives for one call, so no index
// or arc carries over from another polyline.
bool mmPolyline::snapOutline(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                             const ViewContext& view, bool clip, bool withZ)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    PolylineSnap pass(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip, withZ);
    return pass.run();
}
