#pragma once

#include "bezier.h"
#include "db_segment.h"
#include "point.h"

#include <vector>

// Crossings of a cubic span with another span, the straight segments of a
// point list, or a circular arc. Each scans the span as ten chords for start
// values and refines every candidate by Newton's method. The routines only
// append to the caller's lists, one entry per candidate (the same crossing may
// appear twice, parameters may lie a little outside [0, 1]), and return
// whether the first list is non-empty. Candidates whose Newton system turns
// singular are dropped.

// paramsA/paramsB: parameters on a and on b. chordsA/chordsB receive all 100
// chord pairs scanned, whatever the result.
bool intersectBezierBezier(const BezierSegment& a, const BezierSegment& b, std::vector<double>& paramsA,
                           std::vector<double>& paramsB, std::vector<TvDbSegment>& chordsA,
                           std::vector<TvDbSegment>& chordsB);

// points: the vertices of a line or polyline, no closing segment, bulges
// ignored. fractions: along segment k, from point k (0) to point k + 1 (1);
// indices: that k.
bool intersectBezierPolyline(const BezierSegment& seg, const mmPointList& points, std::vector<double>& params,
                             std::vector<double>& fractions, std::vector<int>& indices);

// The arc with centre c and radius r runs counter-clockwise from startAngle to
// endAngle (degrees). angles: radians on the circle, neither folded into nor
// tested against the arc's range.
bool intersectBezierArc(const BezierSegment& seg, const mmPoint& c, double r, double startAngle, double endAngle,
                        std::vector<double>& params, std::vector<double>& angles);
