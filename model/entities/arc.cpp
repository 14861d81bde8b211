/*
 * Draws, picks, snaps, edits and fits circular arcs. An arc is a centre in vertices[0], a radius
 * and two angles in degrees, running counterclockwise from start to end. Fits, turns, scales and
 * mirrors finish with updateGrips and then updateExtent, in that order, because updateGrips puts
 * the angles in order and the extent reads the end points from the grips. Drawing works in radians
 * and in floats relative to the view offset. The segment count, the grip snap and the outline snap
 * are free of mmArc, and the outline snap handles full circles too.
 */
#include "arc.h"

#include "arc_measure.h"
#include "distance.h"
#include "entity_factory.h"
#include "entity_math.h"
#include "frame_services.h"
#include "intersection.h"
#include "linetype_table.h"
#include "object_snap.h"
#include "outline_pick.h"
#include "screen_conversion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

double toDegrees(double radians)
{
    return radians * 180.0 / Pi;
}

// The turn loops below add 2 pi at a time; a huge or infinite angle would
// keep them from ending, so such an angle is brought within one turn first.
double withinTurns(double a)
{
    // fmod keeps the sign, so a large negative angle stays negative and the loops still have to
    // lift it. An infinite angle becomes NaN, for which the loop tests are false.
    return std::fabs(a) > 1.0e4 ? std::fmod(a, TwoPi) : a;
}

float withinTurns(float a)
{
    return std::fabs(a) > 1.0e4f ? static_cast<float>(std::fmod(static_cast<double>(a), TwoPi)) : a;
}

// The extents' test of a quadrant point seen at h degrees from the centre.
bool quadrantOnArc(double s, double e, double h, bool extraTurn)
{
    // An angle beyond two turns either way counts as 0, and one below -360 is lifted: -500 becomes
    // -140.
    const auto unwind = [](double& v) {
        if (v < -720.0 || v > 720.0)
            v = 0.0;
        while (v < -360.0)
            v += 360.0;
    };
    unwind(s);
    unwind(e);
    unwind(h);
    if (s > e)
        e += 360.0;
    // The quadrant angle comes from atan2 while the arc may run past 180, so it is moved a turn to
    // meet the arc. For an arc from 170 to 280 the south point at -90 is lifted to 270 and found
    // on it. For -60 to 60 it is lifted to 270, brought back to -90 and rejected.
    if (s > h && h < 0.0)
        h += 360.0;
    if (h > e && h > 0.0)
        h -= 360.0;
    if (extraTurn)
        h += 360.0; // an arc passing through 360 degrees takes the east point
    // A hundredth of a degree of slack keeps a quadrant point that coincides with an end of the
    // arc from being lost to rounding.
    return h + 0.01 > s && e > h - 0.01;
}

// A line weight of 3 or more: a quad strip from a0 over the sweep, whatever
// the direction.
void drawBand(float cx, float cy, float r, double a0, double sweep, int width, int count, float zoom)
{
    // The width is in pixels, so it is divided by the zoom: width 4 at zoom 2 is 2 units, 1 on
    // either side of the radius.
    const double h = (width / static_cast<double>(zoom)) / 2.0;
    const float outer = static_cast<float>(r + h);
    const float inner = static_cast<float>(r - h);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= count; ++i) {
        const float t = static_cast<float>(a0 + (count > 0 ? i * sweep / count : 0.0));
        const float c = std::cos(t);
        const float s = std::sin(t);
        glVertex2f(cx + outer * c, cy + outer * s);
        glVertex2f(cx + inner * c, cy + inner * s);
    }
    glEnd();
}

} // namespace

