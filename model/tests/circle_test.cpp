/*
 * Exercises a circle through its whole life: building and editing, copying, picking, snapping and
 * drawing. Changing the centre or radius must carry through to the five grips and the extent,
 * which the snap and draw tests then rely on. The picking and snapping tests use a plan view whose
 * centre, pixel (128, 128), is the drawing origin, with one pixel to a unit and screen y running
 * down. The drawing tests look at the result in two ways, as the vertices sent to GL and as the
 * pixels of the finished frame.
 */
#include "circle.h"

#include "arc.h"
#include "entity_factory.h"
#include "frame_services.h"
#include "gl_feedback.h"
#include "gl_view.h"
#include "hit_cases.h"
#include "line.h"
#include "line_builder.h"
#include "linetype_table.h"
#include "plan_view.h"
#include "point_checks.h"
#include "point_entity.h"
#include "scoped_settings.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A circle as the CIRCLE command leaves it: the centre added, then the radius.
mmCircle makeCircle(double cx, double cy, double r)
{
    // The two calls alone leave the grips and extent up to date, so callers need no update of
    // their own. A test that writes the radius field directly gets no such refresh.
    mmCircle circle;
    circle.addPoint(mmPoint(cx, cy, 0));
    circle.setRadius(r);
    circle.shown = true;
    return circle;
}

} // namespace

TEST(Circle, ConstructorState)
{
    const mmCircle circle;
    EXPECT_EQ(circle.typeCode, EntityTypeCircle);
    EXPECT_EQ(circle.radius, 0.0);
    EXPECT_EQ(circle.lineWeight, 0);
    EXPECT_EQ(circle.vertices.count, 0);
    EXPECT_EQ(circle.grips.count, 0);
}

TEST(Circle, GripsAndExtents)
{
    mmCircle circle = makeCircle(10, 20, 5);
    ASSERT_EQ(circle.grips.count, 5);
    // The order is centre, east, north, west, south. The snap and grip tests below use these
    // indices, so changing the order changes the meaning of a snapped vertex index too.
    const double expected[5][2] = {{10, 20}, {15, 20}, {10, 25}, {5, 20}, {10, 15}};
    for (int i = 0; i < 5; ++i) {
        expectXY(circle.grips[i], expected[i][0], expected[i][1]);
        EXPECT_EQ(circle.grips[i].z, 0.0);
    }
    EXPECT_EQ(circle.extent.minX, 5.0);
    EXPECT_EQ(circle.extent.minY, 15.0);
    EXPECT_EQ(circle.extent.maxX, 15.0);
    EXPECT_EQ(circle.extent.maxY, 25.0);

    // Rewritten in place, the marks are cleared.
    circle.grips[2].hover = true;
    circle.grips[3].selected = true;
    // The north grip follows the new radius, from 20 + 5 to 20 + 1 = 21.
    circle.setRadius(1);
    EXPECT_FALSE(circle.grips[2].hover);
    EXPECT_FALSE(circle.grips[3].selected);
    expectXY(circle.grips[2], 10, 21);

    // Without a centre there is nothing to build from: the grips stay empty and the extent keeps
    // its sentinels, where a box around (0, 0) would be wrong.
    mmCircle empty;
    empty.updateGrips();
    empty.updateExtent();
    EXPECT_EQ(empty.grips.count, 0);
    EXPECT_EQ(empty.extent.minX, ExtentMinSentinel);
    EXPECT_EQ(empty.extent.maxX, ExtentMaxSentinel);
}

TEST(Circle, RadiusToAPointInViewCoordinates)
{
    mmCircle circle = makeCircle(1000, 500, 1);
    // The point comes in view coordinates and the offset is added before measuring: (3, 4) becomes
    // (1003, 504), which lies hypot(3, 4) = 5 from the centre (1000, 500).
    circle.setRadiusToPoint(3, 4, 1000, 500);
    EXPECT_DOUBLE_EQ(circle.radius, 5.0);
    expectXY(circle.grips[1], 1005, 500);
    EXPECT_EQ(circle.extent.maxY, 505.0);

    circle.setRadiusToPoint(0, 0, 1000, 500); // on the centre
    EXPECT_EQ(circle.radius, 0.0);
}

