#pragma once

#include <QPageLayout>
#include <QString>

#include <any>
#include <memory>

class QPrinter;

// A printer set-up as a view keeps it: the printer's name (empty for the
// built-in PDF printer) and the page layout chosen for it.
struct PrinterSetup {
    QString printerName;
    QPageLayout pageLayout;
};

// The application's printer: the system's default printer, else the
// built-in PDF printer (see setupPdfPrinter). UI thread only.
class ApplicationPrinter {
public:
    ApplicationPrinter();
    ~ApplicationPrinter();

    QPrinter& printer() { return *printer_; }
    // True when no system printer is installed: printing writes a PDF file.
    bool pdfOnly() const { return pdfOnly_; }

    PrinterSetup setup() const;
    // Makes the set-up the application's (a printer that is gone leaves the
    // current printer and takes only the page layout).
    void apply(const PrinterSetup& setup);
    // On activation of a view: a view without a set-up takes a copy of the
    // application's, one with a set-up hands it to the application. The copy
    // for a metric drawing is on A4 where the application's page is Letter,
    // in the same orientation.
    void exchange(std::any& viewSetup, bool metricDrawing = false);

private:
    std::unique_ptr<QPrinter> printer_;
    bool pdfOnly_ = true;
};

ApplicationPrinter& applicationPrinter();
