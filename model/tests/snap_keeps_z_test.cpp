// Every object snap kind on every class that offers it, the geometry at
// z 120: the snap point takes the height of what it finds, whatever the
// record held before (an intersection in the plane of the curves it meets).
#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "ellipse.h"
#include "line_builder.h"
#include "plan_view.h"
#include "point_entity.h"
#include "polyline3d.h"
#include "polyline_builders.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Differs from the 0 of the block's own line and from the -7 preset in the snap record, so neither
// a child's local height nor a leftover one can pass for it.
constexpr double Z = 120.0;
constexpr int DuringACommand = 4541; // LINE: block children snap too

using Entities = std::vector<EntityPtr>;

// The height can be overridden: reference() asks for a child at z 0, and the two-height test for
// lines at 100 and 130.
EntityPtr line(double x0, double y0, double x1, double y1, double z = Z)
{
    return makePooledEntity<mmLine>(makeLine(x0, y0, z, x1, y1, z));
}

EntityPtr circle(double x, double y, double r)
{
    auto c = makePooledEntity<mmCircle>();
    c->addPoint(mmPoint(x, y, Z));
    c->radius = r;
    c->updateGrips();
    c->updateExtent();
    return c;
}

EntityPtr arc()
{
    // Centre (0, 0), radius 10, from 0 to 180 degrees.
    auto a = makePooledEntity<mmArc>();
    // Plan coordinates in pairs: start (10, 0), a point on the way (0, 10), end (-10, 0), centre
    // (0, 0). None carries a height, so it is written to the vertex afterwards.
    a->setFrom3Points(10, 0, 0, 10, -10, 0, 0, 0);
    a->vertices[0].z = Z;
    a->updateGrips();
    a->updateExtent();
    return a;
}

EntityPtr ellipse()
{
    // Centre (0, 0), a = 10 along x, b = 5.
    auto e = makePooledEntity<mmEllipse>();
    e->addPoint(mmPoint(0, 0, Z));
    e->setMajorAxis(10, 0);
    e->minorRadius = 5;
    e->updateGrips();
    e->updateExtent();
    return e;
}

EntityPtr spline()
{
    auto s = makePooledEntity<mmSpline>();
    for (const mmPoint& p : {mmPoint(-10, 0, Z), mmPoint(0, 4, Z), mmPoint(10, 0, Z)})
        s->addPoint(p);
    // Order 3 means degree 2; interpolate gets 3 fit points, degree 2 and 3 + 3 = 6. The middle
    // fit point (0, 4) lies on the curve, which is why the spline rows expect a hit there.
    s->order = 3;
    s->interpolate(3, 2, 6, s->vertices, s->knots, s->controlPoints);
    s->tessellate();
    s->updateGrips();
    s->updateExtent();
    return s;
}

// A 2D polyline at elevation Z: straight from (-10, 0) to (0, 0), then a
// half circle bulging down to (10, 0).
EntityPtr polyline()
{
    // A bulge is the tangent of a quarter of the arc's angle: 1 gives 180 degrees, and positive
    // turns counter-clockwise. From (0, 0) to (10, 0) that passes (5, -5), the point one row looks
    // for.
    return makePooledEntity<mmPolyline>(
        makePolyline({mmPoint(-10, 0, Z), mmPoint(0, 0, Z), mmPoint(10, 0, Z)}, {0.0, 1.0, 0.0}));
}

EntityPtr polyline3d()
{
    return makePooledEntity<mm3DPolyline>(make3DPolyline({mmPoint(-10, 0, Z), mmPoint(10, 0, Z)}));
}

// A reference at (0, 0, Z) to a block of one line from (-10, 0) to (10, 0)
// at the block's z 0.
EntityPtr reference()
{
    auto r = makePooledEntity<mmBlockRef>();
    // Only the insertion point has a height, so a snap on the child must add it to reach 120.
    r->children.push_back(line(-10, 0, 10, 0, 0.0));
    r->addPoint(mmPoint(0, 0, Z));
    r->updateExtent();
    return r;
}

EntityPtr image()
{
    auto i = makePooledEntity<GLTexture>();
    // With one corner at (2, 2), a size of 20 by 10 puts the opposite corner at (22, 12), as the
    // image row expects.
    i->width = 20;
    i->height = 10;
    i->originX = 2;
    i->originY = 2;
    i->originZ = Z;
    i->setOutlineFromGeoreference();
    return i;
}

