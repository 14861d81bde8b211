#pragma once

#include "bezier.h"

#include <string>
#include <vector>

class mmSpline;

// Whether the spline's control points and order add up to its knot count.
bool isRegularSpline(const mmSpline& spline);

// Raises a quadratic spline to a cubic in place (only the single-span kind
// changes) and tells whether the result is regular.
bool prepareSplineForCuts(mmSpline& spline);

// The knot spans of the spline as Bezier pieces in drawing coordinates, one
// per knot beyond the seventh, cut off a copy in order.
std::vector<BezierSegment> splineBezierSpans(const mmSpline& spline);

// The spline's drawing offset, zero for a block-relative spline.
double splineOffsetX(const mmSpline& spline);
double splineOffsetY(const mmSpline& spline);
