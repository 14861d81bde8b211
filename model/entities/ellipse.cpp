/*
 * Models an ellipse or elliptic arc as a centre (the first vertex), a major axis that gives the
 * direction, two radii that give the size, and a start and end in degrees. Those angles are curve
 * parameters counted from the major axis, so turning or scaling the shape leaves them alone.
 * Drawing samples the curve in view coordinates, while picking and snapping turn the cursor into
 * the ellipse's own frame, measure there and turn a found curve point back. Grips and extent are
 * derived data: updateGrips and updateExtent have to run after the centre, axis or radii change.
 */
#include "ellipse.h"

#include "arc.h"
#include "distance.h"
#include "entity_factory.h"
#include "entity_math.h"
#include "intersection.h"
#include "object_snap.h"
#include "screen_conversion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Compared with a world distance times the zoom, so the reach of a pick stays the same on screen
// at every zoom.
constexpr float HitPixels = 5.0f;
// Below this size the pixel size itself is the segment count; it is also the count used when the
// size is not finite.
constexpr int MaxSegments = 100;

// Angles further out than this many turns (only a damaged file has them) are
// reduced first, so that raising them by whole turns always ends; nearer
// angles take exactly the repeated additions.
constexpr double FarTurns = 64.0;

// Angle and turn share one unit. The remainder keeps the sign of the angle, so callers still have
// to raise a negative result. An infinite angle becomes a non-number, on which the callers' loops
// end because every comparison fails.
double nearTurn(double angle, double turn)
{
    return std::fabs(angle) > FarTurns * turn ? std::fmod(angle, turn) : angle;
}

// An angle in degrees brought into [0, 360).
double wrapDegrees(double angle)
{
    // The remainder keeps the sign: -30 stays -30 and is raised to 330, while 400 becomes 40.
    double v = std::fmod(angle, 360.0);
    if (v < 0.0)
        v += 360.0;
    // An input of -360 leaves a remainder of -0.0, and adding 0.0 turns that into plain 0.0.
    return v + 0.0; // no negative zero
}

// (x, y) turned by -theta about c: a point in the ellipse's own frame.
mmPoint toFrame(double x, double y, const mmPoint& c, double cs, double sn)
{
    // The centre keeps its place under this turn, so callers go on passing the same c to the
    // distance functions, with the axes now parallel to x and y.
    const double dx = x - c.x;
    const double dy = y - c.y;
    return mmPoint(c.x + dx * cs + dy * sn, c.y + dy * cs - dx * sn, 0.0);
}

// A point of the ellipse's frame turned back by +theta about c.
mmPoint fromFrame(const mmPoint& p, const mmPoint& c, double cs, double sn)
{
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return mmPoint(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs, 0.0);
}

// Offers the ellipse (centre c as presented, axes, parameter range) to the
// intersection pair: into slot 1 while the selector is clear and the distance beats its best,
// into slot 2 while it is set and the distance is not above its best.
bool recordEllipsePiece(SnapInfo& snap, double distance, const mmPoint& c, const mmEllipse& e)
{
    // A tie is settled differently in the two slots: the first keeps the piece it has, the second
    // takes the newer one. The best distance is stored only together with a new piece, so slot and
    // distance stay a pair.
    SnapPiece* slot = &snap.piece1;
    double* best = &snap.distPiece1;
    if (snap.secondPieceNext) {
        if (distance > snap.distPiece2)
            return false;
        slot = &snap.piece2;
        best = &snap.distPiece2;
    } else if (!(distance < snap.distPiece1)) {
        return false;
    }
    *slot = SnapPiece();
    slot->first = mmPoint(c.x, c.y, c.z);
    // The second point is a vector from the centre, not a position: the axis gives its direction
    // and majorRadius its length. An axis of (3, 4) with a radius of 10 is stored as (6, 8).
    const double theta = std::atan2(e.majorAxis.y, e.majorAxis.x);
    slot->second = mmPoint(e.majorRadius * std::cos(theta), e.majorRadius * std::sin(theta), 0.0);
    slot->radius = e.minorRadius;
    slot->startAngle = e.startAngle;
    slot->endAngle = e.endAngle;
    slot->pieceKind = SnapPieceEllipse;
    slot->recorded = true;
    *best = distance;
    return true;
}

} // namespace

