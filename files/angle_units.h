#pragma once

#include <numbers>

// Radians to degrees, as the readers turn a file's angles into an entity's.
inline constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

inline double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}
