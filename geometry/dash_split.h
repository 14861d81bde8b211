#pragma once

#include "point.h"

#include <cstddef>
#include <vector>

// One piece of a dashed segment: a dash drawn as a line, or a dot drawn as a
// point (from and to are then equal).
struct DashPiece {
    mmPoint from;
    mmPoint to;
    bool dot = false;
};

// Cuts segment a-b into the pieces of a linetype and appends them in order.
// dashes: > 0 dash length, < 0 gap, 0 dot. patternLength is the linetype's
// length; a segment not longer than it stays one solid piece. The pattern is
// centred on the segment, so both ends fall on a dash or a dot.
void splitSegmentIntoDashes(mmPoint a, const mmPoint& b, const std::vector<double>& dashes,
                            double patternLength, std::vector<DashPiece>& pieces);

// One piece of a dashed length as fractions of it: 0 at the start, 1 at the
// end; a dot has from == to.
struct DashSpan {
    double from = 0.0;
    double to = 0.0;
    bool dot = false;
};

// Cuts a length into the pieces of a linetype exactly as splitSegmentIntoDashes
// cuts a segment of that length, walking the distance along it, and appends
// them in order; a length not longer than patternLength stays one piece
// (0, 1).
void splitLengthIntoDashes(double length, const std::vector<double>& dashes, double patternLength,
                           std::vector<DashSpan>& spans);

// Where an entry of the pattern ends, as a distance from the start.
struct DashEntryEnd {
    double distance = 0.0;
    std::size_t entry = 0;
};

// Walks a length as splitLengthIntoDashes does and appends where each entry
// marked in wanted ends: every entry walked in full, and the dash that opens
// the length. The closing dash and a gap past the end give none.
void dashEntryEnds(double length, const std::vector<double>& dashes, double patternLength,
                   const std::vector<bool>& wanted, std::vector<DashEntryEnd>& ends);

// Splits every segment of the chain by itself (no phase carried across
// vertices) and appends the pieces in order.
void splitPolylineIntoDashes(const mmPointList& points, const std::vector<double>& dashes,
                             double patternLength, std::vector<DashPiece>& pieces);
