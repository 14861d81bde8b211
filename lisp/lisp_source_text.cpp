/*
 * Decodes the bytes of a source file to wide characters, one for each code point, then reduces its
 * line ends to LF. A byte-order mark selects UTF-16; anything else is tried as strict UTF-8, and
 * one bad sequence makes the whole text be read again, a character for each byte. No content is
 * refused, so a caller has no decoding error to handle.
 */
#include "lisp_source_text.h"

namespace {

// Decodes bytes as UTF-8; false when they are not valid UTF-8.
bool decodeUtf8(const std::string& bytes, std::wstring& text)
{
    // A failed decode leaves the part read so far in text; decodeBytes overwrites it.
    text.clear();
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t value = 0;
        // The lowest value that needs this many bytes. Anything below it is an overlong form, such
        // as C1 BF for 7F, and is not valid UTF-8.
        char32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each further byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC.
            value = (value << 6) | (next & 0x3F);
        }
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        text += static_cast<wchar_t>(value);
        i += length;
    }
    return true;
}

// The 16-bit units after the byte-order mark, pairs of surrogates joined. A
// lone surrogate or an odd last byte becomes U+FFFD: the rest still reads.
std::wstring decodeUtf16(const std::string& bytes, bool bigEndian)
{
    std::wstring text;
    text.reserve(bytes.size() / 2);
    const auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // A pair needs two more bytes after this unit, which the size test ensures before they are
        // read.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hexadecimal.
                text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        text += unit >= 0xD800 && unit <= 0xDFFF ? L'\xFFFD' : static_cast<wchar_t>(unit);
    }
    if (i < bytes.size())
        text += L'\xFFFD';
    return text;
}

std::wstring decodeBytes(const std::string& bytes)
{
    // Neither FF nor FE occurs in valid UTF-8, so testing for these marks first takes nothing from
    // it.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return decodeUtf16(bytes, false);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return decodeUtf16(bytes, true);
    std::wstring text;
    if (decodeUtf8(bytes, text)) {
        if (text.starts_with(L'\xFEFF'))
            text.erase(0, 1); // a byte-order mark is no part of the source
        return text;
    }
    text.assign(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    return text;
}

} // namespace

std::wstring decodeLispSource(const std::string& bytes)
{
    const std::wstring decoded = decodeBytes(bytes);
    std::wstring text;
    text.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // The CR of a CR LF is dropped and its LF copied on the next round; a CR on its own turns
        // into an LF. So CR CR LF makes two line ends.
        if (decoded[i] != L'\r')
            text += decoded[i];
        else if (i + 1 == decoded.size() || decoded[i + 1] != L'\n')
            text += L'\n';
    }
    return text;
}
