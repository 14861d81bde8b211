/*
 * Runs the DXF open and import calls on short texts written to a temporary folder, on sample
 * drawings and, where present, on a tree of outside drawings, then checks the status, the messages
 * and the filled DrawingData. The tests share one fixture, which supplies a fresh folder and a
 * recording host and resets the process-wide linetype table around each test. The broadest check
 * writes a Python script to the folder, runs it through a pipe, parses its tab-separated lines
 * into per-file tables and compares those with what the reader made of the same paths. Tests that
 * need outside data or ezdxf skip themselves when it is absent.
 */
#include "dxf_open.h"

#include "block.h"
#include "block_ref.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_import_blocks.h"
#include "linetype_table.h"
#include "object.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kData = TARVEX_TEST_DATA_DIR;

// Binary mode keeps CR LF as it stands on disk, which the cut test needs because it counts byte
// offsets in this string and writes parts of it back. A file that cannot be opened gives an empty
// string.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream's destructor flushes and closes the file on return, so a reader opened right after
// the call finds every byte. A file of the same name is replaced, which the loops that reuse one
// name depend on.
void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

LineType namedType(const wchar_t* name)
{
    LineType type;
    type.name = name;
    return type;
}

// The main frame's table as a new session has it before the support file.
void resetLineTypes()
{
    // The order matters because a layer refers to its linetype by position. ByLayer, ByBlock and
    // Continuous take 0, 1 and 2, so the first linetype a file adds lands at 3, the number the
    // Walls layer is checked for.
    masterLineTypes() = {namedType(L"ByLayer"), namedType(L"ByBlock"), namedType(L"Continuous")};
    // Has to follow the assignment, or the list as it was before would be the one published.
    // TearDown keeps the same order after clearing the table.
    publishLineTypes();
}

// Records the calls the import code makes to its host. The names and the count add up over a whole
// test; gtest builds a new fixture for each test, so they start out empty and at zero.
class RecordingHost : public DxfHost {
public:
    std::vector<std::wstring> added;
    int reloads = 0;
    void blockAdded(const std::shared_ptr<mmBlock>& block) override { added.push_back(block->name); }
    void blocksReloaded() override { ++reloads; }
};

// Compares with case, so "Door" and "DOOR" are different names here although the reader takes them
// as clashing. The pointer still belongs to the drawing and is valid only while the drawing holds
// the block; an unknown name gives null.
const mmBlock* blockNamed(const DrawingData& drawing, const std::wstring& name)
{
    for (const auto& [id, block] : drawing.model.blocks) {
        if (block->name == name)
            return block.get();
    }
    return nullptr;
}

// Follows the order of the block container and keeps repeats, so comparing the result with a list
// checks the order of the blocks and their number as well as the names.
std::vector<std::wstring> blockNames(const DrawingData& drawing)
{
    std::vector<std::wstring> names;
    for (const auto& [id, block] : drawing.model.blocks)
        names.push_back(block->name);
    return names;
}

// Resets the linetype table before each test and empties it afterwards, because the table lives
// outside any DrawingData. Without that, a linetype read by one test would shift the positions
// that the next one checks.
class DxfOpen : public ::testing::Test {
protected:
    void SetUp() override { resetLineTypes(); }
    void TearDown() override
    {
        masterLineTypes().clear();
        publishLineTypes();
    }

    ScopedTempDir dir;
    RecordingHost host;
};

} // namespace