int circleSegmentCount(double radius, float zoom)
{
    const double pixels = radius * zoom;
    // Five pieces per pixel of radius for small circles: a radius of 10 pixels gives 50. At 1000
    // pixels this would be 5000, and the square root rule below gives 141 instead.
    const double n = std::trunc(pixels * 5.0);
    if (std::isnan(n))
        return 0;
    // With -1 the drawing loops, which run from 0 up to and including the count, emit no point at
    // all. A count of 0 emits the start point alone.
    if (n < 0.0)
        return -1;
    if (n <= 100.0)
        return static_cast<int>(n);
    // A chord of a circle of R pixels in n pieces stands R (1 - cos(pi / n))
    // off it, about pi^2 R / (2 n^2): a quarter pixel needs pi sqrt(2 R).
    const double fine = std::ceil(Pi * std::sqrt(2.0 * pixels));
    // The lower bound of 100 keeps the count from falling where the rules change: at 21 pixels the
    // first gives 105 and the second 21, so 100 is used.
    return static_cast<int>(std::clamp(std::min(fine, n), 100.0, 4096.0));
}

// --- End-Point step ---------------------------------------------------------

GripEndPointSnap::Result GripEndPointSnap::test(const ObjectSnap& pass, SnapInfo& snap, const ViewContext& view,
                                                bool wantGrips, const mmPoint& grip, int index)
{
    // When grips are wanted they are tested even with the End-Point mode off.
    if (!wantGrips && !(snap.modeMask & SnapModeEndPoint))
        return Result::Missed;
    const mmPoint g = pass.presented(grip);
    const double a = pass.aperture();
    if (std::fabs(pass.worldX() - g.x) > a || std::fabs(pass.worldY() - g.y) > a)
        return Result::Missed;
    // Told apart from a miss because snapCircularOutline then also skips the outline's other
    // candidates.
    if (!pointInRect(static_cast<float>(g.x), static_cast<float>(g.y), asArray(view.viewRect).data(), a))
        return Result::OutsideView;
    int px = 0;
    int py = 0;
    const double d = pass.pixelDistance(g.x, g.y, px, py);
    // An equally distant grip does not replace the best one.
    if (!(d < ObjectSnap::PixelLimit) || !(d < snap.distEndPoint))
        return Result::Missed;
    // The kind and distance are written at once, so that later grips compete with them. The
    // coordinates wait in this object until resolve.
    snap.kind = SnapKindEndPoint;
    snap.distEndPoint = d;
    taken = true;
    gripIndex = index;
    point = g;
    pixelX = px;
    pixelY = py;
    return Result::Taken;
}

// Meant to run after the last grip was tested and when taken is set; before that the stored point
// is not a result. Grips are paired into segments, so 2 and 3 both give segment 1.
void GripEndPointSnap::resolve(SnapInfo& snap, int entityId) const
{
    snap.x = point.x;
    snap.y = point.y;
    snap.z = point.z;
    snap.pixelX = pixelX;
    snap.pixelY = pixelY;
    snap.vertexIndex = gripIndex;
    snap.segmentIndex = gripIndex / 2;
    snap.pointValid = true;
    snap.isVertex = true;
    snap.entityId = entityId;
}

bool snapGripEndPoints(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                       const ViewContext& view)
{
    ObjectSnap pass(entity, commandState, wantGrips, cursorX, cursorY, snap, view);
    GripEndPointSnap endPoint;
    for (int i = 0; i < entity.grips.count; ++i) {
        pass.clearMarks(entity.grips[i]);
        endPoint.test(pass, snap, view, wantGrips, entity.grips[i], i);
    }
    if (!endPoint.taken)
        return false;
    endPoint.resolve(snap, entity.id);
    return true;
}

// --- Circular outline snap --------------------------------------------------

