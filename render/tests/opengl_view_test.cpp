/*
 * Tests the view's window handling: what a resize sets in GL, when a paint draws the scene,
 * overlays and cursor, and how a kept picture of the scene is reused. A paint does nothing until
 * the views are activated and the view is ready; after that sceneDirty decides whether the scene
 * is drawn again or, with caching, taken from textures. A probe subclass counts the hooks a paint
 * calls, and other tests compare pixels. Much of the state is global, such as the render state and
 * the settings, so tests set what they depend on before they paint.
 */
#include "render_fixture.h"
#include "settings_store.h"
#include "texture_cache.h"

#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// Counts the operations the paint calls and can mark the overlay.
class ProbeView : public COpenGLView {
public:
    int scenes = 0;
    int overlays = 0;
    int cursors = 0;
    int uncachedOverlays = 0;
    int afterDraws = 0;
    int overlayX = -1; // window pixel (y 100) the overlay marks in green
    bool drawLine = true;

    void renderScene() override
    {
        // Counts and then draws as usual, so the tests that read pixels still see the real scene.
        ++scenes;
        COpenGLView::renderScene();
    }
    void drawOverlay() override
    {
        // Counted ahead of the early return, so a paint without a mark is counted as well.
        ++overlays;
        if (overlayX < 0)
            return;
        // Pixel coordinates from the lower-left corner.
        glPushMatrix();
        // The model view has its origin at the window's centre and is raised by half a unit.
        // Moving by half the window size and a further 0.5 down undoes both, so that one unit is
        // one pixel from the corner.
        glTranslated(-clientWidth * 0.5, -clientHeight * 0.5 - 0.5, 0.0);
        glColor3f(0.0f, 1.0f, 0.0f);
        glPointSize(1.0f);
        glBegin(GL_POINTS);
        // The half added to each coordinate puts the point on a pixel's centre, so it fills
        // exactly one pixel.
        glVertex2f(overlayX + 0.5f, 100.5f);
        glEnd();
        glPopMatrix();
    }
    void drawCursor() override { ++cursors; }
    void drawUncachedOverlay() override { ++uncachedOverlays; }
    void afterDraw() override { ++afterDraws; }
};

class OpenGLViewTest : public RenderTest {};

TEST_F(OpenGLViewTest, ResizeSetsViewportProjectionAndModelView)
{
    COpenGLView view;
    view.host = &host_;
    // Taken as a starting value, because the host is shared with the fixture's own view and may
    // have counted repaints already.
    const int repaints = host_.repaints;
    view.OnSize(200, 100);

    EXPECT_EQ(view.clientWidth, 200);
    EXPECT_EQ(view.clientHeight, 100);
    EXPECT_DOUBLE_EQ(view.aspectRatio, 2.0);
    EXPECT_TRUE(view.sceneDirty);
    EXPECT_EQ(host_.repaints, repaints + 1);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);

    // One unit per pixel, origin at the window centre, depth +-100000.
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The range -1 to 1 is 2 wide, so one pixel is 2 / 200 across and 2 / 100 up; the depth of
    // 200000 gives the third factor.
    const double expectedProjection[16] = {2.0 / 200, 0, 0, 0, 0, 2.0 / 100, 0, 0, 0, 0, -2.0 / 200000, 0,
                                           0,         0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expectedProjection[i], 1e-9) << i; // GL keeps floats

    double modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    // GL returns matrices column by column, so elements 12 to 14 are the shift: 0.5 in y and
    // nothing else.
    const double expectedModelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.5, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(modelView[i], expectedModelView[i]) << i;
}

TEST_F(OpenGLViewTest, ResizeToNothingOrDuringPreviewChangesNothing)
{
    COpenGLView view;
    view.host = &host_;
    view.OnSize(120, 80);
    // The first resize marks the scene dirty; cleared here, the flag would show if one of the
    // calls below set it again.
    view.sceneDirty = false;
    const int repaints = host_.repaints;

    view.OnSize(0, 50);
    view.OnSize(50, 0);
    // The last size is a usable one, so only the preview flag can keep it from being applied.
    view.printPreview = true;
    view.OnSize(60, 40);

    EXPECT_EQ(view.clientWidth, 120);
    EXPECT_EQ(view.clientHeight, 80);
    EXPECT_FALSE(view.sceneDirty);
    EXPECT_EQ(host_.repaints, repaints);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 120);
    EXPECT_EQ(viewport[3], 80);
}

