#pragma once

#include <string>
#include <vector>

class CMyView;
struct PrinterMetrics;

// The dialogs command starts open. The application shows real ones; the
// default answers as a cancelled dialog would.
class CommandDialogs {
public:
    virtual ~CommandDialogs() = default;
    // RASTER: the image files chosen; empty when cancelled.
    virtual std::vector<std::wstring> chooseRasterFiles();
    // PLOTSCALE: the printer set-up that stores the printer's metrics in the
    // view; false when there is no printer or the dialog was cancelled.
    // By default the default printer's page, else the page of the printer
    // choosePrinter gives.
    virtual bool preparePlotScale(CMyView& view);
    // The print dialog for a system without a default printer: the chosen
    // printer's page; false when cancelled (so by default).
    virtual bool choosePrinter(PrinterMetrics& metrics);
};

CommandDialogs& commandDialogs();
// Installs dialogs (not owned); nullptr goes back to the default.
void setCommandDialogs(CommandDialogs* dialogs);
