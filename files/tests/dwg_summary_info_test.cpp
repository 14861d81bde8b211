// An R2004 DWG keeps its drawing properties in a section of its own: the
// section's decoder over byte strings, a damaged section named after the
// open, and the properties back in a save's DWGPROPS as ezdxf reads it.

#include "dwg/dwg_decode.h"
#include "dwg/dwg_file.h"
#include "dwg/dwg_import_decoded.h"
#include "dwg/dwg_summary_info.h"
#include "dwg/tests/dwg_test_support.h"
#include "dxf_text.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds a section: texts with their length counting the closing zero,
// 16- and 32-bit little-endian words.
struct SectionBytes {
    std::vector<uint8_t> bytes;

    // The length word is the byte count plus one, so text("a") appends 02 00 61 00 and text("")
    // appends 01 00 00. Returns the builder itself, which lets a section be written as one chain
    // in the order the fields lie.
    SectionBytes& text(const std::string& value)
    {
        word(value.size() + 1, 2);
        bytes.insert(bytes.end(), value.begin(), value.end());
        bytes.push_back(0);
        return *this;
    }
    // Appends the low byte first: word(60000, 2) gives 60 EA. Higher bytes that do not fit in size
    // are dropped. With size 1 it places a single raw byte, which the row without a closing zero
    // uses.
    SectionBytes& word(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // A time takes eight bytes, whole days and then milliseconds, and is expected back as whole +
    // milliseconds / 86400000: days(1, 43200000) is 1.5.
    SectionBytes& days(uint32_t whole, uint32_t milliseconds) { return word(whole, 4).word(milliseconds, 4); }
    SectionBytes& emptyTexts(int count)
    {
        for (int i = 0; i < count; ++i)
            text("");
        return *this;
    }
    // Returns a shortened copy, so one full section can serve several rows. The count must not
    // exceed the size, since the unsigned subtraction would wrap round.
    SectionBytes cutBy(std::size_t count) const
    {
        SectionBytes cut = *this;
        cut.bytes.resize(bytes.size() - count);
        return cut;
    }
};

// The texts and custom properties of a decoded section, one line.
std::string described(const DwgSummaryInfo& info)
{
    // The order here is the order the eight texts have in the section, so a swapped pair of fields
    // shows up as swapped columns. An empty text comes out as "-", a longer one as hex codes
    // joined by commas.
    std::string text;
    for (const std::wstring* value : {&info.title, &info.subject, &info.author, &info.keywords, &info.comments,
                                      &info.lastSavedBy, &info.revision, &info.hyperlinkBase})
        text += hexText(*value) + "|";
    for (const auto& [name, value] : info.custom)
        text += hexText(name) + "=" + hexText(value) + ";";
    return text;
}

// "a" is 61, "é" e9 in 1252, "й" 439 in 1251 (byte e9 both).
const std::string kEmptyTexts = "-|-|-|-|-|-|-|-|";

TEST(DwgSummaryInfoDecode, Sections)
{
    // One distinct letter per text, so that a field read into the wrong place is noticed. The
    // second custom property has an empty name and must still be kept, as "-=77;". The section is
    // 81 bytes long, which the cuts in the rows below rely on.
    const SectionBytes everyField = SectionBytes{}
                                        .text("a")
                                        .text("b")
                                        .text("c")
                                        .text("d")
                                        .text("e")
                                        .text("f")
                                        .text("g")
                                        .text("h")
                                        .days(1, 43200000)
                                        .days(2459000, 21600000)
                                        .days(2459001, 0)
                                        .word(2, 2)
                                        .text("k")
                                        .text("v")
                                        .text("")
                                        .text("w")
                                        .word(0, 4)
                                        .word(0, 4);
    // As the section of libredwg/2004/HatchG.dwg is: "last saved by" only.
    const SectionBytes saver = SectionBytes{}
                                   .emptyTexts(5)
                                   .text("rurban")
                                   .emptyTexts(2)
                                   .days(0, 0x05d81800)
                                   .days(0x2582ba, 0x01efe150)
                                   .days(0x2582ba, 0x01f5b968)
                                   .word(0, 2)
                                   .word(0, 4)
                                   .word(0, 4);
    // A length of zero has no closing zero after it, so the eight texts take two bytes apiece.
    // Reading one byte more for a terminator would shift the times and the count.
    SectionBytes zeroLengths;
    for (int i = 0; i < 8; ++i)
        zeroLengths.word(0, 2);
    zeroLengths.days(0, 0).days(0, 0).days(0, 0).word(0, 2);
    // The length says four bytes but the text ends at the zero after "a". The reader has to drop
    // "xy" and still step over all four bytes, or the next length would be taken from the middle
    // of this text.
    SectionBytes afterZero = SectionBytes{}.word(4, 2);
    afterZero.bytes.insert(afterZero.bytes.end(), {'a', 0, 'x', 'y'});
    afterZero.emptyTexts(7).days(0, 0).days(0, 0).days(0, 0).word(0, 2);
    // A length of one covers just the letter, so the last byte may not be cut off unseen as if it
    // were the terminator.
    SectionBytes noClosingZero = SectionBytes{}.word(1, 2).word('a', 1);
    noClosingZero.emptyTexts(7).days(0, 0).days(0, 0).days(0, 0).word(0, 2);
    // The accented byte stands both in the title and in a custom name, so the code page is checked
    // for both kinds of text.
    const SectionBytes accented = SectionBytes{}
                                      .text("\xe9")
                                      .emptyTexts(7)
                                      .days(0, 0)
                                      .days(0, 0)
                                      .days(0, 0)
                                      .word(1, 2)
                                      .text("\xe9")
                                      .text("");
    // A length and a count larger than what follows.
    const SectionBytes longText = SectionBytes{}.word(200, 2).text("a");
    // The section ends straight after the count, so the first of the 60000 properties is already
    // missing and the read has to fail.
    const SectionBytes manyProperties = SectionBytes{}.emptyTexts(8).days(0, 0).days(0, 0).days(0, 0).word(60000, 2);

    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* codePage;
        // The expected return value. An empty section counts as read, since a drawing may have no
        // properties; one that ends too early does not.
        bool read;
        std::string texts; // described()
        // All three are in days. The editing time is a duration, the other two are day numbers.
        double editingTime, created, modified;
        bool holdsAnything;
    };
    // Where the cuts fall: of everyField, ten bytes left hold two texts and the length of the
    // third, and ten bytes less end after the length of "w". Of saver, eight bytes less end right
    // after the count, which is still a full read; nine less leave half the count; twenty less end
    // inside the milliseconds of the creation time. The real file's editing time has zero whole
    // days but 98048000 milliseconds, about 1.13 days, so that word can exceed one day.
    const Row rows[] = {
        {"no section", {}, "ANSI_1252", true, kEmptyTexts, 0, 0, 0, false},
        {"every field", everyField.bytes, "ANSI_1252", true, "61|62|63|64|65|66|67|68|6b=76;-=77;", 1.5, 2459000.25,
         2459001, true},
        {"a real file's", saver.bytes, "ANSI_1252", true, "-|-|-|-|-|72,75,72,62,61,6e|-|-|",
         0x05d81800 / 86400000.0, 2458298 + 0x01efe150 / 86400000.0, 2458298 + 0x01f5b968 / 86400000.0, true},
        {"without the closing words", saver.cutBy(8).bytes, "ANSI_1252", true, "-|-|-|-|-|72,75,72,62,61,6e|-|-|",
         0x05d81800 / 86400000.0, 2458298 + 0x01efe150 / 86400000.0, 2458298 + 0x01f5b968 / 86400000.0, true},
        {"texts of no length, times of zero", zeroLengths.bytes, "ANSI_1252", true, kEmptyTexts, 0, 0, 0, false},
        {"bytes after a text's zero", afterZero.bytes, "ANSI_1252", true, "61|-|-|-|-|-|-|-|", 0, 0, 0, true},
        {"a text without its zero", noClosingZero.bytes, "ANSI_1252", true, "61|-|-|-|-|-|-|-|", 0, 0, 0, true},
        {"the file's code page 1252", accented.bytes, "ANSI_1252", true, "e9|-|-|-|-|-|-|-|e9=-;", 0, 0, 0, true},
        {"the file's code page 1251", accented.bytes, "ANSI_1251", true, "439|-|-|-|-|-|-|-|439=-;", 0, 0, 0, true},
        {"cut in a text", everyField.cutBy(everyField.bytes.size() - 10).bytes, "ANSI_1252", false, kEmptyTexts, 0,
         0, 0, false},
        {"cut in the times", saver.cutBy(20).bytes, "ANSI_1252", false, kEmptyTexts, 0, 0, 0, false},
        {"cut in a custom value", everyField.cutBy(10).bytes, "ANSI_1252", false, kEmptyTexts, 0, 0, 0, false},
        {"cut before the count", saver.cutBy(9).bytes, "ANSI_1252", false, kEmptyTexts, 0, 0, 0, false},
        {"a text longer than the section", longText.bytes, "ANSI_1252", false, kEmptyTexts, 0, 0, 0, false},
        {"more properties than the section holds", manyProperties.bytes, "ANSI_1252", false, kEmptyTexts, 0, 0, 0,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DxfTextDecoder decoder;
        decoder.setCodePage(row.codePage);
        DwgSummaryInfo info;
        // The reader must clear what the structure held. With a failed read the rows expect empty
        // texts and zero times too, even where whole fields came before the cut.
        info.title = L"left from before";
        EXPECT_EQ(readDwgSummaryInfo(row.bytes, decoder, info), row.read);
        EXPECT_EQ(described(info), row.texts);
        EXPECT_DOUBLE_EQ(info.editingTime, row.editingTime);
        EXPECT_DOUBLE_EQ(info.created, row.created);
        EXPECT_DOUBLE_EQ(info.modified, row.modified);
        EXPECT_EQ(info.holdsAnything(), row.holdsAnything);
    }
}

// The first data page of the file, made unreadable: it holds the drawing
// properties, which alone are lost.
TEST(DwgSummaryInfoDecode, DamagedSectionIsNamedAndTheRestRead)
{
    const fs::path path = testdata("libredwg/example_2004.dwg");
    if (!fs::exists(path))
        GTEST_SKIP() << "no test data";
    std::vector<uint8_t> bytes = fileBytes(path);
    DwgFile whole;
    ASSERT_TRUE(whole.open(bytes));
    EXPECT_EQ(narrow(whole.summaryInfo().lastSavedBy), "rurban");
    EXPECT_TRUE(whole.lostParts().empty());

    // The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    const auto le32 = [&](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    // A data page's header is masked by its address.
    ASSERT_EQ(le32(0x100) ^ 0x4164536B ^ 0x100u, 0x4163043Bu);
    // Turns over the lowest byte of the header word just checked, so it no longer unmasks to the
    // expected value. The check before it makes sure the damage lands on a data page's header and
    // not on some other part.
    bytes[0x100] ^= 0xFF;
    DwgFile damaged;
    ASSERT_TRUE(damaged.open(bytes));
    EXPECT_FALSE(damaged.summaryInfo().holdsAnything());
    // Exactly one part may be reported lost, and the object count has to match the undamaged open,
    // so the damage stays confined to the properties.
    ASSERT_EQ(damaged.lostParts().size(), 1u);
    EXPECT_EQ(damaged.lostParts()[0].first, "drawing properties (damaged)");
    EXPECT_EQ(damaged.objects().size(), whole.objects().size());
}

// The DWGPROPS record's tags, values of reals to six places.
const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
x = doc.rootdict['DWGPROPS']
x = doc.entitydb.get(x) if isinstance(x, str) else x
print([(t.code, round(t.value, 6) if isinstance(t.value, float) else t.value) for t in x.tags])
)PY";

