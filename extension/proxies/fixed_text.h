#pragma once

#include <cstddef>
#include <cwchar>
#include <string>

// Copies text into a fixed array, cut so that the terminating zero fits.
template <std::size_t N>
void copyToFixed(wchar_t (&target)[N], const std::wstring& text)
{
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(target, n);
    target[n] = L'\0';
}

// Text copies cut to a given length (at most N - 1).
template <std::size_t N>
void copyToFixed(wchar_t (&target)[N], const std::wstring& text, std::size_t maxLength)
{
    copyToFixed(target, maxLength < text.size() ? text.substr(0, maxLength) : text);
}

// A module-written array read up to its zero, or to its end without one.
template <std::size_t N>
std::wstring readFixed(const wchar_t (&source)[N])
{
    return std::wstring(source, wcsnlen(source, N));
}

// A caller's zero-terminated text; empty for null.
inline std::wstring readText(const wchar_t* text)
{
    return text != nullptr ? std::wstring(text) : std::wstring();
}
