#pragma once

#include "printer_metrics.h"

// The default printer's page from Qt's print support.
class QtPrinterMetrics : public PrinterMetricsSource {
public:
    Answer defaultPrinter(PrinterMetrics& metrics) override;
};
