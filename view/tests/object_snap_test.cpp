/*
 * Drives mouse moves through a view and checks what its object snap pass leaves behind. A move to
 * a pixel updates the snap record, the pick point, the crosshair position and the status bar, and
 * these can disagree: a snap may take the pick while the crosshair stays with the mouse. The pass
 * also reads shared application state, the OSNAP switch and the mode bits, so a test sets these
 * before the move they are meant to affect. The last test repeats the check on a paper sheet,
 * where another transform applies.
 */
#include "snap_view_fixture.h"

#include "point_entity.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// OSNAP is on from the start of each test; those that need it off clear the flag before they move
// the mouse.
class ObjectSnapTest : public SnapViewTest {
protected:
    void SetUp() override
    {
        SnapViewTest::SetUp();
        appState().osnapOn = true;
    }
};

// LINE running, a line (0,0)-(10,0) at 10 pixels per unit, the mouse some
// pixels off its end: what the crosshair, the status bar and a click get.
TEST_F(ObjectSnapTest, EndPointNearTheMouseMovesTheCrosshairFarOnlyThePick)
{
    struct Case {
        const char* name;
        bool osnap;
        int dx, dy;         // mouse offset from the end, pixels
        int kind;
        bool crosshairJumps; // the crosshair and the status bar show the end
        bool pickOnEnd;
    };
    // The rows bracket two limits. The crosshair still jumps at (3,-3), 4.2 pixels away, and no
    // longer at 9; the pick still takes the end at (8,8), 11.3 pixels away, and no longer at 12.
    const Case cases[] = {
        {"3 px", true, 3, 0, SnapKindEndPointTaken, true, true},
        {"4 px diagonal", true, 3, -3, SnapKindEndPointTaken, true, true},
        {"9 px", true, 9, 0, SnapKindEndPointTaken, false, true},
        {"11 px diagonal", true, 8, 8, SnapKindEndPointTaken, false, true},
        {"12 px beyond the aperture box", true, 0, 12, SnapKindNone, false, false},
        {"16 px", true, 16, 0, SnapKindNone, false, false},
        {"osnap off at 3 px", false, 3, 0, SnapKindNone, false, false},
    };
    addLine(0, 0, 10, 0);
    startLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appState().osnapOn = c.osnap;
        const PixelPoint end = pixelOf(10, 0);
        const PixelPoint mouse{end.x + c.dx, end.y + c.dy};
        moveTo(mouse);
        const mmPoint atMouse = pointOf(mouse);

        EXPECT_EQ(view_.snapInfo.kind, c.kind);
        EXPECT_EQ(appState().snapMarker, c.pickOnEnd);
        const mmPoint pick = c.pickOnEnd ? mmPoint(10, 0, 0) : atMouse;
        EXPECT_NEAR(view_.pickPoint.x, pick.x, 1e-9);
        EXPECT_NEAR(view_.pickPoint.y, pick.y, 1e-9);
        const mmPoint shown = c.crosshairJumps ? mmPoint(10, 0, 0) : atMouse;
        EXPECT_NEAR(view_.cursorPoint.x, shown.x, 1e-9);
        EXPECT_NEAR(view_.cursorPoint.y, shown.y, 1e-9);
        const PixelPoint crosshair = c.crosshairJumps ? end : mouse;
        EXPECT_EQ(view_.cursorPixel.x, crosshair.x);
        EXPECT_EQ(view_.cursorPixel.y, crosshair.y);
        EXPECT_EQ(status(), coordinates(shown.x, shown.y, 0.0));
    }
}

