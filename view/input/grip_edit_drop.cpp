// What a dropped grip does to each class of entity.
#include "grip_edit_drop.h"

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "ellipse.h"
#include "entity_types.h"
#include "object.h"
#include "polyline.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Checking both ends of the range lets callers pass a grip index straight in; an entity without
// vertices answers false for every index.
bool has(const mmObject& entity, int i)
{
    return i >= 0 && i < entity.vertices.count;
}

// The bulge list may be shorter than the vertex list. A segment without an entry reads as 0, which
// is a straight segment.
double bulgeOf(const mmPolyline& polyline, int k)
{
    return k >= 0 && k < static_cast<int>(polyline.bulges.size()) ? polyline.bulges[static_cast<std::size_t>(k)] : 0.0;
}

void setBulge(mmPolyline& polyline, int k, double bulge)
{
    if (k < 0)
        return;
    // The list grows only as far as k, and the entries added before it are 0, so segments that had
    // no bulge stay straight.
    if (static_cast<int>(polyline.bulges.size()) <= k)
        polyline.bulges.resize(static_cast<std::size_t>(k) + 1, 0.0);
    polyline.bulges[static_cast<std::size_t>(k)] = bulge;
}

// The end of segment k: the next vertex, or the first one for the closing
// segment of a closed polyline. False when the segment does not exist.
bool segmentEnd(const mmPolyline& polyline, int k, mmPoint& end)
{
    const int n = polyline.vertices.count;
    if (k + 1 < n) {
        end = polyline.vertices[k + 1];
        return true;
    }
    // With 4 vertices and closed set, segment 3 ends at vertex 0. On an open polyline the last
    // vertex starts no segment, and a lone vertex cannot close onto itself; end is then left
    // unwritten.
    if (polyline.closed && k == n - 1 && n > 1) {
        end = polyline.vertices[0];
        return true;
    }
    return false;
}

// The middle of segment k's arc (the segment's middle grip).
mmPoint arcMiddle(const mmPoint& a, const mmPoint& b, double bulge)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The middle lies off the chord's midpoint by bulge times half the chord, to the right of the
    // direction of travel when bulge is positive. From (0,0) to (10,0) with bulge 1 it is (5,-5),
    // the lowest point of a half circle of radius 5.
    return mmPoint((a.x + b.x) / 2.0 + bulge / 2.0 * dy, (a.y + b.y) / 2.0 - bulge / 2.0 * dx, 0.0);
}

// Undoes worldX and worldY, so that stored vertices can be fitted together with the pick and
// cursor points, which are in view coordinates. The height is dropped, as the fit is flat.
mmPoint toView(const mmPoint& p, const GripDrop& drop)
{
    return mmPoint(p.x - drop.offX, p.y - drop.offY, 0.0);
}

