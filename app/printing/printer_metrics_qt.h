#pragma once

#include "printer_metrics.h"

class QPrinter;

// The default printer's page, or a tab's own set-up, from Qt's print support.
class QtPrinterMetrics : public PrinterMetricsSource {
public:
    Answer defaultPrinter(PrinterMetrics& metrics) override;
    // A set-up for the built-in PDF printer on its Letter sheet keeps the
    // page assumed without a printer, turned to the set-up's orientation.
    Answer pageOf(const std::any& viewSetup, PrinterMetrics& metrics) override;
};

// The page of a printer set up already: Read, or Failed when it has no
// printable area.
PrinterMetricsSource::Answer readPrinterMetrics(const QPrinter& printer, PrinterMetrics& metrics);