TEST_F(ObjectSnapTest, WhichKindWinsNearTheMouse)
{
    struct Case {
        const char* name;
        int modes;
        bool firstPointGiven; // Perpendicular drops from LINE's first point
        double mx, my;        // the mouse, drawing point
        int dx, dy;           // and a pixel offset from it
        int kind;
        double sx, sy;        // the snap point
    };
    // Lines (0,0)-(20,20) and (0,10)-(20,0) cross at (20/3, 20/3); their
    // middle grips lie far from the crossing. The first point is (5,-8).
    const double cross = 20.0 / 3.0;
    // Mode 46 is 0x2E: the Nearest bit 0x02 and the end point bit 0x04 beside 0x08 and 0x20; 0x2C
    // is the same set without Nearest. The foot of (5,-8) on the second line is 28/5 = 5.6 steps
    // of (2,-1) from (0,10), which is (11.2, 4.4). A snap point of -1 means that the row checks
    // the kind alone.
    const Case cases[] = {
        {"crossing within 15 px, no grip", 46, false, cross, cross, 2, 1, SnapKindIntersection, cross, cross},
        {"crossing without Intersection", 0x02, false, cross, cross, 2, 1, SnapKindNearest, -1, -1},
        {"middle grip is an end point", 46, false, 10, 5, 1, 2, SnapKindEndPointTaken, 10, 5},
        {"on one line only", 46, false, 15, 2.5, 0, 1, SnapKindNearest, -1, -1},
        {"Nearest off", 0x2C, false, 15, 2.5, 0, 1, SnapKindNone, -1, -1},
        {"foot of the first point", 46, true, 11.2, 4.4, 2, 1, SnapKindPerpendicular, 11.2, 4.4},
        {"no foot before a first point", 46, false, 11.2, 4.4, 2, 1, SnapKindNearest, -1, -1},
    };
    addLine(0, 0, 20, 20);
    addLine(0, 10, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appState().snapModes = c.modes;
        startLine();
        if (c.firstPointGiven)
            givePoint(5, -8);
        moveNear(c.mx, c.my, c.dx, c.dy);
        EXPECT_EQ(view_.snapInfo.kind, c.kind);
        if (c.sx >= 0) {
            EXPECT_NEAR(view_.snapInfo.x, c.sx, 1e-4);
            EXPECT_NEAR(view_.snapInfo.y, c.sy, 1e-4);
            EXPECT_NEAR(view_.pickPoint.x, c.sx, 1e-4);
            EXPECT_NEAR(view_.pickPoint.y, c.sy, 1e-4);
        }
        // Ending the command drops the first point. The last row depends on this: it repeats the
        // mouse position of the row before it and must find no foot.
        view_.endCommand();
    }
}

TEST_F(ObjectSnapTest, ANearestPointLeavesTheCrosshairAndThePickAtTheMouse)
{
    addLine(0, 0, 20, 0);
    startLine();
    // x 7 is 30 pixels from the line's middle grip at x 10 and further from its ends, so no grip
    // can win over the Nearest point.
    const PixelPoint on = pixelOf(7, 0);
    const PixelPoint mouse{on.x, on.y + 3};
    moveTo(mouse);
    ASSERT_EQ(view_.snapInfo.kind, SnapKindNearest);
    EXPECT_NEAR(view_.snapInfo.y, 0.0, 1e-9);
    EXPECT_FALSE(appState().snapMarker);
    EXPECT_EQ(view_.cursorPixel.x, mouse.x);
    EXPECT_EQ(view_.cursorPixel.y, mouse.y);
    EXPECT_NEAR(view_.pickPoint.y, pointOf(mouse).y, 1e-9);
    // Three pixels are 0.3 units, so a pick that had moved onto the line would read 0 here.
    EXPECT_NE(view_.pickPoint.y, 0.0);
}

TEST_F(ObjectSnapTest, OfTwoEndsAtOneDistanceTheLaterEntityWins)
{
    auto first = addLine(0, 0, 10, 0);
    auto second = addLine(10, 0, 10, 10);
    startLine();
    moveNear(10, 0, 2, 0);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    EXPECT_EQ(view_.snapInfo.entityId, second->id);
}

TEST_F(ObjectSnapTest, GripOnlyClassesIgnoreNearestAndEndPointNeedsItsBit)
{
    auto point = makePooledEntity<mmPointObj>();
    point->addPoint(mmPoint(3, 3, 0));
    point->updateGrips();
    point->updateExtent();
    point->shown = true;
    point->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, point);
    startLine();

    // A point object offers a grip but no curve to be near, so Nearest finds nothing right beside
    // it and the record holds no entity, id -1.
    appState().snapModes = 0x02; // Nearest only
    moveNear(3, 3, 1, 1);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
    EXPECT_EQ(view_.snapInfo.entityId, -1);

    appState().snapModes = 0x04;
    moveNear(3, 3, 1, 1);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    EXPECT_EQ(view_.snapInfo.entityId, point->id);
}

TEST_F(ObjectSnapTest, HiddenErasedAndUnselectedEntitiesAreSkipped)
{
    auto hidden = addLine(0, 0, 10, 0);
    hidden->shown = false;
    auto erased = addLine(0, 5, 10, 5);
    erased->erased = true;
    startLine();
    // One pixel from an end is well inside the snap range, so a result of none must come from the
    // filter and not from the distance.
    moveNear(10, 0, 1, 0);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
    moveNear(10, 5, 1, 0);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);

    // With OSNAP off a running command finds nothing on unselected entities.
    view_.endCommand();
    // This line is shown and not erased, unlike the two above, so the switched-off OSNAP is what
    // stops the snap here.
    auto line = addLine(0, 20, 10, 20);
    appState().osnapOn = false;
    startLine();
    moveNear(10, 20, 1, 0);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
    EXPECT_FALSE(appState().snapMarker);
}

