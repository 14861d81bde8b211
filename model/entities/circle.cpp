/*
 * Keeps a circle as one centre vertex and a radius, and draws, picks, snaps and transforms it from
 * those two values. Grips and extents are derived from them, so a change of centre or radius
 * leaves both stale until they are rebuilt; scale and the two radius setters do that themselves.
 * Drawing takes the solid path through drawCircleSegments or, for a linetype with a pattern, the
 * dashed path it shares with arcs. Picking and rectangle tests first map the centre through
 * presentedPoint. An entity without a vertex draws nothing and is never hit.
 */
#include "circle.h"

#include "arc.h"
#include "distance.h"
#include "entity_factory.h"
#include "entity_math.h"
#include "frame_services.h"
#include "intersection.h"
#include "linetype_table.h"
#include "outline_pick.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Angle of tessellation step i; a count of 0 stays at the top point.
float stepAngle(int i, int count)
{
    // With a count of 4, step 1 gives a quarter turn; since callers use sin for x and cos for y,
    // that is the east point, so the steps run clockwise from the top.
    return count > 0 ? static_cast<float>(i * TwoPi / count) : 0.0f;
}

} // namespace

void drawCircleSegments(float cx, float cy, float r, int width, int count, float zoom, int primitive)
{
    // A band opens its own quad strip, which is not allowed between glBegin and glEnd, so a caller
    // with an open primitive gets the plain outline whatever the width.
    if (width >= 3 && primitive != PrimitiveOpen) {
        // The width is in pixels and the radius in drawing units: width 4 at zoom 2 is 2 units, so
        // the band reaches 1 unit to either side of the radius.
        const double h = (width / static_cast<double>(zoom)) / 2.0;
        const float outer = static_cast<float>(r + h);
        const float inner = static_cast<float>(r - h);
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= count; ++i) {
            const float t = stepAngle(i, count);
            glVertex2f(cx + outer * std::sin(t), cy + outer * std::cos(t));
            glVertex2f(cx + inner * std::sin(t), cy + inner * std::cos(t));
        }
        // Repeats the first pair without trigonometry, so rounding at the last step cannot leave a
        // slit at the top.
        glVertex2f(cx, cy + outer);
        glVertex2f(cx, cy + inner);
        glEnd();
        return;
    }
    // Inside an open primitive GL would reject a width change anyway.
    if (primitive != PrimitiveOpen) {
        glLineWidth(static_cast<float>(std::max(width, 1)));
        glBegin(static_cast<GLenum>(primitive));
    }
    for (int i = 0; i <= count; ++i) {
        const float t = stepAngle(i, count);
        glVertex2f(cx + r * std::sin(t), cy + r * std::cos(t));
    }
    glVertex2f(cx, cy + r); // closes the outline exactly at the top point
    if (primitive != PrimitiveOpen)
        glEnd();
}

mmCircle::mmCircle()
{
    typeCode = EntityTypeCircle;
}

void mmCircle::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0 || vertices.count == 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    // The offset is taken off in double before the cast; a float could not hold large drawing
    // coordinates finely enough.
    const float cx = static_cast<float>(vertices[0].x - view.offX);
    const float cy = static_cast<float>(vertices[0].y - view.offY);
    const float r = static_cast<float>(radius);
    const int n = circleSegmentCount(radius, view.zoom);

    if (mode == DrawModeNormal) {
        // A linetype index beyond the table draws solid.
        const LineType* type = lineTypeAt(lineType, lineTypeScale());
        const double length = type ? type->patternLength : 0.0;
        // The dashed path sets line widths and opens primitives of its own, so inside an open
        // primitive even a patterned circle is drawn solid.
        if (length == 0.0 || primitive == PrimitiveOpen)
            drawCircleSegments(cx, cy, r, lineWeight, n, view.zoom, primitive);
        else if (length > 0.0) {
            // The visible rectangle bounds the dash walk only when clipping; without clip a null
            // pointer makes the walk cover the whole circle.
            const DrawingRect visible = drawnVisibleRect(view, lineWeight);
            drawArcDashed(cx, cy, r, 0.0, TwoPi, lineWeight, n, view.zoom, lineType,
                          {true, clip ? &visible : nullptr, &view, lineTypeScale()});
        }
    } else if (mode == DrawModeSelected) {
        // Stipple state cannot change between glBegin and glEnd, so an open primitive gets the
        // grey colour but no stipple.
        if (primitive != PrimitiveOpen) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(4, 0xAAAA);
        }
        glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
        drawCircleSegments(cx, cy, r, 1, n, view.zoom, primitive);
        if (primitive != PrimitiveOpen)
            glDisable(GL_LINE_STIPPLE);
    } else {
        drawColouredGrips(view);
    }
}

