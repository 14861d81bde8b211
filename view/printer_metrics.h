#pragma once

#include "layout_paper.h"

#include <any>

class CMyView;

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
    // The page of a tab's own printer set-up (empty: it has none, and the
    // default printer's page applies).
    virtual Answer pageOf(const std::any& viewSetup, PrinterMetrics& metrics);
};

PrinterMetricsSource& printerMetricsSource();
// Installs a source (not owned); nullptr goes back to "no printer".
void setPrinterMetricsSource(PrinterMetricsSource* source);

// The layout's sheet as the metrics of a printer of the given resolution.
PrinterMetrics layoutPaperMetrics(const LayoutPaper& paper, int dpi = 600);

// A paper frame in window pixels.
struct PaperFrame {
    int width = 0;
    int height = 0;
};

// The smallest frame of the printable area's proportions that holds the
// whole client area (rounded up); empty when either is empty.
PaperFrame frameHoldingWindow(int clientWidth, int clientHeight, int printableWidth, int printableHeight);

// The paper metrics a print of the view uses, from the tab's page set-up: a
// layout's frame as its sheet shows it; in model space the frame that holds
// the window's whole view, so the page shows all the window shows.
void fitPrintFrame(CMyView& view);
