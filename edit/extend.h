#pragma once

#include "edit_support.h"
#include "point.h"

class CMyView;
class mmObject;
class mmPolyline;

// The state of one extension, shared by the searches over all boundaries so
// that the nearest crossing wins.
struct ExtensionState {
    int endIndex = -1; // the vertex to move; -1 none found
    double bestDistance = 99999999.0;
    mmPoint extensionPoint;
};

// Searches one boundary (a 2D polyline or a line) for a crossing of the
// picked polyline's end segment carried on beyond the end nearer the pick,
// up to 99 end-segment lengths. Only crossings beyond the end count: an end
// never moves back along its own segment. A closed polyline is extended at
// its first vertex only. True when an end has been found so far.
bool findExtensionPoint(const mmPolyline& picked, const mmObject& boundary, const mmPoint& pick,
                        ExtensionState& state);
// The same search for a line, taken as a two-vertex polyline (end index 0
// for its start, 1 for its end).
bool findLineExtensionPoint(const mmObject& line, const mmObject& boundary, const mmPoint& pick,
                            ExtensionState& state);

// Moves the end of the picked 2D polyline, 3D polyline or line nearer the
// pick onto the nearest boundary of the view's command parameters (ids) in
// place; a 2D polyline's moved vertex gets z 0, a 3D polyline and a line
// keep the vertex's z. Records an undo step and tells the modules about the
// change. False when nothing moved.
bool extendEntity(CMyView& view, mmObject& entity, const mmPoint& pick);
