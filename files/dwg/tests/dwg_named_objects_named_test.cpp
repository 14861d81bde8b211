// The tree of a DWG file's named-object dictionary, hand-made: what decodes
// of it is carried and the save adds what its own dictionaries lack; what
// is neither carried nor stood for by the save's object of the same name is
// named by kind after the open, once.

#include "dwg/dwg_carry_objects.h"
#include "dwg_test_support.h"
#include "dxf_carry_objects_plan.h"

#include "drawing_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The kind decides what madeDrawing fills in: O alone can get decoded data, E gets an entity
// owner, and U stays without either.
constexpr DwgObjectKind E = DwgObjectKind::Entity;
constexpr DwgObjectKind O = DwgObjectKind::Object;
constexpr DwgObjectKind U = DwgObjectKind::Undecoded;

// Class numbers of the hand-made files.
constexpr int kScale = 500, kVariable = 501, kVisualStyle = 502, kImageDef = 503, kPrintConfig = 504,
              kPlotSettings = 505, kMLeaderStyle = 506, kMaterial = 507;

// One object: a dictionary when it lists entries, else of its type, its
// data decoded when decoded is set.
struct Made {
    DwgHandle handle;
    // Either a fixed type or one of the class numbers above, as a file would store it; madeDrawing
    // turns some of the class numbers into the decoder's own types.
    int type;
    DwgObjectKind kind;
    // Set apart from the entries that list the object, so the two can disagree: material 0xE4 is
    // listed by dictionary 0xE0 but owned by 0xC.
    DwgHandle owner;
    // Read only for a decoded object of type DwgTypeDictionary, and ignored for the rest.
    std::vector<std::pair<std::wstring, DwgHandle>> entries = {};
    // False leaves the data empty while the kind stays as given, unlike U. It makes a difference
    // only for the types madeDrawing has data for; a group's data is empty either way.
    bool decoded = true;
    // Zero means none. The layout cases use it to reach a dictionary that no entry lists.
    DwgHandle extensionDictionary = 0;
};

// Builds the drawing as if a file had been read. Objects are added in the order given, and nothing
// checks that handles, owners and entries agree, which lets the cases hold loops and dead
// references.
DwgDrawing madeDrawing(const std::vector<Made>& objects)
{
    DwgDrawing dwg;
    // Must be the handle of the root dictionary that opens each case.
    dwg.namedObjects = 0xC;
    // The last string is the name the expected results show, as in "1 VISUALSTYLE".
    dwg.classes = {{kScale, 0, "", "", "SCALE"}, {kVariable, 0, "", "", "DICTIONARYVAR"},
                   {kVisualStyle, 0, "", "", "VISUALSTYLE"}, {kImageDef, 0, "", "", "IMAGEDEF"},
                   {kPrintConfig, 0, "", "", "LAYOUTPRINTCONFIG"}, {kPlotSettings, 0, "", "", "PLOTSETTINGS"},
                   {kMLeaderStyle, 0, "", "", "MLEADERSTYLE"}, {kMaterial, 0, "", "", "MATERIAL"}};
    for (const Made& m : objects) {
        // Visual styles, print configurations and plot settings have no branch and keep their
        // class number as type, which is why the plot settings below are matched by kPlotSettings.
        const int type = m.type == kScale      ? DwgTypeScale
                         : m.type == kVariable ? DwgTypeDictionaryVariable
                         : m.type == kImageDef ? DwgTypeImageDef
                         : m.type == kMLeaderStyle ? DwgTypeMLeaderStyle
                         : m.type == kMaterial ? DwgTypeMaterial
                                               : m.type;
        // Stays empty for a type without a branch below, such as a visual style or a layout, even
        // when decoded is set.
        DwgObjectData data;
        if (m.decoded && m.kind == O) {
            if (type == DwgTypeDictionary)
                data = DwgDictionary{1, false, m.entries};
            else if (type == DwgTypeXRecord)
                data = DwgXRecord{};
            else if (type == DwgTypeScale)
                data = DwgScale{};
            else if (type == DwgTypeDictionaryVariable)
                data = DwgDictionaryVariable{0, L"value"};
            else if (type == DwgTypeImageDef)
                data = DwgImageDef{};
            else if (type == kPlotSettings)
                data = DwgPlotSettings{};
            else if (type == DwgTypeMLeaderStyle)
                data = DwgMLeaderStyle{};
            else if (type == DwgTypeMaterial)
                data = DwgMaterial{};
        }
        addDwgObject(dwg, m.handle, type, m.kind, data);
        // Refers to the object just added. It is taken anew in each round, because adding another
        // object may move the earlier ones in memory.
        DwgObject& object = dwg.objects.back();
        // Keeps the number as the file has it: a scale has fileType 500 but type DwgTypeScale.
        object.fileType = m.type;
        object.owner = m.owner;
        object.entityType = m.kind == E;
        object.entity.owner = m.kind == E ? m.owner : 0;
        object.extensionDictionary = m.extensionDictionary;
    }
    return dwg;
}