TEST(TiledCacheLayout, TilesArePowersOfTwoBelowTheMaximum)
{
    struct Case {
        int width, height, maxSize;
        int tile, columns, rows;
    };
    // A tile is the largest power of two that fits the smaller side and stays below the maximum;
    // the counts are rounded up. For 1000 x 700 that is 512, with 1000 / 512 giving 2 columns and
    // 700 / 512 giving 2 rows.
    const Case cases[] = {
        {1000, 700, 8192, 512, 2, 2},
        {1000, 700, 512, 256, 4, 3}, // strictly smaller than the maximum
        {256, 256, 8192, 256, 1, 1},
        {200, 150, 8192, 128, 2, 2},
        {1, 1, 8192, 1, 1, 1},
        {4096, 30, 4096, 16, 256, 2}, // the smaller side decides
    };
    for (const Case& c : cases) {
        const TileLayout layout = tiledCacheLayout(c.width, c.height, c.maxSize);
        EXPECT_EQ(layout.tile, c.tile) << c.width << "x" << c.height << " max " << c.maxSize;
        EXPECT_EQ(layout.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(layout.rows, c.rows) << c.width << "x" << c.height;
    }
}

struct BackgroundCase {
    bool layout;
    float grey;
    std::uint32_t expected;
};

class ClearBackgroundTest : public RenderTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(ClearBackgroundTest, ClearsToTheViewsBackground)
{
    view_.isLayout = GetParam().layout;
    view_.greyLevel = GetParam().grey;
    view_.clearBackground();
    Picture picture(gl_);
    // Two opposite corners, so a clear that covers only part of the window is noticed.
    EXPECT_EQ(picture.rgb(0, 0), GetParam().expected);
    EXPECT_EQ(picture.rgb(255, 255), GetParam().expected);
}

// Grey 0.5 already counts as light, and 0.49 does not. A layout is white even at grey 0, where
// model space would be dark.
INSTANTIATE_TEST_SUITE_P(Backgrounds, ClearBackgroundTest,
                         ::testing::Values(BackgroundCase{false, 0.0f, DarkBackground},
                                           BackgroundCase{false, 0.49f, DarkBackground},
                                           BackgroundCase{false, 0.5f, White}, BackgroundCase{false, 1.0f, White},
                                           BackgroundCase{true, 0.0f, White}));

TEST_F(OpenGLViewTest, NothingIsDrawnBeforeActivationOrWhileNotReady)
{
    ProbeView view;
    prepare(view);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Each of the two conditions is tried with the other one met, so both must stop the paint by
    // themselves.
    renderState().viewsActivated = false;
    view.OnDraw();
    renderState().viewsActivated = true;
    view.glReady = false;
    view.OnDraw();

    EXPECT_EQ(view.scenes, 0);
    EXPECT_EQ(view.afterDraws, 0);
    // Still the red from above: such a paint does not even clear the background.
    EXPECT_EQ(Picture(gl_).rgb(10, 10), 0xFF0000u);
}

TEST_F(OpenGLViewTest, UncachedPathDrawsTheSceneOnlyWhenDirtyAndTheCursorOnlyOtherwise)
{
    ProbeView view;
    view.textureCaching = false;
    prepare(view);

    // The first paint finds the scene dirty, draws it and clears the flag, and leaves the cursor
    // out. The second finds it unchanged and draws only the cursor and the uncached overlay, which
    // both paints do.
    view.OnDraw();
    EXPECT_EQ(view.scenes, 1);
    EXPECT_EQ(view.cursors, 0);
    EXPECT_EQ(view.uncachedOverlays, 1);
    EXPECT_EQ(view.overlays, 0);
    EXPECT_FALSE(view.sceneDirty);

    view.OnDraw();
    EXPECT_EQ(view.scenes, 1);
    EXPECT_EQ(view.cursors, 1);
    EXPECT_EQ(view.uncachedOverlays, 2);
    EXPECT_EQ(view.afterDraws, 2);
}

TEST_F(OpenGLViewTest, CachedPathRedrawsOverlaysOverTheKeptScene)
{
    ProbeView view;
    view.textureCaching = true;
    view.singleTexture = true;
    prepare(view);
    addLine(drawing_.model, -100.0, 0.0, 100.0, 0.0, rgbOf(255, 0, 0), 3);

    view.overlayX = 50;
    view.OnDraw();
    Picture first(gl_);
    EXPECT_EQ(view.scenes, 1);
    EXPECT_EQ(view.overlays, 1);
    // y = 0 falls on row 127 here. Picture rows count from the top and the overlay's from the
    // bottom, hence 255 - 100 for the mark.
    EXPECT_EQ(first.rgb(128, 127), 0xFF0000u);
    EXPECT_EQ(first.rgb(50, 255 - 100), 0x00FF00u);

    // The next paint takes the scene from the cache: the old overlay mark is
    // gone, the line is still there.
    view.overlayX = 60;
    view.OnDraw();
    Picture second(gl_);
    EXPECT_EQ(view.scenes, 1);
    EXPECT_EQ(view.overlays, 2);
    EXPECT_EQ(second.rgb(128, 127), 0xFF0000u);
    EXPECT_EQ(second.rgb(50, 255 - 100), White);
    EXPECT_EQ(second.rgb(60, 255 - 100), 0x00FF00u);
}

// A window whose size is no power of two, so the tiled cache has partial
// edge tiles.
class CachedRedrawTest : public RenderTest, public ::testing::WithParamInterface<bool> {
protected:
    // With tiles of 128 this takes 2 x 2 of them, covering 256 x 256, so the right column holds
    // only 72 pixels in use and the upper or lower row only 22.
    CachedRedrawTest() : RenderTest(200, 150) {}
};

TEST_P(CachedRedrawTest, CachedPictureEqualsADirectRender)
{
    const bool single = GetParam();
    displaySettings().lineWeightDisplay = true; // multisampled edges
    view_.greyLevel = 0.0f;
    addLine(drawing_.model, -90.0, -60.0, 95.0, 70.0, rgbOf(255, 200, 0), 1);
    addLine(drawing_.model, -100.0, 10.0, 100.0, 12.0, rgbOf(0, 128, 255), 4);
    addLine(drawing_.model, 30.0, -80.0, 31.0, 80.0, rgbOf(0, 0, 0), 2); // drawn white on dark
    addLine(drawing_.model, -99.0, 74.0, 99.0, -74.0, rgbOf(10, 250, 10), 1);

    // The reference comes from the same view and the same lines, drawn before caching is switched
    // on.
    renderDirect(view_);
    const std::vector<std::uint8_t> direct = gl_.readPixels();

    view_.textureCaching = true;
    view_.singleTexture = single;
    // The same size again, but now with the cache flags set: the tile count is checked straight
    // after it, before the first cached paint.
    view_.OnSize(gl_.width(), gl_.height());
    if (!single) {
        EXPECT_GT(view_.tileCount, 1);
    }
    view_.OnDraw();
    const std::vector<std::uint8_t> cached = gl_.readPixels();

    ASSERT_EQ(direct.size(), cached.size());
    size_t differing = 0;
    // Pixels are four bytes apart and only red, green and blue are compared, not alpha. The break
    // counts a pixel once, however many channels differ.
    for (size_t i = 0; i < direct.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (direct[i + k] != cached[i + k]) {
                ++differing;
                break;
            }
    EXPECT_EQ(differing, 0u);

    // And the picture is not trivially empty.
    size_t lit = 0;
    // 32, 41, 49 is the dark background; two blank pictures would be equal as well, so enough
    // pixels must differ from it.
    for (size_t i = 0; i < direct.size(); i += 4)
        if (direct[i] != 32 || direct[i + 1] != 41 || direct[i + 2] != 49)
            ++lit;
    EXPECT_GT(lit, 500u);
}

INSTANTIATE_TEST_SUITE_P(CacheForms, CachedRedrawTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("SingleTexture") : std::string("Tiles");
                         });

TEST_F(OpenGLViewTest, MultisampledWindowKeepsLineWeightDisplay)
{
    settings::writeInt("dispLineWeight", 1);
    // Forgetting the earlier probe makes initGL look at the window again, and on a multisampled
    // one it must leave the stored setting at 1.
    renderState().multisampleProbed = false;
    EXPECT_TRUE(view_.initGL());
    EXPECT_TRUE(renderState().multisampleProbed);
    EXPECT_TRUE(renderState().multisampleSupported);
    EXPECT_EQ(settings::readInt("dispLineWeight").value_or(-1), 1);
}

TEST(SingleSampleWindow, SwitchesLineWeightDisplayOffForTheNextStart)
{
    // No samples are asked for, unlike the fixture's window, so this test makes its own context
    // and host instead of using the fixture.
    HeadlessGLContext gl(64, 64, 0);
    if (!gl.valid())
        GTEST_SKIP() << "no headless GL: " << gl.error();
    gl.bindFramebuffer();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    TestHost host;
    // The host has to name the framebuffer bound just now, since the helper's drawing surface is
    // not framebuffer 0 by necessity.
    host.framebuffer = static_cast<unsigned int>(bound);
    // Drops what earlier tests left in the shared state, a finished probe included, so that initGL
    // makes its own.
    renderState() = RenderState{};
    settings::writeInt("dispLineWeight", 1);

    COpenGLView view;
    view.host = &host;
    EXPECT_TRUE(view.initGL());
    EXPECT_FALSE(renderState().multisampleSupported);
    EXPECT_EQ(settings::readInt("dispLineWeight").value_or(-1), 0);

    // The probe is made once: a later view keeps its outcome.
    renderState().multisampleSupported = true;
    COpenGLView later;
    later.host = &host;
    EXPECT_TRUE(later.initGL());
    // The window still has a single sample, so a second probe would have set this back to false.
    EXPECT_TRUE(renderState().multisampleSupported);
}

} // namespace
