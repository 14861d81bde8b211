/*
 * Draws, picks and copies a sheet's viewport frame and keeps the view behind it in the layout's
 * lists. An mmViewport holds its corners and view window, while zoom, shift and pan lie in
 * parallel lists of the LayoutSpace, found by viewportIndex and checked against the id stored
 * there. createDefaultViewport adds the list entry, showViewWindow derives zoom and pan from frame
 * and window, and followFrame shifts the pan with a moved frame. pickOutline puts a usable clip
 * boundary in place of the frame.
 */
#include "viewport.h"

#include "object_snap.h"
#include "pooled_entity.h"

#include "block_ref.h"
#include "circle.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "entity_factory.h"
#include "outline_pick.h"
#include "polyline.h"
#include "spline.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>


mmViewport::mmViewport()
{
    typeCode = EntityTypeViewport;
}

// Needs at least one corner, since it reads corner 0 again to close the frame: four corners give
// five vertices.
void mmViewport::emitFrame(const ViewContext& view) const
{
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
    // With PrimitiveOpen the vertices join the block the caller has begun, so glBegin, glEnd and
    // the dashes are left out here.
    const bool open = primitive == PrimitiveOpen;
    if (mode == DrawModeSelected) {
        // The caller's width and colour are those of the frame; the selected
        // look always dashes it in the background grey.
        glLineWidth(1.0f);
        if (!open) {
            glEnable(GL_LINE_STIPPLE);
            // Each pattern bit covers 4 pixels and the bits alternate from a 0, so a line starts
            // with a gap of 4 pixels and then shows 4.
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
    return outlineNearCursor(vertices, true, cursorX, cursorY, view); // the last edge closes the frame
}

bool mmViewport::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    return snapAtGrips(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip);
}

bool mmViewport::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    // Culls against rect, not the view rectangle used by draw and hitTest.
    if (clip && clippedOut(rect, view))
        return false;
    return outlineCrossesRect(vertices, true, rect, view);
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
    // Taken before the corners move, because the file's frame is matched exactly against the old
    // extent. A file frame that differs from it is left alone, together with its centre.
    const DrawingRect before = extent;
    moveVertices(dx, dy);
    // The file's frame goes with the corners, so that a save still writes
    // the file's own view numbers: moving the frame leaves the view as it is.
    if (fileView && fileView->frame.minX == before.minX && fileView->frame.minY == before.minY &&
        fileView->frame.maxX == before.maxX && fileView->frame.maxY == before.maxY) {
        fileView->frame = extent;
        fileView->centreX += dx;
        fileView->centreY += dy;
    }
}

// Call it with the dx and dy of the frame's move, so the model keeps its place within the frame.
// An index out of range, another id in the slot or pan lists that are too short make it do
// nothing.
void followFrame(LayoutSpace& layout, const mmViewport& viewport, double dx, double dy)
{
    const int32_t i = viewport.viewportIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= layout.viewportIds.size() ||
        layout.viewportIds[static_cast<std::size_t>(i)] != viewport.id ||
        static_cast<std::size_t>(i) >= std::min(layout.viewportPanX.size(), layout.viewportPanY.size()))
        return;
    // A model point p lies on the sheet at zoom * p + (panX, -panY).
    layout.viewportPanX[static_cast<std::size_t>(i)] += dx;
    // The stored y pan has the opposite sign: a frame raised by 10 lowers panY by 10, which lifts
    // zoom * p.y - panY by 10.
    layout.viewportPanY[static_cast<std::size_t>(i)] -= dy;
}

std::unique_ptr<mmObject> mmViewport::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmViewport>();
    copy->assign(*this);
    return copy;
}

void mmViewport::assign(const mmViewport& other)
{
    copyAttributes(other);
    viewportIndex = other.viewportIndex;
    // Copying onto itself stops here, before the points would be read and written in one list.
    if (&other == this)
        return;
    viewWindow = other.viewWindow;
    clipBoundaryId = other.clipBoundaryId;
    frozenLayerIds = other.frozenLayerIds;
    fileView = other.fileView;
    fileSettings = other.fileSettings;

    assignPoints(*this, other);
    updateExtent();
}

void registerViewportEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeViewport;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmViewport>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        static_cast<mmViewport&>(target).assign(static_cast<const mmViewport&>(source));
    };
    registerEntityClass(entry);
}

// Lays a frame over the middle 80 percent of the sheet: 297 by 210 gives corners from (29.7, 21)
// to (267.3, 189). The id is needed first, as the list entry is made under it; a negative one ends
// the call before an entity or entry exists.
EntityHandle<mmViewport> createDefaultViewport(LayoutSpace& layout, double sheetWidth, double sheetHeight)
{
    const int id = layout.nextEntityId();
    if (id < 0)
        return nullptr; // never added to a space
    auto viewport = makePooledEntity<mmViewport>();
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
    const double x0 = sheetWidth * 0.1;
    const double y0 = sheetHeight * 0.1;
    const double x1 = sheetWidth * 0.9;
    const double y1 = sheetHeight * 0.9;
    viewport->addPoint(mmPoint(x0, y0, 0.0));
    viewport->addPoint(mmPoint(x1, y0, 0.0));
    viewport->addPoint(mmPoint(x1, y1, 0.0));
    viewport->addPoint(mmPoint(x0, y1, 0.0));
    viewport->updateExtent();
    AddEntity(layout, viewport);
    return viewport;
}

// Keeps the frozen layers twice: as they are for an entity's own layer, and without the layer
// named 0 for content of block references, which by CAD custom follows the reference's layer when
// it lies on 0. Frozen ids 0 and 5, the first named 0, give {0, 5} and {5}. Without a viewport
// both stay empty; without a drawing no name is looked up and both are equal.
ViewportFrozenLayers::ViewportFrozenLayers(const mmViewport* viewport, const DrawingData* drawing)
{
    if (!viewport)
        return;
    layers_ = viewport->frozenLayerIds;
    for (const int32_t id : layers_) {
        bool layerZero = false;
        if (drawing) {
            const auto layer = drawing->layers.find(id);
            layerZero = layer != drawing->layers.end() && layer->second.name == L"0";
        }
        if (!layerZero)
            childLayers_.push_back(id);
    }
}

bool ViewportFrozenLayers::hides(const mmObject& entity) const
{
    if (std::find(layers_.begin(), layers_.end(), entity.layerId) != layers_.end())
        return true;
    // A reference all of whose content is frozen shows nothing to pick or snap.
    return !childLayers_.empty() && entity.typeCode == EntityTypeBlockRef &&
           static_cast<const mmBlockRef&>(entity).leftOutWhole(childLayers_);
}

void ViewportFrozenLayers::applyTo(ViewContext& context) const
{
    // Hands out the address of a member, so this object must stay in place as long as the context
    // is used.
    context.frozenChildLayers = childLayers_.empty() ? nullptr : &childLayers_;
}

// Centres the viewport's window in its frame at the smaller of the two ratios, so the whole window
// fits: a 200 by 100 frame over a 400 by 400 window gets min(0.5, 0.25) = 0.25. The checks come
// before the first write, so a false result leaves the lists as they were.
bool showViewWindow(LayoutSpace& layout, const mmViewport& viewport)
{
    const int32_t i = viewport.viewportIndex;
    // The shortest list sets the limit, so one index is valid in all six.
    const std::size_t lists = std::min({layout.viewportIds.size(), layout.viewportZoom.size(),
                                        layout.viewportShiftX.size(), layout.viewportShiftY.size(),
                                        layout.viewportPanX.size(), layout.viewportPanY.size()});
    if (i < 0 || static_cast<std::size_t>(i) >= lists || layout.viewportIds[static_cast<std::size_t>(i)] != viewport.id)
        return false;
    const DrawingRect& frame = viewport.extent;
    const DrawingRect& window = viewport.viewWindow;
    const double frameWidth = frame.maxX - frame.minX;
    const double frameHeight = frame.maxY - frame.minY;
    const double windowWidth = window.maxX - window.minX;
    const double windowHeight = window.maxY - window.minY;
    // Written as a negation so that NaN sizes fail as well as zero and inverted ones.
    if (!(frameWidth > 0.0 && frameHeight > 0.0 && windowWidth > 0.0 && windowHeight > 0.0))
        return false;
    // Sheet millimetres per drawing unit; the pan is worked out with the
    // zoom as stored, so the centre lands exactly.
    const float zoom = static_cast<float>(std::min(frameWidth / windowWidth, frameHeight / windowHeight));
    if (!std::isfinite(zoom) || !(zoom > 0.0f))
        return false;
    const double centreX = (window.minX + window.maxX) * 0.5;
    const double centreY = (window.minY + window.maxY) * 0.5;
    const auto n = static_cast<std::size_t>(i);
    layout.viewportZoom[n] = zoom;
    layout.viewportShiftX[n] = 0.0;
    layout.viewportShiftY[n] = 0.0;
    // A model point p lies on the sheet at zoom * p + (panX, -panY).
    layout.viewportPanX[n] = (frame.minX + frame.maxX) * 0.5 - zoom * centreX;
    // With frame centre y 60, window centre y 400 and zoom 0.25, panY is 100 - 60 = 40, and the
    // centre lands at 100 - 40 = 60.
    layout.viewportPanY[n] = zoom * centreY - (frame.minY + frame.maxY) * 0.5;
    return true;
}

