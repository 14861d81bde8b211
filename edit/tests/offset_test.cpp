/*
 * Tests offsetEntity by building source entities in the fixture's drawing, offsetting them, and
 * comparing the geometry that comes out. The usual path is source, distance and side point in,
 * then an EditOutcome whose createdIds lead through FindEntity to the new entity. Straight and
 * bulged polylines are compared vertex by vertex against worked tables, while splines and the
 * ellipse are sampled along a CurveChain and measured against the source curve. The last test
 * covers input that must add nothing to the drawing.
 */
#include "geometry_edit_fixture.h"

#include "offset.h"
#include "offset_curves.h"
#include "point_entity.h"
#include "pooled_entity.h"
#include "spline_spans.h"
#include "trim_curves.h"

#include <algorithm>
#include <cmath>

namespace {

using OffsetTest = GeometryEditTest;

// A positive distance is used as it stands and the side point only picks the side. The rows with
// -1.0 take the distance from the side point instead: (4, 3) lies 3 above the segment on y = 0 and
// 6 from the one on x = 10, so the nearer value, 3, applies and the corner lands on (7, 3).
struct OffsetCase {
    const char* name;
    std::vector<mmPoint> polyline;
    bool closed;
    double distance;
    mmPoint side;
    std::vector<std::pair<double, double>> result;
};

TEST_F(OffsetTest, PolylineCasesTable)
{
    // Only the last row uses this: r2 * r2 / 2 is 1, so the corner is expected at x = 11, one unit
    // out from both segments and therefore sqrt 2 from (10, 0).
    const double r2 = std::sqrt(2.0);
    const std::vector<OffsetCase> cases = {
        {"corner, side point inside", {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, false, 1.0,
         mmPoint(4, 3, 0), {{0, 1}, {9, 1}, {9, 10}}},
        {"through a point at distance 3", {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, false, -1.0,
         mmPoint(4, 3, 0), {{0, 3}, {7, 3}, {7, 10}}},
        {"corner, side point outside", {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, false, 1.0,
         mmPoint(5, -2, 0), {{0, -1}, {11, -1}, {11, 10}}},
        {"collinear middle vertex moves along the normal", {mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(10, 0, 0)},
         false, 2.0, mmPoint(3, 1, 0), {{0, 2}, {5, 2}, {10, 2}}},
        {"side point on the segment's line counts as left", {mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, false, 1.0,
         mmPoint(20, 0, 0), {{0, 1}, {10, 1}}},
        {"ends that meet are mitred together",
         {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0), mmPoint(0, 0, 0)}, false, 1.0,
         mmPoint(5, 5, 0), {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
        {"closed: both ends mitred with the closing segment",
         {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)}, true, 1.0, mmPoint(5, 5, 0),
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        // A zero-length segment and a segment turning straight back give
        // no corner: those vertices move by the plain normal.
        {"zero-length segment", {mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(5, 0, 0), mmPoint(10, 0, 0)}, false,
         1.0, mmPoint(2, 1, 0), {{0, 1}, {5, 1}, {5, 1}, {10, 1}}},
        {"straight back", {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(4, 0, 0)}, false, 1.0, mmPoint(2, 1, 0),
         {{0, 1}, {10, 1}, {4, -1}}},
        {"right-angle corner moves sqrt 2 away", {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, -10, 0)}, false,
         1.0, mmPoint(5, 1, 0), {{0, 1}, {10 + r2 * r2 / 2, 1}, {11, -10}}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(c.polyline, c.closed);
        // Taken before the call so that the comparison further down can show that the source keeps
        // its vertices.
        const auto before = xy(p);
        EditOutcome outcome;
        EXPECT_TRUE(offsetEntity(view, p, c.distance, c.side, &outcome));
        // This has to be an ASSERT, because the next line indexes createdIds[0]. In a loop it also
        // ends the whole test, so later rows are not run after such a failure.
        ASSERT_EQ(outcome.createdIds.size(), 1u);
        const auto& copy = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[0]));
        expectPoints(copy, c.result, 1e-5);
        // A zero-length segment has no direction, and dividing by its length would show up here as
        // NaN or infinity. The height must stay exactly 0, as in the source rows.
        for (int i = 0; i < copy.vertices.count; ++i) {
            EXPECT_TRUE(std::isfinite(copy.vertices[i].x) && std::isfinite(copy.vertices[i].y));
            EXPECT_EQ(copy.vertices[i].z, 0.0);
        }
        EXPECT_EQ(copy.closed, c.closed);
        // One bulge per vertex is expected even though these rows are all straight, so the two
        // arrays stay parallel.
        EXPECT_EQ(copy.bulges.size(), c.polyline.size());
        EXPECT_EQ(xy(p), before);
        EXPECT_FALSE(copy.selected);
    }
}

// A bulge is the tangent of a quarter of the arc's sweep, so a half circle has tan(45°) = 1. The
// centre is (5, 0) and the radius grows from 5 to 6, which puts the ends at -1 and 11. The sweep
// is unchanged, and so is the bulge.
TEST_F(OffsetTest, ArcSegmentKeepsItsDirectionWithANewBulge)
{
    // A half circle below the chord (0,0)-(10,0), offset outwards by 1.
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, false, {1.0, 0.0});
    EditOutcome outcome;
    ASSERT_TRUE(offsetEntity(view, p, 1.0, mmPoint(5, -7, 0), &outcome));
    const auto& copy = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[0]));
    expectPoints(copy, {{-1, 0}, {11, 0}}, 1e-9);
    ASSERT_EQ(copy.bulges.size(), 2u);
    EXPECT_NEAR(copy.bulges[0], 1.0, 1e-9);

    // The mirrored case: a negative bulge runs clockwise and puts the half circle above the chord,
    // so (5, 7) is now the outer side. The end points match the first case and only the sign of
    // the bulge differs.
    mmPolyline& cw = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, false, {-1.0, 0.0});
    EditOutcome second;
    ASSERT_TRUE(offsetEntity(view, cw, 1.0, mmPoint(5, 7, 0), &second));
    const auto& cwCopy = static_cast<const mmPolyline&>(*FindEntity(space(), second.createdIds[0]));
    expectPoints(cwCopy, {{-1, 0}, {11, 0}}, 1e-9);
    EXPECT_NEAR(cwCopy.bulges[0], -1.0, 1e-9);
}

