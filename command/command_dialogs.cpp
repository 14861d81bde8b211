/*
 * Gives the default answers for the dialogs that commands open, and keeps the pointer to the set
 * in use. Callers go through commandDialogs(), which returns the installed object or a built-in
 * one whose choosers report a cancel. Only the plot scale set-up does real work by default.
 */
#include "command_dialogs.h"

#include "my_view.h"
#include "printer_metrics.h"

std::vector<std::wstring> CommandDialogs::chooseRasterFiles()
{
    return {};
}

bool CommandDialogs::preparePlotScale(CMyView& view)
{
    PrinterMetrics metrics;
    switch (printerMetricsSource().defaultPrinter(metrics)) {
    case PrinterMetricsSource::Answer::Read:
        break;
    case PrinterMetricsSource::Answer::NoPrinter:
        // A virtual call, so overriding choosePrinter alone is enough to supply a page here.
        if (!choosePrinter(metrics))
            return false;
        break;
    case PrinterMetricsSource::Answer::Failed:
        return false;
    }
    // The view keeps its old metrics unless both page sizes and the resolution are positive.
    if (metrics.printableWidth <= 0 || metrics.printableHeight <= 0 || metrics.dpi <= 0)
        return false;
    view.setPaperMetrics(metrics);
    view.requestRegen();
    return true;
}

bool CommandDialogs::choosePrinter(PrinterMetrics&)
{
    return false;
}

namespace {

CommandDialogs g_cancelled;
CommandDialogs* g_dialogs = &g_cancelled;

} // namespace

CommandDialogs& commandDialogs()
{
    return *g_dialogs;
}

void setCommandDialogs(CommandDialogs* dialogs)
{
    g_dialogs = dialogs ? dialogs : &g_cancelled;
}

void CommandDialogs::showLayerDialog() {}

std::wstring CommandDialogs::chooseCoordinateListFile()
{
    return {};
}

bool CommandDialogs::chooseBlockToInsert(const std::vector<std::wstring>&, InsertBlockChoice&)
{
    return false;
}

bool CommandDialogs::chooseHatchPattern(HatchPatternChoice&)
{
    return false;
}

std::wstring CommandDialogs::chooseExportImageFile()
{
    return {};
}
