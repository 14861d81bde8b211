// Aligned and fitted single-line texts opened from a file in the running
// program: each is drawn from its first point to its second, and the
// extents the view zooms to are those of what is drawn.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "drawing_data.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// "WIDE" aligned (72 = 3) from (0, 0) to (60, 0) and "NARROW" fitted (72 = 5)
// from (0, -20) to (60, -20), both 3 high: far from their natural widths.
std::string alignedTexts()
{
    const auto text = [](int alignment, int y, const char* s) {
        return "  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n" + std::to_string(y) + "\n 30\n0.0\n 40\n3.0\n  1\n" + s +
               "\n 72\n" + std::to_string(alignment) + "\n 11\n60.0\n 21\n" + std::to_string(y) + "\n 31\n0.0\n";
    };
    return emptyDxfWith(text(3, 0, "WIDE") + text(5, -20, "NARROW"));
}

struct Span {
    int left = 1 << 30;
    int right = -1;
};

} // namespace

TEST(AlignedTextOnScreen, AlignedAndFittedTextsFillTheSpanBetweenTheirPoints)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "aligned.dxf", alignedTexts(), first, widget));

    // What the extents hold is what is drawn: both texts end at x = 60, less
    // the last glyph's side bearing.
    for (const auto& entity : first.child->drawing.model.entities) {
        ASSERT_EQ(entity->typeCode, EntityTypeText);
        EXPECT_NEAR(entity->extent.minX, 0.0, 0.3);
        EXPECT_NEAR(entity->extent.maxX, 60.0, 1.5);
    }

    first.view->zoomWindow(-20.0, -40.0, 80.0, 20.0, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    MouseOnScreen mouse(run.app->mainFrame(), widget, first.view);
    ASSERT_TRUE(mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4)));
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    const QImage shot = widget->grabFramebuffer();
    const qreal ratio = widget->devicePixelRatioF();

    const auto span = [&](double bottom, double top) {
        Span s;
        const QPoint from = mouse.pixelOf(-20.0, top);
        const QPoint to = mouse.pixelOf(80.0, bottom);
        for (int y = from.y(); y <= to.y(); ++y)
            for (int x = from.x(); x <= to.x(); ++x)
                if (isLight(shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)))) {
                    s.left = std::min(s.left, x);
                    s.right = std::max(s.right, x);
                }
        return s;
    };
    const int start = mouse.pixelOf(0.0, 0.0).x();
    const int end = mouse.pixelOf(60.0, 0.0).x();
    // The span is the texts' advance: the last glyph's side bearing stays
    // short of the second point.
    const int tolerance = std::max(3, (end - start) / 25);
    for (const double y : {0.0, -20.0}) {
        SCOPED_TRACE(y);
        const Span s = span(y - 1.0, y + 12.0);
        ASSERT_GE(s.right, 0);
        EXPECT_NEAR(s.left, start, tolerance);
        EXPECT_NEAR(s.right, end, tolerance);
    }
}
