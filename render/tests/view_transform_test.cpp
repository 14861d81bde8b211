/*
 * Checks that the transforms a view stores are the ones its picture was drawn with, so that
 * converting between pixels and drawing coordinates agrees with what is on screen. The tests set
 * zoom, pan, shift or layout numbers on a view, render, and compare the stored matrices with what
 * a probe entity recorded during its draw, with pixels read back, or with a second view that
 * computed its transforms without rendering. The order matters: numbers first, then renderDirect
 * or an update call, and only then the stored results.
 */
#include "pooled_entity.h"
#include "probe_entity.h"
#include "render_fixture.h"
#include "screen_conversion.h"
#include "viewport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    // The last case puts the drawing millions of units from zero. Near 2.5 million a float steps
    // by 0.25, so rounding to float before the offset is subtracted could move a point by 0.125
    // units, over a third of a pixel at zoom 3.
    const Case cases[] = {
        {1.0f, 0.0, 0.0, 0.0f, 0.0f, 0.0, 0.0},
        {2.0f, 10.0, -6.0, 3.0f, 4.0f, 0.0, 0.0},
        {0.5f, -20.0, 15.0, -8.0f, 2.5f, 1000.0, 2000.0},
        {3.0f, 0.0, 0.0, 0.0f, 0.0f, 1.0e6, -2.5e6},
    };
    for (const Case& c : cases) {
        // A new drawing for each case holds just this case's line and probe, so earlier lines
        // cannot satisfy the pixel check and the probe's record starts empty.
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
        // Dividing by the zoom keeps distances constant in pixels. At zoom 0.5 with offset (1000,
        // 2000) the point is (1034, 1954): 34 units right of the offset is 17 pixels, 46 units
        // below it is 23. The line likewise reaches 40 pixels to either side.
        const double py = c.offY - 23.0 / c.zoom;
        auto probe = addProbe(drawing.model);
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(px - 40.0 / c.zoom, py, 0.0));
        line->addPoint(mmPoint(px + 40.0 / c.zoom, py, 0.0));
        // Grips and extent are derived from the points, so they are refreshed once both points are
        // in and before the line joins the drawing.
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
        // One pass must draw the probe exactly once; the assertion also guards the draws[0]
        // accesses below.
        ASSERT_EQ(probe->draws.size(), 1u);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(probe->draws[0].view.transform.modelView[i], t.modelView[i]);
            EXPECT_EQ(probe->draws[0].view.transform.projection[i], t.projection[i]);
        }
        EXPECT_EQ(t.viewport[2], 256);
        EXPECT_EQ(t.viewport[3], 256);

        int sx = 0, sy = 0;
        // worldToScreen takes view coordinates, so the offset is subtracted here and added back
        // after pixelToWorld.
        worldToScreen(px - c.offX, py - c.offY, sx, sy, t);
        // The bounds keep both pixel reads below, at sy and sy - 1, inside the 256 by 256 picture.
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
        // The tolerance is one pixel in drawing units, for example 2 units at zoom 0.5, because sx
        // and sy are whole pixels.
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
    // The view still points at the last case's drawing, which ended with the loop body, so it is
    // handed back the fixture's own.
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
    // The copy preserves the result from before the pass, since the comparison afterwards reads
    // the same member array.
    double before[16];
    std::copy(std::begin(view_.modelMatrix), std::end(view_.modelMatrix), before);
    renderDirect(view_);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(before[i], view_.modelMatrix[i]) << i;
}