mmEllipse::mmEllipse()
{
    typeCode = EntityTypeEllipse;
}

// In radians, from -Pi to Pi, unlike startAngle and endAngle, which are degrees. An axis of zero
// length gives 0.
double mmEllipse::axisAngle() const
{
    return std::atan2(majorAxis.y, majorAxis.x);
}

void mmEllipse::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0 || vertices.count == 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    if (mode == DrawModeGrips) {
        drawGripSquares(view);
        return;
    }
    if (mode != DrawModeNormal && mode != DrawModeSelected)
        return;

    // The offset is taken off in double before narrowing to float; the other way round, large
    // coordinates would lose their small digits.
    const float cx = static_cast<float>(vertices[0].x - view.offX);
    const float cy = static_cast<float>(vertices[0].y - view.offY);

    // Equal angles draw a full ellipse; an end below the start wraps
    // through 360 degrees.
    double start = nearTurn(startAngle * Pi / 180.0, TwoPi);
    // A start of -90 degrees is drawn from 270.
    while (start < 0.0)
        start += TwoPi;
    // The end has to lie above the start, because drawOutline takes their difference as the span:
    // 270 to 90 becomes 270 to 450, and 30 to 30 becomes 30 to 390.
    double end = nearTurn(endAngle * Pi / 180.0, TwoPi);
    while (end < 0.0 || start >= end)
        end += TwoPi;

    // Five times the larger radius in pixels, used as a segment count while it is small: a radius
    // of 10 pixels gives 50 segments, and from 20 pixels on circleSegmentCount decides.
    const float size = static_cast<float>(std::max(majorRadius, minorRadius)) * view.zoom * 5.0f;
    int n = 0;
    // Written as a negated comparison so that a size that is not a number also enters this branch,
    // where the finite test gives it MaxSegments instead of converting it to an integer.
    if (!(size < static_cast<float>(MaxSegments)))
        n = std::isfinite(size) ? circleSegmentCount(std::max(majorRadius, minorRadius), view.zoom) : MaxSegments;
    else if (size >= 1.0f)
        n = static_cast<int>(size);

    const float a = static_cast<float>(majorRadius);
    const float b = static_cast<float>(minorRadius);
    if (mode == DrawModeNormal) {
        // Inside a caller's primitive (a hatch's fill) the outline is bare
        // vertices, never dashes.
        if (primitive != PrimitiveOpen && drawDashed(view, start, end, n, clip))
            return;
        drawOutline(cx, cy, a, b, static_cast<float>(start), static_cast<float>(end), lineWeight, n, view.zoom,
                    primitive);
        return;
    }
    // OpenGL accepts no state change such as the stipple between glBegin and glEnd, so it is left
    // out when the caller has a primitive open. The colour may change there and is set either way.
    if (primitive != PrimitiveOpen) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(4, 0xAAAA);
    }
    glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
    drawOutline(cx, cy, a, b, static_cast<float>(start), static_cast<float>(end), 1, n, view.zoom, primitive);
    if (primitive != PrimitiveOpen)
        glDisable(GL_LINE_STIPPLE);
}

