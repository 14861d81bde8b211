#pragma once

#include "point.h"

// Planar measures of point lists and the arc conventions of the drawing
// model. Circular-arc angles are degrees, counter-clockwise from +x; an arc
// runs counter-clockwise from its start angle to its end angle.

// Shoelace area of x and y; the closing edge counts only when closed.
// 0 below 3 points.
double polygonArea(const mmPoint* points, int count, bool closed);

// Sum of the 3-D segment lengths, plus last-to-first when closed.
double polylineLength(const mmPoint* points, int count, bool closed);

// Shoelace area over single-precision x, y, z triples; each term is formed in
// float and summed in double.
double polygonAreaFloat(const float points[][3], int count, bool closed);

// Length of a spline's 100-point tessellation (x, y, z float triples), plus
// point 99 back to point 0 when closed. Differences are taken in float.
double splineTessellationLength(const float points[][3], bool closed);

// The arc a polyline bulge (tan of a quarter of the included angle, positive
// counter-clockwise) describes from (x1, y1) to (x2, y2). For a negative bulge
// the ends are exchanged so the arc runs counter-clockwise. Writes centre,
// radius and angles in degrees: start in (-180, 180], end in (start,
// start + 360). A bulge of 0 or coincident ends give a zero-radius arc at the
// chord's midpoint with both angles 0.
void computeArcFromBulge(double bulge, double x1, double y1, double x2, double y2, double& cx, double& cy,
                         double& radius, double& startAngle, double& endAngle);

// The point of the circle (cx, cy, r) at a + 3/8 * |b - a| degrees; writes it
// and returns its y.
double arcPointAtThreeEighths(double a, double b, double r, double cx, double cy, double& x, double& y);

// Whether the direction of p seen from c lies within start..end (degrees),
// with a margin of 0.01 degree at each end. extraTurn tests the direction one
// turn further on.
bool isPointWithinArcAngles(const mmPoint& p, const mmPoint& c, double start, double end, bool extraTurn);

// The same for an elliptical arc: p is relative to the ellipse's centre in
// its own axes, a and b its semi-axes, start and end ellipse parameters in
// degrees.
bool isPointWithinEllipseArcAngles(const mmPoint& p, double a, double b, double start, double end);
