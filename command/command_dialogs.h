#pragma once

#include <string>
#include <vector>

class CMyView;
struct PrinterMetrics;

// What the insert-block dialog gives on OK: the block name, and either the
// insertion point or that the point is to be picked on screen.
struct InsertBlockChoice {
    std::wstring name;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool onScreen = false;
};

// What the hatch-pattern dialog gives on OK: the index of the pattern in the
// pattern table, its angle in degrees and its scale.
struct HatchPatternChoice {
    int index = -1;
    double angle = 0.0;
    double scale = 1.0;
};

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
    // LAYER: the main frame's layer dialog with its follow-up.
    virtual void showLayerDialog();
    // IMPTXT: the coordinate list to open (filter CoordinateListFilter);
    // empty when cancelled.
    virtual std::wstring chooseCoordinateListFile();
    // INSERT: the insert-block dialog offering the names in their order,
    // the first preselected, the point at 0.0; false when cancelled.
    virtual bool chooseBlockToInsert(const std::vector<std::wstring>& names, InsertBlockChoice& choice);
    // HATCH: the hatch-pattern dialog over the pattern table; false when
    // cancelled.
    virtual bool chooseHatchPattern(HatchPatternChoice& choice);
    // The printer for a system without a default printer, where there is
    // one to choose: the chosen printer's page; false when cancelled (so by
    // default).
    virtual bool choosePrinter(PrinterMetrics& metrics);
    // PLOTVIEW and EXPTOIMG: the image file to save (title
    // ExportImageTitle, filter ExportImageFilter); empty when cancelled.
    virtual std::wstring chooseExportImageFile();
};

inline constexpr const wchar_t* ExportImageTitle = L"Export viewport to image file...";
inline constexpr const wchar_t* ExportImageFilter =
    L"Image files (*.bmp;*.jpg;*.tif;*.png;*.gif)|*.bmp;*.jpg;*.tif;*.png;*.gif||";

// The file types IMPTXT offers: name|pattern pairs.
inline constexpr const wchar_t* CoordinateListFilter = L"Coordinate list files (*.txt)|*.txt|Any files (*.*)|*.*||";

CommandDialogs& commandDialogs();
// Installs dialogs (not owned); nullptr goes back to the default.
void setCommandDialogs(CommandDialogs* dialogs);
