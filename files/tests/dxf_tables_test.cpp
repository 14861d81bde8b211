/*
 * Feeds small DXF texts to the readers of the sections, the header and the tables, and checks what
 * arrives in the drawing. A chained builder makes the text, which is opened as a buffer; the
 * section's name has to be read before the reader of that section is called, and the context then
 * tells where reading stopped. Tables are read in two modes: opening takes over what the file
 * says, importing keeps what the drawing already has. Linetypes go into a master list shared by
 * the whole process, which the fixture fills with four known types before each of its tests and
 * empties afterwards. The section tests do without the fixture, as they touch no tables.
 */
#include "dxf_tables.h"

#include "drawing_data.h"
#include "dxf_pairs.h"
#include "dxf_sections.h"
#include "linetype_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Group pairs as DXF text, one "code\nvalue\n" after another.
class DxfText {
public:
    // Returns the builder itself so that calls can be chained. The value goes in as it is, so a
    // line break inside it would shift the codes and values after it.
    DxfText& pair(int code, const std::string& value)
    {
        text_ += std::to_string(code) + "\n" + value + "\n";
        return *this;
    }
    DxfText& raw(const std::string& text)
    {
        text_ += text;
        return *this;
    }
    // An argument left as nullopt writes no pair at all, which is how the tests reach the reader's
    // defaults. The flags (70) are 0 for each layer, and all of them share the handle 10.
    DxfText& layer(const std::string& name, std::optional<int> color, const std::string& lineType = "CONTINUOUS",
                   std::optional<int> lineWeight = std::nullopt, std::optional<int> plot = std::nullopt)
    {
        pair(0, "LAYER").pair(5, "10").pair(100, "AcDbSymbolTableRecord").pair(100, "AcDbLayerTableRecord");
        pair(2, name).pair(70, "0");
        if (color)
            pair(62, std::to_string(*color));
        pair(6, lineType);
        if (lineWeight)
            pair(370, std::to_string(*lineWeight));
        if (plot)
            pair(290, std::to_string(*plot));
        return *this;
    }
    // Just the name and the text height vary. The arrow size 2.5, text colour 3 and arrow names
    // are the same in each entry, so a test can tell a value from the file from one the drawing
    // had before. The handle is in group 105, as DXF has it for dimension styles.
    DxfText& dimStyle(const std::string& name, const std::string& textHeight)
    {
        return pair(0, "DIMSTYLE").pair(105, "27").pair(2, name).pair(70, "0").pair(41, "2.5").pair(140, textHeight)
            .pair(178, "3").pair(6, "ArrowA").pair(7, "ArrowB").pair(340, "11");
    }
    // The count in group 70 is 3 whatever follows. Tests with no entry, one or seven read
    // correctly all the same, so the reader must go by the records and not by this number.
    DxfText& table(const std::string& name) { return pair(0, "TABLE").pair(2, name).pair(70, "3"); }
    DxfText& endTable() { return pair(0, "ENDTAB"); }
    DxfText& beginTables() { return pair(0, "SECTION").pair(2, "TABLES"); }
    DxfText& endSection() { return pair(0, "ENDSEC"); }
    // A reference into the builder, which dies with a temporary builder at the end of the
    // statement; callers that keep the text copy it into a string.
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

LineType namedType(const wchar_t* name)
{
    LineType type;
    type.name = name;
    return type;
}

// The master linetypes outlive a single test, so they are set and cleared around each one;
// otherwise the types one file appends would shift the indices the next test expects.
class DxfTables : public ::testing::Test {
protected:
    // The order matters, as layers refer to linetypes by index: ByLayer is 0, ByBlock 1,
    // Continuous 2 and DASHED 3. Types appended from a file therefore start at 4.
    void SetUp() override
    {
        masterLineTypes() = {namedType(L"ByLayer"), namedType(L"ByBlock"), namedType(L"Continuous"),
                             namedType(L"DASHED")};
    }
    // Publishing comes after the clear, so that the published table does not keep the types of the
    // finished test.
    void TearDown() override
    {
        masterLineTypes().clear();
        publishLineTypes();
    }

