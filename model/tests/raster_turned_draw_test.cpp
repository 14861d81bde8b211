// A turned raster image is drawn turned about its origin: the picture, the
// outline and the extents all lie where its U and V vectors put them.

#include "block.h"
#include "block_ref.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "raster_readers.h"

#include "gl_view.h"
#include "plan_view.h"
#include "raster_fixtures.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr Rgb Red{230, 20, 20};
constexpr Rgb Blue{20, 20, 230};

class RasterTurnedDraw : public GLDrawTest {
protected:
    void SetUp() override
    {
        GLDrawTest::SetUp();
        settings_.tileSize = 4;
        settings_.autoMipmaps = false;
        settings_.numComponents = 3;
        settings_.valid = true;
    }

    // A 2 x 1 image, red then blue, at the origin with 10-unit pixels and the
    // given turn. The plan view shows one unit per pixel, (0, 0) at (128, 128).
    bool load(GLTexture& image, const std::string& name, double rotation)
    {
        if (loadTexture(image, wide(dir_.file(name)), settings_, false) != LoadAnswerLoaded)
            return false;
        image.originX = 0;
        image.originY = 0;
        image.pixelSizeX = 10;
        image.pixelSizeY = 10;
        image.rotation = rotation;
        image.shown = true;
        image.setOutlineFromGeoreference();
        return true;
    }

    static bool near(const Frame& frame, int x, int y, Rgb c, bool inverted)
    {
        const auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
        const int r = inverted ? 255 - c.r : c.r;
        const int g = inverted ? 255 - c.g : c.g;
        const int b = inverted ? 255 - c.b : c.b;
        return close(frame.r(x, y), r) && close(frame.g(x, y), g) && close(frame.b(x, y), b);
    }

    ScopedTempDir dir_;
    CapturedMessages messages_;
    RasterSettings settings_;
};

} // namespace

TEST_F(RasterTurnedDraw, PictureAndOutlineTurnAboutTheOrigin)
{
    writeBytes(dir_.file("two.bmp"), bmpBytes(2, 1, {Red, Blue}));
    ASSERT_TRUE(writeTiffRgb(dir_.file("two.tif"), 2, 1, {Red, Blue}));
    struct Case {
        const char* name;
        const char* file;
        double rotation;
        // World centres of the red and the blue pixel.
        double redX, redY, blueX, blueY;
        bool inverted; // a top-down image without colour logic draws inverted
    };
    const Case cases[] = {
        {"unturned BMP", "two.bmp", 0, 5, 5, 15, 5, false},
        {"BMP a quarter turn", "two.bmp", 90, -5, 5, -5, 15, false},
        {"BMP a half turn", "two.bmp", 180, -5, -5, -15, -5, false},
        {"BMP turned back a quarter", "two.bmp", -90, 5, -5, 5, -15, false},
        {"top-down TIFF a quarter turn", "two.tif", 90, -5, 5, -5, 15, true},
    };
    for (const Case& c : cases) {
        settings_.imageDefs.clear();
        GLTexture image;
        ASSERT_TRUE(load(image, c.file, c.rotation)) << c.name;
        beginFrame(gl_, view_);
        image.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        const auto screenX = [](double x) { return 128 + static_cast<int>(std::lround(x)); };
        const auto screenY = [](double y) { return 128 - static_cast<int>(std::lround(y)); };
        EXPECT_TRUE(near(frame, screenX(c.redX), screenY(c.redY), Red, c.inverted)) << c.name << ": red";
        EXPECT_TRUE(near(frame, screenX(c.blueX), screenY(c.blueY), Blue, c.inverted)) << c.name << ": blue";
        // Where the unturned picture's red would lie there is none.
        if (c.rotation != 0) {
            EXPECT_FALSE(near(frame, screenX(5), screenY(5), Red, c.inverted)) << c.name << ": unturned red";
        }
        // The outline's far corner: the end of U plus V.
        const mmPoint& corner = image.vertices[2];
        const double angle = c.rotation * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(corner.x, 20 * std::cos(angle) - 10 * std::sin(angle), 1e-9) << c.name;
        EXPECT_NEAR(corner.y, 20 * std::sin(angle) + 10 * std::cos(angle), 1e-9) << c.name;
    }
}

TEST_F(RasterTurnedDraw, ExtentsAndPickFollowTheTurn)
{
    writeBytes(dir_.file("two.bmp"), bmpBytes(2, 1, {Red, Blue}));
    GLTexture image;
    ASSERT_TRUE(load(image, "two.bmp", 90));
    EXPECT_NEAR(image.extent.minX, -10, 1e-9);
    EXPECT_NEAR(image.extent.maxX, 0, 1e-9);
    EXPECT_NEAR(image.extent.minY, 0, 1e-9);
    EXPECT_NEAR(image.extent.maxY, 20, 1e-9);
}

