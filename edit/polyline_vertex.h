#pragma once

#include "point.h"

class mmObject;

// Inserts a vertex into a 2D or 3D polyline at the point of its nearest
// segment nearest to p (the closing segment of a closed one included), with
// a straight segment after it, and tells the modules. False when the point
// cannot be placed or the entity is refused.
bool addPolylineVertex(mmObject& entity, const mmPoint& p);

// Removes the vertex of a 2D or 3D polyline at the nearer end of its segment
// nearest to p (vertex 0 for the far end of a closed one's closing segment)
// and tells the modules. False when nothing was removed.
bool removePolylineVertex(mmObject& entity, const mmPoint& p);

// Inserts a knot into a spline at the curve point nearest to p: one more
// control point, the same shape. False when the spline is refused or the
// knot could not be inserted.
bool addSplineVertex(mmObject& entity, const mmPoint& p);
