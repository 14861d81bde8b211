#pragma once

#include <cmath>

// Where f takes its smallest value on [lo, hi] (f falling, then rising
// there), by golden-section search until the bracket is narrower than
// width or the steps run out.
template <class F>
double goldenMinimum(F&& f, double lo, double hi, double width, int steps)
{
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int k = 0; k < steps && hi - lo > width; ++k) {
        const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        if (f(m1) < f(m2))
            hi = m2;
        else
            lo = m1;
    }
    return 0.5 * (lo + hi);
}
