#include "view_printing.h"

#include "opengl_view.h"
#include "print_picture.h"
#include "tarvex_app.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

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

bool printPagePicture(QPrinter& printer, const PrintedPage& page, QString& error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("Error: can't print to \"%1\"!").arg(printer.outputFileName());
        return false;
    }
    // Without this hint the PDF engine stores the picture as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const PageRect& t = page.target;
    painter.drawImage(QRect(t.left, t.top, t.width, t.height), page.picture);
    return painter.end();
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

bool OnPrint(COpenGLView& view, QPrinter& printer, bool preview, QString& error)
{
    error.clear();
    CTarvexApp* app = CTarvexApp::instance();
    if (!app || !app->mainFrame())
        return false;
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    PrintedPage page;
    std::wstring failure;
    if (!renderToPrinter(view, area.width(), area.height(), preview, page, failure)) {
        error = QString::fromStdWString(failure);
        return false;
    }
    // The printer is opened only for a picture, so a failure leaves no file.
    return printPagePicture(printer, page, error);
}

void OnEndPrinting(COpenGLView& view)
{
    view.printing = false;
}

bool printViewToPrinter(COpenGLView& view, QPrinter& printer, bool preview, QString& error)
{
    // The print measures the printer's page; the window keeps the metrics
    // its paper frame was fitted with (the PDF printer's page is a little
    // off the defaults), so it draws as before afterwards.
    const int printableWidth = view.printableWidth;
    const int printableHeight = view.printableHeight;
    OnPreparePrinting(printer);
    OnBeginPrinting(view, printer);
    const bool printed = OnPrint(view, printer, preview, error);
    OnEndPrinting(view);
    view.printableWidth = printableWidth;
    view.printableHeight = printableHeight;
    return printed;
}
