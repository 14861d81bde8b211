/*
 * Checks how extendEntity lengthens one end of a curve up to the nearest boundary, in place. The
 * boundaries are the ids in the view's command parameters, and the pick point decides which end
 * moves. Each test builds its entities with the inherited builders, names all of them as
 * boundaries, calls extendEntity with a pick and compares vertices, angles or the message. Refused
 * calls return false and are checked to leave the curve alone or to record no undo step.
 */
#include "geometry_edit_fixture.h"

#include "extend.h"

#include <cmath>
#include <functional>

namespace {

// The builders are protected in the base and made public here for the lambdas in BoundaryCase.
// Those are written inside a test class derived from this one, and C++ does not let them reach
// protected members through an ExtendTest reference.
class ExtendTest : public GeometryEditTest {
public:
    using GeometryEditTest::arc;
    using GeometryEditTest::circle;
    using GeometryEditTest::ellipse;
    using GeometryEditTest::line;
    using GeometryEditTest::polyline;
    using GeometryEditTest::spline;

protected:
    void allAreBoundaries()
    {
        // The old ids are dropped first, as the entities may have been replaced since. The curve
        // to be extended is in the list as well, so the tests also cover a curve that is among its
        // own boundaries.
        view.commandParams.ids.clear();
        for (const auto& e : space().entities)
            view.commandParams.ids.push_back(e->id);
    }
};

TEST_F(ExtendTest, PolylineEndMovesOntoTheLineInPlaceWithUndoAndEvent)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(5, 0, 0)});
    line(10, -5, 10, 5);
    allAreBoundaries();
    // Clears what building the entities may have fired, so one modification is all that may remain
    // below.
    sink.events.clear();
    const std::size_t count = space().entities.size();
    ASSERT_TRUE(extendEntity(view, p, mmPoint(4, 0, 0)));
    expectPoints(p, {{0, 0}, {10, 0}});
    EXPECT_EQ(p.vertices[1].z, 0.0);
    EXPECT_EQ(space().entities.size(), count);
    // Id 0 is the polyline, added first. A single modification, with no creation or deletion,
    // shows that the entity was edited and not replaced.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"~0"}));
    // The stored extent has to follow the moved vertex, from 5 to 10.
    EXPECT_NEAR(p.extent.maxX, 10.0, 1e-12);

    ASSERT_TRUE(drawing.undo.undo(space(), nullptr, 0.0f));
    expectPoints(*FindEntity(space(), p.id), {{0, 0}, {5, 0}});
}

// One row of the table: a polyline, the lines that bound it, a pick and the expected vertices. An
// empty result also means that extendEntity returns false.
struct ExtendCase {
    const char* name;
    std::vector<mmPoint> polyline;
    std::vector<std::pair<mmPoint, mmPoint>> boundaries;
    mmPoint pick;
    std::vector<std::pair<double, double>> result; // empty: unchanged
};