TEST_F(ObjectSnapTest, WithNoCommandTheSelectedEntitysGripTurnsHotWithinFivePixels)
{
    appState().osnapOn = false;
    auto line = addLine(0, 0, 10, 0);
    int delta = 0;
    // Selection is kept in three places: the entity's own state, the view's highlight count and
    // the drawing's selection list. The test fills all three by hand, as no click does it.
    view_.highlightCount += line->setSelected(true, delta);
    drawing_.model.selection.add(line->id, false);

    struct Case {
        const char* name;
        int dx;
        bool hot;
    };
    // The rows run in order on one line: the grip turns hot, cools, turns hot again and cools,
    // which shows that a move can change the state in both directions.
    const Case cases[] = {{"4 px", 4, true}, {"6 px", 6, false}, {"back at 2 px", 2, true}, {"away", 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moveNear(10, 0, c.dx, 0);
        EXPECT_EQ(appState().gripHot, c.hot);
        EXPECT_EQ(line->grips[2].hover, c.hot);
        EXPECT_FALSE(line->grips[0].hover);
        if (c.hot) {
            EXPECT_EQ(appState().tempEntity, line.get());
            EXPECT_EQ(appState().tempPointIndex, 2);
            // The pick is the grip, OSNAP being off leaves no snap kind.
            EXPECT_NEAR(view_.pickPoint.x, 10.0, 1e-9);
        }
        EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
        EXPECT_FALSE(appState().snapMarker);
    }
}

TEST_F(ObjectSnapTest, TheSnapWaitsWhileTheLeftButtonIsDownOrObjectsAreSelected)
{
    addLine(0, 0, 10, 0);
    startLine();
    moveNear(10, 0, 2, 0);
    ASSERT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);

    // The record keeps its last result; the crosshair follows the mouse.
    view_.leftButtonDown = true;
    // (0,5) is 50 pixels from the line, where a new pass would find nothing, so the kept end point
    // shows that no pass ran.
    moveNear(0, 5, 0, 0);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    EXPECT_NEAR(view_.cursorPoint.y, 5.0, 0.1);
    view_.leftButtonDown = false;

    view_.inputMode = 2;
    moveNear(0, 5, 0, 0);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    view_.inputMode = 1;
    moveNear(0, 5, 0, 0);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
}

TEST_F(ObjectSnapTest, TheStatusBarShowsWorldCoordinatesUnderAnOffset)
{
    addLine(20010, 5, 20030, 5);
    std::wstring message;
    ASSERT_TRUE(view_.zoomExtents(message));
    ASSERT_EQ(view_.coordOffset.x, 20010.0);
    setZoom(10.0);
    startLine();
    moveNear(20010, 5, 2, 1);
    ASSERT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    EXPECT_EQ(status(), L"20010.0000, 5.0000, 0.0000");
    EXPECT_NEAR(view_.pickPoint.x, 0.0, 1e-9);

    // pixelOf takes drawing coordinates but pointOf answers in view coordinates: 20005 comes back
    // as about -5, so the offset is added again for the comparison.
    const PixelPoint mouse = pixelOf(20005, 5);
    moveTo(mouse);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
    const mmPoint p = pointOf(mouse);
    EXPECT_EQ(status(), coordinates(p.x + 20010.0, p.y, 0.0));
    EXPECT_NEAR(p.x + 20010.0, 20005.0, 0.1);
}

} // namespace

namespace {

// A layout showing paper space at 2 pixels per millimetre: its own entities
// snap, in paper coordinates, and the model's coordinate offset stays out.
TEST_F(ObjectSnapTest, PaperSpaceSnapsToItsOwnEntitiesWithoutTheOffset)
{
    LayoutSpace& layout = makeSheetView(view_, 800, 600, 2.0);
    // The offset is far from zero on purpose: if it leaked into paper space, the status bar would
    // read 20100 instead of 100.
    view_.coordOffset = {20000.0, 0.0};
    view_.updateTransforms();
    addLine(0, 0, 10, 0); // model space: not visited
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(100, 40, 0));
    line->addPoint(mmPoint(160, 40, 0));
    line->updateGrips();
    line->updateExtent();
    line->shown = true;
    line->id = layout.nextEntityId();
    AddEntity(layout, line);
    startLine();

    PixelPoint end;
    worldToScreen(100, 40, end.x, end.y, view_.paperTransform);
    moveTo(PixelPoint{end.x - 3, end.y + 1});
    EXPECT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    EXPECT_EQ(view_.snapInfo.entityId, line->id);
    EXPECT_EQ(view_.cursorPixel.x, end.x);
    EXPECT_EQ(view_.cursorPixel.y, end.y);
    EXPECT_EQ(status(), L"100.0000, 40.0000, 0.0000");

    // 8 pixels off the line at x 115 is 4 mm: a Nearest point on it.
    PixelPoint along;
    // x 115 is 15 mm, or 30 pixels, from both the start grip at 100 and the middle grip at 130, so
    // no grip is in reach.
    worldToScreen(115, 40, along.x, along.y, view_.paperTransform);
    moveTo(PixelPoint{along.x, along.y - 8});
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNearest);
    EXPECT_NEAR(view_.snapInfo.y, 40.0, 1e-6);
}

} // namespace
