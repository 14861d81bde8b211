// The paper frame a layout shows: the tab's printable area fitted into the
// client area less 100 pixels each way; and the frame a model-space print
// takes.
#include "my_view.h"

#include "drawing_data.h"
#include "printer_metrics.h"

#include <algorithm>
#include <cmath>

namespace {

PrinterMetricsSource g_noPrinter;
// Never null: setPrinterMetricsSource puts g_noPrinter here for nullptr, so printerMetricsSource
// dereferences it unchecked.
PrinterMetricsSource* g_printerMetrics = &g_noPrinter;

} // namespace

PrinterMetricsSource::Answer PrinterMetricsSource::defaultPrinter(PrinterMetrics&)
{
    return Answer::NoPrinter;
}

// Ignores the tab's set-up and goes through the virtual defaultPrinter, so a source overriding
// only that one answers both questions.
PrinterMetricsSource::Answer PrinterMetricsSource::pageOf(const std::any&, PrinterMetrics& metrics)
{
    return defaultPrinter(metrics);
}

PrinterMetricsSource& printerMetricsSource()
{
    return *g_printerMetrics;
}

// Only the pointer is kept, so a source must outlive its use or be taken out with nullptr first.
void setPrinterMetricsSource(PrinterMetricsSource* source)
{
    g_printerMetrics = source ? source : &g_noPrinter;
}

PrinterMetrics layoutPaperMetrics(const LayoutPaper& paper, int dpi)
{
    // 210 mm at 600 dpi gives 4960.6, rounded to 4961 dots.
    const auto dots = [dpi](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
    PrinterMetrics m;
    m.physicalWidth = dots(paper.width);
    m.physicalHeight = dots(paper.height);
    m.printableWidth = dots(paper.width - paper.marginLeft - paper.marginRight);
    m.printableHeight = dots(paper.height - paper.marginBottom - paper.marginTop);
    m.dpi = dpi;
    return m;
}

bool CMyView::updatePaperMetrics()
{
    PrinterMetrics metrics;
    LayoutPaper own;
    const bool hasOwn = isLayout && layout && layoutPaper(layout->plotSettings, own);
    // With a sheet of the layout's own the printer is not asked, as setPaperMetrics reads that
    // sheet itself. NoPrinter goes on with the defaults of PrinterMetrics; Failed stops here and
    // leaves the view's former metrics.
    if (!hasOwn && printerMetricsSource().pageOf(pageSetup, metrics) == PrinterMetricsSource::Answer::Failed)
        return false;
    return setPaperMetrics(metrics);
}

bool CMyView::setPaperMetrics(const PrinterMetrics& printer)
{
    // A layout read with its sheet keeps that sheet whatever the printer.
    PrinterMetrics metrics = printer;
    LayoutPaper own;
    double unitMm = 1.0;
    if (isLayout && layout && layoutPaper(layout->plotSettings, own)) {
        metrics = layoutPaperMetrics(own);
        unitMm = own.unitMm;
    }
    // A page without size could not give a frame or a scale.
    if (metrics.printableWidth <= 0 || metrics.printableHeight <= 0 || metrics.dpi <= 0)
        return false;
    printableWidth = metrics.printableWidth;
    printableHeight = metrics.printableHeight;
    physicalWidth = metrics.physicalWidth;
    physicalHeight = metrics.physicalHeight;
    printerDpi = metrics.dpi;

    const double w = clientWidth;
    const double h = clientHeight;
    const double a = static_cast<double>(printableWidth) / printableHeight;
    double fh = h - 100.0;
    double fw = w - 100.0;
    // Both orientations choose alike: a page narrower than the client area is fitted by height,
    // else by width. With 4864 by 6408 dots in 1000 by 800 pixels, a is 0.759, below 1.25, so the
    // frame is 700 high and 531 wide.
    if (h < w) {
        if (a < w / h)
            fw = fh * a;
        else
            fh = fw / a;
    } else if (h / w > 1.0 / a) {
        fh = fw / a;
    } else {
        fw = fh * a;
    }
    paperFrameWidth = static_cast<int>(std::trunc(fw));
    paperFrameHeight = static_cast<int>(std::trunc(fh));
    // Frame height over printable height in mm: 700 pixels for 6408 dots at 600 dpi (271.3 mm)
    // give 2.58. A printer's page has unitMm 1.
    pixelsPerMm = paperFrameHeight / (printableHeight * 25.4 / printerDpi) * unitMm;
    return clientWidth > 0 && clientHeight > 0;
}

PaperFrame frameHoldingWindow(int clientWidth, int clientHeight, int printableWidth, int printableHeight)
{
    if (clientWidth < 1 || clientHeight < 1 || printableWidth < 1 || printableHeight < 1)
        return {};
    // For 1000 by 800 pixels and a page of 4864 by 6408, the width stays 1000 and the height is
    // 1317.4 rounded up to 1318. The 1e-9 keeps a whole result with a tiny rounding error from
    // gaining a pixel.
    const double a = static_cast<double>(printableWidth) / printableHeight;
    // A window wider than the page sets the width, else the height.
    if (static_cast<double>(clientWidth) / clientHeight >= a)
        return {clientWidth, static_cast<int>(std::ceil(clientWidth / a - 1e-9))};
    return {static_cast<int>(std::ceil(clientHeight * a - 1e-9)), clientHeight};
}

void fitPrintFrame(CMyView& view)
{
    view.updatePaperMetrics();
    if (view.isLayout)
        return;
    const PaperFrame frame =
        frameHoldingWindow(view.clientWidth, view.clientHeight, view.printableWidth, view.printableHeight);
    if (frame.width < 1 || view.printerDpi < 1)
        return;
    // Replaces the frame updatePaperMetrics fitted with its 100-pixel allowance, so pixelsPerMm
    // must be worked out again from the new height.
    view.paperFrameWidth = frame.width;
    view.paperFrameHeight = frame.height;
    view.pixelsPerMm = frame.height / (view.printableHeight * 25.4 / view.printerDpi);
}
