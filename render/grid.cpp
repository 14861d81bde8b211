#include "grid.h"

#include "opengl_view.h"
#include "render_state.h"

#include <GL/gl.h>

#include <cmath>

float gridSpacing(double visibleWidth)
{
    const double width = std::fabs(visibleWidth);
    if (width == 0.0 || !std::isfinite(width))
        return 0.0f;
    const double n = std::trunc(std::log10(width)) + 1.0;
    return static_cast<float>(std::pow(10.0, n) / 100.0);
}

float gridStart(double low, float spacing)
{
    const double cells = std::trunc(low / spacing / 10.0) - 1.0;
    return static_cast<float>(cells) * spacing * 10.0f;
}

namespace {

void setGridGrey(double c)
{
    glColor3f(static_cast<float>(c), static_cast<float>(c + 0.04), static_cast<float>(c + 0.06));
}

constexpr int GridLines = 160;
constexpr int ObliquePreset = 6;

} // namespace

void COpenGLView::drawGrid()
{
    if (suspendDrawing || !gridAllowed)
        return;
    double rect[4] = {0.0, 0.0, 0.0, 0.0};
    if (!getVisibleWorldRect(rect))
        return;
    const float s = gridSpacing(rect[2] - rect[0]);
    if (s == 0.0f)
        return;
    const float xs = gridStart(rect[0], s);
    const float ys = gridStart(rect[1], s);
    const float length = static_cast<float>(GridLines) * s;
    const bool dark = renderState().backgroundGrey < 0.5f;
    const double minor = dark ? 0.15 : 0.9;
    const double major = dark ? 0.22 : 0.8;
    // The oblique preset sees beyond the visible rectangle: draw it all.
    const bool bounded = viewPreset != ObliquePreset;

    glLineWidth(0.5f);
    glBegin(GL_LINES);
    float y = ys;
    for (int k = 0; k < GridLines; ++k) {
        if (k % 5 == 0)
            setGridGrey(major);
        else if (k % 5 == 1)
            setGridGrey(minor);
        glVertex3f(xs, y, 0.0f);
        glVertex3f(xs + length, y, 0.0f);
        y += s;
        if (bounded && y - 20.0f * s > rect[3])
            break;
    }
    float x = xs;
    for (int k = 0; k < GridLines; ++k) {
        if (k % 5 == 0)
            setGridGrey(major);
        else if (k % 5 == 1)
            setGridGrey(minor);
        glVertex3f(x, ys, 0.0f);
        glVertex3f(x, ys + length, 0.0f);
        x += s;
        if (bounded && x - 20.0f * s > rect[2])
            break;
    }
    // The major horizontals again, over the verticals.
    setGridGrey(major);
    y = ys;
    for (int k = 0; k < GridLines; k += 5) {
        glVertex3f(xs, y, 0.0f);
        glVertex3f(xs + length, y, 0.0f);
        y += 5.0f * s;
        if (bounded && y - 20.0f * s > rect[3])
            break;
    }
    glEnd();
}
