#include "probe_entity.h"
#include "render_fixture.h"
#include "screen_conversion.h"
#include "viewport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

class StoredTransformTest : public RenderTest {};

TEST_F(StoredTransformTest, ModelTransformFindsWhatWasDrawn)
{
    struct Case {
        float zoom;
        double panX, panY;
        float shiftX, shiftY;
        double offX, offY;
    };
    const Case cases[] = {
        {1.0f, 0.0, 0.0, 0.0f, 0.0f, 0.0, 0.0},
        {2.0f, 10.0, -6.0, 3.0f, 4.0f, 0.0, 0.0},
        {0.5f, -20.0, 15.0, -8.0f, 2.5f, 1000.0, 2000.0},
        {3.0f, 0.0, 0.0, 0.0f, 0.0f, 1.0e6, -2.5e6},
    };
    for (const Case& c : cases) {
        DrawingData drawing;
        view_.drawing = &drawing;
        ViewportListsRef vp = view_.viewports();
        vp.viewportZoom[0] = c.zoom;
        vp.viewportPanX[0] = c.panX;
        vp.viewportPanY[0] = c.panY;
        vp.viewportShiftX[0] = c.shiftX;
        vp.viewportShiftY[0] = c.shiftY;
        view_.coordOffset = {c.offX, c.offY};
        // Drawing coordinates; the view subtracts the offset.
        const double px = c.offX + 17.0 / c.zoom;
        const double py = c.offY - 23.0 / c.zoom;
        auto probe = addProbe(drawing.model);
        auto line = std::make_shared<mmLine>();
        line->addPoint(mmPoint(px - 40.0 / c.zoom, py, 0.0));
        line->addPoint(mmPoint(px + 40.0 / c.zoom, py, 0.0));
        line->updateGrips();
        line->updateExtent();
        line->shown = true;
        line->color = rgbOf(255, 0, 0);
        line->lineWeight = 3;
        line->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, line);

        renderDirect(view_);
        Picture picture(gl_);

        // The stored transform is what GL drew with.
        const ViewTransform& t = view_.modelTransform;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(t.modelView[i], view_.modelMatrix[i]);
        ASSERT_EQ(probe->draws.size(), 1u);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(probe->draws[0].view.transform.modelView[i], t.modelView[i]);
            EXPECT_EQ(probe->draws[0].view.transform.projection[i], t.projection[i]);
        }
        EXPECT_EQ(t.viewport[2], 256);
        EXPECT_EQ(t.viewport[3], 256);

        int sx = 0, sy = 0;
        worldToScreen(px - c.offX, py - c.offY, sx, sy, t);
        ASSERT_GE(sx, 1);
        ASSERT_LT(sx, 255);
        ASSERT_GE(sy, 1);
        ASSERT_LT(sy, 255);
        // The line runs through that pixel (or its neighbour across a pixel edge).
        const bool hit = picture.rgb(sx, sy) == 0xFF0000u || picture.rgb(sx, sy - 1) == 0xFF0000u;
        EXPECT_TRUE(hit) << "zoom " << c.zoom << " at " << sx << "," << sy;

        // And back: the pixel names the drawing point within one pixel.
        double wx = 0.0, wy = 0.0;
        ASSERT_TRUE(view_.pixelToWorld(sx, sy, wx, wy, false));
        EXPECT_NEAR(wx + c.offX, px, 1.0 / c.zoom);
        EXPECT_NEAR(wy + c.offY, py, 1.0 / c.zoom);

        // The rectangle entities were given is the window in view coordinates.
        const DrawingRect& r = probe->draws[0].view.viewRect;
        EXPECT_NEAR(r.maxX - r.minX, 256.0 / c.zoom, 1e-6);
        EXPECT_NEAR(r.maxY - r.minY, 256.0 / c.zoom, 1e-6);
        double cx = 0.0, cy = 0.0;
        view_.pixelToWorld(128, 128, cx, cy, false);
        EXPECT_NEAR((r.minX + r.maxX) / 2.0, cx, 1.0 / c.zoom);
        EXPECT_NEAR((r.minY + r.maxY) / 2.0, cy, 1.0 / c.zoom);
        EXPECT_EQ(probe->draws[0].view.offX, c.offX);
        EXPECT_EQ(probe->draws[0].view.offY, c.offY);
        EXPECT_FLOAT_EQ(probe->draws[0].view.zoom, c.zoom);

        // Picking gets the same context without a pass.
        const ViewContext pick = view_.entityContext(false);
        EXPECT_EQ(pick.offX, c.offX);
        EXPECT_FLOAT_EQ(pick.zoom, c.zoom);
        EXPECT_NEAR(pick.viewRect.minX, r.minX, 1e-9);
        EXPECT_NEAR(pick.viewRect.maxY, r.maxY, 1e-9);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(pick.transform.modelView[i], t.modelView[i]);
    }
    view_.drawing = &drawing_;
}

TEST_F(StoredTransformTest, UpdateModelMatrixMatchesAPlanPass)
{
    ViewportListsRef vp = view_.viewports();
    vp.viewportZoom[0] = 2.5f;
    vp.viewportPanX[0] = 12.0;
    vp.viewportPanY[0] = -7.0;
    vp.viewportShiftX[0] = 1.5f;
    view_.updateModelMatrix();
    double before[16];
    std::copy(std::begin(view_.modelMatrix), std::end(view_.modelMatrix), before);
    renderDirect(view_);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(before[i], view_.modelMatrix[i]) << i;
}

TEST_F(StoredTransformTest, PaperTransformFindsPaperSpaceEntities)
{
    LayoutSpace& layout = drawing_.addLayout();
    view_.isLayout = true;
    view_.layout = &layout;
    view_.paperSpaceActive = true;
    view_.paperFrameWidth = 100;
    view_.paperFrameHeight = 60;
    view_.pixelsPerMm = 2.0;
    view_.paperZoom = 0.75;
    view_.paperPanX = 6;
    view_.paperPanY = -4;
    view_.coordOffset = {500.0, 500.0}; // counts as 0 while paper space is active
    addLine(layout, 10.0, 30.0, 90.0, 30.0, rgbOf(0, 160, 0), 3);

    renderDirect(view_);
    Picture picture(gl_);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view_.paperTransform.modelView[i], view_.paperMatrix[i]);
    int sx = 0, sy = 0;
    worldToScreen(50.0, 30.0, sx, sy, view_.paperTransform);
    const bool hit = picture.rgb(sx, sy) == 0x00A000u || picture.rgb(sx, sy - 1) == 0x00A000u;
    EXPECT_TRUE(hit) << sx << "," << sy;
    // One paper millimetre is pixelsPerMm x paperZoom window pixels.
    int sx2 = 0, sy2 = 0;
    worldToScreen(70.0, 30.0, sx2, sy2, view_.paperTransform);
    EXPECT_EQ(sx2 - sx, 30);
    EXPECT_EQ(sy2, sy);

    // For output the sheet is scaled by pixelsPerMm alone: no pan, no zoom.
    view_.outputMode = true;
    renderDirect(view_);
    EXPECT_DOUBLE_EQ(view_.paperMatrix[0], 2.0);
    EXPECT_DOUBLE_EQ(view_.paperMatrix[12], -50.0);
}

} // namespace
