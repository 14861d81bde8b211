/*
 * Answers cursor picks, rectangle selection and object snaps for a spline, mostly by treating its
 * stored tessellation as a chain of chords. Those points are held relative to the curve's own
 * offset, so hitTest and snapPoint first move them by presentedShift into the view's frame.
 * snapPoint tries the grips first and returns at once if one is taken. Otherwise a single pass
 * over the chords gathers candidates for intersection, perpendicular and nearest, and the winner's
 * coordinates are written to snap after the loop. The distances and kind in snap carry the best
 * result so far, so a candidate must beat what the caller passed in.
 */
#include "spline.h"

#include "distance.h"
#include "object_snap.h"
#include "outline_pick.h"
#include "screen_conversion.h"
#include "spline_algorithms.h"

#include <cmath>

namespace {

// Serves both as the pixel limit for a snap and, divided by the zoom, as the half-width of the
// search box in drawing units.
constexpr double SnapPixels = 15.0;

// Measures between whole pixels, as worldToScreen yields integers. px and py go back to the
// caller, which stores them with the snap.
double pixelDistance(const mmPoint& p, int cursorX, int cursorY, const ViewTransform& transform, int& px, int& py)
{
    worldToScreen(p.x, p.y, px, py, transform);
    const double dx = px - cursorX;
    const double dy = py - cursorY;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Uses the same offset difference that draw translates by, plus the view's reference point. With
// offsetX 100 and view.offX 90, a stored x of 5 is presented at refX + 15.
mmPoint mmSpline::presentedShift(const ViewContext& view) const
{
    // The curve was last drawn about its own offset, which another view
    // (a layout's viewport, another window) may have moved from this one's.
    const double dx = blockRelative ? 0.0 : offsetX - view.offX;
    const double dy = blockRelative ? 0.0 : offsetY - view.offY;
    return mmPoint(view.refX + dx, view.refY + dy, view.refZ);
}

bool mmSpline::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const mmPoint shift = presentedShift(view);
    // Chords join consecutive points only; no extra one is added from the last point back to the
    // first.
    for (int i = 0; i + 1 < TessellationPoints; ++i) {
        const mmPoint a(curvePoints[i][0] + shift.x, curvePoints[i][1] + shift.y, 0.0);
        const mmPoint b(curvePoints[i + 1][0] + shift.x, curvePoints[i + 1][1] + shift.y, 0.0);
        if (segmentPixelDistance(a, b, cursorX, cursorY, view.transform) < PickPixels)
            return true;
    }
    return false;
}

bool mmSpline::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    // The fit points already stand in the drawing's frame, so they go in as stored, whereas the
    // tessellation below needs its offset added back first.
    if (hasFitPoints)
        return outlineCrossesRect(vertices, false, rect, view);
    // Control points lie off the curve: the tessellation is tested.
    const double ox = blockRelative ? 0.0 : offsetX;
    const double oy = blockRelative ? 0.0 : offsetY;
    mmPointList curve;
    for (const auto& p : curvePoints)
        curve.append(mmPoint(p[0] + ox, p[1] + oy, p[2]));
    return outlineCrossesRect(curve, false, rect, view);
}

