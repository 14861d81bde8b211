/*
 * Finds the point of a drawing entity that the cursor snaps to: a grip, a perpendicular foot, the
 * nearest point of a segment or the crossing of two outlines. An ObjectSnap is built for one
 * entity and one cursor position; grips and outline pieces are offered to it first, and resolve
 * then turns the winning kind into coordinates. The SnapInfo outlives the single entity: its best
 * distances make later candidates compete with earlier ones, and its two piece slots let outlines
 * of two entities cross. The kind already held decides which tests may still run, so the order of
 * the offers matters. The free functions at the end do the whole job in one pass for entities that
 * snap at their grips alone.
 */
#include "object_snap.h"

#include "entity_math.h"
#include "golden_minimum.h"
#include "arc_measure.h"
#include "distance.h"
#include "intersection.h"
#include "screen_conversion.h"
#include "spline.h"

#include <algorithm>
#include <cmath>

namespace {

double planarDistance(const mmPoint& p, double x, double y)
{
    return std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
}

bool isCircular(const SnapPiece& piece)
{
    return piece.pieceKind == SnapPieceCircle || piece.pieceKind == SnapPieceArc;
}

// The arc angle test for an arc piece; circles take every point.
bool pieceContains(const SnapPiece& piece, const mmPoint& p)
{
    if (piece.pieceKind != SnapPieceArc)
        return true;
    return isPointWithinArcAngles(p, piece.first, piece.startAngle, piece.endAngle, false);
}

// Solves a1 + ua * (a2 - a1) = b1 + ub * (b2 - b1) and writes point only on success. For a from
// (0, 0) to (10, 0) and b from (4, -2) to (4, 2), d is 40, ua 16 / 40 = 0.4 and ub 20 / 40 = 0.5,
// which gives (4, 0). The z stays 0; the height is taken from a piece afterwards.
bool intersectSegments(const SnapPiece& a, const SnapPiece& b, mmPoint& point)
{
    const mmPoint& a1 = a.first;
    const mmPoint& a2 = a.second;
    const mmPoint& b1 = b.first;
    const mmPoint& b2 = b.second;
    const double d = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    // Also zero when one of the segments has no length, which would otherwise divide by zero
    // below.
    if (d == 0.0)
        return false; // parallel pieces never meet
    const double ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / d;
    const double ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / d;
    // The ends belong to the segments, so two that merely touch at an end still cross.
    if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0)
        return false;
    point = mmPoint(a1.x + ua * (a2.x - a1.x), a1.y + ua * (a2.y - a1.y), 0.0);
    return true;
}

// The height of a piece's outline at a point of it in plan: along a segment
// (or a spline's chord), a circle's, arc's or ellipse's plane at its centre.
double pieceElevationAt(const SnapPiece& piece, const mmPoint& p)
{
    if (piece.pieceKind == SnapPieceSegment || piece.pieceKind == SnapPieceSpline)
        return segmentElevationAt(piece.first, piece.second, p);
    return piece.first.z;
}

// Of two candidate points the one nearer to (wx, wy); the second on a tie.
const mmPoint& nearerOf(const mmPoint& i1, const mmPoint& i2, double wx, double wy)
{
    return planarDistance(i2, wx, wy) <= planarDistance(i1, wx, wy) ? i2 : i1;
}

// These two kinds have no closed formula here and send a pair through the iterative intersection.
bool isCurve(const SnapPiece& piece)
{
    return piece.pieceKind == SnapPieceEllipse || piece.pieceKind == SnapPieceSpline;
}

// A point of a piece's outline with the unit tangent there.
struct Foot {
    double x = 0.0, y = 0.0;
    // Input as well as output for a spline: footOn probes along the tangent held here, so it must
    // be a usable direction before the first call.
    double tx = 1.0, ty = 0.0;
};

// Leaves x and y untouched and returns false for a zero, infinite or NaN length; the negated
// comparison is what catches NaN.
bool normalize(double& x, double& y)
{
    const double length = std::hypot(x, y);
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    x /= length;
    y /= length;
    return true;
}

