/*
 * Checks how the view moves between drawing coordinates and pixels: zooming to extents, a window
 * or a scale, the offset taken for large coordinates, and the paper frame worked out from a
 * printer page. A zoom changes the per-viewport lists and the offset, and the transforms follow;
 * the tests then send known points through modelTransform or paperTransform and see where they
 * land. Paper tests set the client size and call updatePaperMetrics before they make a viewport or
 * zoom, because those steps need the frame and scale it stores.
 */
#include "fake_view_services.h"

#include "line.h"
#include "pooled_entity.h"
#include "printer_metrics.h"
#include "screen_conversion.h"
#include "viewport.h"

#include "layout_paper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

// A model view of 1000 x 800 pixels as an opened drawing starts it, ready
// for mouse moves.
class NavigationTest : public ViewTest {
protected:
    // Sets the state a mouse move needs: without viewsActivated a move neither arms the hover pick
    // nor reports. The client size goes in before the view is prepared and the transforms are
    // built, because they map onto that window.
    void SetUp() override
    {
        ViewTest::SetUp();
        renderState().viewsActivated = true;
        view_.glReady = true;
        view_.viewHasFocus = true;
        view_.clientWidth = 1000;
        view_.clientHeight = 800;
        view_.prepareView(OpenedDrawingPreparation, false);
        view_.updateTransforms();
    }

    EntityHandle<mmLine> addLine(EntitySpace& space, double x0, double y0, double x1, double y1)
    {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(x0, y0, 0.0));
        line->addPoint(mmPoint(x1, y1, 0.0));
        // zoomExtents measures shown entities by their extents, so both this call and the flag
        // after it are needed for the line to count.
        line->updateExtent();
        line->shown = true;
        line->id = space.nextEntityId();
        AddEntity(space, line);
        return line;
    }

    // Where a drawing point (world coordinates) lands in the window.
    void pixelOf(double x, double y, int& px, int& py)
    {
        // The transform works on coordinates with the offset taken off: with an offset of 20000, x
        // = 20050 goes in as 50.
        worldToScreen(x - view_.coordOffset.x, y - view_.coordOffset.y, px, py, view_.modelTransform);
    }

    // Gives the latest status text, or an empty string if no move has reported yet. An ignored
    // move therefore returns the text of an earlier one.
    std::wstring statusAfterMoveTo(int x, int y)
    {
        view_.onMouseMove(x, y);
        return status_.coordTexts.empty() ? std::wstring() : status_.coordTexts.back();
    }

    // A snapshot of what a refused zoom must leave alone. The defaulted comparison is exact, so
    // even a rounding change shows up.
    struct Numbers {
        float zoom;
        double shiftX, shiftY, panX, panY, offX, offY;
        bool operator==(const Numbers&) const = default;
    };
    Numbers numbers()
    {
        ViewportListsRef vp = view_.viewports();
        return {vp.viewportZoom[0], vp.viewportShiftX[0], vp.viewportShiftY[0], vp.viewportPanX[0],
                vp.viewportPanY[0], view_.coordOffset.x, view_.coordOffset.y};
    }
};

TEST_F(NavigationTest, ZoomExtentsFitsTheDrawingWithItsMarginAndCentresIt)
{
    addLine(drawing_.model, 0.0, 0.0, 100.0, 50.0);
    std::wstring message;
    ASSERT_TRUE(view_.zoomExtents(message));
    EXPECT_TRUE(message.empty());

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, mx = 0, my = 0;
    pixelOf(0.0, 0.0, x0, y0);
    pixelOf(100.0, 50.0, x1, y1);
    pixelOf(50.0, 25.0, mx, my);
    // The width limits: 2 x 500 less 4 x 10 pixels of margin.
    EXPECT_NEAR(x0, 20, 1);
    EXPECT_NEAR(x1, 980, 1);
    EXPECT_GT(y0, 0);
    EXPECT_LT(y0, 800);
    EXPECT_GT(y1, 0);
    EXPECT_LT(y1, 800);
    EXPECT_NEAR(mx, 500, 1);
    EXPECT_NEAR(my, 400, 1);
    // The drawing is 100 wide and has 1000 - 40 pixels to fill: 960 / 100 = 9.6 pixels per unit.
    // At that zoom its height takes 480 of the 800 pixels.
    EXPECT_FLOAT_EQ(view_.viewports().viewportZoom[0], 9.6f);

    EXPECT_EQ(statusAfterMoveTo(500, 400), L"50.0000, 25.0000, 0.0000");
    EXPECT_FALSE(view_.coordOffsetActive);
}

