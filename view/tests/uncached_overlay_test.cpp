#include "overlay_fixture.h"
#include "pooled_entity.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Without the texture cache every repaint draws over the last frame: the
// cursor pass must take down exactly what the overlay drew before.
class UncachedOverlayTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (IsSkipped())
            return;
        setCaching(false);
    }

    // The frame a regeneration gives with the view as it stands.
    Frame regenerated()
    {
        view_.sceneDirty = true;
        return paint();
    }

    // Mouse moves along a path of window pixels, each followed by its repaint.
    void sweep(int count)
    {
        for (int i = 0; i < count; ++i) {
            view_.onMouseMove(40 + 5 * i, 200 - 4 * i);
            paint();
        }
    }
};

struct SweepCase {
    const char* name;
    void (*setUp)(CMyView& view);
};

class UncachedSweepTest : public UncachedOverlayTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(UncachedSweepTest, NoTraceStaysAfterTheCursorMoves)
{
    GetParam().setUp(view_);
    regenerated();
    sweep(30);
    const Frame moved = paint(); // one more frame at the same place
    const Frame fresh = regenerated();
    EXPECT_EQ(moved.differences(fresh), 0) << GetParam().name;
}

// LINE after its first point, at (0, 0): the command waits at step 2.
void lineFromOrigin(CMyView& view)
{
    view.startCommand(4541);
    view.addCommandPoint(0.0, 0.0, 0.0);
    view.commandStep = 2;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, UncachedSweepTest,
    ::testing::Values(SweepCase{"crosshair and pick box", [](CMyView&) {}},
                      SweepCase{"pick one object", [](CMyView& v) { v.inputMode = 2; }},
                      SweepCase{"pan hand", [](CMyView& v) { v.inputMode = 3; }},
                      SweepCase{"zoom glass", [](CMyView& v) { v.inputMode = 4; }},
                      SweepCase{"line rubber band", lineFromOrigin},
                      SweepCase{"circle preview",
                                [](CMyView& v) {
                                    v.startCommand(4561);
                                    v.addCommandPoint(10.0, 10.0, 0.0);
                                    v.commandStep = 2;
                                }},
                      SweepCase{"snap marker",
                                [](CMyView& v) {
                                    lineFromOrigin(v);
                                    appState().osnapOn = true;
                                    // Its end lies where the sweep ends.
                                    auto line = makePooledEntity<mmLine>();
                                    line->addPoint(mmPoint(0.0, 44.0, 0.0));
                                    line->addPoint(mmPoint(57.0, 44.0, 0.0));
                                    line->updateGrips();
                                    line->updateExtent();
                                    line->shown = true;
                                    line->lineWeight = 1;
                                    line->id = v.drawing->model.nextEntityId();
                                    AddEntity(v.drawing->model, line);
                                }},
                      SweepCase{"selection window",
                                [](CMyView& v) {
                                    v.selectionWindowOpen = true;
                                    v.resetRubberRect(-50.0, -50.0);
                                    v.stretchRubberRect(30.0, 20.0);
                                }}),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
        std::string s = info.param.name;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST_F(UncachedOverlayTest, RubberBandFollowsTheCursorInXor)
{
    lineFromOrigin(view_);
    regenerated();
    moveTo(-80.0, 40.0);
    const Frame frame = paint();
    int x = 0, y = 0;
    pixelOf(-40.0, 20.0, x, y);
    // White XOR white: black.
    EXPECT_TRUE(frame.any(x - 1, y - 1, x + 1, y + 1, exactly(0x000000)));
    // The crosshair spans the whole client area through the cursor's pixel.
    int cx = 0, cy = 0;
    pixelOf(-80.0, 40.0, cx, cy);
    EXPECT_EQ(frame.rgb(0, view_.cursorPixel.y), 0x000000u);
    EXPECT_EQ(frame.rgb(255, view_.cursorPixel.y), 0x000000u);
    EXPECT_EQ(frame.rgb(view_.cursorPixel.x, 0), 0x000000u);
    EXPECT_EQ(frame.rgb(view_.cursorPixel.x, 255), 0x000000u);
}

TEST_F(UncachedOverlayTest, PickBoxIsNinePixelsWide)
{
    view_.inputMode = 2;
    view_.cursorPixel = {100, 120};
    const Frame frame = regenerated();
    // Outline rows and columns 4 pixels from the cursor (a corner where the
    // closed strip meets itself may drop out in XOR).
    EXPECT_GE(frame.count(96, 116, 104, 116, exactly(0)), 8);
    EXPECT_GE(frame.count(96, 124, 104, 124, exactly(0)), 8);
    EXPECT_GE(frame.count(96, 116, 96, 124, exactly(0)), 8);
    EXPECT_GE(frame.count(104, 116, 104, 124, exactly(0)), 8);
    EXPECT_EQ(frame.count(90, 110, 95, 130, exactly(0)) + frame.count(105, 110, 110, 130, exactly(0)), 0);
    EXPECT_EQ(frame.count(97, 117, 103, 123, exactly(0)), 0); // hollow
    EXPECT_EQ(frame.rgb(60, 120), WhitePixel); // no crosshair
}

struct ArcCase {
    int step;
    bool circleExpected;
};

class UncachedArcTest : public UncachedOverlayTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(UncachedArcTest, OnlyTheCentreFormDrawsAboutTheFirstPoint)
{
    const ArcCase& c = GetParam();
    view_.startCommand(4571);
    view_.addCommandPoint(-20.0, -20.0, 0.0);
    view_.commandStep = c.step;
    regenerated();
    moveTo(40.0, -20.0); // 60 from the first point, along x
    const Frame frame = paint();
    // The circle through the cursor about the first point, away from the
    // crosshair, and the one about the drawing's origin.
    int fx = 0, fy = 0;
    pixelOf(-20.0 - 60.0 / std::sqrt(2.0), -20.0 + 60.0 / std::sqrt(2.0), fx, fy);
    EXPECT_EQ(frame.any(fx - 1, fy - 1, fx + 1, fy + 1, exactly(0)), c.circleExpected) << c.step;
    int ox = 0, oy = 0;
    pixelOf(-std::hypot(40.0, 20.0), 0.0, ox, oy);
    EXPECT_FALSE(frame.any(ox - 1, oy - 1, ox + 1, oy + 1, exactly(0))) << c.step;
}

INSTANTIATE_TEST_SUITE_P(Steps, UncachedArcTest,
                         ::testing::Values(ArcCase{2, false}, ArcCase{3, false}, ArcCase{4, false},
                                           ArcCase{12, true}),
                         [](const ::testing::TestParamInfo<ArcCase>& info) {
                             return "step_" + std::to_string(info.param.step);
                         });

TEST_F(UncachedOverlayTest, ARegenerationDrawsTheSelectionsGripsOnceAndEmptiesTheSnapshot)
{
    addLine(-60.0, 30.0, 60.0, 30.0);
    view_.selectAll();
    view_.requestRegen(); // copies the selection into the snapshot
    ASSERT_EQ(view_.highlightSnapshot.count(), 1);
    view_.cursorPixel = {20, 240};
    const Frame first = paint();
    EXPECT_EQ(view_.highlightSnapshot.count(), 0);
    int px = 0, py = 0;
    pixelOf(60.0, 30.0, px, py);
    EXPECT_TRUE(first.any(px - 6, py - 6, px + 6, py + 6, [](std::uint32_t c) { return c != WhitePixel && !isDark(c); }));
    // Picking one object keeps the snapshot for later.
    view_.inputMode = 2;
    view_.requestRegen();
    paint();
    EXPECT_EQ(view_.highlightSnapshot.count(), 1);
}

} // namespace
