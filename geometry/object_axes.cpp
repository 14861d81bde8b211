/*
 * Builds the axes of a plane from its normal and converts points, angles and text rotations to
 * world ones. of() sorts the normal into identity, mirror or tilted, and the conversions branch on
 * that, so the first two use no trigonometry in angle() and stay exact in point().
 */
#include "object_axes.h"

#include <cmath>

namespace {

constexpr double degreesPerRadian = 180.0 / 3.14159265358979323846;

// The vector must not have zero length; of() sees to that before calling.
AxisVector normalized(const AxisVector& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

AxisVector crossProduct(const AxisVector& a, const AxisVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double wrappedDegrees(double degrees)
{
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    return d;
}

ObjectAxes ObjectAxes::of(const double extrusion[3])
{
    ObjectAxes axes;
    const AxisVector n{extrusion[0], extrusion[1], extrusion[2]};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!std::isfinite(length) || length == 0.0)
        return axes;
    if (n.x == 0.0 && n.y == 0.0) {
        axes.mirror_ = n.z < 0.0;
        if (axes.mirror_) {
            axes.ax_ = {-1.0, 0.0, 0.0};
            axes.az_ = {0.0, 0.0, -1.0};
        }
        return axes;
    }
    axes.tilted_ = true;
    axes.az_ = normalized(n);
    // Near the world z axis the object x axis comes from world y, else from
    // world z.
    constexpr double nearZ = 1.0 / 64.0;
    const bool nearAxis = std::fabs(axes.az_.x) < nearZ && std::fabs(axes.az_.y) < nearZ;
    // The chosen world axis is never parallel to the normal, so the product has a length. The
    // normal (1, 0, 0) gives x axis (0, 1, 0) and y axis (0, 0, 1).
    axes.ax_ = normalized(crossProduct(nearAxis ? AxisVector{0.0, 1.0, 0.0} : AxisVector{0.0, 0.0, 1.0}, axes.az_));
    axes.ay_ = crossProduct(axes.az_, axes.ax_);
    return axes;
}

AxisVector ObjectAxes::point(double x, double y, double z) const
{
    if (mirror_)
        return {-x, y, -z};
    if (!tilted_)
        return {x, y, z};
    return {x * ax_.x + y * ay_.x + z * az_.x, x * ax_.y + y * ay_.y + z * az_.y, x * ax_.z + y * ay_.z + z * az_.z};
}

double ObjectAxes::angle(double degrees) const
{
    // Negating x turns 30 degrees into 150.
    if (mirror_)
        return wrappedDegrees(180.0 - degrees);
    if (!tilted_)
        return degrees;
    const double a = degrees / degreesPerRadian;
    const AxisVector v = vector(std::cos(a), std::sin(a));
    return wrappedDegrees(std::atan2(v.y, v.x) * degreesPerRadian);
}

double ObjectAxes::readableRotation(double degrees) const
{
    // Converts the letters' up direction and steps back 90 degrees: mirrored, 30 becomes 120, then
    // 60, then 330.
    return turnsBack() ? wrappedDegrees(angle(degrees + 90.0) - 90.0) : angle(degrees);
}