TEST(Circle, ScaleTakesTheRadiusFromTheXFactor)
{
    ViewContext view;
    view.offX = 100;
    // Worked for the first row: the centre lies (10, 10) from the base at (100, 0), so it lands on
    // (100 + 20, 0 + 30), and the radius is 5 * 2 = 10 with the y factor ignored. A negative x
    // factor moves the centre across the base but leaves the radius positive. The z of 7 is halved
    // in the uniform row and stays in the rows whose factors differ.
    struct Case {
        const char* name;
        double sx, sy;
        double cx, cy, r, z;
    } cases[] = {
        {"2 by 3", 2, 3, 120, 30, 10, 7},
        {"uniform", 0.5, 0.5, 105, 5, 2.5, 3.5},
        {"negative x factor", -2, 1, 80, 10, 10, 7},
    };
    for (const Case& c : cases) {
        mmCircle circle = makeCircle(110, 10, 5); // base (0, 0) is the drawing point (100, 0)
        circle.vertices[0].z = 7;
        circle.scale(mmPoint(0, 0, 0), c.sx, c.sy, view);
        expectXY(circle.vertices[0], c.cx, c.cy);
        EXPECT_EQ(circle.vertices[0].z, c.z) << c.name;
        EXPECT_EQ(circle.radius, c.r) << c.name;
        EXPECT_EQ(circle.extent.maxX, c.cx + c.r) << c.name;
        expectXY(circle.grips[2], c.cx, c.cy + c.r);
    }
}

TEST(Circle, MoveRotateMirrorKeepTheRadius)
{
    mmCircle moved = makeCircle(1, 2, 3);
    moved.move(10, 20, ViewContext{});
    expectXY(moved.vertices[0], 11, 22);
    expectXY(moved.grips[1], 14, 22);

    mmCircle rotated = makeCircle(10, 0, 3);
    rotated.vertices[0].z = 4;
    // The angle is in degrees, counter-clockwise, and the turn is about the z axis, so the
    // centre's z of 4 survives. The extent is built anew from the turned centre: 10 + 3 = 13.
    rotated.rotate(mmPoint(0, 0, 0), 90, ViewContext{});
    expectXY(rotated.vertices[0], 0, 10);
    EXPECT_EQ(rotated.vertices[0].z, 4.0);
    EXPECT_EQ(rotated.radius, 3.0);
    EXPECT_NEAR(rotated.extent.maxY, 13, 1e-9);

    mmCircle mirrored = makeCircle(10, 5, 3);
    // The two points span the y axis, so just the sign of x changes. The radius must not pick up a
    // sign from the reflection.
    mirrored.mirror(mmPoint(0, -1, 0), mmPoint(0, 1, 0), ViewContext{});
    expectXY(mirrored.vertices[0], -10, 5, 1e-5);
    EXPECT_EQ(mirrored.radius, 3.0);
    EXPECT_NEAR(mirrored.extent.minX, -13, 1e-5);
}

