/*
 * Implements a viewport entity as a closed frame through its corners, which can be drawn, picked,
 * snapped to, moved and copied. Drawing, picking and crossing tests walk the corners in order and
 * join the last to the first. The tests use corners with the view's offsets applied and z dropped.
 * Free functions register the type, build a default frame on a layout and set the current
 * viewport's line weight.
 */
#include "viewport.h"

#include "object_snap.h"

#include "distance.h"
#include "drawing_data.h"
#include "entity_factory.h"
#include "screen_conversion.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr float HitPixels = 5.0f;

// Corner i as the tests see it: with the view's offsets, flat.
mmPoint presentedCorner(const mmPointList& vertices, int i, const ViewContext& view)
{
    const mmPoint p = mmObject::presentedPoint(vertices[i], view);
    return mmPoint(p.x, p.y, 0.0);
}

} // namespace

mmViewport::mmViewport()
{
    typeCode = EntityTypeViewport;
}

void mmViewport::emitFrame(const ViewContext& view) const
{
    // Emits count + 1 vertices: four corners give 0, 1, 2, 3, 0. Corner 0 must exist, which draw
    // checks first.
    for (int i = 0; i < vertices.count; ++i)
        emitVertex(mmPoint(vertices[i].x, vertices[i].y, 0.0), view);
    emitVertex(mmPoint(vertices[0].x, vertices[0].y, 0.0), view);
}

void mmViewport::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    if (mode > DrawModeSelected) {
        drawGrips(view);
        return;
    }
    // The frame closes on corner 0, so a frame needs one.
    if (vertices.count == 0)
        return;
    // An open primitive means the vertices join a glBegin block the caller has already started, so
    // this method neither begins nor ends one.
    const bool open = primitive == PrimitiveOpen;
    if (mode == DrawModeSelected) {
        // The caller's width and colour are those of the frame; the selected
        // look always dashes it in the background grey.
        glLineWidth(1.0f);
        if (!open) {
            glEnable(GL_LINE_STIPPLE);
            // Each pattern bit spans 4 pixels, so gaps and dashes alternate every 4 pixels.
            glLineStipple(4, 0xAAAA);
        }
        glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
    }
    if (!open)
        glBegin(static_cast<GLenum>(primitive));
    emitFrame(view);
    if (!open)
        glEnd();
    if (mode == DrawModeSelected)
        endSelectedLook(primitive);
}

bool mmViewport::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const Vector3D cursor(cursorX, cursorY, 0.0);
    for (int i = 0; i < vertices.count; ++i) {
        const int j = (i + 1) % vertices.count; // the last edge closes the frame
        const mmPoint a = presentedCorner(vertices, i, view);
        const mmPoint b = presentedCorner(vertices, j, view);
        int ax = 0;
        int ay = 0;
        int bx = 0;
        int by = 0;
        // Both ends become whole pixels, so the reach is the same on screen at every zoom. The
        // comparison below is strict: exactly 5 pixels away is a miss.
        worldToScreen(a.x, a.y, ax, ay, view.transform);
        worldToScreen(b.x, b.y, bx, by, view.transform);
        if (distancePointToSegment(cursor, Vector3D(ax, ay, 0.0), Vector3D(bx, by, 0.0)) < HitPixels)
            return true;
    }
    return false;
}

bool mmViewport::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    return snapAtGrips(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip);
}

bool mmViewport::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    // Clips against the tested rectangle, not the visible area as hitTest does.
    if (clip && clippedOut(rect, view))
        return false;
    const auto r = asArray(rect);
    for (int i = 0; i < vertices.count; ++i) {
        const int j = (i + 1) % vertices.count;
        if (segmentIntersectsRect(presentedCorner(vertices, i, view), presentedCorner(vertices, j, view), r.data()))
            return true;
    }
    return false;
}

void mmViewport::updateGrips()
{
    flatGripsFromVertices();
}

