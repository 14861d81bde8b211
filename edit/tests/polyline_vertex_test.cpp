/*
 * Checks adding and removing a vertex at a picked point, on polylines, a spline and an unsuitable
 * entity. Each test builds its entity through the shared fixture, calls the edit directly and then
 * reads vertices, bulges or curve points back from the same object, because the edits work in
 * place.
 */
#include "geometry_edit_fixture.h"

#include "polyline_vertex.h"

namespace {

using PolylineVertexTest = GeometryEditTest;

const std::vector<mmPoint> Square = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)};

TEST_F(PolylineVertexTest, AddInsertsTheNearestPointWithAStraightSegment)
{
    mmPolyline& open = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    // Emptied after the polyline is made, so the event check below covers the edit alone.
    sink.events.clear();
    ASSERT_TRUE(addPolylineVertex(open, mmPoint(5, 1, 0)));
    expectPoints(open, {{0, 0}, {5, 0}, {10, 0}}, 1e-5);
    EXPECT_EQ(open.bulges, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"~0"}));

    mmPolyline& closed = polyline(Square, true);
    // The nearest segment is the closing one from (0,10) back to (0,0), so the new vertex goes to
    // the end of the list, not between two stored neighbours.
    ASSERT_TRUE(addPolylineVertex(closed, mmPoint(-1, 5, 0)));
    expectPoints(closed, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, 1e-5);
}

struct RemoveCase {
    mmPoint at;
    std::vector<std::pair<double, double>> result;
};

TEST_F(PolylineVertexTest, RemoveTakesTheNearerEndOfTheNearestSegment)
{
    // For (0.5, 8) the closing side x = 0 is nearest and its end (0,10) is closer than (0,0), so
    // the fourth vertex goes.
    const std::vector<RemoveCase> cases = {
        {mmPoint(0.5, 8, 0), {{0, 0}, {10, 0}, {10, 10}}},
        {mmPoint(0.5, 2, 0), {{10, 0}, {10, 10}, {0, 10}}},
        {mmPoint(9, 1, 0), {{0, 0}, {10, 10}, {0, 10}}},
        {mmPoint(4, -1, 0), {{10, 0}, {10, 10}, {0, 10}}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        mmPolyline& square = polyline(Square, true);
        ASSERT_TRUE(removePolylineVertex(square, c.at));
        expectPoints(square, c.result);
        EXPECT_EQ(square.bulges.size(), 3u);
    }
}

TEST_F(PolylineVertexTest, RefusedPolylinesAndOtherTypesStay)
{
    mmPolyline& refused = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    // This flag alone makes both edits refuse a polyline they would otherwise accept.
    refused.extensionCreated = true;
    mmLine& l = line(0, 0, 10, 0);
    EXPECT_FALSE(addPolylineVertex(refused, mmPoint(5, 0, 0)));
    EXPECT_FALSE(removePolylineVertex(refused, mmPoint(0, 0, 0)));
    EXPECT_FALSE(addPolylineVertex(l, mmPoint(5, 0, 0)));
    EXPECT_EQ(refused.vertices.count, 2);
}

TEST_F(PolylineVertexTest, SplineGetsOneMoreControlPointAndKeepsItsShape)
{
    mmSpline& s = spline({mmPoint(0, 0, 0), mmPoint(3, 2, 0), mmPoint(6, 0, 0), mmPoint(10, 1, 0)});
    const int controls = s.controlPointCount();
    float before[mmSpline::TessellationPoints][3];
    // Copied first, since the insertion changes s itself.
    std::copy(&s.curvePoints[0][0], &s.curvePoints[0][0] + 3 * mmSpline::TessellationPoints, &before[0][0]);
    ASSERT_TRUE(addSplineVertex(s, mmPoint(4, 1, 0)));
    EXPECT_EQ(s.controlPointCount(), controls + 1);
    for (int i = 0; i < mmSpline::TessellationPoints; ++i) {
        EXPECT_NEAR(s.curvePoints[i][0], before[i][0], 1e-2);
        EXPECT_NEAR(s.curvePoints[i][1], before[i][1], 1e-2);
    }
}

} // namespace
