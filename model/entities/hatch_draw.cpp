// Drawing a hatch: the loops go into the stencil by the even-odd rule, then
// a quad or the pattern's line families are drawn where the stencil is odd.

#include "hatch.h"

#include "hatch_lines.h"
#include "spline.h"
#include "stencil_scissor.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

bool& hatchRenderStopped()
{
    static bool stopped = false;
    return stopped;
}

void mmHatch::draw(const ViewContext& view, int mode, int, bool clip)
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    hatchRenderStopped() = false;
    if (mode >= DrawModeGrips) {
        drawOriginGrip(view);
        return;
    }

    const DrawingRect box = getExtent(view.offX, view.offY);
    if (!(box.minX <= box.maxX && box.minY <= box.maxY))
        return; // no boundary
    // Everything below stays within the box's pixels, so the stencil needs
    // clearing there only, and stencil values elsewhere cannot let pattern
    // lines through.
    const StencilScissor scissor(box.minX, box.minY, box.maxX, box.maxY);
    if (scissor.empty())
        return;
    scissor.clearStencil();
    fillLoops(view, mode);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    if (solid && gradient && mode == DrawModeNormal) {
        drawGradientQuad(box);
    } else if (solid) {
        // Covers every odd pixel and sets the stencil back to 0.
        glBegin(GL_QUADS);
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.maxY));
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.maxY));
        glEnd();
    } else {
        if (mode == DrawModeSelected) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(4, 0xAAAA);
        }
        drawPatternLines(box);
        if (mode == DrawModeSelected)
            glDisable(GL_LINE_STIPPLE);
        // Lines zero only the pixels they cover: leave the rest at 0 too.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 0, 1);
        glBegin(GL_QUADS);
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.maxY));
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.maxY));
        glEnd();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDisable(GL_STENCIL_TEST);
}

void mmHatch::drawGradientQuad(const DrawingRect& box) const
{
    float kept[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetFloatv(GL_CURRENT_COLOR, kept);
    const HatchGradient& g = *gradient;
    const std::array<float, 3> first = gradientColour(g, 0);
    const std::array<float, 3> second = gradientColour(g, 1);
    // The blend runs along the gradient's angle across the box: linear in
    // the plane, so the quad's two triangles reproduce it exactly.
    const double c = std::cos(g.angle);
    const double s = std::sin(g.angle);
    const double xs[4] = {box.minX, box.maxX, box.maxX, box.minX};
    const double ys[4] = {box.minY, box.minY, box.maxY, box.maxY};
    double low = xs[0] * c + ys[0] * s;
    double high = low;
    for (int i = 1; i < 4; ++i) {
        low = std::min(low, xs[i] * c + ys[i] * s);
        high = std::max(high, xs[i] * c + ys[i] * s);
    }
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        const double t = high > low ? (xs[i] * c + ys[i] * s - low) / (high - low) : 0.0;
        const auto mix = [&](int k) { return static_cast<float>(first[k] + (second[k] - first[k]) * t); };
        glColor3f(mix(0), mix(1), mix(2));
        glVertex2f(static_cast<float>(xs[i]), static_cast<float>(ys[i]));
    }
    glEnd();
    glColor4fv(kept);
}

void mmHatch::drawOriginGrip(const ViewContext& view) const
{
    if (vertices.count == 0)
        return;
    const bool hover = grips.count > 0 && grips[0].hover;
    const bool hot = grips.count > 0 && grips[0].selected;
    if (hot)
        glColor3f(0.8f, 0.1f, 0.1f);
    else if (hover)
        glColor3f(0.1f, 0.8f, 0.1f);
    else
        glColor3f(0.0f, 0.5f, 1.0f);
    const mmPoint& o = vertices[0];
    DrawGrip(mmPoint(o.x - view.offX, o.y - view.offY, o.z), view.zoom);
}

void mmHatch::fillLoops(const ViewContext& view, int mode) const
{
    // A spline edge's draw deletes released buffers first, which GL refuses
    // inside a primitive: do it before the fans begin.
    mmSpline::deletePendingBuffers();

    // Every fragment inverts the stencil and none reaches the colour buffer,
    // so the lowest bit ends set where a point lies inside an odd number of
    // loops.
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    const mmPoint o = origin();
    glPushMatrix();
    glTranslated(o.x - view.offX, o.y - view.offY, 0.0);
    const bool stipple = mode == DrawModeSelected && solid;
    if (stipple) {
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(selectionStipple);
    }
    ViewContext local = view;
    local.viewRect = DrawingRect{};
    local.refX = 0.0;
    local.refY = 0.0;
    local.offX = 0.0;
    local.offY = 0.0;
    for (const HatchLoop& loop : loops) {
        if (!loop.isPolyline && loop.edges && loop.edgesAsGiven) {
            // One fan per edge from the origin: where the edges' ends meet
            // the fans' sides cancel, so their order and way do not matter.
            for (const auto& edge : *loop.edges) {
                if (!edge)
                    continue;
                glBegin(GL_TRIANGLE_FAN);
                glVertex2d(0.0, 0.0);
                edge->draw(local, mode, PrimitiveOpen, false);
                glEnd();
            }
            continue;
        }
        glBegin(GL_TRIANGLE_FAN);
        if (loop.isPolyline) {
            if (loop.polyline)
                loop.polyline->draw(local, mode, PrimitiveOpen, false);
        } else if (loop.edges) {
            for (const auto& edge : *loop.edges)
                if (edge)
                    edge->draw(local, mode, PrimitiveOpen, false);
        }
        glEnd();
    }
    if (stipple)
        glDisable(GL_POLYGON_STIPPLE);
    glPopMatrix();
}

HatchLines& mmHatch::patternLines() const
{
    const double width = extent.maxX - extent.minX;
    const double height = extent.maxY - extent.minY;
    if (!patternLines_ || !patternLines_->builtFor(pattern.lines, width, height))
        patternLines_ = std::make_shared<HatchLines>(pattern.lines, width, height);
    return *patternLines_;
}

void mmHatch::drawPatternLines(const DrawingRect& box) const
{
    HatchLines& lines = patternLines();
    lines.draw(box.minX, box.minY);
    // Said once for the lines built, not on every repaint.
    if (lines.stopped() && !lines.stopReported) {
        lines.stopReported = true;
        hatchRenderStopped() = true;
    }
}
