#pragma once

// Whether the program's version text is new enough for the module: it holds
// a "." and its first piece, read as the C library reads a decimal integer
// (leading blanks and a sign taken, stopping at the first non-digit, 0 when
// there is none), is above 1.

#include <cwchar>
#include <string>
#include <string_view>

inline bool programVersionAccepted(std::wstring_view version)
{
    const std::size_t dot = version.find(L'.');
    if (dot == std::wstring_view::npos)
        return false;
    const std::wstring major(version.substr(0, dot));
    return std::wcstol(major.c_str(), nullptr, 10) > 1;
}