namespace {

bool enclosesArea(const mmObject& entity)
{
    switch (entity.typeCode) {
    case EntityTypePolyline:
    case EntityType3DPolyline: {
        const auto& polyline = static_cast<const mmPolyline&>(entity);
        return polyline.closed && polyline.vertices.count >= 2;
    }
    case EntityTypeCircle:
        return static_cast<const mmCircle&>(entity).radius > 0.0;
    case EntityTypeEllipse: {
        const auto& ellipse = static_cast<const mmEllipse&>(entity);
        // A whole turn as a file's rounded parameters give it.
        const bool whole = std::fabs(std::fabs(ellipse.endAngle - ellipse.startAngle) - 360.0) < 1e-3;
        // A turn of 359.9995 degrees is whole; one of 359.9 is an arc and encloses nothing here.
        return whole && ellipse.majorRadius > 0.0 && ellipse.minorRadius > 0.0;
    }
    case EntityTypeSpline: {
        const auto& spline = static_cast<const mmSpline&>(entity);
        return spline.closed || (spline.fileFlags & 1) != 0;
    }
    default:
        return false;
    }
}

} // namespace

mmObject* viewportClipBoundary(const EntitySpace& layout, const mmViewport& viewport)
{
    if (viewport.clipBoundaryId < 0 || viewport.clipBoundaryId == viewport.id)
        return nullptr;
    mmObject* boundary = FindEntity(layout, viewport.clipBoundaryId);
    if (!boundary || boundary->erased || boundary->extensionCreated || !enclosesArea(*boundary))
        return nullptr;
    // A viewport moved or copied away from its boundary keeps its frame.
    const DrawingRect& box = boundary->extent;
    const DrawingRect& frame = viewport.extent;
    // The box needs width and height and must reach the frame; touching is enough. For a frame
    // from x 0 to 100, a box from 100 to 150 passes in x and one from 101 does not.
    if (!(box.maxX > box.minX && box.maxY > box.minY) || box.maxX < frame.minX || box.minX > frame.maxX ||
        box.maxY < frame.minY || box.minY > frame.maxY)
        return nullptr;
    return boundary;
}

mmObject& pickOutline(const EntitySpace& space, mmObject& entity)
{
    if (entity.typeCode != EntityTypeViewport)
        return entity;
    mmObject* boundary = viewportClipBoundary(space, static_cast<const mmViewport&>(entity));
    return boundary ? *boundary : entity;
}

const mmObject& pickOutline(const EntitySpace& space, const mmObject& entity)
{
    // The cast lets both overloads share one lookup; the result goes back to the caller as const.
    return pickOutline(space, const_cast<mmObject&>(entity));
}

// Changes the given viewport alone, so one marked earlier keeps its width of 3 until it is set
// again.
void markCurrentViewport(mmViewport& current, bool paperSpaceActive)
{
    current.lineWeight = paperSpaceActive ? 1 : 3;
}
