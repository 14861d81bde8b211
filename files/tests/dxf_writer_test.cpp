/*
 * Tests the DXF writer at two levels: its section functions writing into memory, and whole
 * drawings saved to a temporary folder. In both, the written bytes are split into code and value
 * pairs, and the checks search those pairs for records, handles, owners and header variables. The
 * saving tests share a fixture whose save() writes the drawing, reads the file back, keeps its raw
 * bytes and returns its pairs. The failure tests call the writer directly and compare the folder
 * before and after. Process-wide state, namely the registered frame and the file size limit, is
 * put back before the results are checked.
 */
#include "block.h"
#include "dxf_memory_output.h"
#include "dxf_write_header.h"
#include "dxf_writer.h"
#include "dxf_written_pairs.h"
#include "frame_services.h"
#include "line.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it was written, which the pair splitter depends on. A file that
// cannot be opened reads as an empty string, so a missing file shows up as a failed comparison.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed when this statement ends, and the
    // next line of a test already finds the bytes on disk.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> folderEntries(const fs::path& folder)
{
    // A set makes the comparison independent of the order in which the system lists the folder.
    // Only direct entries are listed, not what lies in subfolders.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<WrittenPair> headerPairs(uint32_t seed, const std::wstring& dimStyle = L"Standard")
{
    DxfMemoryOutput out;
    DxfHeaderValues values;
    values.dimStyleName = dimStyle;
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(dxfWriteHeaderSection(&out.context, seed, values));
    out.finish();
    return splitWrittenPairs(out.bytes());
}

// The line runs from (x, 0) to (x + 10, 5), so its start x serves as a label by which linesAt
// finds it again in the output.
EntityHandle<mmLine> makeLine(int32_t id, double x, int layerId = 0)
{
    auto line = makePooledEntity<mmLine>();
    line->id = id;
    line->layerId = layerId;
    line->lineWeightSetting = -1;
    line->lineTypeSetting = LineTypeByLayer;
    line->colorSetting = 256;
    line->addPoint({x, 0.0, 0.0});
    line->addPoint({x + 10.0, 5.0, 0.0});
    return line;
}

// An erased line is still added to the space like a live one, so that the tests can see the writer
// pass over it.
void addLine(EntitySpace& space, double x, bool erased = false)
{
    auto line = makeLine(space.nextEntityId(), x);
    line->erased = erased;
    AddEntity(space, line);
}

// The records of type whose 10 value is x: which lines were written where.
std::vector<std::vector<WrittenPair>> linesAt(const std::vector<WrittenPair>& pairs, const std::string& x)
{
    std::vector<std::vector<WrittenPair>> found;
    // Each search restarts one past the last hit; starting at the hit itself would find the same
    // record forever.
    for (long at = findPair(pairs, 0, "LINE"); at >= 0; at = findPair(pairs, 0, "LINE", static_cast<std::size_t>(at) + 1)) {
        auto record = recordAt(pairs, at);
        // The comparison is on text, so x has to be given as the writer prints it: "7.0" matches,
        // "7" does not.
        if (valueOf(record, 10) == x)
            found.push_back(record);
    }
    return found;
}

// The name of the block (BLOCK record) a position lies in; empty outside
// the BLOCKS section's blocks.
std::string enclosingBlock(const std::vector<WrittenPair>& pairs, long position)
{
    std::string block;
    for (long i = 0; i < position; ++i) {
        // The value must be exactly BLOCK, so a BLOCK_RECORD in the tables does not count as the
        // start of a block.
        if (pairs[i] == WrittenPair{0, "BLOCK"})
            block = valueOf(recordAt(pairs, i), 2);
        else if (pairs[i] == WrittenPair{0, "ENDBLK"})
            block.clear();
    }
    return block;
}

// Finds the place of a record that was copied out earlier, by comparing all its pairs, its handle
// included. The record must not be empty, since its first pair gives the type to search for;
// callers assert that beforehand. The result is -1 when no record is equal.
long positionOf(const std::vector<WrittenPair>& pairs, const std::vector<WrittenPair>& record)
{
    for (long at = findPair(pairs, 0, record.front().value); at >= 0;
         at = findPair(pairs, 0, record.front().value, static_cast<std::size_t>(at) + 1)) {
        if (recordAt(pairs, at) == record)
            return at;
    }
    return -1;
}

// Comparing handles as numbers makes leading zeros and letter case irrelevant: "1F" and "01f" both
// give 31. Empty text makes stoul throw, which fails the test.
uint32_t hexValue(const std::string& text)
{
    return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

// The status-bar calls of a save, in order: "show <text>", "pos N", "hide".
class RecordingFrame : public FrameServices {
public:
    // The constructor registers the object as the global frame and the destructor sets that to
    // null, not to an earlier frame. Only one may therefore live at a time, and its events must be
    // copied out before its scope ends.
    RecordingFrame() { setFrameServices(this); }
    ~RecordingFrame() override { setFrameServices(nullptr); }
    std::vector<std::string> events;
    void showProgress(const std::wstring& text) override { events.push_back("show " + fs::path(text).string()); }
    void setProgressPos(int position) override { events.push_back("pos " + std::to_string(position)); }
    void hideProgress() override { events.emplace_back("hide"); }
};

// The test framework builds a new fixture for each test, so the folder, drawing and bytes never
// carry over from one test to another.
class DxfSaveTest : public ::testing::Test {
protected:
    void SetUp() override { drawing.reset(); }

    // Saves to the same target each time, so a second call within a test replaces the first file.
    // The raw bytes stay in the member for tests that compare files byte by byte.
    std::vector<WrittenPair> save()
    {
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(target(), drawing, &imageDefs, error)) << fs::path(error).string();
        EXPECT_TRUE(error.empty());
        bytes = readFile(target());
        auto pairs = splitWrittenPairs(bytes);
        // The splitter reports a wrong line end or an odd number of lines by returning no pairs,
        // so this one check covers both.
        EXPECT_FALSE(pairs.empty()) << "every line ends in CR LF";
        return pairs;
    }
    fs::path target() const { return fs::path(folder.path()) / "drawing.dxf"; }

    ScopedTempDir folder;
    DrawingData drawing;
    // Passed to the writer by pointer; the tests of failing saves pass null instead.
    ImageDefMap imageDefs;
    std::string bytes;
};

TEST(DxfWriteSections, HeaderBeginsWithVersionAndCodePage)
{
    const auto pairs = headerPairs(0x3a0);
    const std::vector<WrittenPair> start = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"},     {1, "AC1015"},
                                            {9, "$ACADMAINTVER"}, {70, "20"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1250"}};
    // Fatal, because the next line builds a range of start.size() pairs and would run past the end
    // of a shorter result.
    ASSERT_GE(pairs.size(), start.size());
    EXPECT_EQ(std::vector<WrittenPair>(pairs.begin(), pairs.begin() + start.size()), start);
    EXPECT_EQ(countPairs(pairs, 0, "ENDSEC"), 2) << "one for HEADER, one for CLASSES";
    EXPECT_EQ(pairs.back(), (WrittenPair{0, "ENDSEC"}));

    // Each header variable is introduced by one pair with code 9, so counting those pairs counts
    // the variables.
    int variables = 0;
    for (const WrittenPair& pair : pairs)
        variables += pair.code == 9 ? 1 : 0;
    EXPECT_EQ(variables, 199);
    for (const char* name : {"$UCSORTHOVIEW", "$PUCSORTHOVIEW", "$WORLDVIEW", "$OLESTARTUP"})
        EXPECT_GE(findPair(pairs, 9, name), 0) << name;

    // A point variable is its name pair followed by three value pairs, hence positions extmin + 1
    // to extmin + 3. If the name were missing, extmin would be -1 and the range would be the first
    // three pairs, which fail the comparison.
    const long extmin = findPair(pairs, 9, "$EXTMIN");
    const std::vector<WrittenPair> extminValues = {{10, "748.87671"}, {20, "697.560448"}, {30, "0.0"}};
    EXPECT_EQ(std::vector<WrittenPair>(pairs.begin() + extmin + 1, pairs.begin() + extmin + 4), extminValues);
}

TEST(DxfWriteSections, HandleSeedIsHexadecimalAndDimStyleAsGiven)
{
    struct Case {
        uint32_t seed;
        const char* written;
    };
    // 891 is 3 * 256 + 7 * 16 + 11, so "37B"; 4096 is 16 cubed, so "1000". The third seed checks
    // that the letters come out in upper case.
    for (const Case& c : {Case{4096, "1000"}, Case{891, "37B"}, Case{0xABCDEF, "ABCDEF"}}) {
        const auto pairs = headerPairs(c.seed, L"ISO-25 Č");
        const long at = findPair(pairs, 9, "$HANDSEED");
        ASSERT_GE(at, 0);
        EXPECT_EQ(pairs[at + 1], (WrittenPair{5, c.written}));
        const long style = findPair(pairs, 9, "$DIMSTYLE");
        // The letter Č is the single byte C8 in code page 1250, the one the header names.
        EXPECT_EQ(pairs[style + 1], (WrittenPair{2, "ISO-25 \xC8"})) << "code page 1250";
    }
    // Two headers differ only in the seed.
    auto a = headerPairs(891);
    // 100000 has five hexadecimal digits and 891 has three, so the value's length differs but the
    // number of pairs does not, and the two results can be compared position by position.
    auto b = headerPairs(100000);
    ASSERT_EQ(a.size(), b.size());
    const long seedAt = findPair(a, 9, "$HANDSEED") + 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (static_cast<long>(i) != seedAt) {
            EXPECT_EQ(a[i], b[i]) << i;
        }
    }
}

TEST(DxfWriteSections, ClassesFollowTheHeader)
{
    const auto pairs = headerPairs(891);
    const long classes = findPair(pairs, 2, "CLASSES");
    ASSERT_GT(classes, 0);
    // The found pair is the section's name. The pair before it is its SECTION, and the one before
    // that must be the end of HEADER.
    EXPECT_EQ(pairs[classes - 2], (WrittenPair{0, "ENDSEC"}));
    EXPECT_EQ(countPairs(pairs, 0, "CLASS"), 19);
    const long image = findPair(pairs, 1, "IMAGE");
    const std::vector<WrittenPair> expected = {{1, "IMAGE"}, {2, "AcDbRasterImage"}, {3, "ISM"},
                                               {90, "127"},  {280, "0"},             {281, "1"}};
    EXPECT_EQ(std::vector<WrittenPair>(pairs.begin() + image, pairs.begin() + image + 6), expected);
    // Counted over the whole output, so IMAGE is the only class written with this flag set.
    EXPECT_EQ(countPairs(pairs, 281, "1"), 1);
}

// The calls form one sequence on one context, and each expectation depends on the state the
// earlier calls left. Moving or removing a call changes what the later ones should return.
TEST(DxfWriteSections, SectionStateRefusesWhatTheFileCannotHold)
{
    DxfMemoryOutput out;
    DxfFileContext* file = &out.context;
    EXPECT_FALSE(dxfEndSection(file)) << "none open";
    EXPECT_FALSE(dxfBeginSection(file, DxfSectionHeader)) << "HEADER only with its content";
    EXPECT_FALSE(dxfBeginSection(file, 2)) << "no such section";
    ASSERT_TRUE(dxfWriteHeaderSection(file, 891, DxfHeaderValues()));
    EXPECT_FALSE(dxfWriteHeaderSection(file, 891, DxfHeaderValues())) << "HEADER twice";
    EXPECT_FALSE(dxfEndSection(file)) << "HEADER closes itself";
    ASSERT_TRUE(dxfBeginSection(file, DxfSectionTables));
    EXPECT_FALSE(dxfBeginSection(file, DxfSectionBlocks)) << "TABLES still open";
    EXPECT_TRUE(dxfEndSection(file));
    EXPECT_FALSE(dxfBeginSection(file, DxfSectionTables)) << "TABLES twice";
    EXPECT_FALSE(dxfBeginSection(nullptr, DxfSectionTables));
    out.finish();
    const auto pairs = splitWrittenPairs(out.bytes());
    // The refused calls must leave no trace: the end of CLASSES is followed directly by one empty
    // TABLES section, although TABLES was asked for twice and BLOCKS once in between.
    const std::vector<WrittenPair> tail = {{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "ENDSEC"}};
    ASSERT_GE(pairs.size(), tail.size());
    EXPECT_EQ(std::vector<WrittenPair>(pairs.end() - 4, pairs.end()), tail);
}

// The header, written last, comes first; a body far larger than one write
// arrives whole after it. A 3D polyline gives each vertex a handle, so the
// seed has more digits than the saver's guess from the entity count (the
// body then moves behind a header of another length).
TEST_F(DxfSaveTest, SectionsInOrderAndHandleSeedAboveEveryHandle)
{
    // With 5000 vertices there are at least 5000 different handles, so the highest needs four
    // hexadecimal digits (5000 is 1388), although the drawing holds only three entities.
    const struct {
        int lines;
        int polylineVertices;
    } cases[] = {{2, 0}, {30000, 0}, {2, 5000}};
    for (const auto& c : cases) {
        const int lines = c.lines;
        SCOPED_TRACE(std::to_string(lines) + " lines, " + std::to_string(c.polylineVertices) + " vertices");
        // SetUp ran only once for the whole test, so each case has to empty the drawing itself or
        // the line counts would add up.
        drawing.reset();
        for (int i = 0; i < lines; ++i)
            addLine(drawing.model, i);
        if (c.polylineVertices > 0) {
            auto polyline = makePooledEntity<mm3DPolyline>();
            polyline->id = drawing.model.nextEntityId();
            for (int i = 0; i < c.polylineVertices; ++i)
                polyline->addPoint({static_cast<double>(i), 1.0, 2.0});
            AddEntity(drawing.model, polyline);
        }
        const auto pairs = save();
        // Checks that the save leaves nothing but the target, for instance no temporary file
        // beside it.
        EXPECT_EQ(folderEntries(folder.path()), std::set<std::string>{"drawing.dxf"});
        EXPECT_EQ(countPairs(pairs, 0, "VERTEX"), c.polylineVertices);

        std::vector<std::string> sections;
        for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
            if (pairs[i] == WrittenPair{0, "SECTION"})
                sections.push_back(pairs[i + 1].value);
        }
        EXPECT_EQ(sections,
                  (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
        EXPECT_EQ(pairs.back(), (WrittenPair{0, "EOF"}));
        EXPECT_EQ(countPairs(pairs, 0, "LINE"), lines);

        const long seedAt = findPair(pairs, 9, "$HANDSEED");
        const uint32_t seed = hexValue(pairs[seedAt + 1].value);
        std::set<uint32_t> handles;
        // Starts after the seed's own value, which also has code 5 and would fail the test of
        // being less than itself.
        for (std::size_t i = static_cast<std::size_t>(seedAt) + 2; i < pairs.size(); ++i) {
            // DIMSTYLE table entries carry their handle under code 105, since 5 has another use
            // there; the other records use 5.
            if (pairs[i].code != 5 && pairs[i].code != 105)
                continue;
            const uint32_t handle = hexValue(pairs[i].value);
            EXPECT_LT(handle, seed) << pairs[i].value;
            EXPECT_TRUE(handles.insert(handle).second) << "handle " << pairs[i].value << " given twice";
        }
        // The seed is exactly the next free handle, not just some larger number: if the highest
        // handle is 3A0, the seed must be 3A1.
        EXPECT_EQ(seed, *handles.rbegin() + 1);
    }
}

TEST_F(DxfSaveTest, EveryLayoutIsWrittenWithItsOwnBlockRecord)
{
    // Each layout gets a live line at 100 + i and an erased one at 200 + i, so the x value alone
    // tells which layout a line came from and whether it should appear.
    for (int i = 0; i < 3; ++i) {
        LayoutSpace& layout = drawing.addLayout();
        addLine(layout, 100.0 + i);
        addLine(layout, 200.0 + i, true);
    }
    addLine(drawing.model, 1.0);
    addLine(drawing.model, 2.0, true);
    const auto pairs = save();

    const auto paper0 = findRecord(pairs, "BLOCK_RECORD", "*Paper_Space0");
    const auto paper1 = findRecord(pairs, "BLOCK_RECORD", "*Paper_Space1");
    ASSERT_FALSE(paper1.empty()) << "a third layout gets a block record of its own";
    // The first two layouts have fixed block record handles, D2 and D6. The third gets one
    // assigned during the save, so its owner handle below is read back from the output.
    EXPECT_EQ(valueOf(findRecord(pairs, "BLOCK_RECORD", "*Paper_Space"), 5), "D2");
    EXPECT_EQ(valueOf(paper0, 5), "D6");
    EXPECT_NE(valueOf(paper1, 340), "0") << "it names its layout";

    struct Case {
        const char* x;
        const char* block; // where the line stands: empty for ENTITIES
        std::string owner;
        const char* paper;
    };
    // The line at 101.0 belongs to the second layout: it must stand inside the block
    // *Paper_Space0, be owned by D6 and carry 67 = 1. The model line has no pair 67 at all, for
    // which valueOf gives an empty string.
    const Case cases[] = {
        {"1.0", "", "1F", ""},
        {"100.0", "", "D2", "1"},
        {"101.0", "*Paper_Space0", "D6", "1"},
        {"102.0", "*Paper_Space1", valueOf(paper1, 5), "1"},
    };
    const long entitiesAt = findPair(pairs, 2, "ENTITIES");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const auto found = linesAt(pairs, c.x);
        ASSERT_EQ(found.size(), 1u);
        const long at = positionOf(pairs, found[0]);
        EXPECT_EQ(enclosingBlock(pairs, at), c.block);
        // Lines of the model and of the first layout go to ENTITIES, those of further layouts into
        // their blocks. An empty block name alone would not prove this, so the position is checked
        // too.
        EXPECT_EQ(at > entitiesAt, std::string(c.block).empty());
        EXPECT_EQ(hexValue(valueOf(found[0], 330)), hexValue(c.owner));
        EXPECT_EQ(valueOf(found[0], 67), c.paper);
    }
    for (const char* erased : {"2.0", "200.0", "201.0", "202.0"})
        EXPECT_TRUE(linesAt(pairs, erased).empty()) << erased;

    const uint32_t layoutHandle = hexValue(valueOf(paper1, 340));
    // Goes from the handle back to its record. The handle is the pair right after the record's
    // type, so the record starts one position earlier; starting at 1 keeps that index valid.
    long layoutAt = -1;
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (pairs[i].code == 5 && hexValue(pairs[i].value) == layoutHandle)
            layoutAt = static_cast<long>(i) - 1;
    }
    ASSERT_GE(layoutAt, 0);
    EXPECT_EQ(pairs[layoutAt], (WrittenPair{0, "LAYOUT"}));
}

