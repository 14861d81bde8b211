// A point picked during PLINE becomes the next vertex: straight in line
// mode, a tangent arc in arc mode, a three-point arc in steps 31 and 32.
#include "my_view.h"

#include "app_state.h"
#include "arc.h"
#include "polyline.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Adds a picked point to the running polyline and echoes it to the command line. The step selects
// a straight or arc segment, and commandParams.pointA carries the direction at the last vertex
// from click to click, so every branch that adds a vertex must renew it. Arc cases that cannot be
// solved fall back to a straight segment.
void echoPoint(CMyView& view, const mmPoint& p)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.4f,%.4f,%.4f", p.x, p.y, 0.0);
    if (view.commandWindow)
        view.commandWindow->runLine(std::wstring(buffer, buffer + std::char_traits<char>::length(buffer)), true);
}

// A pick on the last vertex stores a zero direction, which makes a following tangent arc straight.
void appendStraight(CMyView& view, mmPolyline& polyline, const mmPoint& p, const mmPoint& last, bool first)
{
    view.commandParams.pointA = first ? mmPoint(1.0, 0.0, 0.0) : mmPoint(p.x - last.x, p.y - last.y, 0.0);
    polyline.bulges.push_back(0.0);
    view.addCommandPoint(p.x, p.y, 0.0);
}

// The bulge of the segment that starts at the last vertex, then the new
// vertex with its own bulge 0.
void appendArc(CMyView& view, mmPolyline& polyline, const mmPoint& p, double bulge)
{
    // Set before the push, while back() still belongs to the segment's start vertex.
    if (!polyline.bulges.empty())
        polyline.bulges.back() = bulge;
    polyline.bulges.push_back(0.0);
    view.addCommandPoint(p.x, p.y, 0.0);
}

} // namespace

void CMyView::addPolylineVertex(double x, double y)
{
    mmPoint placed;
    if (placePolylineVertex(x, y, placed))
        echoPoint(*this, placed);
}

// True means the click was taken, even in step 31, which adds no vertex. placed is filled before
// the step is checked, so test the result first.
bool CMyView::placePolylineVertex(double x, double y, mmPoint& placed)
{
    AppState& state = appState();
    auto* polyline = dynamic_cast<mmPolyline*>(state.tempEntity);
    if (commandId != 4531 || !polyline)
        return false;
    const bool paper = isLayout && paperSpaceActive;
    const double offX = paper ? 0.0 : coordOffset.x;
    const double offY = paper ? 0.0 : coordOffset.y;
    const mmPoint p(x + offX, y + offY, 0.0);
    placed = p;
    const int lastIndex = state.tempPointIndex - 1;
    const bool first = lastIndex < 0 || lastIndex >= polyline->vertices.count;
    const mmPoint last = first ? mmPoint(0.0, 0.0, 0.0) : polyline->vertices[lastIndex];

    switch (commandStep) {
    case 1:
        appendStraight(*this, *polyline, p, last, first);
        break;
    case 2: {
        const double cx = p.x - last.x;
        const double cy = p.y - last.y;
        const double chord = std::hypot(cx, cy);
        const mmPoint& a = commandParams.pointA;
        const double tangent = std::hypot(a.x, a.y);
        // No segment to bend, no chord or no tangent: a straight vertex.
        if (first || !(chord > 0.0) || !(tangent > 0.0) || !std::isfinite(tangent)) {
            appendStraight(*this, *polyline, p, last, first);
            break;
        }
        // With the tangent scaled to chord length, the quotient is the tangent of half the angle
        // between them. Direction (1,0) and chord (1,1) give 0.4142, a quarter circle.
        const double tx = a.x / tangent * chord;
        const double ty = a.y / tangent * chord;
        // Zero when the chord points straight back; the bulge is then 0.
        const double denominator = tx * cx + ty * cy + chord * chord;
        const double bulge = denominator != 0.0 ? (tx * cy - ty * cx) / denominator : 0.0;
        if (!std::isfinite(bulge)) {
            appendStraight(*this, *polyline, p, last, first);
            break;
        }
        // Turning the chord by this angle gives the end tangent: (1,1) turned 45 degrees is
        // (0,1.4142).
        const double turn = 2.0 * std::atan(bulge);
        commandParams.pointA = mmPoint(cx * std::cos(turn) - cy * std::sin(turn), cx * std::sin(turn) + cy * std::cos(turn), 0.0);
        appendArc(*this, *polyline, p, bulge);
        break;
    }
    case 31:
        commandParams.pointB = mmPoint(x, y, 0.0);
        return true;
    case 32: {
        mmArc arc{mmPoint(0.0, 0.0, 0.0)};
        const mmPoint& b = commandParams.pointB;
        // The offset is taken off last, so all three points and the fitted centre are in view
        // coordinates.
        const bool fitted = !first && !(p.x == last.x && p.y == last.y) &&
                            arc.setFrom3Points(x, y, b.x, b.y, last.x - offX, last.y - offY, 0.0, 0.0);
        if (!fitted) {
            appendStraight(*this, *polyline, p, last, first);
            break;
        }
        const double u = arc.direction ? 1.0 : -1.0;
        double sweep = arc.endAngle - arc.startAngle;
        // From 350 to 20 degrees the difference -330 becomes 30.
        if (sweep < 0.0)
            sweep += 360.0;
        // The tangent of a quarter of the signed sweep: 180 degrees gives 1.
        const double bulge = std::tan(sweep * u * std::numbers::pi / 180.0 / 4.0);
        const mmPoint& c = arc.vertices[0];
        // The radius at the click turned 90 degrees, signed by direction: centre (0,0), click
        // (5,0) and u 1 give (0,5).
        commandParams.pointA = mmPoint((c.y - y) * u, (x - c.x) * u, 0.0);
        appendArc(*this, *polyline, p, bulge);
        break;
    }
    default:
        return false;
    }
    return true;
}