// Entry i of either bulge list belongs to the segment that starts at vertex i. The result lists
// have their own lengths, since an arc that drops out takes a vertex with it: the collapsing
// corner goes from four vertices to three.
struct BulgedOffsetCase {
    const char* name;
    std::vector<mmPoint> polyline;
    std::vector<double> bulges;
    bool closed;
    double distance;
    mmPoint side;
    std::vector<std::pair<double, double>> vertices;
    std::vector<double> resultBulges;
};

// Arc segments stay concentric arcs and meet their neighbours where the
// offsets cross.
TEST_F(OffsetTest, ArcSegmentsStayConcentricAndMeetTheirNeighbours)
{
    const double q = std::tan(M_PI / 8.0); // a quarter turn
    // Roots for where an offset line crosses an offset circle. Example: the half circle about (15,
    // 0) shrinks from radius 5 to 4 and the line rises to y = 1, so they meet at x = 15 - sqrt(16
    // - 1). The others follow alike from 36 - 1, 81 - 1 and 121 - 1.
    const double s15 = std::sqrt(15.0), s35 = std::sqrt(35.0), s80 = std::sqrt(80.0), s120 = std::sqrt(120.0);
    // With q on its second segment this is a quarter arc of radius 5 about (10, 5), tangent to
    // both lines. Tangent joints remain tangent after the offset, so the bulge q survives as long
    // as the radius stays positive.
    const std::vector<mmPoint> corner = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(15, 5, 0), mmPoint(15, 15, 0)};
    const std::vector<mmPoint> step = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(20, 0, 0)};
    // The bulge on the second segment makes this a quarter disc of radius 10 about the origin. Its
    // arc meets the straight sides at right angles, so the offset trims or extends the arc and its
    // bulge changes: inside, each end loses asin(1/9) of the quarter turn.
    const std::vector<mmPoint> pie = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(0, 10, 0)};
    // With bulges on the second and the closing segment the ends become half circles of radius 5
    // about (10, 5) and (0, 5). The closing segment's bulge sits at the last vertex.
    const std::vector<mmPoint> slot = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)};
    const std::vector<BulgedOffsetCase> cases = {
        {"rounded corner, inside", corner, {0, q, 0, 0}, false, 2.0, mmPoint(8, 3, 0),
         {{0, 2}, {10, 2}, {13, 5}, {13, 15}}, {0, q, 0, 0}},
        {"rounded corner, outside", corner, {0, q, 0, 0}, false, 2.0, mmPoint(8, -3, 0),
         {{0, -2}, {10, -2}, {17, 5}, {17, 15}}, {0, q, 0, 0}},
        {"rounded corner, through a point 2 outside the arc", corner, {0, q, 0, 0}, false, -1.0,
         mmPoint(10 + 7 * std::cos(-M_PI / 4), 5 + 7 * std::sin(-M_PI / 4), 0), {{0, -2}, {10, -2}, {17, 5}, {17, 15}},
         {0, q, 0, 0}},
        // The radius 5 would become -1: the arc drops out and the lines meet.
        {"rounded corner, the arc collapses", corner, {0, q, 0, 0}, false, 6.0, mmPoint(8, 3, 0),
         {{0, 6}, {9, 6}, {9, 15}}, {0, 0, 0}},
        // A half circle leaving a line at a right angle: the offset line
        // runs on to the offset circle.
        {"line into a half circle, left", step, {0, 1, 0}, false, 1.0, mmPoint(5, 3, 0),
         {{0, 1}, {15 - s15, 1}, {19, 0}}, {0, std::tan((M_PI + std::asin(0.25)) / 4), 0}},
        {"line into a half circle, right", step, {0, 1, 0}, false, 1.0, mmPoint(5, -3, 0),
         {{0, -1}, {15 - s35, -1}, {21, 0}}, {0, std::tan((M_PI - std::asin(1.0 / 6.0)) / 4), 0}},
        {"closed quarter disc, inside", pie, {0, q, 0}, true, 1.0, mmPoint(3, 3, 0), {{1, 1}, {s80, 1}, {1, s80}},
         {0, std::tan((M_PI / 2 - 2 * std::asin(1.0 / 9.0)) / 4), 0}},
        {"closed quarter disc, outside", pie, {0, q, 0}, true, 1.0, mmPoint(-3, -3, 0),
         {{-1, -1}, {s120, -1}, {-1, s120}}, {0, std::tan((M_PI / 2 + 2 * std::asin(1.0 / 11.0)) / 4), 0}},
        // A closed slot keeps both half circles, the closing one too.
        {"closed slot, inside", slot, {0, 1, 0, 1}, true, 2.0, mmPoint(5, 5, 0), {{0, 2}, {10, 2}, {10, 8}, {0, 8}},
         {0, 1, 0, 1}},
        {"closed slot, outside", slot, {0, 1, 0, 1}, true, 2.0, mmPoint(5, -4, 0),
         {{0, -2}, {10, -2}, {10, 12}, {0, 12}}, {0, 1, 0, 1}},
        {"clockwise half circle, outside", {mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, {-1, 0}, false, 1.0,
         mmPoint(5, 7, 0), {{-1, 0}, {11, 0}}, {-1, 0}},
    };
    for (const BulgedOffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(c.polyline, c.closed, c.bulges);
        EditOutcome outcome;
        EXPECT_TRUE(offsetEntity(view, p, c.distance, c.side, &outcome));
        ASSERT_EQ(outcome.createdIds.size(), 1u);
        const auto& copy = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[0]));
        expectPoints(copy, c.vertices, 1e-9);
        // The sizes must agree before the loop, which indexes both lists by the expected length.
        ASSERT_EQ(copy.bulges.size(), c.resultBulges.size());
        for (std::size_t i = 0; i < c.resultBulges.size(); ++i)
            EXPECT_NEAR(copy.bulges[i], c.resultBulges[i], 1e-9) << "bulge " << i;
        EXPECT_EQ(copy.closed, c.closed);
    }
}

