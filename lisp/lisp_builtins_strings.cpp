// STRCAT, SUBSTR, STRLEN, STRCASE and WCMATCH.

#include "lisp_builtins.h"
#include "lisp_printer.h"
#include "lisp_wildcard.h"

#include <algorithm>
#include <string>

// Text built-ins that take evaluated cells and answer with a new cell, leaving their arguments
// unchanged. Joining accepts cells of every kind: strings go in raw, the rest as lispToText writes
// them, and no arguments give the empty string. The others check the argument count and the kind
// of the first argument before reading its text, and answer nil on a mismatch.
LispCell lispStrcat(LispArguments arguments)
{
    std::wstring joined;
    for (const LispCell& argument : arguments) {
        if (argument.kind == LispCellType::String)
            joined += argument.text.view();
        else
            joined += lispToText(argument);
    }
    return LispCell::string(joined);
}

// Positions count from 1; a range reaching outside the text is clipped to it.
LispCell lispSubstr(LispArguments arguments)
{
    if (arguments.size() < 2 || arguments[0].kind != LispCellType::String
        || arguments[1].kind != LispCellType::Integer
        || (arguments.size() > 2 && arguments[2].kind != LispCellType::Integer))
        return lispNil;
    const std::wstring_view text = arguments[0].text.view();
    const auto size = static_cast<std::int64_t>(text.size());
    const std::int64_t start = arguments[1].integer;
    // The end is exclusive and computed in 64 bits, so start plus length cannot overflow. It
    // counts from the unclipped start: on "hello", start 0 and length 3 give end 3, so only "he"
    // comes back.
    const std::int64_t end = arguments.size() > 2 ? start + std::max<std::int64_t>(arguments[2].integer, 0) : size + 1;
    const std::int64_t first = std::clamp<std::int64_t>(start, 1, size + 1);
    // Using first as the lower bound keeps the count from going negative: start 9 on "hello" gives
    // first 6 and last 6, an empty text.
    const std::int64_t last = std::clamp<std::int64_t>(end, first, size + 1);
    return LispCell::string(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first)));
}

LispCell lispStrlen(LispArguments arguments)
{
    if (arguments.size() != 1 || arguments[0].kind != LispCellType::String)
        return lispNil;
    return LispCell::integerValue(lispSaturate(static_cast<double>(arguments[0].text.size())));
}

LispCell lispStrcase(LispArguments arguments)
{
    if (arguments.empty() || arguments[0].kind != LispCellType::String)
        return lispNil;
    std::wstring text = arguments[0].text.str();
    if (arguments.size() == 1) {
        for (wchar_t& c : text)
            if (c >= L'a' && c <= L'z')
                c = static_cast<wchar_t>(c - L'a' + L'A');
    } else if (arguments[1].text.view() == L"T") {
        for (wchar_t& c : text)
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return LispCell::string(text);
}

LispCell lispWcmatch(LispArguments arguments)
{
    if (arguments.size() < 2 || arguments[0].kind != LispCellType::String
        || arguments[1].kind != LispCellType::String)
        return lispNil;
    return lispWildcardMatch(arguments[0].text.view(), arguments[1].text.view()) ? lispTrue : lispNil;
}