void dropOnPolyline(mmPolyline& polyline, int i, const GripDrop& drop)
{
    // Grips come in pairs: 2k is vertex k and 2k+1 the middle of segment k. Grip 5 is therefore
    // the middle of segment 2.
    const int k = i / 2;
    if (!has(polyline, k))
        return;
    // The outline keeps its elevation.
    const mmPoint w(drop.worldX(), drop.worldY(), polyline.vertices[k].z);
    const mmPoint pick(drop.pick.x, drop.pick.y, 0.0);
    // Copied before anything moves: the old arc middles below must come from the vertex's old
    // position, not the dropped one.
    const mmPoint start = polyline.vertices[k];
    // A moved vertex also ends the arc before it, which is refitted through
    // its old middle.
    const bool refitPrevious = i % 2 == 0 && k > 0 && bulgeOf(polyline, k - 1) != 0.0;
    const mmPoint previous = refitPrevious ? polyline.vertices[k - 1] : start;
    const mmPoint previousMiddle = refitPrevious ? arcMiddle(previous, start, bulgeOf(polyline, k - 1)) : start;

    const double bulge = bulgeOf(polyline, k);
    mmPoint end;
    // Without an arc leaving vertex k there is nothing to fit, so the vertex simply moves. This
    // also covers the last vertex of an open polyline.
    if (bulge == 0.0 || !segmentEnd(polyline, k, end)) {
        polyline.vertices[k] = w;
    } else {
        // The arc through the segment's three grips with the dragged one moved.
        mmPoint a = toView(start, drop);
        mmPoint m = toView(arcMiddle(start, end, bulge), drop);
        const mmPoint b = toView(end, drop);
        // A vertex grip replaces the arc's start with the pick point, while a middle grip takes
        // the cursor point and leaves both vertices where they are. The caller has to fill in both
        // points.
        if (i % 2 == 0)
            a = pick;
        else
            m = mmPoint(drop.cursor.x, drop.cursor.y, 0.0);
        setBulge(polyline, k, bulgeThrough(a, m, b));
        if (i % 2 == 0)
            polyline.vertices[k] = w;
    }
    // The old start and old middle stay and only the end is new. If the three now fall on one
    // line, bulgeThrough answers 0 and the segment becomes straight.
    if (refitPrevious)
        setBulge(polyline, k - 1, bulgeThrough(toView(previous, drop), toView(previousMiddle, drop), pick));
}

void dropOnLine(mmObject& line, int i, const GripDrop& drop)
{
    if (line.vertices.count < 2)
        return;
    // The middle grip shifts both ends by the same amount, keeping length and direction. A line
    // from (0,0) to (10,0) whose middle is dropped at (7,3) moves by (2,3), to (2,3) and (12,3).
    if (i == 1) {
        const mmPoint a = line.vertices[0];
        const mmPoint b = line.vertices[1];
        const mmPoint middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
        const double dx = drop.worldX() - middle.x;
        const double dy = drop.worldY() - middle.y;
        const double dz = drop.zGiven ? drop.pick.z - middle.z : 0.0;
        line.vertices[0] = mmPoint(a.x + dx, a.y + dy, a.z + dz);
        line.vertices[1] = mmPoint(b.x + dx, b.y + dy, b.z + dz);
        return;
    }
    // Grips 0 and 2 are the ends, vertices 0 and 1. Any other index changes nothing.
    const int v = i / 2;
    if (i == 0 || i == 2)
        line.vertices[v] = mmPoint(drop.worldX(), drop.worldY(), drop.keptZ(line.vertices[v].z));
}

void dropOnViewport(mmObject& viewport, int i, const GripDrop& drop)
{
    if (viewport.vertices.count < 4 || i < 0 || i > 3)
        return;
    mmPointList& c = viewport.vertices;
    const double x = drop.worldX();
    const double y = drop.worldY();
    c[i] = mmPoint(x, y, 0.0);
    // The neighbours follow so the frame stays a rectangle.
    switch (i) {
    case 0:
        c[1].y = y;
        c[3].x = x;
        break;
    case 1:
        c[0].y = y;
        c[2].x = x;
        break;
    case 2:
        c[1].x = x;
        c[3].y = y;
        break;
    default:
        c[0].x = x;
        c[2].y = y;
        break;
    }
    // A corner dragged past its opposite would leave the corners in another order. Rewriting them
    // from the extent restores lower left, lower right, upper right, upper left, the order the
    // switch above relies on for the next drop.
    viewport.updateExtent();
    const DrawingRect& e = viewport.extent;
    c[0] = mmPoint(e.minX, e.minY, 0.0);
    c[1] = mmPoint(e.maxX, e.minY, 0.0);
    c[2] = mmPoint(e.maxX, e.maxY, 0.0);
    c[3] = mmPoint(e.minX, e.maxY, 0.0);
}

