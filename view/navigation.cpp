// Zoom extents, zoom window and zoom to scale, and the cursor coordinates
// they report. Each changes the per-viewport numbers (or the paper's) and
// recomputes the view transforms at once, so picking follows without a
// scene pass.
#include "my_view.h"

#include "command_states.h"
#include "coordinate_text.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "graphics_interlock.h"
#include "layout_paper.h"
#include "object.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// Widest span in drawing units that ZOOM E accepts on either axis. An empty drawing fails the same
// test from the other side, through a negative span.
constexpr double ExtentsRangeLimit = 999999999.0;
// An axis counts as far from the origin only when both its minimum and its maximum exceed this in
// magnitude.
constexpr double LargeCoordinate = 10000.0;
// Pixels between the window centre and the coordinate offset beyond which
// the offset follows the view: a float there still resolves 1/16 pixel.
constexpr double MaxPixelsFromOffset = 1048576.0;
// In pixels. The fit takes 4 * margin off the full window side, so 10 leaves 20 pixels clear at
// each edge.
constexpr int ExtentsMargin = 10;
// Half the clearance about the sheet that ZOOM E leaves in paper space.
constexpr int SheetExtentsMargin = 25;

const wchar_t* const ExtentsTooBig = L"\r\nCan't zoom extents! Zoom coordinates range to big.";

// A zoom worth keeping: finite and above 0 also once stored as a float.
bool usableZoom(double zoom)
{
    // Zooms are narrowed to float before they are stored in a viewport: 1e-50 is above 0 as a
    // double but becomes 0 as a float.
    const float stored = static_cast<float>(zoom);
    return std::isfinite(zoom) && zoom > 0.0 && std::isfinite(stored) && stored > 0.0f;
}

} // namespace