TEST_F(DxfOpen, RefusesWhatIsNotADxfDrawing)
{
    struct Case {
        const char* name;
        std::string bytes;
        DxfReadStatus status;
    };
    const std::vector<Case> cases = {
        {"empty.dxf", "", DxfReadStatus::Empty},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION", 30), DxfReadStatus::Binary},
        {"notes.dxf", "Shopping list\nmilk\n", DxfReadStatus::NotDxf},
        {"picture.dxf", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", DxfReadStatus::NotDxf},
    };
    for (const Case& c : cases) {
        writeBytes(dir.file(c.name), c.bytes);
        // A new drawing for each case, so that the check for empty layers shows what this one file
        // did. A refused file must leave the drawing without even a layer 0, which a successful
        // read does add.
        DrawingData drawing;
        const DxfReadResult result = readDxfDrawing(dir.file(c.name), drawing, host, nullptr);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_FALSE(result.opened()) << c.name;
        EXPECT_FALSE(result.message().empty()) << c.name;
        EXPECT_TRUE(drawing.layers.empty()) << c.name;
    }
    DrawingData drawing;
    // A path that cannot be opened has a status of its own, apart from Empty and NotDxf. The
    // message is the general sentence for the user, while the reason holds the particular cause.
    const DxfReadResult missing = readDxfDrawing(dir.file("missing.dxf"), drawing, host, nullptr);
    EXPECT_EQ(missing.status, DxfReadStatus::CannotOpen);
    EXPECT_EQ(missing.message(), L"Error reading drawing file!");
    EXPECT_EQ(missing.reason, L"the file was not found");
}

TEST_F(DxfOpen, ReadsTablesBlocksEntitiesAndImageDefinitions)
{
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    // The two maps are optional outputs: other tests leave out one or both. The first is keyed by
    // file name, the second leads from an image definition's handle to that file name.
    ImageDefMap imageDefs;
    ImageHandleMap imageHandles;
    const DxfReadResult result =
        readDxfDrawing(kData / "door_plan.dxf", drawing, host, &layout, &imageDefs, &imageHandles);
    ASSERT_EQ(result.status, DxfReadStatus::Ok);
    EXPECT_TRUE(result.message().empty());

    ASSERT_EQ(drawing.layers.size(), 2u);
    EXPECT_EQ(drawing.layers.at(0).name, L"0");
    EXPECT_EQ(drawing.layers.at(0).color, 0x0000FF);
    EXPECT_EQ(drawing.layers.at(1).name, L"Walls");
    // An index into the master linetype table, not into anything the drawing holds. The three
    // fixed types fill 0 to 2, so 3 is PLANDASH, the type the file itself brought in.
    EXPECT_EQ(drawing.layers.at(1).lineType, 3);
    ASSERT_EQ(masterLineTypes().size(), 4u);
    EXPECT_EQ(masterLineTypes()[3].name, L"PLANDASH");
    ASSERT_EQ(drawing.dimStyles.size(), 1u);
    EXPECT_EQ(drawing.dimStyles.at(0).textHeight, 5.0);

    // *Model_Space is passed over: Door is the only block, id 0.
    ASSERT_EQ(drawing.model.blocks.size(), 1u);
    const mmBlock& door = *drawing.model.blocks.at(0);
    EXPECT_EQ(door.name, L"Door");
    EXPECT_EQ(door.basePoint.x, 10.5);
    EXPECT_EQ(door.basePoint.y, 2.25);
    EXPECT_EQ(door.basePoint.z, 0.0);
    EXPECT_EQ(door.entities.size(), 2u);
    // Block ids are handed out from this counter, starting at 0 in a new drawing. With Door at 0
    // the next free id is 1; a skipped block such as *Model_Space uses up no id.
    EXPECT_EQ(drawing.nextBlockId, 1);

    EXPECT_EQ(drawing.model.entities.size(), 3u);
    // All three entities of the sample went to the model although a layout was passed, so giving a
    // layout does not by itself draw anything into it.
    EXPECT_TRUE(layout.entities.empty());

    // Keys keep the case of the file name; the first path of a name stays.
    ASSERT_EQ(imageDefs.size(), 2u);
    const RasterImageDef& site = imageDefs.at(L"Site.JPG");
    EXPECT_EQ(site.path, L"C:\\Maps\\Site.JPG");
    EXPECT_EQ(site.width, 640);
    EXPECT_EQ(site.height, 480);
    // The definition that came first supplies both path and handle. The one with handle 1F has the
    // same file name and adds no second entry here, yet its handle is still listed in the handle
    // map below, so an image that refers to 1F can be resolved.
    EXPECT_EQ(site.handle, 0x2A);
    EXPECT_FALSE(site.loaded);
    EXPECT_EQ(imageDefs.at(L"site.jpg").path, L"D:\\Other\\site.jpg");
    const ImageHandleMap expectedHandles = {{0x1F, L"Site.JPG"}, {0x20, L"site.jpg"}, {0x2A, L"Site.JPG"}};
    EXPECT_EQ(imageHandles, expectedHandles);
    // One above the largest handle, not above the last one read (1F).
    EXPECT_EQ(drawing.nextImageDefHandle, 0x2B);
}

TEST_F(DxfOpen, TextDecodesByTheCodePageAndEscapes)
{
    for (const char* name : {"encoding_ansi1252.dxf", "encoding_utf8.dxf"}) {
        DrawingData drawing;
        ASSERT_EQ(readDxfDrawing(kData / name, drawing, host, nullptr).status, DxfReadStatus::Ok) << name;
        ASSERT_EQ(drawing.layers.size(), 2u) << name;
        EXPECT_EQ(drawing.layers.at(0).name, L"Z\u00fcrich") << name;
        EXPECT_EQ(drawing.layers.at(1).name, L"Approx \u2248") << name;
        EXPECT_EQ(blockNames(drawing), std::vector<std::wstring>{L"Stra\u00dfe"}) << name;
    }
}

// Shows which names a block may keep. "$TEMP" and the empty name are dropped, while "Door$" stays
// because the dollar sign counts only at the front. "DOOR" clashes with "Door" when case is
// ignored and becomes "DOOR_1". A block without entities is still a block and is kept.
TEST_F(DxfOpen, BlockNamesAndEmptyBlocks)
{
    const std::string text = "0\nSECTION\n2\nBLOCKS\n"
                             "0\nBLOCK\n2\n$TEMP\n10\n0\n0\nLINE\n8\n0\n11\n1\n0\nENDBLK\n"
                             "0\nBLOCK\n2\n*U5\n0\nLINE\n0\nENDBLK\n"
                             "0\nBLOCK\n2\n\n0\nENDBLK\n"
                             "0\nBLOCK\n2\nDoor$\n70\n0\n0\nLINE\n8\n0\n11\n1\n0\nENDBLK\n"
                             "0\nBLOCK\n2\nDoor\n0\nLINE\n8\n0\n11\n1\n0\nENDBLK\n"
                             "0\nBLOCK\n2\nDOOR\n0\nENDBLK\n"
                             "0\nBLOCK\n2\nEmpty\n0\nENDBLK\n"
                             "0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n11\n5\n0\nENDSEC\n0\nEOF\n";
    writeBytes(dir.file("blocks.dxf"), text);
    DrawingData drawing;
    ASSERT_EQ(readDxfDrawing(dir.file("blocks.dxf"), drawing, host, nullptr).status, DxfReadStatus::Ok);
    // The order is that of the file with the dropped blocks left out. Of two clashing names the
    // earlier block keeps its own and the later one gets the number.
    EXPECT_EQ(blockNames(drawing), (std::vector<std::wstring>{L"*U5", L"Door$", L"Door", L"DOOR_1", L"Empty"}));
    EXPECT_EQ(blockNamed(drawing, L"*U5")->blockType, BlockTypeAnonymous);
    EXPECT_EQ(blockNamed(drawing, L"Door")->blockType, BlockTypeOrdinary);
    EXPECT_EQ(blockNamed(drawing, L"Door$")->entities.size(), 1u);
    EXPECT_EQ(blockNamed(drawing, L"Door")->entities.size(), 1u);
    EXPECT_TRUE(blockNamed(drawing, L"Empty")->entities.empty());
    // The empty block right before ENDSEC ends the section; ENTITIES follows.
    EXPECT_EQ(drawing.model.entities.size(), 1u);
}

// Group 67 with the value 1 marks an entity as belonging to paper space. The first line lacks it
// and goes to the model, the second has it and goes to the layout that was passed in.
TEST_F(DxfOpen, PaperSpaceGoesToTheLayout)
{
    const std::string text = "0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\n0\n11\n1\n"
                             "0\nLINE\n8\n0\n67\n1\n11\n2\n"
                             "0\nENDSEC\n0\nEOF\n";
    writeBytes(dir.file("spaces.dxf"), text);
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    ASSERT_TRUE(readDxfDrawing(dir.file("spaces.dxf"), drawing, host, &layout).opened());
    EXPECT_EQ(drawing.model.entities.size(), 1u);
    EXPECT_EQ(layout.entities.size(), 1u);

    DrawingData withoutLayout;
    ASSERT_TRUE(readDxfDrawing(dir.file("spaces.dxf"), withoutLayout, host, nullptr).opened());
    // Without a layout the paper space line is not lost: it joins the other one in the model,
    // which makes 1 + 1 = 2.
    EXPECT_EQ(withoutLayout.model.entities.size(), 2u);
}

// Every cut of a file before its EOF record keeps what came before and says
// that the file ended early.
TEST_F(DxfOpen, FileCutAnywhereKeepsWhatWasReadAndSaysSo)
{
    const std::string whole = readBytes(kData / "door_plan.dxf");
    // Both offsets point just behind a word, so a cut of exactly that length still holds it whole.
    // A file cut right after "EOF", without its line end, therefore counts as complete. The search
    // for "EOF" runs from the back, so that the same letters further up cannot be taken for the
    // end record.
    const std::size_t firstSection = whole.find("SECTION") + 7;
    const std::size_t eofEnd = whole.rfind("EOF") + 3;
    ASSERT_NE(whole.find("SECTION"), std::string::npos);
    // Starts at 1 because a cut at 0 would leave an empty file, which has the status Empty and is
    // covered by the test of refused files.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        writeBytes(dir.file("cut.dxf"), whole.substr(0, cut));
        DrawingData drawing;
        ImageDefMap imageDefs;
        const DxfReadResult result = readDxfDrawing(dir.file("cut.dxf"), drawing, host, nullptr, &imageDefs);
        // Three ranges by length: short of the whole word SECTION the file is not recognized as
        // DXF at all, from there up to the end of EOF it opens as cut short, and beyond that it is
        // complete. The lower bounds are inclusive.
        const DxfReadStatus expected = cut < firstSection ? DxfReadStatus::NotDxf
                                       : cut < eofEnd   ? DxfReadStatus::EndedEarly
                                                        : DxfReadStatus::Ok;
        EXPECT_EQ(result.status, expected) << cut;
    }

    // One place to cut the sample, given by the text that ends the shortened file, and how much
    // must have been kept by then. The counts grow along with the file because reading goes from
    // front to back.
    struct Cut {
        const char* after;
        std::size_t layers;
        std::size_t blocks;
        std::size_t modelEntities;
        std::size_t imageDefs;
    };
    // The record being read when the file stops is kept: a cut straight after the name "Walls"
    // still gives two layers, and one after "640.0" already gives one image definition.
    for (const Cut& c : std::vector<Cut>{{"Walls", 2, 0, 0, 0},
                                         {"11.5", 2, 1, 0, 0},
                                         {"100.0\r\n 21", 2, 1, 0, 0}, // a pair without its value: named, not kept
                                         {"640.0", 2, 1, 3, 1},
                                         {"32.0", 2, 1, 3, 2}}) {
        // Takes the first occurrence in the sample, so each text has to be one that first appears
        // at the place meant. If the sample changes, these texts and the counts beside them have
        // to be checked together.
        const std::size_t at = whole.find(c.after);
        ASSERT_NE(at, std::string::npos) << c.after;
        writeBytes(dir.file("cut.dxf"), whole.substr(0, at + std::char_traits<char>::length(c.after)));
        DrawingData drawing;
        ImageDefMap imageDefs;
        const DxfReadResult result = readDxfDrawing(dir.file("cut.dxf"), drawing, host, nullptr, &imageDefs);
        EXPECT_EQ(result.status, DxfReadStatus::EndedEarly) << c.after;
        EXPECT_TRUE(result.opened()) << c.after;
        EXPECT_FALSE(result.message().empty()) << c.after;
        EXPECT_EQ(drawing.layers.size(), c.layers) << c.after;
        EXPECT_EQ(drawing.model.blocks.size(), c.blocks) << c.after;
        EXPECT_EQ(drawing.model.entities.size(), c.modelEntities) << c.after;
        EXPECT_EQ(imageDefs.size(), c.imageDefs) << c.after;
    }
}