    // Runs the TABLES pass over the text, which begins with the TABLES
    // section; returns the context for further checks.
    DxfHandle readTables(const std::string& text, DrawingData& drawing, DxfTablesMode mode)
    {
        DxfHandle c = dxfOpenReadBuffer(text);
        // Reading the name is also what moves the context into the section, so it must come before
        // the tables are read. It is an EXPECT because googletest's ASSERT macros return without a
        // value and cannot stand in a function that returns one.
        EXPECT_EQ(dxfReadSectionName(c.get()), DxfSectionTables);
        readDxfTables(*c, drawing, mode);
        return c;
    }
};

// Compares names exactly, with case, and returns null when none fits. The pointer leads into the
// drawing's own map, so it must not be used once the drawing is gone or the layer removed.
const Layer* layerNamed(const DrawingData& drawing, const std::wstring& name)
{
    for (const auto& [id, layer] : drawing.layers) {
        if (layer.name == name)
            return &layer;
    }
    return nullptr;
}

} // namespace

// A lower-case "tables" is a section of an unknown kind, not the TABLES section. The next call
// finds ENTITIES without the first section being skipped by hand, and both the end of the file and
// a null context give DxfSectionNone.
TEST_F(DxfTables, SectionNamesAreMatchedExactly)
{
    DxfHandle c = dxfOpenReadBuffer(DxfText().pair(0, "SECTION").pair(2, "tables").endSection()
                                        .pair(0, "SECTION").pair(2, "ENTITIES").endSection().pair(0, "EOF").str());
    EXPECT_EQ(dxfReadSectionName(c.get()), DxfSectionOther);
    EXPECT_EQ(c->sectionKind, DxfSectionOther);
    EXPECT_EQ(dxfReadSectionName(c.get()), DxfSectionEntities);
    EXPECT_EQ(dxfReadSectionName(c.get()), DxfSectionNone);
    EXPECT_EQ(dxfReadSectionName(nullptr), DxfSectionNone);
}

// The same file gives its layer "0" the colour 1. Opening takes that over, while importing leaves
// the drawing's own "0" alone and adds just the layer that is new to it.
TEST_F(DxfTables, LayersOpenedOrImported)
{
    const std::string text = DxfText().beginTables().table("LAYER").layer("0", 1).layer("Walls", 5).endTable()
                                 .endSection().str();
    DrawingData opened;
    readTables(text, opened, DxfTablesMode::Open);
    ASSERT_EQ(opened.layers.size(), 2u);
    EXPECT_EQ(opened.layers.at(0).name, L"0");
    // Colours are stored with red in the lowest byte, so colour 1, red, is 0x0000FF and not
    // 0xFF0000.
    EXPECT_EQ(opened.layers.at(0).color, 0x0000FF);
    EXPECT_EQ(opened.layers.at(1).name, L"Walls");
    EXPECT_EQ(opened.nextLayerId, 2);

    DrawingData current;
    // Unlike the opened drawing above, which starts empty, a reset one already has a white layer
    // "0" with colour 7. The two layers expected after the import are that one and "Walls".
    current.reset();
    const DxfHandle c = readTables(text, current, DxfTablesMode::Import);
    ASSERT_EQ(current.layers.size(), 2u);
    EXPECT_EQ(current.layers.at(0).color, 0xFFFFFF);
    EXPECT_EQ(current.layers.at(0).colorIndex, 7);
    EXPECT_EQ(current.layers.at(1).name, L"Walls");
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
}