// The caller hands start below end (draw has wrapped them), so the end needs
// no further raising here. With no segment (an ellipse under a fifth of a
// pixel) the outline is the single vertex at the start.
void mmEllipse::drawOutline(float cx, float cy, float a, float b, float start, float end, int weight, int n,
                            float zoom, int primitive) const
{
    // Works in the float coordinates draw prepared, already relative to the view offset; start and
    // end are in radians.
    const double theta = axisAngle();
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const float span = std::fabs(end - start);
    // Index 0 is the start and index n the end, so n segments need n + 1 vertices. The test on n
    // keeps the single-vertex case from dividing by zero.
    const auto parameter = [&](int i) {
        return n > 0 ? start + static_cast<float>(i) * span / static_cast<float>(n) : start;
    };
    // Takes the point at parameter t on the unturned ellipse, turns it by the axis angle and then
    // moves it to the centre. The radii are arguments so that the band can use a smaller and a
    // larger pair.
    const auto emit = [&](float ra, float rb, float t) {
        const float x = ra * std::cos(t);
        const float y = rb * std::sin(t);
        glVertex3f(static_cast<float>(cx + (x * cs - y * sn)), static_cast<float>(cy + (x * sn + y * cs)), 0.0f);
    };
    // A clockwise ellipse visits the same points from the end back to the start, which sets the
    // order of the vertices and leaves the shape as it is.
    const int first = counterClockwise ? 0 : n;
    const int step = counterClockwise ? 1 : -1;

    // A band inside a caller's open primitive would nest glBegin; there the
    // plain outline vertices go into the caller's primitive instead.
    if (weight >= 3 && primitive != PrimitiveOpen) {
        // Half the weight, converted from pixels to world units: a weight of 4 at zoom 2 gives 1
        // unit to either side, which is 4 pixels across on screen.
        const float w = static_cast<float>(weight) / zoom * 0.5f;
        glBegin(GL_QUAD_STRIP);
        // k counts the vertices and i picks the parameter, so one loop serves both directions.
        // Each step emits an inner and an outer vertex, the pairs a quad strip expects.
        for (int k = 0, i = first; k <= n; ++k, i += step) {
            const float t = parameter(i);
            emit(a - w, b - w, t);
            emit(a + w, b + w, t);
        }
        glEnd();
        return;
    }
    if (primitive != PrimitiveOpen) {
        // The width has to be set before glBegin. A weight of zero or less keeps the line width
        // already in force.
        if (weight > 0)
            glLineWidth(static_cast<float>(weight));
        glBegin(static_cast<GLenum>(primitive));
    }
    for (int k = 0, i = first; k <= n; ++k, i += step)
        emit(a, b, parameter(i));
    if (primitive != PrimitiveOpen)
        glEnd();
}

void mmEllipse::drawGripSquares(const ViewContext& view) const
{
    for (int i = 0; i < grips.count; ++i) {
        const mmPoint& g = grips[i];
        // Selection wins over hover when a grip has both marks.
        if (g.selected)
            glColor3f(0.8f, 0.1f, 0.1f);
        else if (g.hover)
            glColor3f(0.1f, 0.8f, 0.1f);
        else
            glColor3f(0.0f, 0.5f, 1.0f);
        DrawGrip(mmPoint(g.x - view.offX, g.y - view.offY, 0.0), view.zoom);
    }
}

bool mmEllipse::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(view.viewRect, view))
        return false;
    double wx = 0.0;
    double wy = 0.0;
    if (!screenToWorld(cursorX, cursorY, wx, wy, view.transform))
        return false;
    const double theta = axisAngle();
    const mmPoint c = presentedPoint(vertices[0], view);
    // Turning the cursor instead of the ellipse lets the distance function work with axes parallel
    // to x and y; a rotation changes no distance.
    const mmPoint local = toFrame(wx, wy, c, std::cos(theta), std::sin(theta));
    const float d = distancePointToEllipse(Vector3D(local.x, local.y, 0.0), Vector3D(c.x, c.y, 0.0),
                                           static_cast<float>(majorRadius), static_cast<float>(minorRadius));
    // A distance of 40 units at zoom 0.1 is 4 pixels and hits; at zoom 1 the same distance misses.
    return d * view.zoom < HitPixels;
}

