/*
 * Checks the layer that reads and writes DXF group code and value pairs: line ends, number
 * parsing, record search with going back, progress display, and the text written to disk. Reading
 * tests open a buffer or a file as a context, move through it pair by pair and look at the current
 * code, value and position kept there. Writing tests send pairs to a temporary file, close it and
 * compare the bytes. Progress tests install a recording frame as the global frame service and
 * compare the calls it received.
 */
#include "dxf_pairs.h"

#include "frame_services.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each value is copied into a string of its own, as the context holds just the current pair and
// the next read replaces it.
std::vector<std::pair<int, std::string>> allPairs(DxfFileContext& c)
{
    std::vector<std::pair<int, std::string>> pairs;
    while (dxfReadPair(c))
        pairs.emplace_back(c.pairCode, std::string(c.pairValue));
    return pairs;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

TEST(DxfPairReader, LineEndsOfEveryKindReadTheSamePairs)
{
    const std::vector<std::pair<int, std::string>> expected = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}};
    for (const char* end : {"\n", "\r", "\r\n"}) {
        std::string text;
        for (const auto& [code, value] : expected)
            text += std::to_string(code) + end + value + end;
        DxfHandle c = dxfOpenReadBuffer(text);
        EXPECT_EQ(allPairs(*c), expected) << "line end " << static_cast<int>(end[0]);
    }
}

TEST(DxfPairReader, LineEndEdgeCases)
{
    // CR CR LF ends the line and then gives one empty line.
    DxfHandle c = dxfOpenReadBuffer("A\r\r\nB");
    EXPECT_EQ(dxfReadLine(*c), "A");
    EXPECT_EQ(dxfReadLine(*c), "");
    // A last line without a line end is read whole.
    EXPECT_EQ(dxfReadLine(*c), "B");
    EXPECT_TRUE(dxfAtEnd(*c));
    // Past the end lines are empty and the pair is 0 / empty.
    EXPECT_EQ(dxfReadLine(*c), "");
    EXPECT_FALSE(dxfReadPair(*c));
    EXPECT_EQ(c->pairCode, 0);
    EXPECT_TRUE(c->pairValue.empty());
}

