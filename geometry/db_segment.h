#pragma once

#include "point.h"

// A straight segment between two drawing points: a chord of a curve scan, or
// a tracking line.
struct TvDbSegment {
    mmPoint startPoint;
    mmPoint endPoint;

    TvDbSegment(const mmPoint& start, const mmPoint& end) : startPoint(start), endPoint(end) {}

    // The segment extended past both ends by 4000 / scale along its direction
    // in the plane (z of the ends kept): p1 before the start, p2 beyond the
    // end. With scale in pixels per unit that is 4000 pixels either way, off
    // any window. False, with p1 and p2 the unchanged ends, for a segment
    // without planar length or a scale that is not a finite number above 0.
    bool CalculateInfExtension(mmPoint& p1, mmPoint& p2, double scale) const;
};
