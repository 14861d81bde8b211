/*
 * Builds the help page as one HTML string from the program's own tables and shows it in a window.
 * Commands and ribbon buttons are read from the tables passed in by builtinCommands() and
 * ribbonElements(), so new ones appear without a change here, but a command's description has to
 * be added to the list below by hand. Text from those tables is escaped on its way into the page,
 * while the descriptions and key rows kept here go in as they are. openHelpPage() keeps at most
 * one window and builds the page anew for each window it creates.
 */
#include "help_page.h"

#include "command_table.h"
#include "ribbon_elements.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPalette>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>

#include <cwchar>
#include <sstream>
#include <utility>

namespace {

// The page declares UTF-8 as its charset, so all wide text is converted here first.
std::string utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// Works character by character, so the ampersand of an entity just added is not escaped again:
// "a<b&c" gives "a&lt;b&amp;c". The bytes of multi-byte UTF-8 characters match none of the cases
// and pass through unchanged.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string escaped(const wchar_t* text)
{
    // Null gives an empty string, so optional table texts need no test by the caller.
    return text ? escaped(utf8(text)) : std::string();
}

// The options a prompt offers in its brackets: "Specify ... [Through]:"
// gives "Through"; several are separated by "/".
std::string promptOptions(const wchar_t* prompt)
{
    if (!prompt)
        return {};
    const std::wstring text(prompt);
    const auto open = text.find(L'[');
    // When there is no opening bracket this search starts at npos and finds nothing either. A
    // closing bracket ahead of the opening one is passed over.
    const auto close = text.find(L']', open);
    if (open == std::wstring::npos || close == std::wstring::npos)
        return {};
    // In "Specify point [Undo/Close]:" the brackets are at 14 and 25, so 25 - 14 - 1 = 10
    // characters are taken: "Undo/Close". The result is already escaped.
    return escaped(utf8(text.substr(open + 1, close - open - 1)));
}

// A button's label without the mnemonic marks.
std::string label(const char* text)
{
    std::string out;
    // Marks are dropped before escaping, as afterwards they could not be told from the ampersands
    // of entities. "&Save\nAs" gives "Save As". A null label gives an empty string.
    for (const char* c = text; c && *c; ++c)
        if (*c != '&')
            out += *c == '\n' ? ' ' : *c;
    return escaped(out);
}

// What each command does, for the commands table.
constexpr std::pair<const wchar_t*, const char*> commandDescriptions[] = {
    {L"LIST", "Lists the properties of the selected objects in the command window"},
    {L"SPLINENORM", "Makes the selected splines' knot vectors uniform again"},
    {L"LAYER", "Opens the Layers dialog"},
    {L"LAYERMCUR", "Makes the layer of the picked object the current layer"},
    {L"SPLINEI", "Lists the knots and control points of the selected splines"},
    {L"SPLINELEN", "Shows the length of the selected splines"},
    {L"ERASE", "Erases objects"},
    {L"CURSYCORR", "Sets the vertical correction of the cursor in pixels"},
    {L"POINTSIZE", "Sets the size of point markers in pixels"},
    {L"EXTEND", "Extends objects to the edges chosen"},
    {L"TRIM", "Trims objects at the edges chosen"},
    {L"MIRROR", "Mirrors objects about a line"},
    {L"ARRAY", "Copies objects in rows and columns"},
    {L"ARRAYPOLAR", "Copies objects round a centre"},
    {L"BREAK", "Breaks an object between two points"},
    {L"PVERTEXADD", "Adds a vertex to a polyline"},
    {L"PVERTEXDEL", "Removes a vertex from a polyline"},
    {L"PLINEJOIN", "Joins polylines, lines and arcs that meet into one polyline"},
    {L"EXPLODE", "Breaks a block reference up into its objects"},
    {L"OFFSET", "Draws a copy of an object at a distance"},
    {L"AREASPLIT", "Splits a closed area into parts of equal area"},
    {L"UNDO", "Takes back the last change"},
    {L"REDO", "Makes the change taken back again"},
    {L"TESTDIM", "Draws a set of test dimensions"},
    {L"PLOTSCALE", "Sets the plot scale of the current layout viewport"},
    {L"PLOTVIEW", "Saves the view as a large picture file, rendered in tiles"},
    {L"EXPTOIMG", "Exports the view as a picture file"},
    {L"IMPTXT", "Reads a list of coordinates from a text file and draws it"},
    {L"MOVE", "Moves objects"},
    {L"ROTATE", "Rotates objects about a point"},
    {L"SCALE", "Scales objects about a point"},
    {L"CUT", "Cuts objects to the clipboard"},
    {L"COPY", "Copies objects to the clipboard"},
    {L"PASTE", "Pastes the clipboard's objects at a point"},
    {L"SENDBACK", "Draws objects beneath the others"},
    {L"BRINGFRONT", "Draws objects over the others"},
    {L"CONVTO3DPOLY", "Turns 2D polylines and lines into 3D polylines"},
    {L"DIMLINEAR", "Dimensions a horizontal or vertical distance"},
    {L"DIMALIGNED", "Dimensions a distance along its own direction"},
    {L"DIMRADIUS", "Dimensions the radius of a circle or arc"},
    {L"DIMDIAMETER", "Dimensions the diameter of a circle or arc"},
    {L"DIMANGULAR", "Dimensions an angle"},
    {L"POINT", "Draws a point"},
    {L"RECTANGLE", "Draws a rectangle from two corners"},
    {L"VIEWPORT", "Draws a layout viewport from two corners"},
    {L"LINE", "Draws lines"},
    {L"PLINE", "Draws a polyline of lines and arcs"},
    {L"3DPOLY", "Draws a 3D polyline"},
    {L"SPLINE", "Draws a spline through points"},
    {L"HELIX", "Draws a helix"},
    {L"CIRCLE", "Draws a circle"},
    {L"ELLIPSE", "Draws an ellipse or an elliptical arc"},
    {L"ARC", "Draws an arc"},
    {L"BLOCK", "Makes a block of objects"},
    {L"HATCH", "Hatches closed areas"},
    {L"INSERT", "Inserts a block"},
    {L"PURGE", "Removes a block definition that no reference uses"},
    {L"RASTER", "Places a raster image"},
    {L"TEXT", "Writes a line of text"},
    {L"ZOOM", "Zooms the view"},
    {L"PAN", "Moves the view"},
    {L"3DORBIT", "Turns the view round the drawing in 3D"},
    {L"VIEW", "Shows the drawing from a standard direction"},
    {L"REGEN", "Builds the view again"},
    {L"WINVERXP", "Switches between the program's visual styles"},
    {L"RENDERMODE", "Switches how the view is drawn (cached or direct)"},
};

// The comparison is exact, including case, and the first match wins. A command that is not listed
// gives an empty text, so its table cell stays blank rather than the page failing. The name must
// not be null.
const char* describe(const wchar_t* name)
{
    for (const auto& [command, text] : commandDescriptions)
        if (std::wcscmp(command, name) == 0)
            return text;
    return "";
}

// One row of the keys table. Both texts are written into the page without escaping, so a "<" or
// "&" in them has to be written as an entity.
struct KeyRow {
    const char* keys;
    const char* action;
};

// Kept by hand: the rows are printed as they stand and are not checked against the shortcuts the
// program sets up, so a changed shortcut has to be changed here too.
constexpr KeyRow keyRows[] = {
    {"Ctrl+N", "New drawing"},
    {"Ctrl+O", "Open a drawing (DXF or DWG)"},
    {"Ctrl+S", "Save the drawing as DXF"},
    {"Ctrl+Shift+S", "Save the drawing under another name"},
    {"Ctrl+P", "Print the active tab"},
    {"Ctrl+Shift+P", "Quick print"},
    {"Ctrl+F2", "Print preview"},
    {"Ctrl+Shift+F2", "Page set-up of the active tab"},
    {"Ctrl+Z", "Undo"},
    {"Ctrl+Y, Ctrl+Shift+Z", "Redo"},
    {"Ctrl+X, Ctrl+C, Ctrl+V", "Cut, copy and paste objects"},
    {"Ctrl+A", "Select all objects"},
    {"Delete", "Erase the selected objects"},
    {"Space or Enter", "Repeat the last command when none runs; end a step otherwise"},
    {"Esc", "Cancel the command or the selection"},
    {"F1", "This help"},
    {"F3", "Object snap on or off"},
    {"F7", "Grid on or off"},
    {"F11", "Object tracking on or off"},
    {"F12", "Dynamic input on or off"},
    {"Alt+F", "Application menu"},
};

} // namespace

