#pragma once

#include <string_view>

// Numbers in typed input, read as the C library reads them but independent
// of the locale: leading white space, an optional sign, digits with an
// optional "." and exponent; reading stops at the first character that does
// not fit. ok tells whether a number was read at all (value is 0 then).
struct NumberRead {
    double value = 0.0;
    bool ok = false;
};

NumberRead readNumber(std::wstring_view text);

struct IntegerRead {
    long long value = 0;
    bool ok = false;
};

// The leading integer the same way, without a fraction. A value beyond the
// 64-bit range is clamped to it.
IntegerRead readInteger(std::wstring_view text);
