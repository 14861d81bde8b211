// Tokens, atoms, expressions and the expression texts of source files.

#include "lisp_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Checks how Lisp text becomes cells, one layer at a time: lispTokenize cuts a text into tokens,
// lispAtom gives a token its type, lispRead builds an expression, and readLispSource splits a file
// into parts with their lines. Many expectations compare the text lispToText prints, so a change
// in the printer can fail them too. The file tests write bytes through the LispSourceFile fixture
// and read them back, and encoded() produces one text in several encodings for them.
TEST(LispReader, Tokens)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> tokens;
    };
    // Spaces separate tokens, but a tab or line feed does not, so "a\tb\nc" stays whole. A quote
    // mark is a token of its own only where a token begins: 'b gives two, a'b one. Text straight
    // after a closing double quote stays joined to the string, and trailing spaces leave one empty
    // token at the end.
    const Case cases[] = {
        {L"(setq a 'b)", {L"(", L"setq", L"a", L"'", L"b", L")"}},
        {L"\"a b\"c d", {L"\"a b\"c", L"d"}},
        {L"\"abc", {L"\"abc"}},
        {L"a\tb\nc", {L"a\tb\nc"}},
        {L"a'b", {L"a'b"}},
        {L"x  ", {L"x", L""}},
        {L"x '  ", {L"x", L"'", L""}},
        {L"\"a\\\"b", {L"\"a\\\"b"}},
        {L"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lispTokenize(c.text), c.tokens) << narrow(c.text);
}

TEST(LispReader, Atoms)
{
    struct Case {
        const wchar_t* token;
        LispCellType kind;
        const wchar_t* printed;
    };
    // A number starts with a digit or a minus and a digit, so "+5" and ".5" are symbols, and a
    // letter inside makes a symbol too, as in "1e5". A dot makes a real, and a second dot ends it:
    // "1.2.3" prints as 1.200. Integers beyond 32 bits stop at the nearest limit, so 123456789012
    // becomes 2147483647. A string's last character is dropped as its closing quote, which is why
    // an unclosed "abc keeps only ab.
    const Case cases[] = {
        {L"-5", LispCellType::Integer, L"-5"},
        {L"-5a", LispCellType::Symbol, L"-5A"},
        {L"3.25", LispCellType::Real, L"3.250"},
        {L"1.2.3", LispCellType::Real, L"1.200"},
        {L"5.", LispCellType::Real, L"5.000"},
        {L"123456789012", LispCellType::Integer, L"2147483647"},
        {L"-123456789012", LispCellType::Integer, L"-2147483648"},
        {L"1e5", LispCellType::Symbol, L"1E5"},
        {L"+5", LispCellType::Symbol, L"+5"},
        {L".5", LispCellType::Symbol, L".5"},
        {L"-", LispCellType::Symbol, L"-"},
        {L"\"abc\"", LispCellType::String, L"\"abc\""},
        {L"\"abc", LispCellType::String, L"\"ab\""},
        {L"\"", LispCellType::String, L"\"\""},
        {L"caf\x00e9", LispCellType::Symbol, L"CAF\x00e9"},
        {L"", LispCellType::Symbol, L""},
    };
    for (const Case& c : cases) {
        const LispCell cell = lispAtom(c.token);
        EXPECT_EQ(cell.kind, c.kind) << narrow(c.token);
        EXPECT_EQ(lispToText(cell), c.printed) << narrow(c.token);
    }
}

TEST(LispReader, ExpressionsKeepTheirShape)
{
    const LispCell setq = lispRead(L"(setq a 'b)");
    ASSERT_EQ(setq.kind, LispCellType::List);
    ASSERT_EQ(setq.list.size(), 3u);
    EXPECT_EQ(setq.list[0].text.view(), L"SETQ");
    // The quote mark is expanded while reading, so 'b is a single third element.
    EXPECT_EQ(lispToText(setq.list[2]), L"(QUOTE B)");

    const LispCell pair = lispRead(L"'(1 . 2)");
    ASSERT_EQ(pair.list.size(), 2u);
    // The outer list is QUOTE and its argument. The dot stays as an element, so (1 . 2) holds
    // three cells, and lispIsPair recognises that shape.
    EXPECT_EQ(pair.list[1].list.size(), 3u);
    EXPECT_TRUE(lispIsPair(pair.list[1]));

    // Only the first expression of a text is read. Odd input still gives a cell: a lone ")" is an
    // atom, a quote with nothing after it wraps an empty symbol, and missing closing parentheses
    // are supplied at the end.
    EXPECT_EQ(lispToText(lispRead(L"(princ 1) (princ 2)")), L"(PRINC 1)");
    EXPECT_EQ(lispToText(lispRead(L")")), L")");
    EXPECT_EQ(lispToText(lispRead(L"'")), L"(QUOTE )");
    EXPECT_EQ(lispToText(lispRead(L"(a (b")), L"(A (B))");

    std::vector<std::wstring> tokens = lispTokenize(L"(a) b");
    // lispReadFrom moves this span past the tokens it used, so the caller can read on from "b".
    // The span only views the vector, which must therefore stay alive and unchanged.
    std::span<const std::wstring> rest(tokens);
    EXPECT_EQ(lispToText(lispReadFrom(rest)), L"(A)");
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], L"b");
}

