#pragma once

#include "printer_metrics.h"

class QPrinter;

// The default printer's page from Qt's print support.
class QtPrinterMetrics : public PrinterMetricsSource {
public:
    Answer defaultPrinter(PrinterMetrics& metrics) override;
};

// The page of a printer set up already: Read, or Failed when it has no
// printable area.
PrinterMetricsSource::Answer readPrinterMetrics(const QPrinter& printer, PrinterMetrics& metrics);
