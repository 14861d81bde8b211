/*
 * Tests joining lines and arcs to a picked polyline. The pick travels through
 * appState().tempEntity and the other edges through the model's selection, so both must be set
 * before a join is called. On success tempEntity points to the new entity and the old ones are
 * marked erased; a refused join must leave the entities as they were.
 */
#include "geometry_edit_fixture.h"

#include "app_state.h"
#include "polyline_join.h"

#include <cmath>

namespace {

class PolylineJoinTest : public GeometryEditTest {
protected:
    // tempEntity is application-wide and points into this fixture's drawing, so it is cleared
    // first; otherwise it could outlast the entity it names.
    void TearDown() override
    {
        appState().tempEntity = nullptr;
        GeometryEditTest::TearDown();
    }
    void pick(mmObject& p) { appState().tempEntity = &p; }
    void select(std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids)
            space().selection.add(id);
    }
};

TEST_F(PolylineJoinTest, PolylineAndTwoLinesBecomeOneWithOneUndoStep)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    p.color = 0x00ff00;
    mmLine& a = line(10, 0, 10, 10);
    // Drawn from (0, 10) to (10, 10), so the chain enters it at its end point and has to walk it
    // backwards to finish at (0, 10).
    mmLine& b = line(0, 10, 10, 10);
    pick(p);
    select({a.id, b.id});
    sink.events.clear();
    ASSERT_TRUE(joinToPolyline(view));

    const mmObject* n = appState().tempEntity;
    ASSERT_NE(n, &p);
    ASSERT_EQ(n->typeCode, EntityTypePolyline);
    EXPECT_EQ(n->id, 3);
    EXPECT_EQ(space().nextId, 4);
    expectPoints(*n, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(static_cast<const mmPolyline*>(n)->bulges, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(n->color, 0x00ff00);
    EXPECT_TRUE(p.erased);
    EXPECT_TRUE(a.erased);
    EXPECT_TRUE(b.erased);
    EXPECT_EQ(FindEntity(space(), 3), n);
    // Pins the exact order of events, including the second one for the picked polyline (id 0),
    // with the new entity added last.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"-0", "-1", "-2", "-0", "+3"}));

    ASSERT_TRUE(drawing.undo.undo(space(), nullptr, 0.0f));
    EXPECT_FALSE(FindEntity(space(), 0)->erased);
    EXPECT_FALSE(FindEntity(space(), 1)->erased);
    EXPECT_FALSE(FindEntity(space(), 2)->erased);
    EXPECT_TRUE(FindEntity(space(), 3)->erased);
}

// The third entity does touch the picked polyline, yet the join is refused as a whole, so no part
// of it may have been carried out.
TEST_F(PolylineJoinTest, NothingIsErasedWhenTheFirstChainMissesThePickedPolyline)
{
    mmLine& other = line(50, 50, 60, 50); // lower id, never reaches P
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    mmLine& a = line(10, 0, 10, 10);
    pick(p);
    select({other.id, a.id});
    const std::size_t count = space().entities.size();
    EXPECT_FALSE(joinToPolyline(view));
    EXPECT_FALSE(p.erased);
    EXPECT_FALSE(other.erased);
    EXPECT_FALSE(a.erased);
    EXPECT_EQ(space().entities.size(), count);
    EXPECT_FALSE(drawing.undo.canUndo());
}

TEST_F(PolylineJoinTest, ArcEdgesBecomeBulgesAlongTheChain)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    // A half circle from (10,0) to (20,0) over the top, entered at (10,0):
    // the chain runs clockwise.
    mmArc& top = arc(15, 0, 5, 0, 180);
    // An arc met at its start point (20,0), counter-clockwise down to (25,-5).
    mmArc& down = arc(20, -5, 5, 0, 90);
    pick(p);
    select({top.id, down.id});
    ASSERT_TRUE(joinToPolyline(view));
    const auto& n = static_cast<const mmPolyline&>(*appState().tempEntity);
    expectPoints(n, {{0, 0}, {10, 0}, {20, 0}, {25, -5}}, 1e-9);
    ASSERT_EQ(n.bulges.size(), 4u);
    EXPECT_EQ(n.bulges[0], 0.0);
    EXPECT_NEAR(n.bulges[1], -1.0, 1e-9);
    // The arc's 90 degree end is (20, 0) and its 0 degree end is (25, -5). The chain enters at the
    // former and runs clockwise through a quarter turn, which gives -tan(22.5°), about -0.414.
    EXPECT_NEAR(n.bulges[2], -std::tan(M_PI / 8.0), 1e-9);
    EXPECT_EQ(n.bulges[3], 0.0);
}

TEST_F(PolylineJoinTest, ThreeDPolylineJoinsIntoAThreeDPolylineKeepingZ)
{
    mm3DPolyline& p = polyline3D({mmPoint(0, 0, 1), mmPoint(10, 0, 2)});
    mmLine& a = line(10, 0, 10, 10);
    a.vertices[1].z = 5.0;
    pick(p);
    select({a.id});
    EXPECT_FALSE(joinToPolyline(view)); // the 2D join leaves a 3D polyline alone
    // Uses the same pick and selection as the failed 2D call, so that call must have left both
    // usable.
    ASSERT_TRUE(joinTo3DPolyline(view));
    const mmObject& n = *appState().tempEntity;
    EXPECT_EQ(n.typeCode, EntityType3DPolyline);
    expectPoints(n, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(n.vertices[0].z, 1.0);
    EXPECT_EQ(n.vertices[2].z, 5.0);
}

TEST_F(PolylineJoinTest, RefusedPolylineChangesNothing)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    // The line touches the polyline's end at (10, 0) and would join, so the refusal comes from
    // this flag.
    p.extensionCreated = true;
    mmLine& a = line(10, 0, 10, 10);
    pick(p);
    select({a.id});
    EXPECT_FALSE(joinToPolyline(view));
    EXPECT_FALSE(a.erased);
    EXPECT_FALSE(p.erased);
}

} // namespace
