#pragma once

#include "edit_support.h"
#include "point.h"

class CMyView;
class mmObject;

// Breaks the picked 2D polyline, 3D polyline or spline at the point nearest
// the break point into two new entities of its class, added with new ids;
// then tells the modules the picked entity goes (the caller erases it).
// The point is found on the true curve: an arc segment is broken on its arc
// and both parts get the bulges of their part of it; a 3D polyline's break
// point takes the z along its segment; a quadratic spline is broken as its
// cubic. A closed polyline gives two open pieces meeting at its first vertex.
// The picked entity is left as it is. False when nothing was added (a
// refused entity, another type, a point at an open end, a spline that cannot
// be split), with a message in the outcome where the user should hear why.
bool breakEntity(CMyView& view, mmObject& entity, const mmPoint& breakPoint, EditOutcome* outcome = nullptr);
