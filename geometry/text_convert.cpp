/*
 * Replaces substrings in place and converts text between wide strings and byte buffers of a given
 * size. wideToNarrow walks the text twice through nextCodePoint, adding up utf8Length first and
 * writing with putUtf8 second, so the two must agree on the length of each code point.
 * narrowToWide decodes nothing and widens byte by byte.
 */
#include "text_convert.h"

#include "utf8_text.h"

#include <cstddef>
#include <cstring>

std::wstring& replaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    // An empty search text is found at every position, so the loop below would never end.
    if (from.empty())
        return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::wstring::npos) {
        text.replace(pos, from.size(), to);
        // Stepping over the inserted text keeps it from being matched again; otherwise replacing a
        // with aa would never finish.
        pos += to.size();
    }
    return text;
}

namespace {

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads the code point at text[i] and advances i past it.
char32_t nextCodePoint(const wchar_t* text, std::size_t& i)
{
    const char32_t c = static_cast<char32_t>(text[i++]);
    if (isHighSurrogate(c)) {
        // c is not the terminator, so text[i] can still be read; at worst it is the terminator,
        // which is no low surrogate.
        const char32_t low = static_cast<char32_t>(text[i]);
        if (isLowSurrogate(low)) {
            ++i;
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        // i stays on the unit after the lone surrogate, so that unit is read as a character of its
        // own.
        return replacementChar;
    }
    if (isLowSurrogate(c) || c > 0x10FFFF)
        return replacementChar;
    return c;
}

int utf8Length(char32_t c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    return 4;
}

char* putUtf8(char32_t c, char* out)
{
    switch (utf8Length(c)) {
    case 1:
        *out++ = static_cast<char>(c);
        break;
    case 2:
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        break;
    // U+20AC gives E2 from its top four bits, 82 from the middle six and AC from the last six.
    case 3:
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        break;
    default:
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        break;
    }
    return out;
}

} // namespace

int wideToNarrow(const wchar_t* text, char* buffer, int bufferSize)
{
    if (buffer && bufferSize > 0)
        buffer[0] = '\0';
    if (!text || !buffer || bufferSize < 1)
        return 0;

    // Measure first so that nothing but the empty string is written when the
    // text does not fit.
    std::size_t needed = 1;
    for (std::size_t i = 0; text[i] != L'\0';)
        needed += static_cast<std::size_t>(utf8Length(nextCodePoint(text, i)));
    if (needed > static_cast<std::size_t>(bufferSize))
        return 0;

    char* out = buffer;
    for (std::size_t i = 0; text[i] != L'\0';)
        out = putUtf8(nextCodePoint(text, i), out);
    *out = '\0';
    return static_cast<int>(needed);
}

int narrowToWide(const char* text, wchar_t* buffer, int bufferSize)
{
    if (buffer && bufferSize > 0)
        buffer[0] = L'\0';
    if (!text || !buffer || bufferSize < 1)
        return -1;

    const std::size_t length = std::strlen(text);
    // Equal is already too long, as the terminator needs an element: four characters take a size
    // of 5.
    if (length >= static_cast<std::size_t>(bufferSize))
        return -1;
    // The loop includes the terminator. Without the step through unsigned char, a signed char such
    // as 0xE9 would widen to a negative value.
    for (std::size_t i = 0; i <= length; ++i)
        buffer[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return static_cast<int>(length);
}