// One file holds a layer per row, each with its own mix of given, missing and odd values.
TEST_F(DxfTables, LayerValues)
{
    struct Case {
        const char* name;
        std::optional<int> color;
        std::optional<int> lineWeight;
        std::optional<int> plot;
        const char* lineType;
        int32_t rgb;
        const wchar_t* colorName;
        int32_t colorIndex;
        bool shown;
        int32_t lineWidth;
        bool plotted;
        int32_t lineTypeIndex;
    };
    // A negative colour hides the layer and its amount is the index: -3 gives index 3, not shown.
    // 16711680 is no index but a colour itself, 0xFF0000, which with red lowest is blue,
    // "0,0,255". Weights 9 and 25 become width 1, 30 becomes 2 and 211 becomes 8; the special
    // values -1 and -3 and a missing weight give 1. A layer plots unless group 290 is 0. Linetype
    // names match without regard to case, so "dashed" is 3, and an unknown name falls back to
    // Continuous, 2.
    const std::vector<Case> cases = {
        {"Red", 1, 9, std::nullopt, "CONTINUOUS", 0x0000FF, L"255,0,0", 1, true, 1, true, 2},
        {"Packed", 16711680, 30, 1, "dashed", 0xFF0000, L"0,0,255", 16711680, true, 2, true, 3},
        {"Off", -3, 211, 0, "DASHED", 0x00FF00, L"0,255,0", 3, false, 8, false, 3},
        {"Default", 7, -3, std::nullopt, "NOSUCHTYPE", 0xFFFFFF, L"255,255,255", 7, true, 1, true, 2},
        {"ByLayerWeight", 2, -1, 5, "ByBlock", 0x00FFFF, L"255,255,0", 2, true, 1, true, 1},
        // No layer may have colour 0: it is taken as 7, a layer's default.
        {"ColourZero", 0, 25, std::nullopt, "Continuous", 0xFFFFFF, L"255,255,255", 7, true, 1, true, 2},
        {"NoColour", std::nullopt, std::nullopt, std::nullopt, "Continuous", 0xFFFFFF, L"255,255,255", 7, true, 1,
         true, 2},
    };
    DxfText text;
    text.beginTables().table("LAYER");
    for (const Case& c : cases)
        text.layer(c.name, c.color, c.lineType, c.lineWeight, c.plot);
    text.endTable().endSection();
    DrawingData drawing;
    readTables(text.str(), drawing, DxfTablesMode::Open);
    ASSERT_EQ(drawing.layers.size(), cases.size());
    for (const Case& c : cases) {
        // Widens the name byte by byte, which is right for ASCII names such as those of the rows.
        const Layer* layer = layerNamed(drawing, std::wstring(c.name, c.name + std::char_traits<char>::length(c.name)));
        ASSERT_NE(layer, nullptr) << c.name;
        EXPECT_EQ(layer->color, c.rgb) << c.name;
        EXPECT_EQ(layer->colorName, c.colorName) << c.name;
        EXPECT_EQ(layer->colorIndex, c.colorIndex) << c.name;
        EXPECT_EQ(layer->shown, c.shown) << c.name;
        EXPECT_FALSE(layer->locked) << c.name;
        EXPECT_EQ(layer->lineWidth, c.lineWidth) << c.name;
        EXPECT_EQ(layer->flag, c.plotted) << c.name;
        EXPECT_EQ(layer->lineType, c.lineTypeIndex) << c.name;
    }
}

// "Walls" and "WALLS" are one name, since case does not count. The second entry is dropped whole:
// the colour stays 1 and does not become 3.
TEST_F(DxfTables, DuplicateLayerNamesKeepTheFirst)
{
    DrawingData drawing;
    readTables(DxfText().beginTables().table("LAYER").layer("Walls", 1).layer("WALLS", 3).endTable().endSection()
                   .str(),
               drawing, DxfTablesMode::Open);
    ASSERT_EQ(drawing.layers.size(), 1u);
    EXPECT_EQ(drawing.layers.at(0).colorIndex, 1);
}

// Unlike layers, a second dimension style of the same name is not dropped when a file is opened:
// its values go into the first one. When importing, a style the drawing already has stays
// untouched.
TEST_F(DxfTables, DimensionStylesMergeByName)
{
    // The height of the second "STANDARD" is the one thing that changes between the files. The
    // deduced return type is a string by value, so the text outlives the temporary builder.
    const auto file = [](const char* secondHeight) {
        return DxfText().beginTables().table("DIMSTYLE").dimStyle("Standard", "2.5").dimStyle("STANDARD", secondHeight)
            .dimStyle("Arch", "5").endTable().endSection().str();
    };
    DrawingData drawing;
    readTables(file("3.5"), drawing, DxfTablesMode::Open);
    ASSERT_EQ(drawing.dimStyles.size(), 2u);
    const DimStyle& standard = drawing.dimStyles.at(0);
    // The merged style keeps the spelling of the first entry, although its height, 3.5, comes from
    // the second.
    EXPECT_EQ(standard.name, L"Standard");
    EXPECT_EQ(standard.textHeight, 3.5);
    EXPECT_EQ(standard.arrowSize, 2.5);
    EXPECT_EQ(standard.textColor, 3);
    EXPECT_EQ(standard.arrowBlock1, L"ArrowA");
    EXPECT_EQ(standard.arrowType, 0);
    EXPECT_EQ(drawing.dimStyles.at(1).name, L"Arch");
    EXPECT_EQ(drawing.nextDimStyleId, 2);

    DrawingData zeroHeight;
    readTables(file("0"), zeroHeight, DxfTablesMode::Open);
    // A height of 0 in the second entry does not count as a value, so the 2.5 of the first one
    // remains.
    EXPECT_EQ(zeroHeight.dimStyles.at(0).textHeight, 2.5);

    DrawingData current;
    current.reset();
    readTables(file("3.5"), current, DxfTablesMode::Import);
    EXPECT_EQ(current.dimStyles.at(0).textHeight, 2.5);
    // The height alone would prove nothing, since the file's first entry has 2.5 as well. The
    // colour does: the file says 3, and the drawing's own style still has 256.
    EXPECT_EQ(current.dimStyles.at(0).textColor, 256);
    EXPECT_EQ(current.dimStyles.size(), 2u);
}

