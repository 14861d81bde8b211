#include "polyline3d.h"

#include "entity_factory.h"
#include "frame_services.h"
#include "gl_view.h"
#include "plan_view.h"
#include "polyline_builders.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// (0, 0, 0), (10, 0, 10), (20, 0, 10) with a half circle on its second
// segment, which lies in the plane z = 0.
mm3DPolyline slope()
{
    mm3DPolyline polyline = make3DPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 10), mmPoint(20, 0, 10)}, {0, 1, 0});
    polyline.id = 21;
    return polyline;
}

} // namespace

TEST(Polyline3D, ConstructorState)
{
    mm3DPolyline polyline;
    EXPECT_EQ(polyline.typeCode, EntityType3DPolyline);
    EXPECT_EQ(polyline.lineWeight, 1);
    EXPECT_EQ(polyline.lineWeightSetting, -1);
    EXPECT_FALSE(polyline.closed);
    EXPECT_TRUE(polyline.bulges.empty());
    EXPECT_EQ(polyline.vertices.count, 0);
}

TEST(Polyline3D, GripsCopyTheVertices)
{
    mm3DPolyline polyline;
    mmPoint marked(1, 2, 3);
    marked.hover = true;
    polyline.addPoint(marked);
    polyline.addPoint(mmPoint(4, 5, 6));
    polyline.addPoint(mmPoint(7, 8, 9));
    ASSERT_EQ(polyline.grips.count, 3); // one per vertex from addPoint
    polyline.updateGrips();
    EXPECT_EQ(polyline.bulges, std::vector<double>({0, 0, 0}));
    ASSERT_EQ(polyline.grips.count, 6);
    expectPoint(polyline.grips[0], 1, 2, 3);
    EXPECT_TRUE(polyline.grips[0].hover);
    expectPoint(polyline.grips[1], 0, 0, 0);
    expectPoint(polyline.grips[2], 4, 5, 6);
    expectPoint(polyline.grips[3], 0, 0, 0);
    expectPoint(polyline.grips[4], 7, 8, 9);
    expectPoint(polyline.grips[5], 0, 0, 0);

    // A bulged segment's middle grip lies on its arc at z 0.
    const mm3DPolyline bulged = slope();
    expectPoint(bulged.grips[3], 15, -5, 0, 1e-9);
    EXPECT_NEAR(bulged.extent.minY, -5, 1e-9);
}

TEST(Polyline3D, EveryTransformKeepsZ)
{
    mm3DPolyline moved = slope();
    moved.move(1, 1, ViewContext{});
    expectPoint(moved.vertices[1], 11, 1, 10);
    EXPECT_EQ(moved.grips[2].z, 10.0);

    mm3DPolyline rotated = slope();
    rotated.rotate(mmPoint(0, 0, 0), 90.0, ViewContext{});
    expectPoint(rotated.vertices[1], 0, 10, 10, 1e-12);
    EXPECT_EQ(rotated.bulges[1], 1.0);

    // A uniform scale keeps the shape: the slope doubles in z too.
    mm3DPolyline scaled = slope();
    scaled.scale(mmPoint(0, 0, 0), 2.0, 2.0, ViewContext{});
    expectPoint(scaled.vertices[2], 40, 0, 20);

    mm3DPolyline mirrored = slope();
    mirrored.vertices[1].selected = true;
    mirrored.mirror(mmPoint(0, 0, 0), mmPoint(0, 1, 0), ViewContext{});
    expectPoint(mirrored.vertices[1], -10, 0, 10, 1e-6);
    expectPoint(mirrored.vertices[2], -20, 0, 10, 1e-6);
    EXPECT_TRUE(mirrored.vertices[1].selected);
    EXPECT_NEAR(mirrored.bulges[1], -1.0, 1e-6);
    EXPECT_EQ(mirrored.grips[2].z, 10.0);
}

