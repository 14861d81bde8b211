/*
 * Sends mouse moves through the view and checks what they leave behind: the cursor and pick
 * points, the rubber rectangle, the status bar and the focus. A move turns the pixel into a
 * drawing point, and a stretching shape then takes that point as its free corner. A pan drag and a
 * plane seen edge-on give no new point, and there the old one has to stay.
 */
#include "snap_view_fixture.h"

#include "polyline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MouseMoveTest : public SnapViewTest {};

TEST_F(MouseMoveTest, TheFreeOrbitCursorLiesOnThePlaneOrStaysWhenTheRayMissesIt)
{
    view_.viewPreset = 6;
    view_.orbitAngles[0] = 30.0f;
    view_.updateTransforms();
    moveTo(PixelPoint{620, 330});
    const mmPoint onPlane = view_.cursorPoint;
    // The point found lies under the mouse.
    int px = 0, py = 0;
    worldToScreen3D(onPlane.x, onPlane.y, 0.0, px, py, view_.modelTransform);
    EXPECT_NEAR(px, 620, 1);
    EXPECT_NEAR(py, 330, 1);
    EXPECT_EQ(onPlane.z, 0.0);

    // Seen edge-on the plane meets no pick ray: the point stays.
    view_.orbitAngles[0] = 90.0f;
    view_.updateTransforms();
    moveTo(PixelPoint{700, 200});
    // At 90 degrees the pick ray runs parallel to the plane, so working out an intersection could
    // divide by zero; this check catches an infinite or undefined result before the comparison
    // with the old point.
    EXPECT_TRUE(std::isfinite(view_.cursorPoint.x) && std::isfinite(view_.cursorPoint.y));
    EXPECT_DOUBLE_EQ(view_.cursorPoint.x, onPlane.x);
    EXPECT_DOUBLE_EQ(view_.cursorPoint.y, onPlane.y);
    EXPECT_DOUBLE_EQ(view_.pickPoint.x, onPlane.x);
    EXPECT_EQ(status(), coordinates(onPlane.x, onPlane.y, 0.0));
}

TEST_F(MouseMoveTest, TheRectanglesFollowTheCursorOnceTheirFirstCornerIsGiven)
{
    struct Case {
        const char* name;
        int command;
        int step;
        bool follows;
    };
    const Case cases[] = {
        {"RECTANGLE before its first corner", 4581, 1, false},
        {"RECTANGLE second corner", 4581, 2, true},
        {"ZOOM window second corner", 6221, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_.startCommand(c.command);
        view_.startRubberRect(2.0, 3.0);
        view_.commandStep = c.step;
        const PixelPoint mouse = pixelOf(12, -4);
        moveTo(mouse);
        // The expected point is taken back from the whole pixel, because 12, -4 may fall between
        // pixels.
        const mmPoint p = pointOf(mouse);
        const mmPointList& v = view_.rubberRect->vertices;
        const mmPoint expected = c.follows ? p : mmPoint(2, 3, 0);
        // Corner 2 is the free one, opposite corner 0. Corners 1 and 3 each share one coordinate
        // with corner 0, so y = 3 and x = 2 must remain there.
        EXPECT_DOUBLE_EQ(v[0].x, 2.0);
        EXPECT_DOUBLE_EQ(v[2].x, expected.x);
        EXPECT_DOUBLE_EQ(v[2].y, expected.y);
        EXPECT_DOUBLE_EQ(v[1].y, 3.0);
        EXPECT_DOUBLE_EQ(v[3].x, 2.0);
        view_.endCommand();
    }
    // Never part of the drawing.
    for (const EntityPtr& e : drawing_.model.entities)
        EXPECT_NE(e.get(), view_.rubberRect.get());
}

TEST_F(MouseMoveTest, AnOpenSelectionWindowStretchesToTheCursor)
{
    moveTo(pixelOf(1, 1));
    view_.selectionWindowClick();
    ASSERT_TRUE(view_.selectionWindowOpen);
    const mmPoint start = view_.cursorPoint;
    const PixelPoint mouse = pixelOf(-8, 6);
    moveTo(mouse);
    const mmPoint p = pointOf(mouse);
    const DrawingRect& e = view_.rubberRect->extent;
    // The cursor went left and up from about 1, 1 to about -8, 6, so the x ends swap: the extent's
    // minimum is the cursor and its maximum the start.
    EXPECT_DOUBLE_EQ(e.minX, p.x);
    EXPECT_DOUBLE_EQ(e.maxX, start.x);
    EXPECT_DOUBLE_EQ(e.minY, start.y);
    EXPECT_DOUBLE_EQ(e.maxY, p.y);
}

TEST_F(MouseMoveTest, APanDragMovesTheViewAndNotTheCursorPoint)
{
    addLine(0, 0, 10, 0);
    appState().osnapOn = true;
    startLine();
    moveTo(PixelPoint{300, 300});
    const mmPoint before = view_.cursorPoint;
    const std::size_t reports = status_.coordTexts.size();
    view_.onMButtonDown(false);
    // The drag ends one pixel beside the line's end point with snapping on and a command running,
    // where a plain move could snap.
    const PixelPoint end = pixelOf(10, 0);
    view_.onMouseMove(end.x + 1, end.y);
    view_.onMButtonUp(false);
    // The drag neither snapped nor reported; the drawing moved by the drag.
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
    EXPECT_EQ(status_.coordTexts.size(), reports);
    EXPECT_DOUBLE_EQ(view_.cursorPoint.x, before.x);
    EXPECT_EQ(view_.cursorPixel.x, end.x + 1);
    double x = 0.0, y = 0.0;
    screenToWorld(end.x + 1, end.y, x, y, view_.modelTransform);
    // The drawing travels with the mouse, so the pixel under the cursor still shows the old x.
    EXPECT_NEAR(x, before.x, 1e-6);
}

TEST_F(MouseMoveTest, EnteringTheViewTakesTheFocusUnlessAModuleKeepsItsWindowOnTop)
{
    view_.viewHasFocus = false;
    view_.topMost = true;
    moveTo(PixelPoint{10, 10});
    EXPECT_EQ(window_.focusTaken, 0);
    view_.topMost = false;
    moveTo(PixelPoint{11, 10});
    moveTo(PixelPoint{12, 10});
    // The first of the two moves takes the focus and the second finds it already there, hence 1
    // and not 2.
    EXPECT_EQ(window_.focusTaken, 1);
}

} // namespace
