#include "opengl_view.h"

#include <GL/gl.h>

namespace {

// The square at the origin and the two axes with arrow heads, in pixels.
constexpr float IconStrip[25][2] = {
    {4, 7},   {-7, 7},  {-7, -7}, {7, -7},  {7, 0},  {50, 0}, {50, -7}, {70, 0},  {50, 7},
    {50, -3}, {70, 0},  {50, 3},  {50, 0},  {7, 0},  {7, 7},  {0, 7},   {0, 50},  {7, 50},
    {0, 70},  {-7, 50}, {3, 50},  {0, 70},  {-3, 50}, {0, 50}, {0, 7},
};

// A tick on the x axis and the letters X and Y.
constexpr float IconSegments[6][4] = {
    {7, -3, 7, 3}, {75, -10, 85, 10}, {85, -10, 75, 10}, {0, 75, 0, 85}, {0, 85, -6, 95}, {0, 85, 6, 95},
};

} // namespace

void COpenGLView::drawUcsIcon(int viewportIndex, double anchorX, double anchorY)
{
    // The model's axes belong to a model view: a layout's viewports show
    // the drawing without them.
    if (outputMode || isLayout)
        return;
    ViewportListsRef vp = viewports();
    if (!vp.has(viewportIndex))
        return;
    const double zoom = vp.viewportZoom[static_cast<size_t>(viewportIndex)];
    if (zoom == 0.0)
        return;
    glPushMatrix();
    glTranslated(-anchorX, -anchorY, 0.0);
    // One icon unit is one window pixel at any zoom.
    glScaled(1.0 / zoom, 1.0 / zoom, 1.0);
    glColor3f(0.4f, 0.4f, 0.4f);
    glLineWidth(1.0f);
    glBegin(GL_LINE_STRIP);
    for (const auto& p : IconStrip)
        glVertex2f(p[0], p[1]);
    glEnd();
    glBegin(GL_LINES);
    for (const auto& s : IconSegments) {
        glVertex2f(s[0], s[1]);
        glVertex2f(s[2], s[3]);
    }
    glEnd();
    glPopMatrix();
}
