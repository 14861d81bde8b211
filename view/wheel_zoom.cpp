// The wheel zoom about the cursor, the middle-button pan and orbit and the
// drags of navigation. Every change recomputes the view transforms at once,
// so picking follows before the next scene pass.
#include "my_view.h"

#include "app_state.h"
#include "command_output.h"
#include "command_states.h"
#include "coordinate_text.h"
#include "screen_conversion.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr double MaxZoom = 1000000.0;
constexpr double MinZoom = 0.00001;
constexpr double MinPaperScale = 0.01;
// Wheel delta of one zoom-drag move, about 3 percent: 101 * 0.0102 = 1.0302 in, 98.0392 / 101 =
// 0.9707 out.
constexpr int ZoomDragStep = 101;
constexpr int PresetIsometric = 6;

// The zoom factor of a wheel delta: 0.0102 per unit in, the reciprocal out.
double wheelFactor(int delta)
{
    // A delta of 120 gives 1.224 and -120 gives 0.817, so one step in and one step out cancel.
    // Zero would divide by zero; ZoomByFactor turns it away first.
    return delta > 0 ? delta * 0.0102 : -98.0392156862745 / delta;
}

// The pair of view coordinates the preset shows across and up.
void presetPair(int preset, double x, double y, double z, double& cx, double& cy)
{
    switch (preset) {
    case 2: // front
    case 3: // back
        cx = x;
        cy = z;
        break;
    case 4: // left
    case 5: // right
        cx = -y;
        cy = z;
        break;
    default: // top, bottom, and a hot grip in the free orbit
        cx = x;
        cy = y;
        break;
    }
}

// The point the wheel zooms about, in the view's own axes: the hot grip
// while the cursor rests on one (so it stays put for the drag), else the
// point under the cursor.
bool zoomCentre(CMyView& view, bool paper, double& cx, double& cy)
{
    if (appState().gripHot) {
        const mmPoint& grip = view.savedSnapPoint;
        // Paper has no presets, so preset 0 picks plain x and y there.
        presetPair(paper ? 0 : view.viewPreset, grip.x, grip.y, grip.z, cx, cy);
        return true;
    }
    const PixelPoint pixel = view.cursorPixel;
    if (paper)
        return screenToWorld(pixel.x, pixel.y, cx, cy, view.paperTransform) != 0;
    // These three points span the plane z = 0, so in the free orbit the zoom centres on the spot
    // of that plane under the cursor.
    if (view.viewPreset == PresetIsometric)
        return view.cursorOnPlanPlane(mmPoint(0, 1, 0), mmPoint(0, 0, 0), mmPoint(1, 0, 0), cx, cy);
    double x = 0.0, y = 0.0, z = 0.0;
    if (!screenToWorld3D(pixel.x, pixel.y, x, y, z, view.modelTransform))
        return false;
    presetPair(view.viewPreset, x, y, z, cx, cy);
    return true;
}

} // namespace

// Scales the zoom of the paper or of the current viewport, then moves the shift so that the centre
// point stays where it is on screen. If no centre is found, the zoom still changes but the shift
// does not.
void ZoomByFactor(CMyView& view, int delta)
{
    if (delta == 0)
        return;
    const double f = wheelFactor(delta);
    if (!(f > 1e-8 && f < 1e7))
        return;
    // zoomCentre converts the cursor through the transforms, so they must be current before it
    // runs.
    view.updateTransforms();
    const bool paper = view.isLayout && view.paperSpaceActive;
    double cx = 0.0, cy = 0.0;
    const bool centred = zoomCentre(view, paper, cx, cy);

    if (paper) {
        const double s = view.pixelsPerMm * view.paperZoom;
        if (s * f > MinPaperScale) {
            view.paperZoom *= f;
            if (centred) {
                // The shift takes up the growth of the centre's scaled coordinate. With s = 2, f =
                // 1.224 and cx = 10 the coordinate goes from 20 to 24.48, and the shift grows by
                // 0.448 * 10 = 4.48.
                const double grown = view.pixelsPerMm * view.paperZoom - s;
                view.paperShiftX += static_cast<float>(grown * cx);
                view.paperShiftY += static_cast<float>(grown * cy);
            }
        }
        view.zoomWarningArmed = true;
    } else {
        ViewportListsRef vp = view.viewports();
        if (!vp.has(view.currentViewportIndex))
            return;
        const auto i = static_cast<std::size_t>(view.currentViewportIndex);
        const double z = vp.viewportZoom[i];
        const double zoomed = z * f;
        // Each direction is tested against its own limit only, so a zoom already beyond one limit
        // can still be brought back.
        const bool allowed = delta > 0 ? zoomed < MaxZoom : zoomed > MinZoom;
        if (!allowed) {
            // The warning appears once for a run of refused steps; the next accepted zoom arms it
            // again.
            if (view.zoomWarningArmed)
                commandOutput().echoMessage(L"Warning: Zoom too large!");
            view.zoomWarningArmed = false;
            return;
        }
        vp.viewportZoom[i] = static_cast<float>(zoomed);
        view.zoomWarningArmed = true;
        if (centred) {
            // Uses the stored zoom rather than zoomed: the cast to float may round it, and the
            // shift has to match the value that is drawn with.
            vp.viewportShiftX[i] += (vp.viewportZoom[i] - z) * cx;
            vp.viewportShiftY[i] += (vp.viewportZoom[i] - z) * cy;
        }
    }
    view.updateTransforms();
    if (centred) {
        // Model coordinates are held relative to coordOffset, so it is added back for display.
        const double offX = paper ? 0.0 : view.coordOffset.x;
        const double offY = paper ? 0.0 : view.coordOffset.y;
        statusBar().setCoordText(coordinateText(cx + offX, cy + offY, 0.0));
    }
    view.keepOffsetNearView();
    // Acquired tracking points sit where the old zoom put them.
    view.resetTracking();
    view.requestRegen();
}

