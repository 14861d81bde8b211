#include "help_page.h"

#include "command_table.h"
#include "message_box.h"
#include "ribbon_elements.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <sstream>

namespace {

std::string utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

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
    const auto close = text.find(L']', open);
    if (open == std::wstring::npos || close == std::wstring::npos)
        return {};
    return escaped(utf8(text.substr(open + 1, close - open - 1)));
}

// A button's label without the mnemonic marks.
std::string label(const char* text)
{
    std::string out;
    for (const char* c = text; c && *c; ++c)
        if (*c != '&')
            out += *c == '\n' ? ' ' : *c;
    return escaped(out);
}

struct KeyRow {
    const char* keys;
    const char* action;
};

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

std::string helpPageHtml()
{
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Tarvex Help</title>\n"
            "<style>body{font-family:sans-serif;margin:2em;max-width:70em}"
            "table{border-collapse:collapse;margin-bottom:2em}"
            "td,th{border:1px solid #bbb;padding:0.25em 0.6em;text-align:left;vertical-align:top}"
            "th{background:#eee}code{font-weight:bold}</style></head><body>\n"
            "<h1>Tarvex Help</h1>\n"
            "<p>Type a command or its alias on the command line and press Enter; the command line then shows what "
            "the command asks for. An option is chosen by typing its first letter; Enter takes the value shown in "
            "angle brackets; Esc cancels.</p>\n";

    page << "<h2 id=\"commands\">Commands</h2>\n<table><tr><th>Command</th><th>Alias</th>"
            "<th>First prompt</th><th>Options</th></tr>\n";
    for (const BuiltinCommand& command : builtinCommands()) {
        std::string options = promptOptions(command.prompt);
        const std::string selected = promptOptions(command.selectedPrompt);
        if (!selected.empty())
            options += (options.empty() ? "" : "; ") + selected;
        page << "<tr><td><code>" << escaped(command.name) << "</code></td><td>" << escaped(command.alias)
             << "</td><td>" << escaped(command.prompt) << "</td><td>" << options << "</td></tr>\n";
    }
    page << "</table>\n";

    page << "<h2 id=\"ribbon\">Ribbon</h2>\n<table><tr><th>Tab</th><th>Panel</th><th>Button</th>"
            "<th>What it does</th></tr>\n";
    for (const RibbonElement& element : ribbonElements()) {
        if (element.kind == RibbonElementKind::Hidden || element.kind == RibbonElementKind::Combo)
            continue;
        const CommandStrings strings = commandStrings(element.id);
        page << "<tr><td>" << label(element.category) << "</td><td>" << label(element.panel) << "</td><td>"
             << label(element.text) << "</td><td>" << escaped(utf8(strings.description)) << "</td></tr>\n";
    }
    page << "</table>\n";

    page << "<h2 id=\"keys\">Keys</h2>\n<table><tr><th>Keys</th><th>What they do</th></tr>\n";
    for (const KeyRow& row : keyRows)
        page << "<tr><td><code>" << row.keys << "</code></td><td>" << row.action << "</td></tr>\n";
    page << "</table>\n</body></html>\n";
    return page.str();
}

QString helpPagePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Help/index.html");
}

void openHelpPage()
{
    const QString path = helpPagePath();
    if (!QFileInfo::exists(path)) {
        showMessageBox(QStringLiteral("The help page %1 is missing.").arg(path));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showMessageBox(QStringLiteral("No web browser could open the help page %1.").arg(path));
}