// The scene pass draws with what updateTransforms computes, so a view
// without a context projects exactly as the drawn one.
TEST_F(StoredTransformTest, AViewWithoutAContextHasTheTransformsThePassDrewWith)
{
    // Equality is exact, without a tolerance, so both views have to reach their numbers by the
    // same arithmetic.
    const auto sameTransform = [](const ViewTransform& a, const ViewTransform& b) {
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(a.modelView[i], b.modelView[i]) << i;
            EXPECT_EQ(a.projection[i], b.projection[i]) << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a.viewport[i], b.viewport[i]) << i;
    };
    const auto setNumbers = [](COpenGLView& v) {
        ViewportListsRef vp = v.viewports();
        vp.viewportZoom[0] = 1.75f;
        vp.viewportPanX[0] = -12.0;
        vp.viewportPanY[0] = 9.0;
        vp.viewportShiftX[0] = 2.5f;
        v.orbitAngles[0] = 30.0f;
        v.orbitAngles[2] = -15.0f;
        v.orbitCentre[0] = 4.0;
    };
    auto probe = addProbe(drawing_.model);
    double loaded[16];
    // The matrix is read from inside the draw, while the pass has it loaded. A later pass that
    // draws the probe overwrites it, so it is compared before the layout is rendered.
    probe->onDraw = [&] { glGetDoublev(GL_MODELVIEW_MATRIX, loaded); };
    setNumbers(view_);
    renderDirect(view_);

    // The twin is never rendered. It shares the drawing and gets the same client size and numbers,
    // so a difference can only come from how the transforms are computed.
    COpenGLView twin;
    twin.drawing = &drawing_;
    twin.clientWidth = view_.clientWidth;
    twin.clientHeight = view_.clientHeight;
    setNumbers(twin);
    twin.updateTransforms();
    sameTransform(twin.modelTransform, view_.modelTransform);
    sameTransform(twin.planTransform, view_.planTransform);
    // GL holds the loaded matrix in single precision.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(loaded[i], view_.modelTransform.modelView[i], 1e-5 * (1.0 + std::fabs(loaded[i]))) << i;

    // A layout: the sheet and the model space seen through each viewport.
    LayoutSpace& layout = drawing_.addLayout();
    const auto makeLayout = [&](COpenGLView& v) {
        v.isLayout = true;
        v.layout = &layout;
        v.paperSpaceActive = false;
        v.paperFrameWidth = 160;
        v.paperFrameHeight = 120;
        v.pixelsPerMm = 1.5;
        v.paperZoom = 1.25;
        v.paperPanX = 7;
    };
    auto first = createDefaultViewport(layout, 100.0, 80.0);
    auto second = createDefaultViewport(layout, 40.0, 30.0);
    // Only the second viewport gets its own zoom and pan, so mixing up the two viewports'
    // transforms would show.
    layout.viewportZoom[1] = 3.0f;
    layout.viewportPanX[1] = 5.0;
    makeLayout(view_);
    makeLayout(twin);
    view_.currentViewportId = twin.currentViewportId = second->id;
    view_.currentViewportIndex = twin.currentViewportIndex = second->viewportIndex;
    renderDirect(view_);
    twin.updateTransforms();
    sameTransform(twin.paperTransform, view_.paperTransform);
    sameTransform(twin.modelTransform, view_.modelTransform);
    // The sizes are asserted first because the loop indexes both lists.
    ASSERT_EQ(twin.viewportTransforms.size(), 2u);
    ASSERT_EQ(view_.viewportTransforms.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        sameTransform(twin.viewportTransforms[i], view_.viewportTransforms[i]);
    // With paper space inactive, the model transform is that of the current viewport, here the
    // second one at index 1.
    sameTransform(view_.modelTransform, view_.viewportTransforms[1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(twin.currentViewportRect[i], view_.currentViewportRect[i]);
    EXPECT_NE(first->viewWindow.maxX, 0.0);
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
    // Were this offset applied to the sheet, the line would move by 500 x 1.5 = 750 pixels, far
    // outside the window.
    view_.coordOffset = {500.0, 500.0}; // counts as 0 while paper space is active
    addLine(layout, 10.0, 30.0, 90.0, 30.0, rgbOf(0, 160, 0), 3);

    renderDirect(view_);
    Picture picture(gl_);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view_.paperTransform.modelView[i], view_.paperMatrix[i]);
    int sx = 0, sy = 0;
    // This is the middle of the line, passed without subtracting the offset.
    worldToScreen(50.0, 30.0, sx, sy, view_.paperTransform);
    const bool hit = picture.rgb(sx, sy) == 0x00A000u || picture.rgb(sx, sy - 1) == 0x00A000u;
    EXPECT_TRUE(hit) << sx << "," << sy;
    // One paper millimetre is pixelsPerMm x paperZoom window pixels.
    int sx2 = 0, sy2 = 0;
    worldToScreen(70.0, 30.0, sx2, sy2, view_.paperTransform);
    // 20 millimetres x 2.0 x 0.75 gives 30 pixels.
    EXPECT_EQ(sx2 - sx, 30);
    EXPECT_EQ(sy2, sy);

    // For output the sheet is scaled by pixelsPerMm alone: no pan, no zoom.
    view_.outputMode = true;
    renderDirect(view_);
    // With the zoom still applied this would be 1.5.
    EXPECT_DOUBLE_EQ(view_.paperMatrix[0], 2.0);
    // Element 12 is the x translation in OpenGL's column order: minus half the frame width of 100,
    // without the pan of 6.
    EXPECT_DOUBLE_EQ(view_.paperMatrix[12], -50.0);
}

} // namespace