TEST_F(DxfSaveTest, BlockRecordsAndBlocksAgree)
{
    // The question mark is written as an underscore, giving "A_B". The second block's "a_b" then
    // equals that name apart from case, so it is written as "a_b_2".
    auto block = std::make_shared<mmBlock>(L"A?B", drawing.nextBlockId++, 0.0, 0.0, 0.0);
    // Goes straight into the block's own entity list with the erased flag set, because blocks are
    // treated differently from model space here.
    auto erased = makeLine(0, 7.0);
    erased->erased = true;
    block->entities.push_back(erased);
    addBlock(drawing.model, block);
    addBlock(drawing.model, std::make_shared<mmBlock>(L"a_b", drawing.nextBlockId++, 0.0, 0.0, 0.0));
    const auto pairs = save();

    for (const char* name : {"A_B", "a_b_2"}) {
        SCOPED_TRACE(name);
        const auto record = findRecord(pairs, "BLOCK_RECORD", name);
        const auto begin = findRecord(pairs, "BLOCK", name);
        ASSERT_FALSE(record.empty());
        ASSERT_FALSE(begin.empty());
        EXPECT_EQ(valueOf(begin, 3), name);
        EXPECT_EQ(valueOf(begin, 330), valueOf(record, 5));
        const long beginAt = positionOf(pairs, begin);
        // Blocks do not nest in the file, so the first ENDBLK after the start is the one that
        // closes this block.
        const long endAt = findPair(pairs, 0, "ENDBLK", static_cast<std::size_t>(beginAt));
        // Both the start and the end of a block must name the same block record as their owner.
        EXPECT_EQ(valueOf(recordAt(pairs, endAt), 330), valueOf(record, 5));
    }
    const auto inBlock = linesAt(pairs, "7.0");
    ASSERT_EQ(inBlock.size(), 1u) << "a block's entities are written erased or not";
    EXPECT_EQ(enclosingBlock(pairs, positionOf(pairs, inBlock[0])), "A_B");
    EXPECT_EQ(valueOf(inBlock[0], 330), valueOf(findRecord(pairs, "BLOCK_RECORD", "A_B"), 5));
}

