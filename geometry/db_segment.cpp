/*
 * Extends a segment in the plane by scaling its unit direction to the reach and moving both ends
 * outward by that offset.
 */
#include "db_segment.h"

#include <cmath>

bool TvDbSegment::CalculateInfExtension(mmPoint& p1, mmPoint& p2, double scale) const
{
    p1 = mmPoint(startPoint.x, startPoint.y, startPoint.z);
    p2 = mmPoint(endPoint.x, endPoint.y, endPoint.z);
    const double dx = endPoint.x - startPoint.x;
    const double dy = endPoint.y - startPoint.y;
    const double length = std::hypot(dx, dy);
    // The negated comparisons also refuse NaN, which a plain <= 0 test would let through.
    if (!(length > 0.0) || !std::isfinite(length) || !(scale > 0.0) || !std::isfinite(scale))
        return false;
    const double reach = 4000.0 / scale;
    const double ux = dx / length * reach;
    const double uy = dy / length * reach;
    p1.x -= ux;
    p1.y -= uy;
    p2.x += ux;
    p2.y += uy;
    return true;
}
