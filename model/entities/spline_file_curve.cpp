// The curve a file gives a spline: its control points and knots, or the
// cubic its program fits through the fit points it keeps instead.

#include "spline.h"

#include "spline_interpolation.h"

#include <cstddef>
#include <vector>

namespace {

bool samePoint(const Vector3D& a, const Vector3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A closed curve by fit points comes back to its first point and leaves it
// along the tangent it arrives with: the one the file gives, else the
// direction across the seam, from the last point before it to the first
// after it.
void closeFitPoints(std::vector<Vector3D>& points, Vector3D& start, Vector3D& end)
{
    if (points.size() < 3)
        return;
    if (!samePoint(points.front(), points.back()))
        points.push_back(points.front());
    const std::size_t n = points.size();
    const Vector3D seam = points[1] - points[n - 2];
    if (start.length() == 0.0 && end.length() == 0.0)
        start = end = seam;
    else if (start.length() == 0.0)
        start = end;
    else if (end.length() == 0.0)
        end = start;
}

} // namespace

bool mmSpline::fitWithEndConditions()
{
    if (vertices.count < 2)
        return false;
    const double ox = blockRelative ? 0.0 : offsetX;
    const double oy = blockRelative ? 0.0 : offsetY;
    std::vector<Vector3D> points;
    points.reserve(static_cast<std::size_t>(vertices.count) + 1);
    for (int i = 0; i < vertices.count; ++i)
        points.emplace_back(vertices[i].x - ox, vertices[i].y - oy, vertices[i].z);
    Vector3D start = startTangent;
    Vector3D end = endTangent;
    if ((fileFlags & 1) != 0)
        closeFitPoints(points, start, end);
    std::vector<double> newKnots;
    std::vector<double> newControls;
    if (!interpolateWithEndTangents(points, start, end, newKnots, newControls))
        return false;
    order = 4;
    knots = std::move(newKnots);
    controlPoints = std::move(newControls);
    return true;
}

bool mmSpline::applyFileFitPoints()
{
    // Files fit other degrees than cubics as the program's own curves.
    if (order != 4)
        return applyVertices();
    const bool applied = hasFitPoints && fitWithEndConditions();
    if (applied)
        finishFit();
    updateGrips();
    updateExtent();
    return applied;
}

void mmSpline::takeFileCurve(const mmPointList& fitPoints)
{
    const std::size_t controls = static_cast<std::size_t>(controlPointCount());
    const bool curveGiven = controlPointCount() >= order && knots.size() == controls + static_cast<std::size_t>(order);
    if (fitPoints.count == 0) {
        controlPointsToVertices();
    } else {
        setFitPoints(fitPoints);
        if (!curveGiven)
            applyFileFitPoints();
    }
    tessellate();
    updateGrips();
    updateExtent();
}
