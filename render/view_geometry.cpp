// The view's matrices outside the entity passes: the model matrix after
// opening a drawing, a layout viewport's window rectangle, the visible world
// rectangle and pixel-to-world conversion.
#include "opengl_view.h"

#include "screen_conversion.h"
#include "stored_transform.h"
#include "viewport.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

void COpenGLView::updateModelMatrix()
{
    ViewportListsRef vp = viewports();
    if (!vp.has(0))
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(-vp.viewportShiftX[0], -vp.viewportShiftY[0], 0.0f);
    glTranslated(vp.viewportPanX[0], -vp.viewportPanY[0], 0.0);
    glScalef(vp.viewportZoom[0], vp.viewportZoom[0], 1.0f);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelMatrix);
    storeTransform(modelTransform, modelMatrix);
    glPopMatrix();
}

bool COpenGLView::computeViewportRect(int viewportId, double rect[4], const double matrix[16])
{
    if (!layout)
        return false;
    mmObject* entity = FindEntity(*layout, viewportId);
    if (!entity || entity->typeCode != EntityTypeViewport)
        return false;
    auto* viewport = static_cast<mmViewport*>(entity);
    const DrawingRect ext = viewport->getExtent(0.0, 0.0);

    int targetHeight = clientHeight;
    if (outputMode)
        targetHeight = printPreview ? paperFrameHeight : printableHeight;

    ViewTransform paper;
    storeTransform(paper, paperMatrix);
    int px0 = 0, py0 = 0, px1 = 0, py1 = 0;
    worldToScreen(ext.minX, ext.minY, px0, py0, paper);
    worldToScreen(ext.maxX, ext.maxY, px1, py1, paper);
    rect[0] = px0;
    rect[1] = targetHeight - py0;
    rect[2] = px1;
    rect[3] = targetHeight - py1;

    ViewTransform through;
    storeTransform(through, matrix);
    double wx0 = 0.0, wy0 = 0.0, wx1 = 0.0, wy1 = 0.0;
    screenToWorld(static_cast<int>(std::trunc(rect[0])), static_cast<int>(std::trunc(targetHeight - rect[1])), wx0,
                  wy0, through);
    screenToWorld(static_cast<int>(std::trunc(rect[2])), static_cast<int>(std::trunc(targetHeight - rect[3])), wx1,
                  wy1, through);
    viewport->viewWindow = {wx0, wy0, wx1, wy1};

    if (viewportId == currentViewportId) {
        std::memcpy(currentViewportRect, rect, sizeof currentViewportRect);
        ViewportListsRef vp = viewports();
        const auto i = static_cast<size_t>(currentViewportIndex);
        // Without printer metrics there is no paper scale to give.
        if (vp.has(currentViewportIndex) && pixelsPerMm != 0.0 && vp.viewportZoom[i] != 0.0f &&
            printableHeight != 0 && printerDpi != 0) {
            vp.viewportScale[i] = (1.0 / pixelsPerMm / vp.viewportZoom[i]) * paperFrameHeight /
                                  (printableHeight * 25.4 / printerDpi);
        }
    }
    return true;
}

int COpenGLView::getVisibleWorldRect(double rect[4])
{
    double projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double vh = viewport[3];
    double z = 0.0;
    gluUnProject(0.0, vh - clientHeight, 1.0, planMatrix, projection, viewport, &rect[0], &rect[1], &z);
    return gluUnProject(clientWidth, vh, 1.0, planMatrix, projection, viewport, &rect[2], &rect[3], &z);
}

int COpenGLView::pixelToWorld(int px, int py, double& x, double& y, bool paper)
{
    return screenToWorld(px, py, x, y, paper ? paperTransform : modelTransform);
}
