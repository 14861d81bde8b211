// Arcs typed through three points (PLINE's "Second pt" arc, ARC) lie on the
// circle through the typed points as exactly at survey coordinates as at the
// origin.
#include "arc.h"
#include "command_session.h"
#include "polyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Circle {
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
};

// The circle through three points, worked in long double from the first
// point: the reference the commands are held to.
Circle circleThrough(const mmPoint& a, const mmPoint& b, const mmPoint& c)
{
    const long double bx = static_cast<long double>(b.x) - a.x, by = static_cast<long double>(b.y) - a.y;
    const long double ex = static_cast<long double>(c.x) - a.x, ey = static_cast<long double>(c.y) - a.y;
    const long double d = 2.0L * (bx * ey - by * ex);
    const long double ux = (ey * (bx * bx + by * by) - by * (ex * ex + ey * ey)) / d;
    const long double uy = (bx * (ex * ex + ey * ey) - ex * (bx * bx + by * by)) / d;
    return {static_cast<double>(a.x + ux), static_cast<double>(a.y + uy),
            static_cast<double>(std::sqrt(ux * ux + uy * uy))};
}

// The circle of a bulged segment from p to q.
Circle bulgeCircle(const mmPoint& p, const mmPoint& q, double bulge)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double chord = std::hypot(dx, dy);
    const double sweep = 4.0 * std::atan(bulge);
    const double toCentre = chord / 2.0 / std::tan(sweep / 2.0);
    return {p.x + dx / 2.0 - dy / chord * toCentre, p.y + dy / 2.0 + dx / chord * toCentre,
            chord / (2.0 * std::fabs(std::sin(sweep / 2.0)))};
}

std::wstring pointText(const mmPoint& p)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.6f,%.6f", p.x, p.y);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

struct Place {
    const char* name;
    double x, y;
};

// A street-plan arc: start, a point on the way, end; the typed texts hold
// these to six decimals at both places.
const mmPoint kShape[3] = {mmPoint(0.5, 0.25, 0), mmPoint(21.518379, -19.176808, 0), mmPoint(50, -22, 0)};
const Place kPlaces[] = {{"origin", 0, 0}, {"survey", 641310, 5820432}};

std::vector<mmPoint> typedPoints(const Place& place)
{
    std::vector<mmPoint> points;
    for (const mmPoint& p : kShape)
        points.push_back(mmPoint(p.x + place.x, p.y + place.y, 0));
    return points;
}

void expectOnCircle(const Circle& got, const std::vector<mmPoint>& typed)
{
    const Circle want = circleThrough(typed[0], typed[1], typed[2]);
    EXPECT_NEAR(got.r, want.r, 1e-9 * want.r);
    EXPECT_NEAR(got.cx, want.cx, 1e-9 * want.r);
    EXPECT_NEAR(got.cy, want.cy, 1e-9 * want.r);
    // The typed middle point lies on the arc.
    EXPECT_NEAR(std::hypot(typed[1].x - got.cx, typed[1].y - got.cy), got.r, 1e-6);
}

TEST(ThreePointArcs, PolylineSecondPointArcLiesOnTheTypedCircle)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        const std::vector<mmPoint> typed = typedPoints(place);
        CommandSession s;
        s.typeAll({L"PLINE"});
        s.type(pointText(typed[0]));
        s.typeAll({L"A", L"S"});
        s.type(pointText(typed[1]));
        s.type(pointText(typed[2]));
        s.type(L"");
        ASSERT_EQ(s.drawing.model.entities.size(), 1u);
        auto* polyline = dynamic_cast<mmPolyline*>(s.drawing.model.entities[0].get());
        ASSERT_TRUE(polyline);
        ASSERT_EQ(polyline->vertices.count, 2);
        ASSERT_GE(polyline->bulges.size(), 1u);
        expectOnCircle(bulgeCircle(polyline->vertices[0], polyline->vertices[1], polyline->bulges[0]), typed);
    }
}

TEST(ThreePointArcs, ArcCommandThroughThreeTypedPointsLiesOnTheirCircle)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        const std::vector<mmPoint> typed = typedPoints(place);
        CommandSession s;
        s.typeAll({L"ARC"});
        for (const mmPoint& p : typed)
            s.type(pointText(p));
        ASSERT_EQ(s.drawing.model.entities.size(), 1u);
        auto* arc = dynamic_cast<mmArc*>(s.drawing.model.entities[0].get());
        ASSERT_TRUE(arc);
        ASSERT_EQ(s.view.commandId, 0);
        expectOnCircle({arc->vertices[0].x, arc->vertices[0].y, arc->radius}, typed);
        // The arc runs from the first typed point to the third.
        const double d = std::atan2(1.0, 1.0) / 45.0;
        for (double angle : {arc->startAngle, arc->endAngle}) {
            const double x = arc->vertices[0].x + arc->radius * std::cos(angle * d);
            const double y = arc->vertices[0].y + arc->radius * std::sin(angle * d);
            const double toFirst = std::hypot(x - typed[0].x, y - typed[0].y);
            const double toThird = std::hypot(x - typed[2].x, y - typed[2].y);
            EXPECT_NEAR(std::min(toFirst, toThird), 0.0, 1e-6);
        }
    }
}

} // namespace