bool snapCircularOutline(mmObject& entity, const CircularOutline& outline, int commandState, bool wantGrips,
                         int cursorX, int cursorY, SnapInfo& snap, const ViewContext& view)
{
    // The centre is read from vertices[0], and the outline's own candidates are offered during the
    // turn of grip 0, so both lists must have an entry.
    if (entity.grips.count == 0 || entity.vertices.count == 0)
        return false;
    ObjectSnap pass(entity, commandState, wantGrips, cursorX, cursorY, snap, view);
    const mmPoint presentedCentre = pass.presented(entity.vertices[0]);
    // The geometry is done flat, at z 0. The height of the presented centre is put back into the
    // points that are offered.
    const mmPoint c(presentedCentre.x, presentedCentre.y, 0.0);
    const Vector3D world(pass.worldX(), pass.worldY(), 0.0);
    // Any foot lies on a full circle; on an arc it counts when it falls between the two angles.
    const auto onOutline = [&](const Vector3D& p) {
        return outline.full ||
               isPointWithinArcAngles(mmPoint(p.x, p.y, 0.0), c, outline.startAngle, outline.endAngle, false);
    };

    GripEndPointSnap endPoint;
    bool nearest = false;
    for (int i = 0; i < entity.grips.count; ++i) {
        pass.clearMarks(entity.grips[i]);
        // A centre that is taken, or that is near the cursor but outside the view, also holds back
        // the perpendicular, piece and nearest candidates, since these are reached through index
        // 0.
        if (endPoint.test(pass, snap, view, wantGrips, entity.grips[i], i) != GripEndPointSnap::Result::Missed)
            continue;
        if (i != 0)
            continue; // the outline's own candidates are offered once, with the centre

        if (pass.perpendicularAllowed()) {
            const Vector3D base(snap.perpBaseX, snap.perpBaseY, 0.0);
            Vector3D foot;
            if (outline.full)
                distancePointToCircleWithFoot(base, planar(c), static_cast<float>(outline.radius), foot);
            else
                distanceToCircleNearReference(base, planar(c), static_cast<float>(outline.radius), world, foot);
            // An accepted perpendicular foot ends the turn: neither the piece nor the nearest
            // point is offered after it.
            if (onOutline(foot) && pass.offerPerpendicular(mmPoint(foot.x, foot.y, presentedCentre.z)))
                continue;
        }

        if (pass.pieceAllowed()) {
            int px = 0;
            int py = 0;
            worldToScreen(c.x, c.y, px, py, view.transform);
            const Vector3D cursor(cursorX, cursorY, 0.0);
            const Vector3D centrePixel(px, py, 0.0);
            // This distance is measured on the screen, so the radius is brought to pixels to match
            // the cursor and centre: 50 units at zoom 2 are 100 pixels.
            const float pixelRadius = static_cast<float>(outline.radius * view.zoom);
            Vector3D on;
            const double d = outline.full
                                 ? distancePointToCircle(cursor, centrePixel, pixelRadius)
                                 : distanceToCircleNearReference(cursor, centrePixel, pixelRadius, cursor, on);
            if (d < ObjectSnap::PixelLimit) {
                SnapPiece piece;
                piece.first = mmPoint(c.x, c.y, presentedCentre.z);
                piece.radius = outline.radius;
                if (outline.full) {
                    piece.pieceKind = SnapPieceCircle;
                } else {
                    piece.pieceKind = SnapPieceArc;
                    piece.startAngle = outline.startAngle;
                    piece.endAngle = outline.endAngle;
                }
                pass.recordPiece(d, piece);
            }
        }

        if (pass.nearestAllowed()) {
            Vector3D foot;
            const float d = distancePointToCircleWithFoot(world, planar(c), static_cast<float>(outline.radius), foot);
            // The distance was measured in drawing units; times the zoom it is in pixels.
            if (onOutline(foot) && pass.offerNearest(static_cast<double>(d) * view.zoom))
                nearest = true;
        }
    }

    if (!endPoint.taken && !pass.producedCandidate())
        return false;
    switch (snap.kind) {
    case SnapKindEndPoint:
        // Without a grip taken in this call, endPoint holds no point to write, and the snap stays
        // as it is.
        if (!endPoint.taken)
            break;
        endPoint.resolve(snap, entity.id);
        snap.z = presentedCentre.z; // the grips lie flat, the outline in its centre's plane
        if (outline.full)
            break; // the circle leaves the tracking points alone
        // Grip 0 is the centre, where the outline has no tangent to track along.
        if (endPoint.gripIndex == 0) {
            snap.prevVertexValid = false;
            snap.nextVertexValid = false;
        } else {
            // One radius along the tangent on either side of the grip.
            const mmPoint& g = endPoint.point;
            // The radius vector turned a quarter either way gives the tangent. With the centre at
            // (0, 0) and the grip at (5, 0), the previous point is (5, 5) and the next (5, -5).
            const double dx = g.x - c.x;
            const double dy = g.y - c.y;
            snap.prevVertex = mmPoint(g.x - dy, g.y + dx, 0.0);
            snap.nextVertex = mmPoint(g.x + dy, g.y - dx, 0.0);
            snap.prevVertexValid = true;
            snap.nextVertexValid = true;
        }
        break;
    case SnapKindPerpendicular:
        pass.resolvePerpendicular();
        break;
    case SnapKindNone:
    case SnapKindNearest:
        // An intersection goes before the nearest point: once it resolves, the nearest foot is not
        // written.
        if ((snap.modeMask & SnapModeIntersection) && pass.resolveIntersection())
            return true;
        if (nearest) {
            // The foot found in the loop was local to it, so it is worked out again from the same
            // cursor position.
            Vector3D foot;
            distancePointToCircleWithFoot(world, planar(c), static_cast<float>(outline.radius), foot);
            snap.x = foot.x;
            snap.y = foot.y;
            snap.z = presentedCentre.z;
            snap.pointValid = false;
            snap.entityId = entity.id;
        }
        break;
    default:
        break;
    }
    return snap.kind != SnapKindNone;
}

