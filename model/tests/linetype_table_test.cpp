/*
 * Exercises the linetype table from reading a support file to the records handed out for drawing.
 * Loading fills a master list, publishing copies it into the table that lookups read, and the
 * combo box calls go to a fake frame that records them. Later cases check how units, drawing
 * scale, entity scale and zoom change or suppress a record when it is looked up. Master list,
 * table, units, scale and frame services are shared by the whole process, so the fixture empties
 * both lists around each test, and a change to the master shows only after it is published again.
 */
#include "linetype_table.h"

#include "frame_services.h"
#include "hatch.h"
#include "hatch_pattern.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Records what the model asks of the main window.
class FakeFrame : public FrameServices {
public:
    // Handed back by resetLineTypeComboFont; false plays the part of a missing main window, which
    // makes loadLineTypes stop before it touches either list.
    bool mainWindowBound = true;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> items;
    std::vector<int> selections;
    // Tells a refill from a first fill: loading adds its items without emptying the combo, while
    // fillLineTypeCombo empties it first.
    int removeAllCalls = 0;

    void messageBox(const std::wstring& text) override { messages.push_back(text); }
    bool resetLineTypeComboFont() override { return mainWindowBound; }
    void removeAllLineTypeItems() override
    {
        ++removeAllCalls;
        // Keeps items equal to what the combo would show now, whereas selections and messages keep
        // growing over the whole test.
        items.clear();
    }
    void addLineTypeItem(const std::wstring& name) override { items.push_back(name); }
    void selectLineTypeItem(int index) override { selections.push_back(index); }
};

// The fields of a record that the plain file tests compare. patternLength is the sum of the
// absolute dash values, so {0.5, -0.25} goes with 0.75.
struct Expected {
    std::wstring name;
    std::wstring description;
    std::vector<double> dashes;
    double patternLength;
};

// Holds the frame that the model points to during a test. The pointer is set in SetUp and dropped
// in TearDown, before the frame itself is destroyed.
class LineTypeTable : public ::testing::Test {
protected:
    FakeFrame frame;

    void SetUp() override
    {
        setFrameServices(&frame);
        // Clearing the master alone would leave the previous records in the table; publishing the
        // empty master empties that as well.
        masterLineTypes().clear();
        publishLineTypes();
    }

    void TearDown() override
    {
        // Units are process-wide, so a test that switched to metric would otherwise enlarge the
        // patterns of the next one by 25.4.
        setLineTypeDrawingUnits(false);
        setFrameServices(nullptr);
        masterLineTypes().clear();
        publishLineTypes();
    }

    // The records after the three fixed ones.
    static std::vector<LineType> fileRecords()
    {
        const std::vector<LineType>& table = lineTypeTable();
        // The size check keeps begin() + 3 inside the vector when nothing was loaded. The result
        // is a copy, so it stays valid when the table is published again.
        return table.size() > 3 ? std::vector<LineType>(table.begin() + 3, table.end()) : std::vector<LineType>();
    }

    static void expectRecords(const std::vector<Expected>& expected)
    {
        const std::vector<LineType> records = fileRecords();
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep the loop
        // from indexing past the end of expected.
        ASSERT_EQ(records.size(), expected.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records[i].name, expected[i].name);
            EXPECT_EQ(records[i].description, expected[i].description);
            EXPECT_EQ(records[i].dashes, expected[i].dashes);
            EXPECT_DOUBLE_EQ(records[i].patternLength, expected[i].patternLength);
        }
    }

    void loadText(const std::string& content)
    {
        ScopedTempDir dir;
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the load below. Binary mode keeps "\r\n" and "\n" exactly as the case wrote them.
        std::ofstream(dir.file("tarv.lin"), std::ios::binary) << content;
        loadLineTypes(dir.path());
    }
};

// Holds for a table with or without file records: the first three have no dashes and length 0, and
// Continuous alone has a description.
void expectFixedRecords(const std::vector<LineType>& table)
{
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(table[0].name, L"ByLayer");
    EXPECT_EQ(table[0].description, L"");
    EXPECT_EQ(table[1].name, L"ByBlock");
    EXPECT_EQ(table[1].description, L"");
    EXPECT_EQ(table[2].name, L"Continuous");
    EXPECT_EQ(table[2].description, L"Solid line");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(table[i].dashes.empty());
        EXPECT_EQ(table[i].patternLength, 0.0);
    }
}

