/*
 * Draws raster images into an OpenGL frame and reads pixels back to check place, colours,
 * orientation, modes and clipping. The tests write or build a small picture, load it into a
 * texture, place it by origin and pixel size, draw it and compare the frame with the source
 * pixels. The outline is derived from the georeference, so it is set after origin and pixel size.
 * The load settings are shared by the loads within a test, and their image definitions carry over
 * from one load to the next unless cleared.
 */
#include "raster_image.h"
#include "raster_readers.h"

#include "gl_view.h"
#include "plan_view.h"
#include "raster_fixtures.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Distinct colours, top row first: red = 50 x + 20, green = 80 y + 30, blue 90.
std::vector<Rgb> ramp(int width, int height)
{
    // Fits up to 5 columns and 3 rows: red ends at 50 * 4 + 20 = 220 and green at 80 * 2 + 30 =
    // 190. One more column would give 270, which wraps to 14 in an unsigned char.
    std::vector<Rgb> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back({static_cast<unsigned char>(50 * x + 20), static_cast<unsigned char>(80 * y + 30), 90});
    return pixels;
}

bool near(int a, int b, int tolerance)
{
    // The bound is inclusive, so tolerance 0 asks for equal values.
    return std::abs(a - b) <= tolerance;
}

} // namespace

class RasterDraw : public GLDrawTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the tests draw through what it prepares.
        GLDrawTest::SetUp();
        settings_.tileSize = 4;
        settings_.autoMipmaps = false;
        settings_.numComponents = 3;
        settings_.valid = true;
    }

    // Loads the file with 10-unit pixels, its bottom-left corner at (-20, -10).
    bool load(GLTexture& image, const std::string& name)
    {
        // On failure the image is left without a place or outline, so callers assert the result
        // before drawing.
        if (loadTexture(image, wide(dir_.file(name)), settings_, false) != LoadAnswerLoaded)
            return false;
        image.originX = -20;
        image.originY = -10;
        image.pixelSizeX = 10;
        image.pixelSizeY = 10;
        image.shown = true;
        image.setOutlineFromGeoreference();
        return true;
    }

    // Screen pixel at the centre of image pixel (column, row from the top).
    static int centreX(int column) { return 113 + 10 * column; }
    // Screen y grows downwards from 128 at drawing y = 0. With height 3 the top edge is at y = -10
    // + 30 = 20, screen row 108, and the first pixel's centre 5 below it at 113; each further row
    // adds 10.
    static int centreY(int row, int height) { return 128 - (-10 + 10 * height) + 5 + 10 * row; }

    void expectPicture(const Frame& frame, const std::vector<Rgb>& topFirst, int width, int height, int tolerance,
                       const char* name)
    {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                // Pixels lie row by row from the top: with width 5, column 2 of row 1 is entry 7.
                const Rgb& p = topFirst[static_cast<std::size_t>(row * width + column)];
                const int x = centreX(column);
                const int y = centreY(row, height);
                EXPECT_TRUE(near(frame.r(x, y), p.r, tolerance) && near(frame.g(x, y), p.g, tolerance) &&
                            near(frame.b(x, y), p.b, tolerance))
                    << name << ": pixel " << column << "," << row << " drew " << int(frame.r(x, y)) << ","
                    << int(frame.g(x, y)) << "," << int(frame.b(x, y)) << " for " << int(p.r) << "," << int(p.g)
                    << "," << int(p.b);
            }
    }

    // The base's context outlives these.
    ScopedTempDir dir_;
    CapturedMessages messages_;
    RasterSettings settings_;
};

TEST_F(RasterDraw, PictureFillsItsPlaceAcrossTiles)
{
    // 5 x 3 pixels in tiles of 2: three columns and two rows of tiles.
    const std::vector<Rgb> pixels = ramp(5, 3);
    writeBytes(dir_.file("ramp.bmp"), bmpBytes(5, 3, pixels));
    struct Case {
        const char* name;
        int tileSize;
        bool automatic;
        int tolerance;
    } cases[] = {
        {"GLU mipmaps, tiles of 2", 2, false, 0},
        {"generated mipmaps, one tile", 8, true, 12},
    };
    for (const Case& c : cases) {
        settings_.tileSize = c.tileSize;
        settings_.autoMipmaps = c.automatic;
        // Emptied so that the second case loads the file under its own tile size and mipmap
        // choice, without definitions left by the first.
        settings_.imageDefs.clear();
        GLTexture image;
        ASSERT_TRUE(load(image, "ramp.bmp")) << c.name;
        beginFrame(gl_, view_);
        image.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        expectPicture(frame, pixels, 5, 3, c.tolerance, c.name);
        // The picture covers screen x from 108 to 158 and starts at row 108. These two probes, at
        // x = 173 and at row 101, lie clear of it and of its outline.
        EXPECT_FALSE(frame.lit(centreX(6), centreY(1, 3))) << c.name << ": nothing right of the picture";
        EXPECT_FALSE(frame.lit(centreX(2), centreY(-1, 3) - 2)) << c.name << ": nothing above it";
        // The outline in 1 - grey level, white on the dark background.
        EXPECT_TRUE(frame.lit(centreX(2), centreY(2, 3) + 5)) << c.name;
    }
}