// Turns bytes into a real file and reads it with readLispSource. readBack() shows each part as
// line and printed form, which suits tables of cases; texts() gives the raw text, for checks on
// single characters. write() reuses one file name, so each call replaces the previous case.
class LispSourceFile : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& bytes)
    {
        const std::filesystem::path path = std::filesystem::path(folder.path()) / "source.lsp";
        // Binary mode keeps line ends and byte-order marks exactly as given. The stream is a
        // temporary, closed at the end of the statement, so the file is complete before it is
        // read.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Each part as its line and what it reads as, or its fault.
    std::vector<std::wstring> readBack(const std::string& bytes)
    {
        std::vector<std::wstring> printed;
        const auto parts = readLispSource(write(bytes));
        // No expected list holds this word, so a file that cannot be read fails its case visibly.
        if (!parts)
            return {L"unreadable"};
        for (const LispSourcePart& part : *parts) {
            const std::wstring line = std::to_wstring(part.line) + L' ';
            switch (part.fault) {
            case LispSourceFault::None:
                printed.push_back(line + lispToText(lispRead(part.text)));
                break;
            case LispSourceFault::ExtraClosing:
                printed.push_back(line + L"extra )");
                break;
            case LispSourceFault::Unclosed:
                printed.push_back(line + L"unclosed");
                break;
            }
        }
        return printed;
    }
    std::vector<std::wstring> texts(const std::string& bytes)
    {
        std::vector<std::wstring> result;
        const auto parts = readLispSource(write(bytes));
        // An unreadable file gives an empty list, which the callers' size assertions catch before
        // they index it.
        for (std::size_t i = 0; parts && i < parts->size(); ++i)
            result.push_back((*parts)[i].text);
        return result;
    }
    ScopedTempDir folder;
};

