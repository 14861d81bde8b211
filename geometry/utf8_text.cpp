#include "utf8_text.h"

#include <cstddef>

namespace {

void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point starting at bytes[i], advancing i past it; an invalid or
// overlong sequence costs its first byte only.
char32_t nextCodePoint(std::string_view bytes, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(bytes[i++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return replacementChar;
    }
    std::size_t at = i;
    for (int k = 0; k < more; ++k, ++at) {
        if (at >= bytes.size() || (static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80)
            return replacementChar;
        c = (c << 6) | (static_cast<unsigned char>(bytes[at]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return replacementChar;
    i = at;
    return c;
}

} // namespace

std::string utf8FromWide(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t ch : text) {
        auto c = static_cast<char32_t>(ch);
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = replacementChar;
        appendUtf8(c, bytes);
    }
    return bytes;
}

std::wstring wideFromUtf8(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
        text += static_cast<wchar_t>(nextCodePoint(bytes, i));
    return text;
}

std::filesystem::path pathFromWide(std::wstring_view text)
{
    return std::filesystem::path(utf8FromWide(text));
}

std::wstring wideFromPath(const std::filesystem::path& path)
{
    return wideFromUtf8(path.native());
}
