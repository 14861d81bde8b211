/*
 * Checks the background grid in two steps: first the plain arithmetic that picks the spacing and
 * the first line from the visible width and edge, then pixels of rendered views. The fixture
 * switches the grid on and shifts the view by half a unit, so that lines fall on pixel centres and
 * their colours can be read without blending.
 */
#include "grid.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GridSpacing, TenfoldStepsByVisibleWidth)
{
    struct Case {
        double width;
        float spacing;
    };
    // The spacing is a tenth of a power of ten whose exponent is log10 of the width cut toward
    // zero: 250 has 2.4, so 2, and 100 / 10 = 10; 0.5 has -0.3, so 0, and 1 / 10 = 0.1. The sign
    // of the width does not matter.
    const Case cases[] = {
        {250.0, 10.0f}, {99.9, 1.0f},  {100.0, 10.0f}, {999.0, 10.0f}, {1000.0, 100.0f},
        {10.0, 1.0f},   {0.5, 0.1f},   {0.11, 0.1f},    {-250.0, 10.0f}, {0.05, 0.01f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(gridSpacing(c.width), c.spacing) << c.width;
    // Neither width has a finite logarithm; the result must be 0, not infinity or NaN.
    EXPECT_EQ(gridSpacing(0.0), 0.0f);
    EXPECT_EQ(gridSpacing(std::numeric_limits<double>::infinity()), 0.0f);
}

TEST(GridSpacing, GridStartsAMultipleOfTenCellsBelowTheEdge)
{
    // The edge is cut toward zero to a multiple of ten cells, then ten more are taken off: 37
    // becomes 30, then 20; -37 becomes -30, then -40.
    EXPECT_FLOAT_EQ(gridStart(37.0, 1.0f), 20.0f);
    EXPECT_FLOAT_EQ(gridStart(-37.0, 1.0f), -40.0f);
    EXPECT_FLOAT_EQ(gridStart(0.0, 10.0f), -100.0f);
    EXPECT_FLOAT_EQ(gridStart(-128.5, 10.0f), -200.0f);
}

class GridTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the view is used.
        if (IsSkipped())
            return;
        renderState().gridDisplay = true;
        // Drawing x = 0 on the centre of pixel column 128.
        view_.viewports().viewportPanX[0] = 0.5;
    }

    // One step of tolerance per channel allows for the rounding of a grey level to a byte.
    static bool near(std::uint32_t rgb, int r, int g, int b)
    {
        return std::abs(int(rgb >> 16) - r) <= 1 && std::abs(int((rgb >> 8) & 0xFF) - g) <= 1 &&
               std::abs(int(rgb & 0xFF) - b) <= 1;
    }
};

TEST_F(GridTest, LinesEveryTenUnitsWithEveryFifthMajor)
{
    renderDirect(view_);
    Picture picture(gl_);
    const int row = 127 - 5; // drawing y = 5, between horizontal lines
    // Visible width 256: spacing 10; the lines start at -200, so x = 0 and
    // x = -50 are major, x = 10 minor; grey 0.8 and 0.9 tinted to blue.
    EXPECT_TRUE(near(picture.rgb(128, row), 204, 214, 219)) << std::hex << picture.rgb(128, row);
    EXPECT_TRUE(near(picture.rgb(78, row), 204, 214, 219)) << std::hex << picture.rgb(78, row);
    EXPECT_TRUE(near(picture.rgb(138, row), 230, 240, 245)) << std::hex << picture.rgb(138, row);
    EXPECT_EQ(picture.rgb(133, row), White);
}

TEST_F(GridTest, DarkBackgroundGreys)
{
    renderState().backgroundGrey = 0.0f;
    view_.greyLevel = 0.0f;
    renderDirect(view_);
    Picture picture(gl_);
    const int row = 127 - 5;
    // On the dark ground the major line is the brighter of the two, the reverse of the white one.
    EXPECT_TRUE(near(picture.rgb(128, row), 56, 66, 71)) << std::hex << picture.rgb(128, row);
    EXPECT_TRUE(near(picture.rgb(138, row), 38, 48, 54)) << std::hex << picture.rgb(138, row);
    EXPECT_EQ(picture.rgb(133, row), DarkBackground);
}

TEST_F(GridTest, NoGridWhenSwitchedOffOrNotAllowed)
{
    // Each round turns off just one condition: the display setting, then the view's permission,
    // then drawing itself. The pixel lies on the minor line at x = 10, so any one of them must be
    // enough to keep it white.
    for (int variant = 0; variant < 3; ++variant) {
        renderState().gridDisplay = variant != 0;
        view_.gridAllowed = variant != 1;
        view_.suspendDrawing = variant == 2;
        renderDirect(view_);
        EXPECT_EQ(Picture(gl_).rgb(138, 122), White) << variant;
    }
}

TEST_F(GridTest, GridFollowsTheZoom)
{
    // Zoom 2: 128 units visible, spacing 10 is 20 pixels.
    view_.viewports().viewportZoom[0] = 2.0f;
    view_.viewports().viewportPanX[0] = 0.5;
    renderDirect(view_);
    Picture picture(gl_);
    const int row = 127 - 10; // drawing y = 5
    // x = 10 is now 20 pixels right of column 128; the old column 138 shows x = 5, between two
    // lines.
    EXPECT_TRUE(near(picture.rgb(148, row), 230, 240, 245)) << std::hex << picture.rgb(148, row);
    EXPECT_EQ(picture.rgb(138, row), White);
}

} // namespace