TEST(Circle, AssignCopiesGripsAsTheyAre)
{
    mmCircle source = makeCircle(1, 2, 3);
    source.id = 11;
    source.color = 0xFF;
    source.colorSetting = 1;
    source.layerId = 2;
    source.lineWeight = 4;
    source.lineWeightSetting = 4;
    source.lineType = 3;
    source.lineTypeSetting = 3;
    source.selected = true;
    source.erased = true;
    source.openMode = 1;
    source.extensionCreated = true;
    // A rebuild of the grips clears such marks, so finding this one in the copy shows that the
    // grips were copied.
    source.grips[4].hover = true;
    source.extData.push_back({0, ObjectExtData::Int, L"n", 5, 0, 0.0, L"", {}, false});

    mmCircle copy;
    copy.assign(source);
    EXPECT_EQ(copy.id, 11);
    EXPECT_EQ(copy.color, 0xFF);
    EXPECT_EQ(copy.lineType, 3);
    EXPECT_EQ(copy.lineWeight, 4);
    EXPECT_EQ(copy.radius, 3.0);
    EXPECT_TRUE(copy.selected && copy.erased);
    // The open mode and the extension mark stay behind, although the selected and erased states
    // travel with the copy.
    EXPECT_EQ(copy.openMode, 0);
    EXPECT_FALSE(copy.extensionCreated);
    ASSERT_EQ(copy.extData.size(), 1u);
    ASSERT_EQ(copy.grips.count, 5);
    EXPECT_TRUE(copy.grips[4].hover); // not rebuilt
    EXPECT_EQ(copy.extent.maxX, 4.0);

    // A point has no radius: the circle keeps its own.
    mmPointObj point;
    point.addPoint(mmPoint(7, 8, 9));
    point.updateExtent();
    mmCircle ring;
    // Written to the field, not through setRadius, since the circle has no centre yet.
    ring.radius = 2;
    ring.assign(point);
    EXPECT_EQ(ring.radius, 2.0);
    ASSERT_EQ(ring.vertices.count, 1);
    // The grips are the point's single one, taken over as it is, while the extent is worked out
    // with the circle's own radius: 7 - 2 = 5 and 8 + 2 = 10. A circle copied from a point thus
    // lacks its five grips until they are updated.
    EXPECT_EQ(ring.grips.count, 1);
    EXPECT_EQ(ring.extent.minX, 5.0);
    EXPECT_EQ(ring.extent.maxY, 10.0);

    const std::unique_ptr<mmObject> clone = source.clone(nullptr, 0.0f);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->typeCode, EntityTypeCircle);
    EXPECT_TRUE(clone->selected);
    EXPECT_EQ(static_cast<const mmCircle&>(*clone).radius, 3.0);

    EntityPtr made;
    // Unlike clone() above, which keeps the selection, cloneEntity hands back an unselected
    // object. The cast checks that the concrete type survived as well.
    cloneEntity(source, made, nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mmCircle*>(made.get()), nullptr);
    EXPECT_FALSE(made->selected);
}

// Picking -------------------------------------------------------------------

TEST(CirclePick, HitTestOnTheOutline)
{
    // The outline crosses x = 128 at y = 78 and y = 178. Distance is measured to the outline from
    // either side: at y = 82 the cursor is 46 from the centre and hits, at y = 83 it is 45 and
    // misses.
    const ViewContext view = planView();
    const mmCircle circle = makeCircle(0, 0, 50);
    expectHits(circle, view, {
        {"top", 128, 78, true},
        {"bottom", 128, 178, true},
        {"4 px inside", 128, 82, true},
        {"5 px inside", 128, 83, false},
        {"4 px outside", 182, 128, true},
        {"5 px outside", 183, 128, false},
        {"next to the centre", 129, 128, false},
    });

    ViewContext away = view;
    // The circle spans -50 to 50 and does not reach this rectangle, so the same top point that hit
    // above must now miss.
    away.viewRect = {200, 200, 300, 300};
    EXPECT_FALSE(circle.hitTest(128, 78, away, true));
}