bool mmSpline::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                         const ViewContext& view, bool clip)
{
    // A selected curve's control-point grips lie outside its curve's extent.
    const bool gripsOffCurve = wantGrips && !hasFitPoints;
    if (clip && !gripsOffCurve && clippedOut(view.viewRect, view))
        return false;
    double wx = 0.0;
    double wy = 0.0;
    screenToWorld(cursorX, cursorY, wx, wy, view.transform);
    // At zoom 3 the box reaches 15 / 3 = 5 units to each side of the cursor, at zoom 0.5 it
    // reaches 30.
    const double a = static_cast<float>(SnapPixels / view.zoom);
    const auto box = asArray(view.viewRect);
    // A cheap square test in drawing units; the real limit is the pixel distance measured
    // afterwards.
    const auto nearCursor = [&](const mmPoint& p) { return std::fabs(wx - p.x) <= a && std::fabs(wy - p.y) <= a; };

    // End points: the fit points only.
    int gripIndex = -1;
    mmPoint gripPoint;
    int gripPixelX = 0;
    int gripPixelY = 0;
    for (int i = 0; i < grips.count; ++i) {
        mmPoint& grip = grips[i];
        // Cleared ahead of every continue, so that each grip is reset even when it is no candidate
        // for the snap.
        grip.hover = false;
        if (commandState != CommandStateGripEdit)
            grip.selected = false;
        // Wanting grips overrides the snap mode mask: they can then be taken with end point
        // snapping off.
        if (!wantGrips && !(snap.modeMask & SnapModeEndPoint))
            continue;
        // Inner control points lie off the curve: no end points.
        if (!wantGrips && !hasFitPoints && i != 0 && i != grips.count - 1)
            continue;
        mmPoint g = presentedPoint(grip, view);
        // The grips lie flat; the snap takes the height of their point.
        if (i < vertices.count)
            g.z = presentedPoint(vertices[i], view).z;
        if (!nearCursor(g) || !pointInRect(static_cast<float>(g.x), static_cast<float>(g.y), box.data(), a))
            continue;
        int px = 0;
        int py = 0;
        const double d = pixelDistance(g, cursorX, cursorY, view.transform, px, py);
        // Strictly nearer, so of two grips at the same distance the first one stays. Only the
        // distance and kind go into snap here; the position is held back until the loop has
        // settled on a grip.
        if (d < SnapPixels && d < snap.distEndPoint) {
            snap.distEndPoint = d;
            snap.kind = SnapKindEndPoint;
            gripIndex = i;
            gripPoint = g;
            gripPixelX = px;
            gripPixelY = py;
        }
    }
    // An end point ends the search: no curve snap is tried once a grip has been taken.
    if (gripIndex >= 0) {
        snap.x = gripPoint.x;
        snap.y = gripPoint.y;
        snap.z = gripPoint.z;
        snap.pixelX = gripPixelX;
        snap.pixelY = gripPixelY;
        snap.vertexIndex = gripIndex;
        snap.segmentIndex = gripIndex / 2;
        snap.entityId = id;
        snap.pointValid = true;
        snap.isVertex = true;
        return true;
    }

    // The curve, through its tessellation.
    enum class Taken { None, Perpendicular, Nearest };
    // Records which kind this curve took last, since snap.kind alone may stem from an earlier
    // call.
    Taken last = Taken::None;
    // The nearest curve point to the perpendicular base does not depend on
    // the segment: it is searched once, on the first segment that asks.
    bool footSearched = false;
    bool footFound = false;
    mmPoint foot;
    int footPixelX = 0;
    int footPixelY = 0;
    int nearestIndex = 0;
    mmPoint nearestA;
    mmPoint nearestB;
    // The chord nearest the cursor stands for the curve in an intersection.
    ObjectSnap pass(*this, commandState, wantGrips, cursorX, cursorY, snap, view);
    const bool pieceWanted = pass.pieceAllowed();
    // Starting at the limit means only chords nearer than 15 pixels are kept, and a value still at
    // the limit after the loop means none was found.
    double chordDistance = SnapPixels;
    SnapPiece chord;
    const mmPoint shift = presentedShift(view);
    // From the curve's own frame (control points, pointAt) to the view's.
    const double frameX = shift.x - view.refX;
    const double frameY = shift.y - view.refY;
    for (int i = 0; i + 1 < TessellationPoints; ++i) {
        const mmPoint pa(curvePoints[i][0] + shift.x, curvePoints[i][1] + shift.y, curvePoints[i][2] + shift.z);
        const mmPoint pb(curvePoints[i + 1][0] + shift.x, curvePoints[i + 1][1] + shift.y,
                         curvePoints[i + 1][2] + shift.z);
        // A chord is skipped only if both ends are outside the box and it is also shorter than a
        // along x and y. A longer one may pass through the box with both ends outside: with a = 5,
        // one from -8 to 8 about the cursor does.
        if (!nearCursor(pa) && !nearCursor(pb) && std::fabs(pb.x - pa.x) < a && std::fabs(pb.y - pa.y) < a)
            continue;
        if (pieceWanted) {
            const double d = segmentPixelDistance(pa, pb, cursorX, cursorY, view.transform);
            if (d < chordDistance) {
                chordDistance = d;
                chord.first = pa;
                chord.second = pb;
            }
        }

        // Perpendicular may replace Nearest but not the other way round, since nearestAllowed
        // refuses once the kind is Perpendicular. Evaluated per chord because snap.kind changes
        // during the loop.
        const bool perpendicularAllowed =
            (snap.kind == SnapKindNone || snap.kind == SnapKindNearest || snap.kind == SnapKindPerpendicular) &&
            (snap.modeMask & SnapModePerpendicular);
        if (perpendicularAllowed && segmentIntersectsRect(pa, pb, box.data())) {
            if (!footSearched) {
                footSearched = true;
                double u = 0.0;
                // The base point is taken into the curve's frame for the search and the foot is
                // brought back afterwards. Only x and y are moved; the height gets view.refZ when
                // the result is written.
                footFound = closestPointOnSpline(*this, mmPoint(snap.perpBaseX - frameX, snap.perpBaseY - frameY, 0.0),
                                                 u, foot);
                foot.x += frameX;
                foot.y += frameY;
            }
            if (footFound) {
                int px = 0;
                int py = 0;
                const double d = pixelDistance(foot, cursorX, cursorY, view.transform, px, py);
                // The foot is the same for every chord, so after the first success the strict
                // comparison turns the later ones away.
                if (d < SnapPixels && d < snap.distPerpendicular) {
                    snap.distPerpendicular = d;
                    snap.kind = SnapKindPerpendicular;
                    footPixelX = px;
                    footPixelY = py;
                    last = Taken::Perpendicular;
                    continue;
                }
            }
        }

        const bool nearestAllowed =
            (snap.kind == SnapKindNone || snap.kind == SnapKindNearest) && (snap.modeMask & SnapModeNearest);
        if (nearestAllowed && segmentIntersectsRect(pa, pb, box.data())) {
            const double d = segmentPixelDistance(pa, pb, cursorX, cursorY, view.transform);
            if (d < SnapPixels && d < snap.distNearest) {
                snap.distNearest = d;
                snap.kind = SnapKindNearest;
                nearestIndex = i;
                nearestA = pa;
                nearestB = pb;
                last = Taken::Nearest;
            }
        }
    }

    // The chord carries its curve and shift along with its end points. If no crossing is resolved,
    // the perpendicular or nearest result from the loop still applies.
    if (chordDistance < SnapPixels) {
        chord.pieceKind = SnapPieceSpline;
        chord.curve = this;
        chord.curveShiftX = shift.x;
        chord.curveShiftY = shift.y;
        pass.recordPiece(chordDistance, chord);
        // A crossing with the piece of another entity outranks Nearest.
        if ((snap.kind == SnapKindNone || snap.kind == SnapKindNearest) && pass.resolveIntersection())
            return true;
    }

    if (last == Taken::Perpendicular) {
        snap.x = foot.x;
        snap.y = foot.y;
        snap.z = foot.z + view.refZ;
        snap.pixelX = footPixelX;
        snap.pixelY = footPixelY;
        snap.entityId = id;
        snap.pointValid = true;
        return true;
    }
    if (last == Taken::Nearest) {
        // The cursor's foot on the chord, as a parameter of the chord's span.
        const Vector3D va(nearestA.x, nearestA.y, nearestA.z);
        const Vector3D vb(nearestB.x, nearestB.y, nearestB.z);
        const Vector3D f = projectPointOnLine(Vector3D(wx, wy, 0.0), va, vb);
        mmPoint h(f.x, f.y, 0.0);
        h.z = segmentElevationAt(nearestA, nearestB, h);
        // In this block chord is a length and hides the SnapPiece of the same name.
        const double chord = (vb - va).length();
        // A chord without length has its foot at its start.
        const double along = chord > 0.0 ? (Vector3D(h.x, h.y, h.z) - va).length() / chord : 0.0;
        // Takes the tessellation as 99 equal parameter steps: index 49 with along 0.5 gives 49.5 /
        // 99 = 0.5. The divisor has to follow TessellationPoints - 1. pointAt then puts the snap
        // on the curve itself instead of on the chord.
        const double u = (nearestIndex + along) / 99.0;
        const mmPoint q = pointAt(u);
        snap.x = q.x + frameX;
        snap.y = q.y + frameY;
        snap.z = q.z + view.refZ;
        snap.entityId = id;
        // Unlike the other results written here, this one leaves pixelX and pixelY alone and marks
        // the point as not valid.
        snap.pointValid = false;
        return true;
    }
    return false;
}

// Hands p to the search as given, without the frame shift that snapPoint applies, and keeps only
// the parameter.
double mmSpline::closestParameter(mmPoint p) const
{
    double u = 0.0;
    mmPoint point;
    closestPointOnSpline(*this, p, u, point);
    return u;
}
