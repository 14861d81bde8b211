#pragma once

#include <string>
#include <vector>

class CMyView;

// The dialogs command starts open. The application shows real ones; the
// default answers as a cancelled dialog would.
class CommandDialogs {
public:
    virtual ~CommandDialogs() = default;
    // RASTER: the image files chosen; empty when cancelled.
    virtual std::vector<std::wstring> chooseRasterFiles();
    // PLOTSCALE: the printer set-up that stores the printer's metrics in the
    // view; false when there is no printer or the dialog was cancelled.
    virtual bool preparePlotScale(CMyView& view);
};

CommandDialogs& commandDialogs();
// Installs dialogs (not owned); nullptr goes back to the default.
void setCommandDialogs(CommandDialogs* dialogs);