TEST(CirclePick, CrossesRect)
{
    const ViewContext view = planView();
    mmCircle circle = makeCircle(0, 0, 50);
    circle.shown = false; // the circle does not look at it
    // The outline counts, not the disc: the small box's corners lie about 14 from the centre, well
    // inside the radius of 50, so it crosses nothing. A box that holds the whole circle does
    // count.
    struct Case {
        const char* name;
        DrawingRect rect;
        bool crosses;
    } cases[] = {
        {"over the outline", {40, -5, 60, 5}, true},
        {"inside the circle", {-10, -10, 10, 10}, false},
        {"around the circle", {-60, -60, 60, 60}, true},
        {"apart", {100, 100, 120, 120}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(circle.crossesRect(c.rect, view, true), c.crosses) << c.name;
}

// Snapping ------------------------------------------------------------------

TEST(CircleSnap, EndPointsLeaveTheTrackingPointsAlone)
{
    const ViewContext view = planView();
    // x and y are the cursor in pixels, set a little off the grip: the east grip is at (178, 128)
    // and the cursor at (176, 130).
    struct Case {
        const char* name;
        int x, y;
        int index;
    } cases[] = {
        {"centre", 129, 127, 0}, {"east", 176, 130, 1}, {"north", 130, 80, 2},
        {"west", 80, 126, 3},    {"south", 127, 176, 4},
    };
    for (const Case& c : cases) {
        mmCircle circle = makeCircle(0, 0, 50);
        circle.id = 6;
        SnapInfo snap;
        snap.beginPass(SnapModeEndPoint, 0, 0);
        // A recognisable value left from an earlier snap. The circle has no neighbouring vertices
        // to offer, so it must change neither this point nor the two flags.
        snap.prevVertex = mmPoint(1, 2, 3);
        snap.prevVertexValid = true;
        snap.nextVertexValid = false;
        ASSERT_TRUE(circle.snapPoint(0, false, c.x, c.y, snap, view, true)) << c.name;
        EXPECT_EQ(snap.kind, SnapKindEndPoint) << c.name;
        EXPECT_EQ(snap.vertexIndex, c.index) << c.name;
        // The segment is the grip index halved in integers, so indices 0 to 4 give 0, 0, 1, 1, 2.
        EXPECT_EQ(snap.segmentIndex, c.index / 2) << c.name;
        EXPECT_EQ(snap.entityId, 6) << c.name;
        expectXY(mmPoint(snap.x, snap.y, 0), circle.grips[c.index].x, circle.grips[c.index].y);
        EXPECT_TRUE(snap.prevVertexValid) << c.name;
        EXPECT_FALSE(snap.nextVertexValid) << c.name;
        expectXY(snap.prevVertex, 1, 2);
    }
}

TEST(CircleSnap, PerpendicularLiesOnTheRayThroughTheBase)
{
    const ViewContext view = planView();
    mmCircle circle = makeCircle(0, 0, 50);
    SnapInfo snap;
    // The last two arguments are the base point, in drawing units. The ray from the centre towards
    // (0, 200) leaves the circle at (0, 50), which is pixel (128, 78) and less than four pixels
    // from the cursor.
    snap.beginPass(SnapModePerpendicular, 0, 200);
    ASSERT_TRUE(circle.snapPoint(0, false, 131, 80, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindPerpendicular);
    expectXY(mmPoint(snap.x, snap.y, 0), 0, 50, 1e-6);
    EXPECT_TRUE(snap.pointValid);

    // With the base below, the candidate is the bottom point: nothing near
    // the cursor at the top (an arc through the top would offer it).
    snap.beginPass(SnapModePerpendicular, 0, -200);
    EXPECT_FALSE(circle.snapPoint(0, false, 131, 80, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNone);
}

TEST(CircleSnap, NearestAnywhereOnTheCircle)
{
    const ViewContext view = planView();
    mmCircle circle = makeCircle(0, 0, 50);
    circle.id = 4;
    SnapInfo snap;
    snap.beginPass(SnapModeNearest, 0, 0);
    // The cursor is the drawing point (30, -42), about 51.6 from the centre. Pulled along its ray
    // onto the radius of 50 it gives about (29.06, -40.69).
    ASSERT_TRUE(circle.snapPoint(0, false, 128 + 30, 128 + 42, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    const double d = std::hypot(30.0, 42.0);
    EXPECT_NEAR(snap.x, 30 * 50 / d, 1e-4);
    EXPECT_NEAR(snap.y, -42 * 50 / d, 1e-4);
    // A nearest point leaves this flag unset, in contrast to the perpendicular snap above.
    EXPECT_FALSE(snap.pointValid);
    EXPECT_EQ(snap.entityId, 4);

    snap.beginPass(SnapModeNearest, 0, 0);
    // The drawing point (60, -60) is about 84.9 from the centre, some 35 pixels off the outline.
    EXPECT_FALSE(circle.snapPoint(0, false, 128 + 60, 128 + 60, snap, view, true)) << "too far";
}

TEST(CircleSnap, IntersectionWithALine)
{
    const ViewContext view = planView();
    mmCircle circle = makeCircle(0, 0, 50);
    circle.id = 2;
    mmLine line = makeLine(-100, -30, 100, -30);
    SnapInfo snap;
    // One pass spans both calls below. The circle alone has nothing to intersect, so it just
    // records its piece and reports no snap; the line then finds that piece. Beginning a new pass
    // in between would break the pairing.
    snap.beginPass(SnapModeIntersection, 0, 0);
    // The circle first this time: it fills slot 1, the line slot 2.
    EXPECT_FALSE(circle.snapPoint(0, false, 128 + 40, 128 + 30, snap, view, true));
    EXPECT_EQ(snap.piece1.pieceKind, SnapPieceCircle);
    EXPECT_EQ(snap.piece1.radius, 50.0);
    ASSERT_TRUE(line.snapPoint(0, false, 128 + 40, 128 + 30, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindIntersection);
    // The line y = -30 meets the circle at x = 40 and x = -40, since 40² + 30² = 50². The cursor
    // sits on the right-hand crossing.
    expectXY(mmPoint(snap.x, snap.y, 0), 40, -30, 1e-6);
}

TEST(CircleSnap, ClippedCircleOffersNothing)
{
    ViewContext view = planView();
    view.viewRect = {200, 200, 300, 300};
    mmCircle circle = makeCircle(0, 0, 50);
    SnapInfo snap;
    // The cursor is one pixel from the centre grip, which would snap in an unclipped view. The
    // refusal therefore comes from the view rectangle.
    snap.beginPass(SnapModeEndPoint | SnapModeNearest, 0, 0);
    EXPECT_FALSE(circle.snapPoint(0, false, 129, 128, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNone);
}

// Drawing -------------------------------------------------------------------

class CircleDraw : public GLDrawTest {
protected:
    // These are positions in the table below, counted from zero after ByLayer, ByBlock and
    // Continuous. Reordering the table means changing them too.
    static constexpr int Dashed = 3;
    static constexpr int Uneven = 4;
    static constexpr int Fine = 5;
    static constexpr int Center = 6;

private:
    // Positive lengths are dashes and negative ones gaps. The last number is the length of one
    // repeat, the sum of the lengths without their signs: for CENTER 1.25 + 0.25 + 0.25 + 0.25 =
    // 2.
    ScopedLineTypeTable types_{{
        {L"ByLayer", L"", {}, 0.0},
        {L"ByBlock", L"", {}, 0.0},
        {L"Continuous", L"", {}, 0.0},
        {L"DASHED", L"", {10.0, -10.0}, 20.0},
        {L"UNEVEN", L"", {30.0, -1.0}, 31.0},
        {L"FINE", L"", {0.0, -0.001}, 0.001},
        {L"CENTER", L"", {1.25, -0.25, 0.25, -0.25}, 2.0},
    }};
    ScopedLineWeightDisplay display_{false};
};

// Walks a circle of centre (-r, 0) through the view's centre pixel by pixel
// and counts where its outline is lit and where it is dark.
struct OutlineWalk {
    int lit = 0;
    int dark = 0;
};

OutlineWalk walkCircleThroughOrigin(const Frame& frame, const ViewContext& view, double r)
{
    OutlineWalk walk;
    for (int k = -100; k <= 100; ++k) {
        // An angle of k / (zoom * r) is an arc of k / zoom units, so each step moves one pixel
        // whatever the radius.
        const double t = k / (view.zoom * r);
        // Stops small circles from being counted round more than once. At radius 1 and zoom 20 the
        // outline is about 126 pixels long, so steps beyond 62 either way are skipped.
        if (std::fabs(t) > M_PI)
            continue;
        const int x = screenX(view, -r + r * std::cos(t));
        const int y = screenY(view, r * std::sin(t));
        if (x < 2 || y < 2 || x > 253 || y > 253)
            continue;
        (litNear(frame, x, y) ? walk.lit : walk.dark) += 1;
    }
    return walk;
}

TEST_F(CircleDraw, SolidOutlineRunsClockwiseFromTheTop)
{
    mmCircle circle = makeCircle(0, 0, 50);
    beginFrame(gl_, view_);
    // Feedback returns vertices and leaves the frame buffer untouched, which is why the circle is
    // drawn a second time below before pixels are read.
    const Feedback fb = captureFeedback([&] { circle.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
    ASSERT_EQ(fb.strips.size(), 1u);
    const auto& strip = fb.strips[0];
    EXPECT_EQ(strip.size(), 102u); // n + 1 steps and the closing top point
    EXPECT_NEAR(strip.front().first, 128, 0.01);
    // Feedback uses window coordinates with y running up, so the top is 128 + 50 = 178 here, while
    // in the pixel checks below it is at y = 78.
    EXPECT_NEAR(strip.front().second, 178, 0.01);
    EXPECT_GT(strip[1].first, 128); // clockwise: east of the top first
    EXPECT_NEAR(strip.back().first, 128, 0.01);
    EXPECT_NEAR(strip.back().second, 178, 0.01);

    circle.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    for (const auto& p : {std::pair{128, 78}, std::pair{128, 178}, std::pair{78, 128}, std::pair{178, 128}})
        EXPECT_TRUE(litNear(frame, p.first, p.second)) << p.first << "," << p.second;
    EXPECT_FALSE(litNear(frame, 128, 128));
    // This pixel is about 42 from the centre, inside the outline: together with the centre it
    // shows that the circle is not filled.
    EXPECT_FALSE(litNear(frame, 128 + 30, 128 - 30));
}

TEST_F(CircleDraw, TinyCircleDrawsNothingVisible)
{
    mmCircle circle = makeCircle(0, 0, 0.1); // 0.5 segments: none
    beginFrame(gl_, view_);
    circle.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    EXPECT_EQ(Frame(gl_).litCount(), 0);
}

TEST_F(CircleDraw, DashesStartEastAndRunCounterClockwise)
{
    mmCircle circle = makeCircle(0, 0, 50); // 314 units round
    circle.lineType = Dashed;
    beginFrame(gl_, view_);
    const Feedback fb = captureFeedback([&] { circle.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
    // The outline is about 314.16 long and a repeat is 20, so a sixteenth dash still begins at 300
    // and ends at 310, before the circle closes.
    ASSERT_EQ(fb.strips.size(), 16u); // dashes at 0, 20, ... 300
    for (const auto& strip : fb.strips)
        EXPECT_EQ(strip.size(), 5u);
    EXPECT_NEAR(fb.strips[0].front().first, 178, 0.01);
    EXPECT_NEAR(fb.strips[0].front().second, 128, 0.01);
    EXPECT_GT(fb.strips[0][1].second, 128); // window y up: counter-clockwise
}

TEST_F(CircleDraw, LastDashOverlapsTheFirst)
{
    mmCircle circle = makeCircle(0, 0, 50);
    circle.lineType = Uneven; // dashes of 30 every 31 units
    beginFrame(gl_, view_);
    const Feedback fb = captureFeedback([&] { circle.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
    ASSERT_EQ(fb.strips.size(), 11u); // the last starts at 310 of 314
    // It runs on to 340 units, past the east point: 0.517 rad.
    const auto& end = fb.strips.back().back();
    // The last dash is not cut where the circle closes. It runs 340 - 314.16 = 25.84 units beyond
    // the start and lies over the first dash.
    EXPECT_NEAR(end.first, 128 + 50 * std::cos(340.0 / 50 - 2 * M_PI), 0.01);
    EXPECT_NEAR(end.second, 128 + 50 * std::sin(340.0 / 50 - 2 * M_PI), 0.01);
}

TEST_F(CircleDraw, PatternTooFineToSeeDrawsSolid)
{
    ViewContext view = planView(1.0e-7f);
    // A radius of 1e9 at zoom 1e-7 is 100 pixels on screen. With a repeat of 0.001 the outline
    // would hold about 6e12 repeats, so walking the pattern could not meet the time limit below.
    mmCircle circle = makeCircle(0, 0, 1.0e9);
    circle.lineType = Fine;
    beginFrame(gl_, view);
    const auto started = std::chrono::steady_clock::now();
    const Feedback fb = captureFeedback([&] { circle.draw(view, DrawModeNormal, GL_LINE_STRIP, true); });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(fb.points.empty());
    ASSERT_EQ(fb.strips.size(), 1u);
    circle.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    EXPECT_TRUE(litNear(Frame(gl_), 128 + 100, 128)); // the whole outline, 100 pixels round
}

// Every radius at every zoom shows its dashes: lit stretches with gaps
// between them, in the part of the circle the view sees.
TEST_F(CircleDraw, CenterLinesShowDashesAtAnyRadiusAndZoom)
{
    for (double r : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        for (float zoom : {20.0f, 50.0f}) {
            ViewContext view = planView(zoom);
            // The centre at (-r, 0) puts the east point on the origin, so the outline passes
            // through the middle of the view at every radius. At radius 10000 nearly all of its
            // roughly 31000 repeats fall outside the view, and the draw must still finish within a
            // second.
            mmCircle circle = makeCircle(-r, 0, r);
            circle.lineType = Center;
            beginFrame(gl_, view);
            const auto started = std::chrono::steady_clock::now();
            circle.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << r << " " << zoom;
            const OutlineWalk walk = walkCircleThroughOrigin(Frame(gl_), view, r);
            EXPECT_GT(walk.lit, walk.dark) << r << " at " << zoom; // dashes of 1.5 in 2 units
            // Rules out a fall back to a solid outline. A gap of 0.25 is 5 pixels wide at zoom 20,
            // enough to be seen as dark.
            EXPECT_GT(walk.dark, 0) << r << " at " << zoom;
        }
    }
}

TEST_F(CircleDraw, WideDashedCircleIsABandWithGaps)
{
    for (int lineType : {LineTypeContinuous, Dashed}) {
        mmCircle circle = makeCircle(0, 0, 50);
        circle.lineWeight = 5;
        circle.lineType = lineType;
        beginFrame(gl_, view_);
        circle.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        // s units counter-clockwise from the east point, at a radius.
        const auto lit = [&](double s, double radius) {
            return frame.lit(static_cast<int>(std::lround(128 + radius * std::cos(s / 50))),
                             static_cast<int>(std::lround(128 - radius * std::sin(s / 50))));
        };
        // The band spans radius 47.5 to 52.5 (45 units along lies in a dash);
        // 55 units along is a gap when dashed.
        EXPECT_TRUE(lit(45.0, 49.0)) << lineType;
        EXPECT_TRUE(lit(45.0, 51.5)) << lineType;
        EXPECT_FALSE(lit(45.0, 45.0)) << lineType;
        EXPECT_FALSE(lit(45.0, 55.0)) << lineType;
        // Dashes cover 40 to 50 and the gap 50 to 60, so this spot tells the two line types apart.
        EXPECT_EQ(lit(55.0, 50.0), lineType == LineTypeContinuous) << lineType;
    }
}

TEST_F(CircleDraw, SelectedLookAndGrips)
{
    mmCircle circle = makeCircle(0, 0, 50);
    ViewContext view = view_;
    view.greyLevel = 0.0f; // the grey level even on a dark background
    circle.lineWeight = 5;
    beginFrame(gl_, view);
    circle.draw(view, DrawModeSelected, GL_LINE_STRIP, true);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // A selected circle is drawn one pixel wide in spite of its line weight of 5.
    EXPECT_EQ(width, 1.0f);
    GLboolean stipple = GL_TRUE;
    glGetBooleanv(GL_LINE_STIPPLE, &stipple);
    EXPECT_EQ(stipple, GL_FALSE);
    // With a grey level of zero the outline comes out black, so the frame counts no lit pixels
    // although the circle was drawn.
    EXPECT_EQ(Frame(gl_).litCount(), 0);

    circle.grips[2].hover = true;
    circle.grips[4].selected = true;
    beginFrame(gl_, view_);
    circle.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    // The plain grips at the centre and east are blue, the hovered north grip green and the
    // selected south grip red. The positions are pixels with y running down, so north is at y =
    // 78.
    struct Case {
        int x, y;
        int r, g, b;
    } cases[] = {
        {128, 128, 0, 128, 255}, {178, 128, 0, 128, 255}, {128, 78, 26, 204, 26}, {128, 178, 204, 26, 26},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(frame.r(c.x, c.y), c.r, 2) << c.x << "," << c.y;
        EXPECT_NEAR(frame.g(c.x, c.y), c.g, 2) << c.x << "," << c.y;
        EXPECT_NEAR(frame.b(c.x, c.y), c.b, 2) << c.x << "," << c.y;
    }
}

TEST_F(CircleDraw, OpenPrimitiveEmitsBareVertices)
{
    mmCircle circle = makeCircle(0, 0, 50);
    circle.lineType = Dashed; // no dashes inside an open primitive
    beginFrame(gl_, view_);
    const Feedback fb = captureFeedback([&] {
        glBegin(GL_LINE_STRIP);
        circle.draw(view_, DrawModeNormal, PrimitiveOpen, true);
        glEnd();
    });
    ASSERT_EQ(fb.strips.size(), 1u);
    // The same 102 vertices as the solid outline, in one strip. Dashes would need their own
    // glBegin, which GL rejects inside an open primitive.
    EXPECT_EQ(fb.strips[0].size(), 102u);
    // Asked after glEnd, because glGetError is itself not allowed between glBegin and glEnd.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A band of a wide outline is its own primitive: inside a caller's open one
// the outline sends bare vertices into it and GL reports nothing wrong.
TEST_F(CircleDraw, WideOutlinesInsideAnOpenPrimitiveRaiseNoGLError)
{
    mmCircle circle = makeCircle(0, 0, 50);
    mmArc arc(mmPoint(0, 0, 0));
    arc.radius = 50;
    arc.startAngle = 0;
    arc.endAngle = 180;
    // The radius and angles were written straight to the fields, so the grips and extent must be
    // brought up to date by hand.
    arc.updateGrips();
    arc.updateExtent();
    arc.shown = true;
    const std::pair<const char*, mmObject*> entities[] = {{"circle", &circle}, {"arc", &arc}};
    for (const auto& [name, entity] : entities) {
        entity->lineWeight = 3;
        for (int mode : {DrawModeNormal, DrawModeSelected}) {
            beginFrame(gl_, view_);
            // Clears errors left from earlier calls. GL may hold several and returns one at a
            // time, so it is read until none is left; otherwise an old error would be blamed on
            // this draw.
            while (glGetError() != GL_NO_ERROR) {
            }
            const Feedback fed = captureFeedback([&] {
                glBegin(GL_LINE_STRIP);
                entity->draw(view_, mode, PrimitiveOpen, true);
                glEnd();
            });
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name << " mode " << mode;
            // Without this check an outline that sent nothing at all would pass the other two.
            EXPECT_FALSE(fed.segments.empty()) << name << " mode " << mode;
            // A band would show up as polygons, so none may appear even with a line weight of 3.
            EXPECT_EQ(fed.polygons, 0) << name << " mode " << mode;
        }
    }
}
