// A raster image a file places turned a quarter turn, opened in the running
// program: its picture is shown turned about its insertion point.
#include "../app_fixture.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "drawing_data.h"
#include "raster_image.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// A 2 x 1 picture, red then blue, at (0, 0) with 10-unit pixels, its U
// vector pointing up: red lies on (-10..0, 0..10), blue on (-10..0, 10..20).
std::string turnedImageDxf()
{
    std::string dxf = emptyDxfWith(
        "  0\nIMAGE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n0\n 21\n10\n 31\n0\n"
        " 12\n-10\n 22\n0\n 32\n0\n 13\n2\n 23\n1\n340\nA0\n 70\n7\n");
    const std::string end = "  0\nEOF\n";
    dxf.insert(dxf.find(end), "  0\nSECTION\n  2\nOBJECTS\n  0\nIMAGEDEF\n  5\nA0\n  1\nturned.bmp\n"
                              " 10\n2\n 20\n1\n  0\nENDSEC\n");
    return dxf;
}

bool isRed(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

bool isBlue(QRgb p)
{
    return qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 80;
}

} // namespace

TEST(TurnedImageOnScreen, APictureTurnedAQuarterIsShownTurned)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(230, 20, 20));
    picture.setPixel(1, 0, qRgb(20, 20, 230));
    ASSERT_TRUE(picture.save(QString::fromStdString(run.files.file("turned.bmp")), "BMP"));
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "turned.dxf", turnedImageDxf(), first, widget));
    ASSERT_EQ(first.child->drawing.model.entities.size(), 1u);
    const auto* image = dynamic_cast<const GLTexture*>(first.child->drawing.model.entities.front().get());
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->rotation, 90.0, 1e-9);

    first.view->zoomWindow(-30.0, -10.0, 30.0, 30.0, 0);
    first.view->requestRegen();
    MouseOnScreen mouse(run.app->mainFrame(), widget, first.view);
    ASSERT_TRUE(mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4)));
    const qreal ratio = widget->devicePixelRatioF();
    const auto at = [&](const QImage& shot, double x, double y) {
        const QPoint p = mouse.pixelOf(x, y) * ratio;
        return shot.pixel(p);
    };
    QImage shot;
    // The picture comes once its file is loaded.
    EXPECT_TRUE(waitFor(
        [&] {
            shot = widget->grabFramebuffer();
            return isRed(at(shot, -5.0, 5.0)) && isBlue(at(shot, -5.0, 15.0));
        },
        15000))
        << "red " << std::hex << at(shot, -5.0, 5.0) << ", blue " << at(shot, -5.0, 15.0);
    // Where the unturned picture would lie, right of the insertion point,
    // there is none of it.
    EXPECT_FALSE(isRed(at(shot, 5.0, 5.0)) || isBlue(at(shot, 15.0, 5.0)));
}
