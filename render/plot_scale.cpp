/*
 * Converts the printable dots to millimetres, then a plot scale to its viewport zoom.
 */
#include "plot_scale.h"

#include "opengl_view.h"

double zoomForPlotScale(const COpenGLView& view, double scale)
{
    const double printedMm = view.printerDpi > 0 ? view.printableHeight * 25.4 / view.printerDpi : 0.0;
    return 1.0 / view.pixelsPerMm / scale * view.paperFrameHeight / printedMm;
}