TEST_F(OffsetTest, ThreeDPolylineGivesAFlatPolyline)
{
    mm3DPolyline& p = polyline3D({mmPoint(0, 0, 5), mmPoint(10, 0, 7)});
    EditOutcome outcome;
    // False is returned here although a copy is created, so the return value cannot be read as
    // success or failure. The created ids tell whether something was added.
    EXPECT_FALSE(offsetEntity(view, p, 2.0, mmPoint(5, 1, 0), &outcome));
    ASSERT_EQ(outcome.createdIds.size(), 1u);
    const mmObject& copy = *FindEntity(space(), outcome.createdIds[0]);
    EXPECT_EQ(copy.typeCode, EntityTypePolyline);
    expectPoints(copy, {{0, 2}, {10, 2}});
    // Flat at the height where the source starts.
    EXPECT_EQ(copy.vertices[0].z, 5.0);
    EXPECT_EQ(copy.vertices[1].z, 5.0);
}

// The largest and smallest distance from the offset spline's curve to the
// source curve, over fine steps along every knot span.
std::pair<double, double> distanceRange(const mmSpline& offset, const mmSpline& source)
{
    // The source is const, so the preparation for cuts is done on a local copy and the drawing's
    // spline stays as it is.
    mmSpline cubic;
    cubic.assign(source);
    EXPECT_TRUE(prepareSplineForCuts(cubic));
    CurveChain from, to;
    EXPECT_TRUE(entityChain(offset, from));
    EXPECT_TRUE(entityChain(cubic, to));
    // Starting values beyond any real distance, so the first sample replaces both.
    double lo = 1e300, hi = 0.0;
    // Takes 2001 samples at equal fractions of the offset curve's length, both ends included. The
    // measurement goes one way, from the offset to its nearest point on the source, and ignores z.
    for (int i = 0; i <= 2000; ++i) {
        const mmPoint p = from.pointAt(from.length() * i / 2000.0);
        const mmPoint q = to.pointAt(to.nearestPosition(p));
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

// The expected distance is held apart from the one passed in because they differ when the side
// point sets it: the last row passes -1.0 and expects 3.0.
struct SplineOffsetCase {
    const char* name;
    std::vector<mmPoint> fit;
    double distance;
    mmPoint side;
    double expected;    // the distance the copy keeps
    mmPoint onTheSide;  // a source point and ...
    double sideSign;    // ... which way (y) the copy lies from it
};

TEST_F(OffsetTest, SplineKeepsTheDistanceAlongTheWholeCurveOnTheSidePointsSide)
{
    const std::vector<SplineOffsetCase> cases = {
        {"sharp apex of three fit points, outside", {mmPoint(0, 0, 0), mmPoint(5, 8, 0), mmPoint(10, 0, 0)}, 2.0,
         mmPoint(5, 12, 0), 2.0, mmPoint(5, 8, 0), 1.0},
        {"sharp apex of three fit points, inside", {mmPoint(0, 0, 0), mmPoint(5, 8, 0), mmPoint(10, 0, 0)}, 0.5,
         mmPoint(5, 2, 0), 0.5, mmPoint(5, 8, 0), -1.0},
        {"wave of four fit points", {mmPoint(0, 0, 0), mmPoint(10, 5, 0), mmPoint(20, 0, 0), mmPoint(30, 5, 0)}, 2.0,
         mmPoint(10, 0, 0), 2.0, mmPoint(10, 5, 0), -1.0},
        {"through a point 3 below a straight spline", {mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(10, 0, 0)}, -1.0,
         mmPoint(5, -3, 0), 3.0, mmPoint(5, 0, 0), -1.0},
    };
    for (const SplineOffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmSpline& s = spline(c.fit);
        EditOutcome outcome;
        offsetEntity(view, s, c.distance, c.side, &outcome);
        ASSERT_EQ(outcome.createdIds.size(), 1u);
        const auto& copy = static_cast<const mmSpline&>(*FindEntity(space(), outcome.createdIds[0]));
        // Checking both extremes is what proves a constant distance: a curve that cuts a corner
        // lowers lo, and one that swings wide raises hi.
        const auto [lo, hi] = distanceRange(copy, s);
        EXPECT_NEAR(lo, c.expected, kOffsetTolerance);
        EXPECT_NEAR(hi, c.expected, kOffsetTolerance);
        // The copy lies on the side point's side.
        CurveChain chain;
        ASSERT_TRUE(entityChain(copy, chain));
        // The distances above carry no sign, so a copy on the wrong side would pass them. For the
        // straight spline the nearest copy point to (5, 0) is (5, -3), and (-3 - 0) * -1 = 3 is
        // positive as required.
        const mmPoint near = chain.pointAt(chain.nearestPosition(c.onTheSide));
        EXPECT_GT((near.y - c.onTheSide.y) * c.sideSign, 0.0);
    }
}

TEST_F(OffsetTest, LineCircleArcAndEllipseAreOffsetTowardsTheSidePoint)
{
    mmLine& l = line(0, 0, 10, 0);
    mmCircle& c = circle(0, 0, 5);
    mmArc& a = arc(0, 0, 5, 90, 180);
    mmEllipse& e = ellipse(0, 0, 10, 5);
    // Gives null when nothing was created, so the callers' ASSERT_TRUE stops the test before the
    // pointer is used.
    auto offsetOne = [&](mmObject& entity, double distance, const mmPoint& side) -> mmObject* {
        EditOutcome outcome;
        offsetEntity(view, entity, distance, side, &outcome);
        EXPECT_EQ(outcome.createdIds.size(), 1u);
        return outcome.createdIds.empty() ? nullptr : FindEntity(space(), outcome.createdIds[0]);
    };
    mmObject* up = offsetOne(l, 2.0, mmPoint(5, 1, 0));
    ASSERT_TRUE(up);
    expectPoints(*up, {{0, 2}, {10, 2}});
    // The same line is offset a second time, which also relies on the first offset having left it
    // in place. The distance 3 comes from the side point.
    mmObject* down = offsetOne(l, -1.0, mmPoint(5, -3, 0));
    ASSERT_TRUE(down);
    expectPoints(*down, {{0, -3}, {10, -3}});

    // The radii follow from where the side point lies: (9, 0) is outside radius 5 and gives 5 + 2,
    // (1, 0) is inside and gives 5 - 2. The row with -1.0 passes through (0, 1), which is 1 from
    // the centre.
    const struct {
        mmObject* source;
        double distance;
        mmPoint side;
        double radius;
    } rounds[] = {{&c, 2.0, mmPoint(9, 0, 0), 7.0}, {&c, 2.0, mmPoint(1, 0, 0), 3.0}, {&c, -1.0, mmPoint(0, 1, 0), 1.0},
                  {&a, 1.0, mmPoint(-9, 9, 0), 6.0}};
    for (const auto& r : rounds) {
        mmObject* copy = offsetOne(*r.source, r.distance, r.side);
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->typeCode, r.source->typeCode);
        // The type was asserted just above, and the cast depends on it: arc and circle are
        // separate classes here, each read through its own radius.
        const double radius = copy->typeCode == EntityTypeArc ? static_cast<mmArc*>(copy)->radius
                                                                : static_cast<mmCircle*>(copy)->radius;
        EXPECT_NEAR(radius, r.radius, 1e-9);
        EXPECT_NEAR(copy->vertices[0].x, 0.0, 1e-12);
        if (copy->typeCode == EntityTypeArc) {
            EXPECT_NEAR(static_cast<mmArc*>(copy)->startAngle, 90.0, 1e-9);
            EXPECT_NEAR(static_cast<mmArc*>(copy)->endAngle, 180.0, 1e-9);
        }
    }

    // An ellipse's offset is no ellipse: a spline 1 outside it all round.
    mmObject* ring = offsetOne(e, 1.0, mmPoint(12, 0, 0));
    ASSERT_TRUE(ring);
    ASSERT_EQ(ring->typeCode, EntityTypeSpline);
    CurveChain chain;
    ASSERT_TRUE(entityChain(*ring, chain));
    // Finds the nearest ellipse point by brute force, about 14.4 million distances in all.
    // Neighbouring ellipse samples are at most about 0.0031 apart, so missing the true nearest
    // point by half of that adds only around 0.000001 to a distance of 1.
    for (int i = 0; i <= 720; ++i) {
        const mmPoint p = chain.pointAt(chain.length() * i / 720.0);
        double best = 1e300;
        for (int k = 0; k < 20000; ++k) {
            const double t = 2.0 * M_PI * k / 20000.0;
            best = std::min(best, std::hypot(p.x - 10 * std::cos(t), p.y - 5 * std::sin(t)));
        }
        EXPECT_NEAR(best, 1.0, kOffsetTolerance) << "at " << p.x << "," << p.y;
    }
}

TEST_F(OffsetTest, RefusedAndUntakenEntitiesAddNothing)
{
    mmCircle& c = circle(0, 0, 3);
    auto point = makePooledEntity<mmPointObj>();
    point->addPoint(mmPoint(1, 1, 0));
    mmObject& dot = add(point);
    mmPolyline& refused = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    // This polyline has two proper vertices, so the flag alone makes the difference to the ones
    // offset above. The other refused polyline has a single vertex and thus no segment.
    refused.extensionCreated = true;
    mmPolyline& single = polyline({mmPoint(0, 0, 0)});
    // Counted after the setup is complete, so that the comparison at the end sees only what the
    // offset calls add.
    const std::size_t count = space().entities.size();
    for (mmObject* e : std::vector<mmObject*>{&refused, &single})
        EXPECT_FALSE(offsetEntity(view, *e, 1.0, mmPoint(1, 1, 0)));
    // A radius that would reach zero, and a kind OFFSET does not take: a
    // message each.
    EditOutcome inside;
    // The side point is inside the circle, so the new radius would be 3 - 3 = 0. Only the presence
    // of a message is checked, not its wording.
    offsetEntity(view, c, 3.0, mmPoint(1, 0, 0), &inside);
    EXPECT_FALSE(inside.message.empty());
    EditOutcome untaken;
    offsetEntity(view, dot, 1.0, mmPoint(3, 3, 0), &untaken);
    EXPECT_FALSE(untaken.message.empty());
    EXPECT_EQ(space().entities.size(), count);
}

} // namespace
