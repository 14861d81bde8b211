/*
 * Reads a printer's page into device pixels, either for the system's default printer or for one
 * already set up. Letter at 600 dpi, upright with half-inch margins, gives a 5100 by 6600 sheet
 * and a 4500 by 6000 printable area.
 */
#include "printer_metrics_qt.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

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

PrinterMetricsSource::Answer readPrinterMetrics(const QPrinter& printer, PrinterMetrics& metrics)
{
    using Answer = PrinterMetricsSource::Answer;
    const int dpi = printer.resolution();
    const QPageLayout page = printer.pageLayout();
    const QRect printable = page.paintRectPixels(dpi);
    const QRect sheet = page.fullRectPixels(dpi);
    // Checked before the first write, so a failed read leaves the caller's metrics untouched.
    if (dpi <= 0 || printable.isEmpty() || sheet.isEmpty())
        return Answer::Failed;
    metrics.printableWidth = printable.width();
    metrics.printableHeight = printable.height();
    metrics.physicalWidth = sheet.width();
    metrics.physicalHeight = sheet.height();
    metrics.dpi = dpi;
    return Answer::Read;
}
