/*
 * Draws, picks and edits an entity whose whole geometry is vertex 0, shown as a one-pixel dot with
 * an optional ring borrowed from the circle entity. Drawing, hit testing and the rectangle test
 * work from that vertex, while snapping works from the grips, so the two have to be kept in step
 * after an edit. The entity factory gets a creator and the same assign function that clone uses.
 */
#include "point_entity.h"

#include "arc.h"
#include "circle.h"
#include "distance.h"
#include "entity_factory.h"
#include "frame_services.h"
#include "object_snap.h"
#include "render_flags.h"
#include "screen_conversion.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

namespace {

// Measured in screen pixels and compared with "less than", so a distance of exactly 5 is a miss.
constexpr float HitPixels = 5.0f;

} // namespace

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
    // With the markers switched off only a selected point still gets its ring; the dot is already
    // drawn by then.
    if (!renderFlags().drawPointMarkers && !selected)
        return;

    // The ring shows the normal, selected or grip look of the mode.
    mmCircle ring;
    ring.assign(*this);
    // Dividing by the zoom keeps the ring the same size on screen: a point size of 10 gives a
    // radius of 5 drawing units at zoom 2 and 20 at zoom 0.5.
    ring.radius = displaySettings().pointSize / view.zoom;
    ViewContext ringView = view;
    ringView.refX = 0.0;
    ringView.refY = 0.0;
    glPushMatrix();
    // The ring is lifted to the point's z through the matrix; the push and pop keep that shift
    // from reaching whatever is drawn next.
    glTranslatef(0.0f, 0.0f, static_cast<float>(p.z));
    // Clipping is off because the point itself has already passed the clip test above.
    ring.draw(ringView, mode, primitive, false);
    glPopMatrix();
}

bool mmPointObj::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const mmPoint p = presentedPoint(vertices[0], view);
    int px = 0;
    int py = 0;
    int ex = 0;
    int ey = 0;
    worldToScreen(p.x, p.y, px, py, view.transform);
    // A second position one ring radius to the right is projected as well, so the radius in pixels
    // comes out of the same transform as the centre: px 100 and ex 108 give a radius of 8.
    worldToScreen(p.x + displaySettings().pointSize / view.zoom, p.y, ex, ey, view.transform);
    const float ringRadius = static_cast<float>(std::abs(ex - px));
    return distancePointToCircle(Vector3D(cursorX, cursorY, 0.0), Vector3D(px, py, 0.0), ringRadius) < HitPixels;
}

bool mmPointObj::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    ObjectSnap pass(*this, commandState, wantGrips, cursorX, cursorY, snap, view);
    GripEndPointSnap endPoint;
    for (int i = 0; i < grips.count; ++i) {
        pass.clearMarks(grips[i]);
        endPoint.test(pass, snap, view, wantGrips, grips[i], i);
    }
    if (!endPoint.taken)
        return false;
    // Runs once, after every grip has been tested, and hands over this entity's id with the
    // result.
    endPoint.resolve(snap, id);
    return true;
}

bool mmPointObj::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0)
        return false;
    // Clips against the selection rectangle, not against the visible area as the other tests do.
    if (clip && clippedOut(rect, view))
        return false;
    const mmPoint p = presentedPoint(vertices[0], view);
    const double x = static_cast<float>(p.x);
    const double y = static_cast<float>(p.y);
    // The borders count as inside: with minX 2, an x of exactly 2 is accepted.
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
        const double cx = base.x + view.offX;
        const double cy = base.y + view.offY;
        const mmPoint& v = vertices[0];
        // Each axis is scaled about the base shifted by the view offset: with cx 10, v.x 14 and sx
        // 2 the new x is 10 + 4 * 2 = 18. The z becomes 0. Grips and extents are derived data and
        // have to be refreshed afterwards.
        vertices[0] = mmPoint(cx + (v.x - cx) * sx, cy + (v.y - cy) * sy, 0.0);
    }
    updateGrips();
    updateExtent();
}

void mmPointObj::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    mirrorFirstVertex(p1, p2, view);
}

// Both parameters are ignored because a point has no text to lay out. The copy keeps the source's
// id.
std::unique_ptr<mmObject> mmPointObj::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmPointObj>();
    assign(*copy, *this);
    return copy;
}

// Copies field by field, so a field added to the entity has to be added here too, or clones and
// factory copies lose it.
void mmPointObj::assign(mmPointObj& target, const mmPointObj& source)
{
    target.color = source.color;
    target.colorSetting = source.colorSetting;
    target.selected = source.selected;
    target.erased = source.erased;
    target.shown = source.shown;
    target.layerId = source.layerId;
    target.lineWeight = source.lineWeight;
    target.lineWeightSetting = source.lineWeightSetting;
    target.id = source.id;
    target.lineType = source.lineType;
    target.lineTypeSetting = source.lineTypeSetting;
    target.copyExtData(source);
    assignPoints(target, source);
}

void registerPointEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypePoint;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmPointObj>()); };
    // The casts are unchecked: both objects must really be mmPointObj, so this may only be called
    // for entities with the type code above.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        mmPointObj::assign(static_cast<mmPointObj&>(target), static_cast<const mmPointObj&>(source));
    };
    registerEntityClass(entry);
}
