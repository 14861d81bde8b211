/*
 * Unpacks an arc entity's centre, radius and angles for the overload that intersects a span with
 * plain values.
 */
#include "bezier_arc_intersection.h"

#include "arc.h"

bool intersectBezierArc(const BezierSegment& seg, const mmArc& arc, std::vector<double>& params,
                        std::vector<double>& angles)
{
    if (arc.vertices.count < 1)
        return false;
    return intersectBezierArc(seg, arc.vertices[0], arc.radius, arc.startAngle, arc.endAngle, params, angles);
}
