#pragma once

#include <optional>

class CMyView;

// The spline commands that work on the first selected objects (ascending
// ids). None records an undo step.

// SPLINENORM: when the first selected object is a spline, a line of length
// 5 along the curve's left normal, from the curve point nearest to the
// view's last picked point, with the spline's attributes and a new id.
// False when nothing was added.
bool addSplineNormal(CMyView& view);

// SPLINELEN: the approximate length of the first selected object when it is
// a spline; nothing otherwise.
std::optional<double> selectedSplineLength(CMyView& view);

// SPLINEI: the crossings of the first selected spline with the second
// selected object (a 2D polyline, line, arc or spline) become point
// entities with the spline's attributes; against a polyline or line the
// pieces of the spline from its start to each crossing are added as
// splines too (the piece after the last crossing is not). Returns the
// number of points added; other pairs add nothing.
int markSplineIntersections(CMyView& view);
