#include "dwg/dwg_decode.h"
#include "dwg/dwg_file.h"
#include "dwg/dwg_import.h"
#include "tests/opened_drawing.h"

#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "mtext.h"
#include "object.h"
#include "polyline.h"
#include "spline.h"
#include "temp_environment.h"
#include "text.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

#define SKIP_WITHOUT_TESTDATA()                                                                                       \
    if (!fs::is_directory(kTestData))                                                                                 \
    GTEST_SKIP() << "no test data at " << kTestData

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class RecordingHost : public DxfHost {
public:
    std::vector<std::wstring> added;
    int reloads = 0;
    void blockAdded(const std::shared_ptr<mmBlock>& block) override { added.push_back(block->name); }
    void blocksReloaded() override { ++reloads; }
};

// What a failed import must leave alone.
struct DrawingState {
    std::size_t entities = 0;
    std::size_t blocks = 0;
    std::size_t layers = 0;
    std::size_t styles = 0;
    int32_t nextId = 0;
    int32_t nextBlockId = 0;
    int32_t nextLayerId = 0;
    int32_t nextDimStyleId = 0;

    explicit DrawingState(const DrawingData& d)
        : entities(d.model.entities.size()), blocks(d.model.blocks.size()), layers(d.layers.size()),
          styles(d.dimStyles.size()), nextId(d.model.nextId), nextBlockId(d.nextBlockId),
          nextLayerId(d.nextLayerId), nextDimStyleId(d.nextDimStyleId)
    {
    }
    bool operator==(const DrawingState&) const = default;
};

// ---------------------------------------------------------------------------
// Every DWG file of the test data opens or is refused with its message.

struct FileCase {
    const char* path;
    DwgReadStatus status;
};

const FileCase kFiles[] = {
    {"csharp-dwg-lib/sample_AC1014.dwg", DwgReadStatus::Ok},
    {"csharp-dwg-lib/sample_AC1015.dwg", DwgReadStatus::Ok},
    {"csharp-dwg-lib/sample_AC1018.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/Arc.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/Ellipse.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/Leader.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/Point.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/PolyLine2D.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/PolyLine3D.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/Polyline.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/Spline.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/TS1.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/Text.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/circle.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/entities-2d.dwg", DwgReadStatus::Ok},
    {"libredwg/2000/entities-3d.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/Ellipse.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/HatchG.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/Leader.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/Polyline.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/Spline.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/Surface.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/Text.dwg", DwgReadStatus::Ok},
    {"libredwg/2004/Underlay.dwg", DwgReadStatus::Ok},
    {"libredwg/2007/Line.dwg", DwgReadStatus::VersionR2007},
    {"libredwg/2010/Line.dwg", DwgReadStatus::VersionR2010},
    {"libredwg/2018/Line.dwg", DwgReadStatus::UnsupportedVersion},
    {"libredwg/example_2000.dwg", DwgReadStatus::Ok},
    {"libredwg/example_2004.dwg", DwgReadStatus::Ok},
    {"libredwg/example_r13.dwg", DwgReadStatus::Ok},
    {"libredwg/example_r14.dwg", DwgReadStatus::Ok},
    {"libredwg/r11/entities-2d.dwg", DwgReadStatus::UnsupportedVersion},
    {"libredwg/r14/Leader.dwg", DwgReadStatus::Ok},
    {"libredwg/r14/v.dwg", DwgReadStatus::Ok},
    {"libredwg/sample_2000.dwg", DwgReadStatus::Ok},
};

TEST(DwgImportFiles, EveryFileOpensOrIsRefusedWithItsMessage)
{
    SKIP_WITHOUT_TESTDATA();
    SavedLineTypes keep;
    std::size_t dwgFiles = 0;
    for (const auto& item : fs::recursive_directory_iterator(kTestData))
        dwgFiles += item.path().extension() == ".dwg";
    EXPECT_EQ(dwgFiles, std::size(kFiles)) << "a DWG file of the test data is not listed here";

    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.path);
        DrawingData drawing;
        drawing.reset();
        const DrawingState before(drawing);
        const DwgReadResult result = readDwgDrawing(kTestData / c.path, drawing, defaultDxfHost());
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.opened(), c.status == DwgReadStatus::Ok);
        if (!result.opened()) {
            EXPECT_TRUE(DrawingState(drawing) == before) << "a refused file changed the drawing";
        }
    }
}