TEST_F(DxfSaveTest, SavingTwiceGivesTheSameFile)
{
    addLine(drawing.model, 1.0);
    drawing.addLayout();
    addLine(*drawing.layout(0), 3.0);
    save();
    // A copy is needed because the next save() overwrites the member. Equal bytes then show that
    // saving leaves nothing behind in the drawing that changes the next file, such as handles
    // already used up.
    const std::string first = bytes;
    save();
    EXPECT_EQ(bytes, first);
}

// A save far quicker than the bar's interval shows its start and its end,
// not every percent; the end is 100 only when every entity written (model space, layouts,
// blocks, erased ones passed over) was in the total.
TEST_F(DxfSaveTest, ShowsProgressFromStartToEnd)
{
    // Every tenth line is erased, so 2700 of the 3000 are written. With 2 * 500 in the layouts and
    // 1000 in the block, 4700 entities have to add up to 100 percent.
    for (int i = 0; i < 3000; ++i)
        addLine(drawing.model, i, i % 10 == 0);
    for (int i = 0; i < 2; ++i) {
        LayoutSpace& layout = drawing.addLayout();
        for (int j = 0; j < 500; ++j)
            addLine(layout, j);
    }
    auto block = std::make_shared<mmBlock>(L"B", drawing.nextBlockId++, 0.0, 0.0, 0.0);
    for (int i = 0; i < 1000; ++i)
        block->entities.push_back(makeLine(i + 1, i));
    addBlock(drawing.model, block);

    // Declared outside the frame's scope so that the events outlive the frame, which unregisters
    // itself at the closing brace.
    std::vector<std::string> events;
    {
        RecordingFrame frame;
        save();
        events = frame.events;
    }
    // The least possible run is show, pos 0, pos 100 and hide. This also guarantees that positions
    // is not empty when its front and back are read below.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), "show Saving drawing.dxf");
    EXPECT_EQ(std::count(events.begin(), events.end(), "hide"), 1);
    EXPECT_EQ(events.back(), "hide");
    // Between them the positions, rising from 0 to 100; a stall of the
    // machine may add a move or two, never one per percent.
    std::vector<int> positions;
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        ASSERT_EQ(events[i].rfind("pos ", 0), 0u) << events[i];
        positions.push_back(std::stoi(events[i].substr(4)));
    }
    EXPECT_LE(positions.size(), 10u);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST_F(DxfSaveTest, FailedSaveLeavesThePreviousFile)
{
    const fs::path base(folder.path());
    writeFile(base / "file", "not a folder");
    // The folder standing in the target's place is not empty, so a writer that removed it to make
    // room would lose the file inside.
    fs::create_directory(base / "folder.dxf");
    writeFile(base / "folder.dxf" / "inside", "kept");
    const struct {
        fs::path path;
        const char* why;
    } cases[] = {
        {fs::path(), "no path"},
        {base / "missing" / "drawing.dxf", "no such folder"},
        {base / "file" / "drawing.dxf", "parent is a file"},
        {base / "folder.dxf", "target is a folder"},
    };
    // Taken after the setup, so it holds "file" and "folder.dxf". A save that created the missing
    // folder or left a partial file would change the set.
    const std::set<std::string> before = folderEntries(base);
    for (const auto& c : cases) {
        // A new string for each case, so that a message left by an earlier case cannot satisfy the
        // check.
        std::wstring error;
        EXPECT_FALSE(writeDxfDrawing(c.path, drawing, nullptr, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        EXPECT_EQ(folderEntries(base), before) << c.why << ": no file left behind";
    }
    // Read separately because folderEntries does not look into subfolders.
    EXPECT_EQ(readFile(base / "folder.dxf" / "inside"), "kept");
}

TEST_F(DxfSaveTest, WriteErrorKeepsThePreviousFile)
{
    writeFile(target(), "previous contents");
    for (int i = 0; i < 200; ++i)
        addLine(drawing.model, i);

    // The file size limit makes writing fail part way, like a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error that the writer can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards. The 200 lines take more than 4096 bytes, so the limit is reached
    // during the save.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::wstring error;
    // Starts as true, the opposite of the expected result, so only the writer's own return value
    // can make the check pass.
    bool saved_ok = true;
    std::vector<std::string> progress;
    {
        RecordingFrame frame;
        saved_ok = writeDxfDrawing(target(), drawing, nullptr, error);
        progress = frame.events;
    }
    // Restored before any check, since the limit applies to the whole process, including a report
    // file of the test run, and a fatal assertion would leave the test with the limit still set.
    // The limit goes back before the signal handler, so the signal cannot strike in between.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), "show Saving drawing.dxf");
    EXPECT_EQ(progress.back(), "hide") << "the failed save hides its progress";
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "hide"), 1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(target()), "previous contents");
    EXPECT_EQ(folderEntries(folder.path()), std::set<std::string>{"drawing.dxf"});
}

