#pragma once

#include "point.h"

// Line and circle intersections and the crossing-window tests of circles,
// arcs and elliptical arcs. All work in the plane; written points have z = 0
// and both flags false. A rectangle is `const double rect[4]` =
// {minX, minY, maxX, maxY}. Arc angles are degrees; elliptical-arc start and
// end are ellipse parameters in degrees; an ellipse's rotation is in radians.

// Marker written into the second point when two circles touch from outside.
inline constexpr double kNoIntersection = 99999999.0;

// Meets the infinite line p1-p2 with the circle (c, r). i1 has the smaller
// line parameter; a tangent gives two equal points. False (outputs untouched)
// when the line misses the circle or p1 and p2 coincide.
bool intersectLineCircle(const mmPoint& p1, const mmPoint& p2, const mmPoint& c, double r, mmPoint& i1, mmPoint& i2);

// Meets two circles. False when they coincide, lie apart or one lies inside
// the other. When they touch from outside, i1 is the contact point and i2 is
// (kNoIntersection, kNoIntersection).
bool intersectCircleCircle(const mmPoint& c1, double r1, const mmPoint& c2, double r2, mmPoint& i1, mmPoint& i2);

// True when the circle's outline meets rect or the circle lies inside it;
// false when rect lies inside the circle.
bool circleCrossesRect(const mmPoint& c, double r, const double rect[4]);

// True when an edge of rect crosses the arc (an arc wholly inside gives false).
bool arcCrossesRect(const mmPoint& c, double r, double start, double end, const double rect[4]);

// True when the axis-parallel segment p1-p2 crosses the arc.
bool arcCrossesSegment(const mmPoint& p1, const mmPoint& p2, const mmPoint& c, double r, double start,
                       double end);

// True when an edge of rect crosses the elliptical arc with centre c,
// semi-axes a and b and the given rotation.
bool ellipseArcCrossesRect(const mmPoint& c, double a, double b, double rotation, double start, double end,
                           const double rect[4]);

// True when segment p1-p2, given in the frame of an ellipse centred at the
// origin with semi-axis a along x and b along y, crosses the elliptical arc.
bool ellipseArcCrossesSegment(const mmPoint& p1, const mmPoint& p2, double a, double b, double start,
                              double end);
