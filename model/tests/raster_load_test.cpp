/*
 * Runs the texture loader on files in a temporary folder and reads many of the resulting textures
 * back from a real GL context to compare them with the source pixels. The settings object carries
 * a map of image definitions, which the loader consults and fills under the bare file name; tests
 * that want a fresh read of the same name clear it first. The tests also fix the answer codes, the
 * sharing and lifetime of texture names, world files, path lookup and the failure reasons. Without
 * a headless context the fixture's tests are skipped.
 */
#include "raster_image.h"
#include "raster_readers.h"

#include "headless_gl.h"
#include "raster_fixtures.h"
#include "temp_environment.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <png.h>

#include <gtest/gtest.h>

#include <QString>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <optional>

namespace {

// Pixels top row first, with red = 40 x + 1, green = 40 y + 2, blue = 200, so
// every pixel of a small image differs.
std::vector<Rgb> ramp(int width, int height)
{
    // The values fit a byte up to index 6, where red is 241; at 7 it would be 281 and wrap to 25.
    // The pictures made here are at most 5 pixels wide.
    std::vector<Rgb> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back({static_cast<unsigned char>(40 * x + 1), static_cast<unsigned char>(40 * y + 2), 200});
    return pixels;
}

// A BMP whose pixels end early.
std::vector<unsigned char> truncatedBmp()
{
    // A 3 x 2 picture has rows of 9 pixel bytes and 3 padding bytes, 78 bytes in all with the
    // headers. Cutting 4 takes the padding and one byte of the last pixel; cutting 3 would leave
    // the picture whole.
    auto bytes = bmpBytes(3, 2, ramp(3, 2));
    bytes.resize(bytes.size() - 4);
    return bytes;
}

} // namespace

// Gives each test a current GL context, an empty folder, a message recorder and settings with
// tiles of 4 x 4, small enough that a 5 x 3 picture already needs two. Its helpers read textures
// back and leave no texture bound.
class RasterLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so the tests need no check of their
        // own.
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.makeCurrent();
        settings_.tileSize = 4;
        settings_.autoMipmaps = true;
        settings_.numComponents = 3;
        settings_.quality = 2;
        settings_.valid = true;
    }

    // Level `level` of tile `tile` as GL gives it back in `format`.
    std::vector<unsigned char> texels(const GLTexture& image, int tile, GLenum format, int level = 0)
    {
        // Gives an empty vector when there is no such tile, so a test should check the size or the
        // tile count before it indexes the result.
        if (!image.textures || tile >= image.textures->size())
            return {};
        glBindTexture(GL_TEXTURE_2D, image.textures->id(tile));
        GLint w = 0;
        GLint h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        // A format other than RGBA and RGB is taken as one byte per texel, which fits the
        // luminance reads below.
        const int components = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
        std::vector<unsigned char> out(static_cast<std::size_t>(w * h * components));
        // By default GL pads rows to four bytes when it reads back. A 2 texel wide RGB level would
        // then take 8 bytes a row instead of 6 and run past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // A level that does not exist reports size 0, which leaves the vector empty and skips the
        // read.
        if (!out.empty())
            glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }

    static GLint maxLevel(const GLTexture& image, int tile)
    {
        // Tells how the mipmaps were made: the loader's own levels set a limit, while a texture
        // where nobody set one reports GL's default of 1000.
        GLint level = -1;
        glBindTexture(GL_TEXTURE_2D, image.textures->id(tile));
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &level);
        glBindTexture(GL_TEXTURE_2D, 0);
        return level;
    }

    // Image pixel (row from the first stored row, column) of an image whose
    // tiles are RGB(A) or luminance, `components` bytes per texel.
    const unsigned char* texel(const std::vector<std::vector<unsigned char>>& tiles, const GLTexture& image, int row,
                               int column, int components)
    {
        // With 5 x 3 pixels in tiles of 4, row 2 and column 4 fall in tile 0 * 2 + 1 = 1 at texel
        // 2 * 4 + 0 = 8, which is byte 24 in RGB. The pointer leads into tiles and is good only as
        // long as that vector lives.
        const int tile = (row / image.tileSize) * image.tilesPerRow + column / image.tileSize;
        const int i = (row % image.tileSize) * image.tileSize + column % image.tileSize;
        return &tiles[static_cast<std::size_t>(tile)][static_cast<std::size_t>(i * components)];
    }

    std::vector<std::vector<unsigned char>> allTiles(const GLTexture& image, GLenum format)
    {
        // Reads the tiles in grid order, so the index in the result is the tile number that texel
        // computes.
        std::vector<std::vector<unsigned char>> tiles;
        for (int i = 0; i < image.tileCount; ++i)
            tiles.push_back(texels(image, i, format));
        return tiles;
    }

    // Makes the thread hold no context; gl_.makeCurrent() brings it back.
    void releaseContext() { eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

    HeadlessGLContext gl_; // first, so it goes last
    ScopedTempDir dir_;
    CapturedMessages messages_;
    // Its definitions share ownership of textures. Declared last, it is destroyed first, while the
    // context still exists to delete them.
    RasterSettings settings_;
};

TEST_F(RasterLoad, BmpTilesKeepTheBottomRowFirst)
{
    const std::vector<Rgb> pixels = ramp(5, 3);
    writeBytes(dir_.file("ramp.bmp"), bmpBytes(5, 3, pixels));
    // Runs both ways of building mipmaps; the full-size level has to be the same in either.
    for (bool automatic : {true, false}) {
        settings_.autoMipmaps = automatic;
        // With the definition of the first round still there, the second load would share its
        // textures and read nothing.
        settings_.imageDefs.clear();
        messages_.progress.clear();
        GLTexture image;
        ASSERT_EQ(loadTexture(image, wide(dir_.file("ramp.bmp")), settings_, false), LoadAnswerLoaded);
        EXPECT_EQ(image.imageKind, RasterKindBottomUp);
        EXPECT_EQ(image.tilesPerRow, 2);
        EXPECT_EQ(image.tileCount, 2);
        // The grid of 2 x 1 tiles covers 8 x 4 texels for 5 x 3 pixels, which leaves 3 columns and
        // 1 row.
        EXPECT_EQ(image.padRight, 3);
        EXPECT_EQ(image.padBottom, 1);
        // One report for each of the two tiles, as a percentage of the tiles done.
        EXPECT_EQ(messages_.progress, (std::vector<int>{50, 100}));
        const auto tiles = allTiles(image, GL_RGB);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column) {
                // Texture row 0 is the bottom row of the picture, and the pixel list starts at the
                // top, so row 0 compares with list row 2.
                const Rgb& p = pixels[static_cast<std::size_t>((2 - row) * 5 + column)];
                const unsigned char* t = texel(tiles, image, row, column, 3);
                EXPECT_EQ(t[0], p.r) << automatic << " " << row << "," << column;
                EXPECT_EQ(t[1], p.g) << automatic << " " << row << "," << column;
                EXPECT_EQ(t[2], p.b) << automatic << " " << row << "," << column;
            }
        const RasterImageDef& def = settings_.imageDefs.at(L"ramp.bmp");
        EXPECT_EQ(def.path, wide(dir_.file("ramp.bmp")));
        // The definition holds the same textures as the image, which is what lets a second image
        // of that file share them.
        EXPECT_EQ(def.textures, image.textures);
        EXPECT_TRUE(def.loaded);
        EXPECT_EQ(def.handle, -1);
        EXPECT_EQ(def.width, 5);
        EXPECT_EQ(def.tileCount, 2);
    }
}