EntityPtr point()
{
    auto p = makePooledEntity<mmPointObj>();
    p->addPoint(mmPoint(3, 2, Z));
    p->updateExtent();
    return p;
}

// One case of the table: what to build, which snap mode to ask for, where the cursor and base
// point are, and what must be found. Holding a builder rather than entities gives each case fresh
// ones.
struct SnapRow {
    const char* name;
    std::function<Entities()> make;
    std::uint16_t mode;
    double cursorX, cursorY; // in drawing units, a little off the point
    double baseX, baseY;     // the command's last point, for Perpendicular
    int kind;
    double x, y; // the point found
};

std::vector<SnapRow> rows()
{
    const std::uint16_t end = SnapModeEndPoint, near = SnapModeNearest, perp = SnapModePerpendicular,
                        cross = SnapModeIntersection;
    const auto one = [](EntityPtr (*make)()) { return [make] { return Entities{make()}; }; };
    const auto lineOne = [] { return Entities{line(-10, 0, 10, 0)}; };
    // Each curve crossed by an upright line at x = 10 cos 60 (or x = 0).
    const auto crossedBy = [](EntityPtr (*make)(), double x) {
        // The line comes first and the curve second; both go through the same snap record, so the
        // crossing involves an entity met earlier in the pass.
        return [make, x] { return Entities{line(x, -20, x, 20), make()}; };
    };
    // For the perpendicular rows the base point fixes the answer: from (3, 8) the foot on y = 0 is
    // (3, 0), and from (20, 0) the foot on the circle of radius 10 is (10, 0).
    return {
        {"line end", lineOne, end, 10.5, 0.3, 0, 0, SnapKindEndPoint, 10, 0},
        {"line nearest", lineOne, near, 3, 0.5, 0, 0, SnapKindNearest, 3, 0},
        {"line perpendicular", lineOne, perp, 3, 0.5, 3, 8, SnapKindPerpendicular, 3, 0},
        {"line intersection", [] { return Entities{line(-10, 0, 10, 0), line(3, -10, 3, 10)}; }, cross, 3.3, 0.3, 0,
         0, SnapKindIntersection, 3, 0},
        {"2D polyline end", one(polyline), end, 0.3, 0.3, 0, 0, SnapKindEndPoint, 0, 0},
        {"2D polyline nearest", one(polyline), near, -5, 0.5, 0, 0, SnapKindNearest, -5, 0},
        {"2D polyline nearest on its arc", one(polyline), near, 5, -5.5, 0, 0, SnapKindNearest, 5, -5},
        {"2D polyline perpendicular", one(polyline), perp, -5, 0.5, -5, 8, SnapKindPerpendicular, -5, 0},
        {"2D polyline intersection", crossedBy(polyline, -5), cross, -5.3, 0.3, 0, 0, SnapKindIntersection, -5, 0},
        {"3D polyline end", one(polyline3d), end, 10.3, 0.3, 0, 0, SnapKindEndPoint, 10, 0},
        {"3D polyline intersection", crossedBy(polyline3d, 4), cross, 4.3, 0.3, 0, 0, SnapKindIntersection, 4, 0},
        {"circle centre", [] { return Entities{circle(0, 0, 10)}; }, end, 0.3, 0.3, 0, 0, SnapKindEndPoint, 0, 0},
        {"circle nearest", [] { return Entities{circle(0, 0, 10)}; }, near, 10.5, 0, 0, 0, SnapKindNearest, 10, 0},
        {"circle perpendicular", [] { return Entities{circle(0, 0, 10)}; }, perp, 10.3, 0.3, 20, 0,
         SnapKindPerpendicular, 10, 0},
        {"circle intersection", [] { return Entities{line(0, -20, 0, 20), circle(0, 0, 10)}; }, cross, 0.3, 10.3, 0, 0,
         SnapKindIntersection, 0, 10},
        {"arc end", one(arc), end, 10.3, 0.3, 0, 0, SnapKindEndPoint, 10, 0},
        {"arc nearest", one(arc), near, 0, 10.5, 0, 0, SnapKindNearest, 0, 10},
        {"arc perpendicular", one(arc), perp, 0.3, 10.3, 0, 20, SnapKindPerpendicular, 0, 10},
        {"arc intersection", crossedBy(arc, 0), cross, 0.3, 10.3, 0, 0, SnapKindIntersection, 0, 10},
        {"ellipse end", one(ellipse), end, 10.3, 0.3, 0, 0, SnapKindEndPoint, 10, 0},
        {"ellipse nearest", one(ellipse), near, 0, 5.4, 0, 0, SnapKindNearest, 0, 5},
        {"ellipse intersection", crossedBy(ellipse, 0), cross, 0.3, 5.3, 0, 0, SnapKindIntersection, 0, 5},
        {"spline end", one(spline), end, 10.3, 0.3, 0, 0, SnapKindEndPoint, 10, 0},
        {"spline nearest", one(spline), near, 0, 4.5, 0, 0, SnapKindNearest, 0, 4},
        {"spline intersection", crossedBy(spline, 0), cross, 0.3, 4.3, 0, 0, SnapKindIntersection, 0, 4},
        {"block child end", one(reference), end, 10.3, 0.3, 0, 0, SnapKindEndPoint, 10, 0},
        {"block child nearest", one(reference), near, 3, 0.5, 0, 0, SnapKindNearest, 3, 0},
        {"block child perpendicular", one(reference), perp, 3, 0.5, 3, 8, SnapKindPerpendicular, 3, 0},
        {"block child intersection", crossedBy(reference, 3), cross, 3.3, 0.3, 0, 0, SnapKindIntersection, 3, 0},
        {"image corner", one(image), end, 22.3, 12.3, 0, 0, SnapKindEndPoint, 22, 12},
        {"point", one(point), end, 3.3, 2.3, 0, 0, SnapKindEndPoint, 3, 2},
    };
}

} // namespace