TEST_F(LineTypeTable, ReadsAFileAfterTheFixedRecordsAndFillsTheCombo)
{
    loadText("*DASHED,Dashed\nA,.5,-.25\n");
    expectFixedRecords(lineTypeTable());
    expectRecords({{L"DASHED", L"Dashed", {0.5, -0.25}, 0.75}});
    // The combo lists the names in table order, so a combo index is also a table index; the
    // selected item 0 is ByLayer.
    EXPECT_EQ(frame.items, (std::vector<std::wstring>{L"ByLayer", L"ByBlock", L"Continuous", L"DASHED"}));
    EXPECT_EQ(frame.selections, std::vector<int>{0});
    EXPECT_TRUE(frame.messages.empty());
    // Loading publishes by itself, so both lists have the same size without a call to
    // publishLineTypes.
    EXPECT_EQ(masterLineTypes().size(), lineTypeTable().size());
}

TEST_F(LineTypeTable, MissingFileLeavesTheFixedRecords)
{
    ScopedTempDir empty;
    // A folder without the file is no error: no message appears, and the combo still gets the
    // three fixed names.
    loadLineTypes(empty.path());
    ASSERT_EQ(lineTypeTable().size(), 3u);
    expectFixedRecords(lineTypeTable());
    EXPECT_EQ(frame.items.size(), 3u);
    EXPECT_EQ(frame.selections, std::vector<int>{0});
    EXPECT_TRUE(frame.messages.empty());
}

TEST_F(LineTypeTable, ReadErrorIsReportedAndTheTableStillPublished)
{
    ScopedTempDir dir;
    // A folder in place of the file opens but cannot be read.
    std::filesystem::create_directory(dir.file("tarv.lin"));
    loadLineTypes(dir.path());
    // The whole vector is compared, so a second message for the same failure would fail the test
    // too.
    EXPECT_EQ(frame.messages, std::vector<std::wstring>{L"ERROR: An unspecified error occurred."});
    ASSERT_EQ(lineTypeTable().size(), 3u);
    EXPECT_EQ(frame.items.size(), 3u);
}

TEST_F(LineTypeTable, NothingHappensWithoutAMainWindow)
{
    frame.mainWindowBound = false;
    // This folder holds a good file, as the shipped file test shows, so the empty lists below come
    // from the missing window and not from the input.
    loadLineTypes(TARVEX_SOURCE_SUPPORT_DIR);
    // Not even the fixed records are added, which sets this case apart from a missing file.
    EXPECT_TRUE(masterLineTypes().empty());
    EXPECT_TRUE(lineTypeTable().empty());
    EXPECT_TRUE(frame.items.empty());
    EXPECT_TRUE(frame.selections.empty());

    // The default services bind no main window either.
    setFrameServices(nullptr);
    loadLineTypes(TARVEX_SOURCE_SUPPORT_DIR);
    EXPECT_TRUE(lineTypeTable().empty());
}

TEST_F(LineTypeTable, FollowsTheFileGrammar)
{
    loadLineTypes(TARVEX_TEST_DATA_DIR "/grammar");
    // The match is exact in number and order, so a line of the grammar file that yields no record
    // must leave no trace here. Lengths add absolute values: TEXTS gives 0.5 + 1 + 2 = 3.5, its
    // zeros adding nothing.
    expectRecords({
        {L"DASHED", L"Dashed", {0.5, -0.25}, 0.75},
        {L"LOWER", L"lower-case pattern letter", {1, -1}, 2},
        // "A," is one dot: a pattern of length 0, drawn continuous.
        {L"DOTONLY", L"a single dot", {0}, 0},
        {L"SOLO", L"", {1}, 1},
        {L"SPACED", L"Name and description split at the space", {2, -1}, 3},
        // A header in place of a pattern line is read again, upper-cased.
        {L"SECOND", L"READ AGAIN IN UPPER CASE", {1, -1, 0, -1}, 3},
        // Leading number or 0; never a NaN or an infinity.
        {L"TEXTS", L"values that are not numbers", {0.5, 0, -1, 2, 0, 0, 0}, 3.5},
    });
    EXPECT_TRUE(frame.messages.empty());
}

