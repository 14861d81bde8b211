#include "overlay_fixture.h"

#include <string>

namespace {

// What the overlay shows for each kind the real snap pass reports, LINE
// running and the mouse moved near a snap candidate. Two lines meet at the
// origin far from their grips: y = 0 from -100 to 20 (middle grip -40) and
// x = 0 from -20 to 100 (middle grip 40), at one pixel per unit.
class SnapMarkerTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (IsSkipped())
            return;
        appState().osnapOn = true;
        appState().snapModes = 0x2E;
        addLine(-100.0, 0.0, 20.0, 0.0);
        addLine(0.0, -20.0, 0.0, 100.0);
    }

    // Orange pixels in the window rectangle [x0, x1] x [y0, y1].
    static int orange(const Frame& frame, int x0, int y0, int x1, int y1)
    {
        return frame.count(x0, y0, x1, y1, exactly(OrangePixel));
    }
};

struct MarkerCase {
    const char* name;
    bool firstGiven;       // LINE's first point (-70, 60) given
    double mouseX, mouseY; // the mouse, a view point
    int kind;              // what the pass reports
    double atX, atY;       // where the marker stands
    // The figure, told apart by three probes about its point (pixels, y
    // down): an upright left side, a side along the top, ink at the centre.
    bool leftSide, topSide, centre;
};

class SnapMarkerTable : public SnapMarkerTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(SnapMarkerTable, EveryKindThePassReportsGetsItsMarker)
{
    const MarkerCase& c = GetParam();
    view_.startCommand(4541);
    if (c.firstGiven) {
        view_.addCommandPoint(-70.0, 60.0, 0.0);
        view_.commandStep = 2;
    }
    moveTo(c.mouseX, c.mouseY);
    ASSERT_EQ(view_.snapInfo.kind, c.kind) << c.name;
    const Frame frame = paint();

    int px = 0, py = 0;
    pixelOf(c.atX, c.atY, px, py);
    // Nothing orange beyond the marker's reach.
    EXPECT_EQ(orange(frame, 0, 0, frame.width() - 1, frame.height() - 1), orange(frame, px - 8, py - 8, px + 8, py + 8))
        << c.name;
    EXPECT_EQ(orange(frame, px - 6, py - 4, px - 4, py + 4) >= 7, c.leftSide) << c.name;
    EXPECT_EQ(orange(frame, px - 4, py - 7, px + 4, py - 5) >= 7, c.topSide) << c.name;
    EXPECT_EQ(orange(frame, px - 1, py - 1, px + 1, py + 1) > 0, c.centre) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SnapMarkerTable,
    ::testing::Values(MarkerCase{"end point square", false, 22.0, 1.0, SnapKindEndPointTaken, 20.0, 0.0, true,
                                 true, false},
                      MarkerCase{"intersection cross", false, 2.0, 1.0, SnapKindIntersection, 0.0, 0.0, false,
                                 false, true},
                      MarkerCase{"perpendicular sign", true, -70.0, 2.0, SnapKindPerpendicular, -70.0, 0.0,
                                 true, false, true},
                      MarkerCase{"nearest hourglass", false, -70.0, 3.0, SnapKindNearest, -70.0, 0.0, false, true,
                                 true}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) {
        std::string s = info.param.name;
        for (char& ch : s)
            ch = ch == ' ' ? '_' : ch;
        return s;
    });

// Without the texture cache the marker is one XOR square, magenta over the
// background, for every kind that moves the pick.
TEST_F(SnapMarkerTest, TheUncachedViewSquaresTheEndPointThePassFinds)
{
    setCaching(false);
    view_.startCommand(4541);
    moveTo(22.0, 1.0);
    ASSERT_EQ(view_.snapInfo.kind, SnapKindEndPointTaken);
    const Frame frame = paint();
    int px = 0, py = 0;
    pixelOf(20.0, 0.0, px, py);
    const std::uint32_t magenta = WhitePixel ^ 0xFF00FF;
    // The square's left side and its top, not the line through its middle.
    EXPECT_GE(frame.count(px - 6, py - 4, px - 4, py + 4, exactly(magenta)), 7);
    EXPECT_GE(frame.count(px - 4, py - 7, px + 4, py - 5, exactly(magenta)), 7);
    EXPECT_EQ(frame.count(px - 8, py - 8, px + 8, py + 8, exactly(magenta)),
              frame.count(0, 0, frame.width() - 1, frame.height() - 1, exactly(magenta)));
}

} // namespace
