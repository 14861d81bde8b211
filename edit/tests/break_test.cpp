/*
 * Tests splitting an entity in two at the point on it nearest to a picked point. The fixture
 * supplies the drawing, the view, builders for the source entities and a sink that records change
 * events as strings such as "+1". breakEntity adds the two pieces and reports their ids, or a
 * message on refusal, through EditOutcome, while the source stays live. Erasing the source is a
 * second step: eraseReplacedEntity takes the created ids, and one undo then has to reverse both
 * steps together.
 */
#include "geometry_edit_fixture.h"

#include "break_entity.h"
#include "replacement_undo.h"

#include <cmath>

namespace {

using BreakTest = GeometryEditTest;

// One row of the straight-segment table: a source polyline, the picked point, and the expected XY
// vertices of both pieces, in order from the source's first vertex.
struct BreakCase {
    const char* name;
    std::vector<mmPoint> polyline;
    bool closed;
    mmPoint at;
    std::vector<std::pair<double, double>> first;
    std::vector<std::pair<double, double>> second;
};

// A closed source still gives two pieces, because its start vertex A also stays a cut. Picking
// (4,10) on C-D gives A-B-C-(4,10) and (4,10)-D-A, so the second piece has to repeat A as its last
// vertex.
TEST_F(BreakTest, PolylineCasesTable)
{
    const mmPoint A(0, 0, 0), B(10, 0, 0), C(10, 10, 0), D(0, 10, 0);
    const std::vector<BreakCase> cases = {
        {"open, on the second segment", {A, B, C}, false, mmPoint(10, 4, 0), {{0, 0}, {10, 0}, {10, 4}},
         {{10, 4}, {10, 10}}},
        {"off the polyline: its projection", {A, B, C}, false, mmPoint(12, 4, 0), {{0, 0}, {10, 0}, {10, 4}},
         {{10, 4}, {10, 10}}},
        {"closed, on C-D", {A, B, C, D}, true, mmPoint(4, 10, 0), {{0, 0}, {10, 0}, {10, 10}, {4, 10}},
         {{4, 10}, {0, 10}, {0, 0}}},
        {"closed, on the closing segment", {A, B, C, D}, true, mmPoint(0, 3, 0),
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 3}}, {{0, 3}, {0, 0}}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(c.polyline, c.closed);
        // Counted after the source is added, so that addedSince returns the pieces without it.
        const std::size_t before = space().entities.size();
        EditOutcome outcome;
        ASSERT_TRUE(breakEntity(view, p, c.at, &outcome));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), 2u);
        expectPoints(*added[0], c.first, 1e-5);
        expectPoints(*added[1], c.second, 1e-5);
        // The pieces must be open even when the source was closed, and must carry one bulge per
        // vertex although the source was given none here.
        for (mmObject* piece : added) {
            EXPECT_FALSE(static_cast<mmPolyline*>(piece)->closed);
            EXPECT_EQ(static_cast<mmPolyline*>(piece)->bulges.size(), static_cast<std::size_t>(piece->vertices.count));
        }
        // The break leaves its source unerased and with its vertex count unchanged; replacing it
        // is up to the caller.
        EXPECT_FALSE(p.erased);
        EXPECT_EQ(p.vertices.count, static_cast<int>(c.polyline.size()));
    }
}

TEST_F(BreakTest, PiecesReplaceThePolylineInOneUndoStepWithTheirEvents)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)});
    // Drops what building the polyline announced, so that the exact comparison below sees the
    // break and the erase alone.
    sink.events.clear();
    EditOutcome outcome;
    ASSERT_TRUE(breakEntity(view, p, mmPoint(10, 4, 0), &outcome));
    eraseReplacedEntity(view, p, outcome.createdIds);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+1", "+2", "-0", "-0"}));
    EXPECT_TRUE(p.erased);
    ASSERT_TRUE(drawing.undo.undo(space(), nullptr, 0.0f));
    // Looked up by id and not through p, because the check is about the entity the space holds
    // under id 0 after the undo.
    EXPECT_FALSE(FindEntity(space(), 0)->erased);
    EXPECT_TRUE(FindEntity(space(), 1)->erased);
    EXPECT_TRUE(FindEntity(space(), 2)->erased);
}

