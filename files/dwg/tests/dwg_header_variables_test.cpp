// A DWG file's header variables reach a save as its DXF twin writes them:
// the values the header walk reads at their places, per release.

#include "tests/opened_drawing.h"
#include "dwg_test_support.h"

#include "dim_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One group code with its value kept as text, since only the expected value decides whether it is
// compared as a number.
struct Pair {
    int code;
    std::string value;
};

// The pairs of a variable in a saved DXF's header; found false when the
// header does not have it.
std::vector<Pair> headerVariable(const std::string& text, const std::string& name, bool& found,
                                 std::size_t* place = nullptr)
{
    // The text is split into lines first because a DXF file gives each pair as two lines, the code
    // and then the value. A carriage return is cut off, or no name would match in a file with CRLF
    // ends.
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    found = false;
    std::vector<Pair> pairs;
    // Steps over whole pairs, so i stands on a code line each time; a last code line without a
    // value is passed over. The first ENDSEC ends the search, which therefore covers only the
    // first section: the header has to be that one.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (std::atoi(lines[i].c_str()) == 0 && lines[i + 1] == "ENDSEC")
            break;
        if (std::atoi(lines[i].c_str()) != 9 || lines[i + 1] != name)
            continue;
        found = true;
        // The place is the index of the variable's code 9 line, so a larger one stands later in
        // the file. It is left untouched when the name is not found.
        if (place)
            *place = i;
        // A variable's values run up to the next code 9, which names another variable, or a code
        // 0, which ends the section. $PLIMMIN gives two pairs this way, 10 and 20.
        for (std::size_t j = i + 2; j + 1 < lines.size() && std::atoi(lines[j].c_str()) != 9 &&
                                    std::atoi(lines[j].c_str()) != 0;
             j += 2)
            pairs.push_back({std::atoi(lines[j].c_str()), lines[j + 1]});
        break;
    }
    return pairs;
}

std::string shown(const std::vector<Pair>& pairs)
{
    // For failure messages: the pairs of a limit read " 10=12 20=9".
    std::string out;
    for (const Pair& p : pairs)
        out += " " + std::to_string(p.code) + "=" + p.value;
    return out;
}

// Numbers compare as numbers, text as text.
bool sameValue(const std::string& got, const std::string& expected)
{
    char* end = nullptr;
    // The expected text counts as a number only if strtod uses all of it: "BoxBlank" stops at its
    // first letter and is compared as text. The empty string needs its own check, as it too leaves
    // the end pointer on the terminator.
    const double want = std::strtod(expected.c_str(), &end);
    if (expected.empty() || *end != '\0')
        return got == expected;
    const double have = std::strtod(got.c_str(), &end);
    // The tolerance grows with the expected value above 1 and stays at 1e-9 below it. For 273.05
    // it is about 2.7e-7, which leaves room for a different last digit.
    return std::fabs(have - want) <= 1e-9 * std::max(1.0, std::fabs(want));
}

struct Row {
    const char* file;
    const char* name;
    std::vector<Pair> pairs; // empty: the save writes the variable from its own
};