TEST_F(NavigationTest, ZoomExtentsOfAFlatOrPointDrawingStillFitsIt)
{
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
    };
    // A flat drawing has a width or height of 0, and a point has both, so the fit must not divide
    // by that side.
    const Case cases[] = {
        {"horizontal line", 10.0, 5.0, 210.0, 5.0},
        {"vertical line", -3.0, 0.0, -3.0, 40.0},
        {"one place", 7.0, 7.0, 7.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const EntityPtr& e : drawing_.model.entities)
            e->erased = true;
        addLine(drawing_.model, c.x0, c.y0, c.x1, c.y1);
        std::wstring message;
        ASSERT_TRUE(view_.zoomExtents(message));
        int ax = 0, ay = 0, bx = 0, by = 0;
        pixelOf(c.x0, c.y0, ax, ay);
        pixelOf(c.x1, c.y1, bx, by);
        for (int v : {ax, bx}) {
            EXPECT_TRUE(v >= 0 && v < 1000) << v;
        }
        for (int v : {ay, by}) {
            EXPECT_TRUE(v >= 0 && v < 800) << v;
        }
        EXPECT_NEAR((ax + bx) / 2.0, 500.0, 1.5);
        EXPECT_NEAR((ay + by) / 2.0, 400.0, 1.5);
        const int span = std::max(std::abs(bx - ax), std::abs(by - ay));
        // The longer side must fill over 600 pixels; a point has its two ends on the same pixel,
        // so its span is 0 at whatever zoom was chosen.
        EXPECT_TRUE(c.x0 == c.x1 && c.y0 == c.y1 ? span == 0 : span > 600) << span;
    }
}

TEST_F(NavigationTest, ZoomExtentsOfNothingAnswersWithTheMessageAndChangesNothing)
{
    // Erased and hidden entities are not measured.
    addLine(drawing_.model, 0.0, 0.0, 10.0, 10.0)->erased = true;
    addLine(drawing_.model, 0.0, 0.0, 10.0, 10.0)->shown = false;
    const Numbers before = numbers();
    std::wstring message;
    EXPECT_FALSE(view_.zoomExtents(message));
    EXPECT_EQ(message, L"\r\nCan't zoom extents! Zoom coordinates range to big.");
    EXPECT_TRUE(numbers() == before);

    message.clear();
    // This line is shown and measurable, but at 1.2e9 units it is too wide to zoom to.
    addLine(drawing_.model, -6.0e8, 0.0, 6.0e8, 10.0);
    EXPECT_FALSE(view_.zoomExtents(message));
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(numbers() == before);
}

