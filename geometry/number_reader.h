#pragma once

#include <string_view>

// Numbers in typed input, read whole and independent of the locale: blanks
// around one decimal number (an optional sign, digits with an optional "."
// and exponent). Anything else in the text makes it no number, so "45x",
// "1,5" or "37d30'0\"" are never taken by their leading digits. ok tells
// whether the text was a number (value is 0 when not).
struct NumberRead {
    double value = 0.0;
    bool ok = false;
};

NumberRead readNumber(std::wstring_view text);

struct IntegerRead {
    long long value = 0;
    bool ok = false;
};

// A whole number the same way, without a fraction or exponent. A value
// beyond the 64-bit range is clamped to it.
IntegerRead readInteger(std::wstring_view text);
