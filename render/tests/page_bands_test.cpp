// A printed page is drawn in bands of rows, one scene pass each; the bands
// must join into the picture one pass gives, and a stopped page leaves the
// window as it was.
#include "banded_picture.h"
#include "circle.h"
#include "dashed_line_types.h"
#include "output_fixture.h"
#include "pooled_entity.h"
#include "print_picture.h"
#include "raster_image.h"
#include "red_blue_image.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// A model view whose 256 x 256 window is the printed frame: on a 1200 x 1600
// page it prints as a 1200 x 1200 picture.
class PageBandsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        view_.paperFrameWidth = 256;
        view_.paperFrameHeight = 256;
        view_.pixelsPerMm = 2.0; // 9.4 picture pixels per paper mm
        fill();
        renderDirect(view_);
    }

    // Long lines across every band edge at shallow and steep slopes, dashed
    // ones among them, in lineweights up to 2.11 mm (20 pixels), under a
    // crowd of short lines and circles.
    void fill()
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(-128.0, 128.0);
        std::uniform_real_distribution<double> step(-20.0, 20.0);
        const int weights[] = {-1, 0, 5, 25, 50, 100, 211};
        for (int i = 0; i < 60; ++i) {
            const double y0 = -128.0 + i * 4.3;
            auto line = addLine(drawing_.model, -140.0, y0, 140.0, y0 + (i % 7 - 3) * 2.7, rgbOf(0, 0, 0));
            line->lineWeightSetting = weights[i % 7];
            if (i % 3 == 0)
                line->lineType = 3;
        }
        for (int i = 0; i < 24; ++i) {
            auto line = addLine(drawing_.model, -120.0 + i * 10.0, -140.0, -110.0 + i * 9.0, 140.0,
                                rgbOf(255, 0, 0));
            line->lineWeightSetting = weights[i % 7];
            if (i % 2 == 0)
                line->lineType = 3;
        }
        for (int i = 0; i < 3000; ++i) {
            const double x0 = x(random);
            const double y0 = x(random);
            if (i % 300 == 7) {
                auto circle = makePooledEntity<mmCircle>();
                circle->vertices.append(mmPoint(x0, y0, 0.0));
                circle->vertices.append(mmPoint(x0 + 30.0, y0, 0.0));
                circle->updateGrips();
                circle->updateExtent();
                circle->shown = true;
                circle->color = rgbOf(0, 0, 255);
                circle->lineWeightSetting = 50;
                circle->id = drawing_.model.nextEntityId();
                AddEntity(drawing_.model, circle);
                continue;
            }
            auto line = addLine(drawing_.model, x0, y0, x0 + step(random), y0 + step(random), rgbOf(0, 128, 0));
            line->lineWeightSetting = i % 4 * 9;
        }
    }

    QImage pictureInBands(int bandRows) { return pagePictureInBands(view_, 1200, 1600, bandRows); }

    ScopedDashedLineTypes lineTypes_;
};

TEST_F(PageBandsTest, BandsJoinIntoThePictureOfOnePass)
{
    const QImage whole = pictureInBands(1200);
    ASSERT_EQ(whole.size(), QSize(1200, 1200));
    // The lines did draw: a good share of the page is inked.
    EXPECT_GT(darkPixels(whole, 0, 0, 1200, 1200), 1200 * 1200 / 20);
    // The band height printing uses, and one that leaves a short last band.
    // The band's viewport sits lower, so the rasteriser's rounding of a
    // coordinate may now and then move a pixel of a line by one; nothing
    // more may change.
    for (const int rows : {PagePicture::BandRows, 37}) {
        const QImage banded = pictureInBands(rows);
        ASSERT_EQ(banded.size(), whole.size()) << rows;
        const BandDifference d = compareWithWhole(banded, whole);
        EXPECT_LT(d.differing, 20) << "bands of " << rows << " rows";
        EXPECT_EQ(d.unexplained, 0) << "bands of " << rows << " rows";
    }
}

