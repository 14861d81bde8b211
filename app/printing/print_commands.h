#pragma once

#include <QString>

#include <functional>

class CMainFrame;
class CMyView;
class QWidget;

// The print commands of the framework, routed to the main frame's current
// drawing view. Print and Quick Print print at once, without a print
// dialog; with only the built-in PDF printer a save dialog asks for the
// file first. Failures show their "Error: " message.
void OnFilePrint(CMainFrame& frame);
void OnFilePrintDirect(CMainFrame& frame);
// The preview of the page in a print preview dialog; the view renders the
// paper frame's size while it shows, and its Print button prints the page at
// the printer's resolution (without a system printer: to the PDF file asked
// for, as Print does).
void OnFilePrintPreview(CMainFrame& frame);

// The page set-up command for the view: the set-up dialog of the
// application's printer; on OK the view keeps a copy of the set-up.
// Returns whether the dialog ended with OK.
bool pageSetupDialog(CMyView& view, QWidget* parent);

// Asks for the PDF file to print to, proposing a path; empty cancels. The
// default is a save-file dialog; tests install their own.
using PdfFileChooser = std::function<QString(const QString& proposed)>;
PdfFileChooser setPdfFileChooser(PdfFileChooser chooser);

// The page set-up command of the main frame for its current view: the
// set-up dialog, then the view's paper metrics again (also after Cancel).
void OnFilePageSetup(CMainFrame& frame);

// Window shortcuts of the main frame for the print commands: Print
// (Ctrl+P), Quick Print (Ctrl+Shift+P), Print Preview (Ctrl+F2) and Page
// Setup (Ctrl+Shift+F2).
void installPrintActions(CMainFrame& frame);
