// Viewports clipped to a boundary entity in the running program: a drawing
// whose layout has viewports clipped by a concave polyline, a polyline with
// arcs and an ellipse, each showing rows of model text that run past its
// boundary. On screen and on the printed page the model shows inside the
// boundary only, and the frame's rectangle is not drawn where the boundary
// leaves it. A click picks a clipped viewport on its boundary, and its
// selected look follows the boundary.
#include "../app_fixture.h"
#include "child_frame.h"
#include "first_view.h"
#include "layout_paper.h"
#include "main_frame.h"
#include "mouse_on_screen.h"
#include "my_view.h"
#include "print_commands.h"
#include "printed_page.h"
#include "running_program.h"
#include "screen_conversion.h"
#include "shown_drawing.h"
#include "viewport.h"

#include <QCursor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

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

// Sheet places from the file's boundaries, 2.5 mm clear of their drawn
// outlines. The concave viewport (frame 0.97..129.2 x 4.9..62.6) lacks the
// notch x 27.2..83.0, y 33.8..62.6, through which two text rows and the
// frame's top edge would run; the viewport with arcs (frame 144.6..249.5 x
// 8.0..60.6) lacks x 183.7..210.4 above y 19.6.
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

// Sheet millimetres to the pixels of a picture, a scale and a shift each way.
struct SheetToPixels {
    double scaleX = 1.0, scaleY = 1.0, shiftX = 0.0, shiftY = 0.0;

    // From two sheet points and their pixels.
    static SheetToPixels through(QPointF a, QPointF pa, QPointF b, QPointF pb)
    {
        SheetToPixels m;
        m.scaleX = (pb.x() - pa.x()) / (b.x() - a.x());
        m.scaleY = (pb.y() - pa.y()) / (b.y() - a.y());
        m.shiftX = pa.x() - m.scaleX * a.x();
        m.shiftY = pa.y() - m.scaleY * a.y();
        return m;
    }
    QPointF pixel(double x, double y) const { return {scaleX * x + shiftX, scaleY * y + shiftY}; }
    QPointF sheet(double px, double py) const { return {(px - shiftX) / scaleX, (py - shiftY) / scaleY}; }
};

// The drawn pixels among the region's points, and how many points it has.
struct Count {
    int drawn = 0;
    int points = 0;
};

Count countRegion(const QImage& picture, const SheetToPixels& map, const Region& region)
{
    const QRectF box = QRectF(map.pixel(region.x0, region.y0), map.pixel(region.x1, region.y1)).normalized();
    Count count;
    for (int y = static_cast<int>(std::ceil(box.top())); y <= static_cast<int>(box.bottom()); ++y)
        for (int x = static_cast<int>(std::ceil(box.left())); x <= static_cast<int>(box.right()); ++x) {
            const QPointF at = map.sheet(x + 0.5, y + 0.5);
            if (!picture.valid(x, y) || !region.keep(at.x(), at.y()))
                continue;
            ++count.points;
            count.drawn += drawn(picture.pixel(x, y)) ? 1 : 0;
        }
    return count;
}

void expectClipped(const QImage& picture, const SheetToPixels& map)
{
    for (const Region& region : regions) {
        const Count count = countRegion(picture, map, region);
        ASSERT_GT(count.points, 50) << region.what;
        if (region.content)
            EXPECT_GT(count.drawn, 20) << region.what;
        else
            EXPECT_EQ(count.drawn, 0) << region.what;
    }
}

class ClippedViewports : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        path = std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "text_in_viewports.dxf";
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no " << path;
    }

    // The drawing's layout shown, the cross-hair off the sheet.
    void showLayout()
    {
        FirstView first;
        ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path.string(), frame, first));
        child = first.child;
        QCursor::setPos(frame->mapToGlobal(QPoint(2, 2)));
        picture = clickDrawingTab(frame, child, 1);
        ASSERT_FALSE(picture.isNull());
        layout = child->getViewOfTab(1);
    }

    std::filesystem::path path;
    AppFixture run;
    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    CMyView* layout = nullptr;
    QImage picture;
};

TEST_F(ClippedViewports, ModelShowsInsideEachBoundaryOnlyOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(showLayout());
    const auto pixel = [&](double x, double y) {
        int px = 0, py = 0;
        worldToScreen(x, y, px, py, layout->paperTransform);
        return QPointF(px, py);
    };
    expectClipped(picture, SheetToPixels::through({0, 0}, pixel(0, 0), {200, 200}, pixel(200, 200)));
}

