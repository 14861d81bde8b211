/*
 * Checks the TABLES section of a DXF file record by record, together with the rounding of
 * lineweights to standard values. The fixture swaps in a small linetype table shared by the whole
 * program, and builds one writer context over a drawing and a memory output when it is first asked
 * for. A test therefore changes the drawing first, then calls writeTables, and only then looks at
 * the pairs and at the names the context gives for layer, linetype and style ids.
 */
#include "dxf_lineweight.h"
#include "dxf_memory_output.h"
#include "dxf_write_blocks.h"
#include "dxf_write_header.h"
#include "dxf_write_tables.h"
#include "dxf_written_pairs.h"
#include "line.h"
#include "linetype_table.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A drawing and a writer context over memory; the linetype table is put back
// afterwards.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLineTypes = masterLineTypes();
        // The position in this list is the number that layers and lines store: 3 is DASHED, 4
        // CENTER, 5 the second spelling and 6 the nameless one. The last value of an entry is the
        // pattern length, the sum of its dashes and gaps without sign, so CENTER has 10 + 2 + 2 +
        // 2 = 16.
        masterLineTypes() = {{L"ByLayer", L"", {}, 0.0},
                             {L"ByBlock", L"", {}, 0.0},
                             {L"Continuous", L"Solid line", {}, 0.0},
                             {L"DASHED", L"Dashed __ __", {5.0, -2.5}, 7.5},
                             {L"CENTER", L"Center ____ _ ____", {10.0, -2.0, 2.0, -2.0}, 16.0},
                             {L"dashed", L"Another spelling", {1.0, -1.0}, 2.0},
                             {L"", L"No name", {1.0, -1.0}, 2.0}};
        publishLineTypes();
        drawing.reset();
    }
    void TearDown() override
    {
        // The table outlives the test, so without this later tests in the same program would run
        // with the seven entries above. Each change of it is followed by publishLineTypes, here as
        // in SetUp.
        masterLineTypes() = savedLineTypes;
        publishLineTypes();
    }

    // Layouts and blocks are prepared once, on the first call, so what they depend on in the
    // drawing has to be in place before it. Later calls return the same context, with the names
    // and handles settled during writing.
    DxfWriteContext& context()
    {
        if (!ctx) {
            ctx = std::make_unique<DxfWriteContext>(output.context, drawing, nullptr);
            dxfPrepareLayouts(*ctx);
            dxfPrepareBlocks(*ctx);
        }
        return *ctx;
    }
    // Finishes the output before splitting it, so it belongs after the last write of a test.
    std::vector<WrittenPair> written()
    {
        output.finish();
        return splitWrittenPairs(output.bytes());
    }
    std::vector<WrittenPair> writeTables()
    {
        writeDxfTablesSection(context());
        return written();
    }
    // The linetype is stored unchecked, which lets a test pass numbers that the table does not
    // hold.
    void addLine(int lineType)
    {
        auto line = makePooledEntity<mmLine>();
        line->id = drawing.model.nextEntityId();
        line->lineTypeSetting = lineType;
        line->addPoint({0.0, 0.0, 0.0});
        line->addPoint({1.0, 1.0, 0.0});
        AddEntity(drawing.model, line);
    }

    std::vector<LineType> savedLineTypes;
    DrawingData drawing;
    DxfMemoryOutput output;
    // Declared last and so destroyed first, because it is built over the output and the drawing
    // above.
    std::unique_ptr<DxfWriteContext> ctx;
};

std::vector<std::string> recordNames(const std::vector<WrittenPair>& pairs, const char* type)
{
    std::vector<std::string> names;
    // The search resumes one pair after the last hit, as starting at the hit would find it again
    // without end. Names come back in file order, so comparing them checks the order too.
    for (long at = findPair(pairs, 0, type); at >= 0; at = findPair(pairs, 0, type, static_cast<std::size_t>(at) + 1))
        names.push_back(valueOf(recordAt(pairs, at), 2));
    return names;
}