bool mmEllipse::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                          const ViewContext& view, bool clip)
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(view.viewRect, view))
        return false;

    ObjectSnap pass(*this, commandState, wantGrips, cursorX, cursorY, snap, view);
    const double theta = axisAngle();
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const mmPoint c = presentedPoint(vertices[0], view);
    const mmPoint local = toFrame(pass.worldX(), pass.worldY(), c, cs, sn);
    const double aperture = pass.aperture();
    const auto rect = asArray(view.viewRect);

    // These record what this ellipse contributed. snap itself may already hold a result from an
    // earlier entity, so its kind alone can't tell.
    bool produced = false;
    bool foundNearest = false;
    int gripIndex = -1;
    mmPoint gripPoint;
    int gripPixelX = 0;
    int gripPixelY = 0;

    for (int i = 0; i < grips.count; ++i) {
        pass.clearMarks(grips[i]);

        if (wantGrips || (snap.modeMask & SnapModeEndPoint)) {
            const mmPoint g = presentedPoint(grips[i], view);
            // Grip 0 is the centre, which the turn would leave in place, so it is used as it is.
            const mmPoint f = i > 0 ? toFrame(g.x, g.y, c, cs, sn) : g;
            // A cheap box test in the ellipse's frame, so the aperture square lies along the axes;
            // the true distance is computed only for grips inside it.
            if (std::fabs(local.x - f.x) <= aperture && std::fabs(local.y - f.y) <= aperture) {
                if (!pointInRect(static_cast<float>(g.x), static_cast<float>(g.y), rect.data(), aperture))
                    continue;
                const double d = std::sqrt((local.x - f.x) * (local.x - f.x) + (local.y - f.y) * (local.y - f.y)) *
                                 view.zoom;
                // Strictly nearer than the best so far, including that of earlier entities, so on
                // a tie the first grip found stays.
                if (d < ObjectSnap::PixelLimit && d < snap.distEndPoint) {
                    // A grip found on a later turn replaces the kind that a curve test set on the
                    // centre's turn.
                    snap.kind = SnapKindEndPoint;
                    snap.distEndPoint = d;
                    gripIndex = i;
                    gripPoint = mmPoint(g.x, g.y, c.z); // the grips lie flat, the outline in its centre's plane
                    worldToScreen(g.x, g.y, gripPixelX, gripPixelY, view.transform);
                    produced = true;
                    continue;
                }
            }
        }
        if (i != 0)
            continue;

        // The curve tests run once, on the centre's turn.
        if (pass.perpendicularAllowed()) {
            Vector3D foot;
            distancePointToCircleWithFoot(Vector3D(snap.perpBaseX, snap.perpBaseY, 0.0), Vector3D(c.x, c.y, 0.0),
                                          static_cast<float>(majorRadius), foot);
            if (pass.offerPerpendicular(mmPoint(foot.x, foot.y, c.z))) {
                produced = true;
                continue;
            }
        }
        // Recording a piece does not end the turn: the nearest test still runs, so there is a
        // point to fall back on when no intersection comes out of the pair.
        if (pass.pieceAllowed()) {
            const double d = distancePointToEllipse(Vector3D(local.x, local.y, 0.0), Vector3D(c.x, c.y, 0.0),
                                                    static_cast<float>(majorRadius),
                                                    static_cast<float>(minorRadius)) *
                             view.zoom;
            if (d < ObjectSnap::PixelLimit && recordEllipsePiece(snap, d, c, *this))
                produced = true;
        }
        if (pass.nearestAllowed()) {
            const float d = distancePointToEllipse(Vector3D(local.x, local.y, 0.0), Vector3D(c.x, c.y, 0.0),
                                                   static_cast<float>(majorRadius),
                                                   static_cast<float>(minorRadius)) *
                            view.zoom;
            if (pass.offerNearest(d)) {
                produced = true;
                foundNearest = true;
            }
        }
    }
    if (!produced)
        return false;

    switch (snap.kind) {
    case SnapKindPerpendicular:
        pass.resolvePerpendicular();
        break;
    case SnapKindEndPoint:
        // The kind can be an end point left by an earlier entity. The index is then still -1 and
        // that entity's point is kept.
        if (gripIndex >= 0) {
            snap.x = gripPoint.x;
            snap.y = gripPoint.y;
            snap.z = gripPoint.z;
            snap.pixelX = gripPixelX;
            snap.pixelY = gripPixelY;
            snap.vertexIndex = gripIndex;
            snap.segmentIndex = gripIndex / 2;
            snap.pointValid = true;
            snap.isVertex = true;
            snap.entityId = id;
        }
        break;
    case SnapKindNone:
    case SnapKindNearest:
        // An intersection goes before a nearest point. When it can't be resolved, control falls
        // through to the nearest point below.
        if ((snap.modeMask & SnapModeIntersection) && pass.resolveIntersection())
            return true;
        // False when the only thing produced was a recorded piece; the snap point is then left
        // untouched.
        if (foundNearest) {
            mmPoint onCurve;
            // The point is found in the ellipse's frame and has to be turned back by fromFrame
            // before it is a world position.
            nearestPointOnEllipse2D(local, c, static_cast<float>(majorRadius), static_cast<float>(minorRadius),
                                    onCurve);
            const mmPoint p = fromFrame(onCurve, c, cs, sn);
            snap.x = p.x;
            snap.y = p.y;
            snap.z = c.z;
            snap.pointValid = false;
            snap.entityId = id;
        }
        break;
    default:
        break; // an earlier entity's Intersection stays
    }
    return snap.kind != SnapKindNone;
}