TEST_F(LineTypeTable, GeneratedFiles)
{
    std::string manyValues = "*MANY,150 values\nA";
    // Writes the values 1 to 150. Only the first 100 are kept, and their sum 100 * 101 / 2 = 5050
    // is the expected length, so the cut values must not count towards it either.
    for (int i = 1; i <= 150; ++i)
        manyValues += "," + std::to_string(i);
    std::vector<double> first100(100);
    std::iota(first100.begin(), first100.end(), 1.0);

    // Both texts exceed their limits: 300 characters are cut to 255 for the name and 120 to 79 for
    // the description, and the pattern line after them is still read.
    const std::string longName(300, 'N');
    const std::string longDescription(120, 'd');

    struct Case {
        const char* label;
        std::string content;
        std::vector<Expected> expected;
    };
    // Beyond the limits, the cases check that a carriage return ends up in neither text nor
    // number, that UTF-8 becomes wide characters, and that a last line without a line end still
    // counts.
    const std::vector<Case> cases = {
        {"CRLF line ends", "*CRLF,Windows ends\r\nA,1,-.5\r\n", {{L"CRLF", L"Windows ends", {1, -0.5}, 1.5}}},
        {"at most 100 values", manyValues + "\n", {{L"MANY", L"150 values", first100, 5050}}},
        {"long texts are cut", "*" + longName + "," + longDescription + "\nA,1\n",
         {{std::wstring(255, L'N'), std::wstring(79, L'd'), {1}, 1}}},
        {"UTF-8 texts", "*MAẞ,Straße – gestrichelt\nA,1,-1\n", {{L"MAẞ", L"Straße – gestrichelt", {1, -1}, 2}}},
        {"no line end after the pattern", "*END,last\nA,3,-1", {{L"END", L"last", {3, -1}, 4}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty master, so the records of the case before cannot be
        // counted in this one.
        masterLineTypes().clear();
        loadText(c.content);
        expectFixedRecords(lineTypeTable());
        expectRecords(c.expected);
    }
}

// A complex definition keeps its texts for drawing; a shape, whose shape file
// cannot be read, is left out. Neither becomes a dot of the pattern.
TEST_F(LineTypeTable, ComplexDefinitionsKeepTheirTextsAndLeaveShapesOut)
{
    struct Case {
        const char* name;
        std::string pattern;
        std::vector<double> dashes;
        std::vector<LineTypeElement> elements;
    };
    // Builds an expected element. dash is the index of the entry the text follows: in
    // "A,.5,-.2,[...]" the text comes after -.2, which is entry 1. flags is 2 for a relative or
    // absent rotation and 3 where the pattern gives A=.
    const auto text = [](std::size_t dash, std::int16_t flags, const wchar_t* string, const wchar_t* style,
                         double scale, double rotation, double x, double y) {
        LineTypeElement e;
        e.dash = dash;
        e.flags = flags;
        e.text = string;
        e.styleName = style;
        e.scale = scale;
        e.rotation = rotation;
        e.offsetX = x;
        e.offsetY = y;
        return e;
    };
    // The cases fix the parsing rules: a comma inside the quotes belongs to the text, the style
    // name is upper-cased, and a missing S= gives scale 1. A text before the first dash has no
    // entry to follow and is dropped, while an unclosed bracket still yields its text.
    const Case cases[] = {
        {"gas", "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25",
         {0.5, -0.2, -0.25},
         {text(1, 2, L"GAS", L"STANDARD", 0.1, 0.0, -0.1, -0.05)}},
        {"lower case, an absolute turn and blanks", "a,.5, -.2, [\"hw, \" , standard, s=.2, a=45, x=.1],-.2",
         {0.5, -0.2, -0.2},
         {text(1, 3, L"hw, ", L"STANDARD", 0.2, 45.0, 0.1, 0.0)}},
        {"a shape", "A,.25,-.1,[CIRC1,ltypeshp.shx,X=-.1,S=.1],-.1,1", {0.25, -0.1, -0.1, 1.0}, {}},
        {"before any dash", "A,[\"X\",STANDARD],.5,-.5", {0.5, -0.5}, {}},
        {"not closed", "A,.5,-.5,[\"X\",STANDARD", {0.5, -0.5}, {text(1, 2, L"X", L"STANDARD", 1.0, 0.0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        masterLineTypes().clear();
        loadText("*COMPLEX,Complex\n" + c.pattern + "\n");
        const std::vector<LineType> records = fileRecords();
        ASSERT_EQ(records.size(), 1u);
        // Four numbers around a shape must stay four entries; a bracket read as numbers would add
        // zeros, which are dots.
        EXPECT_EQ(records[0].dashes, c.dashes);
        EXPECT_EQ(records[0].elements, c.elements);
    }

    // A metric drawing takes the texts' sizes and offsets in millimetres too.
    masterLineTypes().clear();
    loadText("*GAS,Gas\nA,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25\n");
    // Switched after loading: the lookup below takes up the new units without the file being read
    // again.
    setLineTypeDrawingUnits(true);
    const LineType* metric = lineTypeAt(3);
    ASSERT_NE(metric, nullptr);
    ASSERT_EQ(metric->elements.size(), 1u);
    // 0.1 * 25.4 = 2.54, and the y offset below is -0.05 * 25.4 = -1.27.
    EXPECT_DOUBLE_EQ(metric->elements[0].scale, 2.54);
    EXPECT_DOUBLE_EQ(metric->elements[0].offsetX, -2.54);
    EXPECT_DOUBLE_EQ(metric->elements[0].offsetY, -1.27);
}

TEST_F(LineTypeTable, SafeLookupStaysInsideTheTable)
{
    loadText("*DASHED,Dashed\nA,.5,-.25\n");
    ASSERT_EQ(lineTypeTable().size(), 4u);
    ASSERT_NE(lineTypeAt(3), nullptr);
    EXPECT_EQ(lineTypeAt(3)->name, L"DASHED");
    // In inches and at scale 1 the lookup returns the table's own record rather than a converted
    // one, hence the comparison of addresses.
    EXPECT_EQ(lineTypeAt(0), &lineTypeTable()[0]);
    // Four records make 0 to 3 the valid indices, so 4 is the first one outside; a negative index
    // also gives null instead of reading before the table.
    EXPECT_EQ(lineTypeAt(4), nullptr);
    EXPECT_EQ(lineTypeAt(-1), nullptr);

    // A table replaced by a shorter one no longer holds index 3.
    masterLineTypes().resize(3);
    publishLineTypes();
    EXPECT_EQ(lineTypeAt(3), nullptr);
    EXPECT_NE(lineTypeAt(2), nullptr);
}

TEST_F(LineTypeTable, PublishingCopiesTheMaster)
{
    loadText("*DASHED,Dashed\nA,.5,-.25\n");
    // The drawing reader appends a file's linetype; the table sees it only
    // once it is published again.
    masterLineTypes().push_back({L"FROMFILE", L"From a drawing", {2, -1}, 3});
    EXPECT_EQ(lineTypeTable().size(), 4u);
    // Checks that the dashes are copied as well: the master's DASHED grows to three entries, and
    // the published one keeps two.
    masterLineTypes()[3].dashes.push_back(7);
    EXPECT_EQ(lineTypeTable()[3].dashes.size(), 2u);

    // Refilling the combo publishes the master first, so FROMFILE reaches the table without a
    // separate call.
    fillLineTypeCombo();
    ASSERT_EQ(lineTypeTable().size(), 5u);
    EXPECT_EQ(lineTypeTable()[4].name, L"FROMFILE");
    EXPECT_EQ(frame.removeAllCalls, 1);
    EXPECT_EQ(frame.items,
              (std::vector<std::wstring>{L"ByLayer", L"ByBlock", L"Continuous", L"DASHED", L"FROMFILE"}));
    // One selection comes from the load and one from the refill; both go back to item 0.
    EXPECT_EQ(frame.selections, (std::vector<int>{0, 0}));
}

TEST_F(LineTypeTable, ShippedSupportFileHoldsTheCommonLinetypes)
{
    loadLineTypes(TARVEX_SOURCE_SUPPORT_DIR);
    EXPECT_TRUE(frame.messages.empty());
    const std::vector<LineType> records = fileRecords();
    std::vector<std::wstring> names;
    for (const LineType& type : records)
        names.push_back(type.name);
    const std::vector<std::wstring> expected = {
        L"BORDER",  L"BORDER2",  L"BORDERX2",  L"CENTER",  L"CENTER2",  L"CENTERX2",
        L"DASHDOT", L"DASHDOT2", L"DASHDOTX2", L"DASHED",  L"DASHED2",  L"DASHEDX2",
        L"DIVIDE",  L"DIVIDE2",  L"DIVIDEX2",  L"DOT",     L"DOT2",     L"DOTX2",
        L"HIDDEN",  L"HIDDEN2",  L"HIDDENX2",  L"PHANTOM", L"PHANTOM2", L"PHANTOMX2",
    };
    // Must be an ASSERT, because the loop below steps by three and reads i + 1 and i + 2. The 24
    // names in this order make eight complete families.
    ASSERT_EQ(names, expected);

    // Each family: the "2" variant is half the base, the "X2" variant twice.
    for (std::size_t i = 0; i < records.size(); i += 3) {
        const LineType& base = records[i];
        // Narrowing each wide character is enough here, since the names just compared are plain
        // ASCII.
        SCOPED_TRACE(std::string(base.name.begin(), base.name.end()));
        EXPECT_FALSE(base.description.empty());
        EXPECT_GT(base.patternLength, 0.0);
        // The small negative bound lets a dot, whose value is 0, come first and refuses a gap.
        EXPECT_GT(base.dashes.front(), -1e-12); // a drawn entry first
        ASSERT_EQ(records[i + 1].dashes.size(), base.dashes.size());
        ASSERT_EQ(records[i + 2].dashes.size(), base.dashes.size());
        for (std::size_t k = 0; k < base.dashes.size(); ++k) {
            EXPECT_DOUBLE_EQ(records[i + 1].dashes[k], base.dashes[k] / 2);
            EXPECT_DOUBLE_EQ(records[i + 2].dashes[k], base.dashes[k] * 2);
        }
    }
    // Index 9 is the base of the fourth family, after BORDER, CENTER and DASHDOT with their
    // variants, hence DASHED.
    const LineType& dashed = records[9];
    EXPECT_EQ(dashed.dashes, (std::vector<double>{0.5, -0.25}));
    EXPECT_DOUBLE_EQ(dashed.patternLength, 0.75);
}

TEST_F(LineTypeTable, ReadsOutsideLinetypeFiles)
{
    const std::filesystem::path folder = std::filesystem::path(TARVEX_TESTDATA_DIR) / "qcad" / "support";
    const char* files[] = {"qcad.lin", "qcadiso.lin"};
    for (const char* name : files) {
        // Both files are looked for before either is loaded, so the test runs in full or is
        // skipped.
        if (!std::filesystem::exists(folder / name))
            GTEST_SKIP() << "outside test data not present";
    }
    for (const char* name : files) {
        SCOPED_TRACE(name);
        ScopedTempDir dir;
        // The loader takes a folder and reads tarv.lin in it, so each outside file is copied under
        // that name.
        std::filesystem::copy_file(folder / name, dir.file("tarv.lin"));
        masterLineTypes().clear();
        loadLineTypes(dir.path());
        EXPECT_TRUE(frame.messages.empty());
        const std::vector<LineType> records = fileRecords();
        // A lower bound rather than a list of names; it fails if the reader gives up early in the
        // file.
        EXPECT_GT(records.size(), 10u);
        for (const LineType& type : records) {
            ASSERT_FALSE(type.dashes.empty());
            ASSERT_LE(type.dashes.size(), 100u);
            ASSERT_LE(type.name.size(), LineType::maxNameLength);
            ASSERT_LE(type.description.size(), LineType::maxDescriptionLength);
            // Recomputes the length from the stored dashes, so a value dropped or replaced during
            // reading must not remain in patternLength.
            double sum = 0;
            for (double d : type.dashes) {
                ASSERT_TRUE(std::isfinite(d));
                sum += std::fabs(d);
            }
            EXPECT_DOUBLE_EQ(type.patternLength, sum);
        }
    }
}

} // namespace

// The support files hold inches: a metric drawing draws their linetypes and
// hatches with their patterns 25.4 times as large; what a drawing file
// defined itself stays as it is.
TEST_F(LineTypeTable, MetricDrawingsTakeTheSupportPatternsInMillimetres)
{
    loadLineTypes(TARVEX_SOURCE_SUPPORT_DIR);
    LineType fromFile;
    fromFile.name = L"FENCE";
    fromFile.dashes = {2.0, -1.0};
    fromFile.patternLength = 3.0;
    // Added after the load and published again, the way a linetype defined by a drawing gets into
    // the table.
    masterLineTypes().push_back(fromFile);
    publishLineTypes();
    // The master is copied in order, so the record just appended is the last one.
    const int fileIndex = static_cast<int>(lineTypeTable().size()) - 1;
    int center = -1;
    for (std::size_t i = 0; i < lineTypeTable().size(); ++i)
        if (lineTypeTable()[i].name == L"CENTER")
            center = static_cast<int>(i);
    ASSERT_GE(center, 0);

    HatchPatternTable patterns;
    ASSERT_TRUE(patterns.startLoading(TARVEX_SOURCE_SUPPORT_DIR));
    // startLoading only begins the work; patterns() may be read only after this wait.
    patterns.waitUntilLoaded();
    // Points into the table held by patterns, which therefore has to outlive every use of it
    // below.
    const HatchPattern* ansi31 = nullptr;
    for (const HatchPattern& p : patterns.patterns())
        if (p.name == L"ANSI31")
            ansi31 = &p;
    ASSERT_NE(ansi31, nullptr);

    struct Case {
        bool metric;
        double centerPeriod;
        double ansi31Spacing;
    };
    // The metric figures are the inch figures times 25.4: 2.0 becomes 50.8 and 0.125 becomes
    // 3.175.
    for (const Case& c : {Case{false, 2.0, 0.125}, Case{true, 50.8, 3.175}}) {
        SCOPED_TRACE(c.metric ? "metric" : "inches");
        setLineTypeDrawingUnits(c.metric);
        EXPECT_NEAR(lineTypeAt(center)->patternLength, c.centerPeriod, 1e-9);
        // The first dash of CENTER is 1.25 of its period of 2.0, so in a metric drawing it is 50.8
        // * 1.25 / 2 = 31.75.
        EXPECT_NEAR(lineTypeAt(center)->dashes.front(), c.centerPeriod * 1.25 / 2.0, 1e-9);
        EXPECT_EQ(lineTypeAt(fileIndex)->dashes, fromFile.dashes);
        // The distance between two lines of the hatch the command makes at scale 1.
        const HatchPattern drawn = hatchFormPattern(hatchPatternInDrawingUnits(*ansi31, c.metric), 0.0, 1.0);
        ASSERT_EQ(drawn.lines.size(), 1u);
        EXPECT_NEAR(std::hypot(drawn.lines[0].offsetX, drawn.lines[0].offsetY), c.ansi31Spacing, 1e-9);
        // The change of units goes into the line geometry; the scale recorded with the hatch stays
        // the 1.0 that was asked for.
        EXPECT_EQ(drawn.scale, 1.0);
    }
}

// A pattern is dashed only where its repeat spans a few pixels: finer, it
// would fall between the pixels, so it is drawn solid instead. A pattern of
// no valid length comes back for its caller to refuse.
TEST_F(LineTypeTable, APatternTooFineForThePixelsDrawsSolid)
{
    // Written by hand so that BROKEN can carry a negative length, whereas a length read from a
    // file is a sum of absolute values.
    masterLineTypes() = {LineType{L"ByLayer", L"", {}, 0.0}, LineType{L"ByBlock", L"", {}, 0.0},
                         LineType{L"Continuous", L"Solid line", {}, 0.0},
                         LineType{L"DASHED", L"", {0.5, -0.25}, 0.75}, LineType{L"BROKEN", L"", {1.0}, -1.0}};
    publishLineTypes();
    // The limit is a repeat of 3 pixels: 0.75 * 4.0 = 3.0 is still dashed, 0.75 * 3.9 = 2.925 is
    // solid. Continuous and indices outside the table give null at any zoom, while BROKEN comes
    // back even at 0.001.
    const struct {
        int index;
        double zoom; // pixels per drawing unit
        bool dashed;
    } rows[] = {
        {3, 10.0, true},  {3, 4.0, true},  {3, 3.9, false}, {3, 0.05, false}, {2, 100.0, false},
        {99, 100.0, false}, {-1, 100.0, false}, {4, 0.001, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dashedLineTypeAt(row.index, row.zoom) != nullptr, row.dashed) << row.index << " at " << row.zoom;
}

// A pattern is laid out at the drawing's linetype scale times the entity's
// own: its dashes, its length and its texts grow together, and whether it
// is too fine for the pixels is judged at that length.
TEST_F(LineTypeTable, PatternsTakeTheDrawingScaleTimesTheEntityScale)
{
    LineType dashed{L"DASHED", L"", {0.5, -0.25}, 0.75};
    LineTypeElement text;
    text.dash = 0;
    text.flags = 2;
    text.scale = 0.1;
    text.offsetX = 0.2;
    dashed.elements = {text};
    masterLineTypes() = {LineType{L"ByLayer", L"", {}, 0.0}, LineType{L"ByBlock", L"", {}, 0.0},
                         LineType{L"Continuous", L"Solid line", {}, 0.0}, dashed};
    publishLineTypes();
    // The expected length is 0.75 * drawing scale * entity scale, and that length times zoom is
    // the repeat in pixels. For 100 and 0.01 the scales cancel to 0.75, which at zoom 0.08 is 0.06
    // pixels and so solid; for 0.01 at zoom 1000 it is 0.0075 * 1000 = 7.5 pixels and dashed.
    const struct {
        double drawingScale;
        double entityScale;
        double zoom;
        double patternLength; // 0: drawn solid
    } rows[] = {
        {1.0, 1.0, 10.0, 0.75},
        {100.0, 1.0, 0.08, 75.0},      // a repeat of 6 pixels
        {100.0, 0.01, 0.08, 0.0},      // the entity's scale takes it back below a pixel
        {0.01, 1.0, 1000.0, 0.0075},   // a small circle zoomed in close
        {0.01, 1.0, 10.0, 0.0},        // and at zoom extents
        {1000.0, 2.0, 0.01, 1500.0},
        {0.0, 1.0, 10.0, 0.75},        // no valid drawing scale counts as 1
        {-5.0, 1.0, 10.0, 0.75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.drawingScale) + " x " + std::to_string(row.entityScale));
        // Applies to all later lookups until it is set again, so each row sets its own value
        // first.
        setLineTypeScale(row.drawingScale);
        const LineType* type = dashedLineTypeAt(3, row.zoom, row.entityScale);
        if (row.patternLength == 0.0) {
            EXPECT_EQ(type, nullptr);
            continue;
        }
        ASSERT_NE(type, nullptr);
        EXPECT_NEAR(type->patternLength, row.patternLength, 1e-12);
        // The total scale taken back from the expected length: 75 / 0.75 = 100 asks for dashes of
        // 50 and -25, a text scale of 10 and an offset of 20.
        const double factor = row.patternLength / 0.75;
        EXPECT_NEAR(type->dashes[0], 0.5 * factor, 1e-12);
        EXPECT_NEAR(type->dashes[1], -0.25 * factor, 1e-12);
        ASSERT_EQ(type->elements.size(), 1u);
        EXPECT_NEAR(type->elements[0].scale, 0.1 * factor, 1e-12);
        EXPECT_NEAR(type->elements[0].offsetX, 0.2 * factor, 1e-12);
        // The same scale gives the same record again.
        EXPECT_EQ(lineTypeAt(3, row.entityScale), type);
    }
    // TearDown resets the units but not this scale, so it is put back here. At a total scale of 1
    // the lookup returns the table's own record again.
    setLineTypeScale(1.0);
    EXPECT_EQ(lineTypeAt(3, 1.0), &lineTypeTable()[3]);
}
