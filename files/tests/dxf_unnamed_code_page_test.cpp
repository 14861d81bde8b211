// A file that names no code page is read as UTF-8 where all its bytes above
// ASCII are valid UTF-8, else in ANSI_1252; a named code page or a release
// that stores UTF-8 decides as it says.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_text.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A LAYER table with one layer per name (bytes as given), after the header
// pairs (none: no HEADER section at all).
std::string drawingWithLayers(const std::string& headerPairs, const std::vector<std::string>& names)
{
    std::string text;
    if (!headerPairs.empty())
        text += "0\nSECTION\n2\nHEADER\n" + headerPairs + "0\nENDSEC\n";
    text += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (const std::string& name : names)
        text += "0\nLAYER\n2\n" + name + "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    return text;
}

std::vector<std::wstring> layerNamesRead(const std::string& bytes)
{
    ScopedTempDir dir;
    const std::string path = dir.file("drawing.dxf");
    std::ofstream(path, std::ios::binary) << bytes;
    DrawingData drawing;
    EXPECT_EQ(readDxfDrawing(path, drawing, defaultDxfHost(), nullptr).status, DxfReadStatus::Ok);
    std::vector<std::wstring> names;
    for (const auto& [id, layer] : drawing.layers)
        if (layer.name != L"0")
            names.push_back(layer.name);
    return names;
}

const std::string kUtf8Size = "Gr\xC3\xB6\xC3\x9F" "e";         // "Größe" in UTF-8
const std::string kUtf8Degrees = "\xC2\xB0" "C \xE6\xB8\xA9\xE5\xBA\xA6"; // "°C 温度"
const std::string kAnsiSize = "Gr\xF6\xDF" "e";                  // "Größe" in code page 1252
const std::string kAnsiDegrees = "\xB0" "C";                     // "°C" in code page 1252

struct Row {
    const char* name;
    std::string header;
    std::vector<std::string> layers;
    std::vector<std::wstring> expected;
};

} // namespace

TEST(DxfUnnamedCodePage, TheBytesOfAFileThatNamesNoCodePageDecide)
{
    const std::string r12 = "9\n$ACADVER\n1\nAC1009\n";
    const std::vector<Row> rows = {
        {"R12 without code page, UTF-8", r12, {kUtf8Size, kUtf8Degrees}, {L"Gr\u00f6\u00dfe", L"\u00b0C \u6e29\u5ea6"}},
        {"no HEADER section, UTF-8", "", {kUtf8Size, kUtf8Degrees}, {L"Gr\u00f6\u00dfe", L"\u00b0C \u6e29\u5ea6"}},
        {"header without release, UTF-8", "9\n$INSUNITS\n70\n4\n", {kUtf8Size}, {L"Gr\u00f6\u00dfe"}},
        {"R12 without code page, ANSI", r12, {kAnsiSize, kAnsiDegrees}, {L"Gr\u00f6\u00dfe", L"\u00b0C"}},
        // One string that is no UTF-8 makes the whole file ANSI: a valid
        // UTF-8 pair in it is two ANSI characters, not one.
        {"UTF-8 then ANSI", r12, {kUtf8Size, kAnsiDegrees}, {L"Gr\u00c3\u00b6\u00c3\u0178e", L"\u00b0C"}},
        {"ANSI then UTF-8", r12, {kAnsiDegrees, kUtf8Size}, {L"\u00b0C", L"Gr\u00c3\u00b6\u00c3\u0178e"}},
        {"named ANSI_1252 wins over UTF-8 bytes", r12 + "9\n$DWGCODEPAGE\n3\nANSI_1252\n", {kUtf8Size},
         {L"Gr\u00c3\u00b6\u00c3\u0178e"}},
        {"AC1021 is UTF-8", "9\n$ACADVER\n1\nAC1021\n", {kUtf8Size}, {L"Gr\u00f6\u00dfe"}},
        {"ASCII only", r12, {"Plain"}, {L"Plain"}},
        {"escape in a UTF-8 file decoded once", r12, {kUtf8Size + "\\U+2248"}, {L"Gr\u00f6\u00dfe\u2248"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(layerNamesRead(drawingWithLayers(row.header, row.layers)), row.expected) << row.name;
}

TEST(DxfUnnamedCodePage, ValidUtf8IsTheStrictForm)
{
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
    } rows[] = {
        {"ASCII", "LINE 10 20", true},
        {"two, three and four bytes", "\xC3\xB6\xE6\xB8\xA9\xF0\x9F\x98\x80", true},
        {"a high byte after eight ASCII ones", "ABCDEFGHIJKLM\xB0", false},
        {"a sequence after eight ASCII ones", "ABCDEFGHIJKLM\xC2\xB0", true},
        {"a lone continuation byte", "\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut at the end", "ok \xE6\xB8", false},
        {"ANSI degree sign before a letter", "\xB0" "C", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(isValidUtf8(row.bytes), row.valid) << row.name;
}
