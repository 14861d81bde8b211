#pragma once

#include "view_context.h"

// A plan view of size x size pixels with the drawing origin at the centre and
// zoom pixels per drawing unit, as the view sets up its matrices. Screen
// pixel (128, 128) of a 256 view is the origin; y grows downwards on screen.
inline ViewContext planView(float zoom = 1.0f, int size = 256)
{
    ViewContext view;
    const double half = size / 2.0;
    const double n = -100000.0;
    const double f = 100000.0;
    double* p = view.transform.projection;
    for (int i = 0; i < 16; ++i)
        p[i] = 0.0;
    p[0] = 1.0 / half;
    p[5] = 1.0 / half;
    p[10] = -2.0 / (f - n);
    p[14] = -(f + n) / (f - n);
    p[15] = 1.0;
    double* m = view.transform.modelView;
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    m[0] = zoom;
    m[5] = zoom;
    view.transform.viewport[0] = 0;
    view.transform.viewport[1] = 0;
    view.transform.viewport[2] = size;
    view.transform.viewport[3] = size;
    view.zoom = zoom;
    view.viewRect = {-half / zoom, -half / zoom, half / zoom, half / zoom};
    return view;
}

// Screen pixel of a drawing point in a planView (exact for whole pixels).
inline int screenX(const ViewContext& view, double x)
{
    return static_cast<int>(view.transform.viewport[2] / 2 + x * view.zoom);
}
inline int screenY(const ViewContext& view, double y)
{
    return static_cast<int>(view.transform.viewport[3] / 2 - y * view.zoom);
}
