#pragma once

// The axes of a plane given by its normal (an entity's extrusion) by the
// arbitrary-axis rule: the plane's object coordinates in world ones.

struct AxisVector {
    double x = 0.0, y = 0.0, z = 0.0;
};

AxisVector crossProduct(const AxisVector& a, const AxisVector& b);

// Degrees in [0, 360).
double wrappedDegrees(double degrees);

// A normal along +z is the world itself; straight down is an exact mirror in
// x (no rounding through sines and cosines); any other is a tilted plane.
class ObjectAxes {
public:
    // extrusion: x, y, z of the normal, any length; a zero or non-finite
    // one is taken as +z.
    static ObjectAxes of(const double extrusion[3]);

    bool identity() const { return !mirror_ && !tilted_; }
    bool tilted() const { return tilted_; }
    // Seen from above, counter-clockwise in the plane is clockwise.
    bool turnsBack() const { return mirror_ || (tilted_ && az_.z < 0.0); }

    AxisVector point(double x, double y, double z) const;
    AxisVector vector(double x, double y) const { return point(x, y, 0.0); }
    // The world angle, in the XY plane, of a direction at an angle of the
    // plane; degrees in [0, 360) (as given on the world itself).
    double angle(double degrees) const;
    // The rotation of a text drawn readable that keeps the side of its
    // baseline its letters stand on: a mirrored text reads the other way.
    double readableRotation(double degrees) const;
    AxisVector normal() const { return az_; }

private:
    bool mirror_ = false;
    bool tilted_ = false;
    AxisVector ax_{1.0, 0.0, 0.0}, ay_{0.0, 1.0, 0.0}, az_{0.0, 0.0, 1.0};
};
