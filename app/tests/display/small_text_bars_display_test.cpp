// A text too small to read shows each line as a bar; turning the wheel until
// its capitals span more than two pixels shows its letters, the gap between
// two of them included.
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "wait_for.h"

#include <QApplication>
#include <QImage>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Dark pixels along the middle row of the lit box around the text, from its
// first lit column to its last; -1 when nothing is lit.
int darkAlongTheText(ShownDrawing& shown, const MouseOnScreen& mouse)
{
    const QImage picture = shown.widget->grabFramebuffer();
    const qreal ratio = shown.widget->devicePixelRatioF();
    const QPoint from = mouse.pixelOf(-2.0, 3.0) * ratio;
    const QPoint to = mouse.pixelOf(16.0, -2.0) * ratio;
    const auto lit = [&](int x, int y) {
        const QRgb p = picture.pixel(x, y);
        return qRed(p) + qGreen(p) + qBlue(p) > 3 * 100;
    };
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (int y = std::max(0, from.y()); y <= std::min(picture.height() - 1, to.y()); ++y)
        for (int x = std::max(0, from.x()); x <= std::min(picture.width() - 1, to.x()); ++x)
            if (lit(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return -1;
    int dark = 0;
    for (int x = minX; x <= maxX; ++x)
        dark += lit(x, (minY + maxY) / 2) ? 0 : 1;
    return dark;
}

void turnWheel(QWidget& widget, QPoint at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(widget.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(SmallTextOnScreen, ABarUntilTheWheelMakesTheLettersReadable)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    const std::string text = "I" + std::string(30, ' ') + "I";
    ASSERT_TRUE(shown.open(run, "small_text.dxf",
                           emptyDxfWith("  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\n" + text + "\n")));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    // About 1.5 pixels a unit: a capital 1 unit high is too small to read.
    const double across = shown.widget->width() * shown.widget->devicePixelRatioF() / 1.5;
    shown.zoomTo(6.0 - across / 2.0, -1.0, 6.0 + across / 2.0, 1.0);
    ASSERT_LT(shown.view->currentZoom(), 2.0);
    EXPECT_EQ(darkAlongTheText(shown, mouse), 0) << "a bar is lit from end to end";

    const QPoint middle = mouse.pixelOf(6.0, 0.5);
    for (int notch = 0; notch < 3; ++notch)
        turnWheel(*shown.widget, middle, 120);
    ASSERT_TRUE(waitFor([&] { return !shown.view->sceneDirty; }));
    ASSERT_GT(shown.view->currentZoom(), 2.2);
    EXPECT_GT(darkAlongTheText(shown, mouse), 5) << "the two letters stand apart";
}
