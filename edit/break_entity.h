#pragma once

#include "edit_support.h"
#include "point.h"

class CMyView;
class mmObject;

// Breaks the picked 2D polyline, 3D polyline or spline at the point nearest
// the break point into two new entities of its class, added with new ids;
// then tells the modules the picked entity goes (the caller erases it).
// A 3D polyline's break point takes the z along its segment. The picked
// entity is left as it is. False when nothing was added (a refused entity,
// another type, a polyline of fewer than two vertices, a spline that cannot
// be split there).
bool breakEntity(CMyView& view, mmObject& entity, const mmPoint& breakPoint, EditOutcome* outcome = nullptr);
