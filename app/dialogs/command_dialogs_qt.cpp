#include "command_dialogs_qt.h"

#include "application_printer.h"
#include "block_explorer.h"
#include "child_frame.h"
#include "dxf_context.h"
#include "hatch_dialogs.h"
#include "hatch_pattern.h"
#include "insert_block_dialog.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "pattern_preview_timer.h"
#include "printer_metrics_qt.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QStringList>

namespace {

// The view the dialogs work for: the frame's current one, else the active
// drawing window's.
CMyView* workingView(const CMainFrame& frame)
{
    if (frame.currentView)
        return frame.currentView;
    if (CChildFrame* child = frame.activeMdiChild())
        return child->activeView;
    return nullptr;
}

} // namespace

QString fileDialogFilter(const wchar_t* pairs)
{
    const QStringList parts = QString::fromWCharArray(pairs).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        if (name.isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(name.contains(QLatin1Char('(')) ? name : name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

std::vector<std::wstring> QtCommandDialogs::chooseRasterFiles()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        &frame_, QString(), QString(),
        QStringLiteral("Raster images (*.bmp *.tga *.tif *.tiff *.jpg *.jpeg)"));
    std::vector<std::wstring> files;
    files.reserve(paths.size());
    for (const QString& path : paths)
        files.push_back(path.toStdWString());
    return files;
}

void QtCommandDialogs::showLayerDialog()
{
    frame_.showLayerDialog();
}

std::wstring QtCommandDialogs::chooseCoordinateListFile()
{
    return QFileDialog::getOpenFileName(&frame_, QString(), QString(), fileDialogFilter(CoordinateListFilter))
        .toStdWString();
}

bool QtCommandDialogs::choosePrinter(PrinterMetrics& metrics)
{
    // The built-in PDF printer leaves nothing to choose: its page is the
    // active tab's set-up, as Ctrl+P prints it.
    if (applicationPrinter().pdfOnly())
        return readPrinterMetrics(applicationPrinter().printer(), metrics) == PrinterMetricsSource::Answer::Read;
    QPrintDialog dialog(&applicationPrinter().printer(), &frame_);
    // Only the printer's page is taken here, nothing is printed: the window
    // and its button say so.
    dialog.setWindowTitle(QStringLiteral("Select Printer"));
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("&Select"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return readPrinterMetrics(applicationPrinter().printer(), metrics) == PrinterMetricsSource::Answer::Read;
}

bool QtCommandDialogs::chooseBlockToInsert(const std::vector<std::wstring>& names, InsertBlockChoice& choice)
{
    // Browse... brings another drawing's blocks into this one.
    DxfHost host;
    CMyView* view = workingView(frame_);
    BlockFileImporter importer;
    if (view && view->drawing)
        importer = drawingBlockImporter(*view->drawing, host);
    CInsertBlkDlg dialog(importer, &frame_);
    for (const std::wstring& name : names)
        dialog.addBlockName(QString::fromStdWString(name));
    const int32_t nextBlockId = view && view->drawing ? view->drawing->nextBlockId : 0;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Browsed blocks stay, also after Cancel: the explorer lists them.
    if (view && view->drawing && view->drawing->nextBlockId != nextBlockId)
        refillBlockExplorer(frame_.blockExplorer, view->drawing);
    if (!accepted)
        return false;
    choice.name = dialog.chosenName().toStdWString();
    choice.x = dialog.x();
    choice.y = dialog.y();
    choice.z = dialog.z();
    choice.onScreen = dialog.onScreen();
    return true;
}

bool QtCommandDialogs::chooseHatchPattern(HatchPatternChoice& choice)
{
    HatchPatternTable& table = hatchPatternTable();
    const std::vector<HatchPattern>* patterns = table.loaded() ? &table.patterns() : nullptr;
    // The reader keeps only patterns with lines, so the previews follow the
    // table's order.
    CInsertHatchDlg dialog(patterns, patternPreviews(), &frame_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.index = dialog.chosenIndex();
    choice.angle = dialog.angle();
    choice.scale = dialog.scale();
    return true;
}

void ExplorerCommandLineOfFrame::executeLine(const QString& text)
{
    if (frame_.commandDialog)
        frame_.commandDialog->model().executeLine(text.toStdWString());
}

void ExplorerCommandLineOfFrame::sendLiteralText(const QString& text)
{
    // A block named "_ArchTick" keeps its "_": only typed words lose it.
    if (frame_.commandDialog)
        frame_.commandDialog->model().executeLiteralLine(text.toStdWString());
}
