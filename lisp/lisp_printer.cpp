/*
 * Turns cells into the text a user reads. One switch chooses the form of each value that is not a
 * list; a list is walked with an explicit stack, and its plain elements go through the same
 * switch. Numbers are formatted without the locale. Entity names and selection sets hold their
 * number as text, which is parsed back here and printed in hexadecimal, with the global base added
 * for entity names alone.
 */
#include "lisp_printer.h"

#include "lisp_eval.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

std::int32_t entityNameBase = 0;

namespace {

void appendNarrow(std::wstring& out, std::string_view text)
{
    for (char c : text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

void appendHex(std::wstring& out, std::uint32_t value)
{
    // 32 bits need at most eight hexadecimal digits, so the result needs no error check. to_chars
    // writes no terminator, hence the length taken from result.ptr.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    appendNarrow(out, std::string_view(buffer, result.ptr - buffer));
}

void appendAtom(std::wstring& out, const LispCell& cell)
{
    switch (cell.kind) {
    case LispCellType::Integer:
        out += lispIntegerText(cell.integer);
        break;
    case LispCellType::Real:
        out += lispRealText(cell.real);
        break;
    case LispCellType::String:
        out += L'"';
        out += cell.text.view();
        out += L'"';
        break;
    case LispCellType::Proc:
        out += L"<Proc>";
        break;
    case LispCellType::EntityName: {
        const auto id = static_cast<std::uint32_t>(lispLeadingInteger(cell.text.view()));
        out += L"<Entity name: ";
        // The sum is unsigned, so it wraps past 32 bits where a signed one would be undefined.
        // With a base of 256, the text "10" prints as 10a.
        appendHex(out, id + static_cast<std::uint32_t>(entityNameBase));
        out += L'>';
        break;
    }
    case LispCellType::SelectionSet:
        out += L"<Selection set: ";
        appendHex(out, static_cast<std::uint32_t>(lispLeadingInteger(cell.text.view())));
        out += L'>';
        break;
    case LispCellType::Symbol:
    case LispCellType::Lambda:
    // lispToText takes lists apart before it calls here, so it never passes one in.
    case LispCellType::List:
        out += cell.text.view();
        break;
    }
}

} // namespace

std::wstring lispIntegerText(std::int32_t value)
{
    return std::to_wstring(value);
}

std::wstring lispRealText(double value, int decimals)
{
    std::wstring out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? L"-nan" : L"nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? L"-inf" : L"inf";
    } else {
        // Exact decimal expansion, rounded as printf rounds: 1e300 needs 305 characters.
        std::vector<char> buffer(std::numeric_limits<double>::max_exponent10 + 32 + std::max(decimals, 0));
        auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
        appendNarrow(out, std::string_view(buffer.data(), result.ptr - buffer.data()));
    }
    return out;
}

std::int32_t lispLeadingInteger(std::wstring_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    std::int64_t value = 0;
    // Capping each step at 4294967296 keeps a long run of digits from overflowing 64 bits. The cap
    // lies outside the 32-bit range with either sign, so the limits below still catch it.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - L'0'), std::int64_t(1) << 32);
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::wstring lispToText(const LispCell& cell)
{
    std::wstring out;
    if (cell.kind != LispCellType::List) {
        appendAtom(out, cell);
        return out;
    }
    struct Frame {
        LispList::Iterator next;
        bool first;
    };
    std::vector<Frame> frames{{cell.list.begin(), true}};
    out += L'(';
    while (!frames.empty()) {
        lispStepCheck();
        Frame& frame = frames.back();
        // A default-built iterator marks the end of a list; an empty list is there at once and
        // prints as ().
        if (frame.next == LispList::Iterator()) {
            out += L')';
            frames.pop_back();
            continue;
        }
        if (!frame.first)
            out += L' ';
        frame.first = false;
        // The iterator moves on before a nested list is pushed, because push_back may move the
        // frames and leave the reference dangling. Once the nested list is done, its parent goes
        // on from the next element.
        const LispCell& element = *frame.next++;
        if (element.kind == LispCellType::List) {
            out += L'(';
            frames.push_back({element.list.begin(), true});
        } else {
            appendAtom(out, element);
        }
    }
    return out;
}

std::wstring lispPointText(const LispCell& cell)
{
    if (cell.kind != LispCellType::List || (cell.list.size() != 2 && cell.list.size() != 3))
        return L"nil";
    std::wstring out;
    for (std::size_t i = 0; i < cell.list.size(); ++i) {
        if (i > 0)
            out += L',';
        // Elements print as they do anywhere else, so the reals 1 and 2.5 give 1.000,2.500.
        out += lispToText(cell.list[i]);
    }
    return out;
}

std::wstring lispCellText(const LispCell& cell)
{
    return cell.text.str();
}
