/*
 * Fills PrinterMetrics with page sizes in pixels, taken from Qt's printer classes. A view's own
 * set-up is measured at the application printer's resolution. Without one, the system's default
 * printer is used, and both ways end in readPageLayout, which does the conversion.
 */
#include "printer_metrics_qt.h"

#include "application_printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

namespace {

PrinterMetricsSource::Answer readPageLayout(const QPageLayout& page, int dpi, PrinterMetrics& metrics)
{
    using Answer = PrinterMetricsSource::Answer;
    // Both sizes depend on dpi: a Letter sheet at 600 dpi is 5100 x 6600. The metrics are written
    // only after the check below, so Failed leaves them as they were.
    const QRect printable = page.paintRectPixels(dpi);
    const QRect sheet = page.fullRectPixels(dpi);
    if (dpi <= 0 || printable.isEmpty() || sheet.isEmpty())
        return Answer::Failed;
    metrics.printableWidth = printable.width();
    metrics.printableHeight = printable.height();
    metrics.physicalWidth = sheet.width();
    metrics.physicalHeight = sheet.height();
    metrics.dpi = dpi;
    return Answer::Read;
}

} // namespace

PrinterMetricsSource::Answer QtPrinterMetrics::defaultPrinter(PrinterMetrics& metrics)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return Answer::NoPrinter;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return Answer::Failed;
    return readPrinterMetrics(printer, metrics);
}

PrinterMetricsSource::Answer QtPrinterMetrics::pageOf(const std::any& viewSetup, PrinterMetrics& metrics)
{
    // The pointer form gives null, not an exception, for an empty or different std::any.
    const auto* setup = std::any_cast<PrinterSetup>(&viewSetup);
    if (!setup)
        return defaultPrinter(metrics);
    ApplicationPrinter& app = applicationPrinter();
    if (app.pdfOnly() && setup->pageLayout.pageSize().id() == QPageSize::Letter) {
        // Measuring the PDF printer's usual margins would give 4866 x 6400 instead, slightly off
        // these defaults.
        metrics = PrinterMetrics{};
        if (setup->pageLayout.orientation() != QPageLayout::Portrait) {
            std::swap(metrics.printableWidth, metrics.printableHeight);
            std::swap(metrics.physicalWidth, metrics.physicalHeight);
        }
        return Answer::Read;
    }
    return readPageLayout(setup->pageLayout, app.printer().resolution(), metrics);
}

PrinterMetricsSource::Answer readPrinterMetrics(const QPrinter& printer, PrinterMetrics& metrics)
{
    return readPageLayout(printer.pageLayout(), printer.resolution(), metrics);
}