// Opening appends the file's new linetypes to the master list and lets its layers refer to them;
// importing leaves the list as it is.
TEST_F(DxfTables, LineTypesAreAppendedOnOpenOnly)
{
    DxfText text;
    text.beginTables().table("LTYPE");
    text.pair(0, "LTYPE").pair(2, "continuous").pair(70, "0").pair(3, "Solid").pair(72, "65").pair(73, "0")
        .pair(40, "0.0");
    // Group 49 is a dash, positive for a line and negative for a gap, and 40 is the length of the
    // pattern: 12.7 plus 6.35 is 19.05. The 74 after each dash says that it carries no text or
    // shape.
    text.pair(0, "LTYPE").pair(2, "DASHED2").pair(70, "0").pair(3, "Dashed __ __").pair(73, "2").pair(40, "19.05")
        .pair(49, "12.7").pair(74, "0").pair(49, "-6.35").pair(74, "0");
    // A count larger than the dashes given copies only those read.
    text.pair(0, "LTYPE").pair(2, "LIAR").pair(73, "30000").pair(40, "3").pair(49, "2").pair(49, "-1");
    // More than 30 dashes keep 30.
    text.pair(0, "LTYPE").pair(2, "LONG").pair(73, "40").pair(40, "40");
    // Writes 40 dashes, lines and gaps in turn, as many as the entry announces, so the limit of 30
    // is met by real dashes and not merely by a count.
    for (int i = 0; i < 40; ++i)
        text.pair(49, i % 2 ? "-0.5" : "0.5");
    text.endTable();
    // The layer comes after the linetypes, so the name it asks for is already in the list when it
    // is looked up.
    text.table("LAYER").layer("Hidden", 1, "DASHED2").endTable().endSection();

    DrawingData opened;
    readTables(text.str(), opened, DxfTablesMode::Open);
    const std::vector<LineType>& types = masterLineTypes();
    // Four types from the fixture and three from the file: DASHED2, LIAR and LONG. The file's
    // "continuous" is already there under another case and is not added again.
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types[4].name, L"DASHED2");
    EXPECT_EQ(types[4].description, L"Dashed __ __");
    EXPECT_EQ(types[4].patternLength, 19.05);
    EXPECT_EQ(types[4].dashes, (std::vector<double>{12.7, -6.35}));
    EXPECT_EQ(types[5].dashes, (std::vector<double>{2.0, -1.0}));
    EXPECT_EQ(types[6].dashes.size(), 30u);
    // Reading the tables must also publish the list, or the rest of the program would not see the
    // new types.
    EXPECT_EQ(lineTypeTable().size(), 7u);
    EXPECT_EQ(opened.layers.at(0).lineType, 4);

    // Puts the master list back to its four types, so the import starts from the same state as the
    // opening did.
    SetUp();
    DrawingData imported;
    imported.reset();
    readTables(text.str(), imported, DxfTablesMode::Import);
    EXPECT_EQ(masterLineTypes().size(), 4u);
    // DASHED2 was not taken over, so the layer that names it gets Continuous, index 2, instead of
    // an index past the end of the list.
    EXPECT_EQ(layerNamed(imported, L"Hidden")->lineType, 2);
}