TEST_F(ExtendTest, CasesTable)
{
    const std::vector<mmPoint> four = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(20, 0, 0), mmPoint(30, 0, 0)};
    // One boundary beyond either end, so the result shows which end the pick chose.
    const std::vector<std::pair<mmPoint, mmPoint>> bothSides = {{mmPoint(-5, -1, 0), mmPoint(-5, 1, 0)},
                                                                 {mmPoint(35, -1, 0), mmPoint(35, 1, 0)}};
    // Picks at 14 and 16 lie at 0.4 and 0.6 of the segment from 10 to 20, on either side of its
    // middle. The farther boundary, x = 20, is listed before x = 8, so taking the first hit would
    // fail. A reach of 99 lengths of 1 stops short of x = 102, and a line starting 0.015 off the
    // path still stops the end. The crossing at 9.95 lies before the end at 10, so x = 30 is used.
    const std::vector<ExtendCase> cases = {
        {"first half of a two-vertex polyline moves the start",
         {mmPoint(0, 0, 0), mmPoint(5, 0, 0)},
         {{mmPoint(-3, -1, 0), mmPoint(-3, 1, 0)}},
         mmPoint(1, 0, 0),
         {{-3, 0}, {5, 0}}},
        {"middle segment at 0.4 moves the start", four, bothSides, mmPoint(14, 0, 0), {{-5, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"middle segment at 0.6 moves the end", four, bothSides, mmPoint(16, 0, 0), {{0, 0}, {10, 0}, {20, 0}, {35, 0}}},
        {"the nearer of two boundaries wins",
         {mmPoint(0, 0, 0), mmPoint(5, 0, 0)},
         {{mmPoint(20, -1, 0), mmPoint(20, 1, 0)}, {mmPoint(8, -1, 0), mmPoint(8, 1, 0)}},
         mmPoint(4, 0, 0),
         {{0, 0}, {8, 0}}},
        {"a boundary beyond 99 end-segment lengths is out of reach",
         {mmPoint(0, 0, 0), mmPoint(1, 0, 0)},
         {{mmPoint(102, -1, 0), mmPoint(102, 1, 0)}},
         mmPoint(0.9, 0, 0),
         {}},
        // The end never moves back along its own segment.
        {"a crossing on the end segment itself is not used",
         {mmPoint(0, 0, 0), mmPoint(10, 0, 0)},
         {{mmPoint(9.95, -1, 0), mmPoint(9.95, 1, 0)}, {mmPoint(30, -1, 0), mmPoint(30, 1, 0)}},
         mmPoint(9, 0, 0),
         {{0, 0}, {30, 0}}},
        {"a boundary stopping just short still counts",
         {mmPoint(0, 0, 0), mmPoint(5, 0, 0)},
         {{mmPoint(10, 0.015, 0), mmPoint(10, 2.015, 0)}},
         mmPoint(4, 0, 0),
         {{0, 0}, {10, 0}}},
        {"a parallel boundary never stops it",
         {mmPoint(0, 0, 0), mmPoint(5, 0, 0)},
         {{mmPoint(6, 1, 0), mmPoint(20, 1, 0)}},
         mmPoint(4, 0, 0),
         {}},
    };
    for (const ExtendCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(c.polyline);
        for (const auto& [a, b] : c.boundaries)
            line(a.x, a.y, b.x, b.y);
        allAreBoundaries();
        // A copy of the coordinates, as p itself is what may change.
        const auto before = xy(p);
        EXPECT_EQ(extendEntity(view, p, c.pick), !c.result.empty());
        if (c.result.empty())
            EXPECT_EQ(xy(p), before);
        else
            expectPoints(p, c.result, 1e-9);
    }
}

// The function adds the boundaries to the drawing of the fixture it is handed; end is where the
// second vertex of the polyline must land.
struct BoundaryCase {
    const char* name;
    std::function<void(ExtendTest&)> boundaries;
    std::pair<double, double> end;
};

TEST_F(ExtendTest, EveryBoundaryKindStopsTheEndOnItsCurve)
{
    // The end travels along y = 0 from x = 10. Round shapes about (30, 0) with radius or half axis
    // 5 are met at x = 25 first. The two arc rows describe the same left half, once as 90 to 270
    // and once as -270 to -90, so angles have to be compared modulo a full turn.
    const std::vector<BoundaryCase> cases = {
        {"arc", [](ExtendTest& t) { t.arc(30, 0, 5, 90, 270); }, {25, 0}},
        {"arc with negative angles", [](ExtendTest& t) { t.arc(30, 0, 5, -270, -90); }, {25, 0}},
        {"circle", [](ExtendTest& t) { t.circle(30, 0, 5); }, {25, 0}},
        {"ellipse", [](ExtendTest& t) { t.ellipse(30, 0, 5, 2); }, {25, 0}},
        {"elliptical arc, its far half only",
         [](ExtendTest& t) {
             // From -90 to 90 only the right half exists. The near crossing at x = 25 is on the
             // missing half, which leaves 35.
             mmEllipse& e = t.ellipse(30, 0, 5, 2);
             e.startAngle = -90.0;
             e.endAngle = 90.0;
             // The builder computed grips and extent for the full ellipse, so they are refreshed
             // after the change of angles.
             e.updateGrips();
             e.updateExtent();
         },
         {35, 0}},
        {"turned ellipse",
         [](ExtendTest& t) {
             mmEllipse& e = t.ellipse(30, 0, 5, 2);
             // The axis points at 45 degrees and is not of unit length. A point at distance d
             // along y = 0 has d^2/2 for both squared components in the ellipse's frame, which
             // gives d of about 2.626 and an end near x = 27.374.
             e.majorAxis = mmPoint(1, 1, 0);
             e.updateGrips();
             e.updateExtent();
         },
         // (x - 30, 0) in the ellipse's frame: x'^2 (1/50 + 1/8) = 1.
         {30 - 1.0 / std::sqrt(1.0 / 50.0 + 1.0 / 8.0), 0}},
        {"spline", [](ExtendTest& t) { t.spline({mmPoint(40, -6, 0), mmPoint(40, -2, 0), mmPoint(40, 2, 0), mmPoint(40, 6, 0)}); },
         {40, 0}},
        // The half circle reaches x = 55; its chord at x = 50 is no boundary.
        {"polyline arc segment",
         [](ExtendTest& t) { t.polyline({mmPoint(50, -5, 0), mmPoint(50, 5, 0)}, false, {1.0, 0.0}); }, {55, 0}},
        {"the nearest of an arc, a spline and a polyline far off",
         [](ExtendTest& t) {
             // Added from farthest to nearest, at 80, 40 and 25, so the winner has to be chosen by
             // distance across kinds and not by order.
             t.polyline({mmPoint(80, -5, 0), mmPoint(80, 5, 0)});
             t.spline({mmPoint(40, -6, 0), mmPoint(40, -2, 0), mmPoint(40, 2, 0), mmPoint(40, 6, 0)});
             t.arc(30, 0, 5, 90, 270);
         },
         {25, 0}},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
        c.boundaries(*this);
        allAreBoundaries();
        ASSERT_TRUE(extendEntity(view, p, mmPoint(9, 0, 0)));
        expectPoints(p, {{0, 0}, c.end}, 1e-6);
    }
}

TEST_F(ExtendTest, ArcEndGoesOnRoundItsCircle)
{
    // A quarter circle about (5, 0) from (0, 0) down to (5, -5), carried on
    // to the line x = 10: a half circle.
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(5, -5, 0)}, false, {std::tan(M_PI / 8.0), 0.0});
    // The circle has radius 5 about (5, 0), so this line only touches it, at (10, 0). A touching
    // point has to count as a crossing.
    line(10, -10, 10, 10);
    allAreBoundaries();
    ASSERT_TRUE(extendEntity(view, p, mmPoint(4.5, -4.9, 0)));
    expectPoints(p, {{0, 0}, {10, 0}}, 1e-6);
    ASSERT_EQ(p.bulges.size(), 2u);
    // A bulge is the tangent of a quarter of the sweep: tan(22.5) for the quarter circle at first,
    // tan(45) = 1 for the half circle now. Moving the vertex alone would have changed the shape of
    // the arc.
    EXPECT_NEAR(p.bulges[0], 1.0, 1e-6);
}

