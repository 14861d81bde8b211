// PLOTSCALE on a layout: the viewport's view height is its paper height times
// the typed scale, exactly, and leaving the command in any way says so.
#include "command_dialogs.h"
#include "command_session.h"
#include "printer_metrics.h"
#include "view_keys.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LetterPrinter : public PrinterMetricsSource {
public:
    Answer answer = Answer::Read;
    Answer defaultPrinter(PrinterMetrics& metrics) override
    {
        if (answer == Answer::Read)
            metrics = PrinterMetrics{};
        return answer;
    }
};

// A layout whose default viewport on a 210 x 300 mm sheet is 240 mm high,
// current in the session's view, with the program's own dialogs.
struct LayoutSession : CommandSession {
    LetterPrinter printer;
    CommandDialogs programDialogs;
    EntityHandle<mmViewport> viewport;

    LayoutSession()
    {
        setPrinterMetricsSource(&printer);
        setCommandDialogs(&programDialogs);
        LayoutSpace& layout = drawing.addLayout();
        viewport = createDefaultViewport(layout, 210.0, 300.0);
        view.isLayout = true;
        view.layout = &layout;
        view.currentViewportId = viewport->id;
        view.currentViewportIndex = viewport->viewportIndex;
        view.updateTransforms();
    }
    ~LayoutSession()
    {
        setCommandDialogs(&dialogs);
        setPrinterMetricsSource(nullptr);
    }
    double viewHeight() const { return viewport->viewWindow.maxY - viewport->viewWindow.minY; }
    double viewWidth() const { return viewport->viewWindow.maxX - viewport->viewWindow.minX; }
};

bool endsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(PlotScaleViewHeight, TypedScaleTimesThePaperHeightExactly)
{
    struct Row {
        const wchar_t* typed;
        double scale;
    };
    const Row rows[] = {
        {L"1", 1.0},     {L"1:1", 1.0},       {L"2", 2.0},     {L"1:50", 50.0}, {L"0.5", 0.5},
        {L"2:1", 0.5},   {L"1:100", 100.0},   {L"1:3", 3.0},   {L"0.3", 0.3},   {L"1:1250", 1250.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.typed)));
        LayoutSession s;
        const double paperHeight = s.viewport->extent.maxY - s.viewport->extent.minY;
        const double paperWidth = s.viewport->extent.maxX - s.viewport->extent.minX;
        ASSERT_NEAR(paperHeight, 240.0, 1e-9);
        s.type(L"PLOTSCALE");
        ASSERT_EQ(s.view.commandId, 6331);
        s.type(row.typed);
        EXPECT_EQ(s.view.commandId, 0);
        EXPECT_EQ(s.view.viewports().viewportScale[0], row.scale);
        s.view.updateTransforms();
        EXPECT_NEAR(s.viewHeight(), paperHeight * row.scale, 1e-9);
        EXPECT_NEAR(s.viewWidth(), paperWidth * row.scale, 1e-9);
        // The scale stays as typed through the next passes.
        s.view.updateTransforms();
        EXPECT_EQ(s.view.viewports().viewportScale[0], row.scale);
        EXPECT_NEAR(s.viewHeight(), paperHeight * row.scale, 1e-9);
    }
}

// A zoom of the user's own after PLOTSCALE gives the scale it shows.
TEST(PlotScaleViewHeight, AZoomAfterwardsShowsItsOwnScale)
{
    LayoutSession s;
    s.type(L"PLOTSCALE");
    s.type(L"1:50");
    ASSERT_TRUE(s.view.zoomToScale(s.view.viewports().viewportZoom[0] * 2.0));
    s.view.updateTransforms();
    const double scale = s.view.viewports().viewportScale[0];
    EXPECT_NEAR(scale, 25.0, 25.0 * 1e-6);
    EXPECT_NEAR(s.viewHeight(), 240.0 * scale, 240.0 * scale * 1e-6);
}

// The view's paper metrics were taken before the layout's sheet in inches
// was known (a drawing's layout read after its view was prepared): the
// passes after keep the view they showed, never that times the inch.
TEST(PlotScaleViewHeight, ASheetInInchesAfterThePaperMetricsKeepsTheView)
{
    LayoutSession s;
    ASSERT_TRUE(s.view.updatePaperMetrics());
    s.view.updateTransforms();
    const double height = s.viewHeight();
    const double width = s.viewWidth();
    ASSERT_GT(height, 0.0);
    LayoutPlotSettings& plot = s.view.layout->plotSettings;
    plot.paperWidth = 215.9;
    plot.paperHeight = 279.4;
    plot.paperUnits = 0;
    for (int pass = 0; pass < 3; ++pass) {
        s.view.updateTransforms();
        EXPECT_NEAR(s.viewHeight(), height, height * 1e-6) << pass;
        EXPECT_NEAR(s.viewWidth(), width, width * 1e-6) << pass;
    }
}

TEST(PlotScaleViewHeight, CancelEndsPlotScaleWithItsMessage)
{
    LayoutSession noPrinter;
    noPrinter.printer.answer = PrinterMetricsSource::Answer::NoPrinter;
    noPrinter.type(L"PLOTSCALE");
    EXPECT_EQ(noPrinter.view.commandId, 0);
    EXPECT_TRUE(endsWith(noPrinter.line.history, L"*Cancel*")) << testing::PrintToString(noPrinter.line.history);

    LayoutSession escaped;
    escaped.type(L"PLOTSCALE");
    ASSERT_EQ(escaped.view.commandId, 6331);
    escaped.key(keys::Esc);
    EXPECT_EQ(escaped.view.commandId, 0);
    EXPECT_TRUE(endsWith(escaped.line.history, L"*Cancel*")) << testing::PrintToString(escaped.line.history);
}

} // namespace