// Writes the three tables in turn into one stream. It needs no window, only the command and ribbon
// tables, so it can also run outside the program's user interface.
std::string helpPageHtml()
{
    std::ostringstream page;
    // Text and background colours are both given, so the page does not depend on the defaults of
    // whatever displays it.
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Tarvex Help</title>\n"
            "<style>body{font-family:sans-serif;margin:2em;max-width:70em;color:#000;background:#fff}"
            "table{border-collapse:collapse;margin-bottom:2em}"
            "td,th{border:1px solid #bbb;padding:0.25em 0.6em;text-align:left;vertical-align:top;color:#000}"
            "th{background:#ddd}code{font-weight:bold}</style></head><body>\n"
            "<h1>Tarvex Help</h1>\n"
            "<p>Type a command or its alias on the command line and press Enter; the command line then shows what "
            "the command asks for. An option is chosen by typing its first letter; Enter takes the value shown in "
            "angle brackets; Esc cancels.</p>\n";

    page << "<h2 id=\"commands\">Commands</h2>\n<table><tr><th>Command</th><th>Alias</th>"
            "<th>What it does</th><th>First prompt</th><th>Options</th></tr>\n";
    for (const BuiltinCommand& command : builtinCommands()) {
        // A command can have one prompt for when objects are already selected and another for when
        // they are not; the options of both go into a single cell.
        std::string options = promptOptions(command.prompt);
        const std::string selected = promptOptions(command.selectedPrompt);
        // The separator is added only between two non-empty lists: "Through" and "Undo" give
        // "Through; Undo", while an empty first list leaves just "Undo".
        if (!selected.empty())
            options += (options.empty() ? "" : "; ") + selected;
        // A command without a prompt of its own acts at once or opens its dialog.
        const std::string prompt = command.prompt      ? escaped(command.prompt)
                                   : command.stateId == 0 ? std::string("(none: it acts at once)")
                                                          : std::string("(asks for its value as it starts)");
        // The options were escaped in promptOptions(); escaping them again would turn "&amp;" into
        // "&amp;amp;" and show the entity to the reader.
        page << "<tr><td><code>" << escaped(command.name) << "</code></td><td>" << escaped(command.alias)
             << "</td><td>" << describe(command.name) << "</td><td>" << prompt << "</td><td>" << options
             << "</td></tr>\n";
    }
    page << "</table>\n";

    page << "<h2 id=\"ribbon\">Ribbon</h2>\n<table><tr><th>Tab</th><th>Panel</th><th>Button</th>"
            "<th>What it does</th></tr>\n";
    for (const RibbonElement& element : ribbonElements()) {
        // The table is about buttons, so hidden elements and combos get no row.
        if (element.kind == RibbonElementKind::Hidden || element.kind == RibbonElementKind::Combo)
            continue;
        // The tab, panel and label come from the ribbon element, but its description is looked up
        // by the element's id.
        const CommandStrings strings = commandStrings(element.id);
        page << "<tr><td>" << label(element.category) << "</td><td>" << label(element.panel) << "</td><td>"
             << label(element.text) << "</td><td>" << escaped(utf8(strings.description)) << "</td></tr>\n";
    }
    page << "</table>\n";

    page << "<h2 id=\"keys\">Keys</h2>\n<table><tr><th>Keys</th><th>What they do</th></tr>\n";
    // The order of the rows in the array is the order on the page.
    for (const KeyRow& row : keyRows)
        page << "<tr><td><code>" << row.keys << "</code></td><td>" << row.action << "</td></tr>\n";
    page << "</table>\n</body></html>\n";
    return page.str();
}