// --- mmArc ------------------------------------------------------------------

mmArc::mmArc()
{
    typeCode = EntityTypeArc;
    lineWeight = 1;
}

mmArc::mmArc(const mmPoint& p) : mmArc()
{
    vertices.points.reserve(4);
    grips.points.reserve(4);
    for (int i = 0; i < 4; ++i)
        addPoint(p);
}

mmPoint mmArc::centre() const
{
    return vertices[0];
}

void mmArc::setVertex(int i, const mmPoint& p)
{
    // Missing places up to i are filled with p too: index 3 on an empty list appends p four times.
    while (vertices.count <= i)
        vertices.append(p);
    vertices[i] = p;
}

void mmArc::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0 || vertices.count == 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;

    double a0 = withinTurns(toRadians(startAngle));
    double a1 = withinTurns(toRadians(endAngle));
    // The start is lifted to 0 or more and the end beyond it, so the sweep runs forward: -60 to 60
    // degrees becomes 300 to 420.
    while (a0 < 0.0)
        a0 += TwoPi;
    while (a1 < 0.0 || a1 <= a0)
        a1 += TwoPi; // equal angles give a full turn

    const mmPoint& c = centre();
    // The offset is taken off in double before narrowing to float, so that coordinates far from
    // the origin keep their small digits.
    const float cx = static_cast<float>(c.x - view.offX);
    const float cy = static_cast<float>(c.y - view.offY);
    const int n = circleSegmentCount(radius, view.zoom);

    if (mode == DrawModeNormal) {
        drawNormal(view, primitive, cx, cy, a0, a1, n, clip);
    } else if (mode == DrawModeSelected) {
        // With PrimitiveOpen the points go into a primitive begun by the caller, and GL allows no
        // stipple change between glBegin and glEnd.
        if (primitive != PrimitiveOpen) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(4, 0xAAAA);
        }
        glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
        drawArcSegments(cx, cy, static_cast<float>(radius), static_cast<float>(a0), static_cast<float>(a1), 1, n,
                        view.zoom, primitive, direction);
        if (primitive != PrimitiveOpen)
            glDisable(GL_LINE_STIPPLE);
    } else {
        drawColouredGrips(view);
    }
}

void mmArc::drawNormal(const ViewContext& view, int primitive, float cx, float cy, double a0, double a1,
                       int count, bool clip) const
{
    // A linetype index beyond the table draws solid.
    const LineType* type = lineTypeAt(lineType, lineTypeScale());
    const double length = type ? type->patternLength : 0.0;
    // A pattern of zero length is a continuous line. An open primitive is drawn without dashes,
    // because its points have to form one unbroken run.
    if (length == 0.0 || primitive == PrimitiveOpen)
        drawArcSegments(cx, cy, static_cast<float>(radius), static_cast<float>(a0), static_cast<float>(a1),
                        lineWeight, count, view.zoom, primitive, direction);
    else if (length > 0.0) {
        const DrawingRect visible = drawnVisibleRect(view, lineWeight);
        drawArcDashed(cx, cy, static_cast<float>(radius), a0, a1, lineWeight, count, view.zoom, lineType,
                      {false, clip ? &visible : nullptr, &view, lineTypeScale()});
    }
}