bool mmCircle::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const mmPoint c = presentedPoint(vertices[0], view);
    return circleNearCursor(c, radius, cursorX, cursorY, view.transform);
}

bool mmCircle::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                         const ViewContext& view, bool clip)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const CircularOutline outline{radius, 0.0, 0.0, true};
    return snapCircularOutline(*this, outline, commandState, wantGrips, cursorX, cursorY, snap, view);
}

bool mmCircle::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    // Clips against the rectangle being tested, not the view, so the exact test below runs only
    // when the cheap one cannot rule the circle out.
    if (clip && clippedOut(rect, view))
        return false;
    const mmPoint c = presentedPoint(vertices[0], view);
    return circleCrossesRect(mmPoint(c.x, c.y, 0.0), radius, asArray(rect).data());
}

void mmCircle::updateGrips()
{
    if (vertices.count == 0) {
        grips.truncate(0);
        return;
    }
    const double cx = vertices[0].x;
    const double cy = vertices[0].y;
    // The order is fixed, as grips are told apart by index. Centre (10, 20) with radius 5 gives
    // (10, 20), (15, 20), (10, 25), (5, 20), (10, 15).
    const mmPoint points[5] = {
        mmPoint(cx, cy, 0.0),          mmPoint(cx + radius, cy, 0.0), mmPoint(cx, cy + radius, 0.0),
        mmPoint(cx - radius, cy, 0.0), mmPoint(cx, cy - radius, 0.0),
    };
    storeGrips(points, 5);
}

void mmCircle::updateExtent()
{
    if (vertices.count == 0) {
        // Without a centre the box goes back to its sentinels, so no old extents linger.
        extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
        return;
    }
    const double cx = vertices[0].x;
    const double cy = vertices[0].y;
    extent = {cx - radius, cy - radius, cx + radius, cy + radius};
}

void mmCircle::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

void mmCircle::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateFirstVertex(base, angle, view);
}

void mmCircle::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    if (vertices.count > 0) {
        const mmPoint& c = vertices[0];
        // The base point is relative to the view offset while the centre is not, hence the offset
        // on both sides. With base and offset 0, factors -2 and 2 take centre (2, 3) to (-4, 6)
        // and radius 1 to 2.
        vertices[0] = mmPoint((c.x - base.x - view.offX) * sx + base.x + view.offX,
                              (c.y - base.y - view.offY) * sy + base.y + view.offY, scaledZ(c.z, base, sx, sy));
    }
    // A negative factor mirrors the centre; a negative radius would turn the
    // extents inside out.
    radius *= std::fabs(sx);
    updateGrips();
    updateExtent();
}

void mmCircle::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    mirrorFirstVertex(p1, p2, view);
}

std::unique_ptr<mmObject> mmCircle::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmCircle>();
    copy->assign(*this);
    return copy;
}

void mmCircle::setRadius(double r)
{
    radius = r;
    updateGrips();
    updateExtent();
}

void mmCircle::setRadiusToPoint(double x, double y, double offX, double offY)
{
    if (vertices.count > 0) {
        // The offset brings the centre into the point's coordinates: centre (10, 10), offset (2,
        // 2) and point (5, 4) leave 3 and 4, so the radius is 5. Without a centre the radius stays
        // as it was.
        const double dx = vertices[0].x - offX - x;
        const double dy = vertices[0].y - offY - y;
        radius = std::sqrt(dx * dx + dy * dy);
    }
    updateGrips();
    updateExtent();
}

void mmCircle::assign(const mmObject& other)
{
    copyAttributes(other);
    // The cast yields null for an entity of another type, and the target then keeps the radius it
    // had.
    if (const auto* circle = dynamic_cast<const mmCircle*>(&other))
        radius = circle->radius;
    copyExtData(other);
    assignPoints(*this, other);
    // Comes last because the extents are computed from the centre and radius just copied.
    updateExtent();
}

void registerCircleEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeCircle;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmCircle>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        // The cast is unchecked, so the target must really be an mmCircle; the source may be
        // another type, since assign tests it.
        static_cast<mmCircle&>(target).assign(source);
    };
    registerEntityClass(entry);
}
