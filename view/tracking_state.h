#pragma once

#include "point.h"

#include <vector>

// A snap result kept for object-snap tracking. The first flag of alignA and
// alignB marks them valid.
struct TrackingPoint {
    int kind = 0; // snap kind of the result; 0 or less is ignored
    int entityId = 0;
    mmPoint point; // view coordinates
    mmPoint alignA; // the vertex before the point on its entity
    mmPoint alignB; // the vertex after it
};

// Object-snap tracking of one view: the two alignment lines and the points
// acquired so far.
struct TrackingState {
    bool active = false; // the alignment search ran at the last mouse move
    bool firstFound = false;
    bool secondFound = false;
    mmPoint firstSource; // acquired point of the first line
    mmPoint firstFar;    // a far point on it
    mmPoint secondSource;
    mmPoint secondFar;
    mmPoint firstDrawStart; // the lines as the overlay draws them
    mmPoint firstDrawEnd;
    mmPoint secondDrawStart;
    mmPoint secondDrawEnd;
    std::vector<TrackingPoint> acquired; // oldest first
};
