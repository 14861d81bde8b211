#include "number_reader.h"

#include <cctype>
#include <charconv>
#include <cwctype>
#include <limits>
#include <string>

namespace {

// The text without the blanks around it, as ASCII, its sign taken off
// (from_chars reads none itself); not ok when a character in between cannot
// be part of a number or nothing follows the sign.
struct Candidate {
    std::string digits; // the text after its sign
    bool negative = false;
    bool ok = false;
};

Candidate numberCandidate(std::wstring_view text)
{
    auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    Candidate c;
    c.negative = !text.empty() && text.front() == L'-';
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-'))
        text.remove_prefix(1);
    for (const wchar_t ch : text) {
        if (ch >= 0x80)
            return c;
        c.digits.push_back(static_cast<char>(ch));
    }
    c.ok = !c.digits.empty();
    return c;
}

} // namespace

NumberRead readNumber(std::wstring_view text)
{
    const Candidate c = numberCandidate(text);
    const char* const first = c.digits.data();
    const char* const last = first + c.digits.size();
    const bool negative = c.negative;
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (!c.ok || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.'))
        return {};
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ptr != last)
        return {};
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond double: a negative exponent reads as 0, else the largest value.
        const std::string_view read(first, static_cast<std::size_t>(last - first));
        const std::size_t e = read.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < read.size() && read[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    } else if (result.ec != std::errc()) {
        return {};
    }
    return {negative ? -value : value, true};
}

IntegerRead readInteger(std::wstring_view text)
{
    const Candidate c = numberCandidate(text);
    const char* const first = c.digits.data();
    const char* const last = first + c.digits.size();
    const bool negative = c.negative;
    if (!c.ok || !std::isdigit(static_cast<unsigned char>(*first)))
        return {};
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(first, last, magnitude);
    if (result.ptr != last)
        return {};
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1ULL
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (result.ec == std::errc::result_out_of_range || magnitude > limit)
        return {negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max(), true};
    const long long value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    return {value, true};
}
