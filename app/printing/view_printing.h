#pragma once

#include <QString>

#include <functional>

class COpenGLView;
struct PrintedPage;
class QPrinter;

// Turns the printer into the built-in PDF printer: Letter, portrait, 600
// dpi, with the margins that come closest in whole points to the printable
// area of 4864 x 6408 pixels assumed when no printer is installed (4866 x
// 6400).
void setupPdfPrinter(QPrinter& printer);

// How far a print has come, in steps of the whole print; false stops it.
using PrintProgress = std::function<bool(int done, int total)>;

// What a print did: printed, failed with its "Error: " text, or stopped by
// the user.
enum class PrintOutcome { Printed, Failed, Cancelled };

// Puts the page picture on the printer's page at its place, without lossy
// compression, in bands of rows with a progress step after each. Failed
// with an "Error: " text when the printer can't be opened; Cancelled when
// the progress says stop (what the printer wrote then is not a page).
PrintOutcome printPagePicture(QPrinter& printer, const PrintedPage& page, QString& error,
                              const PrintProgress& progress = {});

// The rows of the page picture each printed band holds.
inline constexpr int PrintBandRows = 256;

// The printing steps of a drawing view, in the order a print runs them.
// Only the built picture is printed: one page, no print dialog.
void OnPreparePrinting(QPrinter& printer);
// The printable area of the printer becomes the view's printable size; the
// view is printing until OnEndPrinting.
void OnBeginPrinting(COpenGLView& view, const QPrinter& printer);
// GL, with the view's context current. Renders the page picture and draws it
// centred on the printer's page, without lossy image compression. Failed
// with an "Error: " text when no picture could be made or the printer can't
// be opened (nothing is printed then). Nothing is printed without a main
// window. The progress runs after each band of the picture and of the
// page, over one count of steps; the windows may repaint then (the view's
// host makes its context current again for the next band of the picture).
PrintOutcome OnPrint(COpenGLView& view, QPrinter& printer, bool preview, QString& error,
                     const PrintProgress& progress = {});
void OnEndPrinting(COpenGLView& view);

// GL, with the view's context current. The whole print of the view onto
// the printer (its file for the PDF printer), as OnPrint.
PrintOutcome printViewToPrinter(COpenGLView& view, QPrinter& printer, bool preview, QString& error,
                                const PrintProgress& progress = {});
