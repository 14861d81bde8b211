#include "print_commands.h"

#include "application_printer.h"
#include "child_frame.h"
#include "document.h"
#include "layout_page.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "output_job.h"
#include "panes_command_window.h"
#include "pending_print_file.h"
#include "printer_metrics.h"
#include "view_printing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <memory>
#include <optional>

namespace {

QString askPdfFile(const QString& proposed)
{
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Print to PDF file"), proposed,
                                        QStringLiteral("PDF files (*.pdf)"));
}

PdfFileChooser g_chooser = askPdfFile;

// The drawing's name with ".pdf", beside the drawing when it has a file.
QString proposedPdfPath(const CMainFrame& frame)
{
    const CChildFrame* child = frame.activeChildFrame;
    const CTarvexDoc* doc = child ? child->document() : nullptr;
    if (!doc)
        return QStringLiteral("Drawing.pdf");
    if (!doc->pathName().isEmpty()) {
        const QFileInfo file(doc->pathName());
        return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
    }
    return QFileInfo(doc->title()).completeBaseName() + QStringLiteral(".pdf");
}

// The view the user sees, its activation run first when a tab or drawing
// window was switched to a moment ago: the activation gives the printer the
// view's own page set-up, or the print would come out on the sheet of the
// view shown before.
CMyView* shownView(CMainFrame& frame)
{
    CChildFrame::finishPendingActivation(frame);
    return frame.currentView;
}

void echoToHistory(CMainFrame& frame, const wchar_t* line)
{
    if (frame.commandDialog)
        frame.commandDialog->model().echoMessage(line);
}

// The print with the view's context current; false with the error shown.
// A print to the printer's resolution shows its progress and can be
// cancelled; the small preview picture shows the busy cursor only.
bool printWithContext(CMainFrame& frame, CMyView& view, QPrinter& printer, bool preview)
{
    fitPrintFrame(view);
    QString error;
    PrintOutcome outcome = PrintOutcome::Failed;
    std::unique_ptr<OutputJob> job;
    if (preview)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        job = startOutputJob(L"Printing");
    {
        // The preview's engine writes no file.
        std::optional<PendingPrintFile> file;
        if (!preview)
            file.emplace(printer);
        {
            ContextGuard gl(*view.window);
            PrintProgress progress;
            if (job)
                progress = [&job](int done, int total) { return job->advance(done, total); };
            if (!gl.current())
                error = QStringLiteral("Error: the view has no OpenGL context to print from!");
            else
                outcome = printViewToPrinter(view, printer, preview, error, progress);
        }
        if (outcome == PrintOutcome::Printed && file && !file->commit(error))
            outcome = PrintOutcome::Failed;
    }
    job.reset();
    if (preview)
        QApplication::restoreOverrideCursor();
    view.sceneDirty = true;
    if (view.host)
        view.host->requestRepaint();
    if (outcome == PrintOutcome::Cancelled)
        echoToHistory(frame, L"*Cancel* The print was stopped; nothing was printed.");
    if (!error.isEmpty())
        showMessageBox(error);
    return outcome == PrintOutcome::Printed;
}

// With only the PDF printer, asks for the file; false when cancelled.
bool choosePrintTarget(CMainFrame& frame)
{
    ApplicationPrinter& app = applicationPrinter();
    if (!app.pdfOnly())
        return true;
    const QString file = g_chooser(proposedPdfPath(frame));
    if (file.isEmpty())
        return false;
    app.printer().setOutputFileName(file);
    return true;
}

void printCurrentView(CMainFrame& frame)
{
    CMyView* view = shownView(frame);
    if (!view || !choosePrintTarget(frame))
        return;
    LayoutPageScope sheet(*view, applicationPrinter().printer());
    printWithContext(frame, *view, applicationPrinter().printer(), false);
}

// Without a system printer the preview's Print button asks for the PDF file
// as Print does, instead of a print dialog, then closes the preview.
void printFromPreview(QPrintPreviewDialog& dialog, CMainFrame& frame)
{
    if (!applicationPrinter().pdfOnly())
        return;
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    auto* widget = dialog.findChild<QPrintPreviewWidget*>();
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() != printText || !widget)
            continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &frame, widget] {
            if (!choosePrintTarget(frame))
                return;
            widget->print();
            dialog.accept();
        });
    }
}

} // namespace

PdfFileChooser setPdfFileChooser(PdfFileChooser chooser)
{
    PdfFileChooser previous = g_chooser;
    g_chooser = chooser ? std::move(chooser) : PdfFileChooser(askPdfFile);
    return previous;
}

void OnFilePrint(CMainFrame& frame)
{
    printCurrentView(frame);
}

void OnFilePrintDirect(CMainFrame& frame)
{
    printCurrentView(frame);
}

void OnFilePrintPreview(CMainFrame& frame)
{
    CMyView* view = shownView(frame);
    if (!view)
        return;
    LayoutPageScope sheet(*view, applicationPrinter().printer());
    QPrintPreviewDialog dialog(&applicationPrinter().printer(), &frame);
    // The dialog asks for the page both to show it and to print it; only
    // the preview's own engine wants the small picture.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&frame, view](QPrinter* printer) {
        const QPaintEngine* engine = printer->paintEngine();
        printWithContext(frame, *view, *printer, engine && engine->type() == QPaintEngine::Picture);
    });
    printFromPreview(dialog, frame);
    view->printPreview = true;
    dialog.exec();
    view->printPreview = false;
}

bool pageSetupDialog(CMyView& view, QWidget* parent)
{
    ApplicationPrinter& app = applicationPrinter();
    QPageSetupDialog dialog(&app.printer(), parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        view.pageSetup = app.setup();
    return accepted;
}

void OnFilePageSetup(CMainFrame& frame)
{
    CMyView* view = shownView(frame);
    if (!view)
        return;
    {
        // A layout's sheet is what the dialog shows and changes.
        LayoutPageScope sheet(*view, applicationPrinter().printer());
        if (pageSetupDialog(*view, &frame) && view->isLayout && view->layout)
            takePageIntoLayout(applicationPrinter().printer().pageLayout(), view->layout->plotSettings);
    }
    view->updatePaperMetrics();
    view->requestRegen();
}

void installPrintActions(CMainFrame& frame)
{
    struct Entry {
        const char* text;
        QKeySequence keys;
        void (*run)(CMainFrame&);
    };
    const Entry entries[] = {
        {"&Print", QKeySequence::Print, OnFilePrint},
        {"&Quick Print", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), OnFilePrintDirect},
        {"Print Pre&view", QKeySequence(Qt::CTRL | Qt::Key_F2), OnFilePrintPreview},
        {"Page Set&up...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2), OnFilePageSetup},
    };
    for (const Entry& entry : entries) {
        auto* action = new QAction(QObject::tr(entry.text), &frame);
        action->setShortcut(entry.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &frame, [&frame, run = entry.run] { run(frame); });
        frame.addAction(action);
    }
}
