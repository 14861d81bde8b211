#include "geometry_edit_fixture.h"

#include "break_entity.h"
#include "replacement_undo.h"

namespace {

using BreakTest = GeometryEditTest;

struct BreakCase {
    const char* name;
    std::vector<mmPoint> polyline;
    bool closed;
    mmPoint at;
    std::vector<std::pair<double, double>> first;
    std::vector<std::pair<double, double>> second;
};

TEST_F(BreakTest, PolylineCasesTable)
{
    const mmPoint A(0, 0, 0), B(10, 0, 0), C(10, 10, 0), D(0, 10, 0);
    const std::vector<BreakCase> cases = {
        {"open, on the second segment", {A, B, C}, false, mmPoint(10, 4, 0), {{0, 0}, {10, 0}, {10, 4}},
         {{10, 4}, {10, 10}}},
        {"off the polyline: its projection", {A, B, C}, false, mmPoint(12, 4, 0), {{0, 0}, {10, 0}, {10, 4}},
         {{10, 4}, {10, 10}}},
        {"beyond the end: a piece of zero length", {A, B}, false, mmPoint(15, 0, 0), {{0, 0}, {10, 0}},
         {{10, 0}, {10, 0}}},
        {"closed, on C-D", {A, B, C, D}, true, mmPoint(4, 10, 0), {{0, 0}, {10, 0}, {10, 10}, {4, 10}},
         {{4, 10}, {0, 10}, {0, 0}}},
        {"closed, on the closing segment", {A, B, C, D}, true, mmPoint(0, 3, 0),
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 3}}, {{0, 3}, {0, 0}}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(c.polyline, c.closed);
        const std::size_t before = space().entities.size();
        EditOutcome outcome;
        ASSERT_TRUE(breakEntity(view, p, c.at, &outcome));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), 2u);
        expectPoints(*added[0], c.first, 1e-5);
        expectPoints(*added[1], c.second, 1e-5);
        for (mmObject* piece : added) {
            EXPECT_FALSE(static_cast<mmPolyline*>(piece)->closed);
            EXPECT_EQ(static_cast<mmPolyline*>(piece)->bulges.size(), static_cast<std::size_t>(piece->vertices.count));
        }
        EXPECT_FALSE(p.erased);
        EXPECT_EQ(p.vertices.count, static_cast<int>(c.polyline.size()));
    }
}

TEST_F(BreakTest, PiecesReplaceThePolylineInOneUndoStepWithTheirEvents)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)});
    sink.events.clear();
    EditOutcome outcome;
    ASSERT_TRUE(breakEntity(view, p, mmPoint(10, 4, 0), &outcome));
    eraseReplacedEntity(view, p, outcome.createdIds);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+1", "+2", "-0", "-0"}));
    EXPECT_TRUE(p.erased);
    ASSERT_TRUE(drawing.undo.undo(space(), nullptr, 0.0f));
    EXPECT_FALSE(FindEntity(space(), 0)->erased);
    EXPECT_TRUE(FindEntity(space(), 1)->erased);
    EXPECT_TRUE(FindEntity(space(), 2)->erased);
}

TEST_F(BreakTest, ArcSegmentKeepsItsBulgeOnTheFirstPiece)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(20, 0, 0)}, false, {0.0, 0.4, 0.0});
    EditOutcome outcome;
    ASSERT_TRUE(breakEntity(view, p, mmPoint(15, 0, 0), &outcome));
    const auto& first = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[0]));
    const auto& second = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[1]));
    EXPECT_EQ(first.bulges, (std::vector<double>{0.0, 0.4, 0.0}));
    EXPECT_EQ(second.bulges, (std::vector<double>{0.0, 0.0}));
}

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
    sink.events.clear();
    EXPECT_FALSE(breakEntity(view, refused, mmPoint(5, 0, 0)));
    EXPECT_FALSE(breakEntity(view, c, mmPoint(5, 0, 0)));
    EXPECT_FALSE(breakEntity(view, single, mmPoint(5, 0, 0)));
    EXPECT_TRUE(sink.events.empty());
}

} // namespace
