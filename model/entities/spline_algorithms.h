#pragma once

#include "bezier.h"
#include "point.h"

class mmSpline;

// Curve operations on cubic splines with clamped knot vectors running from 0
// to 1 and no weights (what the interpolation and these routines produce);
// a spline that is not so (isPlainClamped) is refused. Points of the curve (split points, nearest points,
// Bezier pieces) are relative to the spline's offsets, like its control
// points. No routine tessellates: a caller that keeps a result runs
// tessellate, updateGrips and updateExtent.
//
// The splitting routines refuse (false, outputs untouched) a spline that is
// not a plain clamped cubic whose knot count is its control-point count plus
// 4, and a parameter at or beyond either end of the curve's domain. The
// parts of a spline without fit points keep none: their vertices are their
// control points.

// first becomes the part from 0 to u and second the part from u to 1, each
// with its knots rescaled to 0..1 and the split point as a fit point. A u
// within 1e-4 above a knot splits at that knot.
bool splitSpline(const mmSpline& source, mmSpline& first, mmSpline& second, double u);

// One more knot at u and one more control point; the curve keeps its shape.
// Fit points and the tessellation are left alone.
bool insertKnot(mmSpline& spline, double u);

// The first knot span as a Bezier piece; the spline keeps the rest. A
// one-span spline is converted whole and kept (true even when it has not
// exactly four control points). False with fewer than 8 knots, or when a
// longer spline cannot be split.
bool takeFirstBezierSpan(mmSpline& spline, BezierSegment& out);

// first becomes the first knot span of source, rest the remainder, both
// rescaled to 0..1. False unless source has at least two spans.
bool splitOffFirstSpan(const mmSpline& source, mmSpline& first, mmSpline& rest);

// The four control points of a single-span spline; false (out untouched)
// unless there are exactly four.
bool splineToBezier(const mmSpline& spline, BezierSegment& out);

// out becomes the part between a and b, both taken within 0..1. False when
// the source has fewer than 8 knots, a >= b or a split is refused.
bool extractSubSpline(const mmSpline& source, mmSpline& out, double a, double b);

// Parameter u and point of the curve nearest to p in the x-y plane (p relative
// to the offsets). False, with u = 0 and point untouched, when no span yields
// one.
bool closestPointOnSpline(const mmSpline& spline, const mmPoint& p, double& u, mmPoint& point);

// Runs the curve the other way: knots mirrored within their range and
// reversed, control points, fit points and grips in reverse order.
void reverseSpline(mmSpline& spline);

// Raises a single-span quadratic (3 control points, 6 knots) to the same
// curve as a cubic and drops its middle fit point; false for any other spline.
bool elevateDegree(mmSpline& spline);

// Point and unit left normal at u (a quadratic is raised on a copy first).
// Nothing is written when the spline is not a regular cubic or no span
// contains u; an interior knot belongs to the span before it.
void splinePointAndNormalAt(mmSpline& spline, double u, mmPoint& point, Vector3D& normal);
