// A multi-line text whose file spreads its lines (line spacing factor 2),
// opened in the running program, is drawn with its lines that far apart.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "mtext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double Height = 5.0;

// Three lines of one letter each, bottom left attached: the last baseline
// at (0, 0).
std::string spreadTextDxf()
{
    return emptyDxfWith("  0\nMTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n5.0\n"
                        " 71\n7\n  1\nH\\PH\\PH\n 73\n2\n 44\n2.0\n");
}

} // namespace

TEST(MTextLineSpacingOnScreen, LinesStandAsFarApartAsTheFileSays)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "spread.dxf", spreadTextDxf(), first, widget));
    first.view->zoomWindow(-30.0, -10.0, 30.0, 45.0, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    MouseOnScreen mouse(run.app->mainFrame(), widget, first.view);
    ASSERT_TRUE(mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4)));
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    const QImage shot = widget->grabFramebuffer();
    const qreal ratio = widget->devicePixelRatioF();

    // Each "H" is lit across its bar half a height above its baseline, the
    // lines counted up from the last; nothing is where the plain spacing
    // would put the second line, nor between the second and the first.
    const double spread = 2.0 * mmMText::LineSpacing * Height;
    const double plain = mmMText::LineSpacing * Height;
    const auto litAt = [&](double y) {
        int lit = 0;
        for (double x = 0.0; x <= 1.5; x += 0.25)
            lit += brightAround(shot, mouse.pixelOf(x, y + Height / 2.0) * ratio, 1);
        return lit;
    };
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(litAt((2 - line) * spread), 0) << "line " << line;
    EXPECT_EQ(litAt(plain), 0);
    EXPECT_EQ(litAt(3.0 * plain), 0);
}
