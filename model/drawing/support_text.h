#pragma once

#include <string_view>

// Text helpers that the support-file readers (linetypes, hatch patterns)
// share.

// Space, tab, carriage return, line feed, vertical tab or form feed.
bool isSupportBlank(wchar_t c);

// The leading decimal number of a field after blanks, read locale-free; a
// single leading "+" is allowed. 0 when there is none or it is not finite,
// so no table ever carries an infinity or a NaN.
double leadingNumber(std::wstring_view text);