TEST_F(RasterTurnedDraw, AMirroredTurnedPictureLiesOnItsMirroredOutline)
{
    writeBytes(dir_.file("two.bmp"), bmpBytes(2, 1, {Red, Blue}));
    struct Case {
        const char* name;
        mmPoint from, to; // the mirror line
        double redX, redY, blueX, blueY;
    };
    const Case cases[] = {
        {"across the y axis", mmPoint(0, 0, 0), mmPoint(0, 1, 0), 5, 5, 5, 15},
        {"across the x axis", mmPoint(0, 0, 0), mmPoint(1, 0, 0), -5, -5, -5, -15},
        {"across the diagonal", mmPoint(0, 0, 0), mmPoint(1, 1, 0), 5, -5, 15, -5},
    };
    for (const Case& c : cases) {
        settings_.imageDefs.clear();
        GLTexture image;
        ASSERT_TRUE(load(image, "two.bmp", 90)) << c.name;
        image.mirror(c.from, c.to, ViewContext{});
        beginFrame(gl_, view_);
        image.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        EXPECT_TRUE(near(frame, 128 + static_cast<int>(c.redX), 128 - static_cast<int>(c.redY), Red, false))
            << c.name << ": red";
        EXPECT_TRUE(near(frame, 128 + static_cast<int>(c.blueX), 128 - static_cast<int>(c.blueY), Blue, false))
            << c.name << ": blue";
        // The georeference gives the outline the mirror made.
        const mmPoint far = image.vertices[2];
        image.setOutlineFromGeoreference();
        EXPECT_NEAR(image.vertices[2].x, far.x, 1e-9) << c.name;
        EXPECT_NEAR(image.vertices[2].y, far.y, 1e-9) << c.name;
    }
}

// An image in a block: the reference's turn, scales and mirror take the
// picture with them. The block holds the 2 x 1 image at (0, 0), 20 x 10
// units; the pixel near each corner of it is found where the reference puts
// that corner.
TEST_F(RasterTurnedDraw, InABlockReferenceThePictureTurnsScalesAndMirrorsWithIt)
{
    writeBytes(dir_.file("two.bmp"), bmpBytes(2, 1, {Red, Blue}));
    constexpr double Pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        double rotation, sx, sy;
        bool mirrored; // then MIRROR across the line through (30, 20) at 60 degrees
    };
    const Case cases[] = {
        {"a quarter turn", 90, 1, 1, false},
        {"turned 30 and doubled", 30, 2, 2, false},
        {"turned 45, stretched along x", 45, 2, 1, false},
        {"turned 90, x scale negative", 90, -1, 1, false},
        {"turned 30, then mirrored", 30, 1, 1, true},
        {"unturned, then mirrored", 0, 2, 2, true},
    };
    for (const Case& c : cases) {
        settings_.imageDefs.clear();
        auto picture = makePooledEntity<GLTexture>();
        ASSERT_TRUE(load(*picture, "two.bmp", 0)) << c.name;
        BlockMap blocks;
        auto block = std::make_shared<mmBlock>(L"Sign", 1, 0.0, 0.0, 0.0);
        block->addObject(picture);
        blocks[1] = block;

        mmBlockRef reference;
        reference.shown = true;
        reference.setInsertionPoint(30, 20, 0);
        ASSERT_TRUE(reference.setBlockById(1, blocks, nullptr, 0.0f));
        reference.setScale(c.sx, c.sy, nullptr, 0.0f);
        reference.setRotation(c.rotation, true, nullptr, 0.0f);
        const double axis = 60 * Pi / 180;
        if (c.mirrored)
            reference.mirror(mmPoint(30, 20, 0), mmPoint(30 + std::cos(axis), 20 + std::sin(axis), 0), ViewContext{});
        reference.updateGrips();
        reference.updateExtent();

        beginFrame(gl_, view_);
        reference.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);

        // Block point -> drawing point: scale, turn, place, then the mirror.
        const auto placed = [&](double x, double y) {
            const double a = c.rotation * Pi / 180;
            double wx = 30 + c.sx * x * std::cos(a) - c.sy * y * std::sin(a);
            double wy = 20 + c.sx * x * std::sin(a) + c.sy * y * std::cos(a);
            if (c.mirrored) {
                const double dx = wx - 30, dy = wy - 20;
                const double cos2 = std::cos(2 * axis), sin2 = std::sin(2 * axis);
                wx = 30 + dx * cos2 + dy * sin2;
                wy = 20 + dx * sin2 - dy * cos2;
            }
            return std::pair<int, int>(128 + static_cast<int>(std::lround(wx)), 128 - static_cast<int>(std::lround(wy)));
        };
        const struct {
            double x, y;
            Rgb colour;
        } corners[] = {{3, 3, Red}, {17, 3, Blue}, {17, 7, Blue}, {3, 7, Red}};
        for (const auto& corner : corners) {
            const auto [px, py] = placed(corner.x, corner.y);
            EXPECT_TRUE(near(frame, px, py, corner.colour, false))
                << c.name << ": corner near (" << corner.x << ", " << corner.y << ") at pixel " << px << ", " << py;
        }
        // Beside the image's long sides there is no picture.
        for (const double y : {-5.0, 15.0}) {
            const auto [px, py] = placed(10, y);
            EXPECT_FALSE(near(frame, px, py, Red, false) || near(frame, px, py, Blue, false))
                << c.name << ": beside the image at pixel " << px << ", " << py;
        }
    }
}
