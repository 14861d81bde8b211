#pragma once

#include "edit_support.h"
#include "point.h"

class CMyView;
class mmObject;

// Adds a copy of the picked entity moved sideways by the distance, with a
// new id; the picked entity keeps its geometry. A negative distance is the
// through option: the distance comes from the side point. 2D and 3D
// polylines (the latter as a flat 2D polyline) keep their straight and arc
// segments, joined where the offsets meet (polyline_offset.h); a line moves
// along its normal; a circle or arc keeps its centre and angles with the
// radius changed towards the side point; a spline or an ellipse becomes a
// spline that stays within the drawing's tolerance of the exact distance
// along the whole curve. Every copy lies on the side of the side point. A
// radius that would reach zero and any other kind add nothing and say so in
// the outcome. True after a 2D polyline was offset.
bool offsetEntity(CMyView& view, mmObject& entity, double distance, const mmPoint& sidePoint,
                  EditOutcome* outcome = nullptr);