// As BreakCase, with bulges. A bulge is the tangent of a quarter of the arc's angle, positive for
// counterclockwise, and belongs to the segment that starts at its vertex, so the last one of an
// open polyline is 0.
struct ArcBreakCase {
    const char* name;
    std::vector<mmPoint> polyline;
    std::vector<double> bulges;
    mmPoint at;
    std::vector<std::pair<double, double>> first;
    std::vector<double> firstBulges;
    std::vector<std::pair<double, double>> second;
    std::vector<double> secondBulges;
};

TEST_F(BreakTest, ArcSegmentIsBrokenOnTheArcWithTheBulgesOfItsParts)
{
    // A quarter circle spans 90 degrees, so its bulge is tan(22.5 degrees), about 0.414.
    const double quarter = std::tan(M_PI / 8.0);
    // Bulge 0.4 spans 4*atan(0.4). Half of that arc spans 2*atan(0.4), and a quarter of this angle
    // is atan(0.4)/2, which gives about 0.193.
    const double half04 = std::tan(std::atan(0.4) / 2.0);
    const std::vector<ArcBreakCase> cases = {
        // A radius-5 half circle below its chord: two radius-5 quarters.
        {"half circle at its middle", {mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, {1.0, 0.0}, mmPoint(5, -3, 0),
         {{0, 0}, {5, -5}}, {quarter, 0.0}, {{5, -5}, {10, 0}}, {quarter, 0.0}},
        // A point on the chord goes to the arc's middle, 2 below it.
        {"point on the chord", {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(20, 0, 0)}, {0.0, 0.4, 0.0},
         mmPoint(15, 0, 0), {{0, 0}, {10, 0}, {15, -2}}, {0.0, half04, 0.0}, {{15, -2}, {20, 0}}, {half04, 0.0}},
        {"clockwise arc", {mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, {-1.0, 0.0}, mmPoint(5, 4, 0),
         {{0, 0}, {5, 5}}, {-quarter, 0.0}, {{5, 5}, {10, 0}}, {-quarter, 0.0}},
    };
    for (const ArcBreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(c.polyline, false, c.bulges);
        EditOutcome outcome;
        ASSERT_TRUE(breakEntity(view, p, c.at, &outcome));
        ASSERT_EQ(outcome.createdIds.size(), 2u);
        const auto& first = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[0]));
        const auto& second = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[1]));
        expectPoints(first, c.first, 1e-6);
        expectPoints(second, c.second, 1e-6);
        // The sizes are asserted first because the loops below index the pieces' bulges by the
        // expected count.
        ASSERT_EQ(first.bulges.size(), c.firstBulges.size());
        ASSERT_EQ(second.bulges.size(), c.secondBulges.size());
        for (std::size_t i = 0; i < c.firstBulges.size(); ++i)
            EXPECT_NEAR(first.bulges[i], c.firstBulges[i], 1e-9);
        for (std::size_t i = 0; i < c.secondBulges.size(); ++i)
            EXPECT_NEAR(second.bulges[i], c.secondBulges[i], 1e-9);
    }
}

// Both picks lie beyond an end, so their nearest points are the end vertices (10,0) and (0,0),
// where one piece would have no length. The refusal must leave a message and no ids.
TEST_F(BreakTest, PointAtAnOpenEndBreaksNothingAndSaysSo)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    for (const mmPoint& at : {mmPoint(15, 0, 0), mmPoint(-1, 0, 0)}) {
        EditOutcome outcome;
        EXPECT_FALSE(breakEntity(view, p, at, &outcome));
        EXPECT_TRUE(outcome.createdIds.empty());
        EXPECT_FALSE(outcome.message.empty());
    }
}

