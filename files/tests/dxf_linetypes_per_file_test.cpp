// Drawings opened one after another in one process share the linetype list;
// a file still draws and saves with its own patterns, and its save holds
// none of another file's linetypes.

#include "drawing_data.h"
#include "dxf_open.h"
#include "dxf_tables.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "linetype_table.h"
#include "line.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks how linetypes read from a file join the list the whole process shares, first by calling
// mergeLineTypeEntry on local lists, then by opening and saving whole drawings. The helpers build
// both sides of a merge, a list entry and an entry as read, with a pattern length that is the sum
// of the dashes without their signs, so 0.5 and -0.25 give 0.75. The tests on whole drawings fill
// masterLineTypes and publish it before they open anything, and read the saved file back with
// ezdxf.
LineType named(const wchar_t* name, std::vector<double> dashes = {})
{
    LineType type;
    type.name = name;
    for (double d : dashes)
        type.patternLength += d < 0 ? -d : d;
    type.dashes = std::move(dashes);
    return type;
}

std::vector<LineType> freshList()
{
    return {named(L"ByLayer"), named(L"ByBlock"), named(L"Continuous"), named(L"DASHED", {0.5, -0.25})};
}

DxfLineTypeEntry entry(const wchar_t* name, std::vector<double> dashes)
{
    DxfLineTypeEntry e;
    e.name = name;
    // The count and the length are taken while dashes still holds its values; the move below comes
    // last for that reason.
    e.dashCount = static_cast<int32_t>(dashes.size());
    for (double d : dashes)
        e.patternLength += d < 0 ? -d : d;
    e.dashes = std::move(dashes);
    return e;
}

// One LTYPE table and a LINE on each of its linetypes.
std::string drawingWith(const std::vector<std::pair<std::string, std::vector<double>>>& types)
{
    // The text is put together by hand, so the counts in it must agree with what follows: group 70
    // with the number of linetypes, and group 73 of each with the number of its dashes.
    std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n" + std::to_string(types.size()) + "\n";
    for (const auto& [name, dashes] : types) {
        double length = 0;
        for (double d : dashes)
            length += d < 0 ? -d : d;
        text += "0\nLTYPE\n2\n" + name + "\n70\n0\n3\n" + name + "\n72\n65\n73\n" + std::to_string(dashes.size()) +
                "\n40\n" + std::to_string(length) + "\n";
        // Each dash is followed by a group 74 of 0, which marks it as plain, without a text or
        // shape.
        for (double d : dashes)
            text += "49\n" + std::to_string(d) + "\n74\n0\n";
    }
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const auto& [name, dashes] : types)
        text += "0\nLINE\n8\n0\n6\n" + name + "\n10\n0\n20\n0\n11\n1\n21\n1\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

} // namespace

