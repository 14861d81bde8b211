/*
 * Turns Lisp text into cells in two stages, and cuts a source file into the texts of its top-level
 * forms. The tokenizer splits a text into brackets, apostrophes and atoms; the reader then takes
 * tokens from the front of the caller's span, builds nested lists on its own stack and leaves the
 * rest to the atom parser. The file reader does not tokenize: it goes through the decoded text
 * line by line, counts bracket depth and hands out a form's text when the depth returns to zero.
 * Line ends become blanks in that text, since blanks are what the tokenizer separates on.
 */
#include "lisp_reader.h"

#include "lisp_source_text.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool endsToken(wchar_t c)
{
    return c == L' ' || c == L'(' || c == L')';
}

// Expects digits only, which lispAtom has checked. Values outside the 32-bit range are held to its
// nearest limit.
std::int32_t readInteger(std::wstring_view digits, bool negative)
{
    std::int64_t value = 0;
    for (wchar_t c : digits) {
        value = value * 10 + (c - L'0');
        // Stopping past 2147483648 keeps the sum far from the 64-bit limit: 99999999999 stops
        // after ten digits and gives 2147483647.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double readReal(std::wstring_view token)
{
    // The longest leading decimal number: optional minus, digits, one stop, digits.
    std::string narrow;
    bool stop = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        wchar_t c = token[i];
        // A leading minus is let through to the append below; anywhere else it ends the number.
        if (i == 0 && c == L'-') {
        } else if (c == L'.') {
            // lispAtom accepts more than one stop, so the second has to end the number here: 1.2.3
            // reads as 1.2.
            if (stop)
                break;
            stop = true;
        } else if (!isDigit(c)) {
            break;
        }
        narrow += static_cast<char>(c);
    }
    double value = 0.0;
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return value;
}

LispCell quoted(LispCell value)
{
    return LispCell::listValue(LispList{LispCell::symbol(L"QUOTE"), std::move(value)});
}

} // namespace

// Quotation marks stay on string tokens, so that lispAtom can tell a string from a symbol. For
// example, (f '(1 "b c")) gives the tokens ( f ' ( 1 "b c" ) ).
std::vector<std::wstring> lispTokenize(std::wstring_view text)
{
    std::vector<std::wstring> tokens;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && text[i] == L' ')
            ++i;
        // An empty text gives no tokens, while a text of blanks alone gives one empty token.
        if (i == n) {
            tokens.emplace_back(); // text ending in blanks
            break;
        }
        const wchar_t c = text[i];
        if (c == L'\'') {
            tokens.emplace_back(L"'");
            ++i;
            while (i < n && text[i] == L' ')
                ++i;
            if (i == n)
                tokens.emplace_back(); // text ending with an apostrophe
            continue;
        }
        if (c == L'(' || c == L')') {
            tokens.emplace_back(1, c);
            ++i;
            continue;
        }
        const std::size_t start = i;
        // Blanks and brackets between the quotation marks belong to the token; a string that is
        // never closed runs to the end of the text.
        if (c == L'"') {
            ++i;
            while (i < n && text[i] != L'"')
                ++i;
            if (i < n)
                ++i;
        }
        // Outside a string, c is neither a blank nor a bracket here, so at least one character is
        // taken and the outer loop always moves on.
        while (i < n && !endsToken(text[i]))
            ++i;
        tokens.emplace_back(text.substr(start, i - start));
    }
    return tokens;
}

LispCell lispAtom(std::wstring_view token)
{
    // A number starts with a digit, or with a minus and a digit, and holds only digits and stops
    // after that. So -5 is an integer and 5. a real, while -, +5, .5 and 1+ are symbols.
    bool number = !token.empty()
        && (isDigit(token[0]) || (token[0] == L'-' && token.size() > 1 && isDigit(token[1])));
    bool stop = false;
    for (std::size_t i = 1; number && i < token.size(); ++i) {
        if (token[i] == L'.')
            stop = true;
        else if (!isDigit(token[i]))
            number = false;
    }
    if (number) {
        if (stop)
            return LispCell::realValue(readReal(token));
        const bool negative = token[0] == L'-';
        return LispCell::integerValue(readInteger(token.substr(negative ? 1 : 0), negative));
    }
    // The size test matters for a lone quotation mark, where size() - 2 would wrap around.
    if (!token.empty() && token[0] == L'"')
        return LispCell::string(token.size() < 2 ? std::wstring_view() : token.substr(1, token.size() - 2));
    // Only ASCII letters are raised, so foo and FOO name the same symbol whatever the locale.
    std::wstring name(token);
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return LispCell::symbol(name);
}

