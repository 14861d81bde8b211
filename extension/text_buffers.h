#pragma once

#include <cstddef>
#include <string>

// Copies text into a caller's buffer of size wide characters, cut to fit,
// always zero-terminated. A null buffer or a size of 0 is left alone.
void copyToBuffer(wchar_t* buffer, std::size_t size, const std::wstring& text);
// The text at a pointer; empty for null.
std::wstring textOf(const wchar_t* text);
