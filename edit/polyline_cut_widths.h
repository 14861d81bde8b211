#pragma once

#include "polyline_widths.h"

class mmPolyline;

// Where an edit cuts a tapered segment, the width there is the segment's
// own: linear along its length (for an arc, along its turn, which is its
// length). Segment i runs from start[i] at vertex i to end[i] at vertex
// i + 1.

// The widths of a part of a polyline (trim, break), built segment by segment
// as the part's vertices are.
class PolylinePartWidths {
public:
    explicit PolylinePartWidths(const mmPolyline& source);
    // The part's next segment: source segment `segment` from fraction
    // `from` to fraction `to` of it.
    void addSegment(int segment, double from, double to);
    // The part's widths; its last vertex takes the width its last segment
    // reaches, unless it is the open source's own last vertex.
    PolylineWidths finish() const;

private:
    const mmPolyline& source_;
    const PolylineWidths* given_ = nullptr;
    bool perVertex_ = false;
    PolylineWidths widths_;
    int lastSegment_ = -1;
    double lastTo_ = 0.0;
};

// An end segment grown to `grown` times its length at its start (atStart)
// or its end: the taper goes on at its own rate, never below 0, so the part
// that was there keeps its widths.
void extendEndWidths(mmPolyline& polyline, int segment, bool atStart, double grown);
