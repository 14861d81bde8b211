// A real drawing with an aligned and a fitted text opened in the running
// program and zoomed to its extents: both texts are drawn between their two
// points, turned along the line between them, and no longer run off at
// their own width.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The aligned text runs from (15, 0) to (35, 5), the fitted one from
// (15, 10) to (35, 5); a line lies under each along its baseline.
constexpr double SpanLength = 20.615528128088304; // |(20, 5)|

struct Baseline {
    double x0, y0, x1, y1;

    // The point `along` from the first point and `across` to the left.
    void at(double along, double across, double& x, double& y) const
    {
        const double length = std::hypot(x1 - x0, y1 - y0);
        const double ux = (x1 - x0) / length;
        const double uy = (y1 - y0) / length;
        x = x0 + along * ux - across * uy;
        y = y0 + along * uy + across * ux;
    }
};

} // namespace

TEST(AlignedTextOnScreen, AlignedAndFittedTextsFillTheirSpans)
{
    const std::filesystem::path sample = std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "text_alignments.dxf";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no test data at " << sample;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    std::ifstream in(sample);
    std::stringstream content;
    content << in.rdbuf();
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "alignments.dxf", content.str(), first, widget));
    CMainFrame* frame = run.app->mainFrame();

    // Zoomed to what is drawn, the fitted text's far end (35, 7.5) lies well
    // inside the view: its own width would have widened the extents fivefold.
    ASSERT_NO_FATAL_FAILURE(enterLine(frame, widget, "ZOOM"));
    ASSERT_NO_FATAL_FAILURE(enterLine(frame, widget, "E"));
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    MouseOnScreen mouse(frame, widget, first.view);
    const QPoint farEnd = mouse.pixelOf(35.0, 7.5);
    const QPoint origin = mouse.pixelOf(0.0, 0.0);
    EXPECT_GT(farEnd.x(), widget->width() / 2) << "zoomed to more than is drawn";
    EXPECT_LT(farEnd.x(), widget->width());
    EXPECT_GE(origin.x(), 0);

    // Closer, to see the glyphs.
    first.view->zoomWindow(13.0, -1.0, 37.0, 13.0, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    ASSERT_TRUE(mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4)));
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    const QImage shot = widget->grabFramebuffer();
    const qreal ratio = widget->devicePixelRatioF();
    const auto device = [&](double x, double y) {
        const QPoint p = mouse.pixelOf(x, y);
        return QPoint(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
    };
    const int unit = device(1.0, 0.0).x() - device(0.0, 0.0).x();
    ASSERT_GT(unit, 20) << "too far away to see the glyphs";

    struct Probe {
        const char* where;
        Baseline line;
        double along;  // from the first point
        double across; // above the baseline, off the line under it
        bool lit;
    };
    const Baseline aligned{15.0, 0.0, 35.0, 5.0};
    const Baseline fitted{15.0, 10.0, 35.0, 5.0};
    // The aligned text is about 0.5 high, the fitted one 2.5.
    const Probe probes[] = {
        {"aligned, first glyph", aligned, 0.3, 0.3, true},
        {"aligned, near its second point", aligned, SpanLength - 1.2, 0.3, true},
        {"fitted, first glyph", fitted, 0.05, 1.2, true},
        {"fitted, near its second point", fitted, SpanLength - 0.3, 1.2, true},
        // Where either would be drawn at its own width along the x axis.
        {"aligned at its own width", {15.0, 0.0, 35.0, 0.0}, 17.0, 1.5, false},
        {"fitted at its own width", {15.0, 10.0, 35.0, 10.0}, 17.0, 1.5, false},
    };
    for (const Probe& probe : probes) {
        double x = 0.0;
        double y = 0.0;
        probe.line.at(probe.along, probe.across, x, y);
        // Within a glyph and clear of the lines; or a whole glyph's worth.
        const int bright = brightAround(shot, device(x, y), probe.lit ? unit / 8 : unit / 2);
        if (probe.lit)
            EXPECT_GT(bright, 0) << probe.where << " at " << x << ", " << y;
        else
            EXPECT_EQ(bright, 0) << probe.where << " at " << x << ", " << y;
    }
}
