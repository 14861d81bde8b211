/*
 * Checks text replacement and both buffer conversions with tables, then with exact-fit, too-short,
 * zero-size and null arguments. Buffers are filled with 'x' beforehand, so a write past the result
 * shows up. The two directions are not inverses: wideToNarrow encodes UTF-8, while narrowToWide
 * turns each byte into one character. Their results differ as well: the first counts the
 * terminator and fails with 0, the second leaves it out and fails with -1.
 */
#include "text_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ReplaceAll, Cases)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* expected;
    };
    // Inserted text is not searched again: each a of "aaa" becomes "aa" once, giving six, and
    // "aaaa" with "aa" to "a" ends as "aa", not "a".
    const Case cases[] = {
        {L"a\\Pb\\P", L"\\P", L"x", L"axbx"},
        {L"aaa", L"a", L"aa", L"aaaaaa"},
        {L"abc", L"", L"x", L"abc"},
        {L"abcabc", L"abc", L"", L""},
        {L"aaaa", L"aa", L"a", L"aa"},
        {L"no match", L"zz", L"y", L"no match"},
        {L"\u00e9t\u00e9", L"\u00e9", L"e", L"ete"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        std::wstring& result = replaceAll(text, c.from, c.to);
        // The caller's own string must come back, changed in place, not a copy.
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(text, c.expected) << "replacing in " << std::string(c.text, c.text + std::wcslen(c.text));
    }
}

TEST(WideToNarrow, EncodesUtf8)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::string expected;
    };
    // The rows with 0x1F600, 0x10FFFF and 0x110000 in one unit need a wchar_t wider than 16 bits;
    // a 16-bit one would cut 0x1F600 down to 0xF600.
    const Case cases[] = {
        {"empty", L"", ""},
        {"ascii", L"LINE 0,0", "LINE 0,0"},
        {"latin", L"\u00e9", "\xC3\xA9"},
        {"euro", L"\u20ac", "\xE2\x82\xAC"},
        {"beyond the basic plane", std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
        {"surrogate pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"lone high surrogate", std::wstring{wchar_t(0xD83D), L'a'}, "\xEF\xBF\xBD" "a"},
        {"lone low surrogate", std::wstring(1, wchar_t(0xDC00)), "\xEF\xBF\xBD"},
        {"out of range", std::wstring(1, wchar_t(0x110000)), "\xEF\xBF\xBD"},
        {"last code point", std::wstring(1, wchar_t(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        const int written = wideToNarrow(c.text.c_str(), buffer, sizeof buffer);
        EXPECT_EQ(written, static_cast<int>(c.expected.size()) + 1);
        EXPECT_EQ(std::string(buffer), c.expected);
        EXPECT_EQ(buffer[written], 'x');
    }
}

TEST(WideToNarrow, NeverWritesPastTheBuffer)
{
    char storage[8];
    // "a" + U+00E9 + U+20AC needs 1 + 2 + 3 bytes and a terminator.
    const wchar_t* text = L"a\u00e9\u20ac";

    std::memset(storage, 'x', sizeof storage);
    EXPECT_EQ(wideToNarrow(text, storage, 7), 7);
    EXPECT_STREQ(storage, "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(storage[7], 'x');

    std::memset(storage, 'x', sizeof storage);
    // One byte short, the text is dropped whole instead of being cut inside a character, and only
    // the terminator is written.
    EXPECT_EQ(wideToNarrow(text, storage, 6), 0);
    EXPECT_EQ(storage[0], '\0');
    EXPECT_EQ(storage[1], 'x');

    std::memset(storage, 'x', sizeof storage);
    // With size 0 there is no room even for the terminator, so the first byte must stay as it was.
    EXPECT_EQ(wideToNarrow(text, storage, 0), 0);
    EXPECT_EQ(storage[0], 'x');
    EXPECT_EQ(wideToNarrow(text, nullptr, 8), 0);
    EXPECT_EQ(wideToNarrow(nullptr, storage, 8), 0);
    EXPECT_EQ(storage[0], '\0');
}

TEST(NarrowToWide, EachByteKeepsItsValue)
{
    struct Case {
        const char* name;
        const char* text;
        std::wstring expected;
    };
    const Case cases[] = {
        {"empty", "", L""},
        {"ascii", "ZOOM", L"ZOOM"},
        {"high byte", "\xE9", L"\u00e9"},
        {"utf-8 bytes stay separate", "\xC3\xA9", L"\u00c3\u00a9"},
        {"highest byte", "\xFF", L"\u00ff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), L'x');
        const int count = narrowToWide(c.text, buffer, 16);
        EXPECT_EQ(count, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::wstring(buffer), c.expected);
        // count leaves out the terminator at buffer[count], so the first untouched element is one
        // further on.
        EXPECT_EQ(buffer[count + 1], L'x');
    }
}

TEST(NarrowToWide, NeverWritesPastTheBuffer)
{
    wchar_t storage[6];
    std::fill(std::begin(storage), std::end(storage), L'x');
    // Four characters and the terminator fill the five elements exactly.
    EXPECT_EQ(narrowToWide("abcd", storage, 5), 4);
    EXPECT_EQ(std::wstring(storage), L"abcd");
    EXPECT_EQ(storage[5], L'x');

    std::fill(std::begin(storage), std::end(storage), L'x');
    EXPECT_EQ(narrowToWide("abcde", storage, 5), -1);
    EXPECT_EQ(storage[0], L'\0');
    EXPECT_EQ(storage[1], L'x');

    EXPECT_EQ(narrowToWide("a", storage, 0), -1);
    EXPECT_EQ(narrowToWide("a", nullptr, 4), -1);
    EXPECT_EQ(narrowToWide(nullptr, storage, 4), -1);
}

} // namespace