TEST_F(LispSourceFile, SplitsIntoTopLevelExpressionsWithTheirLines)
{
    struct Case {
        std::string file;
        std::vector<std::wstring> parts;
    };
    // A part carries the line it begins on, so two on one line share a number. A semicolon starts
    // a comment even inside a string: "a;b" is cut after the a, and the string runs on into the
    // next line. A symbol outside parentheses does not end a part, so X followed by (princ) gives
    // one part that reads as X.
    const Case cases[] = {
        {"(setq a\n5\n)\n", {L"1 (SETQ A 5)"}},
        {"(setq x (list 1\n2))", {L"1 (SETQ X (LIST 1 2))"}},
        {"(setq a 1) (setq b 2)\r\n(setq c 3)\r\n", {L"1 (SETQ A 1)", L"1 (SETQ B 2)", L"2 (SETQ C 3)"}},
        {"; only a comment\n\n  (princ 1)\n", {L"3 (PRINC 1)"}},
        {"(princ \"a;b\")\n)\n", {L"1 (PRINC \"a )\")"}},
        {"X\n(princ)\n", {L"1 X"}},
        {"", {}},
        // A ")" that closes nothing is dropped; what follows reads as it stands.
        {"(car 1))\n(defun f () 42)\n", {L"1 (CAR 1)", L"1 extra )", L"2 (DEFUN F () 42)"}},
        {")\n\n(setq a 1)", {L"1 extra )", L"3 (SETQ A 1)"}},
        {"(a))) (b)", {L"1 (A)", L"1 extra )", L"1 extra )", L"1 (B)"}},
        // A form open at the end takes in the rest and is dropped.
        {"(defun f ()\n  ; body\n  1)\n(f", {L"1 (DEFUN F () 1)", L"4 unclosed"}},
        {"(setq a 1)\n\n(defun g (\n(setq b 2)\n", {L"1 (SETQ A 1)", L"3 unclosed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readBack(c.file), c.parts) << c.file;
}

TEST_F(LispSourceFile, ReadsUtf8AndFallsBackToBytes)
{
    const auto utf8 = texts("(princ \"\xC3\xA9\xE4\xB8\xAD\")");
    ASSERT_EQ(utf8.size(), 1u);
    // C3 A9 decodes to U+00E9 and E4 B8 AD to U+4E2D, so five bytes must come back as two
    // characters.
    EXPECT_NE(utf8[0].find(L"\"\x00e9\x4e2d\""), std::wstring::npos);

    EXPECT_EQ(readBack("\xEF\xBB\xBF(setq a 1)\n"), std::vector<std::wstring>{L"1 (SETQ A 1)"});

    // In UTF-8, E9 opens a sequence of three bytes, and the "t" after it cannot continue one. The
    // file is therefore taken as one character per byte, where E9 is U+00E9.
    const auto latin = texts("(princ \"\xE9t\xE9\")");
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_NE(latin[0].find(L"\"\x00e9t\x00e9\""), std::wstring::npos);

    EXPECT_FALSE(readLispSource(std::filesystem::path(folder.path()) / "missing.lsp"));
}

// The bytes of a text in one encoding, with its byte-order mark where it
// has one.
std::string encoded(const std::wstring& text, const std::string& encoding)
{
    std::string bytes;
    if (encoding == "latin-1") {
        // Right only for characters up to 0xFF; the text passed with this encoding goes no higher
        // than U+00E9.
        for (wchar_t c : text)
            bytes += static_cast<char>(c);
        return bytes;
    }
    if (encoding == "utf-16le" || encoding == "utf-16be") {
        const bool big = encoding == "utf-16be";
        bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        // Writes one 16-bit unit in the chosen byte order: U+00E9 becomes E9 00 in little-endian
        // and 00 E9 in big-endian.
        const auto unit = [&](char32_t u) {
            const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            bytes += big ? hi : lo;
            bytes += big ? lo : hi;
        };
        for (wchar_t c : text) {
            const auto code = static_cast<char32_t>(c);
            if (code >= 0x10000) {
                // U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, give D83D and its lower
                // ten, 0x200, give DE00. Where wchar_t has 16 bits the text already holds such
                // pairs, and they pass through the other branch.
                unit(0xD800 + ((code - 0x10000) >> 10));
                unit(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                unit(code);
            }
        }
        return bytes;
    }
    // Plain "utf-8" takes the same path without the mark, so the two differ in these three bytes
    // alone.
    if (encoding == "utf-8 bom")
        bytes = "\xEF\xBB\xBF";
    for (wchar_t c : text) {
        const auto code = static_cast<char32_t>(c);
        if (code < 0x80) {
            bytes += static_cast<char>(code);
        } else if (code < 0x800) {
            // U+00E9 splits into 3 and 0x29, giving C3 A9.
            bytes += static_cast<char>(0xC0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += static_cast<char>(0xE0 | (code >> 12));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (code >> 18));
            bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return bytes;
}

// Every encoding with every line end reads as the same three expressions on
// their own lines: no byte-order mark read as a symbol, no comment running on
// past a CR.
TEST_F(LispSourceFile, ReadsEveryEncodingWithAnyLineEnd)
{
    const std::vector<std::wstring> expected{L"1 (SETQ A 1)", L"2 (SETQ B \"\x00e9t\x00e9\")", L"3 (DEFUN F () 42)"};
    for (const char* encoding : {"utf-8", "utf-8 bom", "utf-16le", "utf-16be", "latin-1"}) {
        for (const wchar_t* end : {L"\n", L"\r\n", L"\r"}) {
            // The accented letters are what sets the encodings apart: with ASCII alone, UTF-8 and
            // Latin-1 would give the same bytes, and the fallback would go untested.
            const std::wstring source = std::wstring(L"(setq a 1) ; one") + end + L"(setq b \"\x00e9t\x00e9\")" + end +
                                        L"(defun f () 42)" + end;
            EXPECT_EQ(readBack(encoded(source, encoding)), expected)
                << encoding << " " << testing::PrintToString(std::wstring(end));
        }
    }
    // Beyond the 16-bit plane, UTF-16 gives the character its surrogates make.
    for (const char* encoding : {"utf-16le", "utf-16be"}) {
        const auto parts = texts(encoded(L"(princ \"\U0001F600\x4e2d\")", encoding));
        // Asserted before parts[0] is used, since an empty list would make that access invalid.
        ASSERT_EQ(parts.size(), 1u) << encoding;
        EXPECT_NE(parts[0].find(L"\"\U0001F600\x4e2d\""), std::wstring::npos) << encoding;
    }
}

TEST(LispText, TrimAndSplit)
{
    EXPECT_EQ(lispTrim(L" \t a b \t"), L"a b");
    EXPECT_EQ(lispTrim(L" \t "), L"");
    using Pieces = std::vector<std::wstring>;
    EXPECT_EQ(lispSplit(L"2.0.5", L"."), (Pieces{L"2", L"0", L"5"}));
    EXPECT_EQ(lispSplit(L"abc", L"."), (Pieces{L"abc"}));
    // Empty pieces are kept, so the result has one piece more than there are separators, and an
    // empty text still gives one. An empty separator splits nothing.
    EXPECT_EQ(lispSplit(L"a,,b", L","), (Pieces{L"a", L"", L"b"}));
    EXPECT_EQ(lispSplit(L"", L","), (Pieces{L""}));
    EXPECT_EQ(lispSplit(L"a,b", L""), (Pieces{L"a,b"}));
}

} // namespace
