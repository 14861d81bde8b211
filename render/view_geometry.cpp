// The view's matrices outside the entity passes: the model matrix after
// opening a drawing, a layout viewport's window rectangle, the visible world
// rectangle and pixel-to-world conversion.
#include "opengl_view.h"

#include "layout_paper.h"
#include "plot_scale.h"
#include "screen_conversion.h"
#include "viewport.h"

#include <cmath>
#include <cstring>

void COpenGLView::updateTransforms()
{
    if (bakeOrbit) {
        double m[16];
        matrixIdentity(m);
        double orbit[16];
        for (int k = 0; k < 16; ++k)
            orbit[k] = orbitMatrix[k];
        matrixMultiply(m, orbit);
        matrixTranslate(m, orbitCentre[0], orbitCentre[1], orbitCentre[2]);
        matrixRotate(m, orbitAngles[0], 1.0, 0.0, 0.0);
        matrixRotate(m, orbitAngles[1], 0.0, 1.0, 0.0);
        matrixRotate(m, orbitAngles[2], 0.0, 0.0, 1.0);
        matrixTranslate(m, -orbitCentre[0], -orbitCentre[1], -orbitCentre[2]);
        for (int k = 0; k < 16; ++k)
            orbitMatrix[k] = static_cast<float>(m[k]);
        orbitCentre[0] = orbitCentre[1] = orbitCentre[2] = 0.0;
        orbitAngles[0] = orbitAngles[1] = orbitAngles[2] = 0.0f;
        bakeOrbit = false;
    }
    ViewTransforms t = computeViewTransforms(*this, renderTarget());
    paperTransform = t.paper;
    std::memcpy(paperMatrix, t.paper.modelView, sizeof paperMatrix);
    modelTransform = t.model;
    std::memcpy(modelMatrix, t.model.modelView, sizeof modelMatrix);
    std::memcpy(projectionMatrix, t.model.projection, sizeof projectionMatrix);
    if (!isLayout) {
        planTransform = t.plan;
        std::memcpy(planMatrix, t.plan.modelView, sizeof planMatrix);
        std::memcpy(orbitViewMatrix, t.model.modelView, sizeof orbitViewMatrix);
    }
    viewportTransforms = std::move(t.viewports);
    if (isLayout) {
        ViewportListsRef vp = viewports();
        for (std::size_t i = 0; i < viewportTransforms.size(); ++i) {
            double rect[4];
            computeViewportRect(vp.viewportIds[i], rect, viewportTransforms[i]);
        }
    }
}

void COpenGLView::updateModelMatrix()
{
    const ViewTransforms all = computeViewTransforms(*this, renderTarget());
    if (all.viewports.empty())
        return;
    // Viewport 0 alone, without the orbit.
    modelTransform = isLayout ? all.viewports.front() : all.plan;
    std::memcpy(modelMatrix, modelTransform.modelView, sizeof modelMatrix);
}

bool COpenGLView::computeViewportRect(int viewportId, double rect[4], const ViewTransform& through)
{
    if (!layout)
        return false;
    mmObject* entity = FindEntity(*layout, viewportId);
    if (!entity || entity->typeCode != EntityTypeViewport)
        return false;
    auto* viewport = static_cast<mmViewport*>(entity);
    const DrawingRect ext = viewport->getExtent(0.0, 0.0);

    // The height of what is drawn into: the window, or the page picture.
    const int targetHeight = renderTarget().height;

    const ViewTransform& paper = paperTransform;
    int px0 = 0, py0 = 0, px1 = 0, py1 = 0;
    worldToScreen(ext.minX, ext.minY, px0, py0, paper);
    worldToScreen(ext.maxX, ext.maxY, px1, py1, paper);
    rect[0] = px0;
    rect[1] = targetHeight - py0;
    rect[2] = px1;
    rect[3] = targetHeight - py1;

    double wx0 = 0.0, wy0 = 0.0, wx1 = 0.0, wy1 = 0.0;
    screenToWorld(static_cast<int>(std::trunc(rect[0])), static_cast<int>(std::trunc(targetHeight - rect[1])), wx0,
                  wy0, through);
    screenToWorld(static_cast<int>(std::trunc(rect[2])), static_cast<int>(std::trunc(targetHeight - rect[3])), wx1,
                  wy1, through);
    viewport->viewWindow = {wx0, wy0, wx1, wy1};

    ViewportListsRef vp = viewports();
    const int index = viewport->viewportIndex;
    if (vp.has(index) && vp.viewportZoom[static_cast<std::size_t>(index)] != 0.0f) {
        const auto i = static_cast<std::size_t>(index);
        const double zoom = vp.viewportZoom[i];
        // A plot scale typed for this zoom is kept as typed; another zoom
        // (the user zoomed since) gives its own scale.
        double& scale = vp.viewportScale[i];
        const bool typedScale = scale > 0.0 && static_cast<float>(zoomForPlotScale(*this, scale)) == vp.viewportZoom[i];
        if (!typedScale && viewportId == currentViewportId && pixelsPerMm != 0.0 && printableHeight != 0 &&
            printerDpi != 0)
            scale = zoomForPlotScale(*this, zoom); // the relation is its own inverse
        // The centre and size from the frame in paper units and the view's
        // own numbers, not from its whole pixels: a stored centre stays as it
        // was (truncating the frame's pixels moved it by half a pixel), and a
        // 240 mm frame at 1:1 shows 240 units exactly. On the sheet a model
        // point p lies at zoom * p + (panX - shiftX, -panY - shiftY).
        // The exact figure only where the view's paper metrics are of the
        // sheet's unit: metrics taken before a sheet in inches was known
        // would give the view 25.4 times its height.
        double unitsPerPaperUnit = 1.0 / zoom;
        if (const double exact = scale * paperUnitMm(*this); typedScale && std::abs(exact * zoom - 1.0) < 1e-4)
            unitsPerPaperUnit = exact;
        const double centreX = ((ext.minX + ext.maxX) / 2.0 + vp.viewportShiftX[i] - vp.viewportPanX[i]) / zoom;
        const double centreY = ((ext.minY + ext.maxY) / 2.0 + vp.viewportShiftY[i] + vp.viewportPanY[i]) / zoom;
        const double halfWidth = (ext.maxX - ext.minX) / 2.0 * unitsPerPaperUnit;
        const double halfHeight = (ext.maxY - ext.minY) / 2.0 * unitsPerPaperUnit;
        viewport->viewWindow = {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight};
    }

    if (viewportId == currentViewportId)
        std::memcpy(currentViewportRect, rect, sizeof currentViewportRect);
    return true;
}

int COpenGLView::getVisibleWorldRect(double rect[4])
{
    screenToWorld(0, clientHeight, rect[0], rect[1], planTransform);
    return screenToWorld(clientWidth, 0, rect[2], rect[3], planTransform);
}

int COpenGLView::pixelToWorld(int px, int py, double& x, double& y, bool paper)
{
    return screenToWorld(px, py, x, y, paper ? paperTransform : modelTransform);
}
