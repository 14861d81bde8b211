// The paper frame a layout shows: the default printer's printable area fitted
// into the client area less 100 pixels each way.
#include "my_view.h"

#include "printer_metrics.h"

#include <cmath>

namespace {

PrinterMetricsSource g_noPrinter;
PrinterMetricsSource* g_printerMetrics = &g_noPrinter;

} // namespace

PrinterMetricsSource::Answer PrinterMetricsSource::defaultPrinter(PrinterMetrics&)
{
    return Answer::NoPrinter;
}

PrinterMetricsSource& printerMetricsSource()
{
    return *g_printerMetrics;
}

void setPrinterMetricsSource(PrinterMetricsSource* source)
{
    g_printerMetrics = source ? source : &g_noPrinter;
}

bool CMyView::updatePaperMetrics()
{
    PrinterMetrics metrics;
    if (printerMetricsSource().defaultPrinter(metrics) == PrinterMetricsSource::Answer::Failed)
        return false;
    return setPaperMetrics(metrics);
}

bool CMyView::setPaperMetrics(const PrinterMetrics& metrics)
{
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
    pixelsPerMm = paperFrameHeight / (printableHeight * 25.4 / printerDpi);
    return clientWidth > 0 && clientHeight > 0;
}