// Three distinct points whose turn is lost in rounding (grips are computed
// with sines and cosines): a fit through them gives a huge circle and an arc
// of no length.
bool nearlyOnOneLine(const mmPoint& a, const mmPoint& b, const mmPoint& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
    const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
    // The cross product divided by the lengths is the sine of the angle at a, so the limit does
    // not depend on the drawing's scale. For (0,0), (10,0), (20,1e-8) it is 1e-7 against a limit
    // of 2e-7: one line. If b or c coincides with a, lengths is 0 and the answer is false, leaving
    // the case to the fit.
    return lengths > 0.0 && std::fabs(ux * vy - uy * vx) <= 1e-9 * lengths;
}

// Why an arc's grip drop is refused; empty when the arc was refitted.
std::wstring dropOnArc(mmArc& arc, int i, const GripDrop& drop)
{
    if (!has(arc, 0))
        return {};
    const double z = arc.vertices[0].z;
    // Grip 0 is the centre: radius and angles stay, so the whole arc moves along.
    if (i == 0) {
        arc.vertices[0] = mmPoint(drop.worldX(), drop.worldY(), drop.keptZ(z));
        return {};
    }
    if (i < 1 || i > 3 || arc.grips.count < 4)
        return {};
    // The two points not dragged come from the stored grips, so these must match the arc's current
    // shape; dropGrip updates them after each drop that was made.
    mmPoint g[3] = {arc.grips[1], arc.grips[2], arc.grips[3]};
    g[i - 1] = mmPoint(drop.worldX(), drop.worldY(), 0.0);
    // The fit goes to a scratch arc, so both refusals below return with the real arc untouched.
    mmArc fitted;
    fitted.addPoint(arc.vertices[0]);
    // Fitted about the old centre, where the points' differences keep their
    // digits far from the origin.
    const mmPoint& old = arc.vertices[0];
    if (nearlyOnOneLine(g[0], g[1], g[2]) ||
        !fitted.setFrom3Points(g[0].x, g[0].y, g[1].x, g[1].y, g[2].x, g[2].y, old.x, old.y))
        return L"Error: The three points lie on one line; no arc passes through them.";
    // Written as a negated comparison so that a radius that is not a number is refused too.
    if (!(fitted.radius > 0.0))
        return L"Error: The three points coincide; no arc passes through them.";
    arc.radius = fitted.radius;
    arc.startAngle = fitted.startAngle;
    arc.endAngle = fitted.endAngle;
    arc.direction = fitted.direction;
    const mmPoint centre = fitted.vertices[0];
    arc.vertices[0] = mmPoint(centre.x, centre.y, drop.keptZ(z));
    if (fitted.endAngle - fitted.startAngle == 360.0) {
        // Ends that meet make a full turn: it starts where they are, not at
        // angle 0 of the new circle.
        arc.startAngle = std::atan2(g[0].y - centre.y, g[0].x - centre.x) * 180.0 / std::numbers::pi;
        // The end angle may pass 360: with the first point straight above the centre the arc runs
        // from 90 to 450.
        arc.endAngle = arc.startAngle + 360.0;
    }
    return {};
}

// An elliptical arc's end grip moves the end along the ellipse to the ray
// from the centre through the drop.
std::wstring dropEllipseEnd(mmEllipse& ellipse, bool start, double x, double y)
{
    const mmPoint& c = ellipse.vertices[0];
    if (std::hypot(x - c.x, y - c.y) < 1e-9)
        return L"Error: The centre gives the arc's end no direction.";
    // Kept because the setter below changes the ellipse before the result can be tested; a refusal
    // has to put the old angle back.
    const double before = start ? ellipse.startAngle : ellipse.endAngle;
    const double other = start ? ellipse.endAngle : ellipse.startAngle;
    const double moved =
        start ? ellipse.setStartAngleToPoint(x, y, 0.0, 0.0) : ellipse.setEndAngleToPoint(x, y, 0.0, 0.0);
    // The remainder folds the difference into -180 to 180, so angles a whole turn apart count as
    // equal: 360 against 0 gives 0 and is refused, while 350 against 10 gives -20 and passes.
    const double apartDegrees = std::remainder(moved - other, 360.0);
    if (std::fabs(apartDegrees) < 1e-9) {
        (start ? ellipse.startAngle : ellipse.endAngle) = before;
        return L"Error: Both ends of the arc would lie at one point.";
    }
    return {};
}