// The ellipse parameter (radians) of the point of the ellipse nearest to
// (u, v), given in the ellipse's own axes: Newton on the derivative of the
// squared distance, from the parameter of the ray through the point.
double nearestEllipseParameter(double a, double b, double u, double v)
{
    // The ray through (u, v) meets the ellipse where tan t = a * v / (b * u). With a = 2, b = 1
    // and the point (2, 1) the search starts at atan2(2, 2), 45 degrees.
    double t = std::atan2(a * v, b * u);
    for (int i = 0; i < 30; ++i) {
        const double c = std::cos(t);
        const double s = std::sin(t);
        const double f = (a * a - b * b) * s * c - u * a * s + v * b * c;
        const double df = (a * a - b * b) * (c * c - s * s) - u * a * c - v * b * s;
        // Newton's step would divide by zero, as it would at the centre when a equals b; the
        // parameter reached so far is kept.
        if (df == 0.0)
            break;
        const double step = f / df;
        t -= step;
        // Tested after t has moved, so the last small correction is included.
        if (std::fabs(step) < 1e-14)
            break;
    }
    return t;
}

// The point of the spline's own curve nearest (x, y), whatever its order,
// weights or knots: the nearest tessellation point (at u = i / 99), then a
// golden-section search on the curve between its neighbours.
mmPoint nearestCurvePoint(const mmSpline& spline, double x, double y)
{
    const auto distance = [&](double u) {
        const mmPoint p = spline.pointAt(u);
        return std::hypot(p.x - x, p.y - y);
    };
    constexpr int Last = mmSpline::TessellationPoints - 1;
    int best = 0;
    double bestDistance = 1e300;
    // The coarse pass picks the stretch of curve to refine, since a curve can come near the point
    // in several places. On a tie the first tessellation point stays.
    for (int i = 0; i <= Last; ++i) {
        const double d = std::hypot(spline.curvePoints[i][0] - x, spline.curvePoints[i][1] - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // The bracket runs from one tessellation point before the best to one after it, clamped to the
    // curve: best 50 searches 49/99 to 51/99, best 0 only 0 to 1/99.
    return spline.pointAt(goldenMinimum(distance, std::max(best - 1, 0) / static_cast<double>(Last),
                                        std::min(best + 1, Last) / static_cast<double>(Last), 1e-16, 80));
}

// The foot of (x, y) on the piece's whole outline (a segment's line, an
// arc's circle) and the tangent there. A spline's tangent is measured along
// the tangent the foot held before, its chord's at first.
bool footOn(const SnapPiece& piece, double x, double y, Foot& foot)
{
    switch (piece.pieceKind) {
    case SnapPieceSegment: {
        double dx = piece.second.x - piece.first.x;
        double dy = piece.second.y - piece.first.y;
        if (!normalize(dx, dy))
            return false;
        // The signed distance along the line is not clamped, so the foot can lie beyond the ends:
        // for (0, 0) to (10, 0) the point (12, 3) gives the foot (12, 0). curvePieceContains
        // judges the ends once the iteration is over.
        const double along = (x - piece.first.x) * dx + (y - piece.first.y) * dy;
        foot = {piece.first.x + along * dx, piece.first.y + along * dy, dx, dy};
        return true;
    }
    case SnapPieceCircle:
    case SnapPieceArc: {
        double vx = x - piece.first.x;
        double vy = y - piece.first.y;
        // The centre itself has no direction to the outline, so there is no foot to give.
        if (!normalize(vx, vy))
            return false;
        // The tangent is the unit radius direction turned a quarter counter-clockwise.
        foot = {piece.first.x + piece.radius * vx, piece.first.y + piece.radius * vy, -vy, vx};
        return true;
    }
    case SnapPieceEllipse: {
        // For an ellipse the piece's second point is a half axis as a vector from the centre, not
        // a position, and radius is the length of the other half axis.
        const double a = std::hypot(piece.second.x, piece.second.y);
        const double b = piece.radius;
        if (!(a > 0.0))
            return false;
        const double c = piece.second.x / a;
        const double s = piece.second.y / a;
        const double px = x - piece.first.x;
        const double py = y - piece.first.y;
        // The point is turned into the ellipse's axes for the search; foot and tangent are turned
        // back by the same c and s below.
        const double t = nearestEllipseParameter(a, b, c * px + s * py, -s * px + c * py);
        const double ex = a * std::cos(t);
        const double ey = b * std::sin(t);
        double tx = -a * std::sin(t);
        double ty = b * std::cos(t);
        foot.x = piece.first.x + c * ex - s * ey;
        foot.y = piece.first.y + s * ex + c * ey;
        // The foot's position is already written when this fails, so a caller must not use the
        // foot after false.
        if (!normalize(tx, ty))
            return false;
        foot.tx = c * tx - s * ty;
        foot.ty = s * tx + c * ty;
        return true;
    }
    case SnapPieceSpline: {
        // The cast below is valid only for an entity that carries the spline type code.
        if (!piece.curve || piece.curve->typeCode != EntityTypeSpline)
            return false;
        const auto& spline = static_cast<const mmSpline&>(*piece.curve);
        const auto project = [&](double px, double py, double& fx, double& fy) {
            // The spline's own points lack the piece's shift, so it is taken off the query point
            // and added back to the result.
            const mmPoint at = nearestCurvePoint(spline, px - piece.curveShiftX, py - piece.curveShiftY);
            fx = at.x + piece.curveShiftX;
            fy = at.y + piece.curveShiftY;
            return std::isfinite(fx) && std::isfinite(fy);
        };
        if (!project(x, y, foot.x, foot.y))
            return false;
        // The tangent from the feet of two points a little either side.
        const double h = 1e-4 * std::max(1.0, std::hypot(piece.second.x - piece.first.x,
                                                         piece.second.y - piece.first.y));
        // The probes stand h to either side of the foot: 1e-4 of the chord, but no less than 1e-4
        // units. A chord of 50 gives h = 0.005.
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        if (!project(foot.x - h * foot.tx, foot.y - h * foot.ty, ax, ay) ||
            !project(foot.x + h * foot.tx, foot.y + h * foot.ty, bx, by))
            return false;
        double tx = bx - ax;
        double ty = by - ay;
        // When both probes land on the same foot there is no direction to measure, and the
        // previous tangent stays in use.
        if (normalize(tx, ty)) {
            foot.tx = tx;
            foot.ty = ty;
        }
        return true;
    }
    default:
        return false;
    }
}

// Whether a point of the piece's whole outline lies on the piece itself.
bool curvePieceContains(const SnapPiece& piece, double x, double y)
{
    switch (piece.pieceKind) {
    case SnapPieceSegment: {
        const double dx = piece.second.x - piece.first.x;
        const double dy = piece.second.y - piece.first.y;
        const double length2 = dx * dx + dy * dy;
        if (!(length2 > 0.0))
            return false;
        const double u = ((x - piece.first.x) * dx + (y - piece.first.y) * dy) / length2;
        // The small slack keeps a crossing exactly at an end from being lost to rounding in the
        // iteration.
        return u >= -1e-9 && u <= 1.0 + 1e-9;
    }
    case SnapPieceArc:
        return isPointWithinArcAngles(mmPoint(x, y, 0.0), piece.first, piece.startAngle, piece.endAngle, false);
    case SnapPieceEllipse: {
        if (piece.startAngle == 0.0 && piece.endAngle == 360.0)
            return true;
        const double a = std::hypot(piece.second.x, piece.second.y);
        const double b = piece.radius;
        if (!(a > 0.0) || !(b > 0.0))
            return false;
        const double c = piece.second.x / a;
        const double s = piece.second.y / a;
        const double px = x - piece.first.x;
        const double py = y - piece.first.y;
        // Dividing by the half axes gives the ellipse parameter rather than the angle seen from
        // the centre, in degrees like the piece's start and end.
        double t = std::atan2((-s * px + c * py) / b, (c * px + s * py) / a) * 180.0 / Pi;
        // Both angles are wrapped into 0 to 360 counted from the start, so arcs across zero work:
        // start 350 and end 20 give a span of 30; a point at 10 becomes 20 and is inside, one at
        // 40 becomes 50 and is outside.
        const double span = std::fmod(std::fmod(piece.endAngle - piece.startAngle, 360.0) + 360.0, 360.0);
        t = std::fmod(std::fmod(t - piece.startAngle, 360.0) + 360.0, 360.0);
        // Start and end that coincide after wrapping mean the whole ellipse, not an empty arc.
        return span == 0.0 || t <= span + 1e-9;
    }
    default:
        return true; // circles, and a spline's foot lies on it
    }
}

// Crossing of two pieces of which one at least is an ellipse or a spline:
// from the cursor, each step meets the tangents at the feet on both
// outlines (Newton's step), until the point stays put.
bool intersectCurvePieces(const SnapPiece& p1, const SnapPiece& p2, double wx, double wy, mmPoint& point)
{
    // A spline's first tangent is its chord's.
    const auto seeded = [](const SnapPiece& piece) {
        Foot foot;
        foot.tx = piece.second.x - piece.first.x;
        foot.ty = piece.second.y - piece.first.y;
        // A piece whose two points coincide, such as a closed spline, has no chord; the x
        // direction serves as the first guess.
        if (!normalize(foot.tx, foot.ty)) {
            foot.tx = 1.0;
            foot.ty = 0.0;
        }
        return foot;
    };
    Foot f1 = seeded(p1);
    Foot f2 = seeded(p2);
    double x = wx;
    double y = wy;
    // Makes both tolerances relative to the size of the coordinates. With the cursor at (1000,
    // 2000) scale is 3001, so the loop settles below about 3e-9 and a crossing is accepted within
    // about 3e-4.
    const double scale = 1.0 + std::fabs(wx) + std::fabs(wy);
    bool settled = false;
    for (int i = 0; i < 60 && !settled; ++i) {
        // f1 and f2 are carried from step to step because a spline's tangent continues from the
        // one found before.
        if (!footOn(p1, x, y, f1) || !footOn(p2, x, y, f2))
            return false;
        const double det = f1.tx * f2.ty - f1.ty * f2.tx;
        if (std::fabs(det) < 1e-12)
            return false; // touching or parallel: no crossing to take
        // s is the distance along the first tangent to the second one. With feet (0, 0) and (3, 2)
        // and tangents (1, 0) and (0, 1), det is 1 and s is 3, so the next point is (3, 0).
        const double s = ((f2.x - f1.x) * f2.ty - (f2.y - f1.y) * f2.tx) / det;
        const double nx = f1.x + s * f1.tx;
        const double ny = f1.y + s * f1.ty;
        settled = std::hypot(nx - x, ny - y) < 1e-12 * scale;
        x = nx;
        y = ny;
    }
    // The feet still belong to the previous point, and the loop may have run out of steps without
    // settling. Both are found anew, and the point counts only if it lies on both outlines.
    if (!footOn(p1, x, y, f1) || !footOn(p2, x, y, f2))
        return false;
    const double tolerance = 1e-7 * scale;
    if (std::hypot(f1.x - x, f1.y - y) > tolerance || std::hypot(f2.x - x, f2.y - y) > tolerance)
        return false;
    // The iteration worked on whole lines, circles and ellipses; here the crossing must also fall
    // within the actual pieces.
    if (!curvePieceContains(p1, x, y) || !curvePieceContains(p2, x, y))
        return false;
    point = mmPoint(x, y, 0.0);
    return true;
}

// Chooses the method by the kinds of the two pieces. The cursor position (wx, wy) starts the
// iteration for curves and selects between the two crossings of a circle. On false, point may
// already have been overwritten and must not be used.
bool intersectPieces(const SnapPiece& p1, const SnapPiece& p2, double wx, double wy, mmPoint& point)
{
    if (isCurve(p1) || isCurve(p2))
        return intersectCurvePieces(p1, p2, wx, wy, point);
    const bool circular1 = isCircular(p1);
    const bool circular2 = isCircular(p2);
    if (!circular1 && !circular2) {
        if (p1.pieceKind != SnapPieceSegment || p2.pieceKind != SnapPieceSegment)
            return false;
        return intersectSegments(p1, p2, point);
    }
    mmPoint i1;
    mmPoint i2;
    if (circular1 && circular2) {
        if (!intersectCircleCircle(p1.first, p1.radius, p2.first, p2.radius, i1, i2))
            return false;
        point = nearerOf(i1, i2, wx, wy);
        return pieceContains(p1, point) && pieceContains(p2, point);
    }
    // Sorts the mixed pair so that one call handles segment with circle and circle with segment
    // alike.
    const SnapPiece& segment = circular1 ? p2 : p1;
    const SnapPiece& round = circular1 ? p1 : p2;
    if (segment.pieceKind != SnapPieceSegment)
        return false;
    if (!intersectLineCircle(segment.first, segment.second, round.first, round.radius, i1, i2))
        return false;
    point = nearerOf(i1, i2, wx, wy);
    return pieceContains(round, point);
}

} // namespace

ObjectSnap::ObjectSnap(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY,
                       SnapInfo& snap, const ViewContext& view)
    : entity_(entity), commandState_(commandState), wantGrips_(wantGrips), cursorX_(cursorX), cursorY_(cursorY),
      snap_(snap), view_(view)
{
    screenToWorld(cursorX, cursorY, worldX_, worldY_, view.transform);
    // The pixel limit in drawing units, so zooming in narrows it: at zoom 2 it is half of
    // PixelLimit. The zoom must not be zero.
    aperture_ = PixelLimit / view.zoom;
}

mmPoint ObjectSnap::presented(const mmPoint& p) const
{
    return mmObject::presentedPoint(p, view_);
}

// Measures between whole pixels, because worldToScreen yields integers, and hands the pixel back
// so that an accepted candidate need not convert again.
double ObjectSnap::pixelDistance(double x, double y, int& pixelX, int& pixelY) const
{
    worldToScreen(x, y, pixelX, pixelY, view_.transform);
    const double dx = pixelX - cursorX_;
    const double dy = pixelY - cursorY_;
    return std::sqrt(dx * dx + dy * dy);
}

void ObjectSnap::clearMarks(mmPoint& grip) const
{
    grip.hover = false;
    if (commandState_ != CommandStateGripEdit)
        grip.selected = false;
}

// The cheap tests in drawing units come before the conversion to pixels. An accepted grip is only
// remembered here; resolveEndPoint writes its position to the snap record later.
bool ObjectSnap::tryEndPoint(const mmPoint& grip, int index)
{
    if (!wantGrips_ && !(snap_.modeMask & SnapModeEndPoint))
        return false;
    const mmPoint g = presented(grip);
    if (std::fabs(g.x - worldX_) > aperture_ || std::fabs(g.y - worldY_) > aperture_)
        return false;
    if (!pointInRect(static_cast<float>(g.x), static_cast<float>(g.y), asArray(view_.viewRect).data(), aperture_))
        return false;
    int px = 0;
    int py = 0;
    const double d = pixelDistance(g.x, g.y, px, py);
    // The aperture test accepts a square, and this cuts it down to a circle. A distance equal to
    // the best so far is accepted, so of two grips at the same distance the later one wins.
    if (!(d < PixelLimit) || d > snap_.distEndPoint)
        return false;
    // Set whatever the kind was before, so an end point displaces the other kinds, and the three
    // allowed tests then turn the remaining candidates away.
    snap_.kind = SnapKindEndPoint;
    snap_.distEndPoint = d;
    gripIndex_ = index;
    gripPoint_ = mmPoint(g.x, g.y, g.z);
    gripPixelX_ = px;
    gripPixelY_ = py;
    produced_ = true;
    last_ = Candidate::EndPoint;
    return true;
}

// A cheap filter ahead of the exact distances. A short segment with both ends away from the cursor
// is dropped, but a long one can pass close by with distant ends: with aperture 5 and the cursor
// at (50, 1), the segment (0, 0) to (100, 0) must stay in.
bool ObjectSnap::segmentTakesPart(const mmPoint& a, const mmPoint& b) const
{
    const auto nearCursor = [this](const mmPoint& p) {
        return std::fabs(p.x - worldX_) <= aperture_ && std::fabs(p.y - worldY_) <= aperture_;
    };
    const bool spans = std::fabs(b.x - a.x) >= aperture_ || std::fabs(b.y - a.y) >= aperture_;
    if (!nearCursor(a) && !nearCursor(b) && !spans)
        return false;
    return segmentIntersectsRect(a, b, asArray(view_.viewRect).data());
}

// A perpendicular competes only with other perpendiculars; once another kind is held it is not
// tried.
bool ObjectSnap::perpendicularAllowed() const
{
    return (snap_.kind == SnapKindNone || snap_.kind == SnapKindPerpendicular) &&
           (snap_.modeMask & SnapModePerpendicular);
}

// A held nearest point does not stop pieces from being recorded, because a crossing outranks it.
bool ObjectSnap::pieceAllowed() const
{
    return (snap_.kind == SnapKindNone || snap_.kind == SnapKindNearest || snap_.kind == SnapKindIntersection) &&
           (snap_.modeMask & SnapModeIntersection);
}

// Nearest is the weakest kind: it gives way to any other that is already held.
bool ObjectSnap::nearestAllowed() const
{
    return (snap_.kind == SnapKindNone || snap_.kind == SnapKindNearest) && (snap_.modeMask & SnapModeNearest);
}

// Takes ends already in presented coordinates. The perpendicular goes first because accepting it
// changes the kind, which the two tests after it read.
void ObjectSnap::testSegment(const mmPoint& a, const mmPoint& b)
{
    if (!segmentTakesPart(a, b))
        return;

    if (perpendicularAllowed()) {
        // The foot is found in the plane; its z follows the segment.
        Vector3D foot;
        distancePointToSegmentWithFoot(Vector3D(snap_.perpBaseX, snap_.perpBaseY, 0.0), planar(a), planar(b), foot);
        mmPoint f(foot.x, foot.y, 0.0);
        f.z = segmentElevationAt(a, b, f);
        offerPerpendicular(f);
    }

    // Evaluated only now, after the perpendicular had its chance: if it was taken, both are false
    // and the segment offers nothing more.
    const bool piece = pieceAllowed();
    const bool nearest = nearestAllowed();
    if (!piece && !nearest)
        return;
    int ax = 0;
    int ay = 0;
    int bx = 0;
    int by = 0;
    worldToScreen(a.x, a.y, ax, ay, view_.transform);
    worldToScreen(b.x, b.y, bx, by, view_.transform);
    // Distances for pieces and nearest points are compared in pixels, so the segment is measured
    // as it appears on the screen.
    const double d = distancePointToSegment(Vector3D(cursorX_, cursorY_, 0.0), Vector3D(ax, ay, 0.0),
                                            Vector3D(bx, by, 0.0));
    if (piece && d < PixelLimit) {
        SnapPiece segment;
        segment.first = mmPoint(a.x, a.y, a.z);
        segment.second = mmPoint(b.x, b.y, b.z);
        segment.pieceKind = SnapPieceSegment;
        recordPiece(d, segment);
    }
    // offerNearest judges the distance alone; the ends are kept so that resolveNearestOnSegment
    // can compute the point once, for the winner.
    if (nearest && offerNearest(d)) {
        hasNearestSegment_ = true;
        nearestA_ = mmPoint(a.x, a.y, a.z);
        nearestB_ = mmPoint(b.x, b.y, b.z);
    }
}

// The foot must lie close to the cursor itself; a segment under the cursor is not enough when its
// foot is elsewhere.
bool ObjectSnap::offerPerpendicular(const mmPoint& foot)
{
    int px = 0;
    int py = 0;
    const double d = pixelDistance(foot.x, foot.y, px, py);
    if (!(d < PixelLimit) || !(d < snap_.distPerpendicular))
        return false;
    snap_.kind = SnapKindPerpendicular;
    snap_.distPerpendicular = d;
    hasPerpendicular_ = true;
    perpFoot_ = mmPoint(foot.x, foot.y, foot.z);
    perpPixelX_ = px;
    perpPixelY_ = py;
    produced_ = true;
    last_ = Candidate::Perpendicular;
    return true;
}

// Keeps the closest piece for each of the two slots that resolveIntersection crosses. With the
// second slot due and distances 3 and 5 held, a piece at 4 replaces the second, while one at 6 is
// dropped, being no nearer than either.
void ObjectSnap::recordPiece(double distance, const SnapPiece& piece)
{
    SnapPiece* slot = nullptr;
    double* best = nullptr;
    if (snap_.secondPieceNext && !(distance > snap_.distPiece2)) {
        slot = &snap_.piece2;
        best = &snap_.distPiece2;
    } else if (distance < snap_.distPiece1) {
        slot = &snap_.piece1;
        best = &snap_.distPiece1;
    } else {
        return;
    }
    *slot = piece;
    // Set after the copy, which would otherwise overwrite it with the flag of the incoming piece.
    slot->recorded = true;
    *best = distance;
    // A recorded piece sets no kind, yet resolve must run for it to try the crossing.
    produced_ = true;
}

// The caller must store the geometry that belongs to an accepted distance, as no position is
// passed in.
bool ObjectSnap::offerNearest(double distance)
{
    if (!(distance < PixelLimit) || !(distance < snap_.distNearest))
        return false;
    snap_.kind = SnapKindNearest;
    snap_.distNearest = distance;
    produced_ = true;
    last_ = Candidate::Nearest;
    return true;
}

// Call it once, after the entity's candidates have been offered. It returns false without touching
// the snap record when this entity produced nothing, so an earlier entity's result stands.
bool ObjectSnap::resolve()
{
    if (!produced_)
        return false;
    switch (snap_.kind) {
    case SnapKindEndPoint:
        resolveEndPoint(true);
        break;
    case SnapKindNone:
    case SnapKindNearest:
        // Tried first because a crossing outranks a nearest point. The kind can still be none here
        // when the entity only recorded a piece.
        if ((snap_.modeMask & SnapModeIntersection) && resolveIntersection())
            return true;
        // The nearest kind may have been set by an earlier entity while this one only recorded a
        // piece; its position must then stay.
        if (lastWasNearest())
            resolveNearestOnSegment();
        break;
    case SnapKindPerpendicular:
        resolvePerpendicular();
        break;
    default:
        break;
    }
    return snap_.kind != SnapKindNone;
}

void ObjectSnap::resolveEndPoint(bool withNeighbours)
{
    // Without a grip of this entity, the end point held is an earlier one and keeps its data.
    if (gripIndex_ < 0)
        return;
    snap_.x = gripPoint_.x;
    snap_.y = gripPoint_.y;
    snap_.z = gripPoint_.z;
    snap_.pixelX = gripPixelX_;
    snap_.pixelY = gripPixelY_;
    snap_.vertexIndex = gripIndex_;
    snap_.segmentIndex = gripIndex_ / 2;
    snap_.pointValid = true;
    snap_.isVertex = true;
    snap_.entityId = entity_.id;
    if (!withNeighbours)
        return;
    const mmPointList& vertices = entity_.vertices;
    // Halving the grip index gives the vertex whose neighbours are reported: grip 5 gives 2, so
    // the neighbours are vertices 1 and 3, the latter only if the entity has at least four
    // vertices.
    const int segment = gripIndex_ / 2;
    // The list is not treated as closed: the first vertex has no previous one and the last has no
    // next.
    snap_.prevVertexValid = segment >= 1;
    if (snap_.prevVertexValid)
        snap_.prevVertex = presented(vertices[segment - 1]);
    snap_.nextVertexValid = segment < vertices.count - 1;
    if (snap_.nextVertexValid)
        snap_.nextVertex = presented(vertices[segment + 1]);
}

bool ObjectSnap::resolveIntersection()
{
    // Turns only when this entity supplied a piece, so entities that add nothing do not disturb
    // the alternation.
    if (snap_.piece1.recorded || snap_.piece2.recorded)
        snap_.secondPieceNext = !snap_.secondPieceNext; // the next entity fills the other slot
    // Only the flags are cleared. The pieces and their distances stay, so that the next entity can
    // be crossed with them.
    snap_.piece1.recorded = false;
    snap_.piece2.recorded = false;

    // Both slots need a piece close to the cursor before there is anything to cross.
    if (!(snap_.distPiece1 < PixelLimit) || !(snap_.distPiece2 < PixelLimit))
        return false;
    mmPoint point;
    if (!intersectPieces(snap_.piece1, snap_.piece2, worldX_, worldY_, point))
        return false;
    int px = 0;
    int py = 0;
    const double d = pixelDistance(point.x, point.y, px, py);
    // Two pieces near the cursor can still meet far away from it, so the crossing has to pass the
    // pixel limit itself.
    if (!(d < PixelLimit) || !(d < snap_.distIntersection))
        return false;
    snap_.kind = SnapKindIntersection;
    snap_.distIntersection = d;
    snap_.x = point.x;
    snap_.y = point.y;
    // In the plane of the piece nearer the cursor: of both when they share one.
    snap_.z = pieceElevationAt(snap_.distPiece2 < snap_.distPiece1 ? snap_.piece2 : snap_.piece1, point);
    snap_.pixelX = px;
    snap_.pixelY = py;
    snap_.pointValid = true;
    snap_.entityId = entity_.id;
    return true;
}

// Computes the foot of the cursor in drawing units on the remembered segment. It reports no pixel
// position and marks the point as not valid, unlike the other kinds.
void ObjectSnap::resolveNearestOnSegment()
{
    if (!hasNearestSegment_)
        return;
    Vector3D foot;
    distancePointToSegmentWithFoot(Vector3D(worldX_, worldY_, 0.0), planar(nearestA_), planar(nearestB_), foot);
    const mmPoint f(foot.x, foot.y, 0.0);
    snap_.x = f.x;
    snap_.y = f.y;
    snap_.z = segmentElevationAt(nearestA_, nearestB_, f);
    snap_.pointValid = false;
    snap_.entityId = entity_.id;
}

void ObjectSnap::resolvePerpendicular()
{
    // The perpendicular held may come from an earlier entity, whose position must not be
    // overwritten.
    if (!hasPerpendicular_)
        return;
    snap_.x = perpFoot_.x;
    snap_.y = perpFoot_.y;
    snap_.z = perpFoot_.z;
    snap_.pixelX = perpPixelX_;
    snap_.pixelY = perpPixelY_;
    snap_.pointValid = true;
    snap_.entityId = entity_.id;
}

bool snapAtGrips(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                 const ViewContext& view, bool clip)
{
    if (clip) {
        // getExtent subtracts its arguments, so off - ref moves the extents just as presentedPoint
        // moves a point: with ref 10 and off 30, x = 100 becomes 80 in both.
        const DrawingRect e = entity.getExtent(view.offX - view.refX, view.offY - view.refY);
        const DrawingRect& r = view.viewRect;
        if (e.minX > r.maxX || r.minX > e.maxX || e.minY > r.maxY || r.minY > e.maxY)
            return false;
    }
    // The aperture is kept in single precision here.
    return snapAtGripsWithin(entity, commandState, wantGrips, cursorX, cursorY, snap, view,
                             static_cast<float>(ObjectSnap::PixelLimit / view.zoom));
}

// Clears the marks and looks for the closest grip in the same pass. The aperture, in drawing
// units, is the caller's choice, but PixelLimit applies on top of it.
bool snapAtGripsWithin(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY,
                       SnapInfo& snap, const ViewContext& view, double aperture)
{
    if (entity.grips.count == 0)
        return false;
    double worldX = 0.0;
    double worldY = 0.0;
    screenToWorld(cursorX, cursorY, worldX, worldY, view.transform);
    const bool endPoints = wantGrips || (snap.modeMask & SnapModeEndPoint);

    int best = -1;
    mmPoint bestPoint;
    int bestX = 0;
    int bestY = 0;
    for (int i = 0; i < entity.grips.count; ++i) {
        mmPoint& grip = entity.grips[i];
        grip.hover = false;
        if (commandState != CommandStateGripEdit)
            grip.selected = false;
        // Comes after the marks are reset, so the loop has to visit each grip even when end points
        // are not asked for.
        if (!endPoints)
            continue;
        const mmPoint g = mmObject::presentedPoint(grip, view);
        if (std::fabs(worldX - g.x) > aperture || std::fabs(worldY - g.y) > aperture)
            continue;
        if (!pointInRect(static_cast<float>(g.x), static_cast<float>(g.y), asArray(view.viewRect).data(), aperture))
            continue;
        int px = 0;
        int py = 0;
        worldToScreen(g.x, g.y, px, py, view.transform);
        const double d = distanceBetween(Vector3D(px, py, 0.0), Vector3D(cursorX, cursorY, 0.0));
        // distEndPoint shrinks as the loop goes on and may start from an earlier entity's result.
        // The comparison is strict, so the first of two equally distant grips stays.
        if (d < ObjectSnap::PixelLimit && d < snap.distEndPoint) {
            snap.kind = SnapKindEndPoint;
            snap.distEndPoint = d;
            best = i;
            bestPoint = g;
            bestX = px;
            bestY = py;
        }
    }
    // No grip beat the distance already held, so the position in the snap record is left alone.
    if (best < 0)
        return false;
    // The height comes from the vertex with the grip's index, limited to the last vertex: grip 5
    // of an entity with four vertices reads vertex 3. Without vertices the grip's own z is used.
    snap.x = bestPoint.x;
    snap.y = bestPoint.y;
    // These classes are planar and their grips may lie flat: the height is
    // their points'.
    snap.z = entity.vertices.count > 0
                 ? mmObject::presentedPoint(entity.vertices[std::min(best, entity.vertices.count - 1)], view).z
                 : bestPoint.z;
    snap.pixelX = bestX;
    snap.pixelY = bestY;
    snap.vertexIndex = best;
    snap.segmentIndex = best / 2;
    snap.pointValid = true;
    snap.isVertex = true;
    snap.entityId = entity.id;
    return true;
}
