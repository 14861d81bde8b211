// COMMAND, the input built-ins, GETVAR and SETVAR.
#include "lisp_module.h"

#include "lisp_printer.h"
#include "lisp_reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

// Feeds one line; false when no answer can come.
bool feed(std::wstring_view text, int mode)
{
    // The shared record may hold a paused worker's request.
    if (!canAskHost())
        return false;
    commandRequest.action = 0;
    commandRequest.mode = mode;
    commandRequest.selectedId = 0;
    copyCut(commandRequest.text, TvRequestTextSize, text);
    commandRequestLine = text;
    commandRequest.wholeText = text.size() < TvRequestTextSize ? nullptr : commandRequestLine.c_str();
    lispFeedsCommandLine = true;
    noteCommandFed();
    const bool answered = askHost(commandRequest);
    lispFeedsCommandLine = false;
    return answered;
}

std::wstring fedText(const LispCell& argument)
{
    wchar_t number[64];
    switch (argument.kind) {
    case LispCellType::List:
        return lispPointText(argument);
    case LispCellType::Integer:
        std::swprintf(number, 64, L"%ld", static_cast<long>(argument.integer));
        return number;
    case LispCellType::Real:
        std::swprintf(number, 64, L"%.4f", argument.real);
        return number;
    default:
        return argument.text.str();
    }
}

// A set's number; an entity is handed over in a set of its own, as a
// clicked one is.
std::wstring setNumberText(const LispCell& argument)
{
    if (argument.kind == LispCellType::SelectionSet)
        return argument.text.str();
    int number = -1;
    addSelectionSet(number);
    addObjToSelectionSet(lispLeadingInteger(argument.text.view()), number);
    return std::to_wstring(number);
}

// Asks with the prompt; false when no answer came.
bool ask(int mode, std::wstring_view prompt, bool hasBase = false, double x = 0, double y = 0)
{
    if (!canAskHost())
        return false;
    inputRequest.action = 1;
    inputRequest.mode = mode;
    inputRequest.hasBase = hasBase;
    inputRequest.x = x;
    inputRequest.y = y;
    copyCut(inputRequest.message, TvRequestMessageSize, prompt.substr(0, TvRequestTextSize - 1));
    return askHost(inputRequest) && answerCarriesInput();
}

// The first text argument; a flag before it (GETSTRING's T) is no prompt.
std::wstring promptOf(std::span<const LispCell> arguments)
{
    for (const LispCell& argument : arguments) {
        if (argument.kind == LispCellType::String)
            return argument.text.str();
    }
    return L" ";
}

bool blankText(const std::wstring& text)
{
    return text.find_first_not_of(L" \t") == std::wstring::npos;
}

// The whole text as a number, blanks around it allowed; false for a text
// that is anything more or less than a number.
bool wholeNumber(const std::wstring& text, bool integer, double& value)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return false;
    const std::size_t last = text.find_last_not_of(L" \t");
    std::string narrow;
    for (std::size_t i = first; i <= last; ++i) {
        if (text[i] >= 128)
            return false;
        narrow += static_cast<char>(text[i]);
    }
    const char* begin = narrow.c_str();
    const char* end = begin + narrow.size();
    if (*begin == '+')
        ++begin;
    if (integer) {
        std::int32_t whole = 0;
        const auto read = std::from_chars(begin, end, whole);
        value = whole;
        return read.ec == std::errc() && read.ptr == end;
    }
    const auto read = std::from_chars(begin, end, value, std::chars_format::general);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
}

// Asks until the answer is a number (kept in value) or no number comes: a
// point, Enter or Esc. False then.
bool askNumber(int mode, const std::wstring& prompt, bool integer, double& value)
{
    for (;;) {
        if (!ask(mode, prompt) || lastHostInput.mode != 0 || blankText(lastAnswerText))
            return false;
        if (wholeNumber(lastAnswerText, integer, value))
            return true;
    }
}

std::wstring answerText()
{
    return lastAnswerText;
}

} // namespace

