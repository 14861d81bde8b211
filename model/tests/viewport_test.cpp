/*
 * Exercises the viewport frame as an entity of a layout: editing, picking, snapping, copying,
 * clipping by a linked shape, and drawing. Most tests use one 100 by 80 frame under a plan view
 * that maps (x, y) to the pixel (128 + x, 128 - y), so the expected numbers can be worked out by
 * hand. Grips and extents are derived from the corners, and the helper rebuilds both once all
 * corners are in. The layout tests link entities by id, and the drawing tests read back both
 * OpenGL feedback and pixels.
 */
#include "viewport.h"

#include "circle.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "entity_factory.h"
#include "gl_feedback.h"
#include "gl_view.h"
#include "hit_cases.h"
#include "plan_view.h"
#include "polyline.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A frame through the corners, shown, with grips and extents.
mmViewport makeViewport(const std::vector<mmPoint>& corners)
{
    mmViewport viewport;
    for (const mmPoint& p : corners)
        viewport.addPoint(p);
    // Both are rebuilt from the finished corner list. Calling them before the last addPoint would
    // leave that corner out.
    viewport.updateGrips();
    viewport.updateExtent();
    viewport.shown = true;
    return viewport;
}

// 100 x 80 centred on the origin: screen x 78..178, y 88..168 in a planView.
mmViewport makeFrame()
{
    // The corners run from the lower left through the lower right. The left edge, from corner 3
    // back to corner 0, is therefore the closing one that the tests below single out.
    return makeViewport({mmPoint(-50, -40, 0), mmPoint(50, -40, 0), mmPoint(50, 40, 0), mmPoint(-50, 40, 0)});
}

// A template, so that it compares vertex lists as well as grip lists. The count is asserted first
// because the loop indexes both lists; a failed assertion leaves this helper, not the calling
// test.
template <class List>
void expectSamePoints(const List& a, const List& b)
{
    ASSERT_EQ(a.count, b.count);
    for (int i = 0; i < a.count; ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
    }
}

// The comparison is exact, which suits extents that were copied or should not have changed.
void expectSameExtent(const DrawingRect& a, const DrawingRect& b)
{
    EXPECT_EQ(a.minX, b.minX);
    EXPECT_EQ(a.minY, b.minY);
    EXPECT_EQ(a.maxX, b.maxX);
    EXPECT_EQ(a.maxY, b.maxY);
}

} // namespace

// Index -1 marks a viewport that has joined no layout yet, as the indices given by
// createDefaultViewport start at 0.
TEST(Viewport, ConstructorState)
{
    const mmViewport viewport;
    EXPECT_EQ(viewport.typeCode, EntityTypeViewport);
    EXPECT_EQ(viewport.viewportIndex, -1);
    expectSameExtent(viewport.viewWindow, DrawingRect{});
    EXPECT_EQ(viewport.lineType, LineTypeContinuous);
    EXPECT_EQ(viewport.lineWeight, 0);
    EXPECT_EQ(viewport.vertices.count, 0);
}

TEST(Viewport, GripsAreTheFlatCornersAndFollowTheVertexCount)
{
    mmViewport viewport = makeViewport({mmPoint(0, 0, 5), mmPoint(10, 0, 5), mmPoint(10, 10, 5)});
    // The mark is set by hand to show that rebuilding the grips drops it. The grips also lie at z
    // 0 although the corners are at z 5.
    viewport.grips[1].selected = true;
    viewport.updateGrips();
    ASSERT_EQ(viewport.grips.count, 3);
    EXPECT_EQ(viewport.grips[1].x, 10.0);
    EXPECT_EQ(viewport.grips[1].z, 0.0);
    EXPECT_FALSE(viewport.grips[1].selected);

    // The grip list has to shrink with the corners, or a grip would remain for a corner that is
    // gone.
    viewport.vertices.truncate(2);
    viewport.updateGrips();
    EXPECT_EQ(viewport.grips.count, 2);
}

