// MNULOAD: the menu file's Lisp files and toolbars.
#include "lisp_desktop.h"
#include "lisp_module.h"
#include "source_file_loading.h"

#include "lisp_host.h"
#include "lisp_reader.h"
#include "utf8_text.h"

#include <QCoreApplication>
#include <QFile>

#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The menu file's lines are bytes, each one character: a file it names is
// found by those same bytes, whatever the locale.
std::filesystem::path pathOfLine(std::wstring_view line)
{
    std::string bytes;
    bytes.reserve(line.size());
    // The characters come from bytesToText and lie in 0 to 255, so narrowing gives back the file's
    // own byte: 0xE9 was widened to U+00E9 and is 0xE9 again here.
    for (wchar_t c : line)
        bytes += static_cast<char>(c);
    return std::filesystem::path(bytes);
}

std::wstring bytesToText(const std::string& line)
{
    std::wstring text;
    text.reserve(line.size());
    // The loop variable is unsigned because a signed char would turn byte 0xE9 into -23 before
    // widening, not 233.
    for (unsigned char c : line)
        text += static_cast<wchar_t>(c);
    return text;
}

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    // Only the text is put in capitals, so the prefix must be passed in capitals to match.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (static_cast<wchar_t>(std::towupper(text[i])) != prefix[i])
            return false;
    return true;
}

std::wstring trimLeft(std::wstring_view text)
{
    const std::size_t start = text.find_first_not_of(L" \t\r\n\f\v");
    // A text of blanks alone has no start, and substr would throw on npos, so it gives an empty
    // string.
    return start == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(start));
}

// Each error is shown and the file goes on; Esc stops the file where it
// is. Either way the menu's next file still loads.
void loadMenuLispFile(const std::filesystem::path& path)
{
    const std::optional<std::vector<LispSourcePart>> parts = readLispSource(path);
    if (!parts) {
        DisplayMsg(unreadableLispFileText(wideFromPath(path)).c_str());
        return;
    }
    // Error lines carry the file's name without its folder.
    const std::wstring fileName = wideFromPath(path.filename());
    evaluateEscapably([&] { evaluateLispSource(fileName, *parts); });
}

// Goes through the menu file once, front to back. run() looks for section headers; the section's
// handler then takes the lines after the header, so run() carries on behind them. Lines outside
// the two known sections are passed over. The stream is held by reference and must outlive the
// reader.
class MenuReader {
public:
    MenuReader(std::istream& in, std::filesystem::path folder) : in_(in), folder_(std::move(folder)) {}

    void run()
    {
        std::wstring line;
        while (next(line)) {
            const std::wstring trimmed = trimLeft(line);
            if (trimmed.empty() || trimmed.starts_with(L";;"))
                continue;
            if (startsWithNoCase(trimmed, L"***TOOLBAR"))
                toolbar(trimmed);
            else if (startsWithNoCase(trimmed, L"**LISP"))
                lispSection();
        }
    }

private:
    bool next(std::wstring& line)
    {
        std::string bytes;
        if (!std::getline(in_, bytes))
            return false;
        // getline removes only the line feed, and the stream is binary, so a CR LF file leaves a
        // CR here. If it stayed, the empty line that ends a section would not count as empty.
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        line = bytesToText(bytes);
        return true;
    }

    // The lines of a section, up to the first empty one or the end.
    std::vector<std::wstring> section()
    {
        std::vector<std::wstring> lines;
        std::wstring line;
        // The empty line is consumed as well. A line holding only spaces is not empty and stays in
        // the section.
        while (next(line) && !line.empty())
            lines.push_back(line);
        return lines;
    }

    void lispSection()
    {
        // Read before the evaluation is handed over, so the stream is past this section even when
        // Lisp is busy and nothing runs.
        const std::vector<std::wstring> files = section();
        const bool ran = evaluateOnUiThread([&] {
            // A line with a relative path is taken from the menu's folder; an absolute path
            // replaces that folder, as the path operator does.
            for (const std::wstring& file : files)
                loadMenuLispFile(folder_ / pathOfLine(file));
        });
        if (!ran)
            DisplayMsg(L";error; Lisp is busy!");
    }

    void toolbar(const std::wstring& header)
    {
        const std::size_t first = header.find(L',');
        if (first != std::wstring::npos) {
            // For "***TOOLBAR,Draw, d.bmp" the commas are at 10 and 15, so the name is the 4
            // characters from 11, "Draw", and the bitmap is d.bmp in the menu's folder. Without a
            // second comma the name runs to the end and the bitmap is empty.
            const std::size_t second = header.find(L',', first + 1);
            name_ = header.substr(first + 1, second == std::wstring::npos ? std::wstring::npos : second - first - 1);
            bitmap_ = second == std::wstring::npos ? std::wstring()
                                                    : wideFromPath(folder_ / pathOfLine(trimLeft(header.substr(second + 1))));
        }
        std::vector<TvToolbarButton> buttons;
        for (const std::wstring& line : section()) {
            const std::size_t comma = line.find(L',');
            if (comma == std::wstring::npos)
                continue;
            // The number ends at the comma: "101, LINE" gives id 101 and the command "LINE". A
            // line that does not start with a number gives id 0.
            const unsigned id = static_cast<unsigned>(std::wcstol(line.c_str(), nullptr, 10));
            const std::wstring command = trimLeft(line.substr(comma + 1));
            AddCommand(command.c_str(), L"", command.c_str(), lispModuleFileName.data(), moduleInstance, id);
            // The position is the size before the push, so buttons count 0, 1, 2 with no gap for
            // lines skipped above.
            buttons.push_back(TvToolbarButton{static_cast<int>(buttons.size()), static_cast<int>(id)});
        }
        CreateExtensionToolbar(bitmap_.c_str(), name_.c_str(), buttons.data(), static_cast<int>(buttons.size()));
    }

    std::istream& in_;
    std::filesystem::path folder_;
    // Kept from one toolbar to the next: a header with no comma uses the name and bitmap already
    // here.
    std::wstring name_;
    std::wstring bitmap_;
};

// Gives 1 with or without a menu file in the folder; 0 comes only from MnuLoad, when the program's
// folder is unknown.
int loadMenu(const std::filesystem::path& folder)
{
    std::ifstream in(folder / "tarv.mnu", std::ios::binary);
    if (!in)
        return 1;
    MenuReader(in, folder).run();
    return 1;
}

} // namespace

extern "C" {

TARVEX_EXPORT int MnuLoad(int*, unsigned)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (programFolder.isEmpty())
        return 0;
    return loadMenu(pathFromWide(programFolder.toStdWString()) / "support");
}

TARVEX_EXPORT int LispModuleLoadMenu(const wchar_t* supportFolder)
{
    // A null folder is turned into empty text, so pathFromWide is given a real string either way.
    return loadMenu(pathFromWide(supportFolder ? supportFolder : L""));
}

} // extern "C"
