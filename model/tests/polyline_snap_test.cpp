/*
 * Drives mmPolyline's snapPoint with cursor pixels and checks the point, kind and neighbours it
 * leaves in a SnapInfo. A test starts a pass with beginPass, which takes the wanted snap modes and
 * a reference point, then hands that record to snapPoint together with a view. Cursor pixels sit a
 * little off the target, so a reported point equal to the target shows that the geometry was used
 * and not the cursor. The grip list holds two entries per vertex, the vertex itself and then the
 * middle of the segment after it, and End-Point results are numbered by that list.
 */
#include "polyline.h"

#include "line.h"
#include "plan_view.h"
#include "polyline_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// (0, 0), (10, 0), (10, 10) with a counter-clockwise half circle through
// (15, 5) on its second segment; at zoom 4 a point (x, y) lies at screen
// (128 + 4x, 128 - 4y), the arc's top at (188, 108).
mmPolyline corner()
{
    mmPolyline polyline = makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, {0, 1, 0});
    polyline.id = 11;
    return polyline;
}

// Built once and shared by the tests, so a test that needs another view rectangle changes a copy.
const ViewContext& zoom4()
{
    static const ViewContext view = planView(4.0f);
    return view;
}

} // namespace

TEST(PolylineSnap, EndPointsOnVerticesAndArcMiddles)
{
    struct Case {
        const char* name;
        int x, y;
        // Index into the grips, not the vertices: vertex i is grip 2i, and the middle of the arc
        // after it is grip 2i + 1.
        int vertexIndex;
        double snapX, snapY;
        bool prevValid;
        double prevX, prevY;
        bool nextValid;
        double nextX, nextY;
    } cases[] = {
        {"first vertex", 130, 127, 0, 0, 0, false, 0, 0, true, 10, 0},
        {"second vertex", 170, 129, 2, 10, 0, true, 0, 0, true, 10, 10},
        {"last vertex", 167, 88, 4, 10, 10, true, 10, 0, false, 0, 0},
        // The arc's middle tracks along its tangent, a radius either way.
        {"middle of the arc", 189, 107, 3, 15, 5, true, 15, 10, true, 15, 0},
    };
    for (const Case& c : cases) {
        mmPolyline polyline = corner();
        SnapInfo snap;
        snap.beginPass(SnapModeEndPoint, 0, 0);
        ASSERT_TRUE(polyline.snapPoint(0, false, c.x, c.y, snap, zoom4(), true)) << c.name;
        EXPECT_EQ(snap.kind, SnapKindEndPoint) << c.name;
        EXPECT_EQ(snap.vertexIndex, c.vertexIndex) << c.name;
        // Integer division takes both grips of a pair to the same segment: the arc's middle, grip
        // 3, gives segment 1, as does its start vertex, grip 2.
        EXPECT_EQ(snap.segmentIndex, c.vertexIndex / 2) << c.name;
        EXPECT_EQ(snap.entityId, 11) << c.name;
        EXPECT_TRUE(snap.pointValid && snap.isVertex) << c.name;
        EXPECT_NEAR(snap.x, c.snapX, 1e-9) << c.name;
        EXPECT_NEAR(snap.y, c.snapY, 1e-9) << c.name;
        EXPECT_EQ(snap.prevVertexValid, c.prevValid) << c.name;
        EXPECT_EQ(snap.nextVertexValid, c.nextValid) << c.name;
        // Without a neighbour the table's zeros are only fillers, so the coordinates are compared
        // just where one is expected.
        if (c.prevValid) {
            EXPECT_NEAR(snap.prevVertex.x, c.prevX, 1e-9) << c.name;
            EXPECT_NEAR(snap.prevVertex.y, c.prevY, 1e-9) << c.name;
        }
        if (c.nextValid) {
            EXPECT_NEAR(snap.nextVertex.x, c.nextX, 1e-9) << c.name;
            EXPECT_NEAR(snap.nextVertex.y, c.nextY, 1e-9) << c.name;
        }
    }
}