bool mmEllipse::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(rect, view))
        return false;
    double start = startAngle;
    double end = endAngle;
    if (start == end) {
        // Equal angles draw a full ellipse, so they are crossed as one.
        start = 0.0;
        end = 360.0;
    }
    // The axis angle goes in as radians, start and end as degrees.
    return ellipseArcCrossesRect(presentedPoint(vertices[0], view), majorRadius, minorRadius, axisAngle(), start,
                                 end, asArray(rect).data());
}

void mmEllipse::updateGrips()
{
    if (vertices.count == 0) {
        grips.truncate(0);
        return;
    }
    const mmPoint c = vertices[0];
    const double theta = axisAngle();
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const double a = majorRadius;
    const double b = minorRadius;
    // The order fixes the grip numbers: 0 the centre, 1 and 3 the ends of the major axis, 2 and 4
    // those of the minor axis. An arc adds its start as 5 and its end as 6.
    const mmPoint axes[5] = {
        mmPoint(c.x, c.y, 0.0),
        mmPoint(c.x + a * cs, c.y + a * sn, 0.0),
        mmPoint(c.x + b * sn, c.y - b * cs, 0.0),
        mmPoint(c.x - a * cs, c.y - a * sn, 0.0),
        mmPoint(c.x - b * sn, c.y + b * cs, 0.0),
    };
    if (grips.count == 5) {
        grips.truncate(5);
        for (int i = 0; i < 5; ++i)
            grips[i] = axes[i];
    } else {
        grips.truncate(0);
        // Room for the five axis grips and the two of an arc.
        grips.points.reserve(7);
        for (const mmPoint& p : axes)
            grips.append(p);
    }
    if (startAngle == 0.0 && endAngle == 360.0)
        return; // a full ellipse has no start and end grips

    const double start = nearTurn(startAngle * Pi / 180.0, TwoPi);
    double end = nearTurn(endAngle * Pi / 180.0, TwoPi);
    while (start > end)
        end += TwoPi;
    for (const double t : {start, end}) {
        // t is a parameter, not a direction. With radii 10 and 5, t = 45 degrees gives (7.07,
        // 3.54), which is seen from the centre at about 26.6 degrees.
        const double x = a * std::cos(t);
        const double y = b * std::sin(t);
        grips.append(mmPoint(c.x + x * cs - y * sn, c.y + x * sn + y * cs, 0.0));
    }
}

void mmEllipse::updateExtent()
{
    // Without a centre these sentinels stay as the extent.
    extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    if (vertices.count == 0)
        return;
    // The box of the whole ellipse, whatever the angles.
    const double theta = axisAngle();
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const double a = majorRadius;
    const double b = minorRadius;
    // The half sizes of the box round a turned ellipse. With radii 5 and 3, an axis at 0 degrees
    // gives 5 by 3, at 90 degrees 3 by 5, and at 45 degrees both are the root of 17, about 4.12.
    const double halfWidth = std::sqrt(a * a * cs * cs + b * b * sn * sn);
    const double halfHeight = std::sqrt(a * a * sn * sn + b * b * cs * cs);
    const mmPoint& c = vertices[0];
    extent = {c.x - halfWidth, c.y - halfHeight, c.x + halfWidth, c.y + halfHeight};
}

