#include "render_fixture.h"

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

TEST_F(UcsIconTest, NotDrawnForOutput)
{
    view_.outputMode = true;
    renderDirect(view_);
    EXPECT_EQ(Picture(gl_).rgb(128 + 30, 127), White);
}

} // namespace
