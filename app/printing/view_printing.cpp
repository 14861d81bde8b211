#include "view_printing.h"

#include "opengl_view.h"
#include "print_picture.h"
#include "tarvex_app.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

constexpr int PdfDpi = 600;

} // namespace

void setupPdfPrinter(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(PdfDpi);
    // 584 x 768 points = 4866 x 6400 pixels at 600 dpi.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(14.0, 12.0, 14.0, 12.0), QPageLayout::Point));
}

PrintOutcome printPagePicture(QPrinter& printer, const PrintedPage& page, QString& error,
                              const PrintProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("Error: can't print to \"%1\"!").arg(printer.outputFileName());
        return PrintOutcome::Failed;
    }
    // Without this hint the PDF engine stores the picture as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const PageRect& t = page.target;
    const QImage& picture = page.picture;
    // The bands meet exactly: each spans its rows' share of the target.
    const int rows = picture.height();
    const int bands = (rows + PrintBandRows - 1) / PrintBandRows;
    const double pagePerRow = static_cast<double>(t.height) / rows;
    for (int band = 0; band < bands; ++band) {
        const int first = band * PrintBandRows;
        const int count = std::min(PrintBandRows, rows - first);
        const QRectF target(t.left, t.top + first * pagePerRow, t.width, count * pagePerRow);
        painter.drawImage(target, picture, QRectF(0, first, picture.width(), count));
        if (progress && !progress(band + 1, bands)) {
            printer.abort();
            painter.end();
            return PrintOutcome::Cancelled;
        }
    }
    if (!painter.end()) {
        error = QStringLiteral("Error: can't print to \"%1\"!").arg(printer.outputFileName());
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

void OnPreparePrinting(QPrinter& printer)
{
    printer.setFromTo(1, 1);
    printer.setPrintRange(QPrinter::AllPages);
}

void OnBeginPrinting(COpenGLView& view, const QPrinter& printer)
{
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    view.printableHeight = area.height();
    view.printableWidth = area.width();
    view.printing = true;
}

PrintOutcome OnPrint(COpenGLView& view, QPrinter& printer, bool preview, QString& error,
                     const PrintProgress& progress)
{
    error.clear();
    CTarvexApp* app = CTarvexApp::instance();
    if (!app || !app->mainFrame())
        return PrintOutcome::Failed;
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // One count: each band of the picture a step, then each band of the page.
    int pictureWidth = 0;
    int pictureHeight = 0;
    pagePictureSize(view, area.width(), area.height(), preview, pictureWidth, pictureHeight);
    const int pageBands = (std::max(pictureHeight, 0) + PrintBandRows - 1) / PrintBandRows;
    bool stopped = false;
    int pictureBands = 0;
    PictureProgress pictureDone;
    if (progress)
        pictureDone = [&](int done, int total) {
            pictureBands = total;
            stopped = !progress(done, total + pageBands);
            return !stopped;
        };
    PrintedPage page;
    std::wstring failure;
    if (!renderToPrinter(view, area.width(), area.height(), preview, page, failure, pictureDone)) {
        error = QString::fromStdWString(failure);
        return stopped ? PrintOutcome::Cancelled : PrintOutcome::Failed;
    }
    // The printer is opened only for a picture, so a failure leaves no file.
    PrintProgress bandDone;
    if (progress)
        bandDone = [&progress, pictureBands](int done, int total) {
            return progress(pictureBands + done, pictureBands + total);
        };
    return printPagePicture(printer, page, error, bandDone);
}

void OnEndPrinting(COpenGLView& view)
{
    view.printing = false;
}

PrintOutcome printViewToPrinter(COpenGLView& view, QPrinter& printer, bool preview, QString& error,
                                const PrintProgress& progress)
{
    // The print measures the printer's page; the window keeps the metrics
    // its paper frame was fitted with (the PDF printer's page is a little
    // off the defaults), so it draws as before afterwards.
    const int printableWidth = view.printableWidth;
    const int printableHeight = view.printableHeight;
    OnPreparePrinting(printer);
    OnBeginPrinting(view, printer);
    const PrintOutcome outcome = OnPrint(view, printer, preview, error, progress);
    OnEndPrinting(view);
    view.printableWidth = printableWidth;
    view.printableHeight = printableHeight;
    return outcome;
}
