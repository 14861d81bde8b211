// Layer records, dimension style names and hatch pattern settings read from a
// file, held by the drawing and written back by a save as the document saves.

#include "drawing_data.h"
#include "dxf_tables.h"
#include "dxf_write_tables.h"
#include "dxf_written_pairs.h"
#include "hatch.h"
#include "layer.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns pairs into DXF text, the code on one line and the value on the next: {70, "1"} gives
// "70\n1\n". The result ends with a line break, so pieces can be joined with + as they are. A
// value must hold no line break of its own, or the codes and values after it change places.
std::string lines(std::initializer_list<std::pair<int, std::string>> pairs)
{
    std::string text;
    for (const auto& [code, value] : pairs)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// A layer as the input file states it. The defaults let {"0"} alone stand for a plain white layer;
// an optional left empty leaves its group out of the file, which differs from writing the group
// with a default value.
struct LayerRecord {
    std::string name;
    int flags = 0;
    // A negative number turns the layer off and keeps its colour: -7 is colour 7, not shown.
    int color = 7;
    // Red in the highest byte, written in decimal: 0x123456 becomes 1193046.
    std::optional<int> trueColor{};
    // Hundredths of a millimetre, 35 for 0.35 mm; -3 stands for the default lineweight.
    std::optional<int> lineWeight{};
};

// Writes groups 420 and 370 just when the record has them, so that a case can tell an absent group
// from one holding a default.
std::string layerRecord(const LayerRecord& r)
{
    std::string text = lines({{0, "LAYER"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
                              {2, r.name}, {70, std::to_string(r.flags)}, {62, std::to_string(r.color)}});
    if (r.trueColor)
        text += lines({{420, std::to_string(*r.trueColor)}});
    text += lines({{6, "CONTINUOUS"}});
    if (r.lineWeight)
        text += lines({{370, std::to_string(*r.lineWeight)}});
    return text;
}

// An R2000 file with the layers, a DIMSTYLE table holding Standard only and
// the entities given as text.
std::string drawingText(const std::vector<LayerRecord>& layers, const std::string& entities)
{
    std::string text = lines({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
                              {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"},
                              {70, std::to_string(layers.size())}});
    for (const LayerRecord& layer : layers)
        text += layerRecord(layer);
    text += lines({{0, "ENDTAB"}, {0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"}, {0, "DIMSTYLE"}, {2, "Standard"},
                   {70, "0"}, {41, "2.5"}, {140, "2.5"}, {0, "ENDTAB"}, {0, "ENDSEC"}});
    // The entities go in unchecked between the section's start and end, so the caller must pass
    // whole records; an empty string gives an empty section.
    text += lines({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + lines({{0, "ENDSEC"}, {0, "EOF"}});
    return text;
}

// Opens the text as the document opens a file and saves it as the document
// saves; the saved file's pairs.
class SavedRecords : public ::testing::Test {
protected:
    // Leaves the drawing in "opened", so that a test can compare what was held in memory as well
    // as what was written. A second call replaces that drawing.
    std::vector<WrittenPair> roundTrip(const std::string& text)
    {
        const std::string in = dir.file("in.dxf");
        // The stream is a temporary: it is closed at the end of this statement, so the text is on
        // disk before the open reads it.
        std::ofstream(in) << text;
        opened.emplace(in);
        EXPECT_TRUE(opened->opened);
        const std::string out = dir.file("out.dxf");
        EXPECT_TRUE(opened->save(out));
        std::ifstream file(out, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return splitWrittenPairs(bytes.str());
    }

    // Finds a layer of the last round trip by its exact name, as the ids are given out by the
    // open. The pointer leads into the held drawing and ends with it; null means no such layer.
    // Call roundTrip first, since "opened" is empty until then.
    const Layer* layer(const std::wstring& name) const
    {
        for (const auto& [id, l] : opened->drawing.layers)
            if (l.name == name)
                return &l;
        return nullptr;
    }

    ScopedTempDir dir;
    SavedLineTypes lineTypes;
    // Declared last and so destroyed first: the drawing goes before the linetypes and the
    // directory its files lie in.
    std::optional<OpenedDrawing> opened;
};

// Gives the first LAYER record with this name, or an empty list. The table's own heading has LAYER
// under code 2, not 0, so the search passes it by.
std::vector<WrittenPair> layerRecordNamed(const std::vector<WrittenPair>& pairs, const std::string& name)
{
    for (long at = findPair(pairs, 0, "LAYER"); at >= 0; at = findPair(pairs, 0, "LAYER", at + 1)) {
        std::vector<WrittenPair> record = recordAt(pairs, at);
        if (valueOf(record, 2) == name)
            return record;
    }
    return {};
}

} // namespace

// All cases go through one save as layers of the same file. Each is then checked twice: the layer
// held after the open, and the record written for it.
TEST_F(SavedRecords, LayerFlagsColoursAndLineweightsComeBackAsRead)
{
    struct Case {
        LayerRecord record;
        // held by the drawing
        int32_t lineWidth;
        // The file's own value, kept beside the pixel width because several lineweights share a
        // width: 30, 35, 40 and 50 all draw 2 pixels wide, so the width could not give them back.
        int32_t lineWeight;
        bool frozen;
        bool locked;
        bool shown;
        int32_t color; // packed, red in the lowest byte
        // written
        const char* flags70;
        const char* color62;
        const char* trueColor420; // "" when not written
        // Written even when the input has no group 370: the layer "0" gives none and gets -3.
        const char* lineWeight370;
    };
    // Flags add up: 5 is frozen (1) and locked (4). The 64 of "Referenced" changes neither of
    // these but must still be written back. In "TrueColourOff" 0xFF8000 is held with its bytes
    // turned round as 0x0080FF, while -30 stays in group 62 to keep the layer off.
    const std::vector<Case> cases = {
        {{"0", 0, 7, {}, {}}, 1, -3, false, false, true, 0xFFFFFF, "0", "7", "", "-3"},
        {{"Default", 0, 1, {}, -3}, 1, -3, false, false, true, 0x0000FF, "0", "1", "", "-3"},
        {{"Quarter", 0, 2, {}, 25}, 1, 25, false, false, true, 0x00FFFF, "0", "2", "", "25"},
        {{"Thick", 0, 3, {}, 35}, 2, 35, false, false, true, 0x00FF00, "0", "3", "", "35"},
        {{"Finest", 0, 4, {}, 5}, 1, 5, false, false, true, 0xFFFF00, "0", "4", "", "5"},
        {{"Heaviest", 0, 5, {}, 211}, 8, 211, false, false, true, 0xFF0000, "0", "5", "", "211"},
        {{"Zero", 0, 6, {}, 0}, 1, 0, false, false, true, 0xFF00FF, "0", "6", "", "0"},
        {{"Frozen", 1, 7, {}, 50}, 2, 50, true, false, true, 0xFFFFFF, "1", "7", "", "50"},
        {{"Locked", 4, 7, {}, 13}, 1, 13, false, true, true, 0xFFFFFF, "4", "7", "", "13"},
        {{"FrozenLockedOff", 5, -7, {}, 18}, 1, 18, true, true, false, 0xFFFFFF, "5", "-7", "", "18"},
        {{"Referenced", 64, 7, {}, 30}, 2, 30, false, false, true, 0xFFFFFF, "64", "7", "", "30"},
        {{"TrueColour", 0, 5, 0x123456, 40}, 2, 40, false, false, true, 0x563412, "0", "5", "1193046", "40"},
        {{"TrueColourOff", 0, -30, 0xFF8000, {}}, 1, -3, false, false, false, 0x0080FF, "0", "-30", "16744448", "-3"},
        // No layer may be coloured "by block": taken as a layer's default, named after the open.
        {{"ByBlockColour", 0, 0, {}, {}}, 1, -3, false, false, true, 0xFFFFFF, "0", "7", "", "-3"},
    };
    std::vector<LayerRecord> records;
    for (const Case& c : cases)
        records.push_back(c.record);
    const std::vector<WrittenPair> pairs = roundTrip(drawingText(records, ""));
    ASSERT_FALSE(pairs.empty());
    // The whole text is compared, so a notice about one of the other layers would fail here too.
    EXPECT_EQ(opened->named, L"1 LAYER colour 0 (taken as 7); ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.name);
        const Layer* held = layer(std::wstring(c.record.name.begin(), c.record.name.end()));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->lineWidth, c.lineWidth);
        EXPECT_EQ(held->lineWeight, c.lineWeight);
        EXPECT_EQ(held->frozen, c.frozen);
        EXPECT_EQ(held->locked, c.locked);
        EXPECT_EQ(held->shown, c.shown);
        EXPECT_EQ(held->color, c.color);

        const std::vector<WrittenPair> written = layerRecordNamed(pairs, c.record.name);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(valueOf(written, 70), c.flags70);
        EXPECT_EQ(valueOf(written, 62), c.color62);
        // valueOf gives an empty string for a group the record lacks, which is how "" checks that
        // no true colour was written.
        EXPECT_EQ(valueOf(written, 420), c.trueColor420);
        EXPECT_EQ(valueOf(written, 370), c.lineWeight370);
    }
}

// Modules change the pixel width; the file's lineweight stays while it still
// gives that width, else the width's own lineweight is held and saved, so
// that the saved file draws as wide again.
TEST(LayerLineweight, EditedWidthsAndColoursAsSaved)
{
    // The steps run in the order of the fields: the lineweight is read, a width is typed, then a
    // width is set on the field alone. The last three fields are what must hold afterwards.
    struct Case {
        const char* what;
        int32_t readLineweight;
        int32_t typedWidth;  // through setLayerLineWidth; -1: none
        int32_t moduleWidth; // set on the field alone, as modules did; -1: none
        int32_t heldLineweight;
        int32_t saved370;
        int32_t shownWidth;
    };
    // Width 2 typed on 35 leaves 35, as 35 already draws 2 wide; width 4 replaces it by 90. Typing
    // 20 is held to the widest, 8, and typing 0 gives width 1 with the default -3. With 7 set on
    // the field alone, the held 25 is out of step, and the save gives 200 instead.
    const Case cases[] = {
        {"untouched", 35, -1, -1, 35, 35, 2},
        {"same width typed again", 35, 2, -1, 35, 35, 2},
        {"new width typed", 35, 4, -1, 90, 90, 4},
        {"widest width typed", 35, 8, -1, 211, 211, 8},
        {"beyond the widest typed", 35, 20, -1, 211, 211, 8},
        {"width 1 typed on the default", -3, 1, -1, -3, -3, 1},
        {"width 1 typed on 0.35 mm", 35, 1, -1, -3, -3, 1},
        {"width 0 typed", 25, 0, -1, -3, -3, 1},
        {"width changed alone", 25, -1, 7, 25, 200, 7},
        {"width kept alone", 25, -1, 1, 25, 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer layer = Layer::makeDefault(1, L"L");
        setLayerLineweight(layer, c.readLineweight);
        // Zero is a width that can be typed, so the test for "none" is against negative values.
        if (c.typedWidth >= 0) {
            setLayerLineWidth(layer, c.typedWidth);
        }
        if (c.moduleWidth >= 0)
            layer.lineWidth = c.moduleWidth;
        EXPECT_EQ(layer.lineWidth, c.shownWidth);
        EXPECT_EQ(layer.lineWeight, c.heldLineweight);
        EXPECT_EQ(dxfLayerLineweightOf(layer), c.saved370);
    }

    // A colour picked outside the palette has no index of its own: the file
    // gets it as a true colour.
    Layer picked = Layer::makeDefault(1, L"L");
    picked.color = 0x563412;
    // Colour and index both hold the packed value here, red lowest; the file's order is the
    // reverse, hence 0x123456 below.
    picked.colorIndex = 0x563412;
    EXPECT_EQ(dxfLayerTrueColorOf(picked), 0x123456);
    // With a palette index the colour needs no group 420, and -1 says so, although the packed
    // colour is unchanged.
    picked.colorIndex = 3;
    EXPECT_EQ(dxfLayerTrueColorOf(picked), -1);
    // A true colour is already in the file's byte order: it is returned as it is and goes before
    // the index.
    picked.trueColor = 0xABCDEF;
    EXPECT_EQ(dxfLayerTrueColorOf(picked), 0xABCDEF);
}

TEST(DimStyleNames, AStyleTheTableLacksIsAddedUnderItsName)
{
    DrawingData drawing;
    DimStyle standard = DimStyle::makeStandard(0);
    // Differs from the 2.5 of a newly made style, so the height shows which style an added one was
    // copied from.
    standard.textHeight = 3.5;
    drawing.dimStyles[0] = standard;
    DimStyle arch = DimStyle::makeStandard(1);
    arch.name = L"Arch";
    drawing.dimStyles[1] = arch;
    drawing.nextDimStyleId = 2;
    drawing.currentDimStyle = 0;

    // Style 1 is made current so that getting 0 for the empty name proves the lookup goes by
    // "Standard".
    drawing.currentDimStyle = 1;
    EXPECT_EQ(dxfDimStyleNamed(drawing, L""), 0) << "the default name, not the current style";
    EXPECT_EQ(dxfDimStyleNamed(drawing, L"ARCH"), 1);
    drawing.currentDimStyle = 0;
    EXPECT_EQ(dxfDimStyleNamed(drawing, L"standard"), 0);
    const int32_t added = dxfDimStyleNamed(drawing, L"DIMSTYLE1");
    EXPECT_EQ(added, 2);
    ASSERT_EQ(drawing.dimStyles.count(added), 1u);
    EXPECT_EQ(drawing.dimStyles.at(added).name, L"DIMSTYLE1");
    EXPECT_EQ(drawing.dimStyles.at(added).textHeight, 3.5) << "drawn as the current style";
    // The lookup ignores case, so another spelling finds the added style; the next id has moved
    // from 2 to 3, once.
    EXPECT_EQ(dxfDimStyleNamed(drawing, L"dimstyle1"), added) << "added once";
    EXPECT_EQ(drawing.nextDimStyleId, 3);

    // Without any style to copy, the added one gets the standard height of 2.5.
    DrawingData empty;
    const int32_t made = dxfDimStyleNamed(empty, L"Lonely");
    ASSERT_EQ(empty.dimStyles.count(made), 1u);
    EXPECT_EQ(empty.dimStyles.at(made).name, L"Lonely");
    EXPECT_EQ(empty.dimStyles.at(made).textHeight, 2.5);

    // A file whose table holds only another style: the unnamed dimension
    // gets "Standard", drawn as the current style.
    DrawingData iso;
    DimStyle iso25 = DimStyle::makeStandard(0);
    iso25.name = L"ISO-25";
    iso25.textHeight = 1.8;
    iso.dimStyles[0] = iso25;
    iso.nextDimStyleId = 1;
    const int32_t unnamed = dxfDimStyleNamed(iso, L"");
    EXPECT_EQ(unnamed, 1);
    EXPECT_EQ(iso.dimStyles.at(unnamed).name, L"Standard");
    EXPECT_EQ(iso.dimStyles.at(unnamed).textHeight, 1.8);
}

// The three dimensions name a style the table lacks, one it has in other letters, and none. The
// first is added to the table; the others are saved under the table's spelling, "Standard".
TEST_F(SavedRecords, DimensionsKeepTheStyleTheyName)
{
    auto dimension = [](const std::string& style) {
        return lines({{0, "DIMENSION"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"}, {2, "*D1"},
                      {10, "10"}, {20, "5"}, {30, "0"}, {11, "5"}, {21, "6"}, {31, "0"}, {70, "33"}, {3, style},
                      {100, "AcDbAlignedDimension"}, {13, "0"}, {23, "0"}, {33, "0"}, {14, "10"}, {24, "0"},
                      {34, "0"}});
    };
    const std::vector<WrittenPair> pairs =
        roundTrip(drawingText({{"0"}}, dimension("DIMSTYLE1") + dimension("STANDARD") + dimension("")));
    std::vector<std::string> styles;
    for (long at = findPair(pairs, 0, "DIMENSION"); at >= 0; at = findPair(pairs, 0, "DIMENSION", at + 1))
        styles.push_back(valueOf(recordAt(pairs, at), 3));
    EXPECT_EQ(styles, (std::vector<std::string>{"DIMSTYLE1", "Standard", "Standard"}));
    std::vector<std::string> table;
    for (long at = findPair(pairs, 0, "DIMSTYLE"); at >= 0; at = findPair(pairs, 0, "DIMSTYLE", at + 1))
        table.push_back(valueOf(recordAt(pairs, at), 2));
    EXPECT_EQ(table, (std::vector<std::string>{"Standard", "DIMSTYLE1"}));
}

// A solid fill draws no pattern lines, yet its angle and scale must come back like those of a
// patterned one.
TEST_F(SavedRecords, HatchPatternAngleAndScaleComeBackOnEveryFill)
{
    // Builds a 10 by 10 square hatch. The counts must match what follows them: 93 announces four
    // corners, 78 the number of pattern lines, one for ANSI31 and none for SOLID.
    auto hatch = [](bool solid, const char* angle, const char* scale) {
        std::string text = lines({{0, "HATCH"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbHatch"}, {10, "0"},
                                  {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"},
                                  {2, solid ? "SOLID" : "ANSI31"}, {70, solid ? "1" : "0"}, {71, "0"}, {91, "1"},
                                  {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {10, "10"},
                                  {20, "0"}, {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"}, {97, "0"}, {75, "1"},
                                  {76, "1"}, {52, angle}, {41, scale}, {77, "0"}});
        if (!solid)
            text += lines({{78, "1"}, {53, angle}, {43, "0"}, {44, "0"}, {45, "-2.2"}, {46, "2.2"}, {79, "0"}});
        else
            text += lines({{78, "0"}});
        return text + lines({{98, "0"}});
    };
    const std::vector<WrittenPair> pairs = roundTrip(drawingText({{"0"}}, hatch(true, "45", "64") +
                                                                              hatch(false, "30", "2.5")));
    std::vector<std::string> written;
    for (long at = findPair(pairs, 0, "HATCH"); at >= 0; at = findPair(pairs, 0, "HATCH", at + 1)) {
        const std::vector<WrittenPair> record = recordAt(pairs, at);
        written.push_back(valueOf(record, 70) + " " + valueOf(record, 52) + " " + valueOf(record, 41));
    }
    // Compared as text: the save writes reals with a decimal point, so the 45 read comes back as
    // 45.0.
    EXPECT_EQ(written, (std::vector<std::string>{"1 45.0 64.0", "0 30.0 2.5"}));
}