void mmEllipse::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

void mmEllipse::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    const double rad = angle * Pi / 180.0;
    const double cs = std::cos(rad);
    const double sn = std::sin(rad);
    // The base comes in view coordinates and the vertices are stored with the offset included, so
    // it is added first.
    const double px = base.x + view.offX;
    const double py = base.y + view.offY;
    if (vertices.count > 0) {
        const double dx = vertices[0].x - px;
        const double dy = vertices[0].y - py;
        vertices[0] = mmPoint(px + dx * cs - dy * sn, py + dx * sn + dy * cs, vertices[0].z);
    }
    // The angles are relative to the axis, so they stay. A part a few
    // steps of a double from 0 against the axis's length is what cos 90 deg
    // leaves of an exact 0.
    const double x = majorAxis.x * cs - majorAxis.y * sn;
    const double y = majorAxis.x * sn + majorAxis.y * cs;
    // An axis of (10, 0) turned by 90 degrees gets an x of about 6e-16. The limit here is about
    // 9e-15, so x becomes exactly 0. Scaling the limit by the axis's length makes it work for
    // small and large ellipses alike.
    const double noise = 4.0 * std::numeric_limits<double>::epsilon() * std::sqrt(x * x + y * y);
    majorAxis = mmPoint(std::fabs(x) <= noise ? 0.0 : x, std::fabs(y) <= noise ? 0.0 : y, 0.0);
    updateGrips();
    updateExtent();
}

void mmEllipse::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    const double px = base.x + view.offX;
    const double py = base.y + view.offY;
    if (vertices.count > 0) {
        const mmPoint& c = vertices[0];
        // The centre moves by both factors, each along its own coordinate.
        vertices[0] = mmPoint(px + sx * (c.x - px), py + sy * (c.y - py), scaledZ(c.z, base, sx, sy));
    }
    // The shape scales by sx alone; a negative factor turns the axis round
    // (a half turn) and leaves the radii lengths.
    majorAxis = mmPoint(majorAxis.x * sx, majorAxis.y * sx, 0.0);
    // With sx = -2, an axis of (3, 0) and a radius of 3 become (-6, 0) and 6: the sign lives in
    // the axis, and the radius stays a length.
    majorRadius *= std::fabs(sx);
    minorRadius *= std::fabs(sx);
    updateGrips();
    updateExtent();
}

void mmEllipse::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // Has to come first, since the turn at the end is made about the centre already mirrored.
    mirrorVertices(p1, p2, view);
    const double alpha = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / Pi;
    const double beta = axisAngle() * 180.0 / Pi;
    // The mirror image of the point at parameter t lies at -t in the mirrored
    // frame, so an arc from s to e becomes the arc from -e to -s.
    if (!(startAngle == 0.0 && endAngle == 360.0)) {
        // Start is saved because it is overwritten before the new end is computed from it. An arc
        // from 30 to 90 becomes one from 270 to 330. The pair 0 and 360 is left out because
        // wrapping would make both 0, and updateGrips would no longer take it for a full ellipse.
        const double start = startAngle;
        startAngle = wrapDegrees(-endAngle);
        endAngle = wrapDegrees(-start);
    }
    // Turning by 2 (alpha - beta) about the new centre gives the axis its
    // mirrored direction 2 alpha - beta.
    const mmPoint centre = vertices.count > 0 ? vertices[0] : mmPoint();
    // A mirror line at 90 degrees and an axis at 30 give a turn of 120, which brings the axis to
    // 150. The centre is already in stored coordinates, so an empty view is passed rather than the
    // caller's offset. The call also rebuilds grips and extent for the new angles.
    rotate(centre, 2.0 * (alpha - beta), ViewContext{});
}

std::unique_ptr<mmObject> mmEllipse::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmEllipse>();
    copy->assign(*this);
    return copy;
}

