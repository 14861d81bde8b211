// What hangs on a DWG file's entities and table records (extension
// dictionaries and what they hold) and is not carried through a save: the
// open names it by kind, leaving out what goes with an entity it names as
// not read and what the save writes in its own form.

#include "dwg/dwg_attached_objects.h"
#include "dwg_test_support.h"
#include "tests/opened_drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <unordered_set>

namespace {

constexpr DwgObjectKind E = DwgObjectKind::Entity;
constexpr DwgObjectKind O = DwgObjectKind::Object;
constexpr DwgObjectKind U = DwgObjectKind::Undecoded;

// Class numbers of the hand-made files.
constexpr int kDimAssoc = 500, kImageDefReactor = 501, kSun = 502, kNoName = 503, kSortTable = 504;
// An XRECORD whose data does not decode.
constexpr int kDamagedXRecord = -DwgTypeXRecord;

struct Made {
    DwgHandle handle;
    int type;
    DwgObjectKind kind;
    DwgHandle owner;
};

DwgDrawing madeDrawing(const std::vector<Made>& objects)
{
    DwgDrawing dwg;
    dwg.classes = {{kDimAssoc, 0, "", "", "DIMASSOC"},
                   {kImageDefReactor, 0, "", "", "IMAGEDEF_REACTOR"},
                   {kSun, 0, "", "", "SUN"},
                   {kNoName, 0, "", "", ""},
                   {kSortTable, 0, "", "", "SORTENTSTABLE"}};
    for (const Made& m : objects) {
        const int type = m.type == kSortTable ? DwgTypeSortTable : m.type == kDamagedXRecord ? DwgTypeXRecord : m.type;
        DwgObjectData data;
        if (m.type == DwgTypeXRecord && m.kind == O)
            data = DwgXRecord{};
        addDwgObject(dwg, m.handle, type, m.kind, data);
        DwgObject& object = dwg.objects.back();
        object.fileType = m.type == kDamagedXRecord ? DwgTypeXRecord : m.type;
        object.owner = m.owner;
        object.entityType = m.kind == E || (m.kind == U && m.type < DwgTypeFirstClass && m.type != DwgTypeXRecord);
        object.entity.owner = m.kind == E ? m.owner : 0;
    }
    return dwg;
}

TEST(DwgAttachedObjects, NamedByKindUnlessTheirRecordLeavesOrTheSaveWritesThem)
{
    struct Case {
        const char* what;
        std::vector<Made> objects;
        std::unordered_set<DwgHandle> notRead;
        const char* named;
        std::unordered_set<DwgHandle> carried = {};
    };
    const Case cases[] = {
        {"a layer's extension dictionary",
         {{0x10, DwgTypeLayer, O, 0x2}, {0x11, DwgTypeDictionary, O, 0x10}, {0x12, DwgTypeXRecord, O, 0x11}},
         {},
         "1 XRECORD"},
        {"dictionaries within an entity's",
         {{0x20, DwgTypeLine, E, 0x1F},
          {0x21, DwgTypeDictionary, O, 0x20},
          {0x22, kDimAssoc, O, 0x21},
          {0x23, DwgTypeDictionary, O, 0x21},
          {0x24, DwgTypeXRecord, O, 0x23}},
         {},
         "1 DIMASSOC, 1 XRECORD"},
        {"an entity named as not read",
         {{0x30, DwgTypeDimensionLinear, E, 0x1F},
          {0x31, DwgTypeDictionary, O, 0x30},
          {0x32, kDimAssoc, O, 0x31}},
         {0x30},
         ""},
        {"a vertex of a polyline named as not read",
         {{0x40, DwgTypePolyline3d, E, 0x1F},
          {0x41, DwgTypeVertex3d, E, 0x40},
          {0x42, DwgTypeDictionary, O, 0x41},
          {0x43, DwgTypeXRecord, O, 0x42}},
         {0x40},
         ""},
        {"a vertex of a polyline read",
         {{0x40, DwgTypePolyline3d, E, 0x1F},
          {0x41, DwgTypeVertex3d, E, 0x40},
          {0x42, DwgTypeDictionary, O, 0x41},
          {0x43, DwgTypeXRecord, O, 0x42}},
         {},
         "1 XRECORD"},
        {"a damaged entity, named as such",
         {{0x50, DwgTypeLine, U, 0}, {0x51, DwgTypeDictionary, O, 0x50}, {0x52, DwgTypeXRecord, O, 0x51}},
         {},
         ""},
        {"the root dictionary's tree",
         {{0xC, DwgTypeDictionary, O, 0}, {0x61, DwgTypeDictionary, O, 0xC}, {0x62, DwgTypeXRecord, O, 0x61}},
         {},
         ""},
        {"an image's reactor and a block's draw order",
         {{0x70, DwgTypeImage, E, 0x1F},
          {0x71, kImageDefReactor, O, 0x70},
          {0x72, DwgTypeBlockHeader, O, 0x1},
          {0x73, DwgTypeDictionary, O, 0x72},
          {0x74, kSortTable, O, 0x73}},
         {},
         ""},
        {"a loop of owners",
         {{0x80, DwgTypeDictionary, O, 0x81}, {0x81, DwgTypeDictionary, O, 0x80}, {0x82, DwgTypeXRecord, O, 0x80}},
         {},
         ""},
        {"an owner the file lacks", {{0xA0, DwgTypeXRecord, O, 0xFFF}}, {}, ""},
        {"a viewport record's sun and an object of a class without a name",
         {{0x90, 65, O, 0x8},
          {0x91, kSun, O, 0x90},
          {0x92, DwgTypeLine, E, 0x1F},
          {0x93, DwgTypeDictionary, O, 0x92},
          {0x94, kNoName, O, 0x93}},
         {},
         "1 ACAD_PROXY_OBJECT, 1 SUN"},
        {"an entity's XRECORD carried and one of its dictionary not",
         {{0xC0, DwgTypeLine, E, 0x1F},
          {0xC1, DwgTypeDictionary, O, 0xC0},
          {0xC2, DwgTypeXRecord, O, 0xC1},
          {0xC3, DwgTypeXRecord, O, 0xC1},
          {0xC4, kDimAssoc, O, 0xC1}},
         {},
         "1 DIMASSOC, 1 XRECORD",
         {0xC1, 0xC2}},
        {"an XRECORD whose data does not decode",
         {{0xD0, DwgTypeLayer, O, 0x2}, {0xD1, DwgTypeDictionary, O, 0xD0}, {0xD2, kDamagedXRecord, O, 0xD1}},
         {},
         "1 XRECORD (damaged)"},
        {"an object that does not decode, its owner unknown",
         {{0xB0, DwgTypeLine, E, 0x1F}, {0xB1, DwgTypeDictionary, O, 0xB0}, {0xB2, DwgTypeXRecord, U, 0}},
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DwgDrawing dwg = madeDrawing(c.objects);
        SkippedKinds named;
        nameDwgAttachedObjects(dwg, c.notRead, c.carried, named);
        EXPECT_EQ(narrow(named.list()), c.named);
    }
}

// The counts of "12 XRECORD, 3 DIMASSOC" by kind.
std::map<std::string, std::size_t> countsOf(const std::wstring& list)
{
    std::map<std::string, std::size_t> counts;
    std::istringstream items(narrow(list));
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream words(item);
        std::size_t count = 0;
        std::string kind;
        words >> count >> kind;
        counts[kind] = count;
    }
    return counts;
}

// Real files of four releases. The counts of DIMASSOC, FIELD, the dynamic
// blocks' data (BLOCK..., ACDB_BLOCKREPRESENTATION_DATA), SPATIAL_FILTER,
// the associative network and the leader's context data are ezdxf's on the
// DXF twins, less what hangs on the entities the open names as not read
// (ARC_DIMENSION, MULTILEADER, ACAD_TABLE, the R2004 3DSOLIDs). The XRECORD
// and SUN counts are the file's own, each XRECORD followed to its record:
// the twins were saved apart and hold their own. The XRECORDs named hang on
// records whose dictionaries a save does not write (text and dimension
// styles, linetypes, application ids, the viewport table, the entities of
// a dimension's block); the others are carried, those of the layouts and
// of the other layouts' sheet records among them. The named-object dictionary adds what it lists
// that is not carried: the R13 file's three proxies and the associative
// network of the later ones among them.
TEST(DwgAttachedObjects, RealFilesNameWhatHangsOnTheirRecords)
{
    struct Row {
        const char* file;
        std::map<std::string, std::size_t> named; // kinds not listed are not checked
    };
    const Row rows[] = {
        {"libredwg/example_r13.dwg", {{"DIMASSOC", 7}, {"XRECORD", 10}, {"SUN", 1}, {"ACAD_PROXY_OBJECT", 13}}},
        {"libredwg/example_r14.dwg", {{"DIMASSOC", 7}, {"XRECORD", 10}, {"SUN", 1}, {"ACDBASSOCNETWORK", 2}}},
        {"libredwg/example_2000.dwg", {{"DIMASSOC", 7}, {"XRECORD", 1}, {"SUN", 1}, {"ACDBASSOCNETWORK", 2}}},
        {"libredwg/example_2004.dwg", {{"DIMASSOC", 7}, {"XRECORD", 1}, {"SUN", 1}, {"ACDBASSOCNETWORK", 2}}},
        {"libredwg/2000/TS1.dwg", {{"DIMASSOC", 2}, {"FIELD", 4}, {"XRECORD", 2}}},
        {"libredwg/2004/Leader.dwg", {{"ACDB_LEADEROBJECTCONTEXTDATA_CLASS", 1}, {"XRECORD", 1}}},
        {"csharp-dwg-lib/sample_AC1014.dwg",
         {{"DIMASSOC", 3}, {"XRECORD", 30}, {"BLOCKGRIPLOCATIONCOMPONENT", 6}, {"SPATIAL_FILTER", 1}}},
        {"csharp-dwg-lib/sample_AC1015.dwg",
         {{"DIMASSOC", 3},
          {"XRECORD", 3},
          {"BLOCKGRIPLOCATIONCOMPONENT", 6},
          {"BLOCKVISIBILITYPARAMETER", 1},
          {"ACDB_BLOCKREPRESENTATION_DATA", 2},
          {"SPATIAL_FILTER", 1}}},
        {"csharp-dwg-lib/sample_AC1018.dwg",
         {{"DIMASSOC", 3}, {"XRECORD", 2}, {"BLOCKGRIPLOCATIONCOMPONENT", 6}, {"SPATIAL_FILTER", 1}}},
        // No extension dictionaries with anything in them but the layouts'.
        {"libredwg/sample_2000.dwg", {}},
        {"libredwg/2000/entities-2d.dwg", {}},
        {"libredwg/2000/PolyLine3D.dwg",
         {{"XRECORD", 0}, {"VISUALSTYLE", 0}, {"ACDBDETAILVIEWSTYLE", 1}, {"ACDBSECTIONVIEWSTYLE", 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        if (!std::filesystem::exists(testdata(row.file)))
            GTEST_SKIP() << "no test data";
        SavedLineTypes keep;
        startSessionLineTypes();
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        const DwgReadResult result = readDwgDrawing(testdata(row.file), drawing, defaultDxfHost(), &layout,
                                                    &drawing.imageDefs, &drawing.imageHandles);
        ASSERT_TRUE(result.opened());
        const std::map<std::string, std::size_t> named = countsOf(result.notKeptOnSave.list());
        // A row of no kinds: nothing at all is named.
        EXPECT_EQ(result.notKeptOnSave.empty(), row.named.empty()) << narrow(result.notKeptOnSave.list());
        for (const auto& [kind, count] : row.named) {
            const auto found = named.find(kind);
            EXPECT_EQ(found != named.end() ? found->second : 0, count) << kind;
        }
        // Dictionaries are named by what they hold; what the save writes
        // in its own form and what it carries are not named.
        for (const char* kind : {"DICTIONARY", "IMAGEDEF_REACTOR", "LAYOUT", "SORTENTSTABLE", "GROUP"})
            EXPECT_EQ(named.count(kind), 0u) << kind;
    }
}

} // namespace
