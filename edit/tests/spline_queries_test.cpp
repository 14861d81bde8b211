/*
 * Checks the queries that work on a selected spline: the normal at the input point, the length,
 * and the points and pieces where two selected entities cross. A test adds its entities, selects
 * them in the view, runs one query and then looks for new entities in the drawing space by type
 * code. The results are added beside the sources, so the counts include the entities the test
 * itself put in.
 */
#include "selection_edit_fixture.h"

#include "pooled_entity.h"
#include "spline.h"
#include "spline_queries.h"

#include <cmath>

namespace {

using selection_edit::expectLine;
using selection_edit::SelectionEditTest;

class SplineQueryTest : public SelectionEditTest {
protected:
    // A one-span cubic through the four control points.
    EntityHandle<mmSpline> addSpline(std::initializer_list<mmPoint> points)
    {
        auto spline = makePooledEntity<mmSpline>();
        spline->order = 4;
        // Four zeros and four ones clamp the curve to its first and last control points, which
        // makes it a plain cubic Bezier over 0 to 1.
        spline->knots = {0, 0, 0, 0, 1, 1, 1, 1};
        // Control points are stored flat as x, y, z, and z is set to 0 whatever the given point
        // holds.
        for (const mmPoint& p : points) {
            spline->controlPoints.push_back(static_cast<float>(p.x));
            spline->controlPoints.push_back(static_cast<float>(p.y));
            spline->controlPoints.push_back(0.0f);
        }
        spline->addPoint(*points.begin());
        spline->addPoint(*(points.end() - 1));
        spline->layerId = 6;
        spline->shown = true;
        spline->tessellate();
        spline->updateGrips();
        spline->updateExtent();
        spline->id = space().nextEntityId();
        AddEntity(space(), spline);
        return spline;
    }

    std::vector<const mmObject*> ofType(int typeCode)
    {
        // The pointers are borrowed from the space and keep its order, so results come out in the
        // order they were added. Erased entities are not filtered out.
        std::vector<const mmObject*> out;
        for (const EntityPtr& e : space().entities)
            if (e->typeCode == typeCode)
                out.push_back(e.get());
        return out;
    }
};

TEST_F(SplineQueryTest, NormalStartsAtTheNearestCurvePointAndIsFiveLong)
{
    auto spline = addSpline({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
    select(*spline);
    view_.inputPoint = mmPoint(4.5, 3, 0);

    ASSERT_TRUE(addSplineNormal(view_));

    const auto lines = ofType(EntityTypeLine);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->vertices.count, 2);
    EXPECT_NEAR(lines[0]->vertices[0].x, 4.5, 1e-3);
    EXPECT_NEAR(lines[0]->vertices[0].y, 0.0, 1e-3);
    EXPECT_NEAR(lines[0]->vertices[1].x, 4.5, 1e-3);
    // The absolute value accepts a normal on either side of the curve.
    EXPECT_NEAR(std::fabs(lines[0]->vertices[1].y), 5.0, 1e-3);
    EXPECT_EQ(lines[0]->layerId, 6);
    EXPECT_NE(lines[0]->id, spline->id);
}

TEST_F(SplineQueryTest, NormalAndLengthNeedASplineFirst)
{
    auto line = addLine(0, 0, 1, 0);
    select(*line);
    EXPECT_FALSE(addSplineNormal(view_));
    EXPECT_FALSE(selectedSplineLength(view_).has_value());
    EXPECT_EQ(space().entities.size(), 1u);
}

TEST_F(SplineQueryTest, LengthOfAStraightSpline)
{
    // Evenly spaced control points on one line give x = 9t, so the length is 9.
    auto spline = addSpline({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
    select(*spline);
    const std::optional<double> length = selectedSplineLength(view_);
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(*length, 9.0, 1e-3);
}

TEST_F(SplineQueryTest, ALineCrossingTwiceGivesTwoPointsAndTwoPieces)
{
    auto arch = addSpline({{0, 0, 0}, {3, 6, 0}, {6, 6, 0}, {9, 0, 0}});
    auto line = addLine(-1, 2, 10, 2);
    select(*arch);
    select(*line);

    EXPECT_EQ(markSplineIntersections(view_), 2);

    const auto points = ofType(EntityTypePoint);
    ASSERT_EQ(points.size(), 2u);
    for (const mmObject* p : points) {
        EXPECT_NEAR(p->vertices[0].y, 2.0, 1e-2);
        EXPECT_EQ(p->layerId, 6);
    }
    // The arch is x = 9t, y = 18t(1 - t). At y = 2 that gives t of about 0.127 and 0.873, so x is
    // about 1.15 and 7.85, one on each side of the middle.
    EXPECT_LT(points[0]->vertices[0].x, 4.5);
    EXPECT_GT(points[1]->vertices[0].x, 4.5);
    EXPECT_EQ(ofType(EntityTypeSpline).size(), 3u); // the arch and two pieces
}

TEST_F(SplineQueryTest, TwoSplinesCrossingTwiceGiveTwoPoints)
{
    auto arch = addSpline({{0, 0, 0}, {3, 6, 0}, {6, 6, 0}, {9, 0, 0}});
    auto dip = addSpline({{0, 4, 0}, {3, -2, 0}, {6, -2, 0}, {9, 4, 0}});
    select(*arch);
    select(*dip);

    // The dip is y = 4 - 18t(1 - t), so it meets the arch at y = 2, at the same two x values as
    // the line above. Two splines get points but no pieces.
    EXPECT_EQ(markSplineIntersections(view_), 2);
    EXPECT_EQ(ofType(EntityTypePoint).size(), 2u);
    EXPECT_EQ(ofType(EntityTypeSpline).size(), 2u);
}

TEST_F(SplineQueryTest, OtherPairsAddNothing)
{
    auto arch = addSpline({{0, 0, 0}, {3, 6, 0}, {6, 6, 0}, {9, 0, 0}});
    auto circle = addCircle(4.5, 0, 3);
    select(*arch);
    select(*circle);
    EXPECT_EQ(markSplineIntersections(view_), 0);
    EXPECT_EQ(space().entities.size(), 2u);
}

} // namespace
