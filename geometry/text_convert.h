#pragma once

#include <string>

// Replaces every occurrence of from by to, scanning on after each inserted
// text, so "a" -> "aa" terminates. An empty from leaves text unchanged.
std::wstring& replaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to);

// Converts zero-terminated wide text to UTF-8 in buffer (bufferSize bytes).
// Returns the bytes written including the terminator, or 0 when text is null
// or the result does not fit (buffer then holds an empty string when it has
// room for one). A UTF-16 surrogate pair becomes one code point; lone
// surrogates and values beyond U+10FFFF become U+FFFD.
int wideToNarrow(const wchar_t* text, char* buffer, int bufferSize);

// Widens each byte to the code point of the same value (0..255): not the
// inverse of wideToNarrow. Returns the wide characters written without the
// terminator, or -1 when text is null or the result and its terminator do
// not fit in bufferSize wide characters (buffer then holds an empty string
// when it has room for one).
int narrowToWide(const char* text, wchar_t* buffer, int bufferSize);
