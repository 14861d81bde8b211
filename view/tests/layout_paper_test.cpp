/*
 * Checks how a layout's plot settings become the sheet on screen, in two stages. The first calls
 * layoutPaper alone and compares the turned sides, carried margins and unit size with a table. The
 * second goes through the view: the settings are put on a layout, updatePaperMetrics turns them
 * into a pixel frame and a scale, and sheetRect and zoomExtents are checked after that. The order
 * matters, since the sheet rectangle depends on what the metrics call left in the view.
 */
#include "fake_view_services.h"

#include "printer_metrics.h"
#include "screen_conversion.h"

#include "layout_paper.h"

#include <gtest/gtest.h>

namespace {

// Margins run left, bottom, right, top, the order the expected columns follow as well. Sizes are
// in millimetres even when units is 0, the inch setting: 558.8 x 863.6 is 22 x 34 inches.
LayoutPlotSettings plotOf(double w, double h, double l, double b, double r, double t, int rotation, int units)
{
    LayoutPlotSettings plot;
    plot.paperWidth = w;
    plot.paperHeight = h;
    plot.marginLeft = l;
    plot.marginBottom = b;
    plot.marginRight = r;
    plot.marginTop = t;
    plot.rotation = rotation;
    plot.paperUnits = units;
    return plot;
}

// The sheet a layout's plot settings give, as shown: turned sheets swap
// their sides and carry their margins round with them.
TEST(LayoutPaper, PlotSettingsGiveTheShownSheet)
{
    struct Case {
        const char* name;
        LayoutPlotSettings plot;
        bool ok;
        double width, height, left, bottom, right, top, unitMm;
    };
    // Rotation 3 has four different margins, so it pins the direction of the turn: 1, 2, 3, 4
    // becomes 2, 3, 4, 1, the old bottom margin moving to the left. Margins of 60 and 40 on a
    // width of 100 leave 0 to print on, which is refused.
    const Case cases[] = {
        {"A4 turned a quarter (mm)", plotOf(210, 297, 7.5, 20, 7.5, 20, 1, 1), true, 297, 210, 20, 7.5, 20, 7.5, 1},
        {"A4 upright", plotOf(210, 297, 1, 2, 3, 4, 0, 1), true, 210, 297, 1, 2, 3, 4, 1},
        {"upside down", plotOf(210, 297, 1, 2, 3, 4, 2, 1), true, 210, 297, 3, 4, 1, 2, 1},
        {"three quarters", plotOf(210, 297, 1, 2, 3, 4, 3, 1), true, 297, 210, 2, 3, 4, 1, 1},
        {"22 x 34 inch, turned", plotOf(558.8, 863.6, 6.35, 19.05, 6.35, 19.05, 1, 0), true, 863.6, 558.8, 19.05,
         6.35, 19.05, 6.35, 25.4},
        {"negative margins count as none", plotOf(100, 50, -5, 0, 0, 0, 0, 1), true, 100, 50, 0, 0, 0, 0, 1},
        {"a layout the program made: no sheet", plotOf(0, 0, 0, 0, 0, 0, 0, 0), false, 0, 0, 0, 0, 0, 0, 0},
        {"margins eat the sheet", plotOf(100, 50, 60, 0, 40, 0, 0, 1), false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LayoutPaper paper;
        ASSERT_EQ(layoutPaper(c.plot, paper), c.ok) << c.name;
        // A refused sheet has nothing to compare; the zeros in its row just fill the columns.
        if (!c.ok)
            continue;
        EXPECT_DOUBLE_EQ(paper.width, c.width) << c.name;
        EXPECT_DOUBLE_EQ(paper.height, c.height) << c.name;
        EXPECT_DOUBLE_EQ(paper.marginLeft, c.left) << c.name;
        EXPECT_DOUBLE_EQ(paper.marginBottom, c.bottom) << c.name;
        EXPECT_DOUBLE_EQ(paper.marginRight, c.right) << c.name;
        EXPECT_DOUBLE_EQ(paper.marginTop, c.top) << c.name;
        EXPECT_DOUBLE_EQ(paper.unitMm, c.unitMm) << c.name;
    }
}

class LayoutPaperView : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view_.clientWidth = 1000;
        view_.clientHeight = 800;
    }
};

