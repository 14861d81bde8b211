#pragma once

#include "point.h"

#include <vector>

class mmPolyline;

// The vertices and bulges of a 2D polyline offset sideways, worked out
// piece by piece on the true shape: straight segments move along their
// normal, arc segments stay concentric with the radius changed by the
// distance, and neighbours are joined where their offsets meet (the nearer
// of two crossings). Where an arc's radius or turn would reach zero the arc
// drops out and its neighbours meet instead; where neighbours no longer
// meet at all a straight segment bridges the gap, except two straight
// segments turning straight back, which share the end of the first. A
// zero-length segment stays a zero-length segment at its joint. A closed
// polyline stays closed; an open one whose ends meet gets ends that meet.
struct PolylineOffsetResult {
    std::vector<mmPoint> vertices;
    std::vector<double> bulges; // one per vertex
    // One per vertex: the source vertex whose segment the one starting here
    // offsets (its widths go with it); -1 where a bridge starts, which takes
    // the width it meets.
    std::vector<int> sources;
};

// The side is that of the side point from the nearest point of the
// polyline (its line counts as left); a negative distance is the distance
// to that point. False when the polyline has no segment or nothing of it is
// left after the offset.
bool offsetPolylineShape(const mmPolyline& source, double distance, const mmPoint& sidePoint,
                         PolylineOffsetResult& result);
