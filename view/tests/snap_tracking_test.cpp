/*
 * Drives object snap tracking through mouse moves and the fake clock, then reads the outcome from
 * the view's tracking state, snap info and pick point. A test places its lines, starts a command
 * with a first point and rests on line ends to acquire them. Moves to free places then show
 * whether the pick point lines up with what was acquired. The lines must exist before the mouse
 * rests on them, and a rest must last the whole acquisition time to count.
 */
#include "snap_view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// OSNAP and OTRACK on, LINE running with its first point at (0,0), at 5
// pixels per unit; the view's timers run on the fake clock.
class SnapTrackingTest : public SnapViewTest {
protected:
    static constexpr int SplineCommand = 5171;

    void SetUp() override
    {
        SnapViewTest::SetUp();
        setZoom(5.0);
        appState().osnapOn = true;
        appState().otrackOn = true;
    }

    void startWithFirstPoint(int command = LineCommand)
    {
        view_.startCommand(command);
        givePoint(0, 0);
    }

    // Rests on the point for the acquisition time, then leaves the snap.
    void restOn(double x, double y)
    {
        // One pixel is 0.2 units at this zoom, so the mouse is beside the point and only the snap
        // can bring it there exactly.
        moveNear(x, y, 1, 0);
        clock_.advance(CMyView::TrackingIntervalMs);
        // Leaving is part of the gesture: a second rest releases the point only if the mouse has
        // been away, since staying on keeps it.
        moveAway();
    }
    void moveAway() { moveTo(pixelOf(-60, -60)); }

    std::vector<mmPoint> acquired() const
    {
        std::vector<mmPoint> points;
        for (const TrackingPoint& p : view_.tracking.acquired)
            points.push_back(p.point);
        return points;
    }
};

TEST_F(SnapTrackingTest, RestingAcquiresAndRestingAgainReleases)
{
    addLine(10, 10, 20, 10);
    startWithFirstPoint();

    // Leaving before the time is up acquires nothing.
    moveNear(10, 10, 1, 0);
    clock_.advance(CMyView::TrackingIntervalMs - 50);
    moveAway();
    // Runs 150 ms past the moment the interrupted rest would have completed, so a timer still able
    // to acquire would show.
    clock_.advance(200);
    EXPECT_TRUE(view_.tracking.acquired.empty());

    // Staying on after the acquisition keeps it.
    moveNear(10, 10, 1, 0);
    clock_.advance(CMyView::TrackingIntervalMs);
    ASSERT_EQ(acquired().size(), 1u);
    EXPECT_TRUE(acquired()[0] == mmPoint(10, 10, 0));
    moveNear(10, 10, 0, 1);
    clock_.advance(CMyView::TrackingIntervalMs);
    EXPECT_EQ(acquired().size(), 1u);
    moveAway();

    restOn(10, 10);
    EXPECT_TRUE(view_.tracking.acquired.empty());
}

TEST_F(SnapTrackingTest, AMoveAlongTheHorizontalOfAnAcquiredPointTakesItsHeight)
{
    addLine(10, 10, 20, 10);
    startWithFirstPoint();
    restOn(10, 10);
    ASSERT_EQ(acquired().size(), 1u);

    // 0.02 units is a tenth of a pixel here. The mouse lands on a whole pixel, so the expected x
    // comes from pointOf(mouse) and not from 57.3, while y must be exactly the acquired 10.
    const PixelPoint mouse = pixelOf(57.3, 10.02);
    moveTo(mouse);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindNone);
    EXPECT_TRUE(view_.tracking.active);
    EXPECT_TRUE(view_.tracking.firstFound);
    EXPECT_NEAR(view_.pickPoint.x, pointOf(mouse).x, 1e-9);
    EXPECT_DOUBLE_EQ(view_.pickPoint.y, 10.0);
    EXPECT_DOUBLE_EQ(view_.cursorPoint.y, 10.0);
    EXPECT_EQ(status(), coordinates(pointOf(mouse).x, 10.0, 0.0));

    // Three units off (15 pixels) the cursor stays free.
    const PixelPoint off = pixelOf(57.3, 13.0);
    moveTo(off);
    EXPECT_FALSE(view_.tracking.firstFound);
    EXPECT_NEAR(view_.pickPoint.y, pointOf(off).y, 1e-9);

    // Without OTRACK nothing aligns.
    appState().otrackOn = false;
    moveTo(mouse);
    EXPECT_FALSE(view_.tracking.active);
    EXPECT_NEAR(view_.pickPoint.y, pointOf(mouse).y, 1e-9);
}