// A layout read with its sheet shows that sheet in its own units, whatever
// the tab's page set-up; the sheet's lower left stands at minus the margins.
TEST_F(LayoutPaperView, ALayoutShowsItsOwnSheetInItsUnits)
{
    struct Case {
        const char* name;
        LayoutPlotSettings plot;
        DrawingRect sheet; // paper-space units
    };
    // Inch values come from dividing by 25.4: 279.4 is 11 inches, and less the 0.25 margin the
    // right edge stands at 10.75.
    const Case cases[] = {
        {"A4 landscape in millimetres", plotOf(210, 297, 7.5, 20, 7.5, 20, 1, 1), {-20, -7.5, 277, 202.5}},
        {"letter landscape in inches", plotOf(215.9, 279.4, 6.35, 6.35, 6.35, 6.35, 1, 0),
         {-0.25, -0.25, 10.75, 8.25}},
        {"22 x 34 inch landscape", plotOf(558.8, 863.6, 6.35, 19.05, 6.35, 19.05, 1, 0), {-0.75, -0.25, 33.25, 21.75}},
    };
    for (const Case& c : cases) {
        LayoutSpace& layout = makeLayoutView(view_);
        layout.plotSettings = c.plot;
        ASSERT_TRUE(view_.updatePaperMetrics()) << c.name;
        const DrawingRect sheet = sheetRect(view_);
        // 0.3 % of the sheet's width, in its own units: 0.891 for 297 mm.
        const double tolerance = (c.sheet.maxX - c.sheet.minX) * 0.003;
        EXPECT_NEAR(sheet.minX, c.sheet.minX, tolerance) << c.name;
        EXPECT_NEAR(sheet.minY, c.sheet.minY, tolerance) << c.name;
        EXPECT_NEAR(sheet.maxX, c.sheet.maxX, tolerance) << c.name;
        EXPECT_NEAR(sheet.maxY, c.sheet.maxY, tolerance) << c.name;

        // ZOOM E in paper space: the whole sheet, centred, 50 pixels clear
        // of the window's tighter side.
        std::wstring message;
        ASSERT_TRUE(view_.zoomExtents(message)) << c.name;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        worldToScreen(sheet.minX, sheet.minY, x0, y0, view_.paperTransform);
        worldToScreen(sheet.maxX, sheet.maxY, x1, y1, view_.paperTransform);
        EXPECT_NEAR((x0 + x1) / 2.0, 500, 1) << c.name;
        EXPECT_NEAR((y0 + y1) / 2.0, 400, 1) << c.name;
        // Pixel y grows downwards, so the height is y0 - y1. One side must fill 1000 - 100 or 800
        // - 100 pixels, and the two checks after this keep the other within its limit.
        EXPECT_TRUE(std::abs((x1 - x0) - 900) <= 1 || std::abs((y0 - y1) - 700) <= 1) << c.name;
        EXPECT_LE(x1 - x0, 901) << c.name;
        EXPECT_LE(y0 - y1, 701) << c.name;
    }
}

// A page set-up does not take the sheet from a layout that has one.
TEST_F(LayoutPaperView, APrinterPageLeavesALayoutsOwnSheet)
{
    LayoutSpace& layout = makeLayoutView(view_);
    layout.plotSettings = plotOf(210, 297, 7.5, 20, 7.5, 20, 1, 1);
    PrinterMetrics letter; // portrait letter at 600 dpi
    ASSERT_TRUE(view_.setPaperMetrics(letter));
    EXPECT_GT(view_.paperFrameWidth, view_.paperFrameHeight);
    // The frame is the printable part: 297 less margins of 20 on both sides, 257 mm.
    EXPECT_NEAR(view_.paperFrameWidth / view_.pixelsPerMm, 297 - 40, 0.5);
}

} // namespace
