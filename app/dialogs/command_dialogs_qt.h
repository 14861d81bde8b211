#pragma once

#include "block_explorer.h"
#include "command_dialogs.h"

#include <QString>

class CMainFrame;

// The dialogs the commands open, shown over the main frame.
class QtCommandDialogs : public CommandDialogs {
public:
    explicit QtCommandDialogs(CMainFrame& frame) : frame_(frame) {}

    std::vector<std::wstring> chooseRasterFiles() override;
    bool chooseBlockToInsert(const std::vector<std::wstring>& names, InsertBlockChoice& choice) override;
    bool chooseHatchPattern(HatchPatternChoice& choice) override;
    void showLayerDialog() override;
    std::wstring chooseCoordinateListFile() override;
    bool choosePrinter(PrinterMetrics& metrics) override;
    std::wstring chooseExportImageFile() override; // export_image_dialog.cpp

private:
    CMainFrame& frame_;
};

// Where the block explorer's double click goes: the main frame's command
// line, as if the words were typed there.
class ExplorerCommandLineOfFrame : public ExplorerCommandLine {
public:
    explicit ExplorerCommandLineOfFrame(CMainFrame& frame) : frame_(frame) {}
    void executeLine(const QString& text) override;
    void sendLiteralText(const QString& text) override;

private:
    CMainFrame& frame_;
};

// A "name|pattern|...||" filter in the file dialog's form, pairs joined
// by ";;"; a name without its own "(patterns)" gains the pattern in
// brackets.
QString fileDialogFilter(const wchar_t* pairs);
// The image types PLOTVIEW and EXPTOIMG save, as the file dialog lists them.
QString exportImageDialogFilter();