LispCell lispReadFrom(std::span<const std::wstring>& tokens)
{
    // A list whose closing bracket has not come yet. The flag remembers an apostrophe before its
    // opening bracket, as the QUOTE form can only be built once the list is complete.
    struct OpenList {
        std::vector<LispCell> elements;
        bool quoted;
    };
    std::vector<OpenList> open;
    // Call only while tokens remain. The reference outlives the shrinking of the span because the
    // strings belong to the caller.
    auto take = [&tokens]() -> const std::wstring& {
        const std::wstring& token = tokens.front();
        tokens = tokens.subspan(1);
        return token;
    };
    for (;;) {
        LispCell value;
        // Running out of tokens counts as a closing bracket for one open list a round, so (a (b
        // reads as (A (B)).
        if (!open.empty() && (tokens.empty() || tokens.front() == L")")) {
            if (!tokens.empty())
                take();
            OpenList done = std::move(open.back());
            open.pop_back();
            value = LispCell::listValue(LispList(std::move(done.elements)));
            if (done.quoted)
                value = quoted(std::move(value));
        } else if (tokens.empty()) {
            return lispNil;
        } else {
            const std::wstring& token = take();
            if (token == L"(") {
                open.push_back({{}, false});
                continue;
            }
            if (token == L"'") {
                if (tokens.empty()) {
                    value = quoted(lispNil);
                } else {
                    const std::wstring& next = take();
                    if (next == L"(") {
                        open.push_back({{}, true});
                        continue;
                    }
                    value = quoted(lispAtom(next));
                }
            } else {
                value = lispAtom(token);
            }
        }
        // A finished value is the result when no list is open, else the next element of the
        // innermost one.
        if (open.empty())
            return value;
        open.back().elements.push_back(std::move(value));
    }
}

LispCell lispRead(std::wstring_view text)
{
    const std::vector<std::wstring> tokens = lispTokenize(text);
    std::span<const std::wstring> rest(tokens);
    return lispReadFrom(rest);
}

std::optional<std::vector<LispSourcePart>> readLispSource(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::wstring text = decodeLispSource(bytes);

    std::vector<LispSourcePart> parts;
    std::wstring pending;
    // The line of pending's first text; 0 while it holds only blanks.
    std::size_t pendingLine = 0;
    std::size_t lineNumber = 0;
    // Brackets open at this point, carried from line to line; never below zero.
    long depth = 0;
    // Blanks added straight to pending bypass this, so they cannot set the line where a form
    // begins.
    const auto append = [&](std::wstring_view piece) {
        if (pendingLine == 0 && piece.find_first_not_of(L' ') != std::wstring_view::npos)
            pendingLine = lineNumber;
        pending += piece;
    };
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        ++lineNumber;
        std::size_t lineEnd = text.find(L'\n', lineStart);
        const std::size_t next = lineEnd == std::wstring::npos ? text.size() : lineEnd + 1;
        if (lineEnd == std::wstring::npos)
            lineEnd = text.size();
        std::wstring_view line(text.data() + lineStart, lineEnd - lineStart);
        lineStart = next;
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);

        const std::size_t comment = line.find(L';');
        if (comment != std::wstring_view::npos)
            line = line.substr(0, comment);
        const std::wstring trimmed = lispTrim(line);
        const std::wstring_view rest(trimmed);
        // Stands for the line end, so the last atom of one line and the first of the next stay
        // apart.
        pending += L' ';
        if (trimmed.find_first_of(L"()") == std::wstring::npos) {
            append(rest);
            continue;
        }
        std::size_t position = 0;
        for (std::size_t i = 0; i < trimmed.size(); ++i) {
            const wchar_t c = trimmed[i];
            if (c != L'(' && c != L')')
                continue;
            // Caught before the depth changes, which keeps it from going negative.
            if (c == L')' && depth == 0) {
                append(rest.substr(position, i - position));
                parts.push_back({{}, lineNumber, LispSourceFault::ExtraClosing});
                position = i + 1;
                continue;
            }
            // Takes the text since the previous bracket along, so the apostrophe of '(a) stays in
            // front of its form.
            append(rest.substr(position, i + 1 - position));
            pending += L' ';
            depth += c == L'(' ? 1 : -1;
            if (depth == 0) {
                parts.push_back({std::move(pending), pendingLine, LispSourceFault::None});
                pending.clear();
                pendingLine = 0;
            }
            position = i + 1;
        }
        if (depth > 0 && !pending.empty()) {
            pending += L' ';
            append(rest.substr(position));
        }
    }
    if (depth > 0)
        parts.push_back({{}, pendingLine, LispSourceFault::Unclosed});
    return parts;
}

std::wstring lispTrim(std::wstring_view text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(L" \t");
    return std::wstring(text.substr(first, last + 1 - first));
}

std::vector<std::wstring> lispSplit(std::wstring_view text, std::wstring_view delimiter)
{
    std::vector<std::wstring> pieces;
    // An empty delimiter would be found at start each time without moving it, and the loop would
    // not end.
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(delimiter, start);
        if (found == std::wstring_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        // Neighbouring delimiters give an empty piece: a,,b split at a comma is a, an empty text
        // and b.
        pieces.emplace_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
}