TEST_F(RasterLoad, TgaJoinsTheTiles)
{
    // Stored bottom row first.
    const std::vector<Rgb> stored = ramp(3, 2);
    for (int depth : {24, 32}) {
        // The alpha 0x33 differs from the 255 that GL gives for a texture without alpha, so the
        // 32-bit round shows the file's own value was used.
        writeBytes(dir_.file("a.tga"), tgaBytes(3, 2, stored, depth, 2, 0, 0x33));
        settings_.imageDefs.clear();
        GLTexture image;
        ASSERT_EQ(loadTexture(image, wide(dir_.file("a.tga")), settings_, false), LoadAnswerLoaded) << depth;
        EXPECT_EQ(image.imageKind, RasterKindBottomUp);
        EXPECT_FALSE(settings_.georeferenced) << "a TGA has no world file";
        const auto tile = texels(image, 0, GL_RGBA);
        // The 3 x 2 picture fits in one 4 x 4 tile, read back with four bytes per texel.
        ASSERT_EQ(tile.size(), 4u * 4u * 4u);
        // Texel (0, 1) is the second pixel of the bottom row.
        EXPECT_EQ(tile[4], stored[1].r) << depth;
        EXPECT_EQ(tile[5], stored[1].g) << depth;
        EXPECT_EQ(tile[6], stored[1].b) << depth;
        EXPECT_EQ(tile[7], depth == 32 ? 0x33 : 255) << depth;
        // Texel (1, 2) is the last pixel of the top row.
        EXPECT_EQ(tile[(4 + 2) * 4], stored[5].r) << depth;
    }
}

TEST_F(RasterLoad, JpegTilesKeepTheBottomRowFirst)
{
    std::vector<unsigned char> rgb;
    // The upper half is red and the lower half blue, so a picture stored upside down would swap
    // the colours of the two tiles.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), {static_cast<unsigned char>(y < 16 ? 255 : 0), 0, static_cast<unsigned char>(y < 16 ? 0 : 255)});
    ASSERT_TRUE(writeJpeg(dir_.file("photo.bmp.jpg"), 16, 32, 3, rgb));
    // The picture is exactly one tile wide and two high, so tile 0 is the lower half and tile 1
    // the upper.
    settings_.tileSize = 16;
    GLTexture image;
    ASSERT_EQ(loadTexture(image, wide(dir_.file("photo.bmp.jpg")), settings_, false), LoadAnswerLoaded);
    EXPECT_EQ(image.imageKind, RasterKindJpeg) << "the suffix at the end chooses the reader";
    ASSERT_EQ(image.tileCount, 2);
    const auto bottom = texels(image, 0, GL_RGB);
    const auto top = texels(image, 1, GL_RGB);
    // JPEG loses a little even at quality 100, hence the tolerance.
    EXPECT_NEAR(bottom[0], 0, 4);
    EXPECT_NEAR(bottom[2], 255, 4);
    // Far from the red and blue edge, where chroma upsampling blends them.
    const std::size_t topRow = 15 * 16 * 3;
    EXPECT_NEAR(top[topRow], 255, 4);
    EXPECT_NEAR(top[topRow + 2], 0, 4);

    std::vector<unsigned char> grey(16 * 16, 90);
    // A one-component file has to come out with three equal components. The name also shows that
    // an upper-case suffix is accepted.
    ASSERT_TRUE(writeJpeg(dir_.file("GREY.JPG"), 16, 16, 1, grey));
    GLTexture greyImage;
    ASSERT_EQ(loadTexture(greyImage, wide(dir_.file("GREY.JPG")), settings_, false), LoadAnswerLoaded);
    const auto g = texels(greyImage, 0, GL_RGB);
    EXPECT_NEAR(g[0], 90, 2);
    EXPECT_NEAR(g[1], 90, 2);
    EXPECT_NEAR(g[2], 90, 2);
}

// PNG of every colour type: grey, palette-free RGB and RGB with alpha, the
// transparent pixels on white.
TEST_F(RasterLoad, PngTilesKeepTheBottomRowFirst)
{
    const auto writePng = [](const std::string& path, int width, int height, png_uint_32 format,
                             const std::vector<unsigned char>& pixels) {
        png_image png{};
        // The simplified libpng calls refuse a structure whose version is not set.
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(width);
        png.height = static_cast<png_uint_32>(height);
        png.format = format;
        // A row stride of 0 means rows packed without padding, which is how the pixel vectors are
        // laid out.
        return png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    };
    std::vector<unsigned char> rgba;
    // Red above and blue below as in the JPEG test, with alpha 0 in the first column.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            rgba.insert(rgba.end(), {static_cast<unsigned char>(y < 16 ? 255 : 0), 0,
                                     static_cast<unsigned char>(y < 16 ? 0 : 255), static_cast<unsigned char>(x == 0 ? 0 : 255)});
    ASSERT_TRUE(writePng(dir_.file("plan.png"), 16, 32, PNG_FORMAT_RGBA, rgba));
    std::vector<unsigned char> grey(16 * 16, 90);
    ASSERT_TRUE(writePng(dir_.file("GREY.PNG"), 16, 16, PNG_FORMAT_GRAY, grey));
    settings_.tileSize = 16;

    GLTexture image;
    ASSERT_EQ(loadTexture(image, wide(dir_.file("plan.png")), settings_, false), LoadAnswerLoaded);
    ASSERT_EQ(image.tileCount, 2);
    const auto bottom = texels(image, 0, GL_RGB);
    const auto top = texels(image, 1, GL_RGB);
    // Bytes 3 to 5 are the second pixel of the row; the first one is transparent and is checked
    // separately.
    EXPECT_EQ(bottom[3], 0);
    EXPECT_EQ(bottom[5], 255) << "blue bottom row";
    EXPECT_EQ(top[15 * 16 * 3 + 3], 255) << "red top row";
    EXPECT_EQ(top[15 * 16 * 3 + 5], 0);
    // The hidden colour there is blue with a red value of 0, so 255 in red can only come from the
    // white background.
    EXPECT_EQ(bottom[0], 255) << "a transparent pixel shows white";
    EXPECT_EQ(bottom[1], 255);

    GLTexture greyImage;
    ASSERT_EQ(loadTexture(greyImage, wide(dir_.file("GREY.PNG")), settings_, false), LoadAnswerLoaded);
    const auto g = texels(greyImage, 0, GL_RGB);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_NEAR(g[0], 90, 1);

    // Half a file fails the load and records nothing.
    auto bytes = readBytes(dir_.file("plan.png"));
    // The file still begins with a valid PNG header, so the failure has to be noticed while the
    // pixels are decoded.
    bytes.resize(bytes.size() / 2);
    writeBytes(dir_.file("cut.png"), bytes);
    GLTexture cut;
    EXPECT_EQ(loadTexture(cut, wide(dir_.file("cut.png")), settings_, false), LoadAnswerNotRecorded);
}

