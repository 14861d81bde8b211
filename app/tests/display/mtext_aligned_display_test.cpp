// Multi-line texts with a reference width and a centre or right attachment,
// opened from a file in the running program: every line is centred on, or
// ends at, the insertion point.
#include "../app_fixture.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "light_pixels.h"
#include "drawing_data.h"
#include "mtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr double Height = 5.0;

// A long line over a short one, 60 units wide: right attached at (0, 0) and
// top centre attached at (0, -40).
std::string alignedTextsDxf()
{
    const auto text = [](int attachment, int y) {
        return "  0\nMTEXT\n  8\n0\n 10\n0.0\n 20\n" + std::to_string(y) +
               "\n 30\n0.0\n 40\n5.0\n 41\n60.0\n 71\n" + std::to_string(attachment) + "\n  1\nAAAAAAAA\\PAA\n";
    };
    return emptyDxfWith(text(3, 0) + text(2, -40));
}

struct Span {
    int left = 1 << 30;
    int right = -1;
};

} // namespace

TEST(MTextAlignedOnScreen, LinesCentreOnOrEndAtTheInsertionPoint)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "aligned.dxf", alignedTextsDxf(), first, widget));

    first.view->zoomWindow(-80.0, -70.0, 80.0, 10.0, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    MouseOnScreen mouse(run.app->mainFrame(), widget, first.view);
    ASSERT_TRUE(mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4)));
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    const QImage shot = widget->grabFramebuffer();
    const qreal ratio = widget->devicePixelRatioF();

    // The lit columns between two heights of the drawing.
    const auto span = [&](double top, double bottom) {
        Span s;
        const QPoint from = mouse.pixelOf(-80.0, top);
        const QPoint to = mouse.pixelOf(80.0, bottom);
        for (int y = from.y() + 1; y < to.y(); ++y)
            for (int x = from.x(); x <= to.x(); ++x)
                if (isLight(shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)))) {
                    s.left = std::min(s.left, x);
                    s.right = std::max(s.right, x);
                }
        return s;
    };
    const int insertion = mouse.pixelOf(0.0, 0.0).x();
    const double spacing = mmMText::LineSpacing * Height;

    // Right attached, top at y = 0: both lines end at the insertion point.
    const Span rightFirst = span(0.0, -Height);
    const Span rightSecond = span(-spacing, -spacing - Height);
    ASSERT_GE(rightFirst.right, 0);
    ASSERT_GE(rightSecond.right, 0);
    EXPECT_GT(rightFirst.right - rightFirst.left, 2 * (rightSecond.right - rightSecond.left));
    EXPECT_NEAR(rightFirst.right, insertion, 3);
    EXPECT_NEAR(rightSecond.right, insertion, 3);

    // Top centre attached at y = -40: both lines centred on it.
    const Span centreFirst = span(-40.0, -40.0 - Height);
    const Span centreSecond = span(-40.0 - spacing, -40.0 - spacing - Height);
    ASSERT_GE(centreFirst.right, 0);
    ASSERT_GE(centreSecond.right, 0);
    EXPECT_NEAR(0.5 * (centreFirst.left + centreFirst.right), insertion, 3);
    EXPECT_NEAR(0.5 * (centreSecond.left + centreSecond.right), insertion, 3);
}