// The values the twins write; R13/R14 alone hold the drawing aids, R2004
// alone the display settings.
const std::vector<Row> kRows = {
    {"libredwg/example_r14.dwg", "$OSMODE", {{70, "37"}}},
    {"libredwg/example_r14.dwg", "$DRAGMODE", {{70, "2"}}},
    {"libredwg/example_r14.dwg", "$TEXTSIZE", {{40, "100"}}},
    {"libredwg/example_r14.dwg", "$DELOBJ", {{70, "1"}}},
    {"libredwg/example_r14.dwg", "$DIMFIT", {{70, "3"}}},
    {"libredwg/example_r14.dwg", "$DIMUNIT", {{70, "2"}}},
    {"libredwg/example_r14.dwg", "$COORDS", {{70, "1"}}},
    {"libredwg/example_r14.dwg", "$ATTREQ", {{70, "1"}}},
    {"libredwg/example_r14.dwg", "$HANDLING", {{70, "1"}}},
    {"libredwg/example_r14.dwg", "$MAXACTVP", {{70, "48"}}},
    {"libredwg/example_r14.dwg", "$PICKSTYLE", {{70, "1"}}},
    {"libredwg/example_r14.dwg", "$PLIMMIN", {{10, "-6.350006103515625"}, {20, "-6.349999904632568"}}},
    {"libredwg/example_r14.dwg", "$PLIMMAX", {{10, "273.0499877929688"}, {20, "209.5499939918518"}}},
    {"libredwg/r14/Leader.dwg", "$LIMMAX", {{10, "12"}, {20, "9"}}},
    {"libredwg/r14/Leader.dwg", "$TRACEWID", {{40, "0.05"}}},
    {"libredwg/r14/Leader.dwg", "$SKETCHINC", {{40, "0.1"}}},
    {"libredwg/r14/Leader.dwg", "$CMLSCALE", {{40, "1"}}},
    {"libredwg/r14/Leader.dwg", "$DIMALTF", {{40, "25.4"}}},
    {"libredwg/example_2000.dwg", "$TEXTSIZE", {{40, "100"}}},
    {"libredwg/example_2000.dwg", "$LWDISPLAY", {{290, "0"}}},
    {"libredwg/example_2000.dwg", "$MAXACTVP", {{70, "64"}}},
    {"libredwg/example_2000.dwg", "$OSMODE", {}},
    {"libredwg/example_2000.dwg", "$HANDLING", {}},
    {"libredwg/example_2000.dwg", "$SORTENTS", {}},
    {"libredwg/example_2004.dwg", "$SORTENTS", {{280, "127"}}},
    {"libredwg/example_2004.dwg", "$INDEXCTL", {{280, "0"}}},
    {"libredwg/example_2004.dwg", "$HIDETEXT", {{280, "1"}}},
    {"libredwg/example_2004.dwg", "$DIMASSOC", {{280, "2"}}},
    {"libredwg/example_2004.dwg", "$HALOGAP", {{280, "0"}}},
    {"libredwg/example_2004.dwg", "$OBSCOLOR", {{70, "257"}}},
    {"libredwg/example_2004.dwg", "$OBSLTYPE", {{280, "0"}}},
    {"libredwg/example_2004.dwg", "$INTERSECTIONCOLOR", {{70, "257"}}},
    {"libredwg/example_2004.dwg", "$INTERSECTIONDISPLAY", {{280, "0"}}},
    {"libredwg/example_2004.dwg", "$PROJECTNAME", {{1, ""}}},
    {"libredwg/example_2004.dwg", "$PLIMMAX", {{10, "273.0499877929688"}, {20, "209.5499939918518"}}},
    // The current colour, point size and arrow: R14 names the arrow (in
    // capitals, as it holds names), later
    // releases point at its block (_BoxBlank), whose name a DXF file gives
    // without the underscore. An R2004 true colour has no index of the
    // file's own and is left out here.
    {"csharp-dwg-lib/sample_AC1014.dwg", "$CECOLOR", {{62, "193"}}},
    {"csharp-dwg-lib/sample_AC1014.dwg", "$PDSIZE", {{40, "0.1"}}},
    {"csharp-dwg-lib/sample_AC1014.dwg", "$DIMBLK", {{1, "BOXBLANK"}}},
    {"csharp-dwg-lib/sample_AC1015.dwg", "$CECOLOR", {{62, "193"}}},
    {"csharp-dwg-lib/sample_AC1015.dwg", "$PDSIZE", {{40, "0.1"}}},
    {"csharp-dwg-lib/sample_AC1015.dwg", "$DIMBLK", {{1, "BoxBlank"}}},
    {"csharp-dwg-lib/sample_AC1015.dwg", "$DIMBLK1", {{1, ""}}},
    {"csharp-dwg-lib/sample_AC1018.dwg", "$PDSIZE", {{40, "0.1"}}},
    {"csharp-dwg-lib/sample_AC1018.dwg", "$DIMBLK", {{1, "BoxBlank"}}},
};

