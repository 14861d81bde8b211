// Viewports clipped to a boundary entity in the running program: a drawing
// whose layout has viewports clipped by a concave polyline, a polyline with
// arcs and an ellipse, each showing rows of model text that run past its
// boundary. The model shows inside the boundary only; the frame's rectangle
// is not drawn where the boundary leaves it.
#include "../app_fixture.h"
#include "child_frame.h"
#include "first_view.h"
#include "main_frame.h"
#include "my_view.h"
#include "running_program.h"
#include "screen_conversion.h"
#include "shown_drawing.h"

#include <QCursor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

bool drawn(QRgb p)
{
    return qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200;
}

// A part of the sheet (millimetres) that must show model content or none:
// the points of the rectangle that pass `keep`.
struct Region {
    const char* what;
    double x0, y0, x1, y1;
    bool content;
    std::function<bool(double, double)> keep = [](double, double) { return true; };
};

// The elliptic boundary of text_in_viewports.dxf: centre, semi-axes (mm),
// and where a point lies, 1 on the ellipse.
double ellipseRadius(double x, double y)
{
    const double cx = 192.679256065929, cy = 102.406614456996;
    const double a = 59.28799555009778, b = a * 0.26656124442;
    return std::hypot((x - cx) / a, (y - cy) / b);
}

// The drawn pixels among the region's points, and how many points it has.
struct Count {
    int drawn = 0;
    int points = 0;
};

Count countRegion(const QImage& picture, const CMyView& layout, const Region& region)
{
    int ax = 0, ay = 0, bx = 0, by = 0;
    worldToScreen(region.x0, region.y0, ax, ay, layout.paperTransform);
    worldToScreen(region.x1, region.y1, bx, by, layout.paperTransform);
    Count count;
    for (int y = std::min(ay, by); y <= std::max(ay, by); ++y)
        for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x) {
            double sx = 0.0, sy = 0.0;
            screenToWorld(x, y, sx, sy, layout.paperTransform);
            if (!picture.valid(x, y) || !region.keep(sx, sy))
                continue;
            ++count.points;
            count.drawn += drawn(picture.pixel(x, y)) ? 1 : 0;
        }
    return count;
}

class ClippedViewportsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
    }
    AppFixture run;
};

TEST_F(ClippedViewportsOnScreen, ModelShowsInsideEachBoundaryOnly)
{
    const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "text_in_viewports.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    ASSERT_TRUE(run.start({QString::fromStdString(path.string())}));
    CMainFrame* frame = run.app->mainFrame();
    frame->showNormal();
    frame->resize(1100, 850);
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    // The cross-hair stays off the sheet.
    QCursor::setPos(frame->mapToGlobal(QPoint(2, 2)));
    const QImage picture = clickDrawingTab(frame, first.child, 1);
    ASSERT_FALSE(picture.isNull());
    const CMyView& layout = *first.child->getViewOfTab(1);

    // Sheet places from the file's boundaries, 2.5 mm clear of their drawn
    // outlines. The concave viewport (frame 0.97..129.2 x 4.9..62.6) lacks
    // the notch x 27.2..83.0, y 33.8..62.6, through which two text rows and
    // the frame's top edge would run; the viewport with arcs (frame
    // 144.6..249.5 x 8.0..60.6) lacks x 183.7..210.4 above y 19.6.
    const Region regions[] = {
        {"concave: notch and the frame's top edge", 29.7, 36.4, 80.5, 64.0, false},
        {"concave: under the notch", 29.7, 7.5, 80.5, 31.3, true},
        {"concave: beside the notch", 3.5, 36.4, 24.7, 60.0, true},
        {"arcs: notch and the frame's top edge", 186.3, 22.2, 207.8, 63.0, false},
        {"arcs: left of the notch", 147.1, 10.5, 181.2, 58.0, true},
        {"ellipse: frame corners", 135.0, 87.4, 250.4, 117.4, false,
         [](double x, double y) { return ellipseRadius(x, y) > 1.12; }},
        {"ellipse: inside", 135.0, 87.4, 250.4, 117.4, true,
         [](double x, double y) { return ellipseRadius(x, y) < 0.85; }},
    };
    for (const Region& region : regions) {
        const Count count = countRegion(picture, layout, region);
        ASSERT_GT(count.points, 50) << region.what;
        if (region.content)
            EXPECT_GT(count.drawn, 20) << region.what;
        else
            EXPECT_EQ(count.drawn, 0) << region.what;
    }
}

} // namespace
