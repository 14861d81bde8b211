#pragma once

#include "edit_support.h"
#include "point.h"

class CMyView;
class mmObject;

// Trims the picked entity at the cutting edges of the view's command
// parameters (idSet) on the side of the pick: adds the pieces outside the
// nearest cut before and after the pick over all edges, each with a new id
// that also joins idSet. Cuts lie on the true curves (arcs, bulges, spline
// spans); a circle or closed polyline keeps the one piece from the cut after
// the pick round to the cut before it, as does a polyline whose last vertex
// lies on its first. Pieces without length are not added.
// The picked entity itself is left as it is; the caller erases it when the
// result is true. Lines, 2D and 3D polylines, arcs, circles, ellipses,
// elliptical arcs and splines are trimmed and cut (a 3D polyline does not
// cut). False for a refused entity, a kind that is not trimmed (with a
// message naming it) or no cut.
bool trimEntity(CMyView& view, mmObject& entity, const mmPoint& pick, EditOutcome* outcome = nullptr);