void drawArcSegments(float cx, float cy, float r, float a0, float a1, int width, int count, float zoom,
                     int primitive, bool direction)
{
    if (std::fabs(a0) > 1.0e4f || std::fabs(a1) > 1.0e4f) {
        a0 = withinTurns(a0);
        a1 = withinTurns(a1);
    }
    // Equal angles pass unchanged and give a sweep of 0 here. A caller that means a full turn must
    // pass an end one turn further, as mmArc::draw does.
    while (a0 > a1)
        a1 = static_cast<float>(a1 + TwoPi);
    const float sweep = std::fabs(a1 - a0);

    // The band begins a quad strip of its own, which is not possible inside a primitive that the
    // caller has open.
    if (width >= 3 && primitive != PrimitiveOpen) {
        drawBand(cx, cy, r, a0, sweep, width, count, zoom);
        return;
    }
    if (primitive != PrimitiveOpen) {
        glLineWidth(static_cast<float>(std::max(width, 1)));
        glBegin(static_cast<GLenum>(primitive));
    }
    // An open primitive follows the caller's order: end to start for 0.
    for (int k = 0; k <= count; ++k) {
        const int i = direction ? k : count - k;
        // Each angle is worked out from the start rather than added to the last one, so rounding
        // does not build up along the arc. A count of 0 must not reach the division.
        const float t = a0 + (count > 0 ? static_cast<float>(i) * sweep / static_cast<float>(count) : 0.0f);
        glVertex2f(cx + r * std::cos(t), cy + r * std::sin(t));
    }
    if (primitive != PrimitiveOpen)
        glEnd();
}

bool mmArc::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const mmPoint p = presentedPoint(centre(), view);
    const mmPoint c(p.x, p.y, 0.0);
    // First the cursor must be near the whole circle; only then is its foot on the circle checked
    // against the angles.
    if (!circleNearCursor(c, radius, cursorX, cursorY, view.transform))
        return false;

    double wx = 0.0;
    double wy = 0.0;
    screenToWorld(cursorX, cursorY, wx, wy, view.transform);
    Vector3D foot;
    distancePointToCircleWithFoot(Vector3D(wx, wy, 0.0), planar(c), static_cast<float>(radius), foot);
    // A pixel and a half of slack along the curve: the whole pixel the
    // cursor takes on an end may lie that far past it, diagonally.
    const double slack = view.zoom > 0.0f && radius > 0.0 ? toDegrees(1.5 / (view.zoom * radius)) : 0.0;
    // For a radius of 50 at zoom 2, the radius is 100 pixels and the slack 0.015 radians, about
    // 0.86 degrees at each end. A zero zoom or radius gives no slack, which avoids the division.
    return isPointWithinArcAngles(mmPoint(foot.x, foot.y, 0.0), c, startAngle - slack, endAngle + slack, false);
}

bool mmArc::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                      const ViewContext& view, bool)
{
    const CircularOutline outline{radius, startAngle, endAngle, false};
    return snapCircularOutline(*this, outline, commandState, wantGrips, cursorX, cursorY, snap, view);
}

bool mmArc::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(rect, view))
        return false;
    if (!shown)
        return false;
    const mmPoint p = presentedPoint(centre(), view);
    return arcCrossesRect(mmPoint(p.x, p.y, 0.0), radius, startAngle, endAngle, asArray(rect).data());
}