std::wstring dropOnEllipse(mmEllipse& ellipse, int i, const GripDrop& drop)
{
    if (!has(ellipse, 0))
        return {};
    const double wx = drop.worldX();
    const double wy = drop.worldY();
    // Only the distance from the centre reaches the radius setters; the direction of the drop does
    // not count for grips 1 to 4.
    const double distance = std::hypot(wx - ellipse.vertices[0].x, wy - ellipse.vertices[0].y);
    if (i == 0)
        ellipse.vertices[0] = mmPoint(wx, wy, drop.keptZ(ellipse.vertices[0].z));
    else if (i == 1 || i == 3)
        ellipse.setMajorRadius(distance);
    else if (i == 2 || i == 4)
        ellipse.setMinorRadius(distance);
    else if (i == 5 || i == 6)
        return dropEllipseEnd(ellipse, i == 5, wx, wy);
    return {};
}

} // namespace

double bulgeThrough(const mmPoint& start, const mmPoint& middle, const mmPoint& end)
{
    mmArc arc;
    arc.addPoint(mmPoint(0.0, 0.0, 0.0));
    // Ends closer than 0.001 in both x and y count as one point, since a bulge needs a chord to
    // describe an arc.
    if (std::fabs(start.x - end.x) < 0.001 && std::fabs(start.y - end.y) < 0.001)
        return 0.0;
    // Fitted from the start, where the differences keep their digits far
    // from the origin.
    if (!arc.setFrom3Points(start.x, start.y, middle.x, middle.y, end.x, end.y, start.x, start.y))
        return 0.0;
    const double sweep = (arc.endAngle - arc.startAngle) * std::numbers::pi / 180.0;
    // A bulge is the tangent of a quarter of the sweep: a half circle gives tan 45° = 1, a quarter
    // circle about 0.414.
    const double bulge = std::tan(sweep / 4.0);
    if (!std::isfinite(bulge))
        return 0.0;
    // The sweep carries no sense of rotation, so direction supplies the sign. A negative bulge
    // puts the middle to the left of the chord, as arcMiddle reads it.
    return arc.direction ? -bulge : bulge;
}