// Takes the last line printed, so output ahead of the tag list does not disturb the comparison. A
// failed script is reported here, and the caller's comparison still runs.
std::string tagsOf(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(folder, kReadScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << testing::PrintToString(lines);
    return lines.empty() ? "" : lines.back();
}

// Codes 300 to 309 are ten fixed places for custom properties, written as "name=value"; an unused
// place is a bare "=".
const std::string kNoCustom = "(300, '='), (301, '='), (302, '='), (303, '='), (304, '='), (305, '='), (306, '='), "
                              "(307, '='), (308, '='), (309, '='), ";

class DwgSummaryInfoSaved : public EzdxfSaveTest {};

// The R2004 files of the test data: each holds who saved it last and its
// times, which the save writes in the place of its own.
TEST_F(DwgSummaryInfoSaved, RealFilesPropertiesComeBack)
{
    struct Row {
        const char* file;
        std::string tags;
    };
    // The texts that are empty in these files: title (2), subject (3), author (4), comments (6)
    // and keywords (7). Comments come before keywords here, the reverse of the section's order.
    const std::string start = "[(1, 'DWGPROPS COOKIE'), (2, ''), (3, ''), (4, ''), (6, ''), (7, ''), ";
    const Row rows[] = {
        {"libredwg/example_2004.dwg",
         start + "(8, 'rurban'), (9, ''), " + kNoCustom +
             "(40, 0.072053), (41, 2454762.816091), (42, 2458288.38162), (1, ''), (90, 0)]"},
        {"libredwg/2004/Text.dwg",
         start + "(8, 'THEAI'), (9, ''), " + kNoCustom +
             "(40, 0.000532), (41, 2456795.173816), (42, 2456827.299071), (1, ''), (90, 0)]"},
        {"csharp-dwg-lib/sample_AC1018.dwg",
         start + "(8, 'alber'), (9, ''), " + kNoCustom +
             "(40, 0.402396), (41, 2459632.432674), (42, 2461012.393981), (1, ''), (90, 0)]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const fs::path original = testdata(row.file);
        // A missing file leaves out its own row and the others still run.
        if (!fs::exists(original))
            continue;
        startSessionLineTypes();
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        // Properties that were read must not be listed among what the open could not keep.
        EXPECT_EQ(opened.named.find(L"drawing properties"), std::wstring::npos);
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        EXPECT_EQ(tagsOf(env.path(), saved), row.tags);
    }
}

// Every field, custom properties past the ten numbered ones and text in the
// file's code page reach the save: the decoded section of a real file
// given them before the import.
TEST_F(DwgSummaryInfoSaved, EveryFieldComesBack)
{
    const fs::path original = testdata("libredwg/example_2004.dwg");
    if (!fs::exists(original))
        GTEST_SKIP() << "no test data";
    startSessionLineTypes();
    DwgDrawing dwg;
    ASSERT_EQ(ReadDwgFile(original, dwg, nullptr), 0);
    // A reference into the decoded drawing, so what is set below is what the import receives. The
    // reset after it removes the real file's saver and times, which could otherwise hide a field
    // that is not carried.
    DwgSummaryInfo& info = dwg.summaryInfo;
    info = DwgSummaryInfo{};
    info.title = L"Br\u00fccke";
    info.subject = L"Deck plan";
    info.author = L"A. Author";
    info.keywords = L"deck; steel";
    info.comments = L"First issue";
    info.lastSavedBy = L"B. Saver";
    info.revision = L"3";
    info.hyperlinkBase = L"https://example.org";
    info.editingTime = 1.25;
    info.created = 2459000.5;
    info.modified = 2459001.25;
    // Twelve properties, two more than the numbered places hold. The second has an empty value and
    // has to keep its place as "Key2=".
    for (int i = 1; i <= 12; ++i)
        info.custom.emplace_back(L"Key" + std::to_wstring(i), i == 2 ? L"" : L"v" + std::to_wstring(i));

    DrawingData drawing;
    DwgImportRequest request;
    // The request points at a layout the drawing owns, so the drawing has to outlive the import.
    request.layout = &drawing.addLayout();
    SkippedKinds notKept;
    importDecodedDwg(dwg, drawing, defaultDxfHost(), request, &notKept);
    EXPECT_EQ(notKept.list().find(L"drawing properties"), std::wstring::npos);
    buildDimensionBlocks(drawing, nullptr);
    const fs::path saved = env.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    // Key1 to Key10 fill codes 300 to 309. Code 90 gives the total, 12, not the two left over, and
    // Key11 and Key12 follow it, both under code 300. The title's literal is split after \xbc
    // because the "c" that follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(tagsOf(env.path(), saved),
              "[(1, 'DWGPROPS COOKIE'), (2, 'Br\xc3\xbc" "cke'), (3, 'Deck plan'), (4, 'A. Author'), "
              "(6, 'First issue'), (7, 'deck; steel'), (8, 'B. Saver'), (9, '3'), (300, 'Key1=v1'), (301, 'Key2='), "
              "(302, 'Key3=v3'), (303, 'Key4=v4'), (304, 'Key5=v5'), (305, 'Key6=v6'), (306, 'Key7=v7'), "
              "(307, 'Key8=v8'), (308, 'Key9=v9'), (309, 'Key10=v10'), (40, 1.25), (41, 2459000.5), "
              "(42, 2459001.25), (1, 'https://example.org'), (90, 12), (300, 'Key11=v11'), (300, 'Key12=v12')]");
}

} // namespace