void mmEllipse::setColorRegen(int rgb, int setting, const GlyphTable*, float)
{
    // No geometry depends on the colour, so nothing is rebuilt and the glyph table and grey level
    // go unused.
    color = rgb;
    colorSetting = setting;
}

void mmEllipse::setMajorAxis(double dx, double dy)
{
    // Sets direction and length together; the minor radius keeps its value.
    majorAxis = mmPoint(dx, dy, 0.0);
    majorRadius = std::sqrt(dx * dx + dy * dy);
    updateGrips();
    updateExtent();
}

void mmEllipse::setMajorRadius(double r)
{
    // The axis vector keeps its old length, so from here on only its direction may be relied on;
    // sizes come from majorRadius.
    majorRadius = r;
    updateGrips();
    updateExtent();
}

void mmEllipse::setMinorRadiusToPoint(double dx, double dy)
{
    const double theta = axisAngle();
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const double u = dx * cs + dy * sn;
    const double v = dy * cs - dx * sn;
    // The distance of the point from the centre, since turning into the frame keeps lengths: an
    // offset of (3, 4) gives 5 whatever the axis angle.
    minorRadius = std::sqrt(u * u + v * v);
    updateGrips();
    updateExtent();
}

void mmEllipse::setMinorRadius(double r)
{
    minorRadius = r;
    updateGrips();
    updateExtent();
}

double mmEllipse::parameterOfPoint(double x, double y, double ox, double oy) const
{
    const mmPoint c = vertices.count > 0 ? vertices[0] : mmPoint();
    const double dx = x + ox - c.x;
    const double dy = y + oy - c.y;
    const double theta = axisAngle();
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const double u = dx * cs + dy * sn;
    const double v = dy * cs - dx * sn;
    // Scaling v by the major and u by the minor radius undoes the flattening without dividing by a
    // radius that may be 0. With radii 10 and 5, a point seen at 45 degrees has the parameter
    // 63.4. The result runs from -180 to 180, and draw raises negative angles itself.
    return std::atan2(v * majorRadius, u * minorRadius) * 180.0 / Pi;
}

double mmEllipse::setStartAngleToPoint(double x, double y, double ox, double oy)
{
    // Stores the angle alone; a start grip takes its new place the next time updateGrips runs.
    startAngle = parameterOfPoint(x, y, ox, oy);
    return startAngle;
}

double mmEllipse::setEndAngleToPoint(double x, double y, double ox, double oy)
{
    endAngle = parameterOfPoint(x, y, ox, oy);
    return endAngle;
}

void mmEllipse::assign(const mmEllipse& other)
{
    copyAttributes(other);
    // A copy keeps what modules attached, as every other class's does.
    extensionCreated = other.extensionCreated;
    copyExtData(other);
    majorRadius = other.majorRadius;
    minorRadius = other.minorRadius;
    startAngle = other.startAngle;
    endAngle = other.endAngle;
    counterClockwise = other.counterClockwise;
    majorAxis = other.majorAxis;

    // An empty target takes over all points. One that already has vertices keeps its counts and
    // overwrites just the points both sides have.
    if (vertices.count == 0) {
        for (int i = 0; i < other.vertices.count; ++i)
            vertices.append(other.vertices[i]);
        for (int i = 0; i < other.grips.count; ++i)
            grips.append(other.grips[i]);
    } else {
        for (int i = 0; i < vertices.count && i < other.vertices.count; ++i)
            vertices[i] = other.vertices[i];
        for (int i = 0; i < grips.count && i < other.grips.count; ++i)
            grips[i] = other.grips[i];
    }
    // Runs after the radii, angles, axis and centre are copied, because the grips are computed
    // from them; this also settles the grip count when one side is an arc and the other a full
    // ellipse.
    updateGrips();
    updateExtent();
}

void registerEllipseEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeEllipse;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmEllipse>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        // The casts are unchecked, so both objects must be ellipses.
        static_cast<mmEllipse&>(target).assign(static_cast<const mmEllipse&>(source));
    };
    registerEntityClass(entry);
}
