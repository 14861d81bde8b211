#pragma once

#include "point.h"

#include <numbers>

// Angles and points as the entity files compute them, in one place so that
// every entity rounds alike.
inline constexpr double Pi = std::numbers::pi;
inline constexpr double TwoPi = 2.0 * Pi;

inline double toRadians(double degrees)
{
    return degrees * Pi / 180.0;
}

// The point on the drawing plane, z dropped.
inline Vector3D planar(const mmPoint& p)
{
    return Vector3D(p.x, p.y, 0.0);
}