// Brings the angles into order and rebuilds the four grips from them. It changes startAngle or
// endAngle as well, so it must run after the angles are set and before anything that relies on
// start being at most end.
void mmArc::updateGrips()
{
    // One turn is moved, on the side that keeps the values small: 350 to 10 becomes -10 to 10, and
    // 10 to -20 becomes 10 to 340.
    if (startAngle > endAngle) {
        if (endAngle < 0.0)
            endAngle += 360.0;
        else
            startAngle -= 360.0;
    }
    if (vertices.count == 0) {
        grips.truncate(0);
        return;
    }
    double a0 = toRadians(startAngle);
    double a1 = toRadians(endAngle);
    if (a0 < -10000.0)
        a0 = 0.0;
    if (a1 < -10000.0)
        a1 = 0.0;
    // The mean lies on the arc because the angles are in order: -10 and 10 give 0, while 350 and
    // 10 would give 180, on the far side.
    const double am = (a0 + a1) / 2.0;
    const double cx = vertices[0].x;
    const double cy = vertices[0].y;
    // The order is relied on elsewhere: 0 is the centre for the snaps, 1 and 3 are the ends for
    // the extent, and 1 to 3 are the points scaleUnequally fits.
    const mmPoint points[4] = {
        mmPoint(cx, cy, 0.0),
        mmPoint(cx + radius * std::cos(a0), cy + radius * std::sin(a0), 0.0),
        mmPoint(cx + radius * std::cos(am), cy + radius * std::sin(am), 0.0),
        mmPoint(cx + radius * std::cos(a1), cy + radius * std::sin(a1), 0.0),
    };
    storeGrips(points, 4);
}

void mmArc::updateExtent()
{
    extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    // Without a centre the extent is left at its sentinels.
    if (vertices.count == 0)
        return;
    const auto take = [this](double x, double y) {
        extent.minX = std::min(extent.minX, x);
        extent.minY = std::min(extent.minY, y);
        extent.maxX = std::max(extent.maxX, x);
        extent.maxY = std::max(extent.maxY, y);
    };
    const double cx = vertices[0].x;
    const double cy = vertices[0].y;
    const double r = radius;
    const double qx[4] = {cx + r, cx, cx - r, cx};
    const double qy[4] = {cy, cy + r, cy, cy - r};
    // Between its ends an arc can reach furthest out only at the east, north, west and south
    // points of its circle, so these and the two ends are enough.
    for (int q = 0; q < 4; ++q) {
        const double h = toDegrees(std::atan2(qy[q] - cy, qx[q] - cx));
        if (quadrantOnArc(startAngle, endAngle, h, false))
            take(qx[q], qy[q]);
        // East is both 0 and 360 degrees. An arc from 170 to 400 passes it at 360, which the first
        // test with 0 does not find.
        if (q == 0 && quadrantOnArc(startAngle, endAngle, h, true))
            take(qx[q], qy[q]);
    }
    if (grips.count >= 4) {
        take(grips[1].x, grips[1].y);
        take(grips[3].x, grips[3].y);
    }
}

void mmArc::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

void mmArc::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    // The centre turns about the base and the angles turn by the same amount, in degrees.
    rotateFirstVertex(base, angle, view);
    placeAngles(startAngle + angle, endAngle + angle);
}

void mmArc::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    if (sx != sy) {
        // No arc is the image: the circle through the three scaled arc
        // points stands for it, keeping the traversal flag.
        scaleUnequally(base, sx, sy, view);
        return;
    }
    if (vertices.count > 0) {
        // The base is given relative to the view offset, while the vertices are in drawing
        // coordinates.
        const double bx = base.x + view.offX;
        const double by = base.y + view.offY;
        const mmPoint c = centre();
        vertices[0] = mmPoint(bx + sx * (c.x - bx), by + sx * (c.y - by), scaledZ(c.z, base, sx, sy));
    }
    // The radius stays positive whatever the sign: a factor of -2 makes radius 5 into 10, and the
    // arc from 0 to 90 becomes 180 to 270.
    radius *= std::fabs(sx);
    // A negative factor is a half turn of the scaled arc.
    if (sx < 0.0)
        placeAngles(startAngle + 180.0, endAngle + 180.0);
    else
        placeAngles(startAngle, endAngle);
}

