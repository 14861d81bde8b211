// Picking a hatch by its area: a point inside the loops (even-odd, as the
// stencil fills them, so holes are left out) picks the hatch, solid or
// patterned, as its boundary does.

#include "hatch.h"

#include "arc_measure.h"
#include "entity_math.h"

#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "screen_conversion.h"
#include "spline.h"

#include <algorithm>
#include <cmath>

namespace {

// Segments of a full turn when a curved edge is followed for the test.
constexpr int TurnSegments = 72;

int segmentsFor(double sweep)
{
    return std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / TwoPi * TurnSegments)));
}

// Crossings of the ray from (x, y) towards +x with the outline, counted by
// parity, over the points each edge gives in the order the fill draws them.
class CrossingCount {
public:
    CrossingCount(double x, double y) : x_(x), y_(y) {}

    void add(double px, double py)
    {
        if (!empty_)
            segment(lastX_, lastY_, px, py);
        else {
            firstX_ = px;
            firstY_ = py;
            empty_ = false;
        }
        lastX_ = px;
        lastY_ = py;
    }
    // Like the fan the fill draws, the loop closes from its last point to
    // its first.
    void closeLoop()
    {
        if (!empty_)
            segment(lastX_, lastY_, firstX_, firstY_);
        empty_ = true;
    }
    bool odd() const { return odd_; }

    void arc(double cx, double cy, double r, double a0, double sweep)
    {
        const int n = segmentsFor(sweep);
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + sweep * i / n;
            add(cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }

private:
    void segment(double ax, double ay, double bx, double by)
    {
        if ((ay > y_) == (by > y_))
            return;
        const double cross = ax + (y_ - ay) * (bx - ax) / (by - ay);
        if (cross > x_)
            odd_ = !odd_;
    }

    double x_;
    double y_;
    bool odd_ = false;
    bool empty_ = true;
    double firstX_ = 0.0;
    double firstY_ = 0.0;
    double lastX_ = 0.0;
    double lastY_ = 0.0;
};

// Turns in radians from start to end, counter-clockwise, a full turn for
// equal angles (degrees given).
double sweepOf(double startDegrees, double endDegrees)
{
    double sweep = std::fmod((endDegrees - startDegrees) * Pi / 180.0, TwoPi);
    if (sweep <= 0.0)
        sweep += TwoPi;
    return sweep;
}

void addPolyline(const mmPolyline& polyline, CrossingCount& count)
{
    const int n = polyline.vertices.count;
    for (int i = 0; i < n; ++i) {
        const mmPoint& a = polyline.vertices[i];
        count.add(a.x, a.y);
        const double bulge = polyline.bulgeAt(i);
        if (bulge == 0.0 || (i + 1 == n && !polyline.closed))
            continue;
        // The bulge arc from a to the next vertex, without its ends.
        const mmPoint& b = polyline.vertices[(i + 1) % n];
        double cx = 0.0, cy = 0.0, radius = 0.0, startAngle = 0.0, endAngle = 0.0;
        computeArcFromBulge(bulge, a.x, a.y, b.x, b.y, cx, cy, radius, startAngle, endAngle);
        if (!(radius > 0.0))
            continue;
        const double sweep = 4.0 * std::atan(bulge); // turning from a towards b
        const int steps = segmentsFor(sweep);
        for (int k = 1; k < steps; ++k) {
            const double t = sweep * k / steps;
            const double dx = a.x - cx;
            const double dy = a.y - cy;
            count.add(cx + dx * std::cos(t) - dy * std::sin(t), cy + dx * std::sin(t) + dy * std::cos(t));
        }
    }
}

void addEdge(const mmObject& edge, CrossingCount& count)
{
    switch (edge.typeCode) {
    case EntityTypeLine:
        for (int i = 0; i < edge.vertices.count; ++i)
            count.add(edge.vertices[i].x, edge.vertices[i].y);
        break;
    case EntityTypePolyline:
    case EntityType3DPolyline:
        addPolyline(static_cast<const mmPolyline&>(edge), count);
        break;
    case EntityTypeCircle:
        if (edge.vertices.count > 0)
            count.arc(edge.vertices[0].x, edge.vertices[0].y, static_cast<const mmCircle&>(edge).radius, 0.0, TwoPi);
        break;
    case EntityTypeArc: {
        const auto& arc = static_cast<const mmArc&>(edge);
        if (arc.vertices.count == 0)
            break;
        const mmPoint& c = arc.vertices[0]; // the centre
        const double sweep = sweepOf(arc.startAngle, arc.endAngle);
        const double a0 = arc.startAngle * Pi / 180.0;
        if (arc.direction)
            count.arc(c.x, c.y, arc.radius, a0, sweep);
        else
            count.arc(c.x, c.y, arc.radius, a0 + sweep, -sweep);
        break;
    }
    case EntityTypeEllipse: {
        const auto& e = static_cast<const mmEllipse&>(edge);
        if (e.vertices.count == 0)
            break;
        const double axis = std::atan2(e.majorAxis.y, e.majorAxis.x);
        const double sweep = sweepOf(e.startAngle, e.endAngle);
        const double t0 = e.startAngle * Pi / 180.0;
        const int n = segmentsFor(sweep);
        for (int i = 0; i <= n; ++i) {
            const double t = e.counterClockwise ? t0 + sweep * i / n : t0 + sweep * (n - i) / n;
            const double x = e.majorRadius * std::cos(t);
            const double y = e.minorRadius * std::sin(t);
            count.add(e.vertices[0].x + x * std::cos(axis) - y * std::sin(axis),
                      e.vertices[0].y + x * std::sin(axis) + y * std::cos(axis));
        }
        break;
    }
    case EntityTypeSpline:
        for (const auto& p : static_cast<const mmSpline&>(edge).curvePoints)
            count.add(p[0], p[1]);
        break;
    default:
        break;
    }
}

} // namespace

bool mmHatch::contains(double x, double y) const
{
    CrossingCount count(x, y);
    for (const HatchLoop& loop : loops) {
        if (loop.isPolyline) {
            if (loop.polyline)
                addPolyline(*loop.polyline, count);
        } else if (loop.edges && loop.edgesAsGiven) {
            // As the fill takes them: each edge closed through the origin.
            for (const auto& edge : *loop.edges) {
                if (!edge)
                    continue;
                count.add(0.0, 0.0);
                addEdge(*edge, count);
                count.closeLoop();
            }
        } else if (loop.edges) {
            for (const auto& edge : *loop.edges)
                if (edge)
                    addEdge(*edge, count);
        }
        count.closeLoop();
    }
    return count.odd();
}

bool mmHatch::areaUnderCursor(int cursorX, int cursorY, const ViewContext& view) const
{
    double wx = 0.0;
    double wy = 0.0;
    if (!screenToWorld(cursorX, cursorY, wx, wy, view.transform))
        return false;
    const mmPoint o = origin();
    return contains(wx - (o.x + view.refX - view.offX), wy - (o.y + view.refY - view.offY));
}
