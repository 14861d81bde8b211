#pragma once

#include "line.h"

// A shown line between the points, its extents built.
inline mmLine makeLine(double x0, double y0, double z0, double x1, double y1, double z1)
{
    mmLine line;
    line.addPoint(mmPoint(x0, y0, z0));
    line.addPoint(mmPoint(x1, y1, z1));
    line.updateExtent();
    line.shown = true;
    return line;
}

// The same in the plane z = 0.
inline mmLine makeLine(double x0, double y0, double x1, double y1)
{
    return makeLine(x0, y0, 0, x1, y1, 0);
}