TEST_F(NavigationTest, LargeCoordinatesGiveTheOffsetAndTheStatusBarStillShowsWorldCoordinates)
{
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        double offX, offY;
        bool exactCentre; // one pixel is well below the status bar's 4 decimals
    };
    // Each axis takes its offset on its own, and the offset is the low end of the extent: y from
    // -30050 to -30000 gives -30050, while x from 0 to 100 gives 0. Coordinates around 9000 stay
    // below the limit and take none.
    const Case cases[] = {
        {"x beyond 10000", 20000.0, 0.0, 20100.0, 50.0, 20000.0, 0.0, true},
        {"both beyond", 250000.0, 4000000.0, 250100.0, 4000050.0, 250000.0, 4000000.0, true},
        {"negative y", 0.0, -30050.0, 100.0, -30000.0, 0.0, -30050.0, true},
        // Both ends are far out, so the offset is taken, though they lie on
        // both sides of the origin.
        {"x spans the origin", -20000.0, 0.0, 20000.0, 50.0, -20000.0, 0.0, false},
        {"below the limit", 9000.0, 9000.0, 9100.0, 9050.0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing_.reset();
        addLine(drawing_.model, c.x0, c.y0, c.x1, c.y1);
        std::wstring message;
        ASSERT_TRUE(view_.zoomExtents(message));
        EXPECT_EQ(view_.coordOffset.x, c.offX);
        EXPECT_EQ(view_.coordOffset.y, c.offY);
        EXPECT_EQ(view_.coordOffsetActive, c.offX != 0.0 || c.offY != 0.0);
        int mx = 0, my = 0;
        pixelOf((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, mx, my);
        EXPECT_NEAR(mx, 500, 1);
        EXPECT_NEAR(my, 400, 1);
        // With 40000 units over 960 pixels one pixel is about 42 units, so the centre pixel cannot
        // show the centre to four decimals.
        if (!c.exactCentre)
            continue;
        char expected[128];
        std::snprintf(expected, sizeof expected, "%.4f, %.4f, 0.0000", (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
        EXPECT_EQ(statusAfterMoveTo(500, 400), std::wstring(expected, expected + std::strlen(expected)));
    }
}

TEST_F(NavigationTest, TheOffsetGoesWhenTheDrawingNoLongerNeedsIt)
{
    addLine(drawing_.model, 20000.0, 0.0, 20100.0, 50.0);
    std::wstring message;
    ASSERT_TRUE(view_.zoomExtents(message));
    ASSERT_TRUE(view_.coordOffsetActive);
    // Cleared by hand, so that a true value at the end must come from the steps after this one.
    view_.refitSplines = false;

    drawing_.reset();
    addLine(drawing_.model, 0.0, 0.0, 100.0, 50.0);
    ASSERT_TRUE(view_.zoomExtents(message));
    EXPECT_FALSE(view_.coordOffsetActive);
    EXPECT_EQ(view_.coordOffset.x, 0.0);
    // Splines and block references must drop the old offset.
    EXPECT_TRUE(view_.refitSplines);
}

TEST_F(NavigationTest, DegenerateWindowsAndZoomsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Window {
        const char* name;
        double x1, y1, x2, y2;
    };
    const Window windows[] = {
        {"zero width", 5.0, 0.0, 5.0, 10.0},
        {"zero height", 0.0, 5.0, 10.0, 5.0},
        {"a point", 5.0, 5.0, 5.0, 5.0},
        {"not a number", nan, 0.0, 10.0, 10.0},
        {"infinite", 0.0, 0.0, inf, 10.0},
    };
    const Numbers before = numbers();
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        EXPECT_FALSE(view_.zoomWindow(w.x1, w.y1, w.x2, w.y2, 10));
        EXPECT_TRUE(numbers() == before);
    }
    EXPECT_FALSE(view_.zoomToPixelRect(100.0, 100.0, 100.0, 300.0, 0));
    EXPECT_FALSE(view_.zoomToPixelRect(100.0, 100.0, 300.0, 100.0, 0));
    // A margin that eats the whole window would zoom to 0 or below.
    EXPECT_FALSE(view_.zoomToPixelRect(100.0, 100.0, 300.0, 200.0, 250));
    EXPECT_TRUE(numbers() == before);

    // 1.0e-60 and 1.0e60 are ordinary doubles, but the zoom is kept as a float: the first would
    // turn into 0 and the second is beyond its range.
    for (double zoom : {0.0, -2.0, nan, inf, 1.0e-60, 1.0e60}) {
        SCOPED_TRACE(zoom);
        EXPECT_FALSE(view_.zoomToScale(zoom));
        EXPECT_TRUE(numbers() == before);
    }
}

TEST_F(NavigationTest, ZoomWindowFillsTheWindowWithThePixelRectangle)
{
    // A 200 x 100 pixel rectangle with margin 0: min(1000 / 200, 800 / 100) = 5.
    double cx = 0.0, cy = 0.0;
    ASSERT_TRUE(screenToWorld(200, 150, cx, cy, view_.modelTransform));
    const float before = view_.viewports().viewportZoom[0];
    ASSERT_TRUE(view_.zoomToPixelRect(100.0, 100.0, 300.0, 200.0, 0));
    EXPECT_FLOAT_EQ(view_.viewports().viewportZoom[0], before * 5.0f);
    int px = 0, py = 0;
    worldToScreen(cx, cy, px, py, view_.modelTransform);
    EXPECT_NEAR(px, 500, 1);
    EXPECT_NEAR(py, 400, 1);

    // The same through drawing coordinates.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    screenToWorld(400, 300, x1, y1, view_.modelTransform);
    screenToWorld(600, 500, x2, y2, view_.modelTransform);
    // This window is 200 x 200 pixels, so the height limits: min(1000 / 200, 800 / 200) = 4, on
    // top of the 5 before. Pixel y runs down, so y1 is the larger y and the corners come in
    // unsorted.
    ASSERT_TRUE(view_.zoomWindow(x1, y1, x2, y2, 0));
    EXPECT_NEAR(view_.viewports().viewportZoom[0], before * 5.0f * 4.0f, 1e-3);
}

TEST_F(NavigationTest, ZoomToScaleKeepsTheWindowCentre)
{
    double cx = 0.0, cy = 0.0;
    ASSERT_TRUE(screenToWorld(500, 400, cx, cy, view_.modelTransform));
    // The argument is the new zoom itself, not a factor on the old one.
    ASSERT_TRUE(view_.zoomToScale(37.5));
    EXPECT_FLOAT_EQ(view_.viewports().viewportZoom[0], 37.5f);
    double after_x = 0.0, after_y = 0.0;
    ASSERT_TRUE(screenToWorld(500, 400, after_x, after_y, view_.modelTransform));
    EXPECT_NEAR(after_x, cx, 1e-4);
    EXPECT_NEAR(after_y, cy, 1e-4);
}

TEST_F(NavigationTest, AMouseMoveKeepsTheCursorAndArmsTheHoverPick)
{
    view_.mouseMoved = false;
    view_.viewHasFocus = false;
    view_.onMouseMove(123, 456);
    EXPECT_EQ(view_.cursorPixel.x, 123);
    EXPECT_EQ(view_.cursorPixel.y, 456);
    EXPECT_TRUE(view_.mouseMoved);
    EXPECT_TRUE(view_.viewHasFocus);
    EXPECT_EQ(window_.focusTaken, 1);
    double x = 0.0, y = 0.0;
    screenToWorld(123, 456, x, y, view_.modelTransform);
    EXPECT_DOUBLE_EQ(view_.cursorPoint.x, x);
    EXPECT_DOUBLE_EQ(view_.cursorPoint.y, y);

    // Before the first activation a move does nothing.
    renderState().viewsActivated = false;
    view_.mouseMoved = false;
    status_.coordTexts.clear();
    view_.onMouseMove(10, 10);
    EXPECT_FALSE(view_.mouseMoved);
    EXPECT_TRUE(status_.coordTexts.empty());
}

// ---- Paper metrics and layouts ---------------------------------------------------

class FakePrinter : public PrinterMetricsSource {
public:
    Answer answer = Answer::Read;
    PrinterMetrics page;
    // Writes the page only when the answer is Read, so after Failed the caller's metrics are as it
    // passed them in.
    Answer defaultPrinter(PrinterMetrics& metrics) override
    {
        if (answer == Answer::Read)
            metrics = page;
        return answer;
    }
};

class PaperMetricsTest : public NavigationTest {
protected:
    // A test hands over the address of a local FakePrinter, which is gone once its body ends. The
    // source is reset here, before the base class tears down, so that nothing calls through the
    // stale pointer.
    void TearDown() override
    {
        setPrinterMetricsSource(nullptr);
        NavigationTest::TearDown();
    }
};

TEST_F(PaperMetricsTest, WithoutAPrinterTheFrameFitsTheDefaultPage)
{
    struct Case {
        int width, height;
        int frameWidth, frameHeight;
        bool result;
    };
    // The frame is what is left after 50 pixels on each side, shaped like the printable 4864 x
    // 6408 and cut to whole pixels. For 1001 x 600 the height is 500 and the width 500 x 4864 /
    // 6408 = 379.5, so 379. An empty window gives -100 high and -75.9 wide, cut towards zero to
    // -75, and is reported as false.
    const Case cases[] = {
        {1001, 600, 379, 500, true}, // wide: the height limits
        {300, 200, 75, 100, true},
        {600, 1100, 500, 658, true}, // tall: the width limits
        {600, 2000, 500, 658, true},
        {100, 100, 0, 0, true},      // nothing left for a frame
        {0, 0, -75, -100, false},    // no client area: computed all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        view_.clientWidth = c.width;
        view_.clientHeight = c.height;
        EXPECT_EQ(view_.updatePaperMetrics(), c.result);
        EXPECT_EQ(view_.paperFrameWidth, c.frameWidth);
        EXPECT_EQ(view_.paperFrameHeight, c.frameHeight);
        EXPECT_EQ(view_.printableWidth, 4864);
        EXPECT_EQ(view_.printableHeight, 6408);
        EXPECT_EQ(view_.physicalWidth, 5100);
        EXPECT_EQ(view_.physicalHeight, 6600);
        EXPECT_EQ(view_.printerDpi, 600);
        // The scale is frame height over printable height in millimetres: 6408 dots at 600 dpi are
        // 271.272 mm, so 500 pixels give about 1.843 per mm.
        EXPECT_DOUBLE_EQ(view_.pixelsPerMm, c.frameHeight / (6408 * 25.4 / 600));
    }
}

TEST_F(PaperMetricsTest, APrintersPageIsUsedAndAFailedReadChangesNothing)
{
    FakePrinter printer;
    // Printable size, physical size, then dpi. 1000 x 600 pixels are free and the printable area
    // is 3 to 2, so the height limits: 600 x 1.5 = 900.
    printer.page = {3000, 2000, 3300, 2200, 300}; // landscape
    setPrinterMetricsSource(&printer);
    view_.clientWidth = 1100;
    view_.clientHeight = 700;
    ASSERT_TRUE(view_.updatePaperMetrics());
    EXPECT_EQ(view_.paperFrameWidth, 900);
    EXPECT_EQ(view_.paperFrameHeight, 600);
    EXPECT_EQ(view_.printerDpi, 300);
    EXPECT_DOUBLE_EQ(view_.pixelsPerMm, 600 / (2000 * 25.4 / 300));

    printer.answer = PrinterMetricsSource::Answer::Failed;
    // A narrower window would give another frame; 900 afterwards shows that the failed read left
    // the stored metrics as they were.
    view_.clientWidth = 500;
    EXPECT_FALSE(view_.updatePaperMetrics());
    EXPECT_EQ(view_.paperFrameWidth, 900);
    EXPECT_EQ(view_.printableWidth, 3000);
}

TEST_F(PaperMetricsTest, TheDefaultViewportCoversTheMiddleOfThePaper)
{
    makeLayoutView(view_);
    view_.clientWidth = 1001;
    view_.clientHeight = 600;
    ASSERT_TRUE(view_.updatePaperMetrics());
    mmViewport* viewport = view_.createDefaultViewport();
    ASSERT_NE(viewport, nullptr);
    const double w = 379 / view_.pixelsPerMm;
    const double h = 500 / view_.pixelsPerMm;
    EXPECT_NEAR(viewport->extent.minX, 0.1 * w, 1e-9);
    EXPECT_NEAR(viewport->extent.minY, 0.1 * h, 1e-9);
    EXPECT_NEAR(viewport->extent.maxX, 0.9 * w, 1e-9);
    EXPECT_NEAR(viewport->extent.maxY, 0.9 * h, 1e-9);

    // On the window the viewport covers 10 % to 90 % of the paper frame,
    // which stands centred in the window.
    view_.updateTransforms();
    // Elements 0 and 2 are the horizontal bounds, 1 and 3 the vertical ones. The halves are
    // integer divisions, so the frame starts at 500 - 189 = 311 and the left bound is 311 + 37.9 =
    // 348.9.
    EXPECT_NEAR(view_.currentViewportRect[0], 1001 / 2 - 379 / 2 + 0.1 * 379, 1.0);
    EXPECT_NEAR(view_.currentViewportRect[2], 1001 / 2 - 379 / 2 + 0.9 * 379, 1.0);
    EXPECT_NEAR(view_.currentViewportRect[1], 600 / 2 - 500 / 2 + 0.1 * 500, 1.0);
    EXPECT_NEAR(view_.currentViewportRect[3], 600 / 2 - 500 / 2 + 0.9 * 500, 1.0);
}

TEST_F(PaperMetricsTest, ZoomExtentsInPaperSpaceShowsTheWholeSheet)
{
    makeLayoutView(view_);
    view_.clientWidth = 1001;
    view_.clientHeight = 600;
    ASSERT_TRUE(view_.updatePaperMetrics());
    ASSERT_NE(view_.createDefaultViewport(), nullptr);
    std::wstring message;
    ASSERT_TRUE(view_.zoomExtents(message));
    const DrawingRect sheet = sheetRect(view_);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    worldToScreen(sheet.minX, sheet.minY, x0, y0, view_.paperTransform);
    worldToScreen(sheet.maxX, sheet.maxY, x1, y1, view_.paperTransform);
    // The letter sheet, not its viewport: the height limits, 600 less 2 x 50.
    EXPECT_NEAR(y0 - y1, 500, 1);
    // The shape is that of the physical page, 0.773; the printable area would give 0.759, which is
    // outside the tolerance.
    EXPECT_NEAR((x1 - x0) / double(y0 - y1), 5100.0 / 6600.0, 0.01);
    EXPECT_NEAR((x0 + x1) / 2.0, 500, 1);
    EXPECT_NEAR((y0 + y1) / 2.0, 300, 1);
}

TEST_F(PaperMetricsTest, ZoomWindowInAViewportsModelSpaceFitsTheViewport)
{
    makeLayoutView(view_);
    view_.clientWidth = 1001;
    view_.clientHeight = 600;
    ASSERT_TRUE(view_.updatePaperMetrics());
    mmViewport* viewport = view_.createDefaultViewport();
    ASSERT_NE(viewport, nullptr);
    // From here the zoom goes to the model space seen through the current viewport, which
    // createDefaultViewport has just made current.
    view_.paperSpaceActive = false;
    ASSERT_TRUE(view_.zoomWindow(0.0, 0.0, 100.0, 50.0, 10));

    int vx0 = 0, vy0 = 0, vx1 = 0, vy1 = 0;
    worldToScreen(viewport->extent.minX, viewport->extent.minY, vx0, vy0, view_.paperTransform);
    worldToScreen(viewport->extent.maxX, viewport->extent.maxY, vx1, vy1, view_.paperTransform);
    int mx = 0, my = 0, ax = 0, ay = 0, bx = 0, by = 0;
    worldToScreen(50.0, 25.0, mx, my, view_.modelTransform);
    worldToScreen(0.0, 0.0, ax, ay, view_.modelTransform);
    worldToScreen(100.0, 50.0, bx, by, view_.modelTransform);
    EXPECT_NEAR(mx, (vx0 + vx1) / 2.0, 1.0);
    EXPECT_NEAR(my, (vy0 + vy1) / 2.0, 1.0);
    // The zoomed window must lie inside the viewport. Pixel y grows downwards, so its lower edge
    // ay may not be greater than vy0.
    EXPECT_GE(ax, vx0);
    EXPECT_LE(bx, vx1);
    EXPECT_LE(ay, vy0);
    EXPECT_GE(by, vy1);
    // A viewport of 303 x 400 pixels: the width limits (303 - 40 pixels).
    EXPECT_NEAR(bx - ax, (vx1 - vx0) - 40, 2);
}

} // namespace