TEST(DxfLineTypesPerFile, AFilesPatternIsAddedWhereTheNameMeansAnotherOne)
{
    struct Case {
        const char* name;
        DxfLineTypeEntry read;
        std::size_t size;      // of the list afterwards
        // A pattern without dashes counts as 0.0 here, so that value stands for a continuous
        // entry.
        double lastDashOfName; // first dash of the last entry of that name
    };
    // The list starts with 4 entries, so 5 means the entry was added and 4 that it was not. DASHED
    // with 2.0, -1.0 is added behind the known one, while CONTINUOUS with dashes adds nothing and
    // the list's own entry stays without dashes.
    const Case cases[] = {
        {"a new name", entry(L"CENTER", {1.0, -0.5}), 5, 1.0},
        {"the known pattern, name in other case", entry(L"dashed", {0.5, -0.25}), 4, 0.5},
        {"another pattern of a known name", entry(L"DASHED", {2.0, -1.0}), 5, 2.0},
        {"a fixed name with dashes", entry(L"CONTINUOUS", {1.0, -1.0}), 4, 0.0},
        {"an empty pattern of a known name", entry(L"DASHED", {}), 5, 0.0},
    };
    SavedLineTypes saved;
    for (const Case& c : cases) {
        std::vector<LineType> list = freshList();
        mergeLineTypeEntry(list, c.read);
        EXPECT_EQ(list.size(), c.size) << c.name;
        const LineType* last = nullptr;
        // Finds the last entry of the name whatever its case. The sizes are compared first because
        // std::equal reads as many characters of the second name as the first one has.
        for (const LineType& type : list)
            if (type.name.size() == c.read.name.size() &&
                std::equal(type.name.begin(), type.name.end(), c.read.name.begin(),
                           [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); }))
                last = &type;
        ASSERT_NE(last, nullptr) << c.name;
        EXPECT_EQ(last->dashes.empty() ? 0.0 : last->dashes.front(), c.lastDashOfName) << c.name;
    }

    // The same pattern as an earlier entry, but not the last of its name,
    // is this file's again.
    std::vector<LineType> list = freshList();
    mergeLineTypeEntry(list, entry(L"DASHED", {2.0, -1.0}));
    // The first merge made 2.0, -1.0 the last DASHED. The old pattern still stands at its earlier
    // place, but a match there is not enough, so it is added once more and the list grows from 5
    // to 6.
    mergeLineTypeEntry(list, entry(L"DASHED", {0.5, -0.25}));
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.back().dashes, std::vector<double>({0.5, -0.25}));
}

TEST(DxfLineTypesPerFile, TheSecondFileSavesItsOwnPatternsAndNoneOfTheFirsts)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes saved;
    masterLineTypes() = {named(L"ByLayer"), named(L"ByBlock"), named(L"Continuous")};
    publishLineTypes();
    ScopedTempDir dir;
    const std::string first = dir.file("first.dxf");
    const std::string second = dir.file("second.dxf");
    // DASHED is in both files with different patterns and FENCE in the first alone, so the save of
    // the second can go wrong in two ways: with the other DASHED or with a FENCE it never had.
    std::ofstream(first) << drawingWith({{"DASHED", {0.5, -0.25}}, {"FENCE", {1.0, -0.5, 0.0, -0.5}}});
    std::ofstream(second) << drawingWith({{"DASHED", {2.0, -1.0}}});

    // The first drawing stays open while the second is read and saved, so the shared list has had
    // the patterns of both put to it by then.
    OpenedDrawing a(first);
    ASSERT_TRUE(a.opened);
    OpenedDrawing b(second);
    ASSERT_TRUE(b.opened);
    const std::string output = dir.file("second-saved.dxf");
    ASSERT_TRUE(b.save(output));

    const std::string script = dir.file("show.py");
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "for lt in doc.linetypes:\n"
                             "    if lt.dxf.name.upper() not in ('BYLAYER', 'BYBLOCK', 'CONTINUOUS'):\n"
                             "        print(lt.dxf.name, [t.value for t in lt.pattern_tags.tags if t.code == 49])\n"
                             "print([e.dxf.linetype for e in doc.modelspace()])\n";
    // The script leaves out the three fixed linetypes, so one line for DASHED and one for the
    // entities is all that may appear.
    const std::vector<std::string> expected = {"DASHED [2.0, -1.0]", "['DASHED']"};
    EXPECT_EQ(runPythonLines("'" + script + "' '" + output + "'"), expected);

    // The first drawing's lines keep the pattern they were read with.
    const auto* line = dynamic_cast<const mmLine*>(a.drawing.model.entities.front().get());
    ASSERT_NE(line, nullptr);
    // Looked up after the second file was read: the reference held by the line must still lead to
    // its own pattern, though a later entry now has the same name.
    const LineType* type = lineTypeAt(line->lineType);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->dashes, std::vector<double>({0.5, -0.25}));
}

