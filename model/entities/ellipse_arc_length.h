#pragma once

// Lengths along the ellipse (a cos t, b sin t), measured by its parameter t
// in radians. They are exact to rounding at any size, so that a dash pattern
// walked from the start of a huge ellipse lands where it should on a part
// seen close up.
class EllipseArcLength {
public:
    // Negative semi-axes count as their lengths.
    EllipseArcLength(double a, double b);

    // The length from parameter 0 to t; negative for t < 0.
    double upTo(double t) const;
    // From t0 to t1, negative when t1 < t0.
    double between(double t0, double t1) const { return upTo(t1) - upTo(t0); }
    double perimeter() const { return 4.0 * quarter_; }

private:
    // The integral of sqrt(1 - k^2 sin^2) from 0 to phi (any real).
    double secondKind(double phi) const;

    double major_ = 0.0;      // the larger semi-axis
    double ratio2_ = 1.0;     // (minor / major)^2 = 1 - k^2
    bool majorAlongX_ = true; // a >= b
    double complete_ = 0.0;   // secondKind(pi / 2)
    double quarter_ = 0.0;    // major_ * complete_
};
