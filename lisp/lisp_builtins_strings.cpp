// STRCAT, SUBSTR, STRLEN, STRCASE and WCMATCH.

#include "lisp_builtins.h"
#include "lisp_printer.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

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
    const std::int64_t end = arguments.size() > 2 ? start + std::max<std::int64_t>(arguments[2].integer, 0) : size + 1;
    const std::int64_t first = std::clamp<std::int64_t>(start, 1, size + 1);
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

namespace {

// After a backquote: a letter that is no escape of the ECMAScript grammar
// stands for itself there, and must not become one of the engine's own
// escapes (such as \A or \Q).
bool keepsEscape(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
        return std::wstring_view(L"dDsSwWbBfnrtvcx").find(c) != std::wstring_view::npos;
    return true;
}

// The wildcard pattern as regular expressions, one for each alternative.
std::vector<std::wstring> wildcardAlternatives(std::wstring_view pattern)
{
    std::vector<std::wstring> alternatives(1);
    bool afterOpenBracket = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        std::wstring& current = alternatives.back();
        bool openBracket = false;
        switch (c) {
        case L',':
            alternatives.emplace_back();
            break;
        case L'`':
            if (i + 1 < pattern.size()) {
                const wchar_t escaped = pattern[++i];
                if (keepsEscape(escaped))
                    current += L'\\';
                current += escaped;
            } else {
                current += L'\\'; // a lone backquote: no valid expression
            }
            break;
        case L'#':
            current += L"\\d";
            break;
        case L'*':
            current += L".*";
            break;
        case L'.':
            current += L"\\W";
            break;
        case L'?':
            current += L'.';
            break;
        case L'@':
            current += L"[a-zA-Z]";
            break;
        case L'~':
            current += (i == 0 || afterOpenBracket) ? L'^' : L'~';
            break;
        default:
            current += c;
            openBracket = c == L'[';
            break;
        }
        afterOpenBracket = openBracket;
    }
    return alternatives;
}

QString toQString(std::wstring_view text)
{
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Matched whole by PCRE2, which keeps its backtracking off the thread's stack.
LispCell lispWcmatch(LispArguments arguments)
{
    if (arguments.size() < 2 || arguments[0].kind != LispCellType::String
        || arguments[1].kind != LispCellType::String)
        return lispNil;
    const QString subject = toQString(arguments[0].text.view());
    for (const std::wstring& alternative : wildcardAlternatives(arguments[1].text.view())) {
        const QRegularExpression expression(QRegularExpression::anchoredPattern(toQString(alternative)));
        if (!expression.isValid())
            return lispNil;
        if (expression.match(subject).hasMatch())
            return lispTrue;
    }
    return lispNil;
}
