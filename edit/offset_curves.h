#pragma once

#include "point.h"

#include <functional>
#include <memory>
#include <vector>

class mmSpline;

// A smooth curve to offset: its point and direction of travel at a
// parameter, over from..to, with parameters where it should be sampled at
// least (span ends, say).
struct OffsetSource {
    std::function<mmPoint(double)> point;
    std::function<mmPoint(double)> tangent;
    double from = 0.0;
    double to = 1.0;
    std::vector<double> seeds;
};

// The drawing's tolerance: how far the offset may stray from the exact
// distance anywhere along the curve.
inline constexpr double kOffsetTolerance = 1e-3;

// A cubic spline through points of the exact offset curve (the distance to
// the left of the direction of travel; negative to the right), with fit
// points added where it strays from that curve by more than the tolerance.
// Null when no curve can be fitted.
EntityHandle<mmSpline> offsetSpline(const OffsetSource& source, double distance);

// The parameter of the source point nearest p.
double nearestSourceParameter(const OffsetSource& source, const mmPoint& p);
