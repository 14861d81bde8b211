// What other applications gave a DWG file's table entries (their extended
// data) comes through a save: named views, UCSs and applications keep it in
// their records, the entries the save writes in its own form (text and
// dimension styles, linetypes, block records, the *Active viewport record)
// find theirs by table and name. What no entry of the save stands for (an
// unnamed shape style) is named, and so is a VPORT entry the save does not
// write (a second *Active record, a named configuration).

#include "dwg/dwg_carry_objects.h"
#include "dwg_test_support.h"
#include "tests/carried_objects_lines.h"
#include "tests/opened_drawing.h"

#include "drawing_data.h"

#include <gtest/gtest.h>

namespace {

constexpr DwgObjectKind O = DwgObjectKind::Object;
constexpr DwgHandle kMyApp = 0x20, kAnnotativeApp = 0x21, kAcadApp = 0x22, kShoutedApp = 0x23;

DwgExtendedDataItem item(std::int16_t code, const std::wstring& text, double number = 0.0)
{
    DwgExtendedDataItem made;
    made.code = code;
    made.text = text;
    made.number = number;
    return made;
}

// A note of an application of its own.
DwgExtendedData note()
{
    return {kMyApp, {item(1000, L"note")}};
}

// The mark of an annotative style, as the save writes it on its own.
DwgExtendedData annotativeMark(DwgHandle application)
{
    return {application,
            {item(1000, L"AnnotativeData"), item(1002, L"{"), item(1070, L"", 1), item(1070, L"", 1), item(1002, L"}")}};
}

template <class Record>
Record recordOf(const DwgTableEntry& entry)
{
    Record record;
    record.entry = entry;
    return record;
}

// A file of the application ids and one table entry with its data.
DwgDrawing madeDrawing(int type, const std::wstring& name, std::vector<DwgExtendedData> data)
{
    DwgDrawing dwg;
    const std::pair<DwgHandle, const wchar_t*> applications[] = {
        {kMyApp, L"MYAPP"}, {kAnnotativeApp, L"AcadAnnotative"}, {kAcadApp, L"ACAD"}, {kShoutedApp, L"ACADANNOTATIVE"}};
    for (const auto& [handle, application] : applications)
        addDwgObject(dwg, handle, DwgTypeAppId, O, DwgAppId{{application}});
    const DwgTableEntry entry{name};
    DwgObjectData record;
    if (type == DwgTypeView)
        record = recordOf<DwgView>(entry);
    else if (type == DwgTypeUcs)
        record = recordOf<DwgUcs>(entry);
    else if (type == DwgTypeStyle)
        record = recordOf<DwgTextStyle>(entry);
    else if (type == DwgTypeDimStyle)
        record = recordOf<DwgDimStyle>(entry);
    else if (type == DwgTypeVport)
        record = recordOf<DwgVportEntry>(entry);
    else if (type == DwgTypeBlockHeader)
        record = recordOf<DwgBlockHeader>(entry);
    addDwgObject(dwg, 0x40, type, O, record);
    dwg.objects.back().owner = 0x3;
    dwg.objects.back().extendedData = std::move(data);
    return dwg;
}

// Carries the file's objects into the drawing as an open does: what it
// names.
std::string carriedAndNamed(const DwgDrawing& dwg, DrawingData& drawing)
{
    DwgConvertContext context(dwg, drawing);
    context.keepsFileObjects = true;
    carryDwgFileObjects(context);
    SkippedKinds named;
    nameDwgObjectsNotCarried(context, named);
    return narrow(named.list());
}

// The kept data, from its 1001 on: a view's or UCS's in its record, another
// entry's by its handle.
std::string keptData(const CarriedFileObjects& kept, int type)
{
    std::vector<CarriedPair> pairs;
    if (const std::vector<CarriedObject>& entries = type == DwgTypeView ? kept.views : kept.ucs;
        (type == DwgTypeView || type == DwgTypeUcs) && entries.size() == 1)
        pairs = entries.front().pairs;
    else if (const auto found = kept.entryExtData.find(0x40); found != kept.entryExtData.end())
        pairs = found->second;
    std::string data;
    for (const CarriedPair& pair : pairs)
        if (pair.code >= 1000 || !data.empty())
            data += (data.empty() ? "" : " ") + std::to_string(pair.code) + " " + narrow(pair.value);
    return data;
}

TEST(DwgTableExtendedData, KeptOnEveryEntryTheSaveWrites)
{
    struct Case {
        const char* what;
        int type;
        const wchar_t* name;
        std::vector<DwgExtendedData> data;
        const char* named;
        const char* kept;
        bool decoded = true; // false: the entry's own data did not decode
    };
    const char* const noted = "1001 MYAPP 1000 note";
    const char* const mark = "1001 AcadAnnotative 1000 AnnotativeData 1002 { 1070 1 1070 1 1002 }";
    const Case cases[] = {
        {"a named view", DwgTypeView, L"Front", {note()}, "", noted},
        {"a UCS", DwgTypeUcs, L"Tilted", {note()}, "", noted},
        {"a dimension style", DwgTypeDimStyle, L"Standard", {note()}, "", noted},
        {"the *Active viewport record", DwgTypeVport, L"*Active", {note()}, "", noted},
        {"another viewport record, named with its data", DwgTypeVport, L"Left", {note()}, "1 VPORT", ""},
        {"another viewport record without data", DwgTypeVport, L"Left", {}, "1 VPORT", ""},
        {"a viewport record that does not decode", DwgTypeVport, L"*Active", {note()}, "1 VPORT extended data", "",
         false},
        {"a text style", DwgTypeStyle, L"Notes", {note()}, "", noted},
        {"a shape file's style, which has no name", DwgTypeStyle, L"", {note()}, "1 STYLE extended data", ""},
        {"the Annotative style's mark, kept as the file gives it", DwgTypeStyle, L"Annotative",
         {annotativeMark(kAnnotativeApp)}, "", mark},
        {"the mark and a note", DwgTypeStyle, L"Annotative", {annotativeMark(kAnnotativeApp), note()}, "",
         "1001 AcadAnnotative 1000 AnnotativeData 1002 { 1070 1 1070 1 1002 } 1001 MYAPP 1000 note"},
        {"the record of another layout's sheet", DwgTypeBlockHeader, L"*Paper_Space0", {note()},
         "1 BLOCK_RECORD extended data", ""},
        {"the record of a block the drawing did not take", DwgTypeBlockHeader, L"Xref", {note()}, "", ""},
        {"the drawing program's own data", DwgTypeDimStyle, L"Standard", {{kAcadApp, {item(1000, L"DSTYLE")}}}, "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DwgDrawing dwg = madeDrawing(c.type, c.name, c.data);
        if (!c.decoded)
            dwg.objects.back().data = std::monostate();
        DrawingData drawing;
        EXPECT_EQ(carriedAndNamed(dwg, drawing), c.named);
        EXPECT_EQ(keptData(drawing.carried.fileObjects, c.type), c.kept);
    }
}

// Of two *Active viewport records the first is the one a save writes; the
// second is named, its data with it.
TEST(DwgTableExtendedData, OnlyTheFirstActiveViewportRecordKeepsItsData)
{
    DwgDrawing dwg = madeDrawing(DwgTypeVport, L"*Active", {note()});
    addDwgObject(dwg, 0x41, DwgTypeVport, O, recordOf<DwgVportEntry>(DwgTableEntry{L"*ACTIVE"}));
    dwg.objects.back().extendedData = {note()};
    DrawingData drawing;
    EXPECT_EQ(carriedAndNamed(dwg, drawing), "1 VPORT");
    EXPECT_EQ(drawing.carried.fileObjects.entryExtData.count(0x40), 1u);
    EXPECT_EQ(drawing.carried.fileObjects.entryExtData.count(0x41), 0u);
}

class DwgTableExtendedDataSaved : public EzdxfSaveTest {};

// The saved file, read back: the view holds the note under its application,
// whose APPID entry the save writes.
TEST_F(DwgTableExtendedDataSaved, AViewKeepsItsNote)
{
    const DwgDrawing dwg = madeDrawing(DwgTypeView, L"Front", {note()});
    DrawingData drawing;
    drawing.addLayout();
    DwgConvertContext context(dwg, drawing);
    context.keepsFileObjects = true;
    carryDwgFileObjects(context);
    const std::filesystem::path saved = env.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, &drawing.imageDefs, error));
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(env.path(), R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
view = doc.views.get('Front')
print(list(view.get_xdata('MYAPP')), 'MYAPP' in doc.appids)
)PY", saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    EXPECT_EQ(lines, std::vector<std::string>{"[DXFTag(1000, 'note')] True"});
}

// Real files: the data of their dimension styles (of later releases),
// block records and *Active viewport record is kept, and none is named.
TEST(DwgTableExtendedData, RealFilesNameNoneOfTheirEntriesData)
{
    struct Row {
        const char* file;
        std::vector<std::string> named; // the "extended data" items, in list order
    };
    const Row rows[] = {
        {"libredwg/2000/TS1.dwg", {}},
        {"libredwg/r14/Leader.dwg", {}},
        {"libredwg/example_r14.dwg", {}},
        {"libredwg/2000/entities-2d.dwg", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        if (!std::filesystem::exists(testdata(row.file)))
            GTEST_SKIP() << "no test data";
        SavedLineTypes keep;
        startSessionLineTypes();
        const OpenedDrawing opened(testdata(row.file));
        ASSERT_TRUE(opened.opened);
        std::vector<std::string> named;
        std::string list = narrow(opened.named);
        std::replace(list.begin(), list.end(), ';', ',');
        std::istringstream items(list);
        for (std::string item; std::getline(items, item, ',');) {
            item.erase(0, item.find_first_not_of(' '));
            if (item.find("extended data") != std::string::npos)
                named.push_back(item);
        }
        EXPECT_EQ(named, row.named);
    }
}

} // namespace