TEST(DwgImportFiles, RefusalMessagesAreExact)
{
    const std::pair<DwgReadStatus, const wchar_t*> cases[] = {
        {DwgReadStatus::Ok, L""},
        {DwgReadStatus::UnsupportedVersion, L"DWG file versions < R13 or >= R2007 are not supported at this moment!"},
        {DwgReadStatus::VersionR2007, L"DWG file version R2007 is not supported at this moment!"},
        {DwgReadStatus::VersionR2010, L"DWG file version R2010 is not supported at this moment!"},
        {DwgReadStatus::Corrupt, L"Error reading DWG file!"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(dwgReadMessage(status), text);
    // A file that is not there says so rather than naming a version.
    const std::wstring cannotOpen = dwgReadMessage(DwgReadStatus::CannotOpen);
    EXPECT_NE(cannotOpen.find(L"missing"), std::wstring::npos);
    EXPECT_EQ(cannotOpen.find(L"version"), std::wstring::npos);
}

TEST(DwgImportFiles, MissingOrUnreadablePathsCannotBeOpened)
{
    ScopedTempDir dir;
    DrawingData drawing;
    drawing.reset();
    for (const fs::path& path : {fs::path(dir.file("absent.dwg")), fs::path(dir.path())}) {
        SCOPED_TRACE(path.string());
        const DwgReadResult result = readDwgDrawing(path, drawing, defaultDxfHost());
        EXPECT_EQ(result.status, DwgReadStatus::CannotOpen);
        EXPECT_EQ(result.reason, path == dir.path() ? L"it is not a regular file" : L"the file was not found");
        std::vector<std::wstring> names;
        EXPECT_EQ(importDwgBlocks(path, names, drawing, defaultDxfHost()).status, DwgReadStatus::CannotOpen);
        EXPECT_EQ(importDwgAsBlock(path, L"B", drawing, defaultDxfHost()).status, DwgReadStatus::CannotOpen);
    }
    EXPECT_TRUE(drawing.model.blocks.empty());
}

// Cut or overwritten files of a supported release are refused as damaged and
// leave the drawing as it was; an empty file has no version.
TEST(DwgImportFiles, DamagedFilesAreRefusedAndChangeNothing)
{
    SKIP_WITHOUT_TESTDATA();
    const std::string whole = readBytes(kTestData / "libredwg/example_2000.dwg");
    ASSERT_GT(whole.size(), 100000u);
    // The data of every LINE overwritten: the file still frames, but the
    // entities it holds no longer decode.
    std::string garbled = whole;
    {
        DwgFile file;
        ASSERT_TRUE(file.open(std::vector<uint8_t>(whole.begin(), whole.end())));
        std::size_t lines = 0;
        for (const DwgObjectEntry& entry : file.objects()) {
            if (entry.resolvedType != DwgTypeLine)
                continue;
            ++lines;
            for (std::size_t i = entry.offset + 2; i < entry.offset + entry.size; ++i)
                garbled[i] = static_cast<char>(i * 131 + 7);
        }
        ASSERT_GT(lines, 0u);
    }

    struct Case {
        const char* name;
        std::string bytes;
        DwgReadStatus status;
        std::string reason; // the start of what the result gives as its reason
    };
    const Case cases[] = {
        {"empty", "", DwgReadStatus::Corrupt, "it is not a DWG drawing"},
        {"version string only", whole.substr(0, 6), DwgReadStatus::Corrupt,
         "the file ends at byte 6, before its section locator"},
        {"header only", whole.substr(0, 100), DwgReadStatus::Corrupt, "the file ends at byte 100, before its header"},
        {"objects overwritten", garbled, DwgReadStatus::Corrupt, "its object of handle "},
    };
    ScopedTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir.file("damaged.dwg");
        writeBytes(path, c.bytes);
        DrawingData drawing;
        drawing.reset();
        const DrawingState before(drawing);
        RecordingHost host;
        const DwgReadResult result = readDwgDrawing(path, drawing, host);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(QString::fromStdWString(result.reason).toStdString().substr(0, c.reason.size()), c.reason);
        std::vector<std::wstring> names;
        EXPECT_EQ(importDwgBlocks(path, names, drawing, host).status, c.status);
        EXPECT_EQ(importDwgAsBlock(path, L"X", drawing, host).status, c.status);
        EXPECT_TRUE(DrawingState(drawing) == before);
        EXPECT_TRUE(names.empty());
        EXPECT_TRUE(host.added.empty());
        EXPECT_EQ(host.reloads, 0);
    }
}

// A file that lost its last 0.1% keeps what lies before the cut and names
// what it lost: for R13 to R2000 the end of the object map, for R2004 the
// page map written last.
TEST(DwgImportFiles, AFileCutShortReadsWhatItsIntactPartHoldsOrSaysWhere)
{
    SKIP_WITHOUT_TESTDATA();
    SavedLineTypes keep;
    ScopedTempDir dir;
    for (const char* name : {"libredwg/example_2000.dwg", "csharp-dwg-lib/sample_AC1015.dwg",
                             "csharp-dwg-lib/sample_AC1014.dwg", "libredwg/example_2004.dwg",
                             "csharp-dwg-lib/sample_AC1018.dwg"}) {
        SCOPED_TRACE(name);
        const std::string whole = readBytes(kTestData / name);
        const std::string cut = whole.substr(0, whole.size() - whole.size() / 1000);
        const fs::path path = dir.file("cut.dwg");
        writeBytes(path, cut);
        DrawingData drawing;
        drawing.reset();
        const DwgReadResult result = readDwgDrawing(path, drawing, defaultDxfHost());
        const std::wstring end = std::to_wstring(cut.size());
        const bool r2004 = std::string(name).find("2004") != std::string::npos
            || std::string(name).find("AC1018") != std::string::npos;
        ASSERT_TRUE(result.opened()) << QString::fromStdWString(result.reason).toStdString();
        EXPECT_GT(drawing.model.entities.size(), 40u);
        EXPECT_NE(result.notRead.list().find(std::wstring(r2004 ? L"1 page map" : L"1 object map")
                                             + L" cut off where the file ends, at byte " + end),
                  std::wstring::npos)
            << QString::fromStdWString(result.notRead.list()).toStdString();
    }
}

// R13, R14 and R2000 files cut anywhere from 20% to 94% of their length,
// their object map gone with the end: the objects stored before the cut are
// read, each whole and as the intact file holds it, and the objects section
// and the object map are named as cut off.
TEST(DwgImportFiles, ACutBeforeTheObjectMapKeepsTheObjectsBeforeIt)
{
    SKIP_WITHOUT_TESTDATA();
    for (const char* name : {"libredwg/example_2000.dwg", "libredwg/example_r14.dwg", "libredwg/example_r13.dwg",
                             "csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1014.dwg"}) {
        if (!fs::exists(kTestData / name))
            continue;
        const std::string whole = readBytes(kTestData / name);
        DwgFile intact;
        ASSERT_TRUE(intact.open(std::vector<uint8_t>(whole.begin(), whole.end()))) << name;
        std::map<uint64_t, const DwgObjectEntry*> byHandle;
        for (const DwgObjectEntry& entry : intact.objects())
            byHandle.emplace(entry.handle, &entry);
        for (int percent = 20; percent <= 94; percent += 5) {
            const std::size_t size = whole.size() * static_cast<std::size_t>(percent) / 100;
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(percent) + "%");
            DwgFile file;
            ASSERT_TRUE(file.open(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))))
                << file.failure();
            // Exactly the intact objects that end before the cut.
            std::size_t before = 0;
            for (const DwgObjectEntry& entry : intact.objects())
                before += entry.offset + entry.size + 2 <= size ? 1 : 0;
            ASSERT_GT(before, 0u);
            EXPECT_LE(file.objects().size(), before);
            EXPECT_GE(file.objects().size() + 2, before);
            for (const DwgObjectEntry& entry : file.objects()) {
                const auto twin = byHandle.find(entry.handle);
                ASSERT_NE(twin, byHandle.end());
                EXPECT_EQ(entry.type, twin->second->type);
                EXPECT_EQ(entry.size, twin->second->size);
                EXPECT_EQ(entry.start, twin->second->start);
            }
            const std::string cutOff = " cut off where the file ends, at byte " + std::to_string(size);
            std::vector<std::string> lost;
            for (const auto& [part, count] : file.lostParts())
                lost.push_back(part);
            EXPECT_EQ(lost, (std::vector<std::string>{"objects section" + cutOff, "object map" + cutOff}));
        }
    }
}