TEST_F(DxfOpen, ImportsADrawingAsOneBlock)
{
    DrawingData drawing;
    drawing.reset();
    // Set away from 0, so the ids show that an import goes on from the counter instead of starting
    // over: Door gets 4 and the block made of the whole drawing gets 5.
    drawing.nextBlockId = 4;
    const DxfReadResult first = importDxfAsBlock(kData / "door_plan.dxf", L"plan", drawing, host);
    ASSERT_EQ(first.status, DxfReadStatus::Ok);
    ASSERT_EQ(drawing.model.blocks.size(), 2u);
    const mmBlock& door = *drawing.model.blocks.at(4);
    const mmBlock& plan = *drawing.model.blocks.at(5);
    EXPECT_EQ(door.name, L"Door");
    EXPECT_EQ(plan.name, L"plan");
    // The three entities that a plain open puts into the model become the content of the new
    // block, with its base point at the origin. The model itself gets none of them, as checked
    // below.
    EXPECT_EQ(plan.entities.size(), 3u);
    EXPECT_EQ(plan.basePoint.x, 0.0);
    EXPECT_EQ(plan.basePoint.y, 0.0);
    // Just the block made of the whole drawing is announced to the host; Door, which came along
    // with it, is not.
    EXPECT_EQ(host.added, std::vector<std::wstring>{L"plan"});
    EXPECT_TRUE(drawing.model.entities.empty());

    // The drawing's layer 0 and "Standard" keep their values; Walls is new;
    // the file's linetypes are not read.
    EXPECT_EQ(drawing.layers.at(0).color, 0xFFFFFF);
    ASSERT_EQ(drawing.layers.size(), 2u);
    EXPECT_EQ(drawing.layers.at(1).name, L"Walls");
    // Opened as a drawing, Walls has linetype 3. Here that type was not taken over, so the layer
    // falls back to 2, Continuous, and the master table stays at its three entries.
    EXPECT_EQ(drawing.layers.at(1).lineType, 2);
    EXPECT_EQ(masterLineTypes().size(), 3u);
    EXPECT_EQ(drawing.dimStyles.at(0).textHeight, 2.5);

    // Imported again, the names are taken: the new blocks get free names.
    ASSERT_TRUE(importDxfAsBlock(kData / "door_plan.dxf", L"PLAN", drawing, host).opened());
    // Names are compared without regard to case, so "PLAN" clashes with "plan", but the spelling
    // asked for is kept in "PLAN_1". Walls is found by name this time, which is why the number of
    // layers stays at two.
    EXPECT_EQ(blockNames(drawing), (std::vector<std::wstring>{L"Door", L"plan", L"Door_1", L"PLAN_1"}));
    EXPECT_EQ(drawing.layers.size(), 2u);
}