// Tables that bring nothing into the drawing here stand before and after the LAYER table, so both
// passing over them and finding the way back are tried.
TEST_F(DxfTables, OtherTablesArePassedOverAndTheSectionEndIsNoticed)
{
    const std::string text = DxfText().beginTables()
                                 .table("VPORT").pair(0, "VPORT").pair(2, "*ACTIVE").endTable()
                                 .table("STYLE").pair(0, "STYLE").pair(2, "Standard").endTable()
                                 .table("LAYER").layer("A", 1).endTable()
                                 .table("APPID").pair(0, "APPID").pair(2, "ACAD").endTable()
                                 .endSection()
                                 .pair(0, "SECTION").pair(2, "ENTITIES").endSection().pair(0, "EOF").str();
    DrawingData drawing;
    DxfHandle c = readTables(text, drawing, DxfTablesMode::Open);
    EXPECT_EQ(drawing.layers.size(), 1u);
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
    // The reader has consumed the ENDSEC but nothing beyond it; otherwise this call would miss the
    // SECTION record of ENTITIES.
    EXPECT_EQ(dxfReadSectionName(c.get()), DxfSectionEntities);

    // A TABLES section that ends right after a table's ENDTAB.
    DrawingData other;
    DxfHandle d = readTables(DxfText().beginTables().table("LAYER").layer("B", 2).endTable().endSection()
                                 .pair(0, "SECTION").pair(2, "BLOCKS").str(),
                             other, DxfTablesMode::Open);
    EXPECT_EQ(d->sectionKind, DxfSectionNone);
    EXPECT_EQ(dxfReadSectionName(d.get()), DxfSectionBlocks);
}

// A table whose TABLE record is followed at once by ENDTAB adds nothing and must not swallow the
// table after it.
TEST_F(DxfTables, EmptyTablesAndEmptyNames)
{
    DrawingData drawing;
    DxfHandle c = readTables(DxfText().beginTables().table("LAYER").endTable().table("DIMSTYLE")
                                 .dimStyle("", "1").endTable().endSection().str(),
                             drawing, DxfTablesMode::Open);
    EXPECT_TRUE(drawing.layers.empty());
    ASSERT_EQ(drawing.dimStyles.size(), 1u);
    EXPECT_EQ(drawing.dimStyles.at(0).name, L"");
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
}

TEST_F(DxfTables, FileCutInsideATableKeepsTheEntriesBeforeTheCut)
{
    std::string text = DxfText().beginTables().table("LAYER").layer("A", 1).layer("B", 2).str();
    // The last line has no line break, and neither ENDTAB nor ENDSEC follows. The name is complete
    // enough to be read, so the cut entry counts too and three layers are expected.
    text += "0\nLAYER\n2\nC";
    DrawingData drawing;
    DxfHandle c = readTables(text, drawing, DxfTablesMode::Open);
    EXPECT_EQ(drawing.layers.size(), 3u);
    // The entries alone do not show that the file is incomplete; the context has to report it.
    EXPECT_TRUE(dxfEndedInsideSection(*c));
}

// A name of 600 characters is shortened, not refused. The limits differ by field: 99 for a
// dimension style, 255 and 79 for a linetype's name and description, and 511 for a layer, each one
// below a round buffer size.
TEST_F(DxfTables, NamesAreCutToTheirFields)
{
    const std::string longName(600, 'N');
    DrawingData drawing;
    readTables(DxfText().beginTables().table("DIMSTYLE").dimStyle(longName, "1").endTable().table("LTYPE")
                   .pair(0, "LTYPE").pair(2, longName).pair(3, longName).endTable().table("LAYER")
                   .layer(longName, 1).endTable().endSection().str(),
               drawing, DxfTablesMode::Open);
    EXPECT_EQ(drawing.dimStyles.at(0).name.size(), 99u);
    // The file's linetype is the last in the list because new types are appended after those of
    // the fixture.
    EXPECT_EQ(masterLineTypes().back().name.size(), 255u);
    EXPECT_EQ(masterLineTypes().back().description.size(), 79u);
    EXPECT_EQ(drawing.layers.at(0).name.size(), 511u);
}