TEST_F(RasterLoad, ColourTiffTilesAreInvertedTopRowFirst)
{
    const std::vector<Rgb> pixels = ramp(5, 3);
    ASSERT_TRUE(writeTiffRgb(dir_.file("scan.tiff"), 5, 3, pixels));
    // The three cases take paths whose full-size level keeps exact values; the compressed path is
    // tested apart, with a tolerance.
    struct Case {
        const char* name;
        bool automatic;
        int numComponents;
    } cases[] = {
        {"GLU mipmaps, three components", false, 3},
        {"one component, own levels", true, 1},
        {"RASTERNUMC 0 counts as one", true, 0},
    };
    for (const Case& c : cases) {
        settings_.imageDefs.clear();
        settings_.autoMipmaps = c.automatic;
        settings_.numComponents = c.numComponents;
        GLTexture image;
        ASSERT_EQ(loadTexture(image, wide(dir_.file("scan.tiff")), settings_, false), LoadAnswerLoaded) << c.name;
        EXPECT_EQ(image.imageKind, RasterKindTopDown);
        // Just a component count of 3 gives colour here; 0 and 1 both give a luminance texture.
        const bool grey = c.numComponents != 3;
        const auto tiles = allTiles(image, grey ? GL_LUMINANCE : GL_RGB);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column) {
                // TIFF tiles keep the file's order, so texture row 0 is the top row and no flip is
                // needed as for BMP.
                const Rgb& p = pixels[static_cast<std::size_t>(row * 5 + column)];
                const unsigned char* t = texel(tiles, image, row, column, grey ? 1 : 3);
                // In a one-component texture this value is the inverted red; green and blue are
                // not mixed in.
                EXPECT_EQ(t[0], 255 - p.r) << c.name << " " << row << "," << column;
                if (!grey) {
                    EXPECT_EQ(t[1], 255 - p.g) << c.name << " " << row << "," << column;
                    EXPECT_EQ(t[2], 255 - p.b) << c.name << " " << row << "," << column;
                }
            }
        if (grey) {
            // For a tile of 4 that is log2(4) - 1 = 1, so the levels are 4 x 4 and 2 x 2.
            EXPECT_EQ(maxLevel(image, 0), 1) << c.name << ": own levels, trunc(log2(4) - 1)";
        }
    }

    // With automatic mipmaps three components go to a compressed texture,
    // which keeps a flat colour nearly exact.
    ASSERT_TRUE(writeTiffRgb(dir_.file("flat.tif"), 4, 4, std::vector<Rgb>(16, Rgb{200, 100, 50})));
    settings_.autoMipmaps = true;
    settings_.numComponents = 3;
    GLTexture flat;
    ASSERT_EQ(loadTexture(flat, wide(dir_.file("flat.tif")), settings_, false), LoadAnswerLoaded);
    const auto tile = texels(flat, 0, GL_RGB);
    // The colour is inverted here too: 255 - 200 = 55, 255 - 100 = 155, 255 - 50 = 205. The
    // tolerance is for the compression.
    EXPECT_NEAR(tile[0], 55, 8);
    EXPECT_NEAR(tile[1], 155, 8);
    EXPECT_NEAR(tile[2], 205, 8);
}

TEST_F(RasterLoad, StripBilevelTiffByComponentsAndQuality)
{
    // 8 x 4 with ink on the top row and the left column.
    std::vector<bool> ink(32, false);
    for (int x = 0; x < 8; ++x)
        ink[static_cast<std::size_t>(x)] = true;
    for (int y = 0; y < 4; ++y)
        ink[static_cast<std::size_t>(y * 8)] = true;
    ASSERT_TRUE(writeTiffBilevel(dir_.file("strip.tif"), 8, 4, ink));
    settings_.tileSize = 8;
    // With one component, quality 0 makes no smaller levels, 1 leaves them to GLU and 2 builds the
    // loader's own, up to log2(8) - 1 = 2 for a tile of 8. Without automatic mipmaps the last case
    // goes to GLU although its quality is 0. 1000 is the GL default and means that no limit was
    // set.
    struct Case {
        const char* name;
        int numComponents, quality;
        bool automatic;
        GLint maxLevel;
    } cases[] = {
        {"luminance, level 0 only", 1, 0, true, 0},
        {"luminance, own levels", 1, 2, true, 2},
        {"luminance, GLU levels", 1, 1, true, 1000},
        {"RGB, own levels", 3, 2, true, 2},
        {"fallback", 3, 0, false, 1000},
    };
    for (const Case& c : cases) {
        settings_.imageDefs.clear();
        settings_.numComponents = c.numComponents;
        settings_.quality = c.quality;
        settings_.autoMipmaps = c.automatic;
        GLTexture image;
        ASSERT_EQ(loadTexture(image, wide(dir_.file("strip.tif")), settings_, false), LoadAnswerLoaded) << c.name;
        EXPECT_EQ(image.imageKind, RasterKindTopDown);
        EXPECT_EQ(image.tileSize, 8) << c.name << ": the settings' tile size";
        const auto tile = texels(image, 0, GL_LUMINANCE);
        // The tile is 8 x 8 although the picture has 4 rows; the texels checked below lie in those
        // 4.
        ASSERT_EQ(tile.size(), 64u) << c.name;
        EXPECT_EQ(tile[0], 255) << c.name << ": a black pixel gives 255";
        EXPECT_EQ(tile[7], 255) << c.name;
        // Texel 11 is row 1, column 3, away from both inked lines.
        EXPECT_EQ(tile[8 + 3], 0) << c.name << ": a white pixel gives 0";
        EXPECT_EQ(tile[3 * 8], 255) << c.name;
        EXPECT_EQ(maxLevel(image, 0), c.maxLevel) << c.name;
    }
}

