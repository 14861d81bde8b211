/*
 * Works out a layout's sheet as displayed: size and margins after rotation, and the length of a
 * paper unit. The result is built in a local copy, so a refused sheet leaves the caller's paper
 * unchanged.
 */
#include "layout_paper.h"

#include "opengl_view.h"

#include <algorithm>
#include <cmath>

bool layoutPaper(const LayoutPlotSettings& plot, LayoutPaper& paper)
{
    const double w = plot.paperWidth;
    const double h = plot.paperHeight;
    const double l = plot.marginLeft, b = plot.marginBottom, r = plot.marginRight, t = plot.marginTop;
    if (!(w > 0.0 && h > 0.0 && std::isfinite(w) && std::isfinite(h)))
        return false;
    LayoutPaper p;
    // The margins belong to the sheet as it comes out of the printer; a
    // quarter turn counterclockwise brings its top edge to the left.
    switch (((plot.rotation % 4) + 4) % 4) {
    case 1: p = {h, w, t, l, b, r}; break;
    case 2: p = {w, h, r, t, l, b}; break;
    case 3: p = {h, w, b, r, t, l}; break;
    default: p = {w, h, l, b, r, t}; break;
    }
    // Negative or non-finite margins count as 0.
    for (double* m : {&p.marginLeft, &p.marginBottom, &p.marginRight, &p.marginTop})
        *m = std::isfinite(*m) ? std::max(*m, 0.0) : 0.0;
    if (!(p.width - p.marginLeft - p.marginRight > 0.0 && p.height - p.marginBottom - p.marginTop > 0.0))
        return false;
    p.unitMm = plot.paperUnits == 0 ? 25.4 : 1.0;
    paper = p;
    return true;
}

double paperUnitMm(const COpenGLView& view)
{
    LayoutPaper paper;
    if (view.isLayout && view.layout && layoutPaper(view.layout->plotSettings, paper))
        return paper.unitMm;
    return 1.0;
}
