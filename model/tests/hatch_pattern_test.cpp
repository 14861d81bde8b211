/*
 * Checks hatch patterns at three levels: the HatchPattern record, readHatchPatternFile run
 * directly on small files, and HatchPatternTable, which fills itself from a folder's tarv.pat on a
 * reader thread. The file tests run in a fixture that installs a recording message sink before the
 * body and removes it afterwards, so they can compare an error text exactly or assert silence.
 * Table tests start the load, wait until it has ended, and then look at the patterns. The last
 * test walks an optional folder of outside files and skips itself when there is nothing to read.
 */
#include "hatch_pattern.h"

#include "frame_services.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path HatchData = fs::path(TARVEX_TEST_DATA_DIR) / "hatch";

// Records message boxes; the reader may call it from its worker thread.
class MessageRecorder : public FrameServices {
public:
    void messageBox(const std::wstring& text) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(text);
    }
    std::vector<std::wstring> messages() const
    {
        // The list is copied while the lock is held, so the caller compares a snapshot that a
        // later messageBox() on another thread cannot change.
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

private:
    // Mutable because messages() is const and still has to lock it.
    mutable std::mutex mutex_;
    std::vector<std::wstring> messages_;
};

class HatchPatterns : public ::testing::Test {
protected:
    MessageRecorder frame;

    // The recorder is a fixture member and the tables are locals of the test bodies, so a table is
    // gone before TearDown clears the pointer, and the pointer is cleared before the recorder is
    // destroyed.
    void SetUp() override { setFrameServices(&frame); }
    void TearDown() override { setFrameServices(nullptr); }

    // Starts from an empty vector, so the result holds just what this one file gave. The read
    // error test calls readHatchPatternFile itself because it needs a vector that is already
    // filled.
    static std::vector<HatchPattern> read(const fs::path& file)
    {
        std::vector<HatchPattern> patterns;
        readHatchPatternFile(file, patterns);
        return patterns;
    }
};

// Matches the name exactly, case included, and gives the first hit or null. The pointer aims into
// the caller's vector and is good as long as that vector is neither changed nor destroyed.
const HatchPattern* findPattern(const std::vector<HatchPattern>& patterns, const std::wstring& name)
{
    const auto it = std::find_if(patterns.begin(), patterns.end(),
                                 [&](const HatchPattern& p) { return p.name == name; });
    return it == patterns.end() ? nullptr : &*it;
}

std::vector<std::wstring> namesOf(const std::vector<HatchPattern>& patterns)
{
    std::vector<std::wstring> names;
    for (const HatchPattern& p : patterns)
        names.push_back(p.name);
    return names;
}

// Origin and offsets are fixed at different values, so fields mixed up in a copy would show; the
// copy test reads origin.y back as 2.
PatternLine makeLine(double angle, std::vector<double> dashes)
{
    PatternLine line;
    line.angle = angle;
    line.origin = mmPoint(1, 2, 0);
    line.offsetX = 3;
    line.offsetY = 4;
    line.dashes = std::move(dashes);
    return line;
}

// A stand-in preview handle; the model never looks inside one.
std::shared_ptr<const PatternPreview> previewHandle(const std::shared_ptr<int>& owner)
{
    // The aliasing constructor shares the owner's reference count but stores the cast address.
    // Handles therefore compare by address, and the int is still freed as an int. The result must
    // not be dereferenced as a PatternPreview.
    return std::shared_ptr<const PatternPreview>(owner, reinterpret_cast<const PatternPreview*>(owner.get()));
}

} // namespace

// Records -------------------------------------------------------------------

TEST(HatchPatternRecord, DefaultsAreThoseOfAFreshlyReadPattern)
{
    const HatchPattern pattern;
    // GrammarCases expects the same type, angle and scale on patterns that came from a file, so a
    // changed default has to be changed in both tests.
    EXPECT_EQ(pattern.patternType, HatchPattern::typePredefined);
    EXPECT_EQ(pattern.angle, 0.0);
    EXPECT_EQ(pattern.scale, 1.0);
    EXPECT_EQ(pattern.doubleFlag, 0);
    EXPECT_EQ(pattern.stripPreview, nullptr);
    EXPECT_EQ(pattern.tilePreview, nullptr);
    EXPECT_TRUE(pattern.lines.empty());
}