TEST_F(RasterLoad, TiledBilevelTiffReadsTheFileTiles)
{
    // 40 x 36 with ink at the four corners and along the diagonal.
    const int width = 40;
    // Neither 40 nor 36 is a multiple of 16, so the last tiles in both directions are partly
    // filled. The diagonal runs through tile borders and would break where a tile is misplaced.
    const int height = 36;
    std::vector<bool> ink(static_cast<std::size_t>(width * height), false);
    const auto setInk = [&](int x, int y) { ink[static_cast<std::size_t>(y * width + x)] = true; };
    setInk(0, 0);
    setInk(width - 1, 0);
    setInk(0, height - 1);
    setInk(width - 1, height - 1);
    for (int i = 0; i < 36; ++i)
        setInk(i, i);
    // The file's tiles need not be square while the textures are. With 16 x 32 the file has 3 x 2
    // tiles but the textures form 3 x 3, so the rows of one file tile go to two textures. In the
    // last case the writer inverts the bits, and the expected texels stay the same.
    struct Case {
        const char* name;
        int tileWidth, tileLength, photometric;
    } cases[] = {
        {"square tiles", 16, 16, PHOTOMETRIC_MINISWHITE},
        {"tiles longer than wide", 16, 32, PHOTOMETRIC_MINISWHITE},
        {"tiles shorter than wide", 32, 16, PHOTOMETRIC_MINISWHITE},
        {"a set bit is white", 16, 16, PHOTOMETRIC_MINISBLACK},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeTiffBilevel(dir_.file("tiled.tif"), width, height, ink, c.tileWidth, c.tileLength, c.photometric));
        settings_.imageDefs.clear();
        GLTexture image;
        ASSERT_EQ(loadTexture(image, wide(dir_.file("tiled.tif")), settings_, false), LoadAnswerLoaded) << c.name;
        // The settings still ask for tiles of 4; for a tiled file its own width takes over.
        EXPECT_EQ(image.tileSize, c.tileWidth) << c.name << ": the file's tile width";
        EXPECT_EQ(image.imageKind, RasterKindTopDown);
        const auto tiles = allTiles(image, GL_LUMINANCE);
        // Counted, so that a misplaced tile gives one failure and not up to 1440.
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char expected = ink[static_cast<std::size_t>(y * width + x)] ? 255 : 0;
                wrong += *texel(tiles, image, y, x, 1) != expected ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_GT(maxLevel(image, 0), 0) << c.name << ": own levels";
    }
}

