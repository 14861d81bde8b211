#pragma once

#include "point.h"

#include <string>

class CMyView;
class mmObject;

// Moves the end of the picked 2D polyline, 3D polyline, line, arc or
// elliptical arc nearer the pick (by the half of its segments the pick lies
// in) on to the nearest boundary of the view's command parameters (ids) in
// place. A straight end goes on along its line, up to 99 end-segment
// lengths; an arc end goes on round its circle or ellipse (short of a full
// turn): a bulge grows to match, an arc's angle moves. Boundaries are lines,
// 2D polylines (arc segments as arcs), arcs, circles, ellipses, elliptical
// arcs and splines; a boundary segment drawn just short (1 % of its length)
// still stops it. An end never moves back along its own segment, and a
// closed polyline is extended at its first vertex only. A 2D polyline's
// moved vertex gets z 0, a 3D polyline and a line keep the vertex's z.
// Records an undo step and tells the modules about the change. False when
// nothing moved; a kind that is never extended is named in the message.
bool extendEntity(CMyView& view, mmObject& entity, const mmPoint& pick, std::wstring* message = nullptr);