TEST(DxfSections, FormatCheck)
{
    struct Case {
        // A std::string and not a C string, because one of the cases contains a zero byte.
        std::string bytes;
        DxfReadStatus status;
    };
    // The binary mark is given with its length, 22, as it ends in a zero byte. The byte order mark
    // is a literal of its own, or the "0" after it would be read as part of the hex escape.
    // Leading comments (999) and a byte order mark may precede the first SECTION, but comments
    // with no section after them do not make a DXF file. SECTION must be in capitals, and a file
    // of blank lines is NotDxf, not Empty.
    const std::vector<Case> cases = {
        {"", DxfReadStatus::Empty},
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), DxfReadStatus::Binary},
        {"  0\r\nSECTION\r\n  2\r\nHEADER\r\n", DxfReadStatus::Ok},
        {"999\ndxflib\n999\nmore\n0\nSECTION\n", DxfReadStatus::Ok},
        {"\xEF\xBB\xBF" "0\nSECTION\n", DxfReadStatus::Ok},
        {"EXTENTS,1\r\n0.000000,8.000000\r\n", DxfReadStatus::NotDxf},
        {"{\"type\": \"json\"}\n", DxfReadStatus::NotDxf},
        {"0\nsection\n", DxfReadStatus::NotDxf},
        {"999\nonly a comment\n", DxfReadStatus::NotDxf},
        {"\n\n\n", DxfReadStatus::NotDxf},
    };
    for (const Case& c : cases) {
        DxfHandle context = dxfOpenReadBuffer(c.bytes);
        EXPECT_EQ(dxfCheckFormat(*context), c.status) << c.bytes;
    }
}

// From AC1021 on, DXF text is UTF-8 and the code page named in the header is ignored. Before that
// the code page decides, and one that is unknown or missing gives CP1252.
TEST(DxfSections, HeaderChoosesTheTextEncoding)
{
    struct Case {
        const char* version;
        const char* codePage;
        const char* name;
    };
    for (const Case& t : std::vector<Case>{{"AC1015", "ANSI_1251", "CP1251"},
                                          {"AC1018", "UNDEFINED", "CP1252"},
                                          {"AC1009", nullptr, "CP1252"},
                                          {"AC1021", "ANSI_1251", "UTF-8"},
                                          {"AC1032", "ANSI_1252", "UTF-8"}}) {
        DxfText text;
        text.pair(0, "SECTION").pair(2, "HEADER").pair(9, "$ACADVER").pair(1, t.version);
        // A null code page leaves the variable out of the header, which is a different case from
        // the unknown name "UNDEFINED".
        if (t.codePage)
            text.pair(9, "$DWGCODEPAGE").pair(3, t.codePage);
        // A variable that has no bearing on the encoding follows, so the reader must pass over it
        // and still find the section's end.
        text.pair(9, "$INSBASE").pair(10, "0").endSection().pair(0, "EOF");
        DxfHandle c = dxfOpenReadBuffer(text.str());
        ASSERT_EQ(dxfReadSectionName(c.get()), DxfSectionHeader);
        readDxfHeader(*c);
        EXPECT_EQ(c->text.codePageName(), t.name) << t.version;
        EXPECT_EQ(c->sectionKind, DxfSectionNone);
        EXPECT_EQ(dxfReadSectionName(c.get()), DxfSectionNone);
    }

    // A header without its ENDSEC leaves the next SECTION to be found.
    DxfHandle c = dxfOpenReadBuffer(DxfText().pair(0, "SECTION").pair(2, "HEADER").pair(9, "$DWGCODEPAGE")
                                        .pair(3, "ANSI_1250").pair(0, "SECTION").pair(2, "TABLES").str());
    ASSERT_EQ(dxfReadSectionName(c.get()), DxfSectionHeader);
    readDxfHeader(*c);
    EXPECT_EQ(c->text.codePageName(), "CP1250");
    // The header reader stopped at the SECTION record without using it up; had it done so, TABLES
    // would be lost.
    EXPECT_EQ(dxfReadSectionName(c.get()), DxfSectionTables);
}

