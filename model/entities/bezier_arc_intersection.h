#pragma once

#include "bezier_intersection.h"

class mmArc;

// Crossings of a cubic span with an arc entity (a circle passes as an arc
// from 0 to 360): its centre (vertex 0), radius and angles; the direction
// flag plays no part. False for an arc without a centre vertex.
bool intersectBezierArc(const BezierSegment& seg, const mmArc& arc, std::vector<double>& params,
                        std::vector<double>& angles);
