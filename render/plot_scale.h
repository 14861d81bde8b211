#pragma once

class COpenGLView;

// The viewport zoom that shows drawing units at a plot scale (drawing units
// per paper millimetre) on the view's paper; not finite or not positive when
// the view has no paper metrics or the scale is not positive.
double zoomForPlotScale(const COpenGLView& view, double scale);
