/*
 * Scales and reflects one child of a block about the origin. The absolute factors are applied
 * first, then one mirror for each negative factor, so the stretching code never meets a negative
 * one. A circle or arc under unequal factors is first replaced by an ellipse, which can hold the
 * result. A nested block reference takes the signed factors itself and skips all of this.
 */
#include "block_child_transform.h"

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "ellipse.h"
#include "entity_math.h"
#include "pooled_entity.h"
#include "text_base.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The circle or arc as an ellipse of equal radii, so that unequal factors
// can stretch it.
EntityPtr asEllipse(const mmObject& round)
{
    auto ellipse = makePooledEntity<mmEllipse>();
    ellipse->copyAttributes(round);
    ellipse->extData = round.extData;
    const mmPoint centre = round.vertices.count > 0 ? round.vertices[0] : mmPoint();
    ellipse->vertices.append(mmPoint(centre.x, centre.y, centre.z));
    double radius = 0.0;
    if (round.typeCode == EntityTypeCircle) {
        radius = static_cast<const mmCircle&>(round).radius;
        ellipse->startAngle = 0.0;
        ellipse->endAngle = 360.0;
    } else {
        const auto& arc = static_cast<const mmArc&>(round);
        radius = arc.radius;
        ellipse->startAngle = arc.startAngle;
        ellipse->endAngle = arc.endAngle;
        ellipse->counterClockwise = arc.direction;
    }
    // With equal radii and the major axis along x, an ellipse parameter equals the circle's angle,
    // so the angles carry over unchanged.
    ellipse->setMajorAxis(radius, 0.0);
    ellipse->setMinorRadius(radius);
    ellipse->updateGrips();
    ellipse->updateExtent();
    return ellipse;
}

// The image of the ellipse under diag(ax, ay), both positive: its principal
// axes from A A^T, with A the map of the unit circle onto the stretched
// ellipse, and the start and end parameters of the stretched end points.
void stretchEllipse(mmEllipse& e, double ax, double ay)
{
    if (e.vertices.count > 0) {
        const mmPoint c = e.vertices[0];
        e.vertices[0] = mmPoint(c.x * ax, c.y * ay, c.z);
    }
    const double theta = std::atan2(e.majorAxis.y, e.majorAxis.x);
    const double a = e.majorRadius;
    const double b = e.minorRadius;
    const double a00 = ax * a * std::cos(theta);
    const double a10 = ay * a * std::sin(theta);
    const double a01 = -ax * b * std::sin(theta);
    const double a11 = ay * b * std::cos(theta);
    const double s00 = a00 * a00 + a01 * a01;
    const double s01 = a00 * a10 + a01 * a11;
    const double s11 = a10 * a10 + a11 * a11;
    // The angle of the longer axis. A unit circle under factors 2 and 1 has s00 = 4, s11 = 1, s01
    // = 0: turned is 0, major 2, minor 1. Swapped factors turn it by 90 degrees.
    const double turned = 0.5 * std::atan2(2.0 * s01, s00 - s11);
    const double c = std::cos(turned);
    const double s = std::sin(turned);
    // Rounding can push a vanishing sum just below zero, which the square root must not see.
    const double major = std::sqrt(std::max(0.0, c * c * s00 + 2.0 * c * s * s01 + s * s * s11));
    const double minor = std::sqrt(std::max(0.0, s * s * s00 - 2.0 * c * s * s01 + c * c * s11));

    // Maps the old parameter's point through A and reads its parameter on the new axes; an axis of
    // zero length contributes 0 instead of a division by zero.
    const auto parameterOf = [&](double degrees) {
        const double t = degrees * Pi / 180.0;
        const double wx = a00 * std::cos(t) + a01 * std::sin(t);
        const double wy = a10 * std::cos(t) + a11 * std::sin(t);
        const double along = major > 0.0 ? (c * wx + s * wy) / major : 0.0;
        const double across = minor > 0.0 ? (-s * wx + c * wy) / minor : 0.0;
        return std::atan2(across, along) * 180.0 / Pi;
    };
    // A full turn keeps 0 to 360: both its ends map to one point, and rounding could leave a sweep
    // of almost nothing.
    if (!(e.startAngle == 0.0 && e.endAngle == 360.0)) {
        const double start = parameterOf(e.startAngle);
        double end = parameterOf(e.endAngle);
        // atan2 stays within -180 to 180, so 90 to 270 under factors 2 and 1 comes back as 90 and
        // -90; the added turn restores 270.
        if (end <= start)
            end += 360.0;
        e.startAngle = start;
        e.endAngle = end;
    }
    e.setMajorAxis(major * c, major * s);
    e.setMinorRadius(minor);
    e.updateGrips();
    e.updateExtent();
}

bool isRound(const mmObject& e)
{
    return e.typeCode == EntityTypeCircle || e.typeCode == EntityTypeArc;
}

} // namespace

void reflectBlockChild(mmObject& child, const mmPoint& direction, const ViewContext& local)
{
    const mmPoint origin(0.0, 0.0, 0.0);
    if (child.typeCode == EntityTypeText || child.typeCode == EntityTypeMText)
        static_cast<mmTextBase&>(child).reflect(origin, direction, local);
    else
        child.mirror(origin, direction, local);
}

void scaleBlockChild(EntityPtr& child, double sx, double sy, const ViewContext& local)
{
    // A nested reference takes the factors along these axes, not its own.
    if (child->typeCode == EntityTypeBlockRef) {
        static_cast<mmBlockRef&>(*child).scaleAsChild(sx, sy, local);
        return;
    }
    const double ax = std::fabs(sx);
    const double ay = std::fabs(sy);
    // From here the caller's pointer holds an ellipse, which the next test picks up.
    if (ax != ay && isRound(*child))
        child = asEllipse(*child);
    if (ax != ay && child->typeCode == EntityTypeEllipse)
        stretchEllipse(static_cast<mmEllipse&>(*child), ax, ay);
    else
        child->scale(mmPoint(0.0, 0.0, 0.0), ax, ay, local);
    // The axis runs along y, so x changes sign; with both factors negative the two mirrors make a
    // half turn.
    if (sx < 0.0)
        reflectBlockChild(*child, mmPoint(0.0, 1.0, 0.0), local);
    if (sy < 0.0)
        reflectBlockChild(*child, mmPoint(1.0, 0.0, 0.0), local);
}