TEST_F(TablesTest, TableFramingRefusesWhatTheFileCannotHold)
{
    DxfFileContext& file = output.context;
    EXPECT_FALSE(dxfBeginTable(&file, DxfTableLayer)) << "outside TABLES";
    ASSERT_TRUE(dxfBeginSection(&file, DxfSectionTables));
    EXPECT_FALSE(dxfEndTable(&file)) << "no table open";
    EXPECT_FALSE(dxfBeginTable(&file, 2)) << "no such table";
    ASSERT_TRUE(dxfBeginTable(&file, DxfTableLayer));
    EXPECT_FALSE(dxfBeginTable(&file, DxfTableLType)) << "another table open";
    ASSERT_TRUE(dxfEndTable(&file));
    EXPECT_FALSE(dxfBeginTable(&file, DxfTableLayer)) << "LAYER written already";
    // LTYPE is accepted after LAYER: the framing refuses a repeated table but does not enforce the
    // order that TablesInOrder expects.
    EXPECT_TRUE(dxfBeginTable(&file, DxfTableLType));
    EXPECT_TRUE(dxfEndTable(&file));
    EXPECT_TRUE(dxfEndSection(&file));
    EXPECT_FALSE(dxfBeginTable(nullptr, DxfTableLayer));

    // None of the refused calls has left a pair behind.
    const std::vector<WrittenPair> expected = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"},
                                               {0, "ENDTAB"},  {0, "TABLE"},  {2, "LTYPE"}, {0, "ENDTAB"},
                                               {0, "ENDSEC"}};
    EXPECT_EQ(written(), expected);
}

TEST_F(TablesTest, LayerZeroOfANewDrawing)
{
    DxfLayerValues values;
    values.name = L"0";
    values.colorIndex = 7;
    values.lineTypeName = L"Continuous";
    values.lineWeight = dxfLayerLineweight(10);
    values.plot = true;
    EXPECT_TRUE(writeDxfLayer(context(), values));
    // Layer 0 has the fixed handle 10 and owns the dictionary 13C, which the OBJECTS section
    // writes under that same handle. The lineweight 10 is not a standard value and becomes 9, the
    // nearest one.
    const std::vector<WrittenPair> expected = {
        {0, "LAYER"},  {5, "10"},  {102, "{ACAD_XDICTIONARY"},    {360, "13C"}, {102, "}"},
        {330, "2"},    {100, "AcDbSymbolTableRecord"},            {100, "AcDbLayerTableRecord"},
        {2, "0"},      {70, "0"},  {62, "7"},  {6, "Continuous"}, {290, "1"},   {370, "9"},
        {390, "F"}};
    EXPECT_EQ(written(), expected);
    EXPECT_EQ(context().handleCounter, dxfFirstFreeHandle) << "layer 0 takes no handle from the counter";
}

TEST_F(TablesTest, LayerValuesAsWritten)
{
    drawing.layers.clear();
    struct Case {
        const wchar_t* name;
        int colorIndex;
        int lineWidth;
        bool plot;
        const char* colour62;
        const char* weight370;
        const char* plot290;
    };
    // The weights fit 30 hundredths of a millimetre for each step above width 1: 2 gives 30, 3
    // gives 60, 5 gives 120, and 25 would give 720 but stops at 211. Widths 1 and 0 give -3, the
    // default. The colours 300, -7 and 256 all become 255; a negative 62 would mark the layer as
    // switched off. DefPoints is written as not plotting although its flag is set.
    const Case cases[] = {
        {L"0", 7, 1, true, "7", "-3", "1"}, // the default lineweight of a new layer
        {L"0-walls", 300, 25, true, "255", "211", "1"},  // beyond the widest lineweight
        {L"01", -7, 0, true, "255", "-3", "1"},
        {L"DefPoints", 256, 5, true, "255", "120", "0"},
        {L"defpoints_not", 5, 3, false, "5", "60", "0"},
        {L"A layer name far longer than thirty-one characters", 1, 2, true, "1", "30", "1"},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        Layer layer = Layer::makeDefault(id, c.name);
        layer.colorIndex = c.colorIndex;
        layer.lineWidth = c.lineWidth;
        layer.flag = c.plot;
        drawing.layers.emplace(id++, layer);
    }
    const std::vector<WrittenPair> pairs = writeTables();
    std::vector<std::string> handles;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "layer " << i);
        // Copies each wide character into a single byte, which works only because these names are
        // plain ASCII.
        const std::string name(c.name, c.name + std::wcslen(c.name));
        const auto record = findRecord(pairs, "LAYER", name);
        ASSERT_EQ(valueOf(record, 0), "LAYER");
        EXPECT_EQ(valueOf(record, 62), c.colour62);
        EXPECT_EQ(valueOf(record, 370), c.weight370);
        EXPECT_EQ(valueOf(record, 290), c.plot290);
        EXPECT_EQ(valueOf(record, 360), i == 0 ? "13C" : "") << "only layer 0 owns the dictionary";
        handles.push_back(valueOf(record, 5));
        EXPECT_EQ(context().layerName(static_cast<int32_t>(i)), std::wstring(c.name));
    }
    // The names 0-walls and 01 begin like layer 0 but get handles of their own, so the fixed
    // handle goes by the whole name.
    EXPECT_EQ(handles[0], "10");
    EXPECT_NE(handles[1], "10");
    EXPECT_NE(handles[2], "10");
    EXPECT_NE(handles[1], handles[2]);
}

