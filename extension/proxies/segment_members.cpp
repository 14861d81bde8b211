#include "db_segment.h"

#include <algorithm>

// The segment's members that only modules call live here, in the object
// library linked whole into the program, so that none of them is dropped.

float TvDbSegment::XMin()
{
    return static_cast<float>(std::min(startPoint.x, endPoint.x));
}

float TvDbSegment::XMax()
{
    return static_cast<float>(std::max(startPoint.x, endPoint.x));
}

float TvDbSegment::YMin()
{
    return static_cast<float>(std::min(startPoint.y, endPoint.y));
}

float TvDbSegment::YMax()
{
    return static_cast<float>(std::max(startPoint.y, endPoint.y));
}

double TvDbSegment::CalculateYForX(double x)
{
    return startPoint.y + (endPoint.y - startPoint.y) * (x - startPoint.x) / (endPoint.x - startPoint.x);
}