TEST_F(PageBandsTest, ProgressFollowsEveryBandAndStoppingLeavesNoPicture)
{
    const std::vector<std::uint8_t> window = gl_.readPixels();
    const int bands = (1200 + PagePicture::BandRows - 1) / PagePicture::BandRows;
    struct Case {
        const char* name;
        int stopAfter; // the band whose progress says stop; 0 never
        bool printed;
    };
    const Case cases[] = {{"left to run", 0, true}, {"stopped at the first band", 1, false},
                          {"stopped at the last band", bands, false}};
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> steps;
        PrintedPage page;
        std::wstring error;
        const bool printed = renderToPrinter(view_, 1200, 1600, false, page, error, [&](int done, int total) {
            steps.emplace_back(done, total);
            return done != c.stopAfter;
        });
        EXPECT_EQ(printed, c.printed) << c.name;
        EXPECT_EQ(page.picture.isNull(), !c.printed) << c.name;
        EXPECT_TRUE(error.empty()) << c.name;
        const int expected = c.stopAfter ? c.stopAfter : bands;
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(expected)) << c.name;
        for (int i = 0; i < expected; ++i)
            EXPECT_EQ(steps[static_cast<std::size_t>(i)], std::make_pair(i + 1, bands)) << c.name;
        // The window is back: its framebuffer bound, its picture untouched.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), host_.framebuffer) << c.name;
        EXPECT_EQ(view_.outputTarget, nullptr) << c.name;
        EXPECT_FALSE(view_.outputMode) << c.name;
        EXPECT_EQ(gl_.readPixels(), window) << c.name;
    }
}

// Between two bands the window may repaint: it must find its own target,
// framebuffer and transforms, and draw as it did before the print.
TEST_F(PageBandsTest, TheWindowRepaintsAsItsOwnBetweenBands)
{
    const std::vector<std::uint8_t> window = gl_.readPixels();
    const ViewTransform transform = view_.modelTransform;
    int repaints = 0;
    PrintedPage page;
    std::wstring error;
    ASSERT_TRUE(renderToPrinter(view_, 1200, 1600, false, page, error, [&](int, int) {
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(view_.modelTransform.modelView[k], transform.modelView[k]);
        renderDirect(view_);
        EXPECT_EQ(gl_.readPixels(), window);
        ++repaints;
        return true;
    }));
    EXPECT_GT(repaints, 1);
    EXPECT_EQ(page.picture, pictureInBands(PagePicture::BandRows));
}

class PageImageBands : public RenderTest {};

// An image on a printed page is read from its file once for the page, not
// once for every band: with the file gone after the first band, every band
// still shows the picture read for it.
TEST_F(PageImageBands, TheImageFileIsReadOnceForThePage)
{
    ScopedTempDir dir;
    const std::string file = dir.file("two.bmp");
    writeRedBlueBmp(file);
    drawing_.rasterTileSize = 4;
    ActiveView view;
    prepare(view);
    view.paperFrameWidth = 256;
    view.paperFrameHeight = 256;
    view.pixelsPerMm = 2.0;
    ImageDefMap definitions;
    definitions[L"two.bmp"].path = std::wstring(file.begin(), file.end());
    view.imageDefs = &definitions;
    // 200 x 200 units over the middle of the view: picture rows 131 to 1068.
    auto image = makePooledEntity<GLTexture>();
    image->fileName = L"two.bmp";
    image->width = 2;
    image->height = 1;
    image->pixelSizeX = 100.0;
    image->pixelSizeY = 200.0;
    image->originX = -100.0;
    image->originY = -100.0;
    image->setOutlineFromGeoreference();
    image->shown = true;
    image->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, image);

    PrintedPage page;
    std::wstring error;
    ASSERT_TRUE(renderToPrinter(view, 1200, 1600, false, page, error, [&](int, int) {
        std::remove(file.c_str());
        return true;
    }));
    ASSERT_EQ(page.picture.height(), 1200);
    // A row in the first band, and in the middle and last bands the image
    // covers.
    for (const int row : {200, 600, 1000}) {
        const QRgb left = page.picture.pixel(400, row);
        const QRgb right = page.picture.pixel(800, row);
        EXPECT_TRUE(qRed(left) > 200 && qBlue(left) < 60) << row << " " << std::hex << left;
        EXPECT_TRUE(qBlue(right) > 200 && qRed(right) < 60) << row << " " << std::hex << right;
    }
}

} // namespace