TEST(HatchPatternRecord, CopiesAreDeepButShareThePreviewHandles)
{
    auto strip = std::make_shared<int>(1);
    auto tile = std::make_shared<int>(2);
    HatchPattern source;
    source.name = L"NAME";
    source.description = L"description";
    source.stripPreview = previewHandle(strip);
    source.tilePreview = previewHandle(tile);
    source.patternType = 2;
    source.angle = 30;
    source.scale = 2.5;
    source.doubleFlag = 1;
    source.lines = {makeLine(0, {}), makeLine(45, {0.5, -0.25, 0})};

    HatchPattern assigned;
    // The target starts with three lines and the source has two, so an assignment that appended,
    // or overwrote just the leading entries, would fail the size check.
    assigned.lines = {makeLine(90, {1}), makeLine(90, {1}), makeLine(90, {1})};
    assigned = source;
    HatchPattern viaAssign;
    viaAssign.assign(source);

    for (const HatchPattern* copy : {&assigned, &viaAssign}) {
        EXPECT_EQ(copy->name, L"NAME");
        EXPECT_EQ(copy->description, L"description");
        // Equal pointers mean that the copies refer to the same preview objects and made no new
        // ones.
        EXPECT_EQ(copy->stripPreview, source.stripPreview);
        EXPECT_EQ(copy->tilePreview, source.tilePreview);
        EXPECT_EQ(copy->patternType, 2);
        EXPECT_EQ(copy->angle, 30.0);
        EXPECT_EQ(copy->scale, 2.5);
        EXPECT_EQ(copy->doubleFlag, 1);
        ASSERT_EQ(copy->lines.size(), 2u);
        EXPECT_EQ(copy->lines[1].dashes, (std::vector<double>{0.5, -0.25, 0}));
        EXPECT_EQ(copy->lines[1].origin.y, 2.0);
    }

    // Changing the source's lines leaves the copies alone.
    source.lines[1].dashes[0] = 99;
    source.clearLines();
    EXPECT_TRUE(source.lines.empty());
    // 0.5 is the value at the time of copying. Finding 99 here would mean that source and copy
    // share one dash vector.
    EXPECT_EQ(assigned.lines[1].dashes[0], 0.5);
    EXPECT_EQ(viaAssign.lines[1].dashes[0], 0.5);

    // Self-assignment keeps everything.
    HatchPattern& self = assigned;
    // An assign() that cleared its own lines before reading the source would come out empty here.
    assigned.assign(self);
    EXPECT_EQ(assigned.lines.size(), 2u);
    EXPECT_EQ(assigned.name, L"NAME");
}

// Reading -------------------------------------------------------------------