TEST_F(DxfSaveTest, ReplacedFileKeepsItsPermissions)
{
    writeFile(target(), "old");
    // This is mode 0640. A newly created file under the common umask 022 would get 0644, so the
    // check would notice a replacement that did not take over the old mode.
    fs::permissions(target(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    save();
    EXPECT_EQ(fs::status(target()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace

// The header carries the drawing's own extents, kept variables, current
// layer and style; an empty drawing the template's extents.
TEST_F(DxfSaveTest, HeaderTellsTheDrawingsExtentsVariablesAndCurrentNames)
{
    // Returns the values of the pairs that follow a variable's name: with the name at 40 and a
    // count of 3, those at 41 to 43. A variable that is not found gives an empty list, which fails
    // the comparison.
    auto valuesOf = [](const std::vector<WrittenPair>& pairs, const char* name, int count) {
        std::vector<std::string> values;
        const long at = findPair(pairs, 9, name);
        for (long i = at + 1; at >= 0 && i <= at + count; ++i)
            values.push_back(pairs[static_cast<std::size_t>(i)].value);
        return values;
    };
    auto empty = save();
    EXPECT_EQ(valuesOf(empty, "$EXTMIN", 3), (std::vector<std::string>{"748.87671", "697.560448", "0.0"}));
    EXPECT_EQ(valuesOf(empty, "$INSUNITS", 1), std::vector<std::string>{"4"});

    addLine(drawing.model, -5.0); // (-5, 0) to (5, 5)
    addLine(drawing.model, 20.0); // (20, 0) to (30, 5)
    drawing.fileVariables.insUnits = 1;
    drawing.fileVariables.measurement = 0;
    drawing.fileVariables.ltScale = 2.5;
    drawing.fileVariables.pdMode = 3;
    // The expected header extents come from those of the lines, so these are brought up to date
    // before the save.
    for (const EntityPtr& line : drawing.model.entities)
        line->updateExtent();
    // The same id has to serve as map key, as the layer's own id and as the current layer; the
    // header then writes the layer's name, not its number.
    const int32_t walls = drawing.nextLayerId++;
    drawing.layers.emplace(walls, Layer::makeDefault(walls, L"Walls"));
    drawing.currentLayer = walls;
    const auto pairs = save();
    // The lines span x from -5 to 5 and from 20 to 30, both with y from 0 to 5, so together they
    // reach from (-5, 0) to (30, 5).
    EXPECT_EQ(valuesOf(pairs, "$EXTMIN", 3), (std::vector<std::string>{"-5.0", "0.0", "0.0"}));
    EXPECT_EQ(valuesOf(pairs, "$EXTMAX", 3), (std::vector<std::string>{"30.0", "5.0", "0.0"}));
    EXPECT_EQ(valuesOf(pairs, "$INSUNITS", 1), std::vector<std::string>{"1"});
    EXPECT_EQ(valuesOf(pairs, "$MEASUREMENT", 1), std::vector<std::string>{"0"});
    EXPECT_EQ(valuesOf(pairs, "$LTSCALE", 1), std::vector<std::string>{"2.5"});
    EXPECT_EQ(valuesOf(pairs, "$PDMODE", 1), std::vector<std::string>{"3"});
    EXPECT_EQ(valuesOf(pairs, "$CLAYER", 1), std::vector<std::string>{"Walls"});
}