LispCell lispCommand(std::span<const LispCell> arguments)
{
    if (arguments.empty() ||
        (arguments[0].kind == LispCellType::String &&
         (arguments[0].text.empty() || arguments[0].text == std::wstring_view(L" ")))) {
        feed(L"", 1);
        return lispNil;
    }
    // Every argument, the first included, is fed as its own text: a point
    // list or a number may answer a command an earlier call left waiting.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const LispCell& argument = arguments[i];
        const bool set = argument.kind == LispCellType::SelectionSet || argument.kind == LispCellType::EntityName;
        std::wstring text = set ? setNumberText(argument) : fedText(argument);
        if (i == 0 && (argument.kind == LispCellType::String || argument.kind == LispCellType::Symbol)) {
            for (wchar_t& c : text)
                c = static_cast<wchar_t>(std::towupper(c));
        }
        if (!feed(text, set ? 5 : 1))
            return lispNil;
        // The rest was meant for the command that has just ended refused
        // or cancelled: at the command prompt it would run as commands.
        if (commandRequest.selectedId == 1)
            break;
    }
    const std::wstring last(commandRequest.text, wcsnlen(commandRequest.text, TvRequestTextSize));
    return last.empty() ? lispNil : LispCell::string(last);
}

// Asks for a point until one is given: a typed text that is no point is
// refused and asked again; Enter and Esc give no point.
bool askPoint(const std::wstring& prompt, bool hasBase, double x, double y)
{
    for (;;) {
        if (!ask(1, prompt, hasBase, x, y))
            return false;
        if (lastHostInput.mode != 0)
            return true;
        if (blankText(lastAnswerText))
            return false;
    }
}

LispCell lispGetpoint(std::span<const LispCell> arguments)
{
    std::wstring prompt = L" ";
    bool hasBase = false;
    double x = 0, y = 0;
    for (const LispCell& argument : arguments) {
        if (argument.kind == LispCellType::String) {
            prompt = argument.text.str();
        } else if (argument.kind == LispCellType::List && argument.list.size() > 1) {
            x = argument.list[0].kind == LispCellType::Real ? argument.list[0].real : argument.list[0].integer;
            y = argument.list[1].kind == LispCellType::Real ? argument.list[1].real : argument.list[1].integer;
            hasBase = true;
        }
    }
    if (!askPoint(prompt, hasBase, x, y))
        return lispNil;
    return LispCell::listValue({LispCell::realValue(lastHostInput.x), LispCell::realValue(lastHostInput.y)});
}

// A distance typed as a number, or measured between two points.
LispCell lispGetdist(std::span<const LispCell> arguments)
{
    const std::wstring prompt = promptOf(arguments);
    for (;;) {
        if (!ask(1, prompt))
            return lispNil;
        if (lastHostInput.mode != 0)
            break;
        double typed = 0.0;
        if (blankText(lastAnswerText))
            return lispNil;
        if (wholeNumber(lastAnswerText, false, typed))
            return LispCell::realValue(typed);
    }
    const double x1 = lastHostInput.x, y1 = lastHostInput.y;
    if (!askPoint(L"Specify second point:", true, x1, y1))
        return lispNil;
    return LispCell::realValue(std::hypot(lastHostInput.x - x1, lastHostInput.y - y1));
}

LispCell lispGetstring(std::span<const LispCell> arguments)
{
    if (!ask(0, promptOf(arguments)) || lastHostInput.mode != 0)
        return lispNil;
    return LispCell::string(answerText());
}

LispCell lispGetreal(std::span<const LispCell> arguments)
{
    double value = 0.0;
    return askNumber(0, promptOf(arguments), false, value) ? LispCell::realValue(value) : lispNil;
}

LispCell lispGetint(std::span<const LispCell> arguments)
{
    double value = 0.0;
    return askNumber(0, promptOf(arguments), true, value) ? LispCell::integerValue(static_cast<std::int32_t>(value))
                                                          : lispNil;
}

LispCell lispGetvar(std::span<const LispCell> arguments)
{
    if (arguments.size() != 1)
        return lispNil;
    wchar_t value[TvVarValueSize] = {};
    bool found = false;
    GetVar(arguments[0].text.str().c_str(), value, found);
    return found ? lispAtom(value) : lispNil;
}

LispCell lispSetvar(std::span<const LispCell> arguments)
{
    if (arguments.size() != 2)
        return lispNil;
    const std::wstring name = arguments[0].text.str();
    bool ok = false;
    switch (arguments[1].kind) {
    case LispCellType::Integer:
        SetVarInt(name.c_str(), arguments[1].integer, ok);
        break;
    case LispCellType::Real:
        SetVarDbl(name.c_str(), arguments[1].real, ok);
        break;
    case LispCellType::String:
        SetVarString(name.c_str(), arguments[1].text.str().c_str(), ok);
        break;
    default:
        break;
    }
    return lispAnswer(ok);
}
