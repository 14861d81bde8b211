#pragma once

#include "edit_support.h"
#include "point.h"

class CMyView;
class mmObject;

// Adds a copy of the picked 2D polyline, 3D polyline (offset as a flat 2D
// polyline) or spline moved sideways by the distance, with a new id; the
// picked entity keeps its geometry. A negative distance is the through
// option: the distance (and for a spline the side) comes from the side
// point. Polylines are offset to the side of the point; a spline with a
// positive distance to the left of its direction. Every offset vertex is a
// number: where two segments meet straight back (or one has no length) the
// vertex moves by the plain normal. True after a 2D polyline was offset.
bool offsetEntity(CMyView& view, mmObject& entity, double distance, const mmPoint& sidePoint,
                  EditOutcome* outcome = nullptr);
