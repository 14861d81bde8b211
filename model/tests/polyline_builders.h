#pragma once

#include "point_checks.h"
#include "polyline.h"
#include "polyline3d.h"
#include "scoped_settings.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// A shown polyline of the given class through the points, with its bulges
// (none when the list is empty), grips and extents built.
template <class Polyline>
Polyline makePolylineOf(std::initializer_list<mmPoint> points, std::vector<double> bulges = {}, bool closed = false)
{
    Polyline polyline;
    for (const mmPoint& p : points)
        polyline.addPoint(p);
    polyline.bulges = std::move(bulges);
    polyline.closed = closed;
    polyline.shown = true;
    polyline.updateGrips();
    polyline.updateExtent();
    return polyline;
}

inline mmPolyline makePolyline(std::initializer_list<mmPoint> points, std::vector<double> bulges = {},
                               bool closed = false)
{
    return makePolylineOf<mmPolyline>(points, std::move(bulges), closed);
}

inline mm3DPolyline make3DPolyline(std::initializer_list<mmPoint> points, std::vector<double> bulges = {},
                                   bool closed = false)
{
    return makePolylineOf<mm3DPolyline>(points, std::move(bulges), closed);
}

// A view from the front: drawing x to the right, drawing z up the screen,
// drawing y into it; 256 pixels, origin at the centre, one pixel per unit.
inline ViewContext frontView()
{
    ViewContext view;
    double* p = view.transform.projection;
    for (int i = 0; i < 16; ++i)
        p[i] = 0.0;
    p[0] = 1.0 / 128.0;
    p[5] = 1.0 / 128.0;
    p[10] = -2.0 / 200000.0;
    p[15] = 1.0;
    double* m = view.transform.modelView;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0;
    m[0] = 1.0;  // x stays x
    m[6] = -1.0; // y goes into the screen
    m[9] = 1.0;  // z goes up
    m[15] = 1.0;
    view.transform.viewport[2] = 256;
    view.transform.viewport[3] = 256;
    view.zoom = 1.0f;
    view.viewRect = {-128, -128, 128, 128};
    return view;
}

// The fixed linetype records and two patterns, for the tests' lifetime.
class PolylineLineTypes : public ::testing::Test {
protected:
    static constexpr int Dashed = 3;
    static constexpr int Broken = 4; // negative pattern length

private:
    ScopedLineTypeTable types_{{
        {L"ByLayer", L"", {}, 0.0},
        {L"ByBlock", L"", {}, 0.0},
        {L"Continuous", L"Solid line", {}, 0.0},
        {L"DASHED", L"", {10.0, -10.0}, 20.0},
        {L"BROKEN", L"", {1.0, -1.0}, -2.0},
    }};
};
