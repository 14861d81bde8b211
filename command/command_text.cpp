/*
 * Upper-cases text character by character, so its length never changes, and formats one double
 * through a fixed buffer.
 */
#include "command_text.h"

#include <cstdio>
#include <cwctype>

std::wstring upperCased(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

std::wstring formatted(const wchar_t* format, double value)
{
    wchar_t buffer[128];
    std::swprintf(buffer, 128, format, value);
    return buffer;
}