// The concave viewport's boundary runs along the notch's floor at y 33.85;
// the frame's top edge crosses the notch at y 62.62.
TEST_F(ClippedViewports, AClickOnTheBoundarySelectsTheViewportAndItsLookFollowsTheBoundary)
{
    ASSERT_NO_FATAL_FAILURE(showLayout());
    const QImage before = picture;
    auto* widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(layout));
    ASSERT_NE(widget, nullptr);
    EntitySpace* space = layout->activeSpace();
    ASSERT_NE(space, nullptr);
    int32_t concave = -1;
    for (const EntityPtr& entity : space->entities)
        if (const auto* viewport = dynamic_cast<const mmViewport*>(entity.get());
            viewport && viewport->clipBoundaryId >= 0 && viewport->extent.minX < 1.0 && viewport->extent.maxY < 63.0)
            concave = viewport->id;
    ASSERT_GE(concave, 0);

    const qreal ratio = widget->devicePixelRatioF();
    const auto pixel = [&](double x, double y) {
        int px = 0, py = 0;
        worldToScreen(x, y, px, py, layout->paperTransform);
        return QPointF(px, py);
    };
    const auto widgetPoint = [&](double x, double y) { return (pixel(x, y) / ratio).toPoint(); };
    const SheetToPixels map = SheetToPixels::through({0, 0}, pixel(0, 0), {200, 200}, pixel(200, 200));
    MouseOnScreen mouse(frame, widget, layout);

    ASSERT_TRUE(mouse.click(widgetPoint(55.0, 33.85)));
    EXPECT_EQ(space->selection.ids(), std::set<int32_t>{concave}) << "a click on the notch's floor";
    pressKey(frame, Qt::Key_Escape);
    ASSERT_TRUE(space->selection.empty());
    ASSERT_TRUE(mouse.click(widgetPoint(55.0, 62.62)));
    EXPECT_TRUE(space->selection.empty()) << "a click on the frame's edge across the notch";
    pressKey(frame, Qt::Key_Escape);

    // The frame's bottom edge is the boundary's too.
    ASSERT_TRUE(mouse.click(widgetPoint(55.0, 4.92)));
    ASSERT_EQ(space->selection.ids(), std::set<int32_t>{concave}) << "a click on the bottom edge";
    // The pointer off the sheet: the selected look alone changes the picture.
    ASSERT_TRUE(mouse.moveTo(QPoint(4, 4)));
    const QImage selected = drawingTabPicture(child, 1);
    ASSERT_FALSE(selected.isNull());
    const Count notch = countRegion(selected, map, regions[0]);
    ASSERT_GT(notch.points, 50);
    EXPECT_EQ(notch.drawn, 0) << "the frame's edge across the notch";
    // Along the notch's floor the line shows dashed.
    const QRectF floor = QRectF(map.pixel(30.0, 35.0), map.pixel(80.0, 32.7)).normalized();
    int changed = 0;
    for (int y = static_cast<int>(floor.top()); y <= static_cast<int>(floor.bottom()); ++y)
        for (int x = static_cast<int>(floor.left()); x <= static_cast<int>(floor.right()); ++x)
            changed += before.valid(x, y) && selected.valid(x, y) && before.pixel(x, y) != selected.pixel(x, y);
    EXPECT_GT(changed, 20) << "the selected look on the boundary";
}

// Ctrl+P of the layout: the page is the layout's sheet.
TEST_F(ClippedViewports, ModelPrintsInsideEachBoundaryOnly)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are missing";
    const QString pdf = QString::fromStdString(run.files.file("page.pdf"));
    const PdfFileChooser previous = setPdfFileChooser([&](const QString&) { return pdf; });
    ASSERT_NO_FATAL_FAILURE(showLayout());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    child->widgetOfView(layout)->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_P, Qt::ControlModifier);
    const bool printed = waitFor([&] { return QFile::exists(pdf) && QFile(pdf).size() > 0; }, 120000);
    setPdfFileChooser(previous);
    ASSERT_TRUE(printed);
    const int dpi = 150;
    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf, dpi, QString::fromStdString(run.files.file("page")), page));
    const QImage image = pageImage(page);
    // The whole sheet fills the page.
    const DrawingRect sheet = sheetRect(*layout);
    ASSERT_GT(sheet.maxX, sheet.minX);
    expectClipped(image, SheetToPixels::through({sheet.minX, sheet.maxY}, {0, 0}, {sheet.maxX, sheet.minY},
                                                {static_cast<double>(page.width), static_cast<double>(page.height)}));
}

} // namespace