// The pivot is off the frame's centre and the scale is unequal, so an operation that did act would
// show in the corners, the grips or the extents. The view offsets must not leak in either.
TEST(Viewport, RotateScaleAndMirrorLeaveItUnchanged)
{
    const mmViewport original = makeFrame();
    ViewContext view = planView();
    view.offX = 3;
    view.offY = 4;

    mmViewport rotated = original;
    rotated.rotate(mmPoint(7, 7, 0), 30.0, view);
    mmViewport scaled = original;
    scaled.scale(mmPoint(7, 7, 0), 2.0, 3.0, view);
    mmViewport mirrored = original;
    mirrored.mirror(mmPoint(0, 0, 0), mmPoint(1, 1, 0), view);
    for (const mmViewport* v : {&rotated, &scaled, &mirrored}) {
        expectSamePoints(v->vertices, original.vertices);
        expectSamePoints(v->grips, original.grips);
        expectSameExtent(v->extent, original.extent);
    }
}

// Unlike the other transforms, a move does act: (10, 10) goes to (15, 9). Grips and extents have
// to follow in the same call, since nothing here rebuilds them afterwards.
TEST(Viewport, MoveMovesEveryCornerAndKeepsZ)
{
    mmViewport viewport = makeViewport({mmPoint(0, 0, 2), mmPoint(10, 0, 2), mmPoint(10, 10, 2), mmPoint(0, 10, 2)});
    viewport.move(5, -1, ViewContext{});
    EXPECT_EQ(viewport.vertices[2].x, 15.0);
    EXPECT_EQ(viewport.vertices[2].y, 9.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(viewport.vertices[i].z, 2.0) << i;
    ASSERT_EQ(viewport.grips.count, 4);
    EXPECT_EQ(viewport.grips[0].x, 5.0);
    EXPECT_EQ(viewport.extent.minX, 5.0);
    EXPECT_EQ(viewport.extent.maxY, 9.0);
}

// Picking ---------------------------------------------------------------------

TEST(ViewportPick, HitTestOnEveryEdgeIncludingTheClosingOne)
{
    const ViewContext view = planView();
    const mmViewport viewport = makeFrame();
    // The tolerance is 4 pixels on either side of an edge. The closing edge lies at x 78, so 74
    // and 82 hit and 73 misses. The inside of the frame is no hit, which leaves the content there
    // free to be picked.
    expectHits(viewport, view, {
        {"bottom edge", 128, 170, true},
        {"right edge", 180, 128, true},
        {"closing edge, 4 px outside", 74, 128, true},
        {"closing edge, 5 px outside", 73, 128, false},
        {"closing edge, 4 px inside", 82, 128, true},
        {"inside the frame", 128, 128, false},
    });

    // Without corners nothing is hit, with or without the clip test.
    const mmViewport empty;
    // The clip test is off, so the result comes from the missing corners and not from an empty
    // extent.
    EXPECT_FALSE(empty.hitTest(128, 128, view, false));
}

// Only the edges count. A window lying wholly inside the frame meets none of them and doesn't
// select it.
TEST(ViewportPick, CrossingWindowMeetsTheFrameOnly)
{
    const ViewContext view = planView();
    const mmViewport viewport = makeFrame();
    struct Case {
        const char* name;
        DrawingRect rect;
        bool crosses;
    } cases[] = {
        {"cuts only the closing edge", {-60, -10, -45, 10}, true},
        {"cuts the top edge", {-10, 35, 10, 45}, true},
        {"inside without touching an edge", {-10, -10, 10, 10}, false},
        {"beside the frame", {60, -10, 70, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewport.crossesRect(c.rect, view, true), c.crosses) << c.name;

    const mmViewport empty;
    // The window covers far more than any frame here, but without corners there is no edge to
    // cross.
    EXPECT_FALSE(empty.crossesRect({-1e6, -1e6, 1e6, 1e6}, view, false));
}

TEST(ViewportPick, OffsetsPresentTheCorners)
{
    ViewContext view = planView();
    view.offX = 1000;
    view.offY = 500;
    // The presented x is the stored x less offX plus refX: 940 - 1000 + 10 = -50. In y, 460 - 500
    // = -40. Pixel 76 is then 2 pixels left of the closing edge at 78.
    view.refX = 10;
    // Stored 1000 right and 500 up, less the reference offset: presented as
    // the plain frame.
    mmViewport viewport = makeViewport(
        {mmPoint(940, 460, 0), mmPoint(1040, 460, 0), mmPoint(1040, 540, 0), mmPoint(940, 540, 0)});
    EXPECT_TRUE(viewport.hitTest(76, 128, view, true));
    EXPECT_TRUE(viewport.crossesRect({-60, -10, -45, 10}, view, true));
    EXPECT_FALSE(viewport.crossesRect({-10, -10, 10, 10}, view, true));
}

// Snapping ----------------------------------------------------------------------

TEST(ViewportSnap, CornersAreEndPoints)
{
    const ViewContext view = planView();
    // Corners on screen: (78,168), (178,168), (178,88), (78,88).
    struct Case {
        // The reach is below 15 pixels: 93 - 78 = 15 already misses, while the fourth corner is
        // found from 95 - 88 = 7 pixels away.
        const char* name;
        int x, y;
        bool found;
        int vertexIndex;
    } cases[] = {
        {"first corner", 80, 166, true, 0},
        {"third corner", 175, 90, true, 2},
        {"fourth corner", 78, 95, true, 3},
        {"exactly 15 px from a corner", 93, 168, false, 0},
        {"on an edge, far from corners", 128, 168, false, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own frame and snap result, so a find in one case can't compete with
        // the next.
        mmViewport viewport = makeFrame();
        viewport.id = 12;
        SnapInfo snap;
        // The nearest and intersection modes are on as well, yet the case on an edge finds
        // nothing: a viewport offers its corners only.
        snap.beginPass(SnapModeEndPoint | SnapModeNearest | SnapModeIntersection, 0, 0);
        EXPECT_EQ(viewport.snapPoint(0, false, c.x, c.y, snap, view, true), c.found) << c.name;
        if (!c.found) {
            EXPECT_EQ(snap.kind, SnapKindNone) << c.name;
            continue;
        }
        const mmPoint& corner = viewport.vertices[c.vertexIndex];
        EXPECT_EQ(snap.kind, SnapKindEndPoint) << c.name;
        // The snap returns the corner itself, not the cursor position, and its pixel is the
        // corner's projection.
        EXPECT_EQ(snap.x, corner.x) << c.name;
        EXPECT_EQ(snap.y, corner.y) << c.name;
        EXPECT_EQ(snap.pixelX, screenX(view, corner.x)) << c.name;
        EXPECT_EQ(snap.pixelY, screenY(view, corner.y)) << c.name;
        EXPECT_EQ(snap.vertexIndex, c.vertexIndex) << c.name;
        // The division drops the remainder: corner 0 gives segment 0, and corners 2 and 3 both
        // give segment 1.
        EXPECT_EQ(snap.segmentIndex, c.vertexIndex / 2) << c.name;
        EXPECT_TRUE(snap.pointValid && snap.isVertex) << c.name;
        EXPECT_EQ(snap.entityId, 12) << c.name;
        // No tracking neighbours, unlike the outline classes.
        EXPECT_FALSE(snap.prevVertexValid || snap.nextVertexValid) << c.name;
    }
}

TEST(ViewportSnap, GripsOnlyWhenSelectedOrInEndPointMode)
{
    const ViewContext view = planView();
    mmViewport viewport = makeFrame();
    // The hover mark is set by hand to prove that a call which finds nothing still clears it.
    viewport.grips[0].hover = true;
    SnapInfo snap;
    snap.beginPass(SnapModeNearest, 0, 0);
    EXPECT_FALSE(viewport.snapPoint(0, false, 80, 166, snap, view, true));
    EXPECT_FALSE(viewport.grips[0].hover); // the marks are cleared all the same
    // A new pass starts the search afresh. The only difference from the call above is the selected
    // argument, which opens the corners to snapping without the end point mode.
    snap.beginPass(SnapModeNearest, 0, 0);
    EXPECT_TRUE(viewport.snapPoint(0, true, 80, 166, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
}

// All three frames share one pass, so each is compared with the best so far. The cursor (82, 165)
// is 5 pixels from the corner at (78, 168) of the first two, and about 3.6 from the third's at
// (79, 167). On a tie the earlier entity stays.
TEST(ViewportSnap, AnEqualDistanceDoesNotReplaceTheBest)
{
    const ViewContext view = planView();
    mmViewport first = makeFrame();
    mmViewport second = makeFrame();
    mmViewport closer = makeViewport({mmPoint(-49, -39, 0), mmPoint(0, -39, 0), mmPoint(0, 0, 0)});
    first.id = 1;
    second.id = 2;
    closer.id = 3;
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    EXPECT_TRUE(first.snapPoint(0, false, 82, 165, snap, view, true));
    EXPECT_FALSE(second.snapPoint(0, false, 82, 165, snap, view, true));
    EXPECT_EQ(snap.entityId, 1);
    EXPECT_TRUE(closer.snapPoint(0, false, 82, 165, snap, view, true));
    EXPECT_EQ(snap.entityId, 3);
}

TEST(ViewportSnap, HotMarksStayWhileGripEditing)
{
    const ViewContext view = planView();
    mmViewport viewport = makeFrame();
    for (int state : {0, CommandStateGripEdit}) {
        // Both marks are set again for each state, because the first round clears them.
        viewport.grips[2].hover = true;
        viewport.grips[2].selected = true;
        SnapInfo snap;
        snap.beginPass(SnapModeEndPoint, 0, 0);
        // The cursor is far from all corners, so only the clearing is seen. Hover goes in both
        // states, while the selected marks survive during grip editing, where they tell which
        // grips are being dragged.
        viewport.snapPoint(state, false, 0, 0, snap, view, true);
        EXPECT_FALSE(viewport.grips[2].hover);
        EXPECT_EQ(viewport.grips[2].selected, state == CommandStateGripEdit);
    }
}

TEST(ViewportSnap, ClippedOrWithoutGripsOffersNothing)
{
    ViewContext view = planView();
    mmViewport empty;
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    // The frame is passed as selected and the clip test is off, so only the missing grips can be
    // the reason for the miss.
    EXPECT_FALSE(empty.snapPoint(0, true, 128, 128, snap, view, false));

    // The frame lies wholly outside this rectangle. The cursor is close to a corner and would snap
    // if the clip test were off.
    view.viewRect = {200, 200, 300, 300};
    mmViewport viewport = makeFrame();
    EXPECT_FALSE(viewport.snapPoint(0, true, 80, 166, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNone);
}

// Copies ----------------------------------------------------------------------

TEST(ViewportCopy, AssignFollowsTheCornerCounts)
{
    mmViewport source = makeViewport(
        {mmPoint(1, 1, 0), mmPoint(9, 1, 0), mmPoint(9, 9, 0), mmPoint(1, 9, 0), mmPoint(0, 5, 0)});
    source.id = 40;
    source.viewportIndex = 3;
    // The view window is what the viewport shows of the model, a separate value from its corners
    // on the sheet.
    source.viewWindow = {-5, -6, 7, 8};
    source.color = 0x00FF00;
    source.colorSetting = 3;
    source.layerId = 2;
    source.lineWeight = 3;
    source.lineWeightSetting = 3;
    source.lineType = 4;
    source.lineTypeSetting = 4;
    source.selected = true;
    source.erased = true;
    // The open mode, the extension mark and the extension data are set on the source to show that
    // assign leaves them behind.
    source.openMode = 1;
    source.extensionCreated = true;
    source.extData.push_back({0, ObjectExtData::Int, L"source", 1, 0, 0.0, L"", {}, false});

    // The target's own corner count decides: none takes all five, four takes the first four, and
    // six keeps its own, which start at x 100.
    struct Case {
        const char* name;
        int targetCorners;
        int resultCorners;
        double firstX; // of the target's corner 0 after the assign
    } cases[] = {
        {"empty target takes everything", 0, 5, 1},
        {"fewer target corners are overwritten in place", 4, 4, 1},
        {"more target corners are kept", 6, 6, 100},
    };
    for (const Case& c : cases) {
        std::vector<mmPoint> corners;
        for (int i = 0; i < c.targetCorners; ++i)
            corners.push_back(mmPoint(100 + i, 100, 0));
        mmViewport target = makeViewport(corners);
        // The name tells the two entries apart, so the check below shows that the target's entry
        // survived.
        target.extData.push_back({0, ObjectExtData::Int, L"target", 2, 0, 0.0, L"", {}, false});
        target.assign(source);

        EXPECT_EQ(target.id, 40) << c.name;
        EXPECT_EQ(target.viewportIndex, 3) << c.name;
        expectSameExtent(target.viewWindow, source.viewWindow);
        EXPECT_EQ(target.color, 0x00FF00) << c.name;
        EXPECT_EQ(target.colorSetting, 3) << c.name;
        EXPECT_EQ(target.layerId, 2) << c.name;
        EXPECT_EQ(target.lineWeight, 3) << c.name;
        EXPECT_EQ(target.lineTypeSetting, 4) << c.name;
        EXPECT_TRUE(target.selected && target.erased) << c.name;
        EXPECT_EQ(target.openMode, 0) << c.name;
        EXPECT_FALSE(target.extensionCreated) << c.name;
        ASSERT_EQ(target.extData.size(), 1u) << c.name;
        EXPECT_EQ(target.extData[0].name, L"target") << c.name;

        ASSERT_EQ(target.vertices.count, c.resultCorners) << c.name;
        // A grip for each corner the target now has, even where the source has another number.
        EXPECT_EQ(target.grips.count, c.resultCorners) << c.name;
        EXPECT_EQ(target.vertices[0].x, c.firstX) << c.name;
        EXPECT_EQ(target.grips[0].x, c.firstX) << c.name;
        // The extents follow the corners it now has.
        double minX = 1e300;
        for (int i = 0; i < target.vertices.count; ++i)
            minX = std::min(minX, target.vertices[i].x);
        // With four target corners the fifth source corner at x 0 is left out, so the minimum is
        // 1. Copying the source's extents would give 0.
        EXPECT_EQ(target.extent.minX, minX) << c.name;
    }
}

// The clone method keeps the selection, whereas cloneEntity, tested further down, clears it.
TEST(ViewportCopy, CloneKeepsTheSelectionAndIsIndependent)
{
    mmViewport source = makeFrame();
    source.id = 8;
    source.selected = true;
    source.viewportIndex = 1;
    const std::unique_ptr<mmObject> copy = source.clone(nullptr, 0.0f);
    const auto* viewport = dynamic_cast<const mmViewport*>(copy.get());
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->id, 8);
    EXPECT_TRUE(viewport->selected);
    EXPECT_EQ(viewport->viewportIndex, 1);
    // The source is changed after the copy, so a corner list shared between the two would show
    // here.
    source.vertices[0].x = 999;
    EXPECT_EQ(viewport->vertices[0].x, -50.0);
}

TEST(ViewportCopy, TheFactoryKnowsTheClass)
{
    const auto created = createEntity(EntityTypeViewport);
    ASSERT_NE(dynamic_cast<mmViewport*>(created.get()), nullptr);

    mmViewport source = makeFrame();
    source.id = 21;
    source.selected = true;
    EntityPtr out;
    // The copy comes back through the base pointer, so the cast below proves that the factory made
    // the right class.
    cloneEntity(source, out, nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mmViewport*>(out.get()), nullptr);
    EXPECT_EQ(out->id, 21);
    EXPECT_FALSE(out->selected);
    EXPECT_EQ(out->vertices.count, 4);

    // copyEntity empties the target's corners first, so it takes the source's.
    auto target = makePooledEntity<mmViewport>(
        makeViewport({mmPoint(0, 0, 0), mmPoint(1, 0, 0), mmPoint(1, 1, 0), mmPoint(0, 1, 0), mmPoint(0, 2, 0)}));
    target->extData.push_back({});
    // The target starts with five corners and ends with the source's four. Its own extension data
    // stays, and the selection is not taken over.
    ASSERT_TRUE(copyEntity(target, source, nullptr, 0.0f));
    EXPECT_EQ(target->vertices.count, 4);
    EXPECT_EQ(target->vertices[1].x, 50.0);
    EXPECT_EQ(target->extData.size(), 1u);
    EXPECT_FALSE(target->selected);
}

// The layout's default viewport -------------------------------------------------

TEST(DefaultViewport, FramesTheSheetAndJoinsTheLayout)
{
    // The id comes from the layout's counter, which moves on by one. The viewport lists grow
    // together, and viewportIndex is the place in them: 0 for the first viewport, 1 for the
    // second.
    LayoutSpace layout;
    layout.nextId = 5;
    const EntityHandle<mmViewport> first = createDefaultViewport(layout, 297, 210);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 5);
    EXPECT_EQ(layout.nextId, 6);
    EXPECT_EQ(first->viewportIndex, 0);
    EXPECT_EQ(layout.viewportIds, (std::vector<int32_t>{5}));
    EXPECT_EQ(layout.viewportZoom.size(), 1u);
    EXPECT_EQ(layout.viewportPanX.size(), 1u);
    EXPECT_EQ(FindEntity(layout, 5), first.get());

    EXPECT_EQ(first->color, 0xFFFFFF);
    EXPECT_EQ(first->colorSetting, 7);
    EXPECT_EQ(first->layerId, 0);
    EXPECT_TRUE(first->shown);
    EXPECT_EQ(first->lineWeight, 1);
    EXPECT_EQ(first->lineWeightSetting, -1);
    EXPECT_EQ(first->lineType, LineTypeContinuous);
    EXPECT_EQ(first->lineTypeSetting, LineTypeContinuous);

    ASSERT_EQ(first->vertices.count, 4);
    EXPECT_EQ(first->grips.count, 4);
    // The frame leaves a tenth of the sheet free on each side: 0.1 * 297 = 29.7 and 0.9 * 297 =
    // 267.3 across, 21 and 189 upwards.
    EXPECT_NEAR(first->vertices[0].x, 29.7, 1e-9);
    EXPECT_NEAR(first->vertices[0].y, 21.0, 1e-9);
    EXPECT_NEAR(first->vertices[2].x, 267.3, 1e-9);
    EXPECT_NEAR(first->vertices[2].y, 189.0, 1e-9);
    EXPECT_NEAR(first->extent.minX, 29.7, 1e-9);
    EXPECT_NEAR(first->extent.maxY, 189.0, 1e-9);

    const EntityHandle<mmViewport> second = createDefaultViewport(layout, 420, 297);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->viewportIndex, 1);
    EXPECT_EQ(layout.entities.size(), 2u);

    // Without a valid next id nothing is created. The entity list and the viewport ids must both
    // stay at two, or they would no longer match.
    layout.nextId = -1;
    EXPECT_EQ(createDefaultViewport(layout, 420, 297), nullptr);
    EXPECT_EQ(layout.entities.size(), 2u);
    EXPECT_EQ(layout.viewportIds.size(), 2u);
}

namespace {

// The closing edge is given by the flag alone; the first corner is not repeated. A side of 0 puts
// all four corners on one point.
EntityPtr square(double x0, double y0, double side, bool closed)
{
    auto polyline = makePooledEntity<mmPolyline>();
    for (const auto& [x, y] : {std::pair{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}})
        polyline->addPoint(mmPoint(x, y, 0));
    polyline->closed = closed;
    polyline->updateExtent();
    return polyline;
}

// The centre is that of the frame, so a radius of 30 fits inside it.
EntityPtr circle(double radius)
{
    auto made = makePooledEntity<mmCircle>();
    made->addPoint(mmPoint(0, 0, 0));
    made->radius = radius;
    made->updateExtent();
    return made;
}

// The angles are in degrees, and 0 to 360 is the whole ellipse. The half axes 40 and 20 fit inside
// the frame.
EntityPtr ellipse(double start, double end)
{
    auto made = makePooledEntity<mmEllipse>();
    made->addPoint(mmPoint(0, 0, 0));
    made->setMajorAxis(40, 0);
    made->setMinorRadius(20);
    made->startAngle = start;
    made->endAngle = end;
    made->updateExtent();
    return made;
}

} // namespace

// Which entity a viewport's boundary link may clip by; anything else leaves
// the frame to clip, nothing lost.
TEST(ViewportClipBoundary, OnlyAClosedShapeMeetingTheFrameClips)
{
    // A row holds a function, so its shape is built only when its turn comes. The erase flag has a
    // default because a single row needs it.
    struct Row {
        const char* what;
        std::function<EntityPtr()> make;
        bool clips;
        bool erase = false;
    };
    // An end of 359.99998 is 0.00002 degrees short of a full turn and still counts as whole, while
    // 180 leaves the shape open. The square away from the frame spans 200 to 260, beyond the
    // frame's 50.
    const Row rows[] = {
        {"closed polyline", [] { return square(-30, -30, 60, true); }, true},
        {"open polyline", [] { return square(-30, -30, 60, false); }, false},
        {"circle", [] { return circle(30); }, true},
        {"circle without radius", [] { return circle(0); }, false},
        {"whole ellipse", [] { return ellipse(0, 360); }, true},
        {"whole ellipse with rounded parameters", [] { return ellipse(0, 359.99998); }, true},
        {"elliptic arc", [] { return ellipse(0, 180); }, false},
        {"erased polyline", [] { return square(-30, -30, 60, true); }, false, true},
        {"polyline away from the frame", [] { return square(200, 200, 60, true); }, false},
        {"polyline on a point", [] { return square(0, 0, 0, true); }, false},
    };
    for (const Row& row : rows) {
        // A new layout for each row lets the ids 1 and 2 be used again.
        LayoutSpace layout;
        auto viewport = makePooledEntity<mmViewport>(makeFrame());
        viewport->id = 1;
        ASSERT_TRUE(AddEntity(layout, viewport));
        EntityPtr boundary = row.make();
        boundary->id = 2;
        boundary->erased = row.erase;
        ASSERT_TRUE(AddEntity(layout, boundary));
        viewport->clipBoundaryId = 2;
        // The result is compared by address: it must be the linked entity itself, or null when the
        // frame is to clip.
        EXPECT_EQ(viewportClipBoundary(layout, *viewport), row.clips ? boundary.get() : nullptr) << row.what;
    }

    // A link to no entity, or to the viewport itself.
    LayoutSpace layout;
    auto viewport = makePooledEntity<mmViewport>(makeFrame());
    viewport->id = 1;
    ASSERT_TRUE(AddEntity(layout, viewport));
    // These are no link, the viewport's own id and an id that no entity has.
    for (const int32_t id : {-1, 1, 7}) {
        viewport->clipBoundaryId = id;
        EXPECT_EQ(viewportClipBoundary(layout, *viewport), nullptr) << id;
    }
    // A copy keeps the link.
    viewport->clipBoundaryId = 7;
    mmViewport copy;
    copy.assign(*viewport);
    EXPECT_EQ(copy.clipBoundaryId, 7);
}

// The same viewport goes through both calls, so the second has to undo the width set by the first:
// 3 for false, 1 for true.
TEST(DefaultViewport, CurrentViewportFrameWidth)
{
    mmViewport viewport;
    markCurrentViewport(viewport, false);
    EXPECT_EQ(viewport.lineWeight, 3);
    markCurrentViewport(viewport, true);
    EXPECT_EQ(viewport.lineWeight, 1);
}

// Drawing -----------------------------------------------------------------------

class ViewportDraw : public GLDrawTest {};

// A line strip doesn't close by itself, so corner 0 is sent again as the fifth vertex. Five
// vertices give four segments.
TEST_F(ViewportDraw, FourCornersDrawAClosedFrameOfFiveVertices)
{
    mmViewport viewport = makeFrame();
    beginFrame(gl_, view_);
    const Feedback strip =
        captureFeedback([&] { viewport.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
    ASSERT_EQ(strip.segments.size(), 4u); // a strip of five vertices
    EXPECT_TRUE(strip.points.empty());
    EXPECT_EQ(strip.polygons, 0);
    // The last segment runs from corner 3 back to corner 0.
    EXPECT_EQ(strip.segments[3][2], strip.segments[0][0]);
    EXPECT_EQ(strip.segments[3][3], strip.segments[0][1]);

    // With an open primitive the vertices go into the caller's primitive.
    const Feedback bare = captureFeedback([&] {
        // Points make each vertex countable. OpenGL allows no glBegin inside another, so with
        // PrimitiveOpen the draw must send vertices only.
        glBegin(GL_POINTS);
        viewport.draw(view_, DrawModeNormal, PrimitiveOpen, true);
        glEnd();
    });
    ASSERT_EQ(bare.points.size(), 5u);
    EXPECT_TRUE(bare.segments.empty());
    EXPECT_EQ(bare.polygons, 0);
    EXPECT_EQ(bare.points[4], bare.points[0]);

    // Feedback mode writes no pixels, so the frame is drawn again for the checks on the image.
    beginFrame(gl_, view_);
    viewport.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_TRUE(litNear(frame, 78, 128));  // the closing edge
    EXPECT_TRUE(litNear(frame, 128, 168)); // bottom
    EXPECT_TRUE(litNear(frame, 178, 128)); // right
    EXPECT_TRUE(litNear(frame, 128, 88));  // top
    EXPECT_FALSE(frame.lit(128, 128));
}

TEST_F(ViewportDraw, NothingForNegativeModesClippedOrEmptyFrames)
{
    mmViewport viewport = makeFrame();
    mmViewport empty;
    ViewContext away = view_;
    away.viewRect = {500, 500, 600, 600};
    beginFrame(gl_, view_);
    // The clip test is off here, so the negative mode alone keeps the frame from being drawn.
    viewport.draw(view_, -1, GL_LINE_STRIP, false);
    viewport.draw(away, DrawModeNormal, GL_LINE_STRIP, true);
    viewport.draw(away, DrawModeGrips, GL_LINE_STRIP, true);
    for (int mode : {DrawModeNormal, DrawModeSelected, DrawModeGrips})
        empty.draw(view_, mode, GL_LINE_STRIP, false);
    EXPECT_EQ(Frame(gl_).litCount(), 0);

    // The renderer draws frames without the clip test.
    viewport.draw(away, DrawModeNormal, GL_LINE_STRIP, false);
    // The same view drew nothing while the clip test was on, so the view rectangle matters only to
    // that test.
    EXPECT_GT(Frame(gl_).litCount(), 0);
}

TEST_F(ViewportDraw, SelectedLookIsDashedInTheGreyLevel)
{
    for (float grey : {0.2f, 0.8f}) {
        // Edges through pixel centres, so each covers one row or column.
        mmViewport viewport = makeViewport(
            {mmPoint(-50.5, -39.5, 0), mmPoint(50.5, -39.5, 0), mmPoint(50.5, 39.5, 0), mmPoint(-50.5, 39.5, 0)});
        ViewContext view = view_;
        view.greyLevel = grey;
        beginFrame(gl_, view);
        // A width of 3 is set first, so that the 1 read back below must come from the draw.
        glLineWidth(3.0f);
        viewport.draw(view, DrawModeSelected, GL_LINE_STRIP, true);
        // Starting from true keeps a query that wrote nothing from passing. Stippling has to be
        // off again, or whatever is drawn next would be dashed as well.
        GLboolean stipple = GL_TRUE;
        glGetBooleanv(GL_LINE_STIPPLE, &stipple);
        EXPECT_EQ(stipple, GL_FALSE);
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.0f);

        const Frame frame(gl_);
        // Along the bottom edge (row 167) about every other 4-pixel stretch
        // is drawn, in the grey level itself (no dark background colour).
        int lit = 0;
        int litX = -1;
        // The edge at y -39.5 falls on 167.5, the centre of pixel row 167. Of the 97 pixels
        // visited about half are lit, and the bounds 40 and 60 leave room for where the pattern
        // starts.
        for (int x = 80; x <= 176; ++x) {
            if (frame.lit(x, 167, 10)) {
                ++lit;
                litX = x;
            }
        }
        EXPECT_GE(lit, 40) << grey;
        EXPECT_LE(lit, 60) << grey;
        ASSERT_GE(litX, 0);
        // The expected levels are 0.2 * 255 = 51 and 0.8 * 255 = 204. Reading one pixel back from
        // the last lit one avoids the very end of a dash.
        EXPECT_NEAR(frame.r(litX - 1, 167), grey * 255, 3) << grey;
        EXPECT_NEAR(frame.b(litX - 1, 167), grey * 255, 3) << grey;
    }
}

TEST_F(ViewportDraw, GripModeDrawsASquareAtEveryCorner)
{
    mmViewport viewport = makeFrame();
    beginFrame(gl_, view_);
    viewport.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    for (int i = 0; i < 4; ++i) {
        const int x = screenX(view_, viewport.vertices[i].x);
        const int y = screenY(view_, viewport.vertices[i].y);
        // The sample is one pixel right of and above the corner, still within the grip square.
        // High blue with low red tells the grip colour from a white or grey frame line.
        EXPECT_GT(frame.b(x + 1, y - 1), 200) << i;
        EXPECT_LT(frame.r(x + 1, y - 1), 30) << i;
    }
    EXPECT_FALSE(frame.lit(128, 128));
}