TEST(SnapKeepsZ, EveryKindOnEveryClassTakesTheHeightOfWhatItFinds)
{
    const ViewContext view = planView(4.0f);
    for (const SnapRow& row : rows()) {
        SCOPED_TRACE(row.name);
        const Entities entities = row.make();
        SnapInfo snap;
        snap.beginPass(row.mode, row.baseX, row.baseY);
        // Set after beginPass, so that the pass starts from this height whatever beginPass does
        // with z.
        snap.z = -7; // what an earlier pass left
        // Four pixels to a unit about (128, 128), with screen y running down: cursor (10.5, 0.3)
        // becomes pixel (170, 127).
        const int px = static_cast<int>(std::lround(128 + row.cursorX * 4));
        const int py = static_cast<int>(std::lround(128 - row.cursorY * 4));
        for (const auto& entity : entities) {
            entity->shown = true;
            entity->snapPoint(DuringACommand, false, px, py, snap, view, true);
        }
        // A wrong kind ends the whole test here, so later rows are not run.
        ASSERT_EQ(snap.kind, row.kind);
        // 0.05 units is a fifth of a pixel at this scale; the height has to agree to 1e-9.
        EXPECT_NEAR(snap.x, row.x, 0.05);
        EXPECT_NEAR(snap.y, row.y, 0.05);
        EXPECT_NEAR(snap.z, Z, 1e-9);
    }
}

// Two lines at different heights crossing: the crossing takes the height of
// the one nearer the cursor.
TEST(SnapKeepsZ, ACrossingOfTwoHeightsTakesTheNearerLines)
{
    const ViewContext view = planView(4.0f);
    // Only the sign is used. The lines cross at pixel (140, 128). Positive puts the cursor at
    // (144, 127), 1 pixel off the low line and 4 off the upright one; negative at (141, 124), 4
    // off the low line and 1 off the upright.
    for (const double offset : {0.5, -0.5}) {
        SnapInfo snap;
        snap.beginPass(SnapModeIntersection, 0, 0);
        const auto low = line(-10, 0, 10, 0, 100.0);
        const auto high = line(3, -10, 3, 10, 130.0);
        // Nearer the low line (below the crossing, along it) or nearer the high one.
        const int px = 128 + (offset > 0 ? 12 + 4 : 12 + 1);
        const int py = 128 - (offset > 0 ? 1 : 4);
        // Low goes first both times, so a rule by which the first or the last entity wins could
        // satisfy only one of the two cases.
        for (const auto& entity : {low, high}) {
            entity->shown = true;
            entity->snapPoint(DuringACommand, false, px, py, snap, view, true);
        }
        ASSERT_EQ(snap.kind, SnapKindIntersection);
        // Compared exactly: one line's own height, not a mean such as 115.
        EXPECT_EQ(snap.z, offset > 0 ? 100.0 : 130.0);
    }
}
