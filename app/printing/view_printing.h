#pragma once

#include <QString>

class COpenGLView;
struct PrintedPage;
class QPrinter;

// Turns the printer into the built-in PDF printer: Letter, portrait, 600
// dpi, with the margins that come closest in whole points to the printable
// area of 4864 x 6408 pixels assumed when no printer is installed (4866 x
// 6400).
void setupPdfPrinter(QPrinter& printer);

// Puts the page picture on the printer's page at its place, without lossy
// compression. False with an "Error: " text when the printer can't be
// opened.
bool printPagePicture(QPrinter& printer, const PrintedPage& page, QString& error);

// The printing steps of a drawing view, in the order a print runs them.
// Only the built picture is printed: one page, no print dialog.
void OnPreparePrinting(QPrinter& printer);
// The printable area of the printer becomes the view's printable size; the
// view is printing until OnEndPrinting.
void OnBeginPrinting(COpenGLView& view, const QPrinter& printer);
// GL, with the view's context current. Renders the page picture and draws it centred on the printer's page, without lossy
// image compression. False with an "Error: " text when no picture could be
// made or the printer can't be opened (nothing is printed then). Nothing is
// printed without a main window.
bool OnPrint(COpenGLView& view, QPrinter& printer, bool preview, QString& error);
void OnEndPrinting(COpenGLView& view);

// GL, with the view's context current. The whole print of the view onto
// the printer (its file for the PDF printer). False with an "Error: " text
// when the printer can't be opened or the picture can't be made.
bool printViewToPrinter(COpenGLView& view, QPrinter& printer, bool preview, QString& error);
