/*
 * Draws a background grid whose spacing follows the visible width in powers of ten. The spacing
 * and a start just outside the visible rectangle are worked out first, then horizontals, verticals
 * and the major horizontals once more go out in a single GL_LINES batch. Every fifth line is a
 * major one.
 */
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
    // Width 250 has log10 2.4, so n is 3 and the spacing 10. Truncation goes towards zero, so 0.5
    // and 5 both give 0.1.
    const double n = std::trunc(std::log10(width)) + 1.0;
    return static_cast<float>(std::pow(10.0, n) / 100.0);
}

double gridStart(double low, float spacing)
{
    // With spacing 10, an edge at 250 starts at 100 and one at -250 at -300. Starting on multiples
    // of ten spacings keeps major lines in place while panning.
    const double cells = std::trunc(low / spacing / 10.0) - 1.0;
    return cells * spacing * 10.0;
}

namespace {

void setGridGrey(double c)
{
    glColor3f(static_cast<float>(c), static_cast<float>(c + 0.04), static_cast<float>(c + 0.06));
}

// The visible width is under 100 spacings and the start at most 20 before the edge, so 160 reach
// across.
constexpr int GridLines = 160;
constexpr int ObliquePreset = 6;

} // namespace

void COpenGLView::drawGrid(double anchorX, double anchorY)
{
    if (suspendDrawing || !gridAllowed)
        return;
    double rect[4] = {0.0, 0.0, 0.0, 0.0};
    if (!getVisibleWorldRect(rect))
        return;
    const float s = gridSpacing(rect[2] - rect[0]);
    if (s == 0.0f)
        return;
    // The lines are placed in drawing coordinates, in doubles, and sent
    // less the anchor: far from the origin a float step would not move.
    const double spacing = s;
    const double xs = gridStart(rect[0] + coordOffset.x, s);
    const double ys = gridStart(rect[1] + coordOffset.y, s);
    const double right = rect[2] + coordOffset.x;
    const double top = rect[3] + coordOffset.y;
    const double length = GridLines * spacing;
    const auto vertex = [&](double x, double y) {
        glVertex3f(static_cast<float>(x - anchorX), static_cast<float>(y - anchorY), 0.0f);
    };
    const bool dark = renderState().backgroundGrey < 0.5f;
    const double minor = dark ? 0.15 : 0.9;
    const double major = dark ? 0.22 : 0.8;
    // The oblique preset sees beyond the visible rectangle: draw it all.
    const bool bounded = viewPreset != ObliquePreset;

    glLineWidth(0.5f);
    glBegin(GL_LINES);
    for (int k = 0; k < GridLines; ++k) {
        if (k % 5 == 0)
            setGridGrey(major);
        else if (k % 5 == 1)
            setGridGrey(minor);
        const double y = ys + k * spacing;
        vertex(xs, y);
        vertex(xs + length, y);
        // Stops once the next line would lie more than 20 spacings past the edge.
        if (bounded && y + spacing - 20.0 * spacing > top)
            break;
    }
    for (int k = 0; k < GridLines; ++k) {
        if (k % 5 == 0)
            setGridGrey(major);
        else if (k % 5 == 1)
            setGridGrey(minor);
        const double x = xs + k * spacing;
        vertex(x, ys);
        vertex(x, ys + length);
        if (bounded && x + spacing - 20.0 * spacing > right)
            break;
    }
    // The major horizontals again, over the verticals.
    setGridGrey(major);
    for (int k = 0; k < GridLines; k += 5) {
        const double y = ys + k * spacing;
        vertex(xs, y);
        vertex(xs + length, y);
        if (bounded && y + 5.0 * spacing - 20.0 * spacing > top)
            break;
    }
    glEnd();
}
