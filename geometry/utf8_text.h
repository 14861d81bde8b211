#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// UTF-8 text, as file names are on this system whatever the C locale says.
// std::filesystem converts wide text through the locale and throws where it
// cannot (LANG unset, a name with "ü"); these conversions never throw.

// What a code that cannot be encoded or decoded becomes.
inline constexpr char32_t replacementChar = 0xFFFD;

// Surrogate codes and values beyond U+10FFFF become U+FFFD.
std::string utf8FromWide(std::wstring_view text);

// A byte that starts no valid sequence becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view bytes);

// The path whose bytes are the UTF-8 of the wide text.
std::filesystem::path pathFromWide(std::wstring_view text);

// The path's bytes read as UTF-8.
std::wstring wideFromPath(const std::filesystem::path& path);