TEST(DwgHeaderVariables, ASaveWritesTheValuesTheTwinHolds)
{
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    // Many rows share a file, so each file is opened and saved once and the text of its save is
    // kept under the file's name.
    std::map<std::string, std::string> saves;
    for (const Row& row : kRows) {
        // One absent file skips the rest of the table, after the rows before it have been checked.
        if (!fs::exists(testdata(row.file)))
            GTEST_SKIP() << "no test data";
        if (!saves.count(row.file)) {
            startSessionLineTypes();
            OpenedDrawing opened(testdata(row.file));
            ASSERT_TRUE(opened.opened) << row.file;
            // The number of saves so far names the file, so the saves do not overwrite one
            // another: saved0.dxf, saved1.dxf and so on.
            const fs::path saved = env.file("saved" + std::to_string(saves.size()) + ".dxf");
            ASSERT_TRUE(opened.save(saved)) << row.file;
            saves[row.file] = savedText(saved);
        }
        bool found = false;
        const std::vector<Pair> got = headerVariable(saves[row.file], row.name, found);
        const std::string where = std::string(row.file) + " " + row.name + ":" + shown(got);
        // A row without pairs asks that the saved header does not hold the variable, as with
        // $OSMODE of example_2000.dwg.
        if (row.pairs.empty()) {
            EXPECT_FALSE(found) << where;
            continue;
        }
        // A variable that is not found gives no pairs and fails here, before the loop indexes both
        // lists.
        ASSERT_EQ(got.size(), row.pairs.size()) << where;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, row.pairs[i].code) << where;
            EXPECT_TRUE(sameValue(got[i].value, row.pairs[i].value)) << where;
        }
    }
}

TEST(DwgHeaderVariables, ThoseASaveDoesNotWriteItselfFollowInTheOrderOfADxfHeader)
{
    const fs::path path = testdata("libredwg/example_r14.dwg");
    if (!fs::exists(path))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    startSessionLineTypes();
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    ASSERT_TRUE(opened.save(env.file("saved.dxf")));
    const std::string text = savedText(env.file("saved.dxf"));
    // Zero serves as the start because a file opens with its SECTION pair, so a variable never
    // stands at line index 0. Each name must then stand after the one before it in the list, which
    // makes the order of the list the thing tested.
    std::size_t last = 0;
    for (const char* name : {"$DRAGMODE", "$OSMODE", "$DELOBJ", "$DIMFIT", "$DIMUNIT", "$COORDS", "$ATTREQ",
                             "$HANDLING", "$PICKSTYLE"}) {
        bool found = false;
        std::size_t place = 0;
        headerVariable(text, name, found, &place);
        ASSERT_TRUE(found) << name;
        EXPECT_GT(place, last) << name;
        last = place;
    }
}

// The header's dimension variables stand as read while the current style
// does, and follow the style once it changes.
TEST(DwgHeaderVariables, DimensionVariablesFollowTheCurrentStyleOnceItChanges)
{
    const fs::path path = testdata("libredwg/r14/Leader.dwg");
    if (!fs::exists(path))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    startSessionLineTypes();
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    const auto current = opened.drawing.dimStyles.find(opened.drawing.currentDimStyle);
    ASSERT_NE(current, opened.drawing.dimStyles.end());
    // The change is made after the reading and before the save, so the scale the header was read
    // with no longer fits the current style. The save has to write the style's 3.
    current->second.overallScale = 3.0;
    ASSERT_TRUE(opened.save(env.file("saved.dxf")));
    bool found = false;
    const std::vector<Pair> scale = headerVariable(savedText(env.file("saved.dxf")), "$DIMSCALE", found);
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_TRUE(sameValue(scale[0].value, "3")) << shown(scale);
}

} // namespace
