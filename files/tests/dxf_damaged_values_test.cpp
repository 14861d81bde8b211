/*
 * Takes a drawing with one entity of each kind, spoils a single number or count at a time, and
 * checks that opening it drops and names that entity alone. The text is held as alternating code
 * and value lines, so one value can be swapped by index before the file is written. Each spoilt
 * file is opened and saved again, and the saves gather in lists that share an index. One ezdxf run
 * at the end audits them together and counts their entities against the clean drawing's counts, so
 * the clean save has to come first.
 */
#include "dxf_open.h"

#include "drawing_data.h"
#include "dxf_context.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// One entity of each kind the reader builds, with a block for the INSERT
// and an image definition for the IMAGE.
const char* const kDrawing = R"(0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
Mark
70
0
10
0.0
20
0.0
30
0.0
0
LINE
8
0
10
0.0
20
0.0
11
1.0
21
1.0
0
ENDBLK
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
0
10
0.0
20
0.0
11
10.0
21
0.0
0
CIRCLE
8
0
10
5.0
20
5.0
40
2.0
0
ARC
8
0
10
5.0
20
5.0
40
3.0
50
0.0
51
90.0
0
ELLIPSE
8
0
10
0.0
20
0.0
11
4.0
21
0.0
40
0.5
41
0.0
42
6.283185307179586
0
LWPOLYLINE
8
0
90
3
70
0
10
0.0
20
0.0
10
5.0
20
0.0
10
5.0
20
5.0
0
POLYLINE
8
0
66
1
70
0
0
VERTEX
8
0
10
0.0
20
2.0
0
VERTEX
8
0
10
4.0
20
2.0
0
SEQEND
0
SPLINE
8
0
70
8
71
3
72
8
73
4
74
0
40
0.0
40
0.0
40
0.0
40
0.0
40
1.0
40
1.0
40
1.0
40
1.0
10
0.0
20
0.0
30
0.0
10
1.0
20
1.0
30
0.0
10
2.0
20
-1.0
30
0.0
10
3.0
20
0.0
30
0.0
0
HATCH
8
0
10
0.0
20
0.0
30
0.0
2
ANSI31
70
0
71
0
91
1
92
2
72
0
73
1
93
4
10
0.0
20
0.0
10
10.0
20
0.0
10
10.0
20
10.0
10
0.0
20
10.0
97
0
75
0
76
1
52
0.0
41
1.0
77
0
78
1
53
45.0
43
0.0
44
0.0
45
-2.245064
46
2.245064
79
0
98
0
0
TEXT
8
0
10
1.0
20
1.0
40
2.5
1
Plan
0
MTEXT
8
0
10
1.0
20
8.0
40
2.5
1
Notes\Pabout it
0
INSERT
8
0
2
Mark
10
20.0
20
20.0
41
1.0
42
1.0
50
0.0
0
DIMENSION
8
0
2
*D1
10
0.0
20
-5.0
11
5.0
21
-5.0
70
32
13
0.0
23
0.0
14
10.0
24
0.0
0
SOLID
8
0
10
30.0
20
0.0
11
32.0
21
0.0
12
30.0
22
2.0
13
32.0
23
2.0
0
IMAGE
8
0
10
40.0
20
0.0
11
0.1
21
0.0
12
0.0
22
0.1
13
100.0
23
50.0
340
A0
0
ENDSEC
0
SECTION
2
OBJECTS
0
IMAGEDEF
5
A0
1
site.png
10
100.0
20
50.0
0
ENDSEC
0
EOF
)";