TEST(Polyline3D, CloneAndFactoryKeepTheClass)
{
    mm3DPolyline source = slope();
    source.closed = true;
    source.selected = true;
    const std::unique_ptr<mmObject> clone = source.clone(nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mm3DPolyline*>(clone.get()), nullptr);
    EXPECT_EQ(clone->typeCode, EntityType3DPolyline);
    EXPECT_TRUE(clone->selected);
    EXPECT_TRUE(static_cast<mm3DPolyline&>(*clone).closed);
    expectPoint(clone->vertices[1], 10, 0, 10);

    EntityPtr copy;
    cloneEntity(source, copy, nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mm3DPolyline*>(copy.get()), nullptr);
    EXPECT_FALSE(copy->selected);
    EXPECT_EQ(copy->id, 21);
    EXPECT_EQ(static_cast<mm3DPolyline&>(*copy).bulges, source.bulges);
    EXPECT_EQ(createEntity(EntityType3DPolyline)->typeCode, EntityType3DPolyline);
}

TEST(Polyline3D, HitTestProjectsStraightSegmentsWithZ)
{
    // From the front the segment (0, 0, 0)-(50, 0, 50) is a diagonal up to
    // screen (178, 78); the same vertices in a 2D polyline lie on row 128.
    const ViewContext view = frontView();
    const mm3DPolyline polyline3D = make3DPolyline({mmPoint(0, 0, 0), mmPoint(50, 0, 50)});
    const mmPolyline polyline2D = makePolyline({mmPoint(0, 0, 0), mmPoint(50, 0, 50)});
    EXPECT_TRUE(polyline3D.hitTest(153, 103, view, false));
    EXPECT_FALSE(polyline3D.hitTest(170, 128, view, false));
    EXPECT_FALSE(polyline2D.hitTest(153, 103, view, false));
    EXPECT_TRUE(polyline2D.hitTest(170, 128, view, false));

    // Closed, the segment back to the first vertex counts too.
    mm3DPolyline closed = make3DPolyline({mmPoint(0, 0, 0), mmPoint(50, 0, 50), mmPoint(50, 0, 0)}, {}, true);
    EXPECT_TRUE(closed.hitTest(153, 128, view, false));
    closed.closed = false;
    EXPECT_FALSE(closed.hitTest(153, 128, view, false));
}

TEST(Polyline3D, BulgedSegmentsLieInThePlane)
{
    // The arc from (10, 0, 10) to (20, 0, 10) is picked and crossed at z 0:
    // in plan its lowest point (15, -5) is on it.
    const ViewContext plan = planView(4.0f);
    const mm3DPolyline polyline = slope();
    EXPECT_TRUE(polyline.hitTest(188, 148, plan, true));
    EXPECT_TRUE(polyline.crossesRect({14, -6, 16, -4}, plan, true));
    EXPECT_FALSE(polyline.crossesRect({14, -3, 16, -1}, plan, true));
}

// Snapping -------------------------------------------------------------------

