/*
 * Turns the geometry of a closed boundary into a flat list of x, y values, with curves cut into
 * short chords. dxfClipOutline picts the source by record kind: polylines go through
 * polylineOutline, circles and ellipses share ellipseOutline, and a spline gives its control
 * points. Each helper leaves out the closing point, so the outline closes implicitly from the last
 * point to the first. The checks at the end apply to every kind.
 */
#include "dxf_clip_outline.h"

#include "dxf_entity_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int CurveSteps = 64;

void addPoint(std::vector<double>& out, double x, double y)
{
    out.push_back(x);
    out.push_back(y);
}

// From a vertex along its bulge to the next one, the next one left out.
void addBulgeSpan(std::vector<double>& out, const DxfVertex& a, const DxfVertex& b)
{
    addPoint(out, a.x, a.y);
    if (a.bulge == 0.0 || !std::isfinite(a.bulge))
        return;
    // The bulge is the tangent of a quarter of the arc's angle, negative for clockwise. From (0,
    // 0) to (2, 0) with bulge 1 the sweep is pi, the radius 1, the centre (1, 0), and the arc
    // passes through (1, -1).
    const double sweep = 4.0 * std::atan(a.bulge);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0.0)
        return;
    // Signed: a clockwise sweep makes the radius negative, which carries the centre to the other
    // side of the chord through the apothem.
    const double radius = chord / (2.0 * std::sin(sweep / 2.0));
    // The centre lies off the chord's middle, on the bulge's other side.
    const double apothem = radius * std::cos(sweep / 2.0);
    const double cx = (a.x + b.x) / 2.0 - dy / chord * apothem;
    const double cy = (a.y + b.y) / 2.0 + dx / chord * apothem;
    const double start = std::atan2(a.y - cy, a.x - cx);
    // A full turn would take CurveSteps, so a half circle takes 32. At least two steps give even a
    // shallow arc one point between its ends.
    const int steps = std::max(2, static_cast<int>(std::fabs(sweep) / (2.0 * std::numbers::pi) * CurveSteps));
    const double r = std::hypot(a.x - cx, a.y - cy);
    for (int i = 1; i < steps; ++i) {
        const double t = start + sweep * i / steps;
        addPoint(out, cx + r * std::cos(t), cy + r * std::sin(t));
    }
}

std::vector<double> polylineOutline(const DxfPolylineData& polyline)
{
    std::vector<double> out;
    const std::vector<DxfVertex>& v = polyline.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A boundary is closed: the last vertex bulges back to the first.
        addBulgeSpan(out, v[i], v[(i + 1) % v.size()]);
    }
    return out;
}

std::vector<double> ellipseOutline(double cx, double cy, double mx, double my, double ratio, double t0, double t1)
{
    std::vector<double> out;
    // An end at or before the start means the curve runs through parameter zero, so equal
    // parameters give a whole turn.
    if (t1 <= t0)
        t1 += 2.0 * std::numbers::pi;
    for (int i = 0; i < CurveSteps; ++i) {
        const double t = t0 + (t1 - t0) * i / CurveSteps;
        const double c = std::cos(t);
        const double s = std::sin(t) * ratio;
        // The minor axis is the major one turned a quarter counter-clockwise, (-my, mx), scaled by
        // ratio through s.
        addPoint(out, cx + mx * c - my * s, cy + my * c + mx * s);
    }
    return out;
}

} // namespace

std::vector<double> dxfClipOutline(const DxfEntityRecord& record, const DxfGeometry& geometry)
{
    std::vector<double> out;
    switch (record.kind) {
    case DxfKindLwPolyline:
    case DxfKindPolyline:
        out = polylineOutline(geometry.polyline);
        break;
    case DxfKindCircle: {
        const DxfCircleData& c = geometry.circle;
        out = ellipseOutline(c.centreX, c.centreY, c.radius, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
        break;
    }
    case DxfKindEllipse: {
        const DxfEllipseData& e = geometry.ellipse;
        out = ellipseOutline(e.centreX, e.centreY, e.majorX, e.majorY, e.ratio, e.startParameter, e.endParameter);
        break;
    }
    case DxfKindSpline: {
        const std::vector<float>& p = geometry.spline.controlPoints;
        // Control points are stored as x, y, z; z is dropped and an incomplete last triple
        // ignored.
        for (std::size_t i = 0; i + 2 < p.size(); i += 3)
            addPoint(out, p[i], p[i + 1]);
        break;
    }
    default:
        break;
    }
    for (const double value : out) {
        if (!std::isfinite(value))
            return {};
    }
    // Six numbers are three points. Two vertices joined by arcs pass, since the arcs add points of
    // their own.
    return out.size() >= 6 ? out : std::vector<double>{};
}