void mmArc::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // The mirror is the upright plane through the line: z stays. The image of
    // the point at angle a lies at 2 axis - a, so the start and end swap.
    mirrorVertices(p1, p2, view);
    // The start now lies where the mirrored end point does, as a fit
    // through the mirrored points running clockwise records it.
    direction = true;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    if (dx == 0.0 && dy == 0.0) {
        placeAngles(startAngle + 180.0, endAngle + 180.0); // reflected through the point
    } else {
        // Mirrored in a vertical line the axis is at 90, so twice the axis is 180 and an arc from
        // 0 to 90 becomes 90 to 180. Swapping the ends keeps it counterclockwise.
        const double twiceAxis = 2.0 * toDegrees(std::atan2(dy, dx));
        placeAngles(twiceAxis - endAngle, twiceAxis - startAngle);
    }
}

void mmArc::scaleUnequally(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    // The fit sets the flag from the order of the points, so it is saved here and put back
    // afterwards.
    const bool keptDirection = direction;
    if (grips.count >= 4 && vertices.count > 0) {
        const double bx = base.x + view.offX;
        const double by = base.y + view.offY;
        mmPoint p[3];
        // Takes grips 1 to 3, the start, middle and end, so the grips must match the arc when this
        // is called.
        for (int i = 0; i < 3; ++i)
            p[i] = mmPoint(bx + sx * (grips[i + 1].x - bx), by + sy * (grips[i + 1].y - by), 0.0);
        // Fitted about the scaled centre, where the points' differences keep
        // their digits at any distance from the origin.
        const mmPoint c = centre();
        const double cx = bx + sx * (c.x - bx);
        const double cy = by + sy * (c.y - by);
        setFrom3Points(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, cx, cy);
        // The fit places the centre at z 0, so its height is restored.
        if (vertices.count > 0)
            vertices[0].z = c.z;
    }
    direction = keptDirection;
    updateGrips();
    updateExtent();
}

void mmArc::placeAngles(double start, double end)
{
    // Whole turns off the start, the same off the end: the sweep stays,
    // a full turn included, and the start lies in (-180, 180] as a fit
    // through points gives it.
    double wrapped = std::remainder(start, 360.0);
    if (wrapped == -180.0)
        wrapped = 180.0;
    // A start of 450 with an end of 540 has one turn to lose and becomes 90 to 180. A start of
    // -180 gains a turn: -180 to -90 becomes 180 to 270.
    const double turns = start - wrapped;
    startAngle = wrapped;
    endAngle = end - turns;
    updateGrips();
    updateExtent();
}

std::unique_ptr<mmObject> mmArc::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmArc>();
    copy->assign(*this);
    return copy;
}

