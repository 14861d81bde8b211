// The arc length of an ellipse is the incomplete elliptic integral of the
// second kind, computed here in Carlson's symmetric form by the duplication
// theorem: a handful of square roots to full double precision.
#include "ellipse_arc_length.h"

#include "entity_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this (minor / major)^2 the ellipse is a doubled segment as far as a
// double can tell, and the integrals' two zero arguments would diverge.
constexpr double FlatRatio2 = 1e-24;

double carlsonRF(double x, double y, double z)
{
    constexpr double Tolerance = 0.0025;
    double average = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    for (;;) {
        const double sx = std::sqrt(x);
        const double sy = std::sqrt(y);
        const double sz = std::sqrt(z);
        const double lambda = sx * (sy + sz) + sy * sz;
        x = 0.25 * (x + lambda);
        y = 0.25 * (y + lambda);
        z = 0.25 * (z + lambda);
        average = (x + y + z) / 3.0;
        dx = (average - x) / average;
        dy = (average - y) / average;
        dz = (average - z) / average;
        if (!(std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) > Tolerance))
            break;
    }
    const double e2 = dx * dy - dz * dz;
    const double e3 = dx * dy * dz;
    return (1.0 + (e2 / 24.0 - 0.1 - 3.0 / 44.0 * e3) * e2 + e3 / 14.0) / std::sqrt(average);
}

double carlsonRD(double x, double y, double z)
{
    constexpr double Tolerance = 0.0015;
    double sum = 0.0;
    double factor = 1.0;
    double average = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    for (;;) {
        const double sx = std::sqrt(x);
        const double sy = std::sqrt(y);
        const double sz = std::sqrt(z);
        const double lambda = sx * (sy + sz) + sy * sz;
        sum += factor / (sz * (z + lambda));
        factor *= 0.25;
        x = 0.25 * (x + lambda);
        y = 0.25 * (y + lambda);
        z = 0.25 * (z + lambda);
        average = 0.2 * (x + y + 3.0 * z);
        dx = (average - x) / average;
        dy = (average - y) / average;
        dz = (average - z) / average;
        if (!(std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) > Tolerance))
            break;
    }
    constexpr double C1 = 3.0 / 14.0;
    constexpr double C2 = 1.0 / 6.0;
    constexpr double C3 = 9.0 / 22.0;
    constexpr double C4 = 3.0 / 26.0;
    constexpr double C5 = 0.25 * C3;
    constexpr double C6 = 1.5 * C4;
    const double ea = dx * dy;
    const double eb = dz * dz;
    const double ec = ea - eb;
    const double ed = ea - 6.0 * eb;
    const double ee = ed + ec + ec;
    return 3.0 * sum + factor *
                           (1.0 + ed * (-C1 + C5 * ed - C6 * dz * ee) +
                            dz * (C2 * ee + dz * (-C3 * ec + dz * C4 * ea))) /
                           (average * std::sqrt(average));
}

} // namespace

EllipseArcLength::EllipseArcLength(double a, double b)
{
    a = std::fabs(a);
    b = std::fabs(b);
    majorAlongX_ = !(b > a);
    major_ = std::max(a, b);
    if (!(major_ > 0.0) || !std::isfinite(major_)) {
        major_ = 0.0;
        return;
    }
    const double ratio = std::min(a, b) / major_;
    ratio2_ = ratio * ratio;
    if (ratio2_ == 1.0)
        complete_ = Pi / 2.0;
    else if (ratio2_ < FlatRatio2)
        complete_ = 1.0;
    else
        complete_ = carlsonRF(0.0, ratio2_, 1.0) - (1.0 - ratio2_) / 3.0 * carlsonRD(0.0, ratio2_, 1.0);
    quarter_ = major_ * complete_;
}

double EllipseArcLength::secondKind(double phi) const
{
    // Each half turn adds two quarters; the rest lies within a quarter turn
    // either side of 0, where the symmetric form holds.
    const double turns = std::nearbyint(phi / Pi);
    const double psi = phi - turns * Pi;
    const double whole = 2.0 * turns * complete_;
    if (ratio2_ == 1.0)
        return whole + psi;
    const double s = std::sin(psi);
    if (ratio2_ < FlatRatio2)
        return whole + s;
    const double c = std::cos(psi);
    const double c2 = c * c;
    const double y = c2 + ratio2_ * s * s; // 1 - k^2 sin^2, without the cancellation
    return whole + s * carlsonRF(c2, y, 1.0) - (1.0 - ratio2_) / 3.0 * s * s * s * carlsonRD(c2, y, 1.0);
}

double EllipseArcLength::upTo(double t) const
{
    if (major_ == 0.0)
        return 0.0;
    // Along x the speed is a sqrt(1 - k^2 cos^2 t): the integral of the
    // sine form taken back from a quarter turn.
    if (majorAlongX_)
        return major_ * (complete_ - secondKind(Pi / 2.0 - t));
    return major_ * secondKind(t);
}
