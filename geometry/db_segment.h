#pragma once

#include "export.h"
#include "point.h"

// A straight segment between two drawing points: a chord of a curve scan, or
// a tracking line.
struct TARVEX_EXPORT TvDbSegment {
    mmPoint startPoint;
    mmPoint endPoint;

    TvDbSegment(const mmPoint& start, const mmPoint& end) : startPoint(start), endPoint(end) {}

    // The segment extended past both ends by 4000 / scale along its direction
    // in the plane (z of the ends kept): p1 before the start, p2 beyond the
    // end. With scale in pixels per unit that is 4000 pixels either way, off
    // any window. False, with p1 and p2 the unchanged ends, for a segment
    // without planar length or a scale that is not a finite number above 0.
    bool CalculateInfExtension(mmPoint& p1, mmPoint& p2, double scale) const;

    // For extension modules; defined with the interface functions.
    // The smaller or larger x or y of the two ends, in single precision.
    float XMin();
    float XMax();
    float YMin();
    float YMax();
    // The y of the segment's line at x; not finite for a vertical segment.
    double CalculateYForX(double x);
};