TEST_F(HatchPatterns, GrammarCases)
{
    const std::vector<HatchPattern> patterns = read(HatchData / "grammar.pat");
    // The names are compared in file order, so a pattern that is lost, doubled or out of place
    // fails at this one check.
    EXPECT_EQ(namesOf(patterns), (std::vector<std::wstring>{L"FIVE", L"SEVEN", L"DOT", L"COMMAS", L"SPACED",
                                                            L"NOSEPARATOR", L"INDENTED", L"TWOLINES", L"SHORT",
                                                            L"AFTER", L"JUNK"}));
    EXPECT_TRUE(frame.messages().empty());

    // The line count is for the whole pattern, the numbers for its last line: TWOLINES expects 2
    // lines and the second one's angle of 90.
    struct Case {
        const wchar_t* name;
        const wchar_t* description;
        std::size_t lines;
        // Of the last line.
        double angle, originX, originY, offsetX, offsetY;
        std::vector<double> dashes;
    } cases[] = {
        {L"FIVE", L"Five fields: no dashes", 1, 0, 1, 2, 3, 4, {}},
        {L"SEVEN", L"Seven fields: two dashes", 1, 45, 0, 0, 0, 0.5, {0.25, -0.125}},
        {L"DOT", L"Trailing comma adds a dot", 1, 0, 0, 0, 0, 0.5, {0.0}},
        {L"COMMAS", L"Description, with, commas", 1, 90, 0, 0, 0, 1, {}},
        {L"SPACED", L"Split at the first space", 1, 0, 0, 0, 0, 1, {}},
        {L"NOSEPARATOR", L"", 1, 0, 0, 0, 0, 1, {}},
        {L"INDENTED", L"Leading blanks go", 1, 0, 0, 0, 0, 1, {}},
        {L"TWOLINES", L"Later lines may be indented; a \";;\" after data is no comment", 2, 90, 0, 0, 0, 2, {}},
        {L"SHORT", L"Ends at a line of three commas", 1, 0, 0, 0, 0, 1, {}},
        {L"AFTER", L"Read normally after the short line", 1, 0, 0, 0, 0, 3, {}},
        {L"JUNK", L"Text that is not a number reads as 0", 1, 0, 2, 0, 100, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        const HatchPattern* p = findPattern(patterns, c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->description, c.description);
        EXPECT_EQ(p->patternType, HatchPattern::typePredefined);
        EXPECT_EQ(p->angle, 0.0);
        EXPECT_EQ(p->scale, 1.0);
        ASSERT_EQ(p->lines.size(), c.lines);
        const PatternLine& line = p->lines.back();
        // Exact comparison works because the expected numbers, such as 0.5 and -0.125, have exact
        // binary forms.
        EXPECT_EQ(line.angle, c.angle);
        EXPECT_EQ(line.origin.x, c.originX);
        EXPECT_EQ(line.origin.y, c.originY);
        EXPECT_EQ(line.origin.z, 0.0);
        EXPECT_FALSE(line.origin.selected || line.origin.hover);
        EXPECT_EQ(line.offsetX, c.offsetX);
        EXPECT_EQ(line.offsetY, c.offsetY);
        EXPECT_EQ(line.dashes, c.dashes);
    }
}

TEST_F(HatchPatterns, ByteOrderMarkAndCarriageReturnsAreNotText)
{
    const std::vector<HatchPattern> patterns = read(HatchData / "crlf_bom.pat");
    // A byte order mark left in the text would stand before the first header, and a carriage
    // return left in would end the descriptions compared below.
    ASSERT_EQ(namesOf(patterns), (std::vector<std::wstring>{L"FIRST", L"SECOND"}));
    EXPECT_EQ(patterns[0].description, L"BOM and CRLF");
    EXPECT_EQ(patterns[0].lines[0].dashes, (std::vector<double>{0.25, -0.25}));
    EXPECT_EQ(patterns[1].description, L"CRLF");
}

TEST_F(HatchPatterns, LongNamesAndDescriptionsAreCut)
{
    ScopedTempDir dir;
    const std::string longName(300, 'N');
    const std::string longDescription(100, 'd');
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before read() opens it.
    std::ofstream(dir.file("long.pat")) << "*" << longName << ", " << longDescription << "\n0, 0,0, 0,1\n";
    const std::vector<HatchPattern> patterns = read(dir.file("long.pat"));
    ASSERT_EQ(patterns.size(), 1u);
    // Text that is too long shortens the field and does not drop the pattern: of 300 letters,
    // maxNameLength remain.
    EXPECT_EQ(patterns[0].name, std::wstring(HatchPattern::maxNameLength, L'N'));
    EXPECT_EQ(patterns[0].description, std::wstring(HatchPattern::maxDescriptionLength, L'd'));
}

TEST_F(HatchPatterns, ReadErrorIsReportedAndKeepsWhatWasRead)
{
    // A folder opens but cannot be read.
    ScopedTempDir dir;
    fs::create_directory(dir.file("tarv.pat"));
    // Filled beforehand with two patterns, so that the failed read has something it must leave
    // alone.
    std::vector<HatchPattern> patterns = read(HatchData / "crlf_bom.pat");
    readHatchPatternFile(dir.file("tarv.pat"), patterns);
    EXPECT_EQ(patterns.size(), 2u);
    EXPECT_EQ(frame.messages(), (std::vector<std::wstring>{L"ERROR: An unspecified error occurred."}));
}

// The table and its reader thread ---------------------------------------------

TEST_F(HatchPatterns, ShippedTableHoldsSolidAndEveryPatternHasLines)
{
    HatchPatternTable table;
    ASSERT_TRUE(table.startLoading(TARVEX_SOURCE_SUPPORT_DIR));
    table.waitUntilLoaded();
    ASSERT_TRUE(table.loaded());
    const std::vector<HatchPattern>& patterns = table.patterns();
    const HatchPattern* solid = findPattern(patterns, L"SOLID");
    ASSERT_NE(solid, nullptr);
    for (const wchar_t* name : {L"ANSI31", L"ANSI32", L"ANSI33", L"ANSI34", L"ANSI35", L"ANSI36", L"ANSI37",
                                L"ANSI38", L"BRICK", L"GRID", L"DOTS", L"ANGLE", L"CROSS", L"EARTH", L"INSUL"})
        EXPECT_NE(findPattern(patterns, name), nullptr) << std::string(name, name + std::wcslen(name));

    // Every header in the file became a pattern with lines of sensible numbers.
    std::ifstream in(fs::path(TARVEX_SOURCE_SUPPORT_DIR) / "tarv.pat");
    // Counted without the reader: a text line that begins with * is one header, so a header whose
    // pattern gets dropped makes the two totals differ.
    std::size_t headers = 0;
    for (std::string line; std::getline(in, line);)
        headers += line.starts_with("*") ? 1 : 0;
    EXPECT_EQ(patterns.size(), headers);
    for (const HatchPattern& p : patterns) {
        SCOPED_TRACE(std::string(p.name.begin(), p.name.end()));
        EXPECT_FALSE(p.description.empty());
        ASSERT_FALSE(p.lines.empty());
        for (const PatternLine& line : p.lines) {
            // Lines of a family are apart, and a dashed line has some length.
            EXPECT_GT(std::hypot(line.offsetX, line.offsetY), 0.0);
            // Gaps are negative, so absolute values are summed: {0.25, -0.25} gives 0.5, where a
            // plain sum would give 0. A list of dots alone fails.
            double length = 0;
            for (double dash : line.dashes)
                length += std::fabs(dash);
            EXPECT_TRUE(line.dashes.empty() || length > 0.0);
        }
    }
    EXPECT_TRUE(frame.messages().empty());
}

TEST_F(HatchPatterns, DoneFlagIsRaisedForAMissingFileWithAnEmptyTable)
{
    ScopedTempDir dir; // no tarv.pat in it
    HatchPatternTable table;
    EXPECT_FALSE(table.loaded());
    // A missing file is no reason to refuse the start. The table still ends up loaded, but empty
    // and without a message, unlike the unreadable folder in ReaderThreadReportsAReadError.
    ASSERT_TRUE(table.startLoading(dir.path()));
    // Poll like the main frame's timer does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!table.loaded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(table.loaded());
    EXPECT_TRUE(table.patterns().empty());
    table.waitUntilLoaded();
    EXPECT_TRUE(frame.messages().empty());
}

TEST_F(HatchPatterns, TableIsFilledOnce)
{
    ScopedTempDir dir;
    fs::copy_file(HatchData / "crlf_bom.pat", dir.file("tarv.pat"));
    HatchPatternTable table;
    ASSERT_TRUE(table.startLoading(dir.path()));
    // Refused straight after the first start, when that load may still be running, and again below
    // once it has ended. The names at the end show that the refused folder added nothing.
    EXPECT_FALSE(table.startLoading(TARVEX_SOURCE_SUPPORT_DIR));
    table.waitUntilLoaded();
    EXPECT_FALSE(table.startLoading(TARVEX_SOURCE_SUPPORT_DIR));
    EXPECT_EQ(namesOf(table.patterns()), (std::vector<std::wstring>{L"FIRST", L"SECOND"}));
}

TEST_F(HatchPatterns, ReaderThreadReportsAReadError)
{
    ScopedTempDir dir;
    fs::create_directory(dir.file("tarv.pat"));
    HatchPatternTable table;
    ASSERT_TRUE(table.startLoading(dir.path()));
    table.waitUntilLoaded();
    // A failed read raises the flag as well, so a caller that polls loaded() does not wait for
    // ever.
    EXPECT_TRUE(table.loaded());
    EXPECT_TRUE(table.patterns().empty());
    EXPECT_EQ(frame.messages(), (std::vector<std::wstring>{L"ERROR: An unspecified error occurred."}));
}

// Outside pattern files -------------------------------------------------------

TEST_F(HatchPatterns, OutsidePatternFilesLoad)
{
    const fs::path root(TARVEX_TESTDATA_DIR);
    if (!fs::is_directory(root))
        GTEST_SKIP() << "no outside test data at " << root;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        // Lower-cased first so that files ending in .PAT are found too.
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && extension == ".pat")
            files.push_back(entry.path());
    }
    if (files.empty())
        GTEST_SKIP() << "no pattern files under " << root;
    // A file whose headers are each followed by a single-";" remark gives no
    // pattern: only ";;" is a comment, so the remark ends the pattern before
    // its first line. Every pattern that is read is complete.
    std::size_t total = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<HatchPattern> patterns = read(file);
        total += patterns.size();
        for (const HatchPattern& p : patterns) {
            EXPECT_FALSE(p.name.empty());
            EXPECT_FALSE(p.lines.empty());
        }
    }
    // A loose lower bound, since some files may rightly give nothing: ten files must yield at
    // least six patterns between them.
    EXPECT_GT(total, files.size() / 2);
    EXPECT_TRUE(frame.messages().empty());

    const fs::path freecad = root / "debian/freecad-common/FCPAT.pat";
    ASSERT_TRUE(fs::exists(freecad)) << freecad;
    EXPECT_EQ(read(freecad).size(), 8u); // its eight simple patterns
}