TEST_F(RasterDraw, TopDownKindsDrawInvertedUnlessXoredOnWhite)
{
    const std::vector<Rgb> pixels = ramp(3, 2);
    ASSERT_TRUE(writeTiffRgb(dir_.file("c.tif"), 3, 2, pixels));
    GLTexture image;
    ASSERT_TRUE(load(image, "c.tif"));
    ASSERT_EQ(image.imageKind, RasterKindTopDown);

    // This kind reaches the screen as 255 minus the file's value: the first pixel (20, 30, 90)
    // draws as (235, 225, 165).
    std::vector<Rgb> inverted;
    for (const Rgb& p : pixels)
        inverted.push_back({static_cast<unsigned char>(255 - p.r), static_cast<unsigned char>(255 - p.g),
                            static_cast<unsigned char>(255 - p.b)});
    beginFrame(gl_, view_);
    image.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    expectPicture(Frame(gl_), inverted, 3, 2, 0, "no colour logic");

    // The overlay pass enables colour logic; over white the XOR gives the
    // file's own colours back.
    beginFrame(gl_, view_);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_COLOR_LOGIC_OP);
    // Set to GL_COPY on purpose: draw has to choose XOR by itself while colour logic is on, and
    // put this mode back afterwards. Over white, 255 XOR 235 gives the file's 20.
    glLogicOp(GL_COPY);
    image.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    GLint mode = 0;
    glGetIntegerv(GL_LOGIC_OP_MODE, &mode);
    // Switched off again because the state outlasts the draw call and would affect later drawing.
    glDisable(GL_COLOR_LOGIC_OP);
    EXPECT_EQ(mode, GL_COPY) << "the logic operation is restored";
    expectPicture(Frame(gl_), pixels, 3, 2, 0, "XOR over white");
}

TEST_F(RasterDraw, JpegAndModuleBitsKeepTheirOrientation)
{
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), {static_cast<unsigned char>(y < 16 ? 255 : 0), 0, static_cast<unsigned char>(y < 16 ? 0 : 255)});
    // Red rows 0 to 15, blue rows 16 to 31. With tiles of 16 the colour changes exactly between
    // two tiles, so tiles stacked in the wrong order would swap the colours.
    ASSERT_TRUE(writeJpeg(dir_.file("p.jpg"), 16, 32, 3, rgb));
    settings_.tileSize = 16;
    GLTexture photo;
    ASSERT_TRUE(loadTexture(photo, wide(dir_.file("p.jpg")), settings_, false) == LoadAnswerLoaded);
    photo.originX = -8;
    photo.originY = -16;
    photo.setOutlineFromGeoreference();
    beginFrame(gl_, view_);
    photo.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    Frame frame(gl_);
    // JPEG is lossy, so a threshold replaces the exact comparison, and both probes keep away from
    // the change of colour in the middle.
    EXPECT_GT(frame.r(128, 116), 200) << "red on top";
    EXPECT_GT(frame.b(128, 140), 200) << "blue below";

    // One 8 x 8 tile with ink on its top row, 3 units per pixel.
    GLTexture bits;
    // No file describes this picture, so the tile layout is filled in by hand before the bits are
    // loaded.
    bits.tilesPerRow = 1;
    bits.tileCount = 1;
    bits.originX = -12;
    bits.originY = -12;
    bits.pixelSizeX = 3;
    bits.pixelSizeY = 3;
    // One bit per pixel makes each row of 8 pixels one byte, so byte 0 is the whole top row.
    std::vector<unsigned char> tile(8, 0);
    tile[0] = 0xFF;
    const unsigned char* buffers[] = {tile.data()};
    ASSERT_TRUE(bits.loadBilevelTiles(buffers, 8, 8, 8, settings_, nullptr, false));
    bits.setOutlineFromGeoreference();
    beginFrame(gl_, view_);
    bits.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    frame = Frame(gl_);
    // The picture is 8 * 3 = 24 units high, from y = -12 to 12, so its top row covers screen rows
    // 116 to 118 and 117 lies inside it.
    EXPECT_EQ(frame.r(128, 128 - 12 + 1), 255) << "ink along the top row";
    EXPECT_EQ(frame.r(128, 128), 0) << "no ink in the middle";
}

