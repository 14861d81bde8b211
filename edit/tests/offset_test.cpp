#include "geometry_edit_fixture.h"

#include "offset.h"

#include <cmath>

namespace {

using OffsetTest = GeometryEditTest;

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
        const auto before = xy(p);
        EditOutcome outcome;
        EXPECT_TRUE(offsetEntity(view, p, c.distance, c.side, &outcome));
        ASSERT_EQ(outcome.createdIds.size(), 1u);
        const auto& copy = static_cast<const mmPolyline&>(*FindEntity(space(), outcome.createdIds[0]));
        expectPoints(copy, c.result, 1e-5);
        for (int i = 0; i < copy.vertices.count; ++i) {
            EXPECT_TRUE(std::isfinite(copy.vertices[i].x) && std::isfinite(copy.vertices[i].y));
            EXPECT_EQ(copy.vertices[i].z, 0.0);
        }
        EXPECT_EQ(copy.closed, c.closed);
        EXPECT_EQ(copy.bulges.size(), c.polyline.size());
        EXPECT_EQ(xy(p), before);
        EXPECT_FALSE(copy.selected);
    }
}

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

    mmPolyline& cw = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, false, {-1.0, 0.0});
    EditOutcome second;
    ASSERT_TRUE(offsetEntity(view, cw, 1.0, mmPoint(5, 7, 0), &second));
    const auto& cwCopy = static_cast<const mmPolyline&>(*FindEntity(space(), second.createdIds[0]));
    expectPoints(cwCopy, {{-1, 0}, {11, 0}}, 1e-9);
    EXPECT_NEAR(cwCopy.bulges[0], -1.0, 1e-9);
}

TEST_F(OffsetTest, ThreeDPolylineGivesAFlatPolyline)
{
    mm3DPolyline& p = polyline3D({mmPoint(0, 0, 5), mmPoint(10, 0, 7)});
    EditOutcome outcome;
    EXPECT_FALSE(offsetEntity(view, p, 2.0, mmPoint(5, 1, 0), &outcome));
    ASSERT_EQ(outcome.createdIds.size(), 1u);
    const mmObject& copy = *FindEntity(space(), outcome.createdIds[0]);
    EXPECT_EQ(copy.typeCode, EntityTypePolyline);
    expectPoints(copy, {{0, 2}, {10, 2}});
    EXPECT_EQ(copy.vertices[1].z, 0.0);
}

TEST_F(OffsetTest, SplineGoesLeftOfItsDirectionAndThroughTakesTheSide)
{
    mmSpline& s = spline({mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(10, 0, 0)});
    EditOutcome left;
    offsetEntity(view, s, 2.0, mmPoint(5, -9, 0), &left);
    ASSERT_EQ(left.createdIds.size(), 1u);
    const auto& a = static_cast<const mmSpline&>(*FindEntity(space(), left.createdIds[0]));
    for (int i = 0; i < mmSpline::TessellationPoints; i += 33)
        EXPECT_NEAR(a.curvePoints[i][1], 2.0, 1e-3);
    EXPECT_EQ(a.vertices.count, s.vertices.count);
    EXPECT_NEAR(a.vertices[1].y, 2.0, 1e-3);

    EditOutcome through;
    offsetEntity(view, s, -1.0, mmPoint(5, -3, 0), &through);
    ASSERT_EQ(through.createdIds.size(), 1u);
    const auto& b = static_cast<const mmSpline&>(*FindEntity(space(), through.createdIds[0]));
    for (int i = 0; i < mmSpline::TessellationPoints; i += 33)
        EXPECT_NEAR(b.curvePoints[i][1], -3.0, 1e-3);
}

TEST_F(OffsetTest, OtherTypesAndRefusedEntitiesAddNothing)
{
    mmLine& l = line(0, 0, 10, 0);
    mmCircle& c = circle(0, 0, 3);
    mmArc& a = arc(0, 0, 3, 0, 90);
    mmPolyline& refused = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    refused.extensionCreated = true;
    mmPolyline& single = polyline({mmPoint(0, 0, 0)});
    const std::size_t count = space().entities.size();
    for (mmObject* e : std::vector<mmObject*>{&l, &c, &a, &refused, &single})
        EXPECT_FALSE(offsetEntity(view, *e, 1.0, mmPoint(1, 1, 0)));
    EXPECT_EQ(space().entities.size(), count);
}

} // namespace
