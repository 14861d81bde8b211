/*
 * Bridges std::wstring and raw wide-character pointers, checking for null.
 */
#include "text_buffers.h"

#include <algorithm>

void copyToBuffer(wchar_t* buffer, std::size_t size, const std::wstring& text)
{
    if (!buffer || size == 0)
        return;
    // One place is kept for the terminator: size 4 takes 3 characters.
    const std::size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = L'\0';
}

std::wstring textOf(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring();
}