TEST_F(RasterDraw, ModesAndClipping)
{
    const std::vector<Rgb> pixels = ramp(4, 2);
    writeBytes(dir_.file("m.bmp"), bmpBytes(4, 2, pixels));
    GLTexture image;
    ASSERT_TRUE(load(image, "m.bmp"));
    const int insideX = centreX(1);
    const int insideY = centreY(0, 2);
    const int edgeY = 128 + 10; // the bottom edge at y = -10

    // Each case probes one pixel inside the picture and one on its bottom edge, so picture and
    // frame are told apart. The picture spans x from -20 to 20 and y from -10 to 10, which the
    // last rectangle, starting at 100, does not touch.
    struct Case {
        const char* name;
        int mode;
        bool loaded;
        DrawingRect rect;
        bool picture;
        bool outline;
    } cases[] = {
        {"normal", DrawModeNormal, true, view_.viewRect, true, true},
        {"not loaded: the frame only", DrawModeNormal, false, view_.viewRect, false, true},
        {"grips only", DrawModeGrips, true, view_.viewRect, false, false},
        {"negative mode", -1, true, view_.viewRect, false, false},
        {"clipped", DrawModeNormal, true, {100, 100, 200, 200}, false, false},
    };
    for (const Case& c : cases) {
        image.loaded = c.loaded;
        ViewContext view = view_;
        view.viewRect = c.rect;
        beginFrame(gl_, view_);
        image.draw(view, c.mode, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        EXPECT_EQ(frame.lit(insideX, insideY), c.picture) << c.name;
        EXPECT_EQ(frame.lit(insideX, edgeY), c.outline) << c.name;
    }

    // Grips: blue squares at the corners.
    image.loaded = true;
    beginFrame(gl_, view_);
    image.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    Frame grips(gl_);
    // The corner (-20, -10) in the drawing is screen pixel (108, 138).
    EXPECT_EQ(grips.r(128 - 20, 128 + 10), 0);
    EXPECT_GT(grips.b(128 - 20, 128 + 10), 200);

    // The selected look paints every other stretch of the frame in the grey level.
    beginFrame(gl_, view_);
    image.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    // Drawn over the normal look in the same frame: the white outline has to be there first for
    // the grey stretches to show as gaps.
    image.draw(view_, DrawModeSelected, GL_LINE_STRIP, true);
    Frame selected(gl_);
    int dark = 0;
    for (int x = 128 - 18; x < 128 + 18; ++x)
        dark += selected.lit(x, edgeY) ? 0 : 1;
    // Of the 36 probed pixels about half should be dark. The wide limits allow for where the
    // pattern starts, yet still rule out an untouched frame and one painted over completely.
    EXPECT_GT(dark, 8);
    EXPECT_LT(dark, 28);

    // The drawing offset moves the picture and its frame.
    ViewContext shifted = view_;
    shifted.offX = 30;
    beginFrame(gl_, view_);
    image.draw(shifted, DrawModeNormal, GL_LINE_STRIP, true);
    Frame moved(gl_);
    // The offset is subtracted, so the picture moves left by 30; added instead, it would cover
    // this pixel.
    EXPECT_FALSE(moved.lit(insideX + 30, insideY));
    EXPECT_EQ(moved.r(insideX - 30, insideY), pixels[1].r);
}

TEST_F(RasterDraw, ImagesOfOneFileShareTheirPicture)
{
    const std::vector<Rgb> pixels = ramp(4, 2);
    writeBytes(dir_.file("s.bmp"), bmpBytes(4, 2, pixels));
    GLTexture first;
    ASSERT_TRUE(load(first, "s.bmp"));
    GLTexture second;
    ASSERT_EQ(loadTexture(second, wide(dir_.file("s.bmp")), settings_, false), LoadAnswerLoaded);
    // Placed by hand because load would put it on top of the first image. The second starts 50
    // units further right, with a gap of 10 between them.
    second.originX = 30;
    second.originY = -10;
    second.pixelSizeX = 10;
    second.pixelSizeY = 10;
    second.setOutlineFromGeoreference();
    beginFrame(gl_, view_);
    first.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    second.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_EQ(frame.r(centreX(1), centreY(0, 2)), pixels[1].r);
    // The same file pixel, 50 to the right, shows that each image keeps its own place.
    EXPECT_EQ(frame.r(centreX(1) + 50, centreY(0, 2)), pixels[1].r);
}