// Unions the extents of the visible entities, moves the coordinate offset if they lie far from the
// origin, then leaves the fit to zoomWindow. The message is set only when the range test fails;
// the other refusals return false and leave it as it was.
bool CMyView::zoomExtents(std::wstring& message)
{
    if (isLayout && paperSpaceActive) {
        // Paper space shows the whole sheet.
        const DrawingRect r = sheetRect(*this);
        // Written as a negated "greater than" so that a NaN side is refused along with an empty
        // sheet.
        if (!(r.maxX > r.minX && r.maxY > r.minY))
            return false;
        return zoomWindow(r.minX, r.minY, r.maxX, r.maxY, SheetExtentsMargin);
    }
    if (!drawing)
        return false;

    // Starts inverted, so the first entity measured replaces all four sides.
    DrawingRect u{ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    {
        // A module's graphics flush must not change the list while it is measured.
        std::lock_guard<std::mutex> lock(sceneGraphicsLock());
        for (const EntityPtr& pointer : drawing->model.entities) {
            const mmObject* entity = pointer.get();
            if (!entity || entity->erased || !entity->shown)
                continue;
            const DrawingRect& e = entity->extent;
            u.minX = std::min(u.minX, e.minX);
            u.minY = std::min(u.minY, e.minY);
            u.maxX = std::max(u.maxX, e.maxX);
            u.maxY = std::max(u.maxY, e.maxY);
        }
    }
    // Nothing measured leaves the union inverted.
    const double width = u.maxX - u.minX;
    const double height = u.maxY - u.minY;
    // The negated form also catches NaN. A drawing with nothing visible arrives here with negative
    // spans and gets the same message.
    if (!(width >= 0.0 && height >= 0.0 && width <= ExtentsRangeLimit && height <= ExtentsRangeLimit)) {
        message = ExtentsTooBig;
        return false;
    }

    // A drawing of one horizontal line, or of points at one place, still
    // fits: a flat side is widened so the other side sets the zoom, a single
    // place gets a box of one unit about it.
    if (width == 0.0 && height == 0.0) {
        // zoomWindow refuses equal coordinates, so a span of 0 has to be opened before the call.
        u.minX -= 0.5; u.maxX += 0.5;
        u.minY -= 0.5; u.maxY += 0.5;
    } else if (width == 0.0) {
        u.minX -= height * 1e-6; u.maxX += height * 1e-6;
    } else if (height == 0.0) {
        u.minY -= width * 1e-6; u.maxY += width * 1e-6;
    }

    // Kept so that a refused window can put the offset back.
    const bool wasActive = coordOffsetActive;
    const Offset before = coordOffset;
    const bool largeX = std::fabs(u.minX) > LargeCoordinate && std::fabs(u.maxX) > LargeCoordinate;
    const bool largeY = std::fabs(u.minY) > LargeCoordinate && std::fabs(u.maxY) > LargeCoordinate;
    // Once either axis qualifies, each axis takes its own minimum if that is large, else 0. With x
    // from 500000 to 500100 and y from 0 to 50 the offset becomes (500000, 0).
    if (largeX || largeY) {
        coordOffset.x = std::fabs(u.minX) > LargeCoordinate ? u.minX : 0.0;
        coordOffset.y = std::fabs(u.minY) > LargeCoordinate ? u.minY : 0.0;
        coordOffsetActive = true;
    } else if (coordOffsetActive) {
        coordOffsetActive = false;
        coordOffset = Offset{};
    }
    // The offset must already be set here: zoomWindow recomputes the transforms from it and
    // expects corners less the offset, 0 to 100 for the x range 500000 to 500100.
    const bool zoomed = zoomWindow(u.minX - coordOffset.x, u.minY - coordOffset.y, u.maxX - coordOffset.x,
                                   u.maxY - coordOffset.y, ExtentsMargin);
    if (!zoomed && (coordOffset.x != before.x || coordOffset.y != before.y)) {
        // The window was refused: the view keeps showing what it showed.
        coordOffset = before;
        coordOffsetActive = wasActive;
        return false;
    }
    // Splines and block references cache offset coordinates.
    if (coordOffsetActive != wasActive || coordOffsetActive)
        refitSplines = true;
    return zoomed;
}

// Fits the window between two opposite corners, given in any order. Model corners are less
// coordOffset, paper corners are plain sheet coordinates, and margin is in pixels. The corners are
// projected to pixels and the pixel rectangle is then fitted.
bool CMyView::zoomWindow(double x1, double y1, double x2, double y2, int margin)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || x1 == x2 ||
        y1 == y2)
        return false;
    // The caller may just have changed the offset, and the projection below has to see it.
    updateTransforms();
    const bool paper = isLayout && paperSpaceActive;
    const ViewTransform& through = paper ? paperTransform : modelTransform;
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    if (!projectToWindow(x1, y1, a, b, through) || !projectToWindow(x2, y2, c, d, through))
        return false;
    if (isLayout)
        return zoomToPixelRectLayout(a, b, c, d, margin);
    if (!zoomToPixelRect(a, b, c, d, margin))
        return false;
    // Runs after the zoom because its test depends on the new zoom and the new centre.
    keepOffsetNearView();
    return true;
}

// Moves the coordinate offset to the view centre without changing the picture. With a zoom of 100
// and a centre 20000 units from the offset the distance is 2000000 pixels, so the offset moves;
// with a zoom of 10 it is 200000 and the offset stays.
void CMyView::keepOffsetNearView()
{
    ViewportListsRef vp = viewports();
    const bool orbited = viewPreset != 0 || orbitAngles[0] != 0.0f || orbitAngles[1] != 0.0f ||
                         orbitAngles[2] != 0.0f;
    // Only the five points listed below are carried over to a new offset, so it stays put while
    // another command or a selection window may hold more.
    const bool holdsPoints = (commandId != 0 && commandId != command_state::Zoom) || selectionWindowOpen;
    if (isLayout || orbited || holdsPoints || !vp.has(0) || clientWidth <= 0 || clientHeight <= 0)
        return;
    updateTransforms();
    double cx = 0.0, cy = 0.0;
    if (!screenToWorld(clientWidth / 2, clientHeight / 2, cx, cy, planTransform))
        return;
    const double zoom = vp.viewportZoom[0];
    if (!std::isfinite(cx) || !std::isfinite(cy) ||
        std::max(std::fabs(cx), std::fabs(cy)) * zoom <= MaxPixelsFromOffset)
        return;
    // The centre was read less the old offset, so it is added to the offset, not assigned.
    coordOffset.x += cx;
    coordOffset.y += cy;
    coordOffsetActive = true;
    // A point p shows at zoom * (p - offset) less the shift: the shift
    // takes up the move.
    vp.viewportShiftX[0] -= zoom * cx;
    vp.viewportShiftY[0] -= zoom * cy;
    // These are held less the offset and would jump by (cx, cy) if they were left alone.
    for (mmPoint* p : {&cursorPoint, &pickPoint, &savedSnapPoint, &lastCursorWorld, &lastSnapPoint}) {
        p->x -= cx;
        p->y -= cy;
    }
    // Splines and block references cache offset coordinates.
    refitSplines = true;
    updateTransforms();
}

