// The mouse move over the drawing view. A drag pans, zooms or orbits; any
// other move finds the object snap, places the cursor and pick points,
// applies tracking, reports the coordinates and stretches the rectangles
// that follow the cursor. A click later takes what the last move computed.
#include "my_view.h"

#include "app_state.h"
#include "command_states.h"
#include "coordinate_text.h"
#include "entity_types.h"
#include "object.h"
#include "polyline.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "view_services.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int ZoomWindowSecondCorner = 5;
constexpr int PresetFreeOrbit = 6;

// The height of the plane the free-orbit cursor lies on: the grabbed grip's
// vertex while a grip is dragged, else 0.
double freeOrbitPlaneHeight(const CMyView& view)
{
    const AppState& state = appState();
    if (view.commandId != command_state::GripEdit || !state.tempEntity || state.tempPointIndex < 0)
        return 0.0;
    const mmObject& entity = *state.tempEntity;
    const bool twoGripsPerVertex =
        entity.typeCode == EntityTypePolyline || entity.typeCode == EntityType3DPolyline;
    const int vertex = twoGripsPerVertex ? state.tempPointIndex / 2 : state.tempPointIndex;
    return vertex < entity.vertices.count ? entity.vertices[vertex].z : 0.0;
}

} // namespace

void CMyView::onMouseMove(int x, int y)
{
    if (!renderState().viewsActivated)
        return;
    mouseMoved = true;
    // The hover timer rests while the cursor does.
    if (frame)
        frame->startHoverTimer();
    if (glReady) {
        if (dragNavigation(x, y))
            return;
        cursorPixel = PixelPoint{x, y};
        updateDynamicInput();
        if (snapPassAllowed())
            runSnapPass();
        else if (!leftButtonDown)
            dropSnapResult();
        updateGripDynamicInput();
        double l = cursorPoint.x, h = cursorPoint.y, z = 0.0;
        placeCursorAndPickPoint(x, y, l, h, z);
        applyTracking(l, h, z);
        reportCursor(l, h, z);
        stretchRectangles();
        applyDynamicInputLock();
        placeCommandEntity();
    }
    repaint();
    takeFocusOnEnter();
}

bool CMyView::plainCursorPosition(int x, int y, double& l, double& h)
{
    if (isLayout) {
        const bool paper = paperSpaceActive;
        pixelToWorld(x, y, paperCursor.x, paperCursor.y, true);
        return pixelToWorld(x, y, l, h, paper) != 0;
    }
    if (viewPreset == PresetFreeOrbit) {
        // A pick ray that misses the plane (or runs along it) keeps the last point.
        double u = 0.0, v = 0.0;
        if (!screenPointOnPlane(0.0, 0.0, 1.0, freeOrbitPlaneHeight(*this), x, y, u, v, modelTransform))
            return false;
        if (!std::isfinite(u) || !std::isfinite(v))
            return false;
        l = u;
        h = v;
        return true;
    }
    return pixelToWorld(x, y, l, h, false) != 0;
}

void CMyView::placeCursorAndPickPoint(int x, int y, double& l, double& h, double& z)
{
    const AppState& state = appState();
    z = snapInfo.kind == SnapKindNearest ? snapInfo.z : 0.0;
    if ((!state.gripHot && !state.snapMarker) || leftButtonDown) {
        plainCursorPosition(x, y, l, h);
        pickPoint = mmPoint(l, h, z);
        return;
    }
    if (!farSnap) {
        // Near enough: the crosshair jumps onto the snap point.
        cursorPixel = snapPixel;
        l = savedSnapPoint.x;
        h = savedSnapPoint.y;
        z = savedSnapPoint.z;
    } else {
        plainCursorPosition(x, y, l, h);
    }
    pickPoint = mmPoint(savedSnapPoint.x, savedSnapPoint.y, savedSnapPoint.z);
}

void CMyView::applyTracking(double& l, double& h, double z)
{
    const bool tracks = appState().otrackOn && commandRuns(*this) && snapInfo.kind == SnapKindNone &&
                        !snapInfo.acquireArmed;
    tracking.active = tracks;
    if (!tracks)
        return;
    alignToTrackingPoints(l, h);
    pickPoint = mmPoint(l, h, z);
}

void CMyView::reportCursor(double l, double h, double z)
{
    const bool paper = isLayout && paperSpaceActive;
    const double offX = paper ? 0.0 : coordOffset.x;
    const double offY = paper ? 0.0 : coordOffset.y;
    statusBar().setCoordText(coordinateText(l + offX, h + offY, z));
    cursorPoint = mmPoint(l, h, z);
}

void CMyView::stretchRectangles()
{
    if (selectionWindowOpen) {
        stretchRubberRect(cursorPoint.x, cursorPoint.y);
        rubberRect->updateExtent();
        return;
    }
    // The rectangle of RECTANGLE, VIEWPORT and the ZOOM window once its first
    // corner is given: the opposite corner follows the pick point.
    if (appState().tempEntity != rubberRect.get())
        return;
    const bool secondCorner =
        ((commandId == command_state::Rectangle || commandId == command_state::Viewport) && commandStep == 2) ||
        (commandId == command_state::Zoom && commandStep == ZoomWindowSecondCorner);
    if (secondCorner)
        stretchRubberRect(pickPoint.x, pickPoint.y);
}

void CMyView::takeFocusOnEnter()
{
    if (viewHasFocus || topMost)
        return;
    window->takeFocus();
    commandBoxShown = false;
    viewHasFocus = true;
}

void CMyView::dropSnapResult()
{
    // A marker or hot grip left from before (a snap found while the last
    // command ran) would hold the cursor and the pick on its point.
    releaseHotGrip();
    appState().snapMarker = false;
}

void CMyView::dropHover()
{
    if (hoverId < 0)
        return;
    hoverId = -1;
    repaint();
}
