#include "probe_entity.h"
#include "render_fixture.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A layout of a 100 x 60 mm printable area at one window pixel per
// millimetre, on a sheet with 20 % margins (a 254 dpi printer: 1000 x 600
// printable pixels on a 1200 x 720 sheet):
// in window pixels from the lower left, the printable area spans x 78..178,
// y 98.5..158.5 and the sheet x 68..188, y 92.5..164.5.
class PaperSheetTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        layout_ = &drawing_.addLayout();
        view_.isLayout = true;
        view_.layout = layout_;
        view_.paperSpaceActive = true;
        view_.currentViewportId = -1;
        view_.paperFrameWidth = 100;
        view_.paperFrameHeight = 60;
        view_.pixelsPerMm = 1.0;
        view_.paperZoom = 1.0;
        view_.physicalWidth = 1200;
        view_.printableWidth = 1000;
        view_.physicalHeight = 720;
        view_.printableHeight = 600;
        view_.printerDpi = 254;
    }

    // Screen row (from the top) of a window row counted from the bottom.
    static int row(int fromBottom) { return 255 - fromBottom; }
    static bool grey(std::uint32_t rgb) { return std::abs(int(rgb & 0xFF) - 128) <= 1 && (rgb >> 16) == (rgb & 0xFF); }

    LayoutSpace* layout_ = nullptr;
};

TEST_F(PaperSheetTest, MaskOutsideTheSheetBorderAndPrintableArea)
{
    renderDirect(view_);
    Picture picture(gl_);
    EXPECT_TRUE(grey(picture.rgb(40, row(128)))) << std::hex << picture.rgb(40, row(128));
    EXPECT_TRUE(grey(picture.rgb(128, row(80))));
    EXPECT_TRUE(grey(picture.rgb(200, row(128))));
    EXPECT_TRUE(grey(picture.rgb(128, row(200))));
    EXPECT_EQ(picture.rgb(128, row(128)), White);  // inside the printable area
    EXPECT_EQ(picture.rgb(72, row(128)), White);   // in the sheet's margin
    EXPECT_EQ(picture.rgb(128, row(92)), Black);   // sheet border, bottom
    EXPECT_EQ(picture.rgb(128, row(164)), Black);  // sheet border, top

    // The printable area's frame is dotted.
    int black = 0, white = 0;
    for (int x = 80; x < 176; ++x)
        (picture.rgb(x, row(98)) == Black ? black : white) += 1;
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 20);
}

TEST_F(PaperSheetTest, OutputDrawsNoSheet)
{
    view_.outputMode = true;
    renderDirect(view_);
    Picture picture(gl_);
    EXPECT_EQ(picture.rgb(40, row(128)), White);
    EXPECT_EQ(picture.rgb(128, row(92)), White);
}

TEST_F(PaperSheetTest, ViewportShowsModelSpaceInsideItsFrameOnly)
{
    auto viewport = createDefaultViewport(*layout_, 100.0, 60.0); // 10..90 x 6..54 mm
    view_.paperSpaceActive = false;
    view_.currentViewportId = viewport->id;
    view_.currentViewportIndex = viewport->viewportIndex;
    // Model y = 20 lies 20 mm above the printable area's lower edge.
    addLine(drawing_.model, -1000.0, 20.0, 1000.0, 20.0, rgbOf(255, 0, 0), 3);
    auto paperProbe = addProbe(*layout_);

    renderDirect(view_);
    Picture picture(gl_);
    EXPECT_EQ(picture.rgb(128, row(118)), 0xFF0000u); // inside the viewport
    EXPECT_EQ(picture.rgb(80, row(118)), White);      // sheet, outside the viewport
    EXPECT_TRUE(grey(picture.rgb(40, row(118))));     // beyond the sheet
    EXPECT_EQ(picture.rgb(128, row(152)), Black);     // the white frame, on white
    EXPECT_EQ(picture.rgb(128, row(104)), Black);

    // The window rectangle and the model window of the viewport.
    EXPECT_NEAR(view_.currentViewportRect[0], 88.0, 1.0);
    EXPECT_NEAR(view_.currentViewportRect[1], 104.0, 1.0);
    EXPECT_NEAR(view_.currentViewportRect[2], 168.0, 1.0);
    EXPECT_NEAR(view_.currentViewportRect[3], 152.0, 1.0);
    EXPECT_NEAR(viewport->viewWindow.minX, 10.0, 1.0);
    EXPECT_NEAR(viewport->viewWindow.minY, 6.0, 1.0);
    EXPECT_NEAR(viewport->viewWindow.maxX, 90.0, 1.0);
    EXPECT_NEAR(viewport->viewWindow.maxY, 54.0, 1.0);
    // Drawing units per paper millimetre: 1 / zoom with matching metrics.
    EXPECT_NEAR(view_.viewports().viewportScale[0], 1.0, 1e-12);

    // Paper-space entities are drawn after the sheet, with paper zoom and no offset.
    ASSERT_EQ(paperProbe->draws.size(), 1u);
    EXPECT_FLOAT_EQ(paperProbe->draws[0].view.zoom, 1.0f);
    EXPECT_EQ(paperProbe->draws[0].view.offX, 0.0);
}

TEST_F(PaperSheetTest, HiddenViewportFrameStillShowsItsContents)
{
    auto viewport = createDefaultViewport(*layout_, 100.0, 60.0);
    viewport->shown = false;
    view_.currentViewportId = viewport->id;
    addLine(drawing_.model, -1000.0, 20.0, 1000.0, 20.0, rgbOf(255, 0, 0), 3);
    renderDirect(view_);
    Picture picture(gl_);
    EXPECT_EQ(picture.rgb(128, row(118)), 0xFF0000u);
    EXPECT_EQ(picture.rgb(128, row(152)), White);
}

TEST_F(PaperSheetTest, WhileAFileIsReadOnlyTheClearedViewportsShow)
{
    auto viewport = createDefaultViewport(*layout_, 100.0, 60.0);
    view_.currentViewportId = viewport->id;
    view_.greyLevel = 0.0f; // the viewport is cleared to the view's grey
    view_.suspendDrawing = true;
    addLine(drawing_.model, -1000.0, 20.0, 1000.0, 20.0, rgbOf(255, 0, 0), 3);
    auto paperProbe = addProbe(*layout_);
    renderDirect(view_);
    Picture picture(gl_);
    EXPECT_EQ(picture.rgb(100, row(118)), Black);  // cleared viewport, no line
    EXPECT_EQ(picture.rgb(40, row(118)), White);   // no mask
    EXPECT_TRUE(paperProbe->draws.empty());
}

} // namespace