// Pans the rectangle's centre to the window centre, then zooms about the world point found there.
// A refusal comes before the first change, so the view is then untouched.
bool CMyView::zoomToPixelRect(double a, double b, double c, double d, int margin)
{
    ViewportListsRef vp = viewports();
    if (!vp.has(currentViewportIndex))
        return false;
    const auto i = static_cast<std::size_t>(currentViewportIndex);
    const double rectWidth = std::fabs(c - a);
    const double rectHeight = std::fabs(d - b);
    if (!(rectWidth > 0.0) || !(rectHeight > 0.0))
        return false;
    const int halfW = clientWidth / 2;
    const int halfH = clientHeight / 2;
    const double oldZoom = vp.viewportZoom[i];
    // The smaller ratio lets both sides fit. In a 1000 by 800 window with margin 10, a 480 by 190
    // rectangle gives 960 / 480 = 2 and 760 / 190 = 4, so the zoom doubles. A window smaller than
    // its margins gives 0 or less, which usableZoom refuses.
    const double zoom = oldZoom * std::min((2.0 * halfW - 4.0 * margin) / rectWidth,
                                           (2.0 * halfH - 4.0 * margin) / rectHeight);
    if (!usableZoom(zoom))
        return false;

    vp.viewportPanX[i] += halfW - (a + c) / 2.0;
    vp.viewportPanY[i] += halfH - (b + d) / 2.0;
    // The pan has to reach the transforms before the point at the centre is read.
    updateTransforms();
    double cx = 0.0, cy = 0.0;
    screenToWorld(halfW, halfH, cx, cy, modelTransform);
    vp.viewportZoom[i] = static_cast<float>(zoom);
    // Holds the centre still: going from zoom 2 to 5 about x = 10 adds 30 to the shift, and 2 * 10
    // - s equals 5 * 10 - (s + 30). The stored float is used, so the shift agrees with the zoom
    // actually kept.
    vp.viewportShiftX[i] += (vp.viewportZoom[i] - oldZoom) * cx;
    vp.viewportShiftY[i] += (vp.viewportZoom[i] - oldZoom) * cy;
    updateTransforms();
    showCursorCoordinates();
    return true;
}