TEST_F(BreakTest, SplineOfThreeFitPointsSplitsAsItsCubic)
{
    mmSpline& s = spline({mmPoint(0, 0, 0), mmPoint(5, 5, 0), mmPoint(10, 0, 0)});
    // Makes sure the row really covers the lower order that three fit points give, before the
    // split is judged.
    ASSERT_EQ(s.order, 3);
    EditOutcome outcome;
    // The fit points are symmetric about x = 5 and the pick lies on that axis, so the break is
    // expected at x = 5.
    ASSERT_TRUE(breakEntity(view, s, mmPoint(5, 6, 0), &outcome));
    ASSERT_EQ(outcome.createdIds.size(), 2u);
    const auto& first = static_cast<const mmSpline&>(*FindEntity(space(), outcome.createdIds[0]));
    const auto& second = static_cast<const mmSpline&>(*FindEntity(space(), outcome.createdIds[1]));
    const int last = mmSpline::TessellationPoints - 1;
    EXPECT_NEAR(first.curvePoints[0][0], 0.0, 1e-4);
    EXPECT_NEAR(first.curvePoints[0][1], 0.0, 1e-4);
    // The break point comes from a nearest-point search and gets a looser tolerance than the outer
    // ends, which must stay where they were.
    EXPECT_NEAR(first.curvePoints[last][0], 5.0, 1e-3);
    EXPECT_NEAR(first.curvePoints[last][0], second.curvePoints[0][0], 1e-4);
    EXPECT_NEAR(first.curvePoints[last][1], second.curvePoints[0][1], 1e-4);
    EXPECT_NEAR(second.curvePoints[last][0], 10.0, 1e-4);
    EXPECT_NEAR(second.curvePoints[last][1], 0.0, 1e-4);
}

// The pick has z = 0, yet the pieces meet at z = 3: the nearest point is found in plan, at 3/10 of
// the segment, and z is interpolated there. A nearest point measured in space would lie at x =
// 1.5.
TEST_F(BreakTest, ThreeDPolylinePiecesAreThreeDWithInterpolatedZ)
{
    mm3DPolyline& p = polyline3D({mmPoint(0, 0, 0), mmPoint(10, 0, 10)});
    EditOutcome outcome;
    ASSERT_TRUE(breakEntity(view, p, mmPoint(3, 0, 0), &outcome));
    ASSERT_EQ(outcome.createdIds.size(), 2u);
    const mmObject& first = *FindEntity(space(), outcome.createdIds[0]);
    const mmObject& second = *FindEntity(space(), outcome.createdIds[1]);
    EXPECT_EQ(first.typeCode, EntityType3DPolyline);
    EXPECT_EQ(second.typeCode, EntityType3DPolyline);
    EXPECT_NEAR(first.vertices[1].z, 3.0, 1e-5);
    EXPECT_NEAR(second.vertices[0].z, 3.0, 1e-5);
    EXPECT_NEAR(second.vertices[1].z, 10.0, 1e-9);
}

// The exact break position is not checked here, just that the outer ends stay at x = 0 and x = 10
// and that the two curves share the point between them.
TEST_F(BreakTest, SplineSplitsIntoTwoMeetingAtTheNearestPoint)
{
    mmSpline& s = spline({mmPoint(0, 0, 0), mmPoint(3, 2, 0), mmPoint(6, 0, 0), mmPoint(10, 1, 0)});
    EditOutcome outcome;
    ASSERT_TRUE(breakEntity(view, s, mmPoint(6, -1, 0), &outcome));
    ASSERT_EQ(outcome.createdIds.size(), 2u);
    const auto& first = static_cast<const mmSpline&>(*FindEntity(space(), outcome.createdIds[0]));
    const auto& second = static_cast<const mmSpline&>(*FindEntity(space(), outcome.createdIds[1]));
    const int last = mmSpline::TessellationPoints - 1;
    EXPECT_NEAR(first.curvePoints[0][0], 0.0, 1e-3);
    EXPECT_NEAR(first.curvePoints[last][0], second.curvePoints[0][0], 1e-3);
    EXPECT_NEAR(first.curvePoints[last][1], second.curvePoints[0][1], 1e-3);
    EXPECT_NEAR(second.curvePoints[last][0], 10.0, 1e-3);
}

TEST_F(BreakTest, RefusedOrOtherEntitiesAddNothing)
{
    mmPolyline& refused = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    refused.extensionCreated = true;
    mmCircle& c = circle(0, 0, 5);
    mmPolyline& single = polyline({mmPoint(0, 0, 0)});
    // Cleared after the three sources are built, so that an empty list afterwards shows that none
    // of the refused breaks announced anything.
    sink.events.clear();
    EXPECT_FALSE(breakEntity(view, refused, mmPoint(5, 0, 0)));
    EXPECT_FALSE(breakEntity(view, c, mmPoint(5, 0, 0)));
    EXPECT_FALSE(breakEntity(view, single, mmPoint(5, 0, 0)));
    EXPECT_TRUE(sink.events.empty());
}

} // namespace
