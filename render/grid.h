#pragma once

// Grid lines run every gridSpacing units for a visible width: 100 up to 1000
// units give 10, 10 up to 100 give 1, widths below 1 down to 0.1 give 0.1.
// 0 for a width that is 0 or not finite (no grid).
float gridSpacing(double visibleWidth);

// The first grid line at or below the visible edge low: a multiple of ten
// spacings one to two cells below a positive edge, up to one below a
// negative one.
double gridStart(double low, float spacing);
