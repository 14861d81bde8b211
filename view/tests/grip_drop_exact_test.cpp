// A dropped grip keeps far drawings exact and keeps the height it had unless
// the drop gives one: an arc's centre and ends and a polyline's arc middle at
// site coordinates, centres and a text's point with and without a snapped z.
#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "grip_edit_drop.h"
#include "polyline.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double SiteX = 1000000.0;
constexpr double SiteY = 2000000.0;

mmPoint onArc(double cx, double cy, double r, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return mmPoint(cx + r * std::cos(a), cy + r * std::sin(a), 0.0);
}

GripDrop dropAt(const mmPoint& p, bool zGiven = false, double z = 0.0)
{
    GripDrop drop;
    drop.pick = mmPoint(p.x, p.y, z);
    drop.cursor = drop.pick;
    drop.zGiven = zGiven;
    return drop;
}

mmArc siteArc()
{
    mmArc arc(mmPoint(SiteX + 30.5, SiteY + 1.5, 2.0));
    arc.radius = 2.5;
    arc.startAngle = 10;
    arc.endAngle = 100;
    arc.updateGrips();
    arc.updateExtent();
    return arc;
}

TEST(GripDropExact, AnArcsEndMovedAlongItsCircleKeepsTheCircleAtTheSite)
{
    for (const int grip : {1, 3}) {
        SCOPED_TRACE(grip);
        mmArc arc = siteArc();
        const double moved = grip == 1 ? -20.0 : 130.0;
        ASSERT_EQ(dropGripOnEntity(arc, grip, dropAt(onArc(SiteX + 30.5, SiteY + 1.5, 2.5, moved))), L"");
        EXPECT_NEAR(arc.vertices[0].x, SiteX + 30.5, 1e-9);
        EXPECT_NEAR(arc.vertices[0].y, SiteY + 1.5, 1e-9);
        EXPECT_EQ(arc.vertices[0].z, 2.0);
        EXPECT_NEAR(arc.radius, 2.5, 1e-9);
        // The ends within 1e-9 along the arc: the grips themselves hold no more.
        const auto along = [](double degrees) { return std::remainder(degrees, 360.0) * std::numbers::pi / 180.0 * 2.5; };
        EXPECT_NEAR(along(arc.startAngle - (grip == 1 ? moved : 10.0)), 0.0, 1e-9);
        EXPECT_NEAR(along(arc.endAngle - (grip == 1 ? 100.0 : moved)), 0.0, 1e-9);
    }
}

TEST(GripDropExact, ACentreKeepsItsHeightUnlessTheDropGivesOne)
{
    const mmPoint to(SiteX + 7.25, SiteY - 3.5, 0.0);
    for (const bool zGiven : {false, true}) {
        SCOPED_TRACE(zGiven);
        const double expected = zGiven ? 5.0 : 2.0;
        mmArc arc = siteArc();
        dropGripOnEntity(arc, 0, dropAt(to, zGiven, 5.0));
        mmCircle circle;
        circle.addPoint(mmPoint(SiteX, SiteY, 2.0));
        circle.radius = 1;
        dropGripOnEntity(circle, 0, dropAt(to, zGiven, 5.0));
        mmEllipse ellipse;
        ellipse.addPoint(mmPoint(SiteX, SiteY, 2.0));
        ellipse.setMajorAxis(3, 0);
        ellipse.setMinorRadius(1);
        dropGripOnEntity(ellipse, 0, dropAt(to, zGiven, 5.0));
        mmText text(L"A", nullptr, 1.0f);
        text.setPosition(SiteX, SiteY, 2.0);
        dropGripOnEntity(text, 0, dropAt(to, zGiven, 5.0));
        for (const mmObject* e : {static_cast<const mmObject*>(&arc), static_cast<const mmObject*>(&circle),
                                  static_cast<const mmObject*>(&ellipse), static_cast<const mmObject*>(&text)}) {
            EXPECT_EQ(e->vertices[0].x, to.x) << e->typeCode;
            EXPECT_EQ(e->vertices[0].y, to.y) << e->typeCode;
            EXPECT_EQ(e->vertices[0].z, expected) << e->typeCode;
        }
    }
}

TEST(GripDropExact, APolylineArcsMiddleMovedAtTheSiteGivesTheBulgeThroughIt)
{
    // A half circle from (S) to (S + (10, 0)); its middle dragged onto the
    // point of the circle through both ends and (5, 5 / 3) above the chord:
    // radius 25 / 3, centre (5, -10 / 3), a sweep of 2 atan(3 / 4).
    mmPolyline polyline;
    polyline.addPoint(mmPoint(SiteX, SiteY, 1.5));
    polyline.addPoint(mmPoint(SiteX + 10, SiteY, 1.5));
    polyline.bulges = {-1.0, 0.0};
    polyline.updateGrips();
    dropGripOnEntity(polyline, 1, dropAt(mmPoint(SiteX + 5, SiteY + 5.0 / 3.0, 0.0)));
    EXPECT_NEAR(polyline.bulges[0], -1.0 / 3.0, 1e-9);
    // A moved vertex keeps the outline's elevation.
    dropGripOnEntity(polyline, 2, dropAt(mmPoint(SiteX + 12, SiteY, 0.0), true, 9.0));
    EXPECT_EQ(polyline.vertices[1].x, SiteX + 12);
    EXPECT_EQ(polyline.vertices[1].z, 1.5);
}

} // namespace
