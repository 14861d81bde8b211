#pragma once

#include "bezier.h"

// Newton's method on a span gives up after this many steps.
constexpr int kMaxNewtonSteps = 100;

// One coordinate of a cubic span in power form, so each Newton step costs a
// few products: ((a·t + b)·t + c)·t + d.
struct BezierCubic {
    double a, b, c, d;

    BezierCubic(double p0, double p1, double p2, double p3)
        : a(-p0 + 3.0 * p1 - 3.0 * p2 + p3), b(3.0 * p0 - 6.0 * p1 + 3.0 * p2), c(-3.0 * p0 + 3.0 * p1), d(p0)
    {
    }

    double value(double t) const { return ((a * t + b) * t + c) * t + d; }
    double first(double t) const { return (3.0 * a * t + 2.0 * b) * t + c; }
    double second(double t) const { return 6.0 * a * t + 2.0 * b; }
};

// x and y of a span in power form; z takes no part in the geometry.
struct PlanarBezierCubic {
    BezierCubic x;
    BezierCubic y;

    explicit PlanarBezierCubic(const BezierSegment& s)
        : x(s.P0.x, s.P1.x, s.P2.x, s.P3.x), y(s.P0.y, s.P1.y, s.P2.y, s.P3.y)
    {
    }
};
