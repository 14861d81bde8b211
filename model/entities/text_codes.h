#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The control codes of text strings, as they are shown. The codes stay in the
// string (and in saved files); only what is drawn, measured and picked reads
// them through TextCodeReader, so every glyph walk sees the same characters.
//
// Every text knows the percent codes, letters in either case: %%d degree,
// %%c diameter, %%p plus-minus, %%% percent, %%nnn the character of code nnn
// (one to three digits), and %%u / %%o, which turn underline / overline on
// and off. Multi-line texts, and dimension texts that files give in the same
// form, also know "\P" (line break), "\\" (one backslash) and the stacks
// "\Sa^b;" (a over b), "\Sa/b;" (a over a bar over b) and "\Sa#b;" (a/b
// diagonally); a stack without ";" runs to the end of the string. Everything
// else is shown as it stands.
enum class TextCodes {
    Percent, // single-line text
    MText,   // multi-line text and dimension text
};

struct ShownItem {
    enum Kind {
        Glyph,
        LineBreak,
        StackBegin, // style tells the separator: '^', '/', '#', or 0 for none
        StackSplit, // the lower part follows
        StackEnd,
    };
    Kind kind = Glyph;
    wchar_t character = 0; // of a Glyph
    wchar_t style = 0;     // of a StackBegin
    bool underline = false; // the state at this item
    bool overline = false;
};

// Reads a string item by item; no allocation, so glyph walks on hot paths
// can use it.
class TextCodeReader {
public:
    TextCodeReader(const std::wstring& text, TextCodes codes) : text_(text), codes_(codes) {}

    // The next shown item; false at the end of the string.
    bool next(ShownItem& item);

private:
    bool percentCode(ShownItem& item, bool& consumedSwitch);
    bool backslashCode(ShownItem& item);

    const std::wstring& text_;
    TextCodes codes_;
    std::size_t at_ = 0;
    bool underline_ = false;
    bool overline_ = false;
    bool inStack_ = false;
    std::size_t stackSplit_ = std::wstring::npos; // index of the separator
    std::size_t stackEnd_ = std::wstring::npos;   // index of the ";" (or the end)
};

// The first character a string shows; 0 when it shows none.
wchar_t firstShownCharacter(const std::wstring& text, TextCodes codes);

// A run of shown characters, [begin, end).
struct ShownSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const ShownSpan&) const = default;
};

// A stack: its upper part is [begin, split), its lower part [split, end).
struct ShownStack {
    std::size_t begin = 0;
    std::size_t split = 0;
    std::size_t end = 0;
    wchar_t style = 0;
    bool operator==(const ShownStack&) const = default;
};

// What a string shows, in one piece: its characters (a line break as '\n'),
// the underlined and overlined runs and the stacks.
struct ShownText {
    std::wstring characters;
    std::vector<ShownSpan> underlines;
    std::vector<ShownSpan> overlines;
    std::vector<ShownStack> stacks;
};

ShownText shownText(const std::wstring& text, TextCodes codes);

// The text of an MTEXT record without its formatting codes; paragraph breaks
// ("\P"), stacks ("\Sa^b;") and escaped backslashes ("\\") stay as codes that
// the layout shows, escaped "{" and "}" become the character, "\~" a space,
// and an escape it does not know stays as written.
std::wstring cleanMTextCodes(const std::wstring& text);
// The same, or nothing when the cleaning leaves the string as it is: a long
// text that holds no such code is not copied.
std::optional<std::wstring> cleanedMTextCodes(const std::wstring& text);
