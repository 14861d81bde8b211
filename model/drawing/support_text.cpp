/*
 * Reads blanks and numbers the same way whatever the locale.
 */
#include "support_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

bool isSupportBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

double leadingNumber(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSupportBlank(text[i]))
        ++i;
    // from_chars takes a minus sign only.
    if (i + 1 < text.size() && text[i] == L'+' && text[i + 1] != L'-')
        ++i;
    // A non-ASCII character ends the number, as narrowing could turn it into a digit. Text after
    // the number is ignored: "0.5abc" gives 0.5.
    std::string narrow;
    for (; i < text.size() && text[i] < 0x80; ++i)
        narrow.push_back(char(text[i]));
    double value = 0.0;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // from_chars also accepts "inf" and "nan", hence the finite test.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}