namespace {

LineType supportType(const wchar_t* name, std::vector<double> dashes)
{
    LineType type = named(name, std::move(dashes));
    // Marks the dashes as inches whatever the drawing's units, which is what the metric tests
    // below depend on.
    type.inInches = true;
    return type;
}

// A drawing of the given $MEASUREMENT with one LINE on CENTER, which its
// LTYPE table does not define.
std::string measuredDrawing(int measurement)
{
    // The LINE names CENTER through group 6 and nothing in the text gives it dashes, so the saved
    // pattern has to come from the shared list.
    return "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n" + std::to_string(measurement) +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n6\nCENTER\n10\n0\n20\n0\n11\n100\n21\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

} // namespace

TEST(DxfLineTypesPerFile, SupportLinetypesMatchAFilesOnlyInTheDrawingsUnits)
{
    struct Case {
        const char* name;
        bool metric;
        DxfLineTypeEntry read;
        std::size_t size; // of the list afterwards
    };
    // An inch is 25.4 mm, so 1.25 and 0.25 in the list correspond to 31.75 and 6.35 in a metric
    // drawing. Entries that agree after this conversion match and leave 4 in the list; the same
    // numbers read in the wrong units are another pattern and make it 5.
    const Case cases[] = {
        {"inches in an inch drawing", false, entry(L"CENTER", {1.25, -0.25, 0.25, -0.25}), 4},
        {"millimetres in a metric drawing", true, entry(L"CENTER", {31.75, -6.35, 6.35, -6.35}), 4},
        {"inches in a metric drawing", true, entry(L"CENTER", {1.25, -0.25, 0.25, -0.25}), 5},
        {"millimetres in an inch drawing", false, entry(L"CENTER", {31.75, -6.35, 6.35, -6.35}), 5},
    };
    for (const Case& c : cases) {
        std::vector<LineType> list = {named(L"ByLayer"), named(L"ByBlock"), named(L"Continuous"),
                                      supportType(L"CENTER", {1.25, -0.25, 0.25, -0.25})};
        mergeLineTypeEntry(list, c.read, c.metric);
        EXPECT_EQ(list.size(), c.size) << c.name;
        // On a match the last entry still begins with 1.25, in the metric case too: the conversion
        // serves the comparison and the list keeps its inches.
        EXPECT_EQ(list.back().dashes.front(), c.size == 5 ? c.read.dashes.front() : 1.25) << c.name;
    }
}

TEST(DxfLineTypesPerFile, AMetricDrawingSavesSupportLinetypesInMillimetres)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes saved;
    masterLineTypes() = {named(L"ByLayer"), named(L"ByBlock"), named(L"Continuous"),
                         supportType(L"CENTER", {1.25, -0.25, 0.25, -0.25})};
    publishLineTypes();
    // The values are rounded to six places, so the tiny error of a multiplication by 25.4 does not
    // show in the printed text.
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "lt = doc.linetypes.get('CENTER')\n"
                               "print([round(t.value, 6) for t in lt.pattern_tags.tags if t.code == 49])\n";
    struct Case {
        int measurement;
        std::string pattern;
    };
    // The list is filled once, before both cases. The metric save runs first, so the inch case
    // would also notice if that save had left millimetres behind in the list.
    for (const Case& c : {Case{1, "[31.75, -6.35, 6.35, -6.35]"}, Case{0, "[1.25, -0.25, 0.25, -0.25]"}}) {
        ScopedTempDir dir;
        const std::string input = dir.file("in.dxf");
        std::ofstream(input) << measuredDrawing(c.measurement);
        OpenedDrawing opened(input);
        ASSERT_TRUE(opened.opened);
        const std::string output = dir.file("out.dxf");
        ASSERT_TRUE(opened.save(output));
        std::ofstream(dir.file("show.py")) << script;
        EXPECT_EQ(runPythonLines("'" + dir.file("show.py") + "' '" + output + "'"),
                  std::vector<std::string>{c.pattern})
            << c.measurement;
    }
}
