// Aligned and fitted texts of a file, opened in the running program, reach
// from their first point to their second: the fitted one stretched along its
// baseline at its own height, the aligned one grown whole.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "HH" 2 high, fitted from (0, 0) to (40, 0) and aligned from (0, -20) to
// (10, -20): both many times their own length.
std::string spanningTextsDxf()
{
    std::string dxf = EmptyDxf;
    const std::string marker = "ENTITIES\n";
    dxf.insert(dxf.find(marker) + marker.size(),
               "  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.0\n  1\nHH\n 72\n5\n"
               " 11\n40.0\n 21\n0.0\n 31\n0.0\n"
               "  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n-20.0\n 30\n0.0\n 40\n2.0\n  1\nHH\n 72\n3\n"
               " 11\n10.0\n 21\n-20.0\n 31\n0.0\n");
    return dxf;
}

} // namespace

TEST(TextAlignedSpanOnScreen, FittedAndAlignedTextsReachTheirSecondPoint)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "spans.dxf", spanningTextsDxf(), first, widget));
    first.view->zoomWindow(-5.0, -25.0, 50.0, 8.0, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    MouseOnScreen mouse(run.app->mainFrame(), widget, first.view);
    ASSERT_TRUE(mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4)));
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    const QImage shot = widget->grabFramebuffer();
    const qreal ratio = widget->devicePixelRatioF();
    // Lit pixels along y from x0 to x1.
    const auto litAlong = [&](double x0, double x1, double y) {
        int lit = 0;
        for (double x = x0; x <= x1; x += 0.1)
            lit += brightAround(shot, mouse.pixelOf(x, y) * ratio, 0);
        return lit;
    };

    // Fitted: lit across its bar near its far end, nothing beyond it, and
    // no taller than its height.
    EXPECT_GT(litAlong(30.0, 40.0, 1.0), 0);
    EXPECT_EQ(litAlong(41.0, 48.0, 1.0), 0);
    EXPECT_EQ(litAlong(0.0, 40.0, 3.0), 0);
    // Aligned: reaches its far end and stands taller than its own height.
    EXPECT_GT(litAlong(7.5, 10.0, -19.0), 0);
    EXPECT_EQ(litAlong(11.0, 20.0, -19.0), 0);
    EXPECT_GT(litAlong(0.0, 10.0, -16.0), 0);
}