TEST(DxfPairReader, ParsesGroupCodesAndValues)
{
    struct IntCase {
        const char* text;
        int32_t value;
    };
    // Blanks and a plus sign in front are accepted and parsing stops at the first character that
    // is no digit, so "12.9" gives 12 without rounding. No digits at all give 0, and a number too
    // large for 32 bits is held at the nearest limit.
    for (const IntCase& t : std::vector<IntCase>{{"  0", 0},
                                                 {"0  ", 0},
                                                 {"ABC", 0},
                                                 {"", 0},
                                                 {"+5", 5},
                                                 {" -12x", -12},
                                                 {"370", 370},
                                                 {"99999999999", INT32_MAX},
                                                 {"-99999999999", INT32_MIN},
                                                 {"12.9", 12}}) {
        EXPECT_EQ(dxfParseInt(t.text), t.value) << '"' << t.text << '"';
    }
    struct RealCase {
        const char* text;
        double value;
    };
    // The decimal sign is the point whatever the locale, so "1,5" stops at the comma and gives
    // 1.0. Unlike an integer, a real out of range is not held at a limit: "1e999" gives 0.0, as do
    // the words "inf" and "nan".
    for (const RealCase& t : std::vector<RealCase>{{" 2.5", 2.5},
                                                   {"-0.6", -0.6},
                                                   {"+3", 3.0},
                                                   {"1e3", 1000.0},
                                                   {".5", 0.5},
                                                   {"1,5", 1.0},
                                                   {"abc", 0.0},
                                                   {"", 0.0},
                                                   {"inf", 0.0},
                                                   {"nan", 0.0},
                                                   {"1e999", 0.0}}) {
        EXPECT_EQ(dxfParseReal(t.text), t.value) << '"' << t.text << '"';
    }
    // 3 * 256 + 7 * 16 + 11 = 891, with lower and upper case digits alike.
    EXPECT_EQ(dxfParseHex("37b"), 891u);
    EXPECT_EQ(dxfParseHex(" 2A"), 42u);
    EXPECT_EQ(dxfParseHex("1FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(dxfParseHex("xyz"), 0u);
}

TEST(DxfPairReader, RecordSearchAndLookAhead)
{
    const std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n0\nENDSEC\n0\nEOF\n";
    DxfHandle c = dxfOpenReadBuffer(text);

    // The name is compared exactly: case and the group code matter.
    EXPECT_FALSE(dxfFindRecord(*c, "section"));
    // ENTITIES does occur in the text, but as the value of group 2. A record name is matched on
    // group 0 alone.
    EXPECT_FALSE(dxfFindRecord(*c, "ENTITIES"));
    EXPECT_EQ(c->position, 0u);

    ASSERT_TRUE(dxfFindRecord(*c, "LINE"));
    ASSERT_TRUE(dxfReadPair(*c));
    EXPECT_EQ(c->pairCode, 8);
    // A pair given back is read again.
    ASSERT_TRUE(dxfRestorePosition(*c));
    ASSERT_TRUE(dxfReadPair(*c));
    EXPECT_EQ(c->pairCode, 8);

    // A search that fails leaves the next read where it began.
    const std::size_t before = c->position;
    EXPECT_FALSE(dxfFindRecord(*c, "CIRCLE"));
    EXPECT_EQ(c->position, before);
    ASSERT_TRUE(dxfReadPair(*c));
    EXPECT_EQ(c->pairValue, "ENDSEC");

    // A bounded search stops at its stop record, which is read next.
    DxfHandle d = dxfOpenReadBuffer(text);
    EXPECT_FALSE(dxfFindRecordBefore(*d, "CIRCLE", "ENDSEC"));
    ASSERT_TRUE(dxfReadPair(*d));
    EXPECT_EQ(d->pairValue, "ENDSEC");
    // Without the stop record it ends at the end of the file.
    EXPECT_FALSE(dxfFindRecordBefore(*d, "CIRCLE", "ENDTAB"));
    EXPECT_TRUE(dxfAtEnd(*d));

    EXPECT_FALSE(dxfFindRecordInFile(nullptr, "LINE"));
    EXPECT_FALSE(dxfRestorePosition(nullptr));

    DxfHandle empty = dxfOpenReadBuffer("");
    EXPECT_FALSE(dxfFindRecord(*empty, "SECTION"));
}

TEST(DxfPairReader, DeclaredCountsAreBoundByTheRestOfTheFile)
{
    // The results fit a smallest pair of three bytes: 300 / 3 = 100 items of one pair, and 300 /
    // (3 * 4) = 25 items of four pairs. A count from the file is cut to that limit, so it cannot
    // ask for more items than the remaining bytes could hold, and a negative one becomes 0.
    DxfHandle c = dxfOpenReadBuffer(std::string(300, '\n'));
    EXPECT_EQ(dxfClampCount(*c, -5, 1), 0u);
    EXPECT_EQ(dxfClampCount(*c, 7, 1), 7u);
    EXPECT_EQ(dxfClampCount(*c, 2000000000, 1), 100u);
    EXPECT_EQ(dxfClampCount(*c, 2000000000, 4), 25u);
}

TEST(DxfPairReader, OpensFilesAndRefusesWhatIsNoFile)
{
    ScopedTempDir dir;
    EXPECT_EQ(dxfOpenRead(dir.file("missing.dxf")), nullptr);
    // A directory is refused just like a missing file, while an empty file opens and simply has no
    // pairs.
    EXPECT_EQ(dxfOpenRead(dir.path()), nullptr);

    writeFile(dir.file("empty.dxf"), "");
    DxfHandle empty = dxfOpenRead(dir.file("empty.dxf"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->fileSize, 0u);
    EXPECT_FALSE(dxfReadPair(*empty));
    EXPECT_TRUE(dxfClose(empty));
    // A successful close also clears the caller's handle, so a second close of the same variable
    // meets the null case below and returns false.
    EXPECT_EQ(empty, nullptr);

    DxfHandle none;
    EXPECT_FALSE(dxfClose(none));
}

// Pages passed long ago are handed back to the system while a large file is
// read; a search that fails must still return to bytes read long before, and
// values read at the start stay valid.
TEST(DxfPairReader, LargeFileReadsTheSameAfterGoingBack)
{
    ScopedTempDir dir;
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    // Each round adds 29 bytes, so 40 MiB come to about 1.4 million LINE records, well above the
    // million asked for further down.
    while (text.size() < (std::size_t{40} << 20))
        text += "0\nLINE\n8\nWalls\n10\n1.5\n20\n2.5\n";
    text += "0\nENDSEC\n0\nEOF\n";
    writeFile(dir.file("large.dxf"), text);

    DxfHandle c = dxfOpenRead(dir.file("large.dxf"));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(dxfFindRecord(*c, "SECTION"));
    EXPECT_FALSE(dxfFindRecord(*c, "CIRCLE"));
    ASSERT_TRUE(dxfReadPair(*c));
    // A view, deliberately not a copy: it points at text from the start of the file and is
    // compared again after the whole file has been read.
    const std::string_view first = c->pairValue;
    EXPECT_EQ(first, "ENTITIES");
    std::size_t lines = 0;
    while (dxfReadPair(*c)) {
        if (c->pairCode == 0 && c->pairValue == "LINE")
            ++lines;
    }
    EXPECT_GT(lines, 1000000u);
    EXPECT_EQ(first, "ENTITIES");
    // Moves the mark by hand to the first byte, so the restore jumps back across the whole file
    // and not just over the last pair.
    c->markPosition = 0;
    ASSERT_TRUE(dxfRestorePosition(*c));
    ASSERT_TRUE(dxfReadPair(*c));
    EXPECT_EQ(c->pairValue, "SECTION");
}

namespace {

// Keeps the positions by themselves and all calls in one common list, since the order of show,
// move and hide can be checked only there.
class RecordingFrame : public FrameServices {
public:
    std::vector<int> positions;
    // "show", "pos N" and "hide" in the order they came.
    std::vector<std::string> events;
    int shown = 0;
    int hidden = 0;
    void showProgress(const std::wstring&) override
    {
        ++shown;
        events.emplace_back("show");
    }
    void setProgressPos(int position) override
    {
        positions.push_back(position);
        events.push_back("pos " + std::to_string(position));
    }
    void hideProgress() override
    {
        ++hidden;
        events.emplace_back("hide");
    }
};

// Installs the frame for the current scope. Declare it after the frame it points to: locals are
// destroyed in reverse order, so the global pointer is cleared before the frame goes away.
struct FrameInstalled {
    explicit FrameInstalled(FrameServices* frame) { setFrameServices(frame); }
    ~FrameInstalled() { setFrameServices(nullptr); }
};

} // namespace

// A read far quicker than the bar's interval shows its start and its end,
// not every percent boundary it passes.
TEST(DxfPairReader, ReportsProgressWhileReading)
{
    RecordingFrame frame;
    const FrameInstalled installed(&frame);
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "0\nLINE\n";
    DxfHandle c = dxfOpenReadBuffer(text);
    dxfBeginProgress(*c, L"Reading");
    int pairs = 0;
    while (dxfReadPair(*c))
        ++pairs;
    EXPECT_EQ(pairs, 1000);
    // Closing ends the display too: the bar is hidden and brought to 100 without a call to
    // dxfEndProgress.
    dxfClose(c);

    // A stall of the machine may add a move or two, never one per percent.
    EXPECT_EQ(frame.shown, 1);
    EXPECT_EQ(frame.hidden, 1);
    EXPECT_EQ(frame.events.back(), "hide");
    ASSERT_GE(frame.positions.size(), 2u);
    EXPECT_LE(frame.positions.size(), 10u);
    EXPECT_EQ(frame.positions.front(), 0);
    EXPECT_EQ(frame.positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(frame.positions.begin(), frame.positions.end()));
}

// Positions reached at given times (ms after the start) and what the bar
// shows: a move at most every interval, 100 at once, then at the end the
// last position reached if the bar is behind it.
TEST(DxfPairReader, ProgressMovesAtMostOncePerInterval)
{
    struct Step {
        int percent;
        int ms;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> events;
    } cases[] = {
        {"every percent within the interval", {{1, 10}, {2, 20}, {3, 99}}, {"show", "pos 0", "pos 3", "hide"}},
        {"one move per interval",
         {{10, 50}, {20, 100}, {30, 150}, {40, 199}, {50, 200}, {60, 260}},
         {"show", "pos 0", "pos 20", "pos 50", "pos 60", "hide"}},
        {"the end at once", {{5, 10}, {100, 20}}, {"show", "pos 0", "pos 100", "hide"}},
        {"beyond the range", {{150, 5}, {-5, 500}}, {"show", "pos 0", "pos 100", "pos 0", "hide"}},
        {"a stop short of the end", {{40, 30}, {70, 60}}, {"show", "pos 0", "pos 70", "hide"}},
        {"no move", {}, {"show", "pos 0", "hide"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFrame frame;
        const FrameInstalled installed(&frame);
        DxfHandle context = dxfOpenReadBuffer("0\nEOF\n");
        dxfBeginProgress(*context, L"Reading");
        // Taken after the start, so the times below count from the moment position 0 was shown.
        // The test passes its own times to each step, which makes the result independent of how
        // fast the machine runs.
        const auto start = context->progressPostedAt;
        for (const Step& step : c.steps)
            dxfAdvanceProgress(*context, step.percent, start + std::chrono::milliseconds(step.ms));
        dxfEndProgress(*context);
        dxfClose(context);
        EXPECT_EQ(frame.events, c.events);
    }
}

TEST(DxfPairWriter, WritesPairsWithCrLfAndLocaleFreeNumbers)
{
    ScopedTempDir dir;
    DxfHandle c = dxfOpenWrite(dir.file("out.dxf"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(dxfWriteReal(c.get(), 40, -0.6));
    EXPECT_TRUE(dxfWriteReal(c.get(), 40, 2.5));
    EXPECT_TRUE(dxfWriteReal(c.get(), 40, 0.0008));
    EXPECT_TRUE(dxfWriteReal(c.get(), 10, 1663.945964297441));
    EXPECT_TRUE(dxfWriteInt(c.get(), 70, -3));
    EXPECT_TRUE(dxfWriteText(c.get(), 0, "LINE"));
    EXPECT_TRUE(dxfWriteText(c.get(), 1, L"Z\u00fcrich"));
    // The expected bytes hold the Czech letters as single bytes of the code page, C8 and E8. The
    // last sign has no byte there and is written as the escape \U+2248.
    EXPECT_TRUE(dxfWriteText(c.get(), 1, L"\u010ca\u010dak \u2248"));
    // No reader takes "nan" or "inf" for a number.
    EXPECT_TRUE(dxfWriteReal(c.get(), 10, std::nan("")));
    EXPECT_TRUE(dxfWriteReal(c.get(), 20, -std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(dxfWriteReal(c.get(), 40, std::numeric_limits<double>::infinity()));
    ASSERT_TRUE(dxfClose(c));

    // The literal is split around the two letters because a hex escape takes in every hex digit
    // that follows, and "a" is one. The EOF record at the end comes from dxfClose; no call above
    // writes it.
    const std::string expected = "40\r\n-0.6\r\n40\r\n2.5\r\n40\r\n0.0008\r\n10\r\n1663.945964297441\r\n"
                                 "70\r\n-3\r\n0\r\nLINE\r\n1\r\nZ\xFCrich\r\n1\r\n\xC8" "a\xE8" "ak \\U+2248\r\n"
                                 "10\r\n0.0\r\n20\r\n0.0\r\n40\r\n0.0\r\n"
                                 "0\r\nEOF\r\n";
    EXPECT_EQ(readFile(dir.file("out.dxf")), expected);
}

TEST(DxfPairWriter, CloseKeepsAnOpenSectionAndReportsFailures)
{
    ScopedTempDir dir;
    DxfHandle c = dxfOpenWrite(dir.file("open.dxf"));
    ASSERT_NE(c, nullptr);
    dxfWriteText(c.get(), 0, "SECTION");
    c->openSection = DxfSectionEntities;
    // A section still open makes the close fail, and the handle stays usable so the caller can
    // finish the section and close again. The bytes compared below show that the refused close
    // wrote no EOF record of its own.
    EXPECT_FALSE(dxfClose(c));
    ASSERT_NE(c, nullptr);
    c->openSection = DxfSectionNone;
    EXPECT_TRUE(dxfClose(c));
    EXPECT_EQ(readFile(dir.file("open.dxf")), "0\r\nSECTION\r\n0\r\nEOF\r\n");

    EXPECT_FALSE(dxfWriteInt(nullptr, 70, 1));
    EXPECT_FALSE(dxfWriteText(nullptr, 0, "EOF"));
    EXPECT_FALSE(dxfWriteReal(nullptr, 40, 1.0));
    EXPECT_EQ(dxfOpenWrite(dir.file("no/such/folder.dxf")), nullptr);

    // A device that takes no bytes: the failure shows when the file is closed.
    DxfHandle full = dxfOpenWrite("/dev/full");
    // Skipped where this device does not exist. The loop ends at the first write that reports
    // failure or after 100000 pairs, and the close has to return false in both cases.
    if (full) {
        for (int i = 0; i < 100000 && dxfWriteText(full.get(), 0, "LINE"); ++i) {
        }
        EXPECT_FALSE(dxfClose(full));
    }
}

TEST(DxfPairWriter, FormatsHandles)
{
    // 891 is 3 * 256 + 7 * 16 + 11, so 37b. Handles carry no leading zeros, yet 0 still gives one
    // digit and not an empty text.
    EXPECT_EQ(formatHandleLower(891).view(), "37b");
    EXPECT_EQ(formatHandleUpper(891).view(), "37B");
    EXPECT_EQ(formatHandleLower(0).view(), "0");
    EXPECT_EQ(formatHandleUpper(0).view(), "0");
    EXPECT_EQ(formatHandleLower(0xFFFFFFFFu).view(), "ffffffff");
    EXPECT_EQ(formatHandleUpper(0xABCu).wide(), L"ABC");
}
