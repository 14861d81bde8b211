// A multi-line text with a reference width, opened from a file in the running
// program, is drawn wrapped within that width.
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

constexpr double Width = 60.0;

// One MTEXT at (0, 0), 5 units high, 60 units wide, whose words run to about
// five times that width.
std::string wrappedTextDxf()
{
    std::string entities = "  0\nMTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n5.0\n 41\n60.0\n 71\n1\n"
                           "  1\nThe quick brown fox jumps over the lazy dog and then runs far away into the "
                           "green hills beyond the river\n";
    return emptyDxfWith(entities);
}

} // namespace

TEST(MTextWrapOnScreen, WrappedTextStaysWithinItsWidth)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "wrapped.dxf", wrappedTextDxf(), first, widget));

    const mmMText* text = nullptr;
    for (const EntityPtr& entity : first.child->drawing.model.entities)
        if (const auto* t = dynamic_cast<const mmMText*>(entity.get()))
            text = t;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->referenceWidth, Width);

    first.view->zoomWindow(-100.0, -80.0, 200.0, 20.0, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    MouseOnScreen mouse(run.app->mainFrame(), widget, first.view);
    // The crosshair goes to a corner, away from the text.
    ASSERT_TRUE(mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4)));
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    const QImage shot = widget->grabFramebuffer();
    const qreal ratio = widget->devicePixelRatioF();

    // Around the text, from well left of it to three widths right of it,
    // every lit pixel lies between its left edge and its width (a pixel's
    // slack for the rasterised outlines); the lines go far down.
    const int left = mouse.pixelOf(0.0, 0.0).x() - 2;
    const int right = mouse.pixelOf(Width, 0.0).x() + 2;
    const QPoint from = mouse.pixelOf(-40.0, 8.0);
    const QPoint to = mouse.pixelOf(3.0 * Width, -75.0);
    int lit = 0;
    int lowest = 0;
    for (int y = from.y(); y <= to.y(); ++y)
        for (int x = from.x(); x <= to.x(); ++x)
            if (isLight(shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)))) {
                ++lit;
                lowest = std::max(lowest, y);
                ASSERT_TRUE(x >= left && x <= right) << "lit at " << x << "," << y;
            }
    EXPECT_GT(lit, 200);
    // Four lines at least: the last baseline lies three line spacings down.
    EXPECT_GT(lowest, mouse.pixelOf(0.0, -3.0 * mmMText::LineSpacing * 5.0).y());
}