// Both CLASSES and THUMBNAILIMAGE are reported as DxfSectionOther and skipped. The first has its
// ENDSEC and the second runs into the end of the file, which is what dxfEndedInsideSection tells
// apart.
TEST(DxfSections, SkippedSectionsAndCuts)
{
    DxfHandle c = dxfOpenReadBuffer(DxfText().pair(0, "SECTION").pair(2, "CLASSES").pair(0, "CLASS").pair(1, "X")
                                        .endSection().pair(0, "SECTION").pair(2, "THUMBNAILIMAGE").pair(90, "1")
                                        .str());
    ASSERT_EQ(dxfReadSectionName(c.get()), DxfSectionOther);
    dxfSkipSection(*c);
    EXPECT_EQ(c->sectionKind, DxfSectionNone);
    EXPECT_FALSE(dxfEndedInsideSection(*c));
    ASSERT_EQ(dxfReadSectionName(c.get()), DxfSectionOther);
    dxfSkipSection(*c);
    EXPECT_TRUE(dxfEndedInsideSection(*c));

    // A file that stops right after a SECTION record.
    DxfHandle d = dxfOpenReadBuffer("0\nSECTION\n");
    EXPECT_EQ(dxfReadSectionName(d.get()), DxfSectionNone);
    // DxfSectionNone is also the answer at a regular end, so a caller needs this second question
    // to notice a cut file.
    EXPECT_TRUE(dxfEndedInsideSection(*d));

    // Nothing after EOF is read.
    DxfHandle e = dxfOpenReadBuffer(DxfText().pair(0, "EOF").pair(0, "SECTION").pair(2, "ENTITIES").str());
    EXPECT_EQ(dxfReadSectionName(e.get()), DxfSectionNone);
    // The SECTION after the EOF record must not count as one that was begun and never closed.
    EXPECT_FALSE(dxfEndedInsideSection(*e));
}

TEST_F(DxfTables, DimensionStyleTakesEveryVariableItGives)
{
    DxfText text;
    text.beginTables().table("DIMSTYLE");
    // The 330 inside the braces of group 102 is a reactor's handle, not a value of the style, and
    // the whole group has to be passed over.
    text.pair(0, "DIMSTYLE").pair(105, "27").pair(102, "{ACAD_REACTORS").pair(330, "95").pair(102, "}");
    text.pair(330, "A").pair(100, "AcDbSymbolTableRecord").pair(100, "AcDbDimStyleTableRecord").pair(2, "ISO-25");
    text.pair(70, "0").pair(3, "mm").pair(40, "10.0").pair(41, "3.5").pair(47, "0.1").pair(48, "0.05");
    text.pair(71, "1").pair(75, "1").pair(78, "8").pair(140, "2.5").pair(141, "-2.5").pair(143, "0.03937007874016");
    text.pair(144, "2").pair(170, "1").pair(171, "3").pair(174, "1").pair(271, "4").pair(272, "3").pair(278, "44");
    text.pair(289, "3").pair(340, "11").pair(343, "1F").pair(1001, "ACAD_DSTYLE_DIMJAG").pair(1070, "388");
    text.endTable().endSection();
    DrawingData drawing;
    drawing.reset();
    readTables(text.str(), drawing, DxfTablesMode::Open);

    const DimStyle* iso = nullptr;
    // The reset drawing brings its own style, so the file's one is searched for by name and not
    // taken by position.
    for (const auto& [id, style] : drawing.dimStyles)
        if (style.name == L"ISO-25")
            iso = &style;
    ASSERT_NE(iso, nullptr);
    EXPECT_EQ(iso->overallScale, 10.0);
    EXPECT_EQ(iso->arrowSize, 3.5);
    EXPECT_EQ(iso->tolerancePlus, 0.1);
    EXPECT_EQ(iso->toleranceMinus, 0.05);
    EXPECT_TRUE(iso->tolerance);
    EXPECT_TRUE(iso->suppressExtLine1);
    // Group 76 is not in the entry, so the second extension line is drawn although the first is
    // suppressed by 75.
    EXPECT_FALSE(iso->suppressExtLine2);
    // The sign has to survive, as a negative DIMCEN means centre lines and not just a mark.
    EXPECT_EQ(iso->centreMark, -2.5);
    EXPECT_EQ(iso->alternateFactor, 0.03937007874016);
    EXPECT_EQ(iso->linearFactor, 2.0);
    EXPECT_TRUE(iso->alternateUnits);
    EXPECT_TRUE(iso->textInside);
    EXPECT_EQ(iso->decimals, 4);
    EXPECT_EQ(iso->toleranceDecimals, 3);
    // Group 278 gives the separator as a character code: 44 is the comma.
    EXPECT_EQ(iso->decimalSeparator, L',');
    // What the entry leaves out has the format's default.
    EXPECT_EQ(iso->extLineOffset, 0.0625);
    EXPECT_EQ(iso->textGap, 0.09);

    // The variables in the file's order, their text as read; no reactors,
    // handles or extended data.
    std::vector<int> codes;
    for (const DimStyleVariable& v : iso->fileVariables)
        codes.push_back(v.code);
    // The name (2) and the flags (70) are missing from the list as well, since they belong to the
    // record and are not variables.
    EXPECT_EQ(codes, (std::vector<int>{3, 40, 41, 47, 48, 71, 75, 78, 140, 141, 143, 144, 170, 171, 174, 271, 272,
                                       278, 289}));
    ASSERT_NE(iso->fileVariable(143), nullptr);
    // The text is kept beside the number so that all the digits of the file remain available,
    // whatever a number would be printed as.
    EXPECT_EQ(iso->fileVariable(143)->text, L"0.03937007874016");
    EXPECT_EQ(iso->fileVariable(3)->text, L"mm");
}

