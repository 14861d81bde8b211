#pragma once

// The dotted guides of the dynamic-input boxes, in the overlay's window
// space (window x, negated window y). GL.

// From (x1, y1) to (x2, y2), offset 50 pixels to the side given (+1 or -1).
void drawDistanceGuide(double x1, double y1, double x2, double y2, int side);
// The angle at the base (x2, y2) from the horizontal to the cursor end
// (x1, y1): the offset guide, the arc and a point on the horizontal.
void drawAngleGuide(double x1, double y1, double x2, double y2);
