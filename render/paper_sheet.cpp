/*
 * Works out the paper sheet around a layout's printable area and draws its surroundings and
 * borders. Both sheetRect and drawPaperMask widen the printable frame by the printer's margins,
 * half on each side, with the printable area's lower left corner as origin. sheetRect gives paper
 * millimetres, while the mask works in window pixels under a scale.
 */
#include "layout_paper.h"
#include "opengl_view.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The printer's margin beyond the printable area, as a fraction of it.
double marginRatio(int physical, int printable)
{
    // 2200 physical over 2000 printable pixels gives 0.1; with no printable size the margin is 0
    // rather than a division by zero.
    return printable != 0 ? static_cast<double>(physical) / printable - 1.0 : 0.0;
}

void quad(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    glVertex2d(ax, ay);
    glVertex2d(bx, by);
    glVertex2d(cx, cy);
    glVertex2d(dx, dy);
}

void closedRect(double left, double bottom, double right, double top)
{
    glBegin(GL_LINE_STRIP);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glVertex2d(left, bottom);
    glEnd();
}

} // namespace

DrawingRect sheetRect(const COpenGLView& view)
{
    // Written negated so that a NaN scale is refused along with zero and negative ones.
    if (!(view.pixelsPerMm > 0.0))
        return {};
    const double width = view.paperFrameWidth / view.pixelsPerMm;
    const double height = view.paperFrameHeight / view.pixelsPerMm;
    const double kx = marginRatio(view.physicalWidth, view.printableWidth);
    const double ky = marginRatio(view.physicalHeight, view.printableHeight);
    // A 200 mm wide frame with ratio 0.1 runs from -10 to 210.
    return {width * -0.5 * kx, height * -0.5 * ky, width * (1.0 + 0.5 * kx), height * (1.0 + 0.5 * ky)};
}

void COpenGLView::drawPaperMask()
{
    if (outputMode || pixelsPerMm == 0.0)
        return;
    glPushMatrix();
    // Undoes the pixel scale, so the coordinates below are window pixels at paper zoom 1.
    glScaled(1.0 / pixelsPerMm, 1.0 / pixelsPerMm, 1.0);

    // The sheet: the printable area with the printer's margins split evenly.
    const double kx = marginRatio(physicalWidth, printableWidth);
    const double ky = marginRatio(physicalHeight, printableHeight);
    // Cut to whole pixels, unlike sheetRect, so the two can differ by less than a pixel.
    const double left = std::trunc(paperFrameWidth * -0.5 * kx);
    const double right = std::trunc(paperFrameWidth * 0.5 * kx + paperFrameWidth);
    const double bottom = std::trunc(paperFrameHeight * -0.5 * ky);
    const double top = std::trunc(paperFrameHeight * 0.5 * ky + paperFrameHeight);

    constexpr double far = 1e9;
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    // Four quads meet along the lines from the sheet's corners to the far ones, greying everything
    // around the sheet without painting over it.
    quad(-far, far, left, top, right, top, far, far);
    quad(far, far, right, top, right, bottom, far, -far);
    quad(far, -far, right, bottom, left, bottom, -far, -far);
    quad(-far, -far, left, bottom, left, top, -far, far);
    glEnd();

    glColor3f(0.0f, 0.0f, 0.0f);
    glLineWidth(2.0f);
    closedRect(left, bottom, right, top);

    glLineWidth(1.0f);
    // Alternate bits repeated 8 times give dashes and gaps of 8 pixels each.
    glLineStipple(8, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    closedRect(0.0, 0.0, paperFrameWidth, paperFrameHeight);
    glDisable(GL_LINE_STIPPLE);
    glPopMatrix();
}