// Where an R13 to R2000 file's object map lies: its locator record 2 gives
// its start and size.
std::pair<std::size_t, std::size_t> objectMapPlace(const std::string& file)
{
    const auto le32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]);
        return static_cast<std::size_t>(value);
    };
    const std::size_t records = le32(0x15);
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t at = 0x19 + 9 * i;
        if (file[at] == 2)
            return {le32(at + 1), le32(at + 5)};
    }
    return {0, 0};
}

// Files cut from early on to their last bytes: a cut later in the file keeps
// never fewer entities (model space and blocks) than one before it, and a cut
// anywhere in the object map (the last part of an R13 to R2000 file, after
// the objects) keeps all of the intact file's: the objects its lost part
// placed are found by walking.
TEST(DwgImportFiles, ACutLaterInTheFileKeepsNeverLessThanACutBefore)
{
    SKIP_WITHOUT_TESTDATA();
    SavedLineTypes keep;
    ScopedTempDir dir;
    const auto entitiesKept = [&](const std::string& bytes) {
        const fs::path path = dir.file("cut.dwg");
        writeBytes(path, bytes);
        DrawingData drawing;
        drawing.reset();
        if (!readDwgDrawing(path, drawing, defaultDxfHost()).opened())
            return std::size_t{0};
        std::size_t count = drawing.model.entities.size();
        for (const auto& [id, block] : drawing.model.blocks)
            count += block->entities.size();
        return count;
    };
    for (const char* name : {"libredwg/example_r13.dwg", "libredwg/example_r14.dwg", "libredwg/example_2000.dwg",
                             "csharp-dwg-lib/sample_AC1015.dwg"}) {
        const std::string whole = readBytes(kTestData / name);
        const auto [mapStart, mapSize] = objectMapPlace(whole);
        ASSERT_GT(mapStart, whole.size() / 2) << name;
        ASSERT_LE(mapStart + mapSize, whole.size()) << name;
        const std::size_t intact = entitiesKept(whole);
        ASSERT_GT(intact, 40u) << name;
        // Cuts among the objects, then in the map, early to late; the cut
        // the report found in example_r13.dwg lies in its map.
        std::vector<std::size_t> cuts;
        for (const std::size_t percent : {30, 50, 70, 90})
            cuts.push_back(mapStart * percent / 100);
        for (const std::size_t eighth : {0, 1, 2, 3, 4, 5, 6, 7})
            cuts.push_back(mapStart + 1 + (mapSize - 2) * eighth / 8);
        if (std::string(name) == "libredwg/example_r13.dwg") {
            cuts.push_back(509799);
            EXPECT_GT(509799u, mapStart);
        }
        std::sort(cuts.begin(), cuts.end());
        std::size_t before = 0;
        for (const std::size_t cut : cuts) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
            const std::size_t kept = entitiesKept(whole.substr(0, cut));
            EXPECT_GE(kept, before);
            if (cut > mapStart) {
                EXPECT_EQ(kept, intact);
            }
            before = kept;
        }
    }
}

