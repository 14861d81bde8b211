#pragma once

#include "point.h"

#include <cmath>

// How far drawing coordinates and typed values may go. Far beyond any real
// drawing, yet small enough that sums and products of two such values stay
// finite, so a refused value never reaches an entity as inf or NaN.
constexpr double DrawingReach = 1e15;

inline bool withinReach(double value)
{
    return std::fabs(value) <= DrawingReach; // false for NaN as well
}

inline bool withinReach(const mmPoint& p)
{
    return withinReach(p.x) && withinReach(p.y) && withinReach(p.z);
}