TEST_F(TablesTest, LayerNamesAreUniqueAndLayerZeroAlwaysThere)
{
    drawing.layers.clear();
    drawing.layers.emplace(3, Layer::makeDefault(3, L"Walls"));
    drawing.layers.emplace(4, Layer::makeDefault(4, L"WALLS"));
    drawing.layers.emplace(5, Layer::makeDefault(5, L""));
    const std::vector<WrittenPair> pairs = writeTables();

    const std::vector<std::string> names = recordNames(pairs, "LAYER");
    // Names are compared without regard to case, so WALLS after Walls gets a suffix, and an empty
    // name becomes an underscore. The drawing has no layer 0 here, so the writer puts one in
    // front.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "Walls", "WALLS_2", "_"}));
    EXPECT_EQ(valueOf(recordAt(pairs, findPair(pairs, 0, "LAYER")), 5), "10");
    EXPECT_EQ(context().layerName(4), L"WALLS_2");
    EXPECT_EQ(context().layerName(99), L"0") << "an unknown layer id names layer 0";
}

TEST_F(TablesTest, LineTypeTableHoldsEveryLineTypeNamed)
{
    drawing.layers.at(0).lineType = 4; // CENTER
    addLine(3);                         // DASHED
    addLine(5);                         // "dashed": the same name to a reader
    addLine(6);                         // no name: cannot be written
    addLine(42);                        // outside the table
    const std::vector<WrittenPair> pairs = writeTables();

    // CENTER is present only because layer 0 names it. Number 5 adds no record, since its name
    // differs from DASHED only in case, and 6 and 42 have no name to write.
    EXPECT_EQ(recordNames(pairs, "LTYPE"),
              (std::vector<std::string>{"ByBlock", "ByLayer", "Continuous", "DASHED", "CENTER"}));
    const auto dashed = findRecord(pairs, "LTYPE", "DASHED");
    // The five pairs skipped below come before the record's name. The assertion keeps the iterator
    // from running past the end when the record was not found.
    ASSERT_GT(dashed.size(), 5u);
    const std::vector<WrittenPair> body(dashed.begin() + 5, dashed.end());
    const std::vector<WrittenPair> expected = {{2, "DASHED"},   {70, "0"},       {3, "Dashed __ __"}, {72, "65"},
                                               {73, "2"},       {40, "7.5"}, {49, "5.0"},  {74, "0"},
                                               {49, "-2.5"}, {74, "0"}};
    EXPECT_EQ(body, expected);
    // The three fixed linetypes are written earlier yet take nothing from the counter, so DASHED
    // gets its first handle.
    EXPECT_EQ(valueOf(dashed, 5), "37b") << "the first handle of the counter";

    EXPECT_EQ(context().lineTypeName(0), L"ByLayer");
    EXPECT_EQ(context().lineTypeName(5), L"DASHED");
    EXPECT_EQ(context().lineTypeName(6), L"");
    EXPECT_EQ(context().lineTypeName(42), L"");
    EXPECT_EQ(valueOf(findRecord(pairs, "LAYER", "0"), 6), "CENTER");
}