TEST_F(ExtendTest, ArcsAndEllipticalArcsGoOnRoundTheirCurveToTheBoundary)
{
    struct Row {
        const char* name;
        bool elliptical;
        double start, end; // degrees: angles, or the ellipse's parameters
        mmPoint pick;
        double newStart, newEnd;
    };
    // Circle or ellipse about (0, 0), radius 10 or half axes 10 and 5; the
    // boundary is the line x = -5, met at the angle or parameter 120 (top)
    // and 240 (bottom).
    const Row rows[] = {
        {"arc end", false, 0, 90, mmPoint(0, 10, 0), 0, 120},
        {"arc start", false, 270, 360, mmPoint(0, -10, 0), 240, 360},
        {"elliptical arc end", true, 0, 90, mmPoint(0, 5, 0), 0, 120},
        {"elliptical arc start", true, 270, 359, mmPoint(0, -5, 0), 240, 359},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        drawing.reset();
        mmObject* curve = nullptr;
        if (row.elliptical) {
            mmEllipse& e = ellipse(0, 0, 10, 5);
            e.startAngle = row.start;
            e.endAngle = row.end;
            e.updateGrips();
            e.updateExtent();
            curve = &e;
        } else {
            curve = &arc(0, 0, 10, row.start, row.end);
        }
        line(-5, -20, -5, 20);
        allAreBoundaries();
        ASSERT_TRUE(extendEntity(view, *curve, row.pick));
        const double start = row.elliptical ? static_cast<mmEllipse*>(curve)->startAngle
                                            : static_cast<mmArc*>(curve)->startAngle;
        const double end = row.elliptical ? static_cast<mmEllipse*>(curve)->endAngle
                                          : static_cast<mmArc*>(curve)->endAngle;
        // Brings the angle into 0 to 360 first, so a start stored as -120 equals 240.
        EXPECT_NEAR(std::fmod(start + 360.0, 360.0), std::fmod(row.newStart + 360.0, 360.0), 1e-6);
        // Compares the sweep and not the end itself, so an end of 360 may also be stored as 0: 0 -
        // 240 + 720 = 480, which is 120 modulo 360. Adding 720 keeps the value positive.
        EXPECT_NEAR(std::fmod(end - start + 720.0, 360.0), std::fmod(row.newEnd - row.newStart + 720.0, 360.0),
                    1e-6);
    }
}

