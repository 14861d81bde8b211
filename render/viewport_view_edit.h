#pragma once

struct LayoutSpace;
class mmViewport;

// The part of a viewport's view a Properties row sets.
enum class ViewportViewField { CentreX, CentreY, Height, PlotScale };

// Sets one value of what the viewport shows of model space and moves the
// layout's pan and zoom of it to match: the centre moves the view, the
// height (and a plot scale, in drawing units per paper millimetre) sizes it
// about its centre with the frame's proportions. False, with nothing
// changed, when the value is not finite, a size is not above 0 or the
// viewport is not registered in the layout.
bool setViewportView(LayoutSpace& layout, mmViewport& viewport, ViewportViewField field, double value);
