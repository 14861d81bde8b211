#pragma once

#include "point.h"

#include <gtest/gtest.h>

// x and y of a point, to 1e-9 unless told.
inline void expectXY(const mmPoint& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// x, y and z of a point, to 1e-9 unless told.
inline void expectPoint(const mmPoint& p, double x, double y, double z, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}
