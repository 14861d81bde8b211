/*
 * Checks the conversion between the bytes of a DXF value and wide text, in both directions. A
 * decoder is first told its encoding, by code page name or as UTF-8, and then turns bytes into
 * text, resolving \U+XXXX escapes too. The encoder takes no encoding and writes code page 1250, so
 * its output is read back with a decoder set to ANSI_1250.
 */
#include "dxf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DxfText, DecodesTheCodePageOfTheFile)
{
    struct Case {
        const char* codePage;
        std::string bytes;
        std::wstring text;
        bool known;
    };
    // Names match in either case. An unknown or empty name returns false, yet decoding still
    // works: \xE9 gives é. Literals are split after \xC8 because a hex escape would swallow the
    // following a.
    const std::vector<Case> cases = {
        {"ANSI_1252", "Z\xFCrich", L"Z\u00fcrich", true},
        {"ansi_1252", "\x80", L"\u20ac", true},
        {"ANSI_1250", "\xC8" "a\xE8" "ak", L"\u010ca\u010dak", true},
        {"ANSI_1251", "\xC0\xE1", L"\u0410\u0431", true},
        {"dos850", "\x81", L"\u00fc", true},
        {"MAC-ROMAN", "\x8A", L"\u00e4", true},
        {"ANSI_932", "\x93\xFA\x96\x7B", L"\u65e5\u672c", true},
        {"UNDEFINED", "Z\xFCrich", L"Z\u00fcrich", false},
        {"", "\xE9", L"\u00e9", false},
    };
    for (const Case& c : cases) {
        DxfTextDecoder decoder;
        EXPECT_EQ(decoder.setCodePage(c.codePage), c.known) << c.codePage;
        EXPECT_EQ(decoder.decode(c.bytes), c.text) << c.codePage;
    }
}

TEST(DxfText, BrokenBytesBecomeReplacementCharacters)
{
    DxfTextDecoder utf8;
    utf8.setUtf8(true);
    EXPECT_EQ(utf8.decode("Z\xC3\xBCrich"), L"Z\u00fcrich");
    EXPECT_EQ(utf8.decode("a\xFC" "b"), L"a\ufffdb");
    // A sequence cut short gives one replacement for each of its bytes, here two, while the lone
    // lead byte in ANSI_932 below gives one.
    EXPECT_EQ(utf8.decode("a\xE2\x89"), L"a\ufffd\ufffd");
    EXPECT_EQ(utf8.decode("\xF0\x9F\x98\x80"), L"\U0001F600");

    DxfTextDecoder japanese;
    ASSERT_TRUE(japanese.setCodePage("ANSI_932"));
    EXPECT_EQ(japanese.decode("a\x93"), L"a\ufffd");
}

TEST(DxfText, DecodesUnicodeEscapesInEveryEncoding)
{
    DxfTextDecoder ansi;
    EXPECT_EQ(ansi.decode("\\U+2248 1"), L"\u2248 1");
    DxfTextDecoder utf8;
    utf8.setUtf8(true);
    EXPECT_EQ(utf8.decode("x\\U+00e9\\U+00E9"), L"x\u00e9\u00e9");

    struct Case {
        std::wstring in;
        std::wstring out;
    };
    for (const Case& c : std::vector<Case>{{L"\\U+D83D\\U+DE00", L"\U0001F600"},
                                           {L"\\U+12G4", L"\\U+12G4"},
                                           {L"end \\U+12", L"end \\U+12"},
                                           {L"\\u+2248", L"\\u+2248"},
                                           {L"\\U+DE00", L"\ufffd"},
                                           {L"\\\\U+2248", L"\\\u2248"}}) {
        std::wstring text = c.in;
        decodeUnicodeEscapes(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(DxfText, VersionsFromAC1021OnAreUtf8)
{
    // The leading blank in the last one must not hide the version.
    for (const char* v : {"AC1021", "AC1024", "AC1032", " AC1027"})
        EXPECT_TRUE(dxfVersionUsesUtf8(v)) << v;
    for (const char* v : {"AC1018", "AC1015", "AC1009", "AC2.10", "", "ACXXXX"})
        EXPECT_FALSE(dxfVersionUsesUtf8(v)) << v;
}

TEST(DxfText, EncodesCodePage1250WithEscapesAndReadsBackTheSameText)
{
    std::string out;
    // U+1F600 lies above U+FFFF, so it takes two escapes, D83D and DE00.
    encodeDxfText(L"Z\u00fcrich \u010ca\u010dak \u2248 \U0001F600", out);
    EXPECT_EQ(out, "Z\xFCrich \xC8" "a\xE8" "ak \\U+2248 \\U+D83D\\U+DE00");
    // A line break would split the value across lines of the file.
    out.clear();
    encodeDxfText(L"a\r\nb\nc\r", out);
    EXPECT_EQ(out, "a\\U+000D\\U+000Ab\\U+000Ac\\U+000D");

    DxfTextDecoder reader;
    ASSERT_TRUE(reader.setCodePage("ANSI_1250"));
    // Code page 1250 lacks æ, ø and å, so these survive only through escapes.
    for (const std::wstring& text : {std::wstring(L"Plan \u00a7 3"), std::wstring(L"\u0141\u00f3d\u017a"),
                                     std::wstring(L"\u00e6\u00f8\u00e5 \u20ac \u2248 \u65e5"),
                                     std::wstring(L"Ground\r\nfloor\n")}) {
        std::string bytes;
        encodeDxfText(text, bytes);
        EXPECT_EQ(reader.decode(bytes), text);
    }
}