// Takes over the block definitions of a file and leaves its entities behind. The names reported
// are those the blocks got in the receiving drawing, so a second import of the same file reports
// "Door_1". The host is told once to reload instead of once for each block.
TEST_F(DxfOpen, ImportsTheBlocksOfAnotherDrawing)
{
    DrawingData drawing;
    drawing.reset();
    std::vector<std::wstring> names;
    ASSERT_TRUE(importDxfBlocks(kData / "door_plan.dxf", names, drawing, host).opened());
    EXPECT_EQ(names, std::vector<std::wstring>{L"Door"});
    EXPECT_EQ(blockNames(drawing), std::vector<std::wstring>{L"Door"});
    EXPECT_EQ(host.reloads, 1);
    EXPECT_TRUE(drawing.model.entities.empty());
    EXPECT_EQ(drawing.layers.at(0).color, 0xFFFFFF);

    names.clear();
    ASSERT_TRUE(importDxfBlocks(kData / "door_plan.dxf", names, drawing, host).opened());
    EXPECT_EQ(names, std::vector<std::wstring>{L"Door_1"});

    // A file without blocks succeeds with no names; one that is no drawing
    // is refused.
    writeBytes(dir.file("none.dxf"), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    names.clear();
    EXPECT_EQ(importDxfBlocks(dir.file("none.dxf"), names, drawing, host).status, DxfReadStatus::Ok);
    EXPECT_TRUE(names.empty());
    writeBytes(dir.file("text.dxf"), "hello\n");
    EXPECT_EQ(importDxfBlocks(dir.file("text.dxf"), names, drawing, host).status, DxfReadStatus::NotDxf);
    EXPECT_EQ(importDxfAsBlock(dir.file("text.dxf"), L"x", drawing, host).status, DxfReadStatus::NotDxf);
    EXPECT_EQ(importDxfAsBlock(dir.file("missing.dxf"), L"x", drawing, host).status, DxfReadStatus::CannotOpen);
}

namespace {

// Lists the outside drawings below the data folder, with the extension compared in lower case so
// that ".DXF" counts too. A missing folder gives an empty list, which the callers take as a reason
// to skip. Sorting makes the order the same on each run, whatever order the file system returns.
std::vector<fs::path> testdataDxfFiles()
{
    std::vector<fs::path> files;
    const fs::path root = TARVEX_TESTDATA_DIR;
    std::error_code error;
    if (!fs::is_directory(root, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && extension == ".dxf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Goes through the outside files and asks for one of two results: the file opened, or there is a
// message to show. Two groups have a fixed status: files whose name marks them as binary, and
// those in a folder named "r1.4".
TEST_F(DxfOpen, EveryOutsideFileOpensOrIsRefusedWithAMessage)
{
    const std::vector<fs::path> files = testdataDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "no outside test data";
    std::map<DxfReadStatus, int> counts;
    for (const fs::path& file : files) {
        // Needed inside the loop as well, since SetUp runs once per test. Otherwise the linetypes
        // of each file would still be in the table when the next one is read.
        resetLineTypes();
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        ImageDefMap imageDefs;
        ImageHandleMap imageHandles;
        const DxfReadResult result = readDxfDrawing(file, drawing, host, &layout, &imageDefs, &imageHandles);
        ++counts[result.status];
        EXPECT_TRUE(result.opened() || !result.message().empty()) << file;
        const std::string name = file.filename().string();
        // The rfind call with position 0 looks at the start of the name alone, so "bin_dxf" must
        // be a prefix, whereas "binary" may stand anywhere in it.
        if (name.find("binary") != std::string::npos || name.rfind("bin_dxf", 0) == 0) {
            EXPECT_EQ(result.status, DxfReadStatus::Binary) << file;
        }
        if (file.parent_path().filename() == "r1.4") {
            EXPECT_EQ(result.status, DxfReadStatus::NotDxf) << file;
        }
    }
    // Guards against a reader that refuses nearly everything with a proper message, which the
    // checks in the loop would accept.
    EXPECT_GE(counts[DxfReadStatus::Ok], 100);
}

namespace {

// What ezdxf reads of a file's tables and blocks, one record a line:
// L name colour off / T name / D name dimtxt / B name. Names have their
// \U+XXXX escapes decoded as Tarvex decodes them. ezdxf makes blocks of its
// own (arrow heads): only blocks that the file's BLOCKS section defines, or
// its BLOCK_RECORD table names without a BLOCK (an empty block), are
// listed.
const char* kEzdxfDump = R"PY(
import re, sys, ezdxf
def name(s):
    return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), s or '')
def defined_blocks(path, encoding):
    with open(path, encoding=encoding, errors='replace', newline=None) as f:
        lines = [l.strip() for l in f.read().split('\n')]
    names, section, block, record = set(), None, False, False
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code == '0':
            block = section == 'BLOCKS' and value == 'BLOCK'
            record = section == 'TABLES' and value == 'BLOCK_RECORD'
            if value == 'ENDSEC':
                section = None
        elif code == '2' and lines[i - 2] == '0' and lines[i - 1] == 'SECTION':
            section = value
        elif code in ('2', '3') and block:
            names.add(value.upper())
        elif code == '2' and record and not value.startswith('*'):
            names.add(value.upper())
            record = False
    return names
for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
        defined = defined_blocks(path, 'utf-8' if doc.dxfversion >= 'AC1021' else doc.encoding)
    except Exception:
        continue
    print('F\t' + path)
    for l in doc.layers:
        print('L\t%s\t%d\t%d' % (name(l.dxf.name), l.color, 1 if l.is_off() else 0))
    for t in doc.linetypes:
        print('T\t' + name(t.dxf.name))
    for d in doc.dimstyles:
        print('D\t%s\t%r' % (name(d.dxf.name), d.dxf.get('dimtxt', 0.0)))
    for b in doc.blocks:
        for e in b.query('DIMENSION'):
            print('d\t' + name(e.dxf.dimstyle))
            print('n\t' + name(e.dxf.get('geometry', '')))
        for e in b.query('INSERT'):
            if e.dxf.name.lower().startswith('*d'):
                print('i\t' + name(e.dxf.name))
    for b in doc.blocks:
        if b.name.upper() in defined:
            print('B\t' + name(b.name))
)PY";

// What the script printed for one file. Names are folded to upper case for comparison, except in
// the set of blocks, where the spelling is compared as well. Where the script prints a layer or a
// dimension style twice under one folded name, the first one stays.
struct EzdxfTables {
    std::map<std::string, std::pair<int, bool>> layers; // folded name -> colour, off
    std::set<std::string> lineTypes;
    std::map<std::string, double> dimStyles;
    std::set<std::string> dimensionStyles; // named by dimensions, in the table or not
    std::set<std::string> insertedDimensionBlocks; // folded "*D..." names an INSERT names
    std::set<std::string> drawnDimensionBlocks;    // folded names a DIMENSION draws with
    std::set<std::string> blocks;
};

// Changes the ASCII letters and no others. The bytes of a multi-byte UTF-8 character lie above
// that range and pass through unharmed, so both sides of a comparison fold alike, though accented
// letters keep their case.
std::string fold(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Takes each wchar_t as one whole code point and picks the length by its size. U+00FC is below
// 0x800 and becomes C3 BC; U+2248 needs three bytes: E2 from the top four bits, then 89 and 88
// from six bits each.
std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (const wchar_t wc : text) {
        const auto c = static_cast<unsigned long>(wc);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Runs the script once for all files instead of once per file, and reads its output to the end
// before parsing. A file ezdxf could not read prints nothing and is missing from the result, and a
// pipe that cannot be opened gives an empty result; the caller's minimum number of files catches
// the second case.
std::map<std::string, EzdxfTables> runEzdxf(const std::vector<fs::path>& files, const fs::path& script)
{
    std::map<std::string, EzdxfTables> result;
    std::string command = std::string(TARVEX_PYTHON) + " '" + script.string() + "'";
    for (const fs::path& file : files)
        command += " '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::string output;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        output.append(chunk, got);
    pclose(pipe);

    std::istringstream lines(output);
    std::string line;
    EzdxfTables* current = nullptr;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splits at each tab, and the piece behind the last tab is added after the loop. An empty
        // last field is kept that way: "n" followed by a tab and nothing else still gives two
        // fields, the second one empty.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields[0] == "F" && fields.size() == 2) {
            // The path on an "F" line opens the table that the lines after it fill. The pointer
            // stays valid while more files are added, because a std::map does not move its
            // elements.
            current = &result[fields[1]];
            continue;
        }
        // Lines printed before the first "F" line belong to no file and are passed over.
        if (!current)
            continue;
        if (fields[0] == "L" && fields.size() == 4)
            current->layers.emplace(fold(fields[1]), std::make_pair(std::stoi(fields[2]), fields[3] == "1"));
        else if (fields[0] == "T" && fields.size() == 2)
            current->lineTypes.insert(fold(fields[1]));
        else if (fields[0] == "D" && fields.size() == 3)
            current->dimStyles.emplace(fold(fields[1]), std::stod(fields[2]));
        else if (fields[0] == "i" && fields.size() == 2)
            current->insertedDimensionBlocks.insert(fold(fields[1]));
        else if (fields[0] == "n" && fields.size() == 2)
            current->drawnDimensionBlocks.insert(fold(fields[1]));
        else if (fields[0] == "d" && fields.size() == 2)
            current->dimensionStyles.insert(fold(fields[1]));
        else if (fields[0] == "B" && fields.size() == 2)
            current->blocks.insert(fields[1]);
    }
    return result;
}

} // namespace

// Layers, linetypes, dimension styles and named blocks are those ezdxf reads.
// ezdxf adds layer 0, Defpoints, the three fixed linetypes and "Standard"
// when a file lacks them, so those count only when Tarvex read them too.
TEST_F(DxfOpen, TablesAndBlocksMatchAnIndependentReader)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed";
    const std::vector<fs::path> files = testdataDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "no outside test data";
    writeBytes(dir.file("dump.py"), kEzdxfDump);
    const std::map<std::string, EzdxfTables> reference = runEzdxf(files, dir.file("dump.py"));
    // Without this, a script that failed would leave the map empty, the loop would not run and the
    // test would pass without comparing a thing.
    ASSERT_GE(reference.size(), 90u);

    const std::set<std::string> addedLayers = {"0", "DEFPOINTS"};
    const std::set<std::string> fixedTypes = {"BYLAYER", "BYBLOCK", "CONTINUOUS"};
    for (const auto& [path, expected] : reference) {
        resetLineTypes();
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        const DxfReadResult result = readDxfDrawing(path, drawing, host, &layout);
        // ezdxf also reads binary DXF, which Tarvex refuses.
        if (result.status == DxfReadStatus::Binary)
            continue;
        // A file that ezdxf can read, and that is not binary, must open here as well. The check
        // ends the test, since the comparisons below would make no sense for a refused file.
        ASSERT_TRUE(result.opened()) << path;

        std::set<std::string> layers;
        for (const auto& [id, layer] : drawing.layers) {
            const std::string folded = fold(toUtf8(layer.name));
            layers.insert(folded);
            const auto it = expected.layers.find(folded);
            if (it == expected.layers.end()) {
                // Made for entities on a layer the table lacks: white.
                EXPECT_EQ(layer.colorIndex, 7) << path << " layer " << folded;
                continue;
            }
            EXPECT_EQ(layer.colorIndex, it->second.first) << path << " layer " << folded;
            // The reference holds "off" and the drawing holds "shown", hence the negation.
            EXPECT_EQ(layer.shown, !it->second.second) << path << " layer " << folded;
        }
        for (const auto& [name, values] : expected.layers)
            EXPECT_TRUE(layers.count(name) || addedLayers.count(name)) << path << " missing layer " << name;

        std::set<std::string> lineTypes;
        for (const LineType& type : masterLineTypes())
            lineTypes.insert(fold(toUtf8(type.name)));
        for (const std::string& name : expected.lineTypes)
            EXPECT_TRUE(lineTypes.count(name)) << path << " missing linetype " << name;
        // The comparison runs both ways: the loop above finds linetypes that were lost, this one
        // finds types that came from nowhere. The three fixed names are allowed because
        // resetLineTypes puts them there before each file.
        for (const std::string& name : lineTypes)
            EXPECT_TRUE(expected.lineTypes.count(name) || fixedTypes.count(name)) << path << " linetype " << name;

        std::set<std::string> dimStyles;
        for (const auto& [id, style] : drawing.dimStyles) {
            const std::string folded = fold(toUtf8(style.name));
            dimStyles.insert(folded);
            const auto it = expected.dimStyles.find(folded);
            if (it == expected.dimStyles.end()) {
                // A style the table lacks is added for the dimensions that name it.
                EXPECT_TRUE(expected.dimensionStyles.count(folded)) << path << " dimension style " << folded;
                continue;
            }
            // The script prints 0.0 when a style has no dimtxt, so a zero gives no height to
            // compare with and is passed over.
            if (it->second != 0.0) {
                EXPECT_DOUBLE_EQ(style.textHeight, it->second) << path << " dimension style " << folded;
            }
        }
        for (const auto& [name, height] : expected.dimStyles)
            EXPECT_TRUE(dimStyles.count(name) || name == "STANDARD") << path << " missing dimension style " << name;

        std::set<std::string> blocks;
        for (const auto& [id, block] : drawing.model.blocks)
            blocks.insert(toUtf8(block->name));
        // Every block but the spaces' and the dimension blocks a dimension
        // draws with, which are made again (unless an INSERT names one
        // itself); anonymous ones too.
        std::set<std::string> kept;
        for (const std::string& name : expected.blocks) {
            const std::string lower = fold(name);
            // Both sides go through fold, so the comparison is in upper case despite the
            // variable's name: "*d12" becomes "*D12" and is matched against "*D".
            const bool dimensionBlock = lower.rfind(fold("*d"), 0) == 0;
            // True for a name whose part behind the first two characters is all digits and that no
            // DIMENSION draws with. "*D12" without such a dimension is expected to be kept as a
            // plain block; with one it is left out, unless an INSERT names it.
            const bool unused = name.size() > 2 && name.find_first_not_of("0123456789", 2) == std::string::npos &&
                                !expected.drawnDimensionBlocks.count(lower);
            if (!name.empty() && name[0] != '$' && lower.rfind(fold("*model_space"), 0) != 0 &&
                lower.rfind(fold("*paper_space"), 0) != 0 &&
                (!dimensionBlock || unused || expected.insertedDimensionBlocks.count(lower)))
                kept.insert(name);
        }
        // Compares whole sets with their spelling, so a block too many fails just as a missing one
        // does.
        EXPECT_EQ(blocks, kept) << path;
    }
}

// An INSERT binds to a block defined further on, an anonymous one too; a
// block naming itself or its referrer ends the chain instead of looping.
TEST_F(DxfOpen, ADrawingWithoutTablesGetsLayerZeroAndAStandardDimensionStyle)
{
    // Neither a LAYER nor a DIMSTYLE table nor entities: what is drawn later
    // goes on "0" and dimensions get the standard text height and arrows.
    const std::string cases[] = {
        "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n",
        "0\nSECTION\n2\nHEADER\n9\n$CLAYER\n8\nWalls\n0\nENDSEC\n0\nEOF\n",
    };
    // The second text names Walls as the current layer without defining it. No layer is made for
    // it: the drawing still has one layer, and the current one is "0".
    for (const std::string& text : cases) {
        writeBytes(dir.file("bare.dxf"), text);
        DrawingData drawing;
        ASSERT_EQ(readDxfDrawing(dir.file("bare.dxf"), drawing, host, nullptr).status, DxfReadStatus::Ok);
        ASSERT_EQ(drawing.layers.size(), 1u);
        // The current layer is stored as an id, so it has to lead to an entry of the map. The
        // assertion behind it stops the test before an iterator at the end is used; the dimension
        // style is looked up in the same way.
        const auto found = drawing.layers.find(drawing.currentLayer);
        ASSERT_NE(found, drawing.layers.end());
        EXPECT_EQ(found->second.name, L"0");
        EXPECT_TRUE(found->second.shown);
        const auto style = drawing.dimStyles.find(drawing.currentDimStyle);
        ASSERT_NE(style, drawing.dimStyles.end());
        EXPECT_EQ(style->second.name, L"Standard");
        EXPECT_GT(style->second.textHeight, 0.0);
        EXPECT_GT(style->second.arrowSize, 0.0);
    }
}

// Variables a writer put after the header's ENDSEC, before the next
// section, are the header's; the first ENDSEC still ends a header that
// holds none after it.
TEST_F(DxfOpen, HeaderVariablesAfterTheHeadersEndAreRead)
{
    struct Case {
        const char* text;
        int insUnits;
        int measurement;
        const wchar_t* layer;
    };
    // The second case has no $MEASUREMENT and comes out as 1, so the 0 of the first case can only
    // come from the variable behind ENDSEC. The first case also names its current layer before the
    // table that defines it, so the name has to be matched once the layers are known.
    const Case cases[] = {
        {"0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n9\n$INSUNITS\n70\n0\n9\n$MEASUREMENT\n70\n0\n"
         "9\n$CLAYER\n8\nWalls\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWalls\n70\n0\n"
         "62\n1\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n",
         0, 0, L"Walls"},
        {"0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", 6, 1,
         L"0"},
    };
    for (const Case& c : cases) {
        writeBytes(dir.file("header.dxf"), c.text);
        DrawingData drawing;
        ASSERT_EQ(readDxfDrawing(dir.file("header.dxf"), drawing, host, nullptr).status, DxfReadStatus::Ok) << c.text;
        EXPECT_EQ(drawing.fileVariables.insUnits, c.insUnits) << c.text;
        EXPECT_EQ(drawing.fileVariables.measurement, c.measurement) << c.text;
        const auto layer = drawing.layers.find(drawing.currentLayer);
        ASSERT_NE(layer, drawing.layers.end());
        EXPECT_EQ(layer->second.name, c.layer) << c.text;
    }
}

// A text in columns is one MTEXT a column; the save keeps each, not the
// link between them, and the open says so.
TEST_F(DxfOpen, TextsInColumnsAreNamedAsSavedOneTextAColumn)
{
    const fs::path path = fs::path(TARVEX_TESTDATA_DIR) / "ezdxf/mtext_columns_R2000.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << "no test data at " << path;
    DrawingData drawing;
    const DxfReadResult result = readDxfDrawing(path, drawing, host, nullptr);
    ASSERT_TRUE(result.opened());
    // The count at the front covers the texts laid out in columns, while the nine entities below
    // include the single MTEXT objects they were turned into.
    EXPECT_EQ(result.notKeptOnSave.list(), L"3 MTEXT in columns (saved as one text a column)");
    EXPECT_EQ(drawing.model.entities.size(), 9u);
}

// Outer inserts *U7 before that block is defined, and *U7 in turn inserts Loop, which comes later
// still, so references are bound once all blocks are there. Loop writes "*u7" in lower case and
// still means *U7.
TEST_F(DxfOpen, ReferencesBindWhateverTheOrderOfDefinition)
{
    const std::string text = "0\nSECTION\n2\nBLOCKS\n"
                             "0\nBLOCK\n2\nOuter\n70\n0\n0\nINSERT\n8\n0\n2\n*U7\n10\n1\n20\n0\n0\nENDBLK\n"
                             "0\nBLOCK\n2\n*U7\n70\n1\n0\nLINE\n8\n0\n11\n1\n0\nINSERT\n8\n0\n2\nLoop\n0\nENDBLK\n"
                             "0\nBLOCK\n2\nLoop\n70\n0\n0\nCIRCLE\n8\n0\n40\n1\n0\nINSERT\n8\n0\n2\n*u7\n0\nENDBLK\n"
                             "0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nOuter\n0\nENDSEC\n0\nEOF\n";
    writeBytes(dir.file("order.dxf"), text);
    DrawingData drawing;
    const DxfReadResult result = readDxfDrawing(dir.file("order.dxf"), drawing, host, nullptr);
    ASSERT_EQ(result.status, DxfReadStatus::Ok);
    ASSERT_EQ(blockNames(drawing), (std::vector<std::wstring>{L"Outer", L"*U7", L"Loop"}));
    EXPECT_EQ(blockNamed(drawing, L"*U7")->blockType, BlockTypeAnonymous);
    // Outer -> *U7 (line, Loop (circle)): Loop's reference back to *U7 would
    // make *U7 hold itself, and is named instead.
    EXPECT_EQ(result.notRead.list(), L"1 INSERT looping back into a block that holds it (first: *u7)");
    ASSERT_EQ(drawing.model.entities.size(), 1u);
    const auto* outer = dynamic_cast<const mmBlockRef*>(drawing.model.entities[0].get());
    // dynamic_cast gives null when the entity is of another type, and the assertion then ends the
    // test before the children are used. The two levels below follow the same pattern.
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->children.size(), 1u);
    const auto* anonymous = dynamic_cast<const mmBlockRef*>(outer->children[0].get());
    ASSERT_NE(anonymous, nullptr);
    EXPECT_EQ(anonymous->blockName, L"*U7");
    ASSERT_EQ(anonymous->children.size(), 2u);
    const auto* loop = dynamic_cast<const mmBlockRef*>(anonymous->children[1].get());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->blockName, L"Loop");
    // Just the circle is left: the INSERT that would have closed the loop was dropped, and the
    // rest of the block stays usable.
    EXPECT_EQ(loop->children.size(), 1u);
}