TEST_F(TablesTest, OnlyContinuousLinesGiveTheThreeFixedLineTypes)
{
    addLine(LineTypeContinuous);
    addLine(LineTypeByLayer);
    const std::vector<WrittenPair> pairs = writeTables();
    // DASHED and CENTER are in the table but nothing in the drawing names them, so they get no
    // record.
    EXPECT_EQ(recordNames(pairs, "LTYPE"), (std::vector<std::string>{"ByBlock", "ByLayer", "Continuous"}));
}

TEST_F(TablesTest, DimensionStyleRecord)
{
    DimStyle style = DimStyle::makeStandard(1);
    style.name = L"ISO";
    style.extLineColor = 3;
    style.dimLineExtension = 1.5;
    drawing.dimStyles.emplace(1, style);
    drawing.currentDimStyle = 1;
    const std::vector<WrittenPair> pairs = writeTables();

    EXPECT_EQ(recordNames(pairs, "DIMSTYLE"), (std::vector<std::string>{"Standard", "ISO"}));
    const auto record = findRecord(pairs, "DIMSTYLE", "ISO");
    // Codes 177 and 46 carry the two fields set above, while 41 and 178 show values left as
    // makeStandard gave them.
    EXPECT_EQ(valueOf(record, 177), "3");
    EXPECT_EQ(valueOf(record, 46), "1.5");
    EXPECT_EQ(valueOf(record, 41), "2.5");
    EXPECT_EQ(valueOf(record, 178), "256");
    EXPECT_EQ(valueOf(record, 340), "11");
    EXPECT_EQ(context().currentDimStyleName, L"ISO");
    EXPECT_EQ(*context().dimStyleName(0), L"Standard");
    // An unknown id gives a null pointer, so a caller has to check before it dereferences the name
    // as the line above does for a known id.
    EXPECT_EQ(context().dimStyleName(7), nullptr);
    const auto standard = recordAt(pairs, findPair(pairs, 0, "DIMSTYLE"));
    // A DIMSTYLE record keeps its handle under code 105, not under 5 as other table records do.
    EXPECT_EQ(valueOf(standard, 105), "37c")
        << "layer 0 has its fixed handle and the program's own application record the first, so the style the next";
}

TEST_F(TablesTest, CurrentDimensionStyleIsOneTheFileHolds)
{
    drawing.currentDimStyle = 9; // no such style
    // The current style name is settled while the tables are written, so it is read only
    // afterwards.
    writeTables();
    EXPECT_EQ(context().currentDimStyleName, L"Standard");

    // This drawing was never reset and holds no styles or layers, so the writer itself has to
    // supply Standard and layer 0. It needs an output of its own because the fixture's has already
    // been written and finished.
    DrawingData empty;
    DxfMemoryOutput out;
    DxfWriteContext emptyCtx(out.context, empty, nullptr);
    dxfPrepareLayouts(emptyCtx);
    writeDxfTablesSection(emptyCtx);
    out.finish();
    const auto pairs = splitWrittenPairs(out.bytes());
    EXPECT_EQ(recordNames(pairs, "DIMSTYLE"), std::vector<std::string>{"Standard"});
    EXPECT_EQ(emptyCtx.currentDimStyleName, L"Standard");
    EXPECT_EQ(recordNames(pairs, "LAYER"), std::vector<std::string>{"0"});
}

TEST_F(TablesTest, DimensionStyleOnlyInsideItsTable)
{
    const DimStyle style = DimStyle::makeStandard(0);
    EXPECT_FALSE(addDxfDimStyle(context(), style, style.name));
    ASSERT_TRUE(dxfBeginSection(&output.context, DxfSectionTables));
    ASSERT_TRUE(dxfBeginTable(&output.context, DxfTableLayer));
    EXPECT_FALSE(addDxfDimStyle(context(), style, style.name));
    // A refused style must not use up a handle either.
    EXPECT_EQ(context().handleCounter, dxfFirstFreeHandle);
}