TEST(PolylineSnap, PlaceholderGripsAreNoCandidates)
{
    // The odd grips of straight segments lie at (0, 0, 0), under the cursor.
    mmPolyline polyline = makePolyline({mmPoint(20, 20, 0), mmPoint(30, 20, 0), mmPoint(30, 30, 0)});
    // Three vertices give six grips. Without the placeholders the snap below would fail to find
    // anything for the wrong reason.
    ASSERT_EQ(polyline.grips.count, 6);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    EXPECT_FALSE(polyline.snapPoint(0, true, 128, 128, snap, planView(), true));
    EXPECT_EQ(snap.kind, SnapKindNone);
}

TEST(PolylineSnap, ClosingSegmentLeadsBackToTheFirstVertex)
{
    mmPolyline square =
        makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)}, {}, true);
    const ViewContext& view = zoom4();

    // The last vertex's next neighbour is vertex 0.
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    // Pixel (129, 89) is world (0.25, 9.75), next to vertex 3 at (0, 10), whose grip is 2 * 3 = 6.
    ASSERT_TRUE(square.snapPoint(0, false, 129, 89, snap, view, true));
    EXPECT_EQ(snap.vertexIndex, 6);
    ASSERT_TRUE(snap.nextVertexValid);
    expectPoint(snap.nextVertex, 0, 0, 0);

    // The closing segment offers Nearest points.
    snap.beginPass(SnapModeNearest, 0, 0);
    // Pixel (126, 108) is world (-0.5, 5), two pixels left of the closing edge on x = 0. The other
    // edges are 20 pixels or more away, so only this one can answer.
    ASSERT_TRUE(square.snapPoint(0, false, 126, 108, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    EXPECT_NEAR(snap.x, 0, 1e-6);
    EXPECT_NEAR(snap.y, 5, 1e-6);

    // An open polyline has no such segment.
    square.closed = false;
    snap.beginPass(SnapModeNearest, 0, 0);
    EXPECT_FALSE(square.snapPoint(0, false, 126, 108, snap, view, true));
}

TEST(PolylineSnap, NearestOnAnArcIsTheFootOnItsCircle)
{
    mmPolyline polyline = corner();
    SnapInfo snap;
    snap.beginPass(SnapModeNearest, 0, 0);
    // World (15.5, 6): 0.5 units (2 px) off the circle around (10, 5).
    ASSERT_TRUE(polyline.snapPoint(0, false, 190, 104, snap, zoom4(), true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    EXPECT_NEAR(std::hypot(snap.x - 10, snap.y - 5), 5, 1e-5);
    // The foot lies on the ray from the centre (10, 5) through the cursor (15.5, 6), hence the
    // direction of the offset (5.5, 1).
    EXPECT_NEAR(std::atan2(snap.y - 5, snap.x - 10), std::atan2(1.0, 5.5), 1e-5);
    EXPECT_FALSE(snap.pointValid);
    EXPECT_EQ(snap.entityId, 11);

    // Beside the arc, on the rest of its circle, there is nothing.
    snap.beginPass(SnapModeNearest, 0, 0);
    // Pixel (148, 108) is world (5, 5), exactly on the circle but on the left half, which the arc
    // does not cover. The straight segment is 5 units, or 20 pixels, below.
    EXPECT_FALSE(polyline.snapPoint(0, false, 148, 108, snap, zoom4(), true));
}

TEST(PolylineSnap, PerpendicularToAnArc)
{
    mmPolyline polyline = corner();
    SnapInfo snap;
    // From (30, 5) the line through the centre meets the arc at (15, 5).
    snap.beginPass(SnapModePerpendicular, 30, 5);
    ASSERT_TRUE(polyline.snapPoint(0, false, 186, 110, snap, zoom4(), true));
    EXPECT_EQ(snap.kind, SnapKindPerpendicular);
    EXPECT_NEAR(snap.x, 15, 1e-5);
    EXPECT_NEAR(snap.y, 5, 1e-5);
    EXPECT_TRUE(snap.pointValid);
    // The pixel is that of the snapped point, 128 + 4 * 15 and 128 - 4 * 5, not the cursor's (186,
    // 110).
    EXPECT_EQ(snap.pixelX, 188);
    EXPECT_EQ(snap.pixelY, 108);

    // The other point of the line, (5, 5), is not on the arc.
    snap.beginPass(SnapModePerpendicular, -30, 5);
    EXPECT_FALSE(polyline.snapPoint(0, false, 150, 108, snap, zoom4(), true));
}

TEST(PolylineSnap, IntersectionOfAnArcAndALine)
{
    mmLine line;
    line.addPoint(mmPoint(10, 5, 0));
    line.addPoint(mmPoint(20, 5, 0));
    line.updateExtent();
    line.id = 2;
    mmPolyline polyline = corner();
    SnapInfo snap;
    snap.beginPass(SnapModeIntersection, 0, 0);
    // An intersection needs two pieces, so the line alone finds nothing. The same record goes on
    // to the polyline without a new beginPass, which would break the pairing; the polyline
    // completes the crossing, and the result carries its id and its arc as the second piece.
    EXPECT_FALSE(line.snapPoint(0, false, 186, 109, snap, zoom4(), true));
    ASSERT_TRUE(polyline.snapPoint(0, false, 186, 109, snap, zoom4(), true));
    EXPECT_EQ(snap.kind, SnapKindIntersection);
    EXPECT_EQ(snap.piece2.pieceKind, SnapPieceArc);
    EXPECT_NEAR(snap.x, 15, 1e-6);
    EXPECT_NEAR(snap.y, 5, 1e-6);
    EXPECT_EQ(snap.entityId, 11);
}

// Whatever the record held before, the snap point takes the height of the
// polyline where it is found, its flat grips' vertices included.
TEST(PolylineSnap, TakesTheHeightOfThePointFound)
{
    // The height rises from 7 to 9 along the segment, so the foot at x = 5, half way, is at 8.
    // Pixel (148, 126) is world (5, 0.5), and the perpendicular from (5, 3) also meets the segment
    // at x = 5.
    mmPolyline polyline = makePolyline({mmPoint(0, 0, 7), mmPoint(10, 0, 9)});
    const ViewContext& view = zoom4();
    struct Case {
        const char* name;
        std::uint16_t mask;
        int x, y;
        int kind;
        double z;
    } cases[] = {
        {"End-Point", SnapModeEndPoint, 129, 128, SnapKindEndPoint, 7},
        {"Nearest", SnapModeNearest, 148, 126, SnapKindNearest, 8},
        {"Perpendicular", SnapModePerpendicular, 148, 126, SnapKindPerpendicular, 8},
    };
    for (const Case& c : cases) {
        SnapInfo snap;
        snap.beginPass(c.mask, 5, 3);
        // A stale height, set after beginPass so that it is still there when snapPoint runs.
        snap.z = 42;
        ASSERT_TRUE(polyline.snapPoint(0, false, c.x, c.y, snap, view, true)) << c.name;
        EXPECT_EQ(snap.kind, c.kind) << c.name;
        EXPECT_DOUBLE_EQ(snap.z, c.z) << c.name;
    }
}

TEST(PolylineSnap, ClearsGripMarksOutsideGripEditing)
{
    // Hover marks go in both states, while selected marks survive only during grip editing.
    for (int state : {0, CommandStateGripEdit}) {
        mmPolyline polyline =
            makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, {}, true);
        for (int i = 0; i < polyline.grips.count; ++i)
            polyline.grips[i].hover = polyline.grips[i].selected = true;
        SnapInfo snap;
        snap.beginPass(SnapModeEndPoint, 0, 0);
        // Pixel (0, 0) is world (-32, 32), far from the outline. The result is ignored because the
        // marks have to change whether or not a point is found.
        polyline.snapPoint(state, false, 0, 0, snap, zoom4(), true);
        for (int i = 0; i < polyline.grips.count; ++i) {
            EXPECT_FALSE(polyline.grips[i].hover) << i;
            EXPECT_EQ(polyline.grips[i].selected, state == CommandStateGripEdit) << i;
        }
    }
}

TEST(PolylineSnap, ClippedPolylineOffersNothing)
{
    ViewContext view = zoom4();
    // The rectangle is in world units and lies well clear of the polyline, which stays within 0 to
    // 15. The cursor is still two pixels from the first vertex and on the first segment, so only
    // the clipping can turn both modes away.
    view.viewRect = {200, 200, 300, 300};
    mmPolyline polyline = corner();
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint | SnapModeNearest, 0, 0);
    EXPECT_FALSE(polyline.snapPoint(0, false, 130, 128, snap, view, true));
}