// Files cut at many places never crash the import: each is refused or, when
// the cut spares everything read, opened.
// Opening a file adds its linetypes, metric or not, to the shared list: the
// tests that open many keep the list as it was.
TEST(DwgImportFiles, CutsAnywhereNeverCrash)
{
    SKIP_WITHOUT_TESTDATA();
    SavedLineTypes keep;
    ScopedTempDir dir;
    for (const char* name : {"libredwg/sample_2000.dwg", "libredwg/r14/v.dwg", "libredwg/2004/Polyline.dwg"}) {
        const std::string whole = readBytes(kTestData / name);
        for (std::size_t cut = 7; cut < whole.size(); cut += whole.size() / 37 + 1) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            const fs::path path = dir.file("cut.dwg");
            writeBytes(path, whole.substr(0, cut));
            DrawingData drawing;
            drawing.reset();
            const DwgReadStatus status = readDwgDrawing(path, drawing, defaultDxfHost()).status;
            EXPECT_TRUE(status == DwgReadStatus::Ok || status == DwgReadStatus::Corrupt);
        }
    }
}

// ---------------------------------------------------------------------------
// The three modes on real files.

TEST(DwgImportModes, BlockModePutsModelSpaceIntoOneNewBlock)
{
    SKIP_WITHOUT_TESTDATA();
    DrawingData drawing;
    drawing.reset();
    RecordingHost host;
    const fs::path path = kTestData / "libredwg/sample_2000.dwg";
    ASSERT_TRUE(importDwgAsBlock(path, L"Sample", drawing, host).opened());
    EXPECT_TRUE(drawing.model.entities.empty());
    mmBlock* block = drawing.findBlockByName(L"Sample");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->entities.size(), 6u);
    EXPECT_EQ(block->basePoint.x, 0.0);
    EXPECT_EQ(host.added, std::vector<std::wstring>{L"Sample"});

    // A second import of the same name gets a name of its own.
    ASSERT_TRUE(importDwgAsBlock(path, L"sample", drawing, host).opened());
    EXPECT_EQ(host.added.back(), L"sample_1");
    EXPECT_EQ(drawing.model.blocks.size(), 2u);
}