// Each row opens a file with a single "Standard" into a drawing that already has one, then checks
// the row's four values and the defaults common to all rows.
TEST_F(DxfTables, WhatADimensionStyleLeavesOutHasTheFormatsDefault)
{
    // Each row: the pairs after the name, then what the style holds. The
    // drawing starts with the program's "Standard", which the entry replaces.
    const struct {
        std::vector<std::pair<int, const char*>> pairs;
        // -1 stands for the program's own decimal rule. It comes back when the note under TARVEX
        // says -1 and group 271 still holds the 2 written with it; with 271 at 3, or the note
        // under another application's name, the number in 271 is taken.
        int decimals;
        int textColor;
        double arrowSize;
        int zeroSuppression;
    } rows[] = {
        {{}, 4, 0, 0.18, 0},
        {{{178, "256"}, {271, "2"}, {41, "2.5"}, {78, "8"}}, 2, 256, 2.5, 8},
        // What this program writes for its own decimal rule comes back as it.
        {{{271, "2"}, {1001, "TARVEX"}, {1000, "DIMDEC"}, {1070, "-1"}}, -1, 0, 0.18, 0},
        // The decimals changed by another program since are taken.
        {{{271, "3"}, {1001, "TARVEX"}, {1000, "DIMDEC"}, {1070, "-1"}}, 3, 0, 0.18, 0},
        {{{271, "2"}, {1001, "OTHER"}, {1000, "DIMDEC"}, {1070, "-1"}}, 2, 0, 0.18, 0},
    };
    for (const auto& row : rows) {
        DxfText text;
        text.beginTables().table("DIMSTYLE");
        text.pair(0, "DIMSTYLE").pair(105, "27").pair(330, "A").pair(100, "AcDbSymbolTableRecord");
        text.pair(100, "AcDbDimStyleTableRecord").pair(2, "Standard").pair(70, "0");
        // Collects the row's pairs as text such as "271=2 ", so a failure shows which row it
        // belongs to.
        std::string given;
        for (const auto& [code, value] : row.pairs) {
            text.pair(code, value);
            given += std::to_string(code) + "=" + value + " ";
        }
        text.endTable().endSection();
        DrawingData drawing;
        // The reset is essential here: without the program's own "Standard" in place, the test
        // could not show that its values do not leak into the file's style.
        drawing.reset();
        readTables(text.str(), drawing, DxfTablesMode::Open);
        // One style, not two: the file's entry has taken the place of the existing one.
        ASSERT_EQ(drawing.dimStyles.size(), 1u) << given;
        const DimStyle& style = drawing.dimStyles.begin()->second;
        EXPECT_EQ(style.decimals, row.decimals) << given;
        EXPECT_EQ(style.textColor, row.textColor) << given;
        EXPECT_EQ(style.arrowSize, row.arrowSize) << given;
        EXPECT_EQ(style.zeroSuppression, row.zeroSuppression) << given;
        // The rest as the format has it, whatever the program's "Standard" held.
        EXPECT_EQ(style.textHeight, 0.18) << given;
        EXPECT_EQ(style.extLineExtension, 0.18) << given;
        EXPECT_EQ(style.extLineOffset, 0.0625) << given;
        EXPECT_EQ(style.textGap, 0.09) << given;
        EXPECT_EQ(style.centreMark, 0.09) << given;
        EXPECT_EQ(style.toleranceDecimals, 4) << given;
        EXPECT_EQ(style.alternateFactor, 25.4) << given;
        EXPECT_EQ(style.alternateDecimals, 2) << given;
        EXPECT_EQ(style.textVerticalPosition, 0) << given;
        EXPECT_EQ(style.decimalSeparator, L'.') << given;
    }
}