std::wstring dropGripOnEntity(mmObject& entity, int i, const GripDrop& drop)
{
    const double wx = drop.worldX();
    const double wy = drop.worldY();
    switch (entity.typeCode) {
    case EntityTypePolyline:
        dropOnPolyline(static_cast<mmPolyline&>(entity), i, drop);
        break;
    case EntityTypeCircle: {
        auto& circle = static_cast<mmCircle&>(entity);
        if (!has(circle, 0))
            break;
        // Grip 0 is the centre; every other grip sets the radius to its distance from it. With the
        // centre at (2,3), a drop at (5,7) gives radius 5.
        if (i == 0)
            circle.vertices[0] = mmPoint(wx, wy, drop.keptZ(circle.vertices[0].z));
        else
            circle.radius = std::hypot(wx - circle.vertices[0].x, wy - circle.vertices[0].y);
        break;
    }
    case EntityTypeEllipse:
        return dropOnEllipse(static_cast<mmEllipse&>(entity), i, drop);
    case EntityTypeArc:
        return dropOnArc(static_cast<mmArc&>(entity), i, drop);
    case EntityTypePoint:
    case EntityTypeSpline:
    case EntityTypePolyMesh:
        // Here the grip index is the vertex index. For a spline, dropGrip calls applyVertices
        // after this returns.
        if (has(entity, i))
            entity.vertices[i] = mmPoint(wx, wy, drop.keptZ(entity.vertices[i].z));
        break;
    case EntityTypeLine:
        dropOnLine(entity, i, drop);
        break;
    case EntityType3DPolyline: {
        auto& polyline = static_cast<mmPolyline&>(entity);
        // Grips are paired as on a flat polyline, but a given height is taken over here, and a
        // vertex whose own segment has a bulge stays where it is.
        const int k = i / 2;
        if (has(polyline, k) && bulgeOf(polyline, k) == 0.0)
            polyline.vertices[k] = mmPoint(wx, wy, drop.keptZ(polyline.vertices[k].z));
        break;
    }
    case EntityTypeBlockRef:
        // Through the reference, so that its attributes go along.
        if (has(entity, 0))
            static_cast<mmBlockRef&>(entity).setInsertionPoint(wx, wy, drop.keptZ(entity.vertices[0].z));
        break;
    case EntityTypeText: {
        // An aligned or fitted text keeps its other point: it spans anew.
        auto& text = static_cast<mmText&>(entity);
        if (text.fillsSpan()) {
            if (!text.moveSpanPoint(i, wx, wy, drop.glyphs, drop.greyLevel))
                return L"Error: The text's two points would coincide.";
            break;
        }
        if (has(entity, i))
            entity.vertices[i] = mmPoint(wx, wy, drop.keptZ(entity.vertices[i].z));
        break;
    }
    case EntityTypeHatch:
    case EntityTypeMText:
        if (has(entity, i))
            entity.vertices[i] = mmPoint(wx, wy, drop.keptZ(entity.vertices[i].z));
        break;
    case EntityTypeViewport:
        dropOnViewport(entity, i, drop);
        break;
    default:
        break; // raster images and dimensions
    }
    // Empty also covers an index that matched no grip. dropGrip then sees an unchanged shape and
    // records no undo step.
    return {};
}

// dropGrip compares the lists from before and after a drop exactly, number by number. A field that
// a drop can change must be listed here, or a change to it alone leaves no undo step and fires no
// event.
std::vector<double> shapeOf(const mmObject& entity)
{
    std::vector<double> shape;
    shape.reserve(static_cast<std::size_t>(entity.vertices.count) * 3 + 8);
    for (int i = 0; i < entity.vertices.count; ++i) {
        shape.push_back(entity.vertices[i].x);
        shape.push_back(entity.vertices[i].y);
        shape.push_back(entity.vertices[i].z);
    }
    switch (entity.typeCode) {
    case EntityTypePolyline:
    case EntityType3DPolyline: {
        const auto& polyline = static_cast<const mmPolyline&>(entity);
        shape.insert(shape.end(), polyline.bulges.begin(), polyline.bulges.end());
        break;
    }
    case EntityTypeCircle:
        shape.push_back(static_cast<const mmCircle&>(entity).radius);
        break;
    case EntityTypeEllipse: {
        const auto& e = static_cast<const mmEllipse&>(entity);
        shape.insert(shape.end(),
                     {e.majorRadius, e.minorRadius, e.majorAxis.x, e.majorAxis.y, e.startAngle, e.endAngle});
        break;
    }
    case EntityTypeArc: {
        const auto& a = static_cast<const mmArc&>(entity);
        shape.insert(shape.end(), {a.radius, a.startAngle, a.endAngle, a.direction ? 1.0 : 0.0});
        break;
    }
    case EntityTypeText: {
        const TextFilePoints& points = static_cast<const mmText&>(entity).filePoints;
        shape.insert(shape.end(), {points.secondAlong, points.secondAcross});
        break;
    }
    case EntityTypeDimension: {
        const auto& d = static_cast<const mmDimension&>(entity);
        // A dimension's drop writes these points rather than its vertices, so they have to be
        // compared by themselves.
        for (const mmPoint* p : {&d.P0, &d.P1, &d.P2, &d.P3, &d.P4, &d.P5, &d.P6})
            shape.insert(shape.end(), {p->x, p->y, p->z});
        shape.push_back(d.userTextPosition ? 1.0 : 0.0);
        break;
    }
    default:
        break;
    }
    return shape;
}