TEST(DwgImportModes, BlocksOnlyModeAddsNamedBlocksAndNoEntities)
{
    SKIP_WITHOUT_TESTDATA();
    DrawingData drawing;
    drawing.reset();
    RecordingHost host;
    std::vector<std::wstring> names;
    ASSERT_TRUE(importDwgBlocks(kTestData / "libredwg/2000/entities-2d.dwg", names, drawing, host).opened());
    EXPECT_TRUE(drawing.model.entities.empty());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.size(), drawing.model.blocks.size());
    for (const std::wstring& name : names)
        EXPECT_NE(drawing.findBlockByName(name), nullptr);
    EXPECT_EQ(host.reloads, 1);

    // A file without named blocks: nothing added, nothing reloaded.
    std::vector<std::wstring> none;
    RecordingHost quiet;
    ASSERT_TRUE(importDwgBlocks(kTestData / "libredwg/sample_2000.dwg", none, drawing, quiet).opened());
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(quiet.reloads, 0);
    EXPECT_TRUE(drawing.model.entities.empty());
}

// ---------------------------------------------------------------------------
// Single-entity files against the values the writing program printed.

const mmObject& onlyEntity(const DrawingData& drawing)
{
    EXPECT_EQ(drawing.model.entities.size(), 1u);
    return *drawing.model.entities.front();
}

double degreesIn360(double degrees)
{
    return std::fmod(degrees + 720.0, 360.0);
}

TEST(DwgImportDumps, SingleEntitiesMatchTheirPropertyDumps)
{
    SKIP_WITHOUT_TESTDATA();
    SavedLineTypes keep;
    for (const char* release : {"2000", "2004"}) {
        SCOPED_TRACE(release);
        const fs::path folder = kTestData / "libredwg" / release;
        if (fs::exists(folder / "Arc.dwg")) {
            DrawingData drawing;
            drawing.reset();
            ASSERT_TRUE(readDwgDrawing(folder / "Arc.dwg", drawing, defaultDxfHost()).opened());
            const auto& arc = dynamic_cast<const mmArc&>(onlyEntity(drawing));
            EXPECT_NEAR(arc.vertices[0].x, -18.1933, 1e-4);
            EXPECT_NEAR(arc.vertices[0].y, 6.68652, 1e-5);
            EXPECT_NEAR(arc.radius, 8.2931, 1e-4);
            EXPECT_NEAR(degreesIn360(arc.startAngle), 2.00242 * 180 / 3.14159265358979, 1e-3);
            EXPECT_NEAR(degreesIn360(arc.endAngle), 1.51876 * 180 / 3.14159265358979, 1e-3);
        }
        {
            // Given by three fit points: the curve through them starts at
            // the first, with the writing program's knots mapped to [0, 1].
            DrawingData drawing;
            drawing.reset();
            ASSERT_TRUE(readDwgDrawing(folder / "Spline.dwg", drawing, defaultDxfHost()).opened());
            const auto& spline = dynamic_cast<const mmSpline&>(onlyEntity(drawing));
            EXPECT_EQ(spline.vertices.count, 3);
            EXPECT_EQ(spline.controlPointCount(), 5);
            EXPECT_NEAR(spline.curvePoints[0][0], 28.059, 1e-3);
            EXPECT_NEAR(spline.curvePoints[0][1], 8.80677, 1e-4);
            ASSERT_EQ(spline.knots.size(), 9u);
            EXPECT_NEAR(spline.knots[4], 12.2776 / 26.0835, 1e-4);
        }
        {
            DrawingData drawing;
            drawing.reset();
            ASSERT_TRUE(readDwgDrawing(folder / "Text.dwg", drawing, defaultDxfHost()).opened());
            const auto& text = dynamic_cast<const mmMText&>(onlyEntity(drawing));
            EXPECT_EQ(text.text, L"This a multiline text to check if libredwg is able to read this in the current "
                                 L"file format version");
            EXPECT_NEAR(text.vertices[0].x, 7.33298, 1e-5);
            EXPECT_NEAR(text.vertices[0].y, 14.1158, 1e-4);
            EXPECT_NEAR(text.height, 0.2, 1e-9);
            EXPECT_EQ(text.attachment, 1);
            EXPECT_EQ(text.rotation, 0.0);
        }
    }
}

