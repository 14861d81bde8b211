// What other applications gave a DWG file's table entries (their extended
// data): named views, UCSs and applications keep it through a save; the
// entries the save writes in its own form (text and dimension styles,
// linetypes, block records, viewport records) lose it, and the open names
// it, but for what the save writes of its own.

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
    addDwgObject(dwg, 0x40, type, O, record);
    dwg.objects.back().owner = 0x3;
    dwg.objects.back().extendedData = std::move(data);
    return dwg;
}

TEST(DwgTableExtendedData, KeptOnViewsAndUcsNamedOnEntriesWrittenAnew)
{
    struct Case {
        const char* what;
        int type;
        const wchar_t* name;
        std::vector<DwgExtendedData> data;
        const char* named;
        const char* kept; // the carried view's or UCS's data, from its 1001 on
    };
    const Case cases[] = {
        {"a named view", DwgTypeView, L"Front", {note()}, "", "1001 MYAPP 1000 note"},
        {"a UCS", DwgTypeUcs, L"Tilted", {note()}, "", "1001 MYAPP 1000 note"},
        {"a dimension style", DwgTypeDimStyle, L"Standard", {note()}, "1 DIMSTYLE extended data", ""},
        {"the viewport record", DwgTypeVport, L"*Active", {note()}, "1 VPORT extended data", ""},
        {"a text style", DwgTypeStyle, L"Notes", {note()}, "1 STYLE extended data", ""},
        {"the Annotative style's mark, which the save writes",
         DwgTypeStyle, L"Annotative", {annotativeMark(kAnnotativeApp)}, "", ""},
        {"the mark under the name in capitals", DwgTypeStyle, L"ANNOTATIVE", {annotativeMark(kShoutedApp)}, "", ""},
        {"the mark and a note", DwgTypeStyle, L"Annotative", {annotativeMark(kAnnotativeApp), note()},
         "1 STYLE extended data", ""},
        {"the mark on another style", DwgTypeStyle, L"Notes", {annotativeMark(kAnnotativeApp)},
         "1 STYLE extended data", ""},
        {"the drawing program's own data", DwgTypeDimStyle, L"Standard", {{kAcadApp, {item(1000, L"DSTYLE")}}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DwgDrawing dwg = madeDrawing(c.type, c.name, c.data);
        DrawingData drawing;
        DwgConvertContext context(dwg, drawing);
        context.keepsFileObjects = true;
        carryDwgFileObjects(context);
        SkippedKinds named;
        nameDwgObjectsNotCarried(context, named);
        EXPECT_EQ(narrow(named.list()), c.named);
        const CarriedFileObjects& kept = drawing.carried.fileObjects;
        const std::vector<CarriedObject>& entries = c.type == DwgTypeView ? kept.views : kept.ucs;
        std::string data;
        if ((c.type == DwgTypeView || c.type == DwgTypeUcs) && entries.size() == 1)
            for (const CarriedPair& pair : entries.front().pairs)
                if (pair.code >= 1000 || !data.empty())
                    data += (data.empty() ? "" : " ") + std::to_string(pair.code) + " " + narrow(pair.value);
        EXPECT_EQ(data, c.kept);
    }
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

// Real files: what the open names of their table entries' data.
TEST(DwgTableExtendedData, RealFilesNameWhatTheirEntriesLose)
{
    struct Row {
        const char* file;
        std::vector<std::string> named; // the "extended data" items, in list order
    };
    const Row rows[] = {
        // The Annotative text style keeps its mark; the dimension styles'
        // data of later releases goes.
        {"libredwg/2000/TS1.dwg", {"2 DIMSTYLE extended data"}},
        {"libredwg/r14/Leader.dwg", {"1 DIMSTYLE extended data", "1 VPORT extended data"}},
        {"libredwg/example_r14.dwg", {"3 BLOCK_RECORD extended data", "1 VPORT extended data"}},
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
