/*
 * Turns one edited number into a new model-space window for a viewport and asks showViewWindow to
 * bring the layout into line with it. Centre and height are first read from the present window,
 * the edited one is replaced, and the window is rebuilt in the frame's proportions. The stored
 * plot scale is written last, so a window that showViewWindow refuses leaves it alone.
 */
#include "viewport_view_edit.h"

#include "drawing_data.h"
#include "layout_paper.h"
#include "viewport.h"

#include <cmath>

bool setViewportView(LayoutSpace& layout, mmViewport& viewport, ViewportViewField field, double value)
{
    const int32_t index = viewport.viewportIndex;
    if (!std::isfinite(value) || index < 0 || static_cast<std::size_t>(index) >= layout.viewportScale.size())
        return false;
    const bool sizes = field == ViewportViewField::Height || field == ViewportViewField::PlotScale;
    if (sizes && !(value > 0.0))
        return false;
    const DrawingRect& frame = viewport.extent;
    const double frameWidth = frame.maxX - frame.minX;
    const double frameHeight = frame.maxY - frame.minY;
    // Written as a negated test so that a NaN side is refused too; the divisions by frameHeight
    // below depend on it.
    if (!(frameWidth > 0.0 && frameHeight > 0.0))
        return false;
    LayoutPaper paper;
    const double unitMm = layoutPaper(layout.plotSettings, paper) ? paper.unitMm : 1.0;

    const DrawingRect before = viewport.viewWindow;
    double centreX = (before.minX + before.maxX) / 2.0;
    double centreY = (before.minY + before.maxY) / 2.0;
    double height = before.maxY - before.minY;
    if (field == ViewportViewField::CentreX) {
        centreX = value;
    } else if (field == ViewportViewField::CentreY) {
        centreY = value;
    } else if (field == ViewportViewField::Height) {
        height = value;
    } else {
        // A scale sizes the view as printing the frame at it would.
        height = frameHeight * unitMm * value;
    }
    const double halfHeight = height / 2.0;
    // The width is recomputed even for a centre edit. A 200 by 100 frame with a height of 50 gives
    // halves of 50 and 25.
    const double halfWidth = halfHeight * frameWidth / frameHeight;
    viewport.viewWindow = {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight};
    if (!showViewWindow(layout, viewport)) {
        viewport.viewWindow = before;
        return false;
    }
    // The scale follows the size, as after zooming.
    if (sizes)
        layout.viewportScale[static_cast<std::size_t>(index)] =
            field == ViewportViewField::PlotScale ? value : height / (frameHeight * unitMm);
    return true;
}
