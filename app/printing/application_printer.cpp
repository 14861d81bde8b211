/*
 * Keeps one printer for the whole application and swaps its set-up with those the views hold. A
 * view's set-up travels in a std::any, filled on the first exchange and applied on each one.
 */
#include "application_printer.h"

#include "view_printing.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

ApplicationPrinter::ApplicationPrinter()
{
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    pdfOnly_ = system.isNull();
    if (pdfOnly_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        setupPdfPrinter(*printer_);
    } else {
        printer_ = std::make_unique<QPrinter>(system, QPrinter::HighResolution);
    }
}

// Defined here because the header only forward-declares QPrinter, which unique_ptr must see
// complete to delete.
ApplicationPrinter::~ApplicationPrinter() = default;

PrinterSetup ApplicationPrinter::setup() const
{
    return {pdfOnly_ ? QString() : printer_->printerName(), printer_->pageLayout()};
}

void ApplicationPrinter::apply(const PrinterSetup& setup)
{
    // An empty name, as a PDF-only set-up carries, keeps the current printer.
    if (!pdfOnly_ && !setup.printerName.isEmpty() && setup.printerName != printer_->printerName()) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(setup.printerName);
        if (!named.isNull())
            printer_->setPrinterName(setup.printerName);
    }
    printer_->setPageLayout(setup.pageLayout);
}

void ApplicationPrinter::exchange(std::any& viewSetup, bool metricDrawing)
{
    // The pointer form of any_cast gives null for an empty any or another type instead of
    // throwing.
    if (!std::any_cast<PrinterSetup>(&viewSetup)) {
        PrinterSetup own = setup();
        if (metricDrawing && own.pageLayout.pageSize().id() == QPageSize::Letter)
            own.pageLayout.setPageSize(QPageSize(QPageSize::A4));
        viewSetup = own;
    }
    // Runs for a fresh copy too, so a Letter page changed to A4 for a metric drawing also becomes
    // the application's page.
    apply(std::any_cast<PrinterSetup&>(viewSetup));
}

namespace {

std::unique_ptr<ApplicationPrinter> g_printer;

} // namespace

ApplicationPrinter& applicationPrinter()
{
    // Made on first use and gone with the application object, before Qt's
    // print support is torn down.
    if (!g_printer) {
        g_printer = std::make_unique<ApplicationPrinter>();
        qAddPostRoutine([] { g_printer.reset(); });
    }
    return *g_printer;
}