TEST_F(RasterLoad, OneFileIsLoadedOnceAndShared)
{
    std::filesystem::create_directories(dir_.file("a"));
    std::filesystem::create_directories(dir_.file("b"));
    // Two folders with the same name and one name that differs in case alone. The last two files
    // need a file system that tells upper from lower case.
    writeBytes(dir_.file("a/Plan.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    writeBytes(dir_.file("b/Plan.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    writeBytes(dir_.file("b/plan.bmp"), bmpBytes(3, 2, ramp(3, 2)));

    GLTexture first;
    ASSERT_EQ(loadTexture(first, wide(dir_.file("a/Plan.bmp")), settings_, false), LoadAnswerLoaded);
    GLTexture second;
    // Values a fresh load would not give, to show that sharing copies the picture's data and
    // leaves the place and the load state of the image.
    second.originX = 500;
    second.pixelSizeX = 3;
    second.loaded = false;
    ASSERT_EQ(loadTexture(second, wide(dir_.file("a/Plan.bmp")), settings_, false), LoadAnswerLoaded);
    EXPECT_EQ(second.textures, first.textures) << "the same names";
    EXPECT_EQ(second.tileCount, first.tileCount);
    EXPECT_EQ(second.width, 3);
    EXPECT_EQ(second.originX, 500) << "the georeference stays";
    EXPECT_EQ(second.pixelSizeX, 3);
    EXPECT_FALSE(second.loaded) << "the load state stays";
    EXPECT_EQ(settings_.imageDefs.size(), 1u);

    // This file is another one on disk, but its key is already in the map, so it is not read and
    // the map does not grow.
    GLTexture elsewhere;
    ASSERT_EQ(loadTexture(elsewhere, wide(dir_.file("b/Plan.bmp")), settings_, false), LoadAnswerLoaded);
    EXPECT_EQ(elsewhere.textures, first.textures) << "the key is the name, not the folder";
    GLTexture lower;
    ASSERT_EQ(loadTexture(lower, wide(dir_.file("b/plan.bmp")), settings_, false), LoadAnswerLoaded);
    EXPECT_NE(lower.textures, first.textures) << "the key keeps its case";
    EXPECT_EQ(settings_.imageDefs.size(), 2u);

    // Given another file, an image leaves the names it shared alone.
    writeBytes(dir_.file("b/Other.bmp"), bmpBytes(3, 2, std::vector<Rgb>(6, Rgb{9, 9, 9})));
    // The load must give the image textures of its own. Refilling the ones it holds would change
    // the picture of each image that shares them.
    ASSERT_EQ(loadTexture(first, wide(dir_.file("b/Other.bmp")), settings_, false), LoadAnswerLoaded);
    EXPECT_NE(first.textures, second.textures);
    // The first texel is in the bottom row, so it compares with entry 3 of the 3 x 2 list, whose
    // red is 1 and not 9.
    EXPECT_EQ(texels(second, 0, GL_RGB)[0], ramp(3, 2)[3].r) << "Plan.bmp still shows its own picture";
    EXPECT_EQ(texels(first, 0, GL_RGB)[0], 9);
}

TEST_F(RasterLoad, AMissingFileKeepsItsPathAndComesBack)
{
    const std::string path = dir_.file("photo.jpg");
    std::vector<unsigned char> rgb(16 * 16 * 3, 128);
    ASSERT_TRUE(writeJpeg(path, 16, 16, 3, rgb));
    const auto bytes = readBytes(path);
    GLTexture image;
    ASSERT_EQ(loadTexture(image, wide(path), settings_, false), LoadAnswerLoaded);
    // Holding the pointer keeps the names alive and lets the end of the test check that the same
    // ones are used again.
    const auto names = image.textures;

    std::remove(path.c_str());
    // With true the loader goes to the file again even though a loaded definition exists; a shared
    // answer would hide that the file is gone.
    EXPECT_EQ(loadTexture(image, wide(path), settings_, true), LoadAnswerMissing);
    EXPECT_FALSE(image.loaded);
    // A reference into the map, read again after the next load, so that load has to update this
    // entry and keep it in the map.
    RasterImageDef& def = settings_.imageDefs.at(L"photo.jpg");
    EXPECT_TRUE(def.missing);
    EXPECT_FALSE(def.loaded);
    EXPECT_EQ(def.path, wide(path)) << "the real path is what gets saved";
    EXPECT_EQ(def.shownPath(L"photo.jpg"), L"*NOT FOUND*\\photo.jpg");

    // A later render loads the definition's path again and finds the file.
    writeBytes(path, bytes);
    GLTexture later;
    // No force is needed here: the definition is marked as not loaded, so there is nothing to
    // share and the file is read.
    EXPECT_EQ(loadTexture(later, def.path, settings_, false), LoadAnswerLoaded);
    EXPECT_TRUE(later.loaded);
    EXPECT_FALSE(def.missing);
    EXPECT_TRUE(def.loaded);
    EXPECT_EQ(later.textures, names) << "the shared names are refilled";
}

TEST_F(RasterLoad, AFailedReaderRecordsNothingSoTheNextLoadTriesAgain)
{
    const std::string path = dir_.file("broken.bmp");
    writeBytes(path, truncatedBmp());
    GLTexture image;
    // No definition exists for this name, so the failure is answered as not recorded. With an
    // existing definition the answer is LoadAnswerMissing, as the test of the failure reasons
    // shows.
    EXPECT_EQ(loadTexture(image, wide(path), settings_, false), LoadAnswerNotRecorded);
    EXPECT_FALSE(image.loaded);
    // An entry left behind here could make the next load of the name share a picture that does not
    // exist.
    EXPECT_TRUE(settings_.imageDefs.empty());

    writeBytes(path, bmpBytes(3, 2, ramp(3, 2)));
    GLTexture again;
    EXPECT_EQ(loadTexture(again, wide(path), settings_, false), LoadAnswerLoaded);
    EXPECT_TRUE(settings_.imageDefs.at(L"broken.bmp").loaded);
}

TEST_F(RasterLoad, EachKindOfDamagedFileFailsTheLoad)
{
    std::vector<Rgb> grey(64 * 64, Rgb{90, 90, 90});
    // libtiff writes the directory when the file is closed, after the strips, so half of this file
    // has lost it.
    ASSERT_TRUE(writeTiffRgb(dir_.file("t.tif"), 64, 64, grey));
    std::vector<unsigned char> rgb(64 * 64 * 3, 90);
    ASSERT_TRUE(writeJpeg(dir_.file("j.jpg"), 64, 64, 3, rgb));
    // The TGA has 18 header bytes and 18 pixel bytes, so its half is a whole header with no pixels
    // at all.
    writeBytes(dir_.file("t.tga"), tgaBytes(3, 2, ramp(3, 2)));
    for (const char* name : {"t.tif", "j.jpg", "t.tga"}) {
        auto bytes = readBytes(dir_.file(name));
        bytes.resize(bytes.size() / 2);
        const std::string cut = dir_.file(std::string("cut_") + name);
        writeBytes(cut, bytes);
        GLTexture image;
        EXPECT_EQ(loadTexture(image, wide(cut), settings_, false), LoadAnswerNotRecorded) << name;
    }
    // Checked after the loop, so a trace left by any of the three would fail the test.
    EXPECT_TRUE(settings_.imageDefs.empty());
}

TEST_F(RasterLoad, OtherSuffixesAreRefused)
{
    std::vector<unsigned char> rgb(16 * 16 * 3, 128);
    // The content is a sound JPEG, so the refusal can come only from the suffix.
    ASSERT_TRUE(writeJpeg(dir_.file("photo.gif"), 16, 16, 3, rgb));
    GLTexture image;
    // The refusal is printed, so stdout is captured round the call. A capture has to be ended
    // before the next one can start.
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadTexture(image, wide(dir_.file("photo.gif")), settings_, false), LoadAnswerNotRecorded);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\tUnsupported texture file format ! Only .BMP, .TGA, .TIF, .JPG and .PNG !\n"), std::string::npos);
    EXPECT_EQ(out.find("white spaces"), std::string::npos);

    ASSERT_TRUE(writeJpeg(dir_.file("noSuffix"), 16, 16, 3, rgb));
    testing::internal::CaptureStdout();
    // Calls the reader choice directly, one step below loadTexture, and so gets a plain false and
    // no answer code.
    EXPECT_FALSE(loadImageFile(image, dir_.file("noSuffix"), settings_, false));
    const std::string bareOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(bareOut.find("Unsupported texture file format"), std::string::npos);
    // The whole path is handed over, and a dot in the temporary folder's name is a dot in it too.
    // The second message is therefore expected only when the folder has none.
    if (dir_.path().find('.') == std::string::npos) {
        EXPECT_NE(bareOut.find("Texture seems to have white spaces"), std::string::npos);
    }
}

TEST_F(RasterLoad, WorldFilesPlaceTheImage)
{
    writeBytes(dir_.file("geo.bmp"), bmpBytes(200, 100, std::vector<Rgb>(200 * 100, Rgb{1, 2, 3})));
    settings_.tileSize = 128;

    // Loaded before a world file exists, to fix the defaults: origin 0 and one unit per pixel.
    GLTexture plain;
    ASSERT_EQ(loadTexture(plain, wide(dir_.file("geo.bmp")), settings_, false), LoadAnswerLoaded);
    EXPECT_FALSE(settings_.georeferenced);
    EXPECT_EQ(plain.originX, 0);
    EXPECT_EQ(plain.pixelSizeY, 1);

    // The file gives the upper edge and the image wants the lower one, so six lines give 2000 -
    // 100 * 0.5 = 1950. A seventh line leaves the value as it is. A positive fourth line brings up
    // one message and leaves the origin at 0, but the pixel sizes are still taken and the
    // georeferenced flag is still set.
    struct Case {
        const char* name;
        const char* text;
        bool georeferenced;
        double originX, originY, pixelX, pixelY;
        std::size_t messages;
    } cases[] = {
        {"six lines", "0.5\n0\n0\n-0.5\n1000\n2000\n", true, 1000, 1950, 0.5, 0.5, 0},
        {"a seventh line", "0.5\n0\n0\n-0.5\n1000\n2000\n7\n", true, 1000, 2000, 0.5, 0.5, 0},
        {"line 4 positive", "0.5\n0\n0\n0.5\n1000\n2000\n", true, 0, 0, 0.5, 0.5, 1},
    };
    for (const Case& c : cases) {
        writeText(dir_.file("geo.bpw"), c.text);
        settings_.imageDefs.clear();
        // Cleared for each case, so the count below belongs to this load alone.
        messages_.texts.clear();
        GLTexture image;
        ASSERT_EQ(loadTexture(image, wide(dir_.file("geo.bmp")), settings_, false), LoadAnswerLoaded) << c.name;
        EXPECT_EQ(settings_.georeferenced, c.georeferenced) << c.name;
        EXPECT_DOUBLE_EQ(image.originX, c.originX) << c.name;
        EXPECT_DOUBLE_EQ(image.originY, c.originY) << c.name;
        EXPECT_DOUBLE_EQ(image.pixelSizeX, c.pixelX) << c.name;
        EXPECT_DOUBLE_EQ(image.pixelSizeY, c.pixelY) << c.name;
        ASSERT_EQ(messages_.texts.size(), c.messages) << c.name;
        if (c.messages) {
            EXPECT_EQ(messages_.texts[0], L"Bad GeoTIFF world file format! Georeference not applied.");
        }
    }

    // The outline from the georeference covers x 1000..1100, y 1950..2000.
    writeText(dir_.file("geo.bpw"), "0.5\n0\n0\n-0.5\n1000\n2000\n");
    settings_.imageDefs.clear();
    GLTexture placed;
    ASSERT_EQ(loadTexture(placed, wide(dir_.file("geo.bmp")), settings_, false), LoadAnswerLoaded);
    // Loading sets the georeference but the outline has to be asked for; the extents checked next
    // come from it.
    placed.setOutlineFromGeoreference();
    EXPECT_DOUBLE_EQ(placed.extent.minX, 1000);
    EXPECT_DOUBLE_EQ(placed.extent.maxX, 1100);
    EXPECT_DOUBLE_EQ(placed.extent.minY, 1950);
    EXPECT_DOUBLE_EQ(placed.extent.maxY, 2000);

    // A forced reload reads no world file.
    writeText(dir_.file("geo.bpw"), "9\n0\n0\n-9\n0\n0\n");
    ASSERT_TRUE(placed.reloadTexture(settings_));
    EXPECT_DOUBLE_EQ(placed.pixelSizeX, 0.5);
    EXPECT_DOUBLE_EQ(placed.originY, 1950);
}

TEST_F(RasterLoad, UpperCaseNamesFindTheirWorldFiles)
{
    // On a file system that tells case apart, the world file is found only if its suffix is tried
    // in upper case as well.
    writeBytes(dir_.file("PLAN.BMP"), bmpBytes(4, 2, ramp(4, 2)));
    writeText(dir_.file("PLAN.BPW"), "2\n0\n0\n-2\n10\n20\n");
    GLTexture image;
    ASSERT_EQ(loadTexture(image, wide(dir_.file("PLAN.BMP")), settings_, false), LoadAnswerLoaded);
    EXPECT_TRUE(settings_.georeferenced);
    // Two rows of 2 units below the upper edge at 20: 20 - 2 * 2 = 16.
    EXPECT_DOUBLE_EQ(image.originY, 16);
    EXPECT_EQ(image.fileName, L"PLAN.BMP");
}

TEST_F(RasterLoad, TileSizeAboveTheCardLimitIsRefused)
{
    writeBytes(dir_.file("a.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    // Twice the limit asked from GL itself, so the test holds on whatever card or software
    // renderer runs it.
    settings_.tileSize = limit * 2;
    GLTexture image;
    EXPECT_EQ(loadTexture(image, wide(dir_.file("a.bmp")), settings_, false), LoadAnswerNotRecorded);
    // Exactly one message, so the refusal comes once and not for each tile.
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0], L"ERROR: OpenGL texture size of graphics card is too small and is not supported!");
}

TEST_F(RasterLoad, NothingLoadsWithoutAContext)
{
    writeBytes(dir_.file("a.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    releaseContext();
    GLTexture image;
    EXPECT_EQ(loadTexture(image, wide(dir_.file("a.bmp")), settings_, false), LoadAnswerNotRecorded);
    EXPECT_EQ(image.textures, nullptr);
    // The missing context is no matter for the user, so no box may come up.
    EXPECT_TRUE(messages_.texts.empty());
    gl_.makeCurrent();
    // The same image object loads once the context is back, so the refused attempt left nothing in
    // its way.
    EXPECT_EQ(loadTexture(image, wide(dir_.file("a.bmp")), settings_, false), LoadAnswerLoaded);
}

TEST_F(RasterLoad, TexturesLiveWhileAnyCopyHoldsThem)
{
    writeBytes(dir_.file("a.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    auto image = std::make_unique<GLTexture>();
    ASSERT_EQ(loadTexture(*image, wide(dir_.file("a.bmp")), settings_, false), LoadAnswerLoaded);
    // The bare GL name is kept because it can still be asked about after its owners are gone.
    const GLuint name = image->textures->id(0);
    std::unique_ptr<mmObject> undoCopy = image->clone(nullptr, 0.0f);

    // Drops two of the three owners, the image and the definition, and leaves the undo copy as the
    // last one.
    image.reset();
    settings_.imageDefs.clear();
    EXPECT_TRUE(glIsTexture(name)) << "the undo copy still shows the picture";

    // The last owner goes while no context is current: the name waits.
    releaseContext();
    undoCopy.reset();
    // glIsTexture needs a context as well, so it must be current before the question is asked.
    gl_.makeCurrent();
    EXPECT_TRUE(glIsTexture(name));
    flushDeferredTextureDeletes();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(RasterLoad, ReloadNeedsADefinition)
{
    // Has a file name but no definition under it, so there is no path to reload from. The call has
    // to fail without touching the image, its load state included.
    GLTexture orphan;
    orphan.fileName = L"gone.bmp";
    orphan.originX = 7;
    EXPECT_FALSE(orphan.reloadTexture(settings_));
    EXPECT_EQ(orphan.fileName, L"gone.bmp");
    EXPECT_EQ(orphan.originX, 7);
    EXPECT_TRUE(orphan.loaded);

    writeBytes(dir_.file("a.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    GLTexture image;
    ASSERT_EQ(loadTexture(image, wide(dir_.file("a.bmp")), settings_, false), LoadAnswerLoaded);
    const auto names = image.textures;
    writeBytes(dir_.file("a.bmp"), bmpBytes(3, 2, std::vector<Rgb>(6, Rgb{9, 9, 9})));
    EXPECT_TRUE(image.reloadTexture(settings_));
    // The picture is replaced inside the existing textures, so other images that share them show
    // the new one without being told.
    EXPECT_EQ(image.textures, names);
    EXPECT_EQ(texels(image, 0, GL_RGB)[0], 9) << "the same names hold the new picture";
}

TEST_F(RasterLoad, ModuleTilesExpandTheirBits)
{
    GLTexture image;
    // The caller lays out the grid before the upload; the call checks the picture against it and
    // works out the padding.
    image.tilesPerRow = 2;
    image.tileCount = 2;
    // An 8 x 8 tile takes 8 bytes, one per row. The left tile has a single bit in its top left
    // corner and the right one is full.
    std::vector<unsigned char> left(8, 0);
    std::vector<unsigned char> right(8, 0xFF);
    left[0] = 0x80;
    const unsigned char* buffers[] = {left.data(), right.data()};
    bool pending = true;
    // Width 12 over two tiles of 8 leaves 4 columns of padding. The upload also clears the pending
    // flag it is given.
    ASSERT_TRUE(image.loadBilevelTiles(buffers, 8, 12, 8, settings_, &pending, false));
    EXPECT_FALSE(pending);
    EXPECT_EQ(image.imageKind, RasterKindModuleBits);
    EXPECT_EQ(image.padRight, 4);
    EXPECT_EQ(image.padBottom, 0);
    auto tile = texels(image, 0, GL_LUMINANCE);
    ASSERT_EQ(tile.size(), 64u);
    const unsigned char firstRow[8] = {255, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tile[static_cast<std::size_t>(i)], firstRow[i]) << i;
    EXPECT_EQ(texels(image, 1, GL_LUMINANCE)[63], 255);

    // A reuse refills from the image's own copies; the buffers are not read.
    left[0] = 0;
    // The caller's buffer was changed just before and null is passed, so the 255 below can come
    // only from the bits the image kept.
    ASSERT_TRUE(image.loadBilevelTiles(nullptr, 8, 12, 8, settings_, nullptr, true));
    EXPECT_EQ(texels(image, 0, GL_LUMINANCE)[0], 255);

    // A copy (an undo step) refills the shared textures as well, through the
    // loader's path for module images.
    std::unique_ptr<mmObject> copy = image.clone(nullptr, 0.0f);
    auto& restored = static_cast<GLTexture&>(*copy);
    writeText(dir_.file("module"), "x");
    // The file has no suffix and no picture in it, yet the load succeeds, because a module image
    // is refilled from its bits and not chosen by suffix.
    EXPECT_TRUE(loadImageFile(restored, dir_.file("module"), settings_, true));
    EXPECT_EQ(restored.textures, image.textures);

    GLTexture empty;
    empty.tilesPerRow = 1;
    empty.tileCount = 1;
    // Null buffers fail in both modes for an image without kept bits, and no textures are made on
    // the way.
    EXPECT_FALSE(empty.loadBilevelTiles(nullptr, 8, 8, 8, settings_, nullptr, false)) << "nothing to upload";
    EXPECT_FALSE(empty.loadBilevelTiles(nullptr, 8, 8, 8, settings_, nullptr, true)) << "nothing to refill from";
    EXPECT_EQ(empty.textures, nullptr);

    GLTexture outside;
    outside.tilesPerRow = 1;
    outside.tileCount = 1;
    // One tile of 8 cannot hold 9 columns. Accepting it would need a second tile that the grid
    // does not have.
    EXPECT_FALSE(outside.loadBilevelTiles(buffers, 8, 9, 8, settings_, nullptr, false)) << "wider than the grid";

    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    GLTexture huge;
    huge.tilesPerRow = 1;
    huge.tileCount = 1;
    // The buffers hold just 8 bytes each, so the size has to be refused before their content is
    // read.
    EXPECT_FALSE(huge.loadBilevelTiles(buffers, limit * 2, 8, 8, settings_, nullptr, false));
    ASSERT_FALSE(messages_.texts.empty());
    EXPECT_EQ(messages_.texts.back(), L"Error: Unsupported raster tile size!");
}

TEST_F(RasterLoad, RealGeoTiffWithWorldFile)
{
    // The sample comes from outside the test sources, so a machine without it skips the test
    // instead of failing it.
    const std::string path = std::string(TARVEX_TESTDATA_DIR) + "/debian/python3-mapscript/raster.tif";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no outside test data";
    settings_.tileSize = 128;
    GLTexture image;
    ASSERT_EQ(loadTexture(image, wide(path), settings_, false), LoadAnswerLoaded);
    EXPECT_EQ(image.width, 163);
    EXPECT_EQ(image.height, 159);
    // 163 x 159 in tiles of 128 needs two tiles each way.
    EXPECT_EQ(image.tilesPerRow, 2);
    EXPECT_EQ(image.tileCount, 4);
    EXPECT_EQ(image.imageKind, RasterKindTopDown);
    EXPECT_TRUE(settings_.georeferenced);
    EXPECT_DOUBLE_EQ(image.pixelSizeX, 0.0666666);
    EXPECT_DOUBLE_EQ(image.pixelSizeY, 0.0666666);
    EXPECT_DOUBLE_EQ(image.originX, -8.0);
    // Its blank last line does not count: the origin is lowered to the
    // bottom-left corner.
    EXPECT_DOUBLE_EQ(image.originY, 59.8 - 159 * 0.0666666);
    const auto tile = texels(image, 0, GL_RGB);
    EXPECT_EQ(tile.size(), 128u * 128u * 3u);
}

// A relative path (as another program stores ".\plan.bmp") is found beside
// the drawing whatever the working folder; the definition keeps the path as
// it was given, so saving writes it back unchanged.
TEST_F(RasterLoad, ARelativePathIsFoundBesideTheDrawing)
{
    std::filesystem::create_directories(dir_.file("drawing/img"));
    // The working folder holds no such picture, so the load can succeed only through the drawing's
    // folder.
    std::filesystem::create_directories(dir_.file("elsewhere"));
    writeBytes(dir_.file("drawing/img/plan.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_.file("elsewhere"));
    settings_.drawingFolder = wide(dir_.file("drawing"));

    GLTexture image;
    const int answer = loadTexture(image, L".\\img\\plan.bmp", settings_, false);
    // Put back before the first check that may leave the test. The working folder belongs to the
    // whole process, and the temporary one is removed at the end.
    std::filesystem::current_path(previous);
    ASSERT_EQ(answer, LoadAnswerLoaded);
    EXPECT_TRUE(image.loaded);
    // The backslashes are separators here too, so the key is the bare name.
    EXPECT_EQ(image.fileName, L"plan.bmp");
    EXPECT_EQ(settings_.imageDefs.at(L"plan.bmp").path, L".\\img\\plan.bmp");
}

// A FIFO would hold the program at its open until a writer came; a device or
// a folder is no picture either. Each is refused with the reason, and an
// image beside a FIFO in its world file's place still loads.
TEST_F(RasterLoad, OnlyRegularFilesAreRead)
{
    // The objects are made by functions, since none of them can be written as bytes. The device is
    // reached through a link, so the check has to look at what the link leads to.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"pipe.png", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"folder.jpg", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"device.bmp", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.file(c.name);
        c.make(path);
        GLTexture image;
        EXPECT_EQ(loadTexture(image, wide(path), settings_, false), LoadAnswerNotRecorded);
        // No definition exists to carry the reason, so it is read from the settings.
        EXPECT_EQ(settings_.lastFailure, L"it is not a regular file");
        EXPECT_FALSE(image.loaded);
    }

    writeBytes(dir_.file("geo.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    // The FIFO has no writer, so opening it for reading would hang the test. The loader has to
    // pass over it and treat the picture as one without a world file.
    ASSERT_EQ(::mkfifo(dir_.file("geo.bpw").c_str(), 0600), 0);
    GLTexture beside;
    EXPECT_EQ(loadTexture(beside, wide(dir_.file("geo.bmp")), settings_, false), LoadAnswerLoaded);
    EXPECT_FALSE(settings_.georeferenced);
}

// Needs no GL context and so stands outside the fixture. A relative path is joined to the folder
// only if the file is really there; otherwise it comes back as given. In both cases backslashes
// become slashes.
TEST(ImagePath, RelativePathsAreTakenBesideTheDrawingWhenThere)
{
    ScopedTempDir dir;
    std::filesystem::create_directories(dir.file("d"));
    // The stream is a temporary and closes at the end of the statement, so the file is there for
    // the lookup.
    std::ofstream(dir.file("d/a.jpg")) << "x";
    const std::wstring folder = wide(dir.file("d"));
    struct Case {
        std::wstring path;
        std::wstring folder;
        std::wstring found;
    };
    // Letters beyond ASCII in the folder and the name.
    std::filesystem::create_directories(dir.file("Чертежи/图"));
    std::ofstream(dir.file("Чертежи/图/план.jpg")) << "x";
    // Decodes the UTF-8 bytes into letters. The helper wide would turn each byte into a character
    // of its own, and the folder would not be found.
    const std::wstring unicodeFolder = QString::fromStdString(dir.file("Чертежи")).toStdWString();
    // The second case has its ".." taken out of the result. The last two are absolute, one of them
    // by its drive letter, and must not be joined to the folder.
    const Case cases[] = {
        {L".\\图\\план.jpg", unicodeFolder, unicodeFolder + L"/图/план.jpg"},
        {L"图/../图/план.jpg", unicodeFolder, unicodeFolder + L"/图/план.jpg"},
        {L".\\a.jpg", folder, folder + L"/a.jpg"},
        {L"a.jpg", folder, folder + L"/a.jpg"},
        {L".\\b.jpg", folder, L"./b.jpg"},         // not beside it: as it stands
        {L".\\a.jpg", L"", L"./a.jpg"},            // no drawing folder
        {L"/abs/a.jpg", folder, L"/abs/a.jpg"},
        {L"C:\\maps\\a.jpg", folder, L"C:/maps/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveImagePath(c.path, c.folder), c.found) << std::string(c.path.begin(), c.path.end());
}

TEST_F(RasterLoad, AnImageOfTheDrawingThatDoesNotLoadKeepsWhy)
{
    const auto bytesOf = [](const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); };
    // Plain text under a known suffix reaches the reader of that format and has to fail there.
    const std::vector<unsigned char> picture = bytesOf("not a picture");
    // A JPEG that decodes but has four components, so its reason differs from that of a damaged
    // one.
    ASSERT_TRUE(writeJpeg(dir_.file("cmyk.jpg"), 8, 8, 4, std::vector<unsigned char>(8 * 8 * 4, 90)));
    ASSERT_TRUE(writeTiffRgb(dir_.file("whole.tif"), 3, 2, ramp(3, 2)));
    png_image whole{};
    whole.version = PNG_IMAGE_VERSION;
    whole.width = 3;
    whole.height = 2;
    whole.format = PNG_FORMAT_RGB;
    const std::vector<unsigned char> pngPixels(3 * 2 * 3, 200);
    ASSERT_TRUE(png_image_write_to_file(&whole, dir_.file("whole.png").c_str(), 0, pngPixels.data(), 0, nullptr));
    // Two thirds keep the start of the file, so the format is recognised and the damage is met
    // later.
    const auto cut = [](std::vector<unsigned char> bytes) {
        bytes.resize(bytes.size() * 2 / 3);
        return bytes;
    };
    // The reasons fall into four groups: not decodable, decodable but of a kind that is not read,
    // file not there, and suffix not known.
    const struct {
        const char* name;
        std::optional<std::vector<unsigned char>> bytes; // none: no file
        const wchar_t* failure;
    } cases[] = {
        {"a.bmp", picture, L"the file cannot be decoded as BMP"},
        {"b16.bmp", bmpBytes(3, 2, ramp(3, 2), 16), L"only uncompressed 24-bit BMP files are read"},
        {"a.tga", picture, L"the file cannot be decoded as TGA"},
        {"a.tif", picture, L"the file cannot be decoded as TIFF"},
        {"cut.tif", cut(readBytes(dir_.file("whole.tif"))), L"the file cannot be decoded as TIFF"},
        {"a.jpg", picture, L"the file cannot be decoded as JPEG"},
        {"c4.jpg", readBytes(dir_.file("cmyk.jpg")), L"only grey-scale and RGB JPEG files are read"},
        {"a.png", picture, L"the file cannot be decoded as PNG"},
        {"cut.png", cut(readBytes(dir_.file("whole.png"))), L"the file cannot be decoded as PNG"},
        {"gone.png", std::nullopt, L"the file was not found"},
        {"a.gif", bytesOf("GIF89a"), L"only BMP, TGA, TIFF, JPEG and PNG files are read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.file(c.name);
        if (c.bytes)
            writeBytes(path, *c.bytes);
        // The drawing's file named the image: its definition is there.
        RasterImageDef read;
        read.path = wide(path);
        // The key has to be the bare file name, as the loader looks it up. This entry is what
        // turns the answer into LoadAnswerMissing and gives the reason a place to stay.
        settings_.imageDefs[wide(c.name)] = read;
        GLTexture image;
        messages_.texts.clear();
        // The loader prints on failure; the text is caught and dropped to keep the test output
        // readable.
        testing::internal::CaptureStdout();
        EXPECT_EQ(loadTexture(image, wide(path), settings_, false), LoadAnswerMissing);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(settings_.imageDefs.at(wide(c.name)).failure, c.failure);
        // The reason goes to the history once; a box would come on top of it.
        EXPECT_TRUE(messages_.texts.empty());
    }

    // A load that works again forgets the reason.
    writeBytes(dir_.file("a.bmp"), bmpBytes(3, 2, ramp(3, 2)));
    GLTexture image;
    EXPECT_EQ(loadTexture(image, wide(dir_.file("a.bmp")), settings_, true), LoadAnswerLoaded);
    // The entry was left with a reason by the first case above, so an empty text shows that the
    // good load cleared it.
    EXPECT_EQ(settings_.imageDefs.at(L"a.bmp").failure, L"");
}