// Each case is carried, then named, and both results are compared as text. An object can show up
// in neither: the file's material Global is not an added entry, nor is it reported.
TEST(DwgNamedObjectsNamed, CarriedOrStoodForOrNamedOnce)
{
    struct Case {
        const char* what;
        // The root must be there, as madeDrawing always points namedObjects at 0xC.
        std::vector<Made> objects; // the root dictionary 0xC first
        // Names sorted and joined by blanks. What lies inside a carried dictionary does not
        // appear: MY_APP is listed, its Data and Variable are not.
        const char* added;         // what the save adds to its dictionaries, by name
        // Counts by kind, with "(damaged)" for data that did not decode. The order is not that of
        // the objects: DICTIONARYVAR comes before SCALE though the scale has the lower handle.
        // Empty means that nothing may be reported.
        const char* named;
    };
    // Some results traced: scale A0 is added as B7, while Z1 keeps its name. Of the five
    // materials, Mine is added, 0xE3 (not listed) and 0xE4 (another owner) make "2 MATERIAL", and
    // 0xE5 is the damaged one. In the loop, 0xB1 leads back to 0xB0, so the walk must end by
    // itself and still count the style 0xB2 once; the entry to 0xFFF adds nothing.
    const Case cases[] = {
        // Scales meet the save's by value: these, unnamed, are added; the
        // one under a name the save's list uses takes a free one.
        {"a scale of a name of its own, one of the save's name",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_SCALELIST", 0x20}}},
          {0x20, DwgTypeDictionary, O, 0xC, {{L"A0", 0x21}, {L"Z1", 0x22}}},
          {0x21, kScale, O, 0x20},
          {0x22, kScale, O, 0x20}},
         "B7 Z1",
         ""},
        {"visual styles: the save's of the name stands for the first",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_VISUALSTYLE", 0x30}}},
          {0x30, DwgTypeDictionary, O, 0xC, {{L"Flat", 0x31}, {L"Mine", 0x32}}},
          {0x31, kVisualStyle, O, 0x30},
          {0x32, kVisualStyle, O, 0x30}},
         "",
         "1 VISUALSTYLE"},
        {"a dictionary of the file's own with what it holds",
         {{0xC, DwgTypeDictionary, O, 0, {{L"MY_APP", 0x40}}},
          {0x40, DwgTypeDictionary, O, 0xC, {{L"Data", 0x41}, {L"Style", 0x42}, {L"Variable", 0x43}}},
          {0x41, DwgTypeXRecord, O, 0x40},
          {0x42, kVisualStyle, O, 0x40},
          {0x43, kVariable, O, 0x40}},
         "MY_APP",
         "1 VISUALSTYLE"},
        {"a scale and a variable whose data does not decode",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_SCALELIST", 0x50}, {L"AcDbVariableDictionary", 0x52}}},
          {0x50, DwgTypeDictionary, O, 0xC, {{L"Z1", 0x51}}},
          {0x51, kScale, O, 0x50, {}, false},
          {0x52, DwgTypeDictionary, O, 0xC, {{L"MYVAR", 0x53}, {L"MINE", 0x54}}},
          {0x53, kVariable, O, 0x52, {}, false},
          {0x54, kVariable, O, 0x52}},
         "MINE",
         "1 DICTIONARYVAR (damaged), 1 SCALE (damaged)"},
        {"a dictionary of the save's name whose data does not decode",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_SCALELIST", 0x60}}}, {0x60, DwgTypeDictionary, O, 0xC, {}, false}},
         "",
         "1 DICTIONARY (damaged)"},
        // Named as not read by the open.
        {"an object that fails its check",
         {{0xC, DwgTypeDictionary, O, 0, {{L"MY_APP", 0x70}}}, {0x70, DwgTypeXRecord, U, 0}},
         "",
         ""},
        {"a layout, the save's, and what its extension dictionary holds",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_LAYOUT", 0x80}}},
          {0x80, DwgTypeDictionary, O, 0xC, {{L"Model", 0x81}}},
          {0x81, DwgTypeLayout, O, 0x80, {}, true, 0x82},
          {0x82, DwgTypeDictionary, O, 0x81, {{L"THUMBNAIL", 0x83}}},
          {0x83, DwgTypeXRecord, O, 0x82}},
         "",
         "1 XRECORD"},
        {"a group that does not decode, named once; an entity of a block listed",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_GROUP", 0x90}, {L"ENTITY", 0x92}}},
          {0x90, DwgTypeDictionary, O, 0xC, {{L"*A1", 0x91}}},
          {0x91, DwgTypeGroup, O, 0x90, {}, false},
          {0x1F, DwgTypeBlockHeader, O, 0x1},
          {0x92, DwgTypeLine, E, 0x1F}},
         "",
         "1 GROUP"},
        {"an object of a class that calls its objects entities, in a layout's dictionary",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_LAYOUT", 0x1A}}},
          {0x1A, DwgTypeDictionary, O, 0xC, {{L"Model", 0x22}}},
          {0x22, DwgTypeLayout, O, 0x1A, {}, true, 0x23},
          {0x23, DwgTypeDictionary, O, 0x22, {{L"PRINT", 0x24}}},
          {0x24, kPrintConfig, E, 0x23}},
         "",
         "1 LAYOUTPRINTCONFIG"},
        {"an image definition no image uses",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_IMAGE_DICT", 0xA0}}},
          {0xA0, DwgTypeDictionary, O, 0xC, {{L"picture", 0xA1}}},
          {0xA1, kImageDef, O, 0xA0}},
         "ACAD_IMAGE_DICT",
         "1 IMAGEDEF"},
        // The save's plot style name stands for the file's of its name.
        {"named page setups and plot style names, one setup that does not decode",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_PLOTSETTINGS", 0xC0}, {L"ACAD_PLOTSTYLENAME", 0xC3}}},
          {0xC0, DwgTypeDictionary, O, 0xC, {{L"A3", 0xC1}, {L"Broken", 0xC2}}},
          {0xC1, kPlotSettings, O, 0xC0},
          {0xC2, kPlotSettings, O, 0xC0, {}, false},
          {0xC3, DwgTypeDictionary, O, 0xC, {{L"Normal", 0xC4}, {L"Thick", 0xC5}}},
          {0xC4, DwgTypePlaceholder, O, 0xC3},
          {0xC5, DwgTypePlaceholder, O, 0xC3}},
         "A3 Thick",
         "1 PLOTSETTINGS (damaged)"},
        // The file's Standard takes the save's place; one under the handle
        // the save's Annotative holds would be lost.
        {"multileader styles: the save's name, its own name, one at the save's handle, one that does not decode",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_MLEADERSTYLE", 0xD0}}},
          {0xD0, DwgTypeDictionary, O, 0xC,
           {{L"Standard", 0xD1}, {L"Mine", 0xD2}, {L"Other", 0x13B}, {L"Broken", 0xD3}}},
          {0xD1, kMLeaderStyle, O, 0xD0},
          {0xD2, kMLeaderStyle, O, 0xD0},
          {0x13B, kMLeaderStyle, O, 0xD0},
          {0xD3, kMLeaderStyle, O, 0xD0, {}, false}},
         "Mine",
         "1 MLEADERSTYLE, 1 MLEADERSTYLE (damaged)"},
        // A material its dictionary lists and owns is carried; one the
        // dictionary owns but does not list, or lists but another owns,
        // has no place in the save.
        {"materials: the save's name, its own name, one not listed, one of another owner, one that does not decode",
         {{0xC, DwgTypeDictionary, O, 0, {{L"ACAD_MATERIAL", 0xE0}}},
          {0xE0, DwgTypeDictionary, O, 0xC,
           {{L"Global", 0xE1}, {L"Mine", 0xE2}, {L"Elsewhere", 0xE4}, {L"Broken", 0xE5}}},
          {0xE1, kMaterial, O, 0xE0},
          {0xE2, kMaterial, O, 0xE0},
          {0xE3, kMaterial, O, 0xE0},
          {0xE4, kMaterial, O, 0xC},
          {0xE5, kMaterial, O, 0xE0, {}, false}},
         "Mine",
         "2 MATERIAL, 1 MATERIAL (damaged)"},
        {"a loop of dictionaries and an entry leading nowhere",
         {{0xC, DwgTypeDictionary, O, 0, {{L"LOOP", 0xB0}, {L"NOWHERE", 0xFFF}}},
          {0xB0, DwgTypeDictionary, O, 0xC, {{L"BACK", 0xB1}}},
          {0xB1, DwgTypeDictionary, O, 0xB0, {{L"AGAIN", 0xB0}, {L"STYLE", 0xB2}}},
          {0xB2, kVisualStyle, O, 0xB1}},
         "LOOP",
         "1 VISUALSTYLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawing, context and tally are made anew for each case, so no handle or count passes
        // from one to the next.
        const DwgDrawing dwg = madeDrawing(c.objects);
        DrawingData drawing;
        DwgConvertContext context(dwg, drawing);
        context.keepsFileObjects = true;
        // The carry has to come before the naming, on the same context: which objects are left
        // over is known only once the others have found their place.
        carryDwgFileObjects(context);
        SkippedKinds named;
        nameDwgObjectsNotCarried(context, named);
        EXPECT_EQ(narrow(named.list()), c.named);
        std::vector<std::string> added;
        // Asks the save's plan rather than the carried objects, since the plan settles the final
        // names, such as B7 for A0. Which dictionary gets an entry is not compared, only the
        // entry's name.
        for (const auto& [dictionary, entries] : dxfPlanCarriedObjects(drawing.carried.fileObjects).addedEntries)
            for (const auto& [name, index] : entries)
                added.push_back(narrow(name));
        // One case can add to several dictionaries, as "A3 Thick" does to the page setups and the
        // plot style names, so sorting keeps the expected text free of the plan's order.
        std::sort(added.begin(), added.end());
        std::string joined;
        // The blank is the only separator, so an expected name should not contain one itself.
        for (const std::string& name : added)
            joined += (joined.empty() ? "" : " ") + name;
        EXPECT_EQ(joined, c.added);
    }
}

} // namespace