// Codes land at even indices and their values at odd ones, which valueLine relies on when it steps
// by two. The newline after EOF adds no empty last line, as getline yields nothing after it.
Lines linesOf(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value line of the first pair with this code in the first record of
// that name in ENTITIES (after its group 0, before the next one; a
// POLYLINE's vertices count as its own).
std::size_t valueLine(const Lines& lines, const std::string& record, const std::string& code)
{
    std::size_t at = 0;
    // ENTITIES is found first because the block in BLOCKS holds a LINE of its own, which a search
    // from the top would reach.
    while (at + 1 < lines.size() && !(lines[at] == "2" && lines[at + 1] == "ENTITIES"))
        at += 2;
    while (at + 1 < lines.size() && !(lines[at] == "0" && lines[at + 1] == record))
        at += 2;
    // Stepping past the record's own group 0 lets the next group 0 end the search. The POLYLINE
    // has no group 10 itself, so a search for 10 runs on into its first VERTEX.
    for (at += 2; at + 1 < lines.size(); at += 2) {
        if (lines[at] == "0" && lines[at + 1] != "VERTEX")
            break;
        if (lines[at] == code)
            return at + 1;
    }
    // The failure is recorded without ending the test. A found value never has index 0, since
    // values sit at odd indices.
    ADD_FAILURE() << record << " has no group " << code;
    return 0;
}

void writeLines(const fs::path& path, const Lines& lines)
{
    // Binary mode keeps a bare newline at each line end on Windows too. The stream closes on
    // return, so the file is complete before it is read.
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out << line << '\n';
}

std::string list(const SkippedKinds& kinds)
{
    return QString::fromStdWString(kinds.list()).toStdString();
}

// Per file: "errors N" of ezdxf's audit, then "KIND count" per entity kind of
// model space, then "==".
const char* const kAuditScript = R"(import sys, collections, ezdxf
for name in sys.argv[1:]:
    doc = ezdxf.readfile(name)
    auditor = doc.audit()
    print("errors", len(auditor.errors))
    for kind, n in sorted(collections.Counter(e.dxftype() for e in doc.modelspace()).items()):
        print(kind, n)
    print("==")
)";

// One change to the clean drawing: {"CIRCLE", "40", "nan"} turns the circle's radius of 2.0 into
// nan and leaves all other lines as they were.
struct Damage {
    const char* record;
    const char* code;
    const char* value;
};

} // namespace