TEST_F(SnapTrackingTest, ASeventhAcquisitionDropsTheOldest)
{
    std::vector<mmPoint> ends;
    for (int i = 0; i < 7; ++i) {
        // The starts lie 20 units, or 100 pixels, apart, so a rest on one is far from its
        // neighbours.
        addLine(20.0 * i, 40, 20.0 * i + 5, 45);
        ends.emplace_back(20.0 * i, 40, 0);
    }
    startWithFirstPoint();
    for (const mmPoint& end : ends)
        restOn(end.x, end.y);
    const std::vector<mmPoint> points = acquired();
    ASSERT_EQ(points.size(), 6u);
    // The first point, (0,40), is gone and the others keep their order, so points[0] is ends[1],
    // (20,40).
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(points[i] == ends[i + 1]) << i;
}

TEST_F(SnapTrackingTest, WhereTheLinesOfTwoPointsCross)
{
    enum class Expect { Crossing, OnExtension, OnVertical, Free };
    struct Case {
        const char* name;
        int command;
        double mx, my; // the mouse, drawing point
        Expect expect;
        // Compared only for Crossing; the other rows leave them at 0.
        double x, y;   // the crossing
    };
    // Acquired: (0,-20), end of a line from (-10,-20), and (10,20), start of
    // a line on to (20,30): its extension is y = x + 10.
    const Case cases[] = {
        {"horizontal of one, vertical of the other", LineCommand, 10.3, -20.1, Expect::Crossing, 10, -20},
        {"extension and horizontal", LineCommand, -30.1, -19.9, Expect::Crossing, -30, -20},
        {"extension alone", LineCommand, -40.2, -29.9, Expect::OnExtension, 0, 0},
        {"extension ignored in SPLINE", SplineCommand, -40.2, -29.9, Expect::Free, 0, 0},
        {"vertical in SPLINE", SplineCommand, 10.1, 5, Expect::OnVertical, 0, 0},
    };
    addLine(-10, -20, 0, -20);
    // At y = -20 the extension y = x + 10 has x = -30, which gives the crossing (-30,-20) of the
    // second row.
    addLine(10, 20, 20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithFirstPoint(c.command);
        restOn(0, -20);
        restOn(10, 20);
        ASSERT_EQ(acquired().size(), 2u);
        const PixelPoint mouse = pixelOf(c.mx, c.my);
        moveTo(mouse);
        const mmPoint free = pointOf(mouse);
        const mmPoint& pick = view_.pickPoint;
        switch (c.expect) {
        case Expect::Crossing:
            EXPECT_TRUE(view_.tracking.secondFound);
            EXPECT_NEAR(pick.x, c.x, 1e-6);
            EXPECT_NEAR(pick.y, c.y, 1e-6);
            break;
        case Expect::OnExtension:
            EXPECT_FALSE(view_.tracking.secondFound);
            // The mouse is about 0.3 units above the extension. Moving onto a diagonal shifts x as
            // well as y, hence the wide tolerance against the free x.
            EXPECT_NEAR(pick.y - pick.x, 10.0, 1e-4);
            EXPECT_NEAR(pick.x, free.x, 0.5);
            break;
        case Expect::OnVertical:
            EXPECT_DOUBLE_EQ(pick.x, 10.0);
            EXPECT_DOUBLE_EQ(pick.y, free.y);
            break;
        case Expect::Free:
            EXPECT_FALSE(view_.tracking.firstFound);
            EXPECT_DOUBLE_EQ(pick.x, free.x);
            EXPECT_DOUBLE_EQ(pick.y, free.y);
            break;
        }
        // Ending the command empties the list. Points kept from one row would be released, not
        // acquired, by the rests of the next.
        view_.endCommand();
        EXPECT_TRUE(view_.tracking.acquired.empty());
    }
}

TEST_F(SnapTrackingTest, ASnapPointWinsOverTracking)
{
    addLine(10, 10, 20, 10);
    auto other = addLine(40, 0, 40, 10.6);
    startWithFirstPoint();
    restOn(10, 10);
    // The end at 10.6 is 3 pixels above the acquired height 10, and the mouse goes 2 pixels below
    // the end. Both the snap and the horizontal are then within reach, and the snap must win.
    moveNear(40, 10.6, 0, 2);
    EXPECT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    EXPECT_FALSE(view_.tracking.active);
    EXPECT_DOUBLE_EQ(view_.pickPoint.y, 10.6);
}

TEST_F(SnapTrackingTest, AWheelZoomForgetsTheAcquiredPoints)
{
    addLine(10, 10, 20, 10);
    startWithFirstPoint();
    restOn(10, 10);
    ASSERT_EQ(acquired().size(), 1u);
    view_.onMouseWheel(0, 120, view_.cursorPixel);
    EXPECT_TRUE(view_.tracking.acquired.empty());
}

} // namespace
