#pragma once

#include <string>

// Text pieces the commands share.

// The text with every character upper-cased as towupper does it.
std::wstring upperCased(std::wstring text);

// The format (swprintf, one double) filled in; at most 127 characters.
std::wstring formatted(const wchar_t* format, double value);