TEST(DamagedValues, ABrokenCountOrNumberCostsItsEntityOnlyAndIsNamed)
{
    // The record name is later taken off ezdxf's counts, so it must be the name ezdxf gives that
    // kind too. 1e999 and 1e400 are well formed but pass a double's limit of about 1.8e308, while
    // -1e300 fits and is wrong only as a radius.
    const Damage damages[] = {
        {"LINE", "10", "nan"},
        {"LINE", "21", "1e999"},
        {"CIRCLE", "40", "-1e300"},
        {"CIRCLE", "40", "nan"},
        {"CIRCLE", "10", "-inf"},
        {"ARC", "50", "nan"},
        {"ARC", "40", "-1.0"},
        {"ELLIPSE", "40", "nan"},
        {"ELLIPSE", "11", "inf"},
        {"LWPOLYLINE", "20", "nan"},
        {"POLYLINE", "10", "NaN"},
        {"SPLINE", "72", "-5"},
        {"SPLINE", "73", "-5"},
        {"SPLINE", "73", "2147483647"},
        {"SPLINE", "40", "inf"},
        {"SPLINE", "10", "nan"},
        {"HATCH", "91", "-5"},
        {"HATCH", "93", "-5"},
        {"HATCH", "78", "-5"},
        {"HATCH", "91", "99999999"},
        {"HATCH", "45", "nan"},
        {"TEXT", "40", "nan"},
        {"TEXT", "10", "1e400"},
        {"MTEXT", "40", "inf"},
        {"INSERT", "41", "nan"},
        {"INSERT", "50", "-inf"},
        {"DIMENSION", "13", "nan"},
        {"SOLID", "12", "inf"},
        {"IMAGE", "11", "nan"},
        // Malformed numbers: not read as their first digits.
        {"LINE", "10", "1.2.3e#"},
        {"LINE", "21", "1,5"},
        {"CIRCLE", "10", "5.0x"},
        {"CIRCLE", "40", "2.0 m"},
        {"ELLIPSE", "41", "0..5"},
        {"LWPOLYLINE", "10", "-"},
        {"INSERT", "10", "1e5e5"},
        {"TEXT", "40", "0x10"},
        {"IMAGE", "13", "64px"},
    };
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf not found";
    ScopedTempDir dir;
    SavedLineTypes keepLineTypes;
    const fs::path folder = dir.path();
    const Lines clean = linesOf(kDrawing);

    // The clean drawing first: every kind is kept and nothing is named.
    std::vector<std::string> saved;
    // Entry i of saved, labels and lostKinds belongs to the same file, and ezdxf reports in that
    // order, so the three must grow together.
    std::vector<std::string> labels;
    std::vector<std::string> lostKinds;
    writeLines(folder / "clean.dxf", clean);
    std::size_t cleanCount = 0;
    {
        OpenedDrawing opened(folder / "clean.dxf");
        ASSERT_TRUE(opened.opened);
        cleanCount = opened.drawing.model.entities.size();
        EXPECT_EQ(cleanCount, 14u) << "every kind";
        // A second read into a throwaway drawing gives the result whose notRead list is checked.
        DrawingData probe;
        EXPECT_EQ(list(readDxfDrawing(folder / "clean.dxf", probe, defaultDxfHost(), nullptr).notRead), "");
        ASSERT_TRUE(opened.save(folder / "clean-saved.dxf"));
        saved.push_back((folder / "clean-saved.dxf").string());
        labels.push_back("clean");
        // An empty kind means that nothing is taken off the expected counts.
        lostKinds.push_back("");
    }

    for (const Damage& damage : damages) {
        const std::string label = std::string(damage.record) + " " + damage.code + " = " + damage.value;
        // Starting from a fresh copy keeps the damage of earlier rows out of this one.
        Lines lines = clean;
        lines[valueLine(lines, damage.record, damage.code)] = damage.value;
        const fs::path input = folder / ("damaged-" + std::to_string(saved.size()) + ".dxf");
        writeLines(input, lines);

        OpenedDrawing opened(input);
        ASSERT_TRUE(opened.opened) << label;
        DrawingData probe;
        const DxfReadResult result = readDxfDrawing(input, probe, defaultDxfHost(), nullptr);
        // The whole text is compared, as in "1 LINE (damaged)", so a second kind named beside it
        // would fail.
        EXPECT_EQ(list(result.notRead), "1 " + std::string(damage.record) + " (damaged)") << label;
        EXPECT_EQ(opened.drawing.model.entities.size(), cleanCount - 1) << label;

        const fs::path out = folder / ("saved-" + std::to_string(saved.size()) + ".dxf");
        ASSERT_TRUE(opened.save(out)) << label;
        saved.push_back(out.string());
        labels.push_back(label);
        lostKinds.push_back(damage.record);
    }

    // ezdxf reads every save without an audit error, and each lacks only the
    // damaged entity.
    const fs::path script = folder / "audit.py";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // Python starts.
    std::ofstream(script) << kAuditScript;
    std::string arguments = "'" + script.string() + "'";
    for (const std::string& file : saved)
        arguments += " '" + file + "'";
    // Each "==" opens the map for the next file, so one empty map is left over after the last.
    std::vector<std::map<std::string, int>> counts(1);
    std::vector<int> errors;
    for (const std::string& line : runPythonLines(arguments)) {
        if (line == "==") {
            counts.emplace_back();
            continue;
        }
        const std::size_t space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << line;
        if (line.rfind("errors ", 0) == 0)
            errors.push_back(std::stoi(line.substr(space + 1)));
        else
            counts.back()[line.substr(0, space)] = std::stoi(line.substr(space + 1));
    }
    ASSERT_EQ(errors.size(), saved.size());
    // Bound only after the loop, because emplace_back may move the maps.
    const std::map<std::string, int>& whole = counts.front();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(errors[i], 0) << labels[i];
        std::map<std::string, int> expected = whole;
        // ezdxf prints no line for a kind with no entities, so a count that falls from 1 to 0 has
        // to leave the map for the two to be equal.
        if (!lostKinds[i].empty() && --expected[lostKinds[i]] == 0)
            expected.erase(lostKinds[i]);
        EXPECT_EQ(counts[i], expected) << labels[i];
    }
}
