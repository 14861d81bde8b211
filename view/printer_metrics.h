#pragma once

// The default printer's page as the paper metrics of a layout need it, in
// the printer's device pixels.
struct PrinterMetrics {
    int printableWidth = 4864;
    int printableHeight = 6408;
    int physicalWidth = 5100; // the whole sheet
    int physicalHeight = 6600;
    int dpi = 600;
};

// Asks the window system for the default printer's page. The default answers
// that there is no printer; the application installs one that asks the
// print system, tests install fakes.
class PrinterMetricsSource {
public:
    enum class Answer {
        NoPrinter, // metrics untouched: the defaults above apply
        Read,      // metrics filled from the printer
        Failed,    // a printer exists but its page could not be read
    };
    virtual ~PrinterMetricsSource() = default;
    virtual Answer defaultPrinter(PrinterMetrics& metrics);
};

PrinterMetricsSource& printerMetricsSource();
// Installs a source (not owned); nullptr goes back to "no printer".
void setPrinterMetricsSource(PrinterMetricsSource* source);