void mmViewport::updateExtent()
{
    extentFromVertices();
}

void mmViewport::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

// The copy keeps the original's id, so it can serve as an undo snapshot: the ring finds the live
// entity by that id.
std::unique_ptr<mmObject> mmViewport::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmViewport>();
    copy->assign(*this);
    return copy;
}

void mmViewport::assign(const mmViewport& other)
{
    color = other.color;
    colorSetting = other.colorSetting;
    selected = other.selected;
    erased = other.erased;
    shown = other.shown;
    layerId = other.layerId;
    lineWeight = other.lineWeight;
    lineWeightSetting = other.lineWeightSetting;
    lineType = other.lineType;
    lineTypeSetting = other.lineTypeSetting;
    id = other.id;
    viewportIndex = other.viewportIndex;
    // Assigning to itself has nothing more to copy, and vector::assign must not be given iterators
    // into its own vector.
    if (&other == this)
        return;
    viewWindow = other.viewWindow;

    if (vertices.count == 0) {
        vertices.points.assign(other.vertices.points.begin(), other.vertices.points.begin() + other.vertices.count);
        vertices.count = other.vertices.count;
        grips.points.assign(other.grips.points.begin(), other.grips.points.begin() + other.grips.count);
        grips.count = other.grips.count;
    } else if (other.vertices.count >= vertices.count) {
        // Overwrites in place: the target keeps its own corner count and reads no further than
        // that. The grip loop checks both counts because the outer condition compares corners
        // only.
        for (int i = 0; i < vertices.count; ++i)
            vertices[i] = other.vertices[i];
        for (int i = 0; i < grips.count && i < other.grips.count; ++i)
            grips[i] = other.grips[i];
    }
    updateExtent();
}

void registerViewportEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeViewport;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmViewport>()); };
    // The casts are unchecked, so both objects must be viewports; the undo ring compares type
    // codes before it copies.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        static_cast<mmViewport&>(target).assign(static_cast<const mmViewport&>(source));
    };
    registerEntityClass(entry);
}

std::shared_ptr<mmViewport> createDefaultViewport(LayoutSpace& layout, double sheetWidth, double sheetHeight)
{
    const int id = layout.nextEntityId();
    if (id < 0)
        return nullptr; // never added to a space
    auto viewport = std::make_shared<mmViewport>();
    viewport->color = 0xFFFFFF;
    viewport->colorSetting = 7;
    viewport->layerId = 0;
    viewport->shown = true;
    viewport->lineWeight = 1;
    viewport->lineWeightSetting = -1;
    viewport->lineType = LineTypeContinuous;
    viewport->lineTypeSetting = LineTypeContinuous;
    viewport->id = id;
    // Its zoom and pan entries exist before modules hear of it.
    viewport->viewportIndex = layout.appendViewport(id);
    // Leaves a margin of a tenth on each side: a 200 by 100 sheet gives corners from (20, 10) to
    // (180, 90).
    const double x0 = sheetWidth * 0.1;
    const double y0 = sheetHeight * 0.1;
    const double x1 = sheetWidth * 0.9;
    const double y1 = sheetHeight * 0.9;
    // Corners go round the frame in order, since consecutive ones become edges; swapping two
    // neighbours would draw crossing diagonals.
    viewport->addPoint(mmPoint(x0, y0, 0.0));
    viewport->addPoint(mmPoint(x1, y0, 0.0));
    viewport->addPoint(mmPoint(x1, y1, 0.0));
    viewport->addPoint(mmPoint(x0, y1, 0.0));
    viewport->updateExtent();
    AddEntity(layout, viewport);
    return viewport;
}

void markCurrentViewport(mmViewport& current, bool paperSpaceActive)
{
    // Only the given viewport changes, so one marked earlier keeps its weight of 3 here until it
    // is passed in with paperSpaceActive true.
    current.lineWeight = paperSpaceActive ? 1 : 3;
}
