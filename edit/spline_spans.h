#pragma once

#include "bezier.h"

#include <string>
#include <vector>

class mmSpline;

// Whether the spline's control points and order add up to its knot count.
bool isRegularSpline(const mmSpline& spline);

// Readies a spline for the cut routines in place: knots that run on beyond
// the curve's domain are clamped to its ends (same curve, unweighted only),
// a single-span quadratic is raised to a cubic. True when the result is a
// regular, clamped, unweighted cubic those routines take.
bool prepareSplineForCuts(mmSpline& spline);

// Whether any weight differs from 1 (a rational curve).
bool isWeightedSpline(const mmSpline& spline);

// The knot spans of the spline as Bezier pieces in drawing coordinates, one
// per knot beyond the seventh, cut off a copy in order.
std::vector<BezierSegment> splineBezierSpans(const mmSpline& spline);

// The spline's drawing offset, zero for a block-relative spline.
double splineOffsetX(const mmSpline& spline);
double splineOffsetY(const mmSpline& spline);