TEST(Polyline3D, PerpendicularAndNearestFollowTheSegmentsZ)
{
    const ViewContext view = planView(4.0f);
    mm3DPolyline polyline = make3DPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 10)});
    SnapInfo snap;
    snap.beginPass(SnapModePerpendicular, 5, 8);
    ASSERT_TRUE(polyline.snapPoint(0, false, 149, 127, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindPerpendicular);
    EXPECT_NEAR(snap.x, 5, 1e-5);
    EXPECT_NEAR(snap.z, 5, 1e-5);

    snap.beginPass(SnapModeNearest, 0, 0);
    ASSERT_TRUE(polyline.snapPoint(0, false, 136, 126, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    EXPECT_NEAR(snap.x, 2, 1e-5);
    EXPECT_NEAR(snap.z, 2, 1e-5);
}

TEST(Polyline3D, VertexSnapFollowsZWithoutClipping)
{
    // From the front, vertex (20, 0, 30) shows at screen (148, 98).
    const ViewContext front = frontView();
    mm3DPolyline polyline = make3DPolyline({mmPoint(-40, 0, 0), mmPoint(20, 0, 30)});
    polyline.id = 4;
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    ASSERT_TRUE(polyline.snapPoint(0, false, 150, 97, snap, front, false));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_EQ(snap.vertexIndex, 2);
    EXPECT_EQ(snap.pixelX, 148);
    EXPECT_EQ(snap.pixelY, 98);
    expectPoint(mmPoint(snap.x, snap.y, snap.z), 20, 0, 30);
    EXPECT_EQ(snap.entityId, 4);
    ASSERT_TRUE(snap.prevVertexValid);
    expectPoint(snap.prevVertex, -40, 0, 0);

    // With clipping the plan procedure projects the grip at z 0: it shows
    // at (148, 128), too far from the cursor.
    snap.beginPass(SnapModeEndPoint, 0, 0);
    EXPECT_FALSE(polyline.snapPoint(0, false, 150, 97, snap, front, true));
}

TEST(Polyline3D, ArcPointsAndIntersectionsWriteTheirZ)
{
    const ViewContext view = planView(4.0f);
    mm3DPolyline polyline = slope();
    SnapInfo snap;
    // Nearest on the arc around (15, 0): its lowest point (15, -5), at the
    // height of its chord there.
    snap.beginPass(SnapModeNearest, 0, 0);
    snap.z = 42;
    ASSERT_TRUE(polyline.snapPoint(0, false, 188, 149, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    EXPECT_NEAR(snap.y, -5, 0.1);
    EXPECT_EQ(snap.z, 10.0);

    // The middle grip of the arc is an End-Point at z 0.
    snap.beginPass(SnapModeEndPoint, 0, 0);
    snap.z = 42;
    ASSERT_TRUE(polyline.snapPoint(0, false, 188, 147, snap, view, true));
    EXPECT_EQ(snap.vertexIndex, 3);
    EXPECT_EQ(snap.z, 0.0);

    // An intersection lies in the plane of the piece nearer the cursor: the
    // line at z 7.
    mm3DPolyline cross = make3DPolyline({mmPoint(15, -10, 7), mmPoint(15, 10, 7)});
    snap.beginPass(SnapModeIntersection, 0, 0);
    snap.z = 42;
    cross.snapPoint(0, false, 188, 147, snap, view, true);
    ASSERT_TRUE(polyline.snapPoint(0, false, 188, 147, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindIntersection);
    EXPECT_NEAR(snap.x, 15, 1e-6);
    EXPECT_NEAR(snap.y, -5, 1e-6);
    EXPECT_EQ(snap.z, 7.0);
}

// Drawing --------------------------------------------------------------------

class Polyline3DDraw : public PolylineLineTypes {
protected:
    void SetUp() override { SKIP_WITHOUT_GL(gl_); }

    HeadlessGLContext gl_;
};

TEST_F(Polyline3DDraw, StraightSegmentsAndGripsKeepTheirZ)
{
    // From the front: a diagonal from screen (78, 177.5) to (178, 77.5).
    const ViewContext front = frontView();
    mm3DPolyline polyline = make3DPolyline({mmPoint(-50, 0, -49.5), mmPoint(50, 0, 50.5)});
    beginFrame(gl_, front);
    polyline.draw(front, DrawModeNormal, GL_LINE_STRIP, false);
    const Frame frame(gl_);
    EXPECT_TRUE(frame.lit(153, 102) || frame.lit(153, 103)) << "on the diagonal";
    EXPECT_FALSE(frame.lit(168, 127)) << "not flattened onto z 0";

    // Grip squares lie in the drawing plane at the grip's z, so from the
    // front they show edge-on on the grip's row.
    beginFrame(gl_, front);
    polyline.draw(front, DrawModeGrips, GL_LINE_STRIP, false);
    const Frame grips(gl_);
    EXPECT_TRUE(grips.lit(178, 77)) << "grip at (50, 0, 50.5)";
    EXPECT_TRUE(grips.lit(78, 177)) << "grip at (-50, 0, -49.5)";
    EXPECT_FALSE(grips.lit(178, 127)) << "not at z 0";
    EXPECT_FALSE(grips.lit(128, 127)) << "no placeholder";
}

TEST_F(Polyline3DDraw, DashedPiecesKeepTheirZ)
{
    const ViewContext front = frontView();
    // The rising segment shows on screen column 188, rows 127.5 up to 27.5.
    mm3DPolyline polyline = make3DPolyline({mmPoint(-60, 0, 0.5), mmPoint(60.5, 0, 0.5), mmPoint(60.5, 0, 100.5)});
    polyline.lineType = Dashed;
    beginFrame(gl_, front);
    polyline.draw(front, DrawModeNormal, GL_LINE_STRIP, false);
    const Frame frame(gl_);
    int lit = 0;
    for (int y = 20; y <= 120; ++y)
        lit += frame.lit(188, y) ? 1 : 0;
    EXPECT_GT(lit, 30) << "the rising segment";
    EXPECT_LT(lit, 80) << "dashed";
}
