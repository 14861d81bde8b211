#pragma once

#include "point.h"

// Distances, feet and containment tests of the drawing model.
//
// Conventions:
// - A rectangle is `const double rect[4]` = {minX, minY, maxX, maxY}, the
//   layout of an entity's extents.
// - Routines that take Vector3D work in 3-D; routines that take mmPoint read
//   x and y only unless said otherwise. Written mmPoint results have z = 0 (or
//   the stated elevation) and both flags false.
// - Distances returned as float are computed in double and rounded on return;
//   hit tests compare these rounded values with pixel tolerances.

// True when the planar distance of a and b is strictly below t.
bool isNear2D(const mmPoint& a, const mmPoint& b, double t);

// |a - b| in 3-D.
float distanceBetween(const Vector3D& a, const Vector3D& b);

// Nearest point of segment a-b. The segment parameter is rounded to float.
// A zero-length segment gives a.
Vector3D closestPointOnSegment(const Vector3D& p, const Vector3D& a, const Vector3D& b);

// Foot of p on the infinite line a-b (parameter rounded to float, no clamp).
// A zero-length line gives a.
Vector3D projectPointOnLine(const Vector3D& p, const Vector3D& a, const Vector3D& b);

// Mirror image of p across the infinite line a-b in full double precision
// (edits keep their points exact, where picking rounds the foot to float).
// A zero-length line reflects p through a.
Vector3D reflectAcrossLine(const Vector3D& p, const Vector3D& a, const Vector3D& b);

float distancePointToSegment(const Vector3D& p, const Vector3D& a, const Vector3D& b);
float distancePointToSegmentWithFoot(const Vector3D& p, const Vector3D& a, const Vector3D& b, Vector3D& foot);
float distancePointToLineWithFoot(const Vector3D& p, const Vector3D& a, const Vector3D& b, Vector3D& foot);

// z of the point of A-B whose planar distance from A equals that of P.
// A segment with no planar length gives A.z.
double segmentElevationAt(const mmPoint& A, const mmPoint& B, const mmPoint& P);

// origin + unit(target - origin) * d; origin itself when the two coincide.
Vector3D pointTowards(const Vector3D& target, const Vector3D& origin, float d);
// The same in the plane; the result has z = 0.
mmPoint pointTowards2D(const mmPoint& target, const mmPoint& origin, float d);

// Distance from p to the circle (c, r); the foot is pointTowards(p, c, r).
// A point at the centre gives the centre and 0.
float distancePointToCircle(const Vector3D& p, const Vector3D& c, float r);
float distancePointToCircleWithFoot(const Vector3D& p, const Vector3D& c, float r, Vector3D& foot);

// Of the two circle points on the line through c and p, writes the one nearer
// the reference q (the second one, c - u*r, on a tie) and returns its
// distance from p. A p exactly at the centre is replaced by q.
float distanceToCircleNearReference(const Vector3D& p, const Vector3D& c, float r, const Vector3D& q,
                                    Vector3D& point);

// Axis-aligned ellipse with centre c and semi-axes a (along x) and b (along
// y, either may be the larger); callers rotate the point into the ellipse's
// frame first. The result is an approximation (a ten-step bisection).
Vector3D closestPointOnEllipse(const Vector3D& p, const Vector3D& c, float a, float b);
float distancePointToEllipse(const Vector3D& p, const Vector3D& c, float a, float b);
void nearestPointOnEllipse2D(const mmPoint& p, const mmPoint& c, float a, float b, mmPoint& point);
// Bisection for the root s of (r0*z0/(s + r0))^2 + (z1/(s + 1))^2 - 1, at most
// ten steps.
double ellipseRootBisect(double r0, double z0, double z1, double g);

// Index of the segment of points[0..count-1] nearest to p (the first on a
// tie), or -1 when there is no segment. Writes the nearest point (z from
// segmentElevationAt) and its planar fraction along that segment.
int nearestPolylineSegment(const mmPoint& p, const mmPoint* points, int count, double& fraction, mmPoint& point);

// Mirrors P across the line A-B, all taken relative to (ox, oy); writes the
// image (z 0) and returns its y.
double mirrorPoint(mmPoint P, mmPoint A, mmPoint B, double ox, double oy, mmPoint& point);

// True when p lies on segment a-b within 0.0001 (unscaled cross product).
// The start a itself is not on the segment, the end b is.
bool isPointOnSegment2D(const mmPoint& p, const mmPoint& a, const mmPoint& b);

// Strictly inside rect grown by t on every side.
bool pointInRect(float x, float y, const double rect[4], double t);

// Crossing-number test against the closed ring of the list: 1 inside,
// -1 outside (also for an empty list).
int pointInPolygon(const mmPoint& p, mmPointList polygon);

// True when segment p1-p2 meets rect (planar).
bool segmentIntersectsRect(const mmPoint& p1, const mmPoint& p2, const double rect[4]);

// True when inner lies strictly inside outer.
bool rectInsideRect(const double inner[4], const double outer[4]);
