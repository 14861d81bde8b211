// Ctrl+A over a drawing of crossing lines in the running program: the large
// selection is highlighted in the scene, each line in its normal look and
// then its stippled selected look, later lines over earlier ones.
#include "../app_fixture.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "child_frame.h"
#include "drawing_data.h"
#include "drawing_view_widget.h"
#include "line.h"
#include "main_frame.h"
#include "my_view.h"
#include "screen_conversion.h"
#include "shown_line.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Packed colours, red in the low byte.
constexpr int Red = 0x0000FF;
constexpr int Green = 0x008000;
constexpr int Blue = 0xFF0000;

QPoint pixelOf(const CMyView& view, double x, double y)
{
    int px = 0, py = 0;
    worldToScreen(x - view.coordOffset.x, y - view.coordOffset.y, px, py, view.modelTransform);
    return {px, py};
}

bool isBlue(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

bool isRed(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
}

// The row a horizontal line was drawn on: the computed one, or one next to
// it where the line's height falls on a pixel edge at this view's scale.
int drawnRowNear(const QImage& picture, int x0, int x1, int y)
{
    int best = y;
    int bestCount = -1;
    for (int candidate = y - 1; candidate <= y + 1; ++candidate) {
        int count = 0;
        for (int x = x0; x <= x1; ++x) {
            const QRgb p = picture.pixel(x, candidate);
            count += qRed(p) + qGreen(p) + qBlue(p) > 150;
        }
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

TEST(SelectionHighlightOnScreen, ALaterLinesGapsShowItsOwnColourOverAnEarlierHighlight)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "crossing.dxf"));
    EntitySpace& model = shown.child->drawing.model;

    // A fan of 200 lines crossing one another, in three colours.
    const int colours[] = {Blue, Green, Red};
    for (int i = 0; i < 200; ++i) {
        const double a = i * 0.0157;
        addShownLine(model, 100.0 - 90.0 * std::cos(a), 40.0 - 38.0 * std::sin(a), 100.0 + 90.0 * std::cos(a),
                40.0 + 38.0 * std::sin(a), colours[i % 3]);
    }
    shown.zoomTo(-10.0, -10.0, 210.0, 110.0);
    const double perPixel = 100.0 / (pixelOf(*shown.view, 100.0, 0.0).x() - pixelOf(*shown.view, 0.0, 0.0).x());
    ASSERT_GT(perPixel, 0.0);
    // Then a red line and a blue one on the same pixels, the blue one four
    // pixels on: half the stipple's period, so its gaps lie over the red
    // line's dashes.
    addShownLine(model, 10.0, 95.0, 190.0, 95.0, Red);
    addShownLine(model, 10.0 + 4.0 * perPixel, 95.0, 190.0 + 4.0 * perPixel, 95.0, Blue);
    shown.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !shown.view->sceneDirty; }));

    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return shown.view->highlightCount == 202 && !shown.view->sceneDirty; }));
    const QImage picture = shown.widget->grabFramebuffer();

    // Along the pair: the blue normal look in the blue line's gaps, its
    // highlight in its dashes, the red line nowhere.
    const QPoint from = pixelOf(*shown.view, 30.0, 95.0);
    const QPoint to = pixelOf(*shown.view, 170.0, 95.0);
    const int row = drawnRowNear(picture, from.x(), to.x(), from.y());
    int blue = 0;
    int red = 0;
    int other = 0;
    for (int x = from.x(); x <= to.x(); ++x) {
        const QRgb p = picture.pixel(x, row);
        blue += isBlue(p);
        red += isRed(p);
        other += !isBlue(p) && !isRed(p);
    }
    const int length = to.x() - from.x() + 1;
    EXPECT_GT(length, 200);
    EXPECT_EQ(red, 0);
    EXPECT_GT(blue, length * 2 / 5) << blue << " of " << length;
    EXPECT_GT(other, length * 2 / 5) << other << " of " << length;

    // The fan's lines show their colours between the dashes too.
    int fanBlue = 0;
    int fanRed = 0;
    for (int y = pixelOf(*shown.view, 0.0, 75.0).y(); y <= pixelOf(*shown.view, 0.0, 5.0).y(); ++y)
        for (int x = pixelOf(*shown.view, 15.0, 0.0).x(); x <= pixelOf(*shown.view, 185.0, 0.0).x(); ++x) {
            fanBlue += isBlue(picture.pixel(x, y));
            fanRed += isRed(picture.pixel(x, y));
        }
    EXPECT_GT(fanBlue, 100);
    EXPECT_GT(fanRed, 100);
}

} // namespace
