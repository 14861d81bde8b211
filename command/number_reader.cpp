/*
 * Reads a double or a 64-bit integer from the start of a wide string. Both readers copy the
 * leading ASCII run to a narrow string, take the sign themselves and leave the digits to
 * std::from_chars, which ignores the locale. Values out of range are clamped and still count as
 * read.
 */
#include "number_reader.h"

#include <cctype>
#include <charconv>
#include <cwctype>
#include <limits>
#include <string>

namespace {

// The ASCII characters a number can be made of, from the first non-blank on.
std::string numberCandidate(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    std::string out;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= 0x80)
            break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

} // namespace

NumberRead readNumber(std::wstring_view text)
{
    const std::string s = numberCandidate(text);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    bool negative = false;
    // std::from_chars accepts no plus sign, so the sign is taken off here. A second sign then
    // fails the digit test, and "+-5" is not a number.
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.'))
        return {};
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond double: a negative exponent reads as 0, else the largest value.
        const std::string_view read(first, static_cast<std::size_t>(result.ptr - first));
        const std::size_t e = read.find_first_of("eE");
        // The exponent's sign tells the two cases apart: "1e-400" becomes 0, "1e400" the largest
        // double.
        const bool tiny = e != std::string_view::npos && e + 1 < read.size() && read[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    } else if (result.ec != std::errc()) {
        return {};
    }
    return {negative ? -value : value, true};
}

IntegerRead readInteger(std::wstring_view text)
{
    const std::string s = numberCandidate(text);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    if (first == last || !std::isdigit(static_cast<unsigned char>(*first)))
        return {};
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(first, last, magnitude);
    // The negative side reaches one further: 9223372036854775808 is allowed after a minus, but
    // only 9223372036854775807 without one.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1ULL
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // The error code has to be tested as well, because std::from_chars leaves magnitude at 0 when
    // the digits overflow it.
    if (result.ec == std::errc::result_out_of_range || magnitude > limit)
        return {negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max(), true};
    // Negated while unsigned, since the largest negative magnitude does not fit a long long.
    const long long value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    return {value, true};
}
