/*
 * Works out once per repaint which space the overlay draws in, and provides the GL setup and small
 * drawing helpers that use the result. overlayFrame fills the frame, enterOverlaySpace loads its
 * matrices, and the helpers then draw in drawing units. enterWindowSpace replaces those matrices
 * with a pixel space but leaves the scissor alone, so leaveOverlaySpace is still due afterwards.
 */
#include "overlay_frame.h"

#include "my_view.h"
#include "object.h"
#include "screen_conversion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

ViewContext OverlayFrame::context(const CMyView& view, double offX, double offY, bool withRect) const
{
    ViewContext ctx;
    // Without it the context keeps its default rectangle.
    if (withRect)
        ctx.viewRect = viewRect;
    ctx.zoom = zoom;
    ctx.offX = offX;
    ctx.offY = offY;
    ctx.transform = transform;
    ctx.glyphs = view.glyphTable;
    ctx.greyLevel = view.greyLevel;
    return ctx;
}

OverlayFrame overlayFrame(CMyView& view, bool orbit)
{
    OverlayFrame f;
    f.layout = view.isLayout;
    f.paper = view.isLayout && view.paperSpaceActive;
    f.viewportModel = view.isLayout && !view.paperSpaceActive;
    const double paperScale = view.paperZoom * view.pixelsPerMm;
    if (f.paper) {
        f.transform = view.paperTransform;
        f.zoom = static_cast<float>(paperScale);
    } else if (f.viewportModel) {
        // A negative index turns into a huge unsigned value, fails the bounds test and falls back
        // to the model transform.
        const auto i = static_cast<std::size_t>(view.currentViewportIndex);
        f.transform = i < view.viewportTransforms.size() ? view.viewportTransforms[i] : view.modelTransform;
        // The two scales multiply: with a paper zoom of 2, 4 pixels per mm and a viewport zoom of
        // 0.5, one unit takes 4 pixels.
        f.zoom = static_cast<float>(view.currentZoom() * paperScale);
    } else {
        f.transform = orbit ? view.modelTransform : view.planTransform;
        f.zoom = view.currentZoom();
    }
    if (!f.paper) {
        f.dx = view.coordOffset.x;
        f.dy = view.coordOffset.y;
    }
    // At zoom 4 a pixel is 0.25 units and a marker 1.25; a zoom of 0 falls back to 1 instead of
    // dividing.
    f.pixel = f.zoom != 0.0f ? 1.0 / f.zoom : 1.0;
    f.marker = 5.0 * f.pixel;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    // Two opposite window corners are converted and then sorted, since a transform may swap their
    // order.
    screenToWorld(0, view.clientHeight, x0, y0, f.transform);
    screenToWorld(view.clientWidth, 0, x1, y1, f.transform);
    f.viewRect = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    f.clip = view.isLayout || view.viewPreset == 0;
    return f;
}

void enterOverlaySpace(CMyView& view, const OverlayFrame& frame)
{
    const int* v = frame.transform.viewport;
    glViewport(v[0], v[1], v[2], v[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(frame.transform.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(frame.transform.modelView);
    if (frame.viewportModel) {
        const double* r = view.currentViewportRect;
        glEnable(GL_SCISSOR_TEST);
        // The sizes are held at zero or more because glScissor rejects negative ones.
        glScissor(static_cast<int>(std::trunc(r[0])), static_cast<int>(std::trunc(r[1])),
                  std::max(static_cast<int>(std::trunc(r[2] - r[0])), 0),
                  std::max(static_cast<int>(std::trunc(r[3] - r[1])), 0));
    }
}

void leaveOverlaySpace(const OverlayFrame& frame)
{
    if (frame.viewportModel)
        glDisable(GL_SCISSOR_TEST);
}

void enterWindowSpace(const CMyView& view)
{
    const double w = view.clientWidth;
    const double h = view.clientHeight;
    glViewport(0, 0, view.clientWidth, view.clientHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0, -100000.0, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Moves the origin to the top left: in an 800 x 600 window, pixel (800, 600), given as (800,
    // -600), ends at (400, -300), the bottom right corner.
    glTranslated(-w * 0.5, h * 0.5, 0.0);
}

void overlaySegment(double x0, double y0, double z0, double x1, double y1, double z1)
{
    glBegin(GL_LINES);
    glVertex3d(x0, y0, z0);
    glVertex3d(x1, y1, z1);
    glEnd();
}

void overlayPixelFigure(const OverlayFrame& frame, double x, double y, const float* xy, int pointCount,
                        unsigned int primitive)
{
    // Needs the model-view matrix mode, which enterOverlaySpace leaves current.
    glPushMatrix();
    glTranslated(x, y, 0.0);
    glScaled(frame.pixel, frame.pixel, 0.0);
    glBegin(primitive);
    for (int i = 0; i < pointCount; ++i)
        glVertex2f(xy[2 * i], xy[2 * i + 1]);
    glEnd();
    glPopMatrix();
}

void drawPreviewEntity(mmObject& entity, const CMyView& view, const OverlayFrame& frame, double offX, double offY)
{
    entity.draw(frame.context(view, offX, offY, false), DrawModeNormal, GL_LINE_STRIP, false);
}

// Answers false whenever there is no viewport to be outside of, including an id that is not found.
// A cursor exactly on the edge counts as inside.
bool cursorOutsideViewport(CMyView& view)
{
    if (!view.isLayout || view.paperSpaceActive || !view.layout || view.currentViewportId < 0)
        return false;
    mmObject* viewport = FindEntity(*view.layout, view.currentViewportId);
    if (!viewport)
        return false;
    const DrawingRect e = viewport->getExtent(0.0, 0.0);
    const double x = view.paperCursor.x;
    const double y = view.paperCursor.y;
    return x < e.minX || x > e.maxX || y < e.minY || y > e.maxY;
}