// ---------------------------------------------------------------------------
// The DWG files against their DXF twins, written by the same program.

struct Signature {
    std::wstring text;
    std::vector<double> values;
};

bool close(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// A polyline's vertices without bulges, and whether it is closed: 2D
// polylines come from DWG files without their bulges.
Signature outline(const mmPolyline& polyline)
{
    Signature s;
    for (int i = 0; i < polyline.vertices.count; ++i) {
        s.values.push_back(polyline.vertices[i].x);
        s.values.push_back(polyline.vertices[i].y);
    }
    s.values.push_back(polyline.closed ? 1.0 : 0.0);
    return s;
}

// Model-space entities of the kinds compared, by kind, sorted so that the
// order of the file does not matter.
std::map<std::string, std::vector<Signature>> signatures(const DrawingData& drawing,
                                                         const std::set<std::wstring>& boundBlocks)
{
    std::map<std::string, std::vector<Signature>> out;
    for (const EntityPtr& e : drawing.model.entities) {
        const mmObject& o = *e;
        switch (o.typeCode) {
        case EntityTypeLine:
            out["LINE"].push_back({L"", {o.vertices[0].x, o.vertices[0].y, o.vertices[1].x, o.vertices[1].y}});
            break;
        case EntityTypeCircle:
            out["CIRCLE"].push_back(
                {L"", {o.vertices[0].x, o.vertices[0].y, static_cast<const mmCircle&>(o).radius}});
            break;
        case EntityTypeArc: {
            const auto& arc = static_cast<const mmArc&>(o);
            out["ARC"].push_back(
                {L"", {o.vertices[0].x, o.vertices[0].y, arc.radius, arc.startAngle, arc.endAngle}});
            break;
        }
        case EntityTypePoint:
            out["POINT"].push_back({L"", {o.vertices[0].x, o.vertices[0].y}});
            break;
        case EntityTypeText: {
            const auto& text = static_cast<const mmText&>(o);
            out["TEXT"].push_back({text.text, {o.vertices[0].x, o.vertices[0].y, text.height, text.rotation}});
            break;
        }
        case EntityTypeBlockRef: {
            const auto& ref = static_cast<const mmBlockRef&>(o);
            if (boundBlocks.count(ref.blockName))
                out["INSERT"].push_back(
                    {ref.blockName, {o.vertices[0].x, o.vertices[0].y, ref.scaleX, ref.scaleY, ref.rotation}});
            break;
        }
        case EntityTypePolyline: {
            // A closed polyline counts its closing vertex, as DXF reading
            // spells it out.
            const auto& polyline = static_cast<const mmPolyline&>(o);
            Signature s;
            const int n = o.vertices.count;
            for (int i = 0; i < n + (polyline.closed && n > 0 ? 1 : 0); ++i) {
                s.values.push_back(o.vertices[i % n].x);
                s.values.push_back(o.vertices[i % n].y);
                s.values.push_back(polyline.bulgeAt(i % n));
            }
            out["LWPOLYLINE"].push_back(s);
            out["POLYLINE"].push_back(outline(polyline));
            break;
        }
        case EntityType3DPolyline:
            out["3D POLYLINE"].push_back(outline(static_cast<const mmPolyline&>(o)));
            break;
        default:
            break;
        }
    }
    for (auto& [kind, list] : out) {
        std::sort(list.begin(), list.end(), [](const Signature& a, const Signature& b) {
            if (a.text != b.text)
                return a.text < b.text;
            for (std::size_t i = 0; i < std::min(a.values.size(), b.values.size()); ++i) {
                const double x = std::round(a.values[i] * 1e6);
                const double y = std::round(b.values[i] * 1e6);
                if (x != y)
                    return x < y;
            }
            return a.values.size() < b.values.size();
        });
    }
    return out;
}

bool sameSignature(const Signature& a, const Signature& b)
{
    if (a.text != b.text || a.values.size() != b.values.size())
        return false;
    for (std::size_t k = 0; k < a.values.size(); ++k)
        if (!close(a.values[k], b.values[k]))
            return false;
    return true;
}

void expectSameSignatures(const std::vector<Signature>& dwg, const std::vector<Signature>& dxf)
{
    ASSERT_EQ(dwg.size(), dxf.size());
    for (std::size_t i = 0; i < dwg.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        EXPECT_EQ(dwg[i].text, dxf[i].text);
        ASSERT_EQ(dwg[i].values.size(), dxf[i].values.size());
        for (std::size_t k = 0; k < dwg[i].values.size(); ++k)
            EXPECT_TRUE(close(dwg[i].values[k], dxf[i].values[k]))
                << "value " << k << ": " << dwg[i].values[k] << " vs " << dxf[i].values[k];
    }
}

// Every DWG polyline is in the DXF twin and the twin has no other: both
// roads read 3DFACEs as closed polylines.
void expectSamePolylines(const std::vector<Signature>& dwg, const std::vector<Signature>& dxf)
{
    std::vector<bool> used(dxf.size(), false);
    for (const Signature& s : dwg) {
        std::size_t i = 0;
        while (i < dxf.size() && (used[i] || !sameSignature(s, dxf[i])))
            ++i;
        EXPECT_LT(i, dxf.size()) << "a DWG polyline is not in the DXF twin";
        if (i < dxf.size())
            used[i] = true;
    }
    EXPECT_EQ(dxf.size(), dwg.size());
}

struct TwinCase {
    const char* dwg;
    const char* dxf;
    // R13 polylines are POLYLINE entities, which DXF reading keeps 3D.
    bool comparePolylines = true;
    // The twin was written by a later release, which spells names in mixed
    // case and with characters R14 does not allow.
    bool sameNames = true;
};

const TwinCase kTwins[] = {
    {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf"},
    {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf"},
    {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf"},
    {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", false},
    {"libredwg/sample_2000.dwg", "libredwg/sample_2000.dxf"},
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf"},
    {"libredwg/2000/entities-3d.dwg", "libredwg/2000/entities-3d.dxf"},
    {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf"},
    {"libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf"},
    {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf"},
    {"libredwg/r14/Leader.dwg", "libredwg/r14/Leader.dxf"},
    {"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", true, false},
    {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf"},
};

using LayerLook = std::tuple<int32_t, int32_t, bool>; // colour index, RGB, shown

// A layer of true colour keeps, in an R2004 DWG file, a colour index of its
// own that the DXF twin need not share (it gives the nearest one there); the
// index is compared only for the others.
std::map<std::wstring, LayerLook> layerLooks(const DrawingData& drawing, const std::set<std::wstring>& trueColour)
{
    std::map<std::wstring, LayerLook> looks;
    for (const auto& [id, layer] : drawing.layers) {
        if (trueColour.count(layer.name))
            looks[layer.name] = {-1, -1, layer.shown};
        else
            looks[layer.name] = {layer.colorIndex, layer.color, layer.shown};
    }
    return looks;
}

std::set<std::wstring> trueColourLayers(const fs::path& path)
{
    DwgDrawing dwg;
    EXPECT_EQ(ReadDwgFile(path, dwg), 0);
    std::set<std::wstring> names;
    for (const DwgHandle handle : dwg.layerControl.entries)
        if (const DwgLayer* layer = dwg.findAs<DwgLayer>(handle); layer && layer->hasRgb)
            names.insert(layer->entry.name);
    return names;
}

std::multiset<LayerLook> looksOnly(const std::map<std::wstring, LayerLook>& looks)
{
    std::multiset<LayerLook> out;
    for (const auto& [name, look] : looks)
        out.insert(look);
    return out;
}

TEST(DwgImportTwins, ModelSpaceLayersAndBlocksMatchTheDxfTwin)
{
    SKIP_WITHOUT_TESTDATA();
    // Reading the twins adds their linetypes to the process-wide list.
    SavedLineTypes keep;
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.dwg);
        DrawingData fromDwg;
        fromDwg.reset();
        ASSERT_TRUE(readDwgDrawing(kTestData / c.dwg, fromDwg, defaultDxfHost()).opened());
        DrawingData fromDxf;
        fromDxf.reset();
        LayoutSpace& layout = fromDxf.addLayout();
        ASSERT_TRUE(readDxfDrawing(kTestData / c.dxf, fromDxf, defaultDxfHost(), &layout).opened());

        // Layers: the same names with the same colours and visibility.
        const std::set<std::wstring> trueColour = trueColourLayers(kTestData / c.dwg);
        if (c.sameNames) {
            EXPECT_EQ(layerLooks(fromDwg, trueColour), layerLooks(fromDxf, trueColour));
        } else {
            EXPECT_EQ(looksOnly(layerLooks(fromDwg, trueColour)), looksOnly(layerLooks(fromDxf, trueColour)));
        }

        // Named blocks: the DWG road drops those with nothing it converts,
        // so its names are the DXF twin's less those. Anonymous blocks are
        // unnumbered in a DWG file: their names differ.
        std::set<std::wstring> dwgBlocks;
        std::set<std::wstring> dxfBlocks;
        for (const auto& [id, block] : fromDwg.model.blocks)
            if (block->blockType != BlockTypeAnonymous)
                dwgBlocks.insert(block->name);
        for (const auto& [id, block] : fromDxf.model.blocks)
            if (block->blockType != BlockTypeAnonymous)
                dxfBlocks.insert(block->name);
        if (c.sameNames) {
            for (const std::wstring& name : dwgBlocks)
                EXPECT_TRUE(dxfBlocks.count(name)) << "block not in the DXF twin";
            for (const auto& [id, block] : fromDxf.model.blocks) {
                if (block->blockType == BlockTypeAnonymous)
                    continue;
                const bool convertible =
                    std::any_of(block->entities.begin(), block->entities.end(), [](const EntityPtr& e) {
                        return e->typeCode == EntityTypeLine || e->typeCode == EntityTypeCircle ||
                               e->typeCode == EntityTypeArc || e->typeCode == EntityTypeText;
                    });
                if (convertible) {
                    EXPECT_TRUE(dwgBlocks.count(block->name)) << "DXF block missing from the DWG import";
                }
            }
        }

        // References are compared where both roads bind them.
        auto fromDwgKinds = signatures(fromDwg, dwgBlocks);
        auto fromDxfKinds = signatures(fromDxf, dwgBlocks);
        for (const char* kind : {"LINE", "CIRCLE", "ARC", "TEXT", "POINT", "INSERT"}) {
            if (!c.sameNames && std::string(kind) == "INSERT")
                continue;
            SCOPED_TRACE(kind);
            expectSameSignatures(fromDwgKinds[kind], fromDxfKinds[kind]);
        }
        if (c.comparePolylines) {
            SCOPED_TRACE("LWPOLYLINE");
            expectSamePolylines(fromDwgKinds["LWPOLYLINE"], fromDxfKinds["LWPOLYLINE"]);
        } else {
            // Each 2D polyline of the DWG file is a POLYLINE of the twin, by
            // its vertices and closed flag.
            SCOPED_TRACE("POLYLINE");
            const std::vector<Signature>& dxf = fromDxfKinds["POLYLINE"];
            for (const Signature& s : fromDwgKinds["POLYLINE"])
                EXPECT_TRUE(
                    std::any_of(dxf.begin(), dxf.end(), [&](const Signature& d) { return sameSignature(s, d); }));
            EXPECT_FALSE(fromDwgKinds["POLYLINE"].empty());
        }
    }
}

} // namespace