TEST_F(TablesTest, TablesInOrder)
{
    const std::vector<WrittenPair> pairs = writeTables();
    std::vector<std::string> tables;
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i] == WrittenPair{0, "TABLE"})
            tables.push_back(pairs[i + 1].value);
    }
    // LTYPE comes before LAYER, whose records refer to linetypes by name.
    EXPECT_EQ(tables, (std::vector<std::string>{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID",
                                                "DIMSTYLE", "BLOCK_RECORD"}));
    EXPECT_EQ(countPairs(pairs, 0, "TABLE"), countPairs(pairs, 0, "ENDTAB"));
    EXPECT_EQ(pairs.back(), (WrittenPair{0, "ENDSEC"}));
}

TEST(DxfLineweight, NearestStandardValue)
{
    struct Case {
        int value;
        int entity;
        int layer;
    };
    // A layer has nothing to inherit from, so -1 and -2, by layer and by block, become the default
    // -3 there. Other values go to the nearest standard weight, and a tie goes to the lower one:
    // 11 lies midway between 9 and 13 and gives 9, 103 gives 100, and 179 gives 158 while 180
    // gives 200.
    const Case cases[] = {
        {-1, -1, -3}, {-2, -2, -3}, {-3, -3, -3}, {-7, -3, -3}, {0, 0, 0},     {10, 9, 9},
        {11, 9, 9},   {12, 13, 13}, {14, 13, 13}, {25, 25, 25}, {250, 211, 211}, {1000, 211, 211},
        {103, 100, 100}, {104, 106, 106}, {179, 158, 158}, {180, 200, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dxfLineweight(c.value), c.entity) << c.value;
        EXPECT_EQ(dxfLayerLineweight(c.value), c.layer) << c.value;
    }
}

} // namespace

TEST_F(TablesTest, DimensionStyleWritesBackTheVariablesAsRead)
{
    DimStyle style = DimStyle::makeStandard(1);
    style.name = L"ISO-25";
    // Each entry holds a group code, the text as it stood in the file, and its numeric value. The
    // text is kept so that an unchanged variable can be written back exactly.
    style.takeFileVariables({{3, L"mm", 0.0},
                             {41, L"3.5", 3.5},
                             {143, L"0.03937007874016", 0.03937007874016},
                             {278, L"44", 44.0},
                             {289, L"3", 3.0},
                             {43, L"4", 4.0},
                             {140, L"2.5", 2.5}});
    style.fromFile = true;
    // Code 140 was read as 2.5, so the field no longer agrees with the stored text and the field
    // has to win.
    style.textHeight = 5.0; // changed since it was read
    drawing.dimStyles.emplace(1, style);
    const std::vector<WrittenPair> pairs = writeTables();
    const auto record = findRecord(pairs, "DIMSTYLE", "ISO-25");

    const struct {
        int code;
        const char* text;
    } rows[] = {
        {3, "mm"},                  // a variable the program keeps no field of
        {289, "3"},
        {143, "0.03937007874016"},  // as read, not in six decimals
        {41, "3.5"},
        {278, "44"},
        {43, "4"},                  // the file's, not the program's 3.75
        {140, "5.0"},               // changed: the field
        {40, "1.0"},
    };
    // Code 40 is not among the variables read, so it comes from the style's field in the writer's
    // own number format, as 1.0.
    for (const auto& row : rows)
        EXPECT_EQ(valueOf(record, row.code), row.text) << row.code;
    // The file's value and the program's own could each produce a 43; the record may hold just
    // one.
    EXPECT_EQ(std::count_if(record.begin(), record.end(), [](const WrittenPair& p) { return p.code == 43; }), 1);

    // The program's own "Standard" writes the separator it draws with.
    const auto standard = findRecord(pairs, "DIMSTYLE", "Standard");
    // The value is a character code: 46 is a point, while the 44 in the style read above is a
    // comma.
    EXPECT_EQ(valueOf(standard, 278), "46");
    EXPECT_EQ(valueOf(standard, 141), "0.0");
    EXPECT_EQ(valueOf(standard, 271), "2") << "two decimals or none, written as the two other programs read";
}
