/*
 * Draws, picks and edits an entity whose whole geometry is vertex 0. The marker ring is a
 * temporary mmCircle, and the pick test measures against a ring of the same radius, pointSize /
 * zoom. Empty vertex lists are turned away before vertex 0 is read in drawing, picking, crossing
 * and scaling. Copies made by clone and by the factory entry both run through assign.
 */
#include "point_entity.h"

#include "arc.h"
#include "circle.h"
#include "entity_factory.h"
#include "frame_services.h"
#include "outline_pick.h"
#include "render_flags.h"

#include <GL/gl.h>

#include <cmath>


mmPointObj::mmPointObj()
{
    typeCode = EntityTypePoint;
}

void mmPointObj::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0 || vertices.count == 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    const mmPoint& p = vertices[0];
    if (primitive != PrimitiveOpen) {
        glPointSize(1.0f);
        glBegin(GL_POINTS);
        emitVertex(p, view);
        glEnd();
    }
    // The pixel is already out by now; this only decides whether the ring follows. A selected
    // point gets its ring even with the markers switched off.
    if (!renderFlags().drawPointMarkers && !selected)
        return;

    // The ring shows the normal, selected or grip look of the mode.
    mmCircle ring;
    ring.assign(*this);
    // Dividing by the zoom keeps the ring's size on screen: pointSize 10 at zoom 2 is a radius of
    // 5 drawing units.
    ring.radius = displaySettings().pointSize / view.zoom;
    // The shift is cleared in a copy, so the caller's view keeps its refX and refY.
    ViewContext ringView = view;
    ringView.refX = 0.0;
    ringView.refY = 0.0;
    // Inside a caller's open primitive GL takes no matrix change: the ring's
    // vertices go into it as they are.
    const bool open = primitive == PrimitiveOpen;
    if (!open) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, static_cast<float>(p.z));
    }
    ring.draw(ringView, mode, primitive, false);
    if (!open)
        glPopMatrix();
}

bool mmPointObj::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const mmPoint p = presentedPoint(vertices[0], view);
    // The cursor has to be near the ring, not the centre. With pointSize 12 the centre is 12
    // pixels from the ring and does not pick; with pointSize 4 it does.
    return circleNearCursor(p, displaySettings().pointSize / view.zoom, cursorX, cursorY, view.transform);
}

bool mmPointObj::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    return snapGripEndPoints(*this, commandState, wantGrips, cursorX, cursorY, snap, view);
}

bool mmPointObj::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(rect, view))
        return false;
    const mmPoint p = presentedPoint(vertices[0], view);
    // The point is compared at float precision: an x of 16777217 is tested as 16777216.
    const double x = static_cast<float>(p.x);
    const double y = static_cast<float>(p.y);
    return x >= rect.minX && x <= rect.maxX && y >= rect.minY && y <= rect.maxY;
}

void mmPointObj::updateGrips()
{
    copyGripsFromVertices();
}

void mmPointObj::updateExtent()
{
    extentFromVertices();
}

void mmPointObj::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

void mmPointObj::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateFirstVertex(base, angle, view);
}

void mmPointObj::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    if (vertices.count > 0) {
        // The base is moved into stored coordinates first. With base.x 10, offX 100 and sx 3, cx
        // is 110 and a stored x of 112 becomes 116.
        const double cx = base.x + view.offX;
        const double cy = base.y + view.offY;
        const mmPoint& v = vertices[0];
        vertices[0] = mmPoint(cx + (v.x - cx) * sx, cy + (v.y - cy) * sy, scaledZ(v.z, base, sx, sy));
    }
    // Grips and extent derive from the vertex, so they are refreshed after it has changed.
    updateGrips();
    updateExtent();
}

void mmPointObj::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    mirrorFirstVertex(p1, p2, view);
}

std::unique_ptr<mmObject> mmPointObj::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmPointObj>();
    assign(*copy, *this);
    return copy;
}

void mmPointObj::assign(mmPointObj& target, const mmPointObj& source)
{
    target.copyAttributes(source);
    target.copyExtData(source);
    assignPoints(target, source);
}

void registerPointEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypePoint;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmPointObj>()); };
    // The casts are unchecked: this entry may only be called with two mmPointObj objects.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        mmPointObj::assign(static_cast<mmPointObj&>(target), static_cast<const mmPointObj&>(source));
    };
    registerEntityClass(entry);
}
