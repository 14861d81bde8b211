/*
 * Checks the arithmetic that fits a view to a printed page: the frame around a window, line widths
 * in device dots, and the frame and scale that fitPrintFrame stores in a view. The first two tests
 * run tables through free functions, while the last swaps in its own printer metrics. Both the
 * layer map and the metrics source are registered by pointer to a local object, so each is
 * unregistered once its test is done.
 */
#include "fake_view_services.h"

#include "layer.h"
#include "line.h"
#include "printed_line_width.h"
#include "printer_metrics.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

namespace {

// The frame a model-space print takes holds the whole window with the
// page's proportions; a layout keeps the sheet it shows.
TEST(PrintFrame, SmallestPageShapedFrameHoldingTheWindow)
{
    struct Case {
        const char* name;
        int clientWidth, clientHeight, printableWidth, printableHeight;
        int frameWidth, frameHeight;
    };
    // One side keeps the window's size and the other is rounded up, so the window still fits: 1000
    // * 6408 / 4864 = 1317.4 gives 1318, and 800 * 4864 / 6408 = 607.3 gives 608. A zero side in
    // window or page gives a 0 x 0 frame.
    const Case cases[] = {
        {"wide window, portrait page", 1000, 600, 4864, 6408, 1000, 1318},
        {"tall window, portrait page", 300, 800, 4864, 6408, 608, 800},
        {"wide window, landscape page", 1000, 600, 6408, 4864, 1000, 760},
        {"window wider than landscape", 1300, 500, 6408, 4864, 1300, 987},
        {"window of the page's shape", 750, 1000, 3000, 4000, 750, 1000},
        {"square page", 640, 480, 1000, 1000, 640, 640},
        {"no window", 0, 600, 4864, 6408, 0, 0},
        {"no page", 800, 600, 0, 6408, 0, 0},
    };
    for (const Case& c : cases) {
        const PaperFrame f = frameHoldingWindow(c.clientWidth, c.clientHeight, c.printableWidth, c.printableHeight);
        EXPECT_EQ(f.width, c.frameWidth) << c.name;
        EXPECT_EQ(f.height, c.frameHeight) << c.name;
        // The empty frames are left out because their cases still have a non-zero window side.
        if (f.width > 0) {
            EXPECT_GE(f.width, c.clientWidth) << c.name;
            EXPECT_GE(f.height, c.clientHeight) << c.name;
        }
    }
}

// Lineweights in hundredths of a millimetre to device dots: never below
// one dot; by layer the layer's lineweight, the default 0.25 mm.
TEST(PrintFrame, LineweightMillimetresBecomeDots)
{
    struct Case {
        const char* name;
        int pixels, setting;
        double dotsPerMm;
        int dots;
    };
    const double at600 = 600 / 25.4;
    // Dots are rounded to the nearest: 0.50 mm * 23.62 = 11.8 gives 12, and 0.13 mm gives 3.07, so
    // 3. The result follows the setting and not the pixel width, as one pixel stands beside 6, 3
    // and 1 dots.
    const Case cases[] = {
        {"0.50 mm at 600 dpi", 2, 50, at600, 12},
        {"0.25 mm at 600 dpi", 1, 25, at600, 6},
        {"1.00 mm at 600 dpi", 4, 100, at600, 24},
        {"2.11 mm at 600 dpi", 8, 211, at600, 50},
        {"0.00 mm: one dot", 1, 0, at600, 1},
        {"0.01 mm at 300 dpi: one dot", 1, 1, 300 / 25.4, 1},
        {"0.50 mm on a 52-dpi preview", 2, 50, 52 / 25.4, 1},
        {"by layer of 0.50 mm", 5, -1, at600, 12},
        {"by layer of 0.13 mm", 1, -1, at600, 3},
        {"by layer of the default weight", 1, -1, at600, 6},
        {"by layer, no such layer", 1, -1, at600, 6},
        {"by block", 1, -2, at600, 6},
        {"default weight", 1, -3, at600, 6},
    };
    std::map<int32_t, Layer> layers;
    setLayerLineweight(layers[1] = Layer::makeDefault(1, L"thick"), 50);
    setLayerLineweight(layers[2] = Layer::makeDefault(2, L"fine"), 13);
    layers[3] = Layer::makeDefault(3, L"default");
    // Runs parallel to cases, so a new case needs an entry here at the same index. Layer 9 is
    // missing from the map on purpose and falls back to 0.25 mm.
    const int layerOf[] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 9, 0, 0};
    setPrintedLayers(&layers);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        mmLine line;
        line.lineWeight = c.pixels;
        line.lineWeightSetting = c.setting;
        line.layerId = layerOf[i];
        EXPECT_EQ(printedLineDots(lineweightHundredths(line), c.dotsPerMm), c.dots) << c.name;
    }
    // The map dies with this test, so the pointer to it must not stay registered.
    setPrintedLayers(nullptr);
}

class PrintFrameOfView : public ViewTest {
protected:
    // Runs even if the test body returns early, so the pointer to its local source is always
    // cleared.
    void TearDown() override
    {
        setPrinterMetricsSource(nullptr);
        ViewTest::TearDown();
    }
};

class LandscapeSetUp : public PrinterMetricsSource {
public:
    // Only the presence of a set-up counts, not its value; without one the metrics stay untouched.
    Answer pageOf(const std::any& setup, PrinterMetrics& metrics) override
    {
        if (!setup.has_value())
            return Answer::NoPrinter;
        metrics = {6408, 4864, 6600, 5100, 600};
        return Answer::Read;
    }
};

// A model view's print frame holds its window, from the tab's own set-up;
// a layout's stays the sheet it shows.
TEST_F(PrintFrameOfView, ModelSpacePrintsTheWholeWindowLayoutsTheirSheet)
{
    LandscapeSetUp source;
    setPrinterMetricsSource(&source);
    view_.clientWidth = 1000;
    view_.clientHeight = 600;

    fitPrintFrame(view_); // no set-up of its own: the default portrait page
    EXPECT_EQ(view_.paperFrameWidth, 1000);
    EXPECT_EQ(view_.paperFrameHeight, 1318);
    // The scale is frame height over printable height in millimetres: 6408 dots at 600 per inch
    // are 271.27 mm, giving about 4.86.
    EXPECT_DOUBLE_EQ(view_.pixelsPerMm, 1318 / (6408 * 25.4 / 600));

    view_.pageSetup = 1; // the tab's set-up: landscape
    fitPrintFrame(view_);
    EXPECT_EQ(view_.printableWidth, 6408);
    EXPECT_EQ(view_.paperFrameWidth, 1000);
    EXPECT_EQ(view_.paperFrameHeight, 760);
    EXPECT_DOUBLE_EQ(view_.pixelsPerMm, 760 / (4864 * 25.4 / 600));

    makeLayoutView(view_);
    fitPrintFrame(view_);
    // The sheet must fit inside 900 x 500, so height limits it and the width is rounded down: 500
    // * 6408 / 4864 = 658.7 gives 658.
    EXPECT_EQ(view_.paperFrameWidth, 658); // the landscape sheet within the window less 100
    EXPECT_EQ(view_.paperFrameHeight, 500);
}

} // namespace