QString helpPagePath()
{
    // The path is relative to the executable, not to the current directory, so it does not matter
    // where the program was started from. openHelpPage() does not read this file; it builds the
    // page in memory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Help/index.html");
}

// Creates a widget, so it needs a running QApplication and has to be called on its thread. A call
// while the window is open brings that window to the front and keeps its scroll position.
void openHelpPage()
{
    // The program's own window shows the page: no browser is needed.
    static QPointer<QTextBrowser> window;
    // A window closed but not yet deleted when its application ended is no
    // window of the next one.
    static QPointer<QCoreApplication> owner;
    // The guarded pointer turns null when its application is destroyed, so a new application never
    // matches it. On the first call the window is still null and deleting it does nothing.
    if (owner != QCoreApplication::instance()) {
        delete window;
        owner = QCoreApplication::instance();
    }
    if (!window) {
        window = new QTextBrowser;
        // Closing deletes the window, which clears the guarded pointer; the next call then builds
        // a new one. With a plain pointer that call would use a deleted object.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Tarvex Help"));
        // Black on white whatever the program's dark look gives the widgets:
        // the page's own colours assume paper.
        QPalette paper = window->palette();
        paper.setColor(QPalette::Base, Qt::white);
        paper.setColor(QPalette::Text, Qt::black);
        paper.setColor(QPalette::Link, QColor(0, 0, 200));
        // The palette is a copy, so the changes above have no effect until it is set back. It
        // applies to this window and leaves the rest of the program as it was.
        window->setPalette(paper);
        // Esc and Ctrl+W both close the window. The shortcuts are its children and go with it.
        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
            QObject::connect(new QShortcut(keys, window), &QShortcut::activated, window, &QWidget::close);
        // Web links open in the desktop's browser; otherwise the text browser would try to load
        // them itself.
        window->setOpenExternalLinks(true);
        // The page is UTF-8, which fromStdString() expects.
        window->setHtml(QString::fromStdString(helpPageHtml()));
        window->resize(900, 700);
    }
    window->show();
    // show() changes nothing for a window that is already visible, so raising and activating are
    // what bring one forward from behind the main window.
    window->raise();
    window->activateWindow();
}