void CMyView::onMouseWheel(int, int delta, PixelPoint)
{
    // Keeps the low 16 bits as a signed number, so 65416 becomes -120.
    ZoomByFactor(*this, static_cast<int16_t>(delta));
    // Every wheel event zooms at once, but only the first starts the timer. Later ones just leave
    // a flag and do not restart it.
    if (wheelTimerRunning) {
        wheelMovedAgain = true;
        return;
    }
    wheelMovedAgain = false;
    wheelTimerRunning = true;
    timers->startTimer(WheelTimer, WheelIntervalMs);
}

void CMyView::onMButtonDown(bool shift)
{
    if (shift) {
        orbitCentre[0] = cursorPoint.x;
        orbitCentre[1] = cursorPoint.y;
        orbitCentre[2] = cursorPoint.z;
    }
    shiftDown = shift;
    panDragging = true;
    // Must be saved before inputMode becomes 3; onMButtonUp puts it back.
    savedInputMode = inputMode;
    cursorMode = inputMode;
    inputMode = 3;
    repaint();
}

void CMyView::onMButtonUp(bool shift)
{
    inputMode = savedInputMode;
    panDragging = false;
    // The shift state at the release decides here, not the one stored at the press.
    if (shift) {
        bakeOrbit = true;
        updateTransforms();
        requestRegen();
    }
    repaint();
}

// Handles a mouse move as a zoom drag, an orbit or a pan and returns true when it used it. On
// false cursorPixel is unchanged and is left to the caller.
bool CMyView::dragNavigation(int x, int y)
{
    if (leftButtonDown && commandId == command_state::Zoom && commandStep < 3) {
        // Moving up zooms in. Only the direction counts: from y 200 to 190, d is 10 and the factor
        // is 1.0302 whatever the distance. cursorPixel is not moved in this branch, so the zoom
        // keeps its centre pixel.
        const int d = zoomDragY - y;
        zoomDragY = y;
        ZoomByFactor(*this, d > 0 ? ZoomDragStep : -ZoomDragStep);
        return true;
    }
    // Kept up to date on other moves too, so that a zoom drag starts from the latest height.
    zoomDragY = y;
    const int dx = x - cursorPixel.x;
    const int dy = y - cursorPixel.y;
    const bool orbitDrag = leftButtonDown && commandId == command_state::Orbit;
    if (!panDragging && !orbitDrag)
        return false;
    // In a layout, shift with the middle button pans like a plain drag; only the Orbit command
    // turns the view there.
    if (orbitDrag || (!isLayout && shiftDown)) {
        // One degree per pixel: across turns about z, up and down about x.
        orbitAngles[2] += static_cast<float>(dx);
        orbitAngles[0] += static_cast<float>(dy);
        viewPreset = PresetIsometric;
    } else if (isLayout && paperSpaceActive) {
        paperPanX += dx;
        paperPanY += dy;
    } else {
        ViewportListsRef vp = viewports();
        if (vp.has(currentViewportIndex)) {
            const auto i = static_cast<std::size_t>(currentViewportIndex);
            // In a layout the viewport's pan is stored in paper units: with pixelsPerMm 3 and
            // paperZoom 2, a drag of 30 pixels adds 5. In the model view it is stored in pixels.
            const double perPixel = isLayout ? pixelsPerMm * paperZoom : 1.0;
            if (perPixel > 0.0) {
                vp.viewportPanX[i] += dx / perPixel;
                vp.viewportPanY[i] += dy / perPixel;
            }
        }
    }
    // Comes after dx and dy are taken, so that the next move measures from here.
    cursorPixel = PixelPoint{x, y};
    updateTransforms();
    keepOffsetNearView();
    requestRegen();
    return true;
}

// Finds where the cursor meets the plane through three points, in the plan transform. The normal
// is the cross product of the edges from p1 to p2 and to p0; (0,1,0), (0,0,0), (1,0,0) give
// (0,0,1) and d = 0. x and y are written only on success.
bool CMyView::cursorOnPlanPlane(const mmPoint& p0, const mmPoint& p1, const mmPoint& p2, double& x, double& y)
{
    const Vector3D a(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    const Vector3D b(p0.x - p1.x, p0.y - p1.y, p0.z - p1.z);
    const Vector3D normal = Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x).normalized();
    // Points on one line span no plane.
    if (normal.length() == 0.0)
        return false;
    const double d = normal.x * p1.x + normal.y * p1.y + normal.z * p1.z;
    double u = 0.0, v = 0.0;
    if (!screenPointOnPlane(normal.x, normal.y, normal.z, d, cursorPixel.x, cursorPixel.y, u, v, planTransform))
        return false;
    // A plane seen nearly edge-on can yield infinite or undefined coordinates, which would spoil
    // the shifts.
    if (!std::isfinite(u) || !std::isfinite(v))
        return false;
    x = u;
    y = v;
    return true;
}
