#pragma once

#include "edit_support.h"
#include "point.h"

class CMyView;
class mmObject;

// Trims the picked entity at the cutting edges of the view's command
// parameters (idSet) on the side of the pick: adds the pieces outside the
// nearest cut before and after the pick over all edges, each with a new id
// that also joins idSet. The picked entity itself is left as it is; the
// caller erases it when the result is true. Lines, 2D and 3D polylines,
// arcs, circles and splines are trimmed; lines, 2D polylines, arcs, circles
// and splines cut. Returns true when a cut was found (pieces were added);
// false for a refused entity, a type that is not trimmed or no cut.
bool trimEntity(CMyView& view, mmObject& entity, const mmPoint& pick, EditOutcome* outcome = nullptr);