TEST_F(ExtendTest, KindsNeverExtendedAreNamed)
{
    mmCircle& c = circle(0, 0, 5);
    // The builder makes a full ellipse from 0 to 360. It has no open end, unlike the elliptical
    // arcs of the test above, which are extended.
    mmEllipse& whole = ellipse(0, 20, 5, 2);
    line(10, -5, 10, 50);
    allAreBoundaries();
    for (mmObject* e : {static_cast<mmObject*>(&c), static_cast<mmObject*>(&whole)}) {
        std::wstring message;
        EXPECT_FALSE(extendEntity(view, *e, e->vertices[0], &message));
        EXPECT_EQ(message, std::wstring(L"Error: ") + (e == &c ? L"CIRCLE" : L"ELLIPSE") +
                               L" objects cannot be extended!");
    }
}

TEST_F(ExtendTest, LineAndThreeDPolylineAreExtendedInPlace)
{
    mmLine& l = line(0, 0, 5, 0);
    // The heights 1 and 7 differ so that the treatment of z shows.
    mm3DPolyline& p = polyline3D({mmPoint(0, 2, 1), mmPoint(5, 2, 7)});
    line(10, -5, 10, 5);
    allAreBoundaries();
    ASSERT_TRUE(extendEntity(view, l, mmPoint(4, 0, 0)));
    expectPoints(l, {{0, 0}, {10, 0}});
    ASSERT_TRUE(extendEntity(view, p, mmPoint(4, 2, 0)));
    expectPoints(p, {{0, 2}, {10, 2}});
    // The moved end keeps its own height. Carrying on the slope of 6 over 5 units would have given
    // 13.
    EXPECT_EQ(p.vertices[1].z, 7.0);
    EXPECT_EQ(p.id, 1);
}

TEST_F(ExtendTest, ClosedPolylineIsExtendedAtItsFirstVertexOnly)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, true);
    line(-5, -5, -5, 20);
    // This line runs along the closing segment from (10, 10) to (0, 0), and it meets segment 0
    // exactly at vertex 0. Neither contact may be taken as a place to extend to: the later
    // extension passes it and stops at x = -5.
    line(20, 20, -20, -20);
    allAreBoundaries();
    // Near the end of the closing segment: the appended copy of vertex 0.
    EXPECT_FALSE(extendEntity(view, p, mmPoint(1, 1, 0)));
    // Three vertices as before: the appended copy must not stay behind after the refusal.
    expectPoints(p, {{0, 0}, {10, 0}, {10, 10}});
    // Near the start: vertex 0 moves back along segment 0's prolongation.
    ASSERT_TRUE(extendEntity(view, p, mmPoint(1, 0, 0)));
    expectPoints(p, {{-5, 0}, {10, 0}, {10, 10}});
}

TEST_F(ExtendTest, RefusedEntityStaysAndNothingIsRecorded)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(5, 0, 0)});
    // Geometry and pick are those of the first test, which succeeds, so this flag alone causes the
    // refusal.
    p.extensionCreated = true;
    line(10, -5, 10, 5);
    allAreBoundaries();
    EXPECT_FALSE(extendEntity(view, p, mmPoint(4, 0, 0)));
    EXPECT_FALSE(drawing.undo.canUndo());
}

} // namespace
