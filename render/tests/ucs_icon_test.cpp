#include "render_fixture.h"
#include "viewport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t IconGrey = 0x666666;

class UcsIconTest : public RenderTest {};

TEST_F(UcsIconTest, KeepsItsPixelSizeAtEveryZoom)
{
    view_.viewports().viewportPanX[0] = 0.5; // the y axis on a pixel centre
    for (float zoom : {1.0f, 4.0f, 0.25f}) {
        view_.viewports().viewportZoom[0] = zoom;
        renderDirect(view_);
        Picture picture(gl_);
        // The x axis runs 7 to 50 pixels right of the origin, the arrow tip
        // 70; the y axis likewise upwards.
        EXPECT_EQ(picture.rgb(128 + 30, 127), IconGrey) << zoom;
        EXPECT_EQ(picture.rgb(128 + 30, 127 - 10), White) << zoom;
        EXPECT_EQ(picture.rgb(128, 127 - 30), IconGrey) << zoom;
        EXPECT_EQ(picture.rgb(128 + 100, 127), White) << zoom;
    }
}

TEST_F(UcsIconTest, StandsAtTheDrawingOrigin)
{
    view_.coordOffset = {60.0, 0.0};
    view_.viewports().viewportZoom[0] = 2.0f;
    renderDirect(view_);
    Picture picture(gl_);
    // The origin is 120 pixels left of the centre.
    EXPECT_EQ(picture.rgb(8 + 30, 127), IconGrey);
    EXPECT_EQ(picture.rgb(128 + 30, 127), White);
}

// A layout's viewport shows the model around its origin, with a red line
// there, but not the model's axes.
TEST_F(UcsIconTest, NotDrawnInsideLayoutViewports)
{
    LayoutSpace& layout = drawing_.addLayout();
    auto viewport = createDefaultViewport(layout, 100.0, 60.0);
    ASSERT_NE(viewport, nullptr);
    viewport->viewWindow = {-40.0, -30.0, 40.0, 30.0};
    ASSERT_TRUE(showViewWindow(layout, *viewport));
    addLine(drawing_.model, 0.0, 0.0, 10.0, 5.0, rgbOf(255, 0, 0));
    view_.isLayout = true;
    view_.layout = &layout;
    view_.paperFrameWidth = 200;
    view_.paperFrameHeight = 120;
    view_.pixelsPerMm = 2.0;
    for (bool paperActive : {true, false}) {
        view_.paperSpaceActive = paperActive;
        renderDirect(view_);
        Picture picture(gl_);
        int grey = 0;
        int red = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                grey += picture.rgb(x, y) == IconGrey;
                red += picture.rgb(x, y) == 0xFF0000u;
            }
        EXPECT_EQ(grey, 0) << paperActive;
        EXPECT_GT(red, 5) << paperActive;
    }
}

TEST_F(UcsIconTest, NotDrawnForOutput)
{
    view_.outputMode = true;
    renderDirect(view_);
    EXPECT_EQ(Picture(gl_).rgb(128 + 30, 127), White);
}

} // namespace
