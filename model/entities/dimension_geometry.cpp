// Reshaping a dimension from one dragged definition point.
#include "dimension_geometry.h"

#include "arc_measure.h"
#include "dimension.h"

#include <algorithm>
#include <cmath>

namespace {

bool isFinite(const mmPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

mmPoint at(double x, double y)
{
    return mmPoint(x, y, 0.0);
}

double distance(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

mmPoint midpoint(const mmPoint& a, const mmPoint& b)
{
    return at((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

mmPoint mirroredThrough(const mmPoint& p, const mmPoint& centre)
{
    return at(2.0 * centre.x - p.x, 2.0 * centre.y - p.y);
}

// The unit direction from one point to another in x and y; false when the
// two coincide and there is no direction.
bool direction(const mmPoint& from, const mmPoint& to, double& ux, double& uy)
{
    const double length = distance(from, to);
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    ux = (to.x - from.x) / length;
    uy = (to.y - from.y) / length;
    return true;
}

// origin + unit(target - origin) * d, the distance in single precision.
bool towards(const mmPoint& target, const mmPoint& origin, double d, mmPoint& result)
{
    double ux = 0.0, uy = 0.0;
    if (!direction(origin, target, ux, uy))
        return false;
    const double k = static_cast<double>(static_cast<float>(d));
    result = at(origin.x + ux * k, origin.y + uy * k);
    return true;
}

// target := from + unit(towards - base) * length; left as it was when base
// and towards coincide.
void setAlong(mmPoint& target, const mmPoint& from, const mmPoint& base, const mmPoint& towardsPoint, double length)
{
    double ux = 0.0, uy = 0.0;
    if (direction(base, towardsPoint, ux, uy))
        target = at(from.x + ux * length, from.y + uy * length);
}

// The text goes where the kind's rule places it from now on, and what a
// file measured no longer holds.
void startReshape(mmDimension& d)
{
    d.textPositionKept = false;
    d.fileGroups.dropMeasured();
}

void build(mmDimension& d, const DimensionFrame& f)
{
    d.build(f.glyphs, f.greyLevel, f.offsetX, f.offsetY);
}

bool arcCentre(const mmDimension& d, mmPoint& centre)
{
    if (d.dimArc.vertices.count < 1)
        return false;
    centre = d.dimArc.vertices[0];
    return isFinite(centre) && std::isfinite(d.dimArc.radius);
}

// The arc-line point three eighths along the dimension arc.
bool threeEighthsPoint(const mmDimension& d, mmPoint& point)
{
    mmPoint c;
    if (!arcCentre(d, c))
        return false;
    double x = 0.0, y = 0.0;
    arcPointAtThreeEighths(d.dimArc.startAngle, d.dimArc.endAngle, d.dimArc.radius, c.x, c.y, x, y);
    point = at(x, y);
    return isFinite(point);
}

// The point at the middle of the dimension arc, lift beyond the arc.
bool arcMiddle(const mmDimension& d, double lift, mmPoint& point)
{
    mmPoint c;
    if (!arcCentre(d, c))
        return false;
    double sweep = d.dimArc.endAngle - d.dimArc.startAngle;
    if (sweep < 0.0)
        sweep += 360.0; // an arc across the negative x axis
    const double m = (d.dimArc.startAngle + sweep / 2.0) * 3.141592653589793 / 180.0;
    const double r = d.dimArc.radius + lift;
    point = at(c.x + r * std::cos(m), c.y + r * std::sin(m));
    return isFinite(point);
}

// After an end of an angular dimension moved: the arc line goes to three
// eighths of the new arc and the text to its middle, as placed by the user.
void arcUpdate(mmDimension& d, const DimensionFrame& f)
{
    build(d, f);
    mmPoint p;
    if (threeEighthsPoint(d, p)) {
        d.P3 = p;
        if (d.kind == DimensionAngular3Point)
            d.P4 = d.P3;
    }
    if (arcMiddle(d, 0.0, p))
        d.P6 = p;
    d.userTextPosition = true;
}

// The arc-line point of the angular kinds: DP3 between two lines, DP4 by
// three points.
mmPoint* arcLinePoint(mmDimension& d)
{
    if (d.kind == DimensionAngular)
        return &d.P3;
    if (d.kind == DimensionAngular3Point)
        return &d.P4;
    return nullptr;
}

// The dimension line of a linear dimension through P, horizontal or
// vertical by where P lies against the box of the two origins.
void orientLinear(mmDimension& d, const mmPoint& p, double dx, double dy, int& horizontal)
{
    const double minX = std::min(d.P0.x, d.P1.x);
    const double maxX = std::max(d.P0.x, d.P1.x);
    const double minY = std::min(d.P0.y, d.P1.y);
    const double maxY = std::max(d.P0.y, d.P1.y);
    const double kx = (d.P4.x + d.P5.x) / 2.0;
    const double ky = (d.P4.y + d.P5.y) / 2.0;
    const bool middleInX = minX <= kx && kx <= maxX;
    const bool middleInY = minY <= ky && ky <= maxY;
    const bool inX = minX < p.x && p.x < maxX;
    const bool inY = minY < p.y && p.y < maxY;
    if (horizontal != 0) {
        if (middleInX && (inX || !inY)) {
            d.P4 = at(d.P1.x, p.y + dy);
        } else {
            d.P4 = at(p.x, d.P1.y);
            horizontal = 0;
        }
    } else if (!middleInY || (!inY && inX)) {
        d.P4 = at(d.P1.x, p.y);
        horizontal = 1;
    } else {
        d.P4 = at(p.x + dx, d.P1.y);
    }
}

// The aligned dimension's side: the origins' direction turned a quarter
// counter-clockwise, reversed when that points away from the side the
// dimension line lies on now.
bool alignedNormal(const mmDimension& d, double& nx, double& ny)
{
    double ex = 0.0, ey = 0.0;
    if (!direction(d.P0, d.P1, ex, ey))
        return false;
    nx = -ey;
    ny = ex;
    const double turn = std::fabs(std::atan2(ny, nx) - std::atan2(d.extDirection.y, d.extDirection.x));
    if (turn > 2.8415926535897933 && turn < 3.441592653589793) {
        nx = -nx;
        ny = -ny;
    }
    return true;
}

void moveFirstGrips(mmDimension& d, int grip, const mmPoint& p)
{
    switch (d.kind) {
    case DimensionLinear:
    case DimensionOrdinate:
        if (grip == 0) {
            d.P0 = p;
        } else {
            d.P1 = p;
            if (d.P5.y != d.P4.y)
                d.P4 = at(d.P4.x, d.P1.y);
            else
                d.P4 = at(d.P1.x, d.P4.y);
        }
        break;
    case DimensionAligned: {
        const double lineDistance = grip == 0 ? distance(d.P4, d.P1) : distance(d.P5, d.P0);
        (grip == 0 ? d.P0 : d.P1) = p;
        double nx = 0.0, ny = 0.0;
        if (alignedNormal(d, nx, ny))
            d.P4 = at(d.P1.x + nx * lineDistance, d.P1.y + ny * lineDistance);
        break;
    }
    case DimensionDiameter: {
        const mmPoint m = midpoint(d.P4, d.P2);
        const double diameter = distance(d.P2, d.P4);
        const double textFromCurve = distance(d.P6, d.P2);
        if (grip == 0) {
            const double s = distance(d.P6, d.P4) > diameter ? 1.0 : -1.0;
            // On the centre the diameter would vanish and have no direction.
            if (distance(p, m) == 0.0)
                break;
            d.P4 = p;
            d.P2 = mirroredThrough(p, m);
            setAlong(d.P6, d.P2, d.P4, m, textFromCurve * s);
        } else {
            const double s = diameter < distance(d.P6, d.P4) ? 1.0 : -1.0;
            mmPoint onCurve;
            if (!towards(p, m, diameter / 2.0, onCurve))
                break;
            d.P2 = onCurve;
            d.P4 = mirroredThrough(d.P2, m);
            setAlong(d.P6, d.P2, m, d.P2, textFromCurve * s);
        }
        break;
    }
    case DimensionRadius: {
        const double r = distance(d.P2, d.P4);
        if (grip == 0) {
            d.P4 = p;
            setAlong(d.P2, p, p, d.P6, r);
        } else {
            const double s = r < distance(d.P6, d.P4) ? 1.0 : -1.0;
            const double textFromCurve = distance(d.P6, d.P2);
            mmPoint onCurve;
            if (!towards(p, d.P4, r, onCurve))
                break;
            d.P2 = onCurve;
            setAlong(d.P6, d.P2, d.P4, d.P2, textFromCurve * s);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void placeDimensionArc(mmDimension& d, const mmPoint& point, const DimensionFrame& f)
{
    mmPoint* arcPoint = arcLinePoint(d);
    const mmPoint p = at(point.x + f.offsetX, point.y + f.offsetY);
    if (!arcPoint || !isFinite(p))
        return;
    startReshape(d);
    *arcPoint = p;
    d.P6 = *arcPoint;
    build(d, f);
    mmPoint q;
    if (threeEighthsPoint(d, q))
        *arcPoint = q;
    const double lift = d.userTextPosition ? 0.0 : d.textHeight / 2.0 + d.textGap;
    if (arcMiddle(d, lift, q))
        d.P6 = q;
    build(d, f);
}

void placeAngularTextOnArc(mmDimension& d, const DimensionFrame& f)
{
    mmPoint q;
    if (!arcLinePoint(d) || !arcMiddle(d, d.textHeight / 2.0 + d.textGap, q))
        return;
    d.P6 = q;
    build(d, f);
}

void placeUnplacedText(mmDimension& d, const DimensionFrame& f)
{
    if (d.kind != DimensionRadius && d.kind != DimensionDiameter) {
        placeAngularTextOnArc(d, f);
        return;
    }
    // A text point well off the line puts the text beyond the curve, where
    // the build then sets its middle.
    double ux = 0.0, uy = 0.0;
    if (!direction(d.P4, d.P2, ux, uy))
        return;
    const double off = distance(d.P4, d.P2) + d.textGap + d.textHeight;
    d.P6 = at(d.P2.x - uy * off, d.P2.y + ux * off);
    build(d, f);
}

void updateDimensionGeometry(mmDimension& d, int grip, const mmPoint& point, const DimensionFrame& f,
                             int& linearHorizontal)
{
    const mmPoint p = at(point.x + f.offsetX, point.y + f.offsetY);
    if (!isFinite(p) || grip < 0)
        return;
    startReshape(d);
    const bool angular = d.kind == DimensionAngular || d.kind == DimensionAngular3Point;

    if (grip <= 1) {
        if (angular) {
            (grip == 0 ? d.P4 : d.P2) = p;
            arcUpdate(d, f);
        } else {
            moveFirstGrips(d, grip, p);
        }
        build(d, f);
        return;
    }

    double dx = 0.0, dy = 0.0;
    switch (d.kind) {
    case DimensionLinear:
    case DimensionAligned:
    case DimensionOrdinate:
        if (grip == 3) {
            dx = d.P4.x - d.P5.x;
            dy = d.P4.y - d.P5.y;
        } else if (grip == 4) {
            dx = d.P4.x - d.P6.x;
            dy = d.P4.y - d.P6.y;
            // The text grip carries the dimension line: the text goes back
            // onto it.
            d.userTextPosition = false;
        }
        break;
    case DimensionAngular:
    case DimensionAngular3Point:
        if (grip == 2) {
            d.P0 = p;
            arcUpdate(d, f);
        } else if (grip == 3) {
            d.P1 = p;
            arcUpdate(d, f);
        } else if (grip == 4) {
            d.P6 = p;
            d.userTextPosition = true;
            d.P3 = d.P6;
            if (d.kind == DimensionAngular3Point)
                d.P4 = d.P6;
            build(d, f);
            mmPoint q;
            if (threeEighthsPoint(d, q)) {
                d.P3 = q;
                if (d.kind == DimensionAngular3Point)
                    d.P4 = d.P3;
            }
        } else if (grip == 5 && d.kind == DimensionAngular) {
            placeDimensionArc(d, point, f);
        }
        break;
    case DimensionDiameter:
        if (grip == 2) {
            const mmPoint m = midpoint(d.P4, d.P2);
            const double diameter = distance(d.P2, d.P4);
            d.P6 = p;
            mmPoint onCurve;
            if (towards(p, m, diameter / 2.0, onCurve)) {
                d.P2 = onCurve;
                d.P4 = mirroredThrough(d.P2, m);
            }
        }
        break;
    case DimensionRadius:
        if (grip == 2) {
            const double r = distance(d.P2, d.P4);
            d.P6 = p;
            mmPoint onCurve;
            if (towards(p, d.P4, r, onCurve))
                d.P2 = onCurve;
        }
        break;
    default:
        break;
    }

    if (d.kind == DimensionLinear || d.kind == DimensionOrdinate) {
        if (grip <= 5)
            orientLinear(d, p, dx, dy, linearHorizontal);
    } else if (d.kind == DimensionAligned && grip <= 5) {
        const Vector3D& n = d.extDirection;
        const double along = (p.x + dx - d.P4.x) * n.x + (p.y + dy - d.P4.y) * n.y;
        const mmPoint moved = at(d.P4.x + n.x * along, d.P4.y + n.y * along);
        if (isFinite(moved))
            d.P4 = moved;
    }
    build(d, f);
}