// Fits the circle through three points given relative to the offset. The results are gathered in
// locals and stored at the end, so a false return leaves the arc untouched.
bool mmArc::setFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double offX,
                           double offY)
{
    // Without an offset the first point is the origin of the arithmetic:
    // far from the drawing's origin the squares of whole coordinates would
    // swallow the digits that place the centre.
    if (offX == 0.0 && offY == 0.0) {
        offX = x1;
        offY = y1;
    }
    x1 -= offX;
    y1 -= offY;
    x2 -= offX;
    y2 -= offY;
    x3 -= offX;
    y3 -= offY;

    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    double start = 0.0;
    double end = 0.0;
    bool dir = true;
    if (std::fabs(x1 - x3) < 0.001 && std::fabs(y1 - y3) < 0.001) {
        // First and third point coincide: the full circle on the diameter p1-p2.
        cx = (x1 + x2) / 2.0;
        cy = (y1 + y2) / 2.0;
        r = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)) / 2.0;
        start = 0.0;
        end = 360.0;
    } else {
        // Four times the signed area of the triangle, hence 0 on a line. For (1, 0), (0, 1) and
        // (-1, 0), taken relative to the offset, it is 4, and the centre comes out at (0, 0) with
        // radius 1.
        const double d = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
        if (d == 0.0)
            return false; // collinear: no circle passes through the points
        const double q1 = x1 * x1 + y1 * y1;
        const double q2 = x2 * x2 + y2 * y2;
        const double q3 = x3 * x3 + y3 * y3;
        cx = (q1 * (y2 - y3) + q2 * (y3 - y1) + q3 * (y1 - y2)) / d;
        cy = (q1 * (x3 - x2) + q2 * (x1 - x3) + q3 * (x2 - x1)) / d;
        r = std::sqrt((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy));
        // Points almost on a line can drive the centre or radius out of range; such a fit is
        // refused as well.
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r))
            return false;
        const double a1 = toDegrees(std::atan2(y1 - cy, x1 - cx));
        const double a2 = toDegrees(std::atan2(y2 - cy, x2 - cx));
        const double a3 = toDegrees(std::atan2(y3 - cy, x3 - cx));
        // atan2 jumps from 180 to -180, so rising angles may show up in three rotated orders. The
        // angles 170, -170 and -150 run counterclockwise across the jump and meet the second test.
        const bool counterClockwise =
            (a1 <= a2 && a2 <= a3) || (a2 <= a3 && a3 <= a1 && a2 < a1) || (a3 <= a1 && a1 < a2);
        if (counterClockwise) {
            start = a1;
            end = a3;
            dir = false;
        } else {
            // The stored angles run counterclockwise, so for clockwise points the third becomes
            // the start, and the flag remembers that the order was turned round.
            start = a3;
            end = a1;
            dir = true;
        }
    }
    radius = r;
    startAngle = start;
    endAngle = end;
    direction = dir;
    setVertex(0, mmPoint(cx + offX, cy + offY, 0.0));
    updateGrips();
    updateExtent();
    return true;
}

double mmArc::setStartAngleToPoint(double x, double y, double offX, double offY)
{
    // The point is relative to the given offset, so the centre is brought there too. Only the
    // angle changes; the grips and extent stay as they were until updateGrips and updateExtent are
    // called.
    if (vertices.count > 0)
        startAngle = toDegrees(std::atan2(y - (vertices[0].y - offY), x - (vertices[0].x - offX)));
    return startAngle;
}

double mmArc::setEndAngleToPoint(double x, double y, double offX, double offY)
{
    // The new end may lie below the start; updateGrips puts the two in order again.
    if (vertices.count > 0)
        endAngle = toDegrees(std::atan2(y - (vertices[0].y - offY), x - (vertices[0].x - offX)));
    return endAngle;
}

void mmArc::assign(const mmArc& other)
{
    copyAttributes(other);
    radius = other.radius;
    startAngle = other.startAngle;
    endAngle = other.endAngle;
    direction = other.direction;
    copyExtData(other);
    assignPoints(*this, other);
    updateGrips();
    updateExtent();
}

void setArcFromBulge(double bulge, double x1, double y1, double x2, double y2, mmArc& arc)
{
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    double start = 0.0;
    double end = 0.0;
    computeArcFromBulge(bulge, x1, y1, x2, y2, cx, cy, r, start, end);
    arc.direction = bulge >= 0.0;
    const double middle = toRadians((start + end) / 2.0);
    arc.setVertex(0, mmPoint(cx, cy, 0.0));
    // The given end points are stored as they came, and just the middle one is computed from the
    // angles. The order matches the grips: centre, first point, middle, second point.
    arc.setVertex(1, mmPoint(x1, y1, 0.0));
    arc.setVertex(2, mmPoint(cx + r * std::cos(middle), cy + r * std::sin(middle), 0.0));
    arc.setVertex(3, mmPoint(x2, y2, 0.0));
    // The weight is reset on each call, so a caller that wants another one must set it afterwards.
    arc.lineWeight = 1;
    arc.radius = r;
    arc.startAngle = start;
    arc.endAngle = end;
    arc.updateGrips();
    arc.updateExtent();
}

void registerArcEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeArc;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmArc>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        // The casts are unchecked, so both objects must be arcs.
        static_cast<mmArc&>(target).assign(static_cast<const mmArc&>(source));
    };
    registerEntityClass(entry);
}