// In paper space this changes the paper's pan, zoom and shift; otherwise it changes the current
// viewport's, fitting the rectangle to that viewport's frame on the sheet.
bool CMyView::zoomToPixelRectLayout(double a, double b, double c, double d, int margin)
{
    const double rectWidth = std::fabs(c - a);
    const double rectHeight = std::fabs(d - b);
    if (!(rectWidth > 0.0) || !(rectHeight > 0.0))
        return false;
    const double paperScale = pixelsPerMm * paperZoom;

    if (paperSpaceActive) {
        const int halfW = clientWidth / 2;
        const int halfH = clientHeight / 2;
        const double o = halfW - margin;
        const double t = halfH - margin;
        // The margin comes off twice, in o and t and again here: 1000 pixels with margin 25 give
        // 475, then 900, so 50 stay clear on each side.
        const double k = std::min((2.0 * t - 2.0 * margin) / rectHeight, (2.0 * o - 2.0 * margin) / rectWidth);
        if (!usableZoom(paperZoom * k) || !usableZoom(paperScale * k))
            return false;
        // The pan is cut to whole pixels. The centre is read back afterwards, so the zoom still
        // turns about the point really shown there.
        paperPanX += static_cast<int>(halfW - (a + c) / 2.0);
        paperPanY += static_cast<int>(halfH - (b + d) / 2.0);
        updateTransforms();
        double cx = 0.0, cy = 0.0;
        pixelToWorld(halfW, halfH, cx, cy, true);
        paperZoom *= k;
        const double newScale = pixelsPerMm * paperZoom;
        paperShiftX += static_cast<float>((newScale - paperScale) * cx);
        paperShiftY += static_cast<float>((newScale - paperScale) * cy);
        updateTransforms();
        showCursorCoordinates();
        return true;
    }

    // The model space of the current viewport.
    ViewportListsRef vp = viewports();
    mmViewport* current = layoutViewport(currentViewportId);
    if (!current || !vp.has(currentViewportIndex) || !usableZoom(paperScale))
        return false;
    const auto i = static_cast<std::size_t>(currentViewportIndex);
    const DrawingRect& e = current->extent;
    double x0 = 0.0, y0 = 0.0, vx = 0.0, vy = 0.0;
    // The viewport's frame is projected through the paper transform to get its place in window
    // pixels.
    if (!projectToWindow(e.minX, e.minY, x0, y0, paperTransform) ||
        !projectToWindow(e.maxX, e.maxY, vx, vy, paperTransform))
        return false;
    const double centreX = (x0 + vx) / 2.0;
    const double centreY = (y0 + vy) / 2.0;
    const double o = std::fabs(vx - centreX) - margin;
    const double t = std::fabs(vy - centreY) - margin;
    const double k = std::min((2.0 * t - 2.0 * margin) / rectHeight, (2.0 * o - 2.0 * margin) / rectWidth);
    const double oldZoom = vp.viewportZoom[i];
    if (!usableZoom(oldZoom * k))
        return false;
    // A viewport's pan is in paper units here, so pixels are divided by the paper scale: 100
    // pixels at 4 pixels per unit are 25.
    vp.viewportPanX[i] += (centreX - (a + c) / 2.0) / paperScale;
    vp.viewportPanY[i] += (centreY - (b + d) / 2.0) / paperScale;
    updateTransforms();
    double cx = 0.0, cy = 0.0;
    screenToWorld(static_cast<int>(std::lround(centreX)), static_cast<int>(std::lround(centreY)), cx, cy,
                  modelTransform);
    vp.viewportZoom[i] = static_cast<float>(oldZoom * k);
    vp.viewportShiftX[i] += (vp.viewportZoom[i] - oldZoom) * cx;
    vp.viewportShiftY[i] += (vp.viewportZoom[i] - oldZoom) * cy;
    updateTransforms();
    showCursorCoordinates();
    return true;
}

// Sets an absolute zoom, not a factor, and keeps the world point at the window centre in place by
// the same shift rule as zoomToPixelRect.
bool CMyView::zoomToScale(double zoom)
{
    ViewportListsRef vp = viewports();
    if (!usableZoom(zoom) || !vp.has(currentViewportIndex))
        return false;
    const auto i = static_cast<std::size_t>(currentViewportIndex);
    updateTransforms();
    double cx = 0.0, cy = 0.0;
    screenToWorld(clientWidth / 2, clientHeight / 2, cx, cy, modelTransform);
    const double oldZoom = vp.viewportZoom[i];
    vp.viewportZoom[i] = static_cast<float>(zoom);
    vp.viewportShiftX[i] += (vp.viewportZoom[i] - oldZoom) * cx;
    vp.viewportShiftY[i] += (vp.viewportZoom[i] - oldZoom) * cy;
    updateTransforms();
    keepOffsetNearView();
    return true;
}

// Works from the last cursor pixel, so the readout follows a zoom even though the mouse has not
// moved. If the pixel has no world point, the old text stays.
void CMyView::showCursorCoordinates()
{
    const bool paper = isLayout && paperSpaceActive;
    double x = 0.0, y = 0.0;
    if (!pixelToWorld(cursorPixel.x, cursorPixel.y, x, y, paper))
        return;
    // Model points come back less the offset: 12.5 with an offset of 500000 is shown as 500012.5.
    // Paper space has no offset.
    if (!paper) {
        x += coordOffset.x;
        y += coordOffset.y;
    }
    statusBar().setCoordText(coordinateText(x, y, 0.0));
}
