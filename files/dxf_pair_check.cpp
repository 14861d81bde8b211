/*
 * Decides whether a group code and its value text may go into a DXF file as a pair. The check
 * first refuses text with a line break, then sorts the code into a value type by its range and
 * tests the text against that type's syntax. Whole numbers go on to a bit width for the code and a
 * range test; both are public, since dxfReadPair applies the same rule to what it reads. Nothing
 * here keeps state, so the functions can be called in any order.
 */
#include "dxf_pair_check.h"

#include <cstdint>
#include <cwctype>
#include <limits>
#include <string>

namespace {

enum class ValueType { None, Text, Real, Integer, Handle, Binary };

// The value type of each group code; None for codes no file holds.
ValueType typeOf(int code)
{
    const auto in = [code](int first, int last) { return code >= first && code <= last; };
    if (in(1, 9) || code == 100 || code == 101 || code == 102 || in(300, 309) || in(410, 419) ||
        in(430, 439) || in(470, 479) || code == 999 || in(1000, 1003) || in(1005, 1009))
        return code == 1005 ? ValueType::Handle : ValueType::Text;
    if (code == 1004 || in(310, 319))
        return ValueType::Binary;
    if (code == 105 || in(320, 369) || in(390, 399) || in(480, 481))
        return ValueType::Handle;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueType::Real;
    if (in(60, 79) || in(90, 99) || in(160, 179) || in(270, 299) || in(370, 389) || in(400, 409) ||
        in(420, 429) || in(440, 459) || in(1060, 1071))
        return ValueType::Integer;
    // Code 0 ends up here too, so dxfPairWritable refuses it.
    return ValueType::None;
}

std::wstring_view trimmed(std::wstring_view value)
{
    while (!value.empty() && value.front() == L' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == L' ')
        value.remove_suffix(1);
    return value;
}

bool isDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

bool isInteger(int code, std::wstring_view value)
{
    std::string narrow;
    for (const wchar_t ch : value) {
        // Tested before the cast, which keeps only the low byte: U+0131 would turn into 0x31, the
        // digit 1, and pass.
        if (ch < 0 || ch > 0x7f)
            return false;
        narrow += static_cast<char>(ch);
    }
    return dxfWholeNumberFits(narrow, dxfIntegerBits(code));
}

// Decimal text as "%g" and C's strtod read it: digits with an optional
// point, and an optional exponent.
bool isReal(std::wstring_view value)
{
    value = trimmed(value);
    std::size_t i = 0;
    if (i < value.size() && (value[i] == L'-' || value[i] == L'+'))
        ++i;
    std::size_t digits = 0;
    while (i < value.size() && isDigit(value[i]))
        ++i, ++digits;
    if (i < value.size() && value[i] == L'.') {
        ++i;
        while (i < value.size() && isDigit(value[i]))
            ++i, ++digits;
    }
    // ".5" and "5." hold a digit and pass; "." and "-" hold none.
    if (digits == 0)
        return false;
    if (i < value.size() && (value[i] == L'e' || value[i] == L'E')) {
        ++i;
        if (i < value.size() && (value[i] == L'-' || value[i] == L'+'))
            ++i;
        if (i >= value.size() || !isDigit(value[i]))
            return false;
        while (i < value.size() && isDigit(value[i]))
            ++i;
    }
    return i == value.size();
}

bool isHex(std::wstring_view value, bool evenLength)
{
    value = trimmed(value);
    // Binary data takes two hexadecimal digits a byte, so "ABC" passes as a handle but not as
    // binary.
    if (value.empty() || (evenLength && value.size() % 2 != 0))
        return false;
    for (const wchar_t ch : value)
        if (!std::iswxdigit(static_cast<std::wint_t>(ch)))
            return false;
    return true;
}

} // namespace

bool dxfPairWritable(int code, std::wstring_view value)
{
    // The rest of a split value would be read as the next group code.
    if (value.find_first_of(L"\r\n") != std::wstring_view::npos)
        return false;
    switch (typeOf(code)) {
    case ValueType::None: return false;
    case ValueType::Text: return true;
    case ValueType::Real: return isReal(value);
    case ValueType::Integer: return isInteger(code, value);
    case ValueType::Handle: return isHex(value, false);
    case ValueType::Binary: return isHex(value, true);
    }
    return false;
}

int dxfIntegerBits(int code)
{
    const auto in = [code](int first, int last) { return code >= first && code <= last; };
    if (in(280, 299))
        return 8;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
        return 32;
    if (in(160, 169))
        return 64;
    // Also the answer for codes that are no integer group; callers ask typeOf or dxfIsIntegerGroup
    // first.
    return 16;
}

bool dxfWholeNumberFits(std::string_view value, int bits)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    std::size_t i = 0;
    while (i < value.size() && blank(value[i]))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    // Past every limit below, so that a longer number stays out of range.
    constexpr std::uint64_t kPast = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    const std::size_t digits = i;
    // Sticks at kPast instead of wrapping round, so a number of thirty digits cannot come back as
    // a small one that fits.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        magnitude = magnitude > (kPast - 9) / 10 ? kPast : magnitude * 10 + static_cast<unsigned>(value[i] - '0');
    if (i == digits)
        return false;
    while (i < value.size() && blank(value[i]))
        ++i;
    if (i != value.size())
        return false;
    // For 16 bits this is 32768, so -32768 to 65535 pass; for 32 bits it is 2147483648, so
    // -2147483648 to 2147483647 pass.
    const std::uint64_t signedLimit = std::uint64_t{1} << (bits - 1);
    if (negative)
        return magnitude <= signedLimit;
    return magnitude <= (bits <= 16 ? 2 * signedLimit - 1 : signedLimit - 1);
}
