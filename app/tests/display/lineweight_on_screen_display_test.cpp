// A drawing with a 0.50 mm line by its layer and a 0.50 mm line of its own,
// opened in the running program: both show at the same width.
#include "light_pixels.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string drawingWithTwoHalfMillimetreLines()
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
           "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n370\n-3\n"
           "  0\nLAYER\n  2\nHALF\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n370\n50\n"
           "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  8\nHALF\n 10\n0\n 20\n10\n 11\n100\n 21\n10\n"
           "  0\nLINE\n  8\n0\n370\n50\n 10\n0\n 20\n30\n 11\n100\n 21\n30\n"
           "  0\nENDSEC\n  0\nEOF\n";
}

// How many pixels wide a light line across one column of the picture is:
// each pixel counts by how far it is lit from the background towards white,
// so that an edge the smoothing lights in part counts in part.
double widthAcross(const ViewPicture& picture, int x, int top, int bottom)
{
    const auto level = [&](int y) {
        const QRgb p = picture.shot.pixel(static_cast<int>(x * picture.ratio), static_cast<int>(y * picture.ratio));
        return std::min({qRed(p), qGreen(p), qBlue(p)});
    };
    const int background = level(top);
    double width = 0.0;
    for (int y = top; y <= bottom; ++y)
        width += std::max(0, level(y) - background) / double(255 - background);
    return width / picture.ratio;
}

TEST(LineweightOnScreenDisplay, ALayersWeightAndTheSameWeightOfAnEntityShowEquallyWide)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "half.dxf", drawingWithTwoHalfMillimetreLines()));
    FirstView first;
    first.child = shown.child;
    first.view = shown.view;
    first.widget = shown.widget;
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const ViewPicture picture = quietPicture(first, shown.widget, mouse, -10.0, -20.0, 110.0, 60.0);

    const QPoint byLayer = mouse.pixelOf(50.0, 10.0);
    const QPoint byEntity = mouse.pixelOf(50.0, 30.0);
    const int half = (byLayer.y() - byEntity.y()) / 2;
    ASSERT_GT(half, 8) << "the lines lie apart on screen";
    const double layerWidth = widthAcross(picture, byLayer.x(), byLayer.y() - half, byLayer.y() + half);
    const double entityWidth = widthAcross(picture, byEntity.x(), byEntity.y() - half, byEntity.y() + half);
    EXPECT_NEAR(layerWidth, entityWidth, 0.5);
    // 0.50 mm is a thin line on screen: two pixels.
    EXPECT_NEAR(layerWidth, 2.0, 0.6);
}

} // namespace
