#include "dxf_open.h"

#include "drawing_data.h"
#include "dxf_context.h"
#include "ezdxf_runner.h"
#include "linetype_table.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void writeLines(const fs::path& path, const Lines& lines, bool lastLineEnds = true)
{
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out << lines[i];
        if (lastLineEnds || i + 1 < lines.size())
            out << '\n';
    }
}

// The index of the code line of the n-th pair (from 0) with this code and
// value at or after line from; lines.size() when there is none.
std::size_t findPair(const Lines& lines, const std::string& code, const std::string& value, std::size_t from = 0,
                     int n = 0)
{
    for (std::size_t i = from; i + 1 < lines.size(); i += 2) {
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            return s;
        };
        if (trim(lines[i]) == code && trim(lines[i + 1]) == value && n-- == 0)
            return i;
    }
    return lines.size();
}

std::size_t sectionStart(const Lines& lines, const std::string& name)
{
    return findPair(lines, "2", name);
}

void erasePair(Lines& lines, std::size_t at)
{
    ASSERT_LT(at + 1, lines.size());
    lines.erase(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(at) + 2);
}

// A drawing of every kind a damage below touches: linetype, layer, style
// and dimension style tables (the last at the section's end), a block with
// two LINEs, model-space LINEs, an LWPOLYLINE, a CIRCLE, a TEXT, an INSERT
// with an ATTRIB and a DIMENSION-free tail of LINEs.
const char* const kFixture = R"(0
SECTION
2
TABLES
0
TABLE
2
LTYPE
70
1
0
LTYPE
2
DASHED
70
0
3
__ __ __
72
65
73
2
40
0.75
49
0.5
49
-0.25
0
ENDTAB
0
TABLE
2
LAYER
70
2
0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
LAYER
2
Walls
70
0
62
1
6
DASHED
0
ENDTAB
0
TABLE
2
STYLE
70
1
0
STYLE
2
Notes
70
0
40
0.0
41
0.8
3
txt
0
ENDTAB
0
TABLE
2
DIMSTYLE
70
1
0
DIMSTYLE
2
Plan
70
0
41
0.3
140
0.4
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
Door
70
0
10
0.0
20
0.0
30
0.0
0
ATTDEF
8
0
10
0.0
20
0.0
40
1.0
1
A
3
Tag?
2
TAG
70
0
0
LINE
8
0
10
0.0
20
0.0
11
5.0
21
0.0
0
LINE
8
0
10
5.0
20
0.0
11
5.0
21
5.0
0
ENDBLK
8
0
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
LWPOLYLINE
8
0
90
4
70
0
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
0
LINE
8
0
10
1.0
20
1.0
11
9.0
21
1.0
0
INSERT
8
0
66
1
2
Door
10
20.0
20
0.0
30
0.0
0
ATTRIB
8
0
10
20.0
20
0.0
40
1.0
1
Value
2
TAG
70
0
0
SEQEND
8
0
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
TEXT
8
0
10
0.0
20
-5.0
40
1.0
1
Note
7
Notes
0
LINE
8
Walls
10
2.0
20
2.0
11
8.0
21
2.0
0
ENDSEC
0
EOF
)";

// Entities by kind in every layout and every block a drawing defines
// itself (the spaces' and the dimension blocks left out), and the entries of
// the layer, linetype, style and dimension style tables by name and the
// values that matter ("LAYER:Walls/1/DASHED"), for each file named; a file
// ezdxf cannot load has no counts. Mode "recover" for a file of others,
// "strict" for a file this program wrote (which must load as it is).
const char* const kCountScript = R"(import sys, collections, ezdxf
from ezdxf import recover
mode = sys.argv[1]
for path in sys.argv[2:]:
    print('==')
    try:
        doc = recover.readfile(path)[0] if mode == 'recover' else ezdxf.readfile(path)
    except Exception:
        continue
    counts = collections.Counter()
    for layout in doc.layouts:
        for e in layout:
            counts[e.dxftype()] += 1
    for block in doc.blocks:
        name = block.name.lower()
        if name.startswith('*model_space') or name.startswith('*paper_space') or name.startswith('*d'):
            continue
        for e in block:
            counts[e.dxftype()] += 1
    for e in doc.layers:
        counts['LAYER:%s/%d/%s' % (e.dxf.name, e.dxf.color, e.dxf.linetype.upper())] += 1
    for e in doc.linetypes:
        counts['LTYPE:%s' % e.dxf.name.upper()] += 1
    for e in doc.styles:
        counts['STYLE:%s/%s/%g' % (e.dxf.name, e.dxf.font, e.dxf.width)] += 1
    for e in doc.dimstyles:
        counts['DIMSTYLE:%s/%g' % (e.dxf.name, e.dxf.dimtxt)] += 1
    if mode == 'strict':
        errors = len(doc.audit().errors)
        if errors:
            counts['audit:errors'] = errors
    for key, n in sorted(counts.items()):
        print('%s\t%d' % (key, n))
)";

using Counts = std::map<std::string, int>;

// The kind of a count's key: "LAYER" of "LAYER:Walls/1/DASHED".
std::string kindOf(const std::string& key)
{
    return key.substr(0, key.find(':'));
}

// A file read into a drawing and saved again; ezdxf counts what was saved.
struct ReadAndSaved {
    std::string label;
    DxfReadResult result;
    fs::path savedFile;
    Counts saved; // what ezdxf finds in the saved file
};

ReadAndSaved readAndSave(const fs::path& input, const fs::path& saved, const std::string& label)
{
    SavedLineTypes keepLineTypes;
    ReadAndSaved out;
    out.label = label;
    out.savedFile = saved;
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    out.result = readDxfDrawing(input, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles);
    EXPECT_TRUE(out.result.opened()) << label;
    buildDimensionBlocks(drawing, nullptr);
    std::wstring error;
    EXPECT_TRUE(writeDxfDrawing(saved, drawing, &drawing.imageDefs, error)) << label;
    return out;
}

// Fills in what ezdxf counts in each saved file, in one run of the
// interpreter for them all.
void countSaved(const fs::path& folder, std::vector<ReadAndSaved>& reads)
{
    const fs::path script = folder / "count.py";
    std::ofstream(script) << kCountScript;
    std::string arguments = "'" + script.string() + "' strict";
    for (const ReadAndSaved& read : reads)
        arguments += " '" + read.savedFile.string() + "'";
    std::size_t file = 0;
    for (const std::string& line : runPythonLines(arguments)) {
        if (line == "==") {
            ++file;
            continue;
        }
        const std::size_t tab = line.rfind('\t');
        if (file == 0 || file > reads.size() || tab == std::string::npos)
            continue;
        reads[file - 1].saved[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
    }
    EXPECT_EQ(file, reads.size()) << "ezdxf did not answer for every file";
}

ReadAndSaved readAndCount(const fs::path& folder, const fs::path& input, const std::string& label)
{
    std::vector<ReadAndSaved> reads{readAndSave(input, folder / "whole-saved.dxf", label)};
    countSaved(folder, reads);
    return reads.front();
}

std::size_t named(const DxfReadResult& result, const std::string& key)
{
    const auto found = result.notRead.counts.find(key);
    return found == result.notRead.counts.end() ? 0 : found->second;
}

// Everything the undamaged file kept that the damaged one lacks is named in
// the "Not read" line, by its kind or as a damaged record; or it is among
// the records a cut file no longer holds (cutOff, by kind).
void expectLossNamed(const Counts& whole, const ReadAndSaved& damaged, const Counts& cutOff = {})
{
    // What the line names and what the cut took are spent on the losses.
    Counts left = cutOff;
    for (const auto& [kind, n] : damaged.result.notRead.counts)
        left["named " + kind] += static_cast<int>(n);
    for (const auto& [key, n] : whole) {
        const std::string kind = kindOf(key);
        const auto found = damaged.saved.find(key);
        int lost = n - (found == damaged.saved.end() ? 0 : found->second);
        for (const std::string& pool : {kind, "named " + kind, "named " + kind + " (damaged)",
                                        std::string("named damaged record")}) {
            const int spent = std::clamp(left[pool], 0, std::max(lost, 0));
            left[pool] -= spent;
            lost -= spent;
        }
        EXPECT_LE(lost, 0) << damaged.label << ": " << key << " lost, named: "
                           << QString::fromStdWString(damaged.result.notRead.list()).toStdString();
    }
}

// The fixture's own table entries, as it defines them.
void expectTablesRead(const DrawingData& drawing, const std::string& label)
{
    const Layer* walls = nullptr;
    for (const auto& [id, layer] : drawing.layers)
        if (layer.name == L"Walls")
            walls = &layer;
    ASSERT_NE(walls, nullptr) << label;
    EXPECT_EQ(walls->colorIndex, 1) << label;
    EXPECT_EQ(masterLineTypes()[static_cast<std::size_t>(walls->lineType)].name, L"DASHED") << label;
    const TextStyle* notes = drawing.textStyles.find(L"Notes");
    ASSERT_NE(notes, nullptr) << label;
    EXPECT_DOUBLE_EQ(notes->widthFactor, 0.8) << label;
    bool plan = false;
    for (const auto& [id, style] : drawing.dimStyles)
        plan = plan || (style.name == L"Plan" && style.textHeight == 0.4);
    EXPECT_TRUE(plan) << label;
}

struct Damage {
    const char* name;
    std::function<void(Lines&)> apply;
    bool lastLineEnds = true;
};

// The LWPOLYLINE's count pair set to value.
std::function<void(Lines&)> vertexCount(const char* value)
{
    return [value](Lines& l) { l[findPair(l, "90", "4") + 1] = value; };
}

std::vector<Damage> damages()
{
    return {
        {"BLOCKS without ENDSEC", [](Lines& l) { erasePair(l, findPair(l, "0", "ENDSEC", sectionStart(l, "BLOCKS"))); }},
        {"LTYPE table without ENDTAB", [](Lines& l) { erasePair(l, findPair(l, "0", "ENDTAB")); }},
        {"LAYER table without ENDTAB", [](Lines& l) { erasePair(l, findPair(l, "0", "ENDTAB", 0, 1)); }},
        {"STYLE table without ENDTAB", [](Lines& l) { erasePair(l, findPair(l, "0", "ENDTAB", 0, 2)); }},
        {"last table without ENDTAB", [](Lines& l) { erasePair(l, findPair(l, "0", "ENDTAB", 0, 3)); }},
        {"last table without ENDTAB and ENDSEC",
         [](Lines& l) {
             const std::size_t at = findPair(l, "0", "ENDTAB", 0, 3);
             l.erase(l.begin() + static_cast<long>(at), l.begin() + static_cast<long>(at) + 4);
         }},
        {"block without ENDBLK",
         [](Lines& l) {
             const std::size_t at = findPair(l, "0", "ENDBLK");
             l.erase(l.begin() + static_cast<long>(at), l.begin() + static_cast<long>(at) + 4);
         }},
        {"LWPOLYLINE count 1", vertexCount("1")},
        {"LWPOLYLINE count 0", vertexCount("0")},
        {"LWPOLYLINE count -5", vertexCount("-5")},
        {"LWPOLYLINE count huge", vertexCount("2147483647")},
        {"value line cut in a LINE",
         [](Lines& l) {
             const std::size_t line = findPair(l, "0", "LINE", sectionStart(l, "ENTITIES"));
             l.erase(l.begin() + static_cast<long>(findPair(l, "20", "0.0", line)) + 1);
         }},
        {"group code beyond the range in an ATTRIB",
         [](Lines& l) { l[findPair(l, "40", "1.0", findPair(l, "0", "ATTRIB"))] = "-2147483649"; }},
        {"record name that is a number",
         [](Lines& l) {
             const std::size_t circle = findPair(l, "0", "CIRCLE");
             l.insert(l.begin() + static_cast<long>(circle), {"0", " 10", "8", "0"});
         }},
        {"record cut with its last value",
         [](Lines& l) {
             const std::size_t end = findPair(l, "0", "ENDSEC", sectionStart(l, "ENTITIES"));
             l.resize(end);
             l.insert(l.end(), {"0", "MESH", "8", "0", "140"});
         },
         false},
    };
}

class DamagedDxf : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf not found";
        // The fixed entries every started program has.
        masterLineTypes() = {LineType{L"ByLayer", L"", {}}, LineType{L"ByBlock", L"", {}}, LineType{L"Continuous", L"", {}}};
        publishLineTypes();
    }
    SavedLineTypes keepLineTypes;
    ScopedTempDir dir;
};

TEST_F(DamagedDxf, ADamagedRecordCostsItselfAndIsNamed)
{
    const fs::path folder = dir.path();
    const Lines fixture = linesOf(kFixture);
    writeLines(folder / "whole.dxf", fixture);
    const ReadAndSaved whole = readAndCount(folder, folder / "whole.dxf", "whole");
    ASSERT_TRUE(whole.result.notRead.empty()) << QString::fromStdWString(whole.result.notRead.list()).toStdString();
    // The undamaged fixture keeps every entity and table entry it holds.
    const Counts expected = {{"ATTDEF", 1}, {"CIRCLE", 1}, {"INSERT", 1}, {"LINE", 5}, {"LWPOLYLINE", 1}, {"TEXT", 1}};
    Counts entities;
    for (const auto& [key, n] : whole.saved)
        if (key.find(':') == std::string::npos)
            entities[key] = n;
    EXPECT_EQ(entities, expected);
    for (const char* entry : {"LAYER:Walls/1/DASHED", "LTYPE:DASHED", "STYLE:Notes/txt/0.8", "DIMSTYLE:Plan/0.4"})
        EXPECT_EQ(whole.saved.count(entry), 1u) << entry;

    std::vector<ReadAndSaved> reads;
    for (const Damage& damage : damages()) {
        Lines lines = fixture;
        damage.apply(lines);
        const std::string n = std::to_string(reads.size());
        writeLines(folder / ("damaged-" + n + ".dxf"), lines, damage.lastLineEnds);
        reads.push_back(readAndSave(folder / ("damaged-" + n + ".dxf"), folder / ("saved-" + n + ".dxf"), damage.name));
    }
    countSaved(folder, reads);
    for (const ReadAndSaved& read : reads)
        expectLossNamed(whole.saved, read);
}

TEST_F(DamagedDxf, TheFaultsOfTheUsersFilesAreNamedAsThemselves)
{
    struct Case {
        const char* damage;
        const char* notRead; // the "Not read" list
    };
    const Case cases[] = {
        {"BLOCKS without ENDSEC", ""},
        {"LTYPE table without ENDTAB", ""},
        {"LAYER table without ENDTAB", ""},
        {"last table without ENDTAB", ""},
        {"last table without ENDTAB and ENDSEC", ""},
        {"LWPOLYLINE count 1", ""},
        {"LWPOLYLINE count -5", ""},
        {"value line cut in a LINE", "1 LINE (damaged)"},
        {"group code beyond the range in an ATTRIB", "1 ATTRIB (damaged)"},
        {"record name that is a number", "1 damaged record"},
        {"record cut with its last value", "1 MESH (damaged)"},
    };
    const fs::path folder = dir.path();
    for (const Case& c : cases) {
        for (const Damage& damage : damages()) {
            if (std::string(damage.name) != c.damage)
                continue;
            Lines lines = linesOf(kFixture);
            damage.apply(lines);
            writeLines(folder / "named.dxf", lines, damage.lastLineEnds);
            SavedLineTypes keepLineTypes;
            DrawingData drawing;
            const DxfReadResult result = readDxfDrawing(folder / "named.dxf", drawing, defaultDxfHost(), nullptr);
            EXPECT_EQ(QString::fromStdWString(result.notRead.list()).toStdString(), c.notRead) << c.damage;
            if (std::string(c.damage) == "BLOCKS without ENDSEC") {
                EXPECT_EQ(drawing.model.entities.size(), 7u) << "the ENTITIES after the cut section are read";
            }
            expectTablesRead(drawing, c.damage);
        }
    }
}

// The line "0" before each record of the file, in turn, replaced by a
// number beyond any group code: the first, the middle and the last record
// of every section, table and block lose themselves alone, named, and what
// is saved audits clean.
TEST_F(DamagedDxf, EachRecordThatLostItsGroupZeroCostsItselfAlone)
{
    const fs::path folder = dir.path();
    const Lines fixture = linesOf(kFixture);
    writeLines(folder / "whole.dxf", fixture);
    const ReadAndSaved whole = readAndCount(folder, folder / "whole.dxf", "whole");
    ASSERT_EQ(whole.saved.count("audit:errors"), 0u);

    std::vector<ReadAndSaved> reads;
    for (std::size_t i = 0; i + 1 < fixture.size(); i += 2) {
        const std::string& name = fixture[i + 1];
        if (fixture[i] != "0" || name == "SECTION" || name == "ENDSEC" || name == "EOF")
            continue;
        Lines lines = fixture;
        lines[i] = "99999999999999999999";
        const std::string n = std::to_string(reads.size());
        writeLines(folder / ("damaged-" + n + ".dxf"), lines);
        reads.push_back(readAndSave(folder / ("damaged-" + n + ".dxf"), folder / ("saved-" + n + ".dxf"),
                                    name + " at line " + std::to_string(i + 1)));
    }
    countSaved(folder, reads);
    for (const ReadAndSaved& read : reads) {
        expectLossNamed(whole.saved, read);
        EXPECT_EQ(read.saved.count("audit:errors"), 0u) << read.label;
        EXPECT_FALSE(read.saved.empty()) << read.label << ": ezdxf could not load the save";
    }
}

// Real drawings of others, each with the damages that hurt most: their
// losses are named and what is saved loads.
TEST_F(DamagedDxf, RealDrawingsLoseOnlyWhatIsNamed)
{
    const fs::path data = TARVEX_TESTDATA_DIR;
    const fs::path source = data / "libredwg/2000/entities-2d.dxf";
    if (!fs::exists(source))
        GTEST_SKIP() << "test data not found";
    const fs::path folder = dir.path();
    std::ifstream in(source, std::ios::binary);
    const Lines original = linesOf(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    writeLines(folder / "whole.dxf", original);
    const ReadAndSaved whole = readAndCount(folder, folder / "whole.dxf", "whole");

    const std::size_t entities = sectionStart(original, "ENTITIES");
    const std::size_t blocks = sectionStart(original, "BLOCKS");
    ASSERT_LT(entities, original.size());
    ASSERT_LT(blocks, original.size());
    struct Variant {
        const char* name;
        std::function<void(Lines&)> apply;
    };
    const Variant variants[] = {
        {"BLOCKS without ENDSEC",
         [&](Lines& l) {
             const std::size_t end = findPair(l, "0", "ENDSEC", blocks);
             l.erase(l.begin() + static_cast<long>(end), l.begin() + static_cast<long>(end) + 2);
         }},
        {"a line cut in the middle of ENTITIES",
         [&](Lines& l) {
             const std::size_t end = findPair(l, "0", "ENDSEC", entities);
             l.erase(l.begin() + static_cast<long>((entities + end) / 2 + 1));
         }},
        {"every third record of ENTITIES with a bad code",
         [&](Lines& l) {
             const std::size_t end = findPair(l, "0", "ENDSEC", entities);
             int n = 0;
             for (std::size_t i = entities; i < end; i += 2)
                 if (l[i] == "  0" || l[i] == "0")
                     if (++n % 3 == 0 && i + 4 < end)
                         l[i + 2] = "99999";
         }},
    };
    std::vector<ReadAndSaved> reads;
    for (const Variant& variant : variants) {
        Lines lines = original;
        variant.apply(lines);
        const std::string n = std::to_string(reads.size());
        writeLines(folder / ("variant-" + n + ".dxf"), lines);
        reads.push_back(readAndSave(folder / ("variant-" + n + ".dxf"), folder / ("saved-" + n + ".dxf"), variant.name));
    }
    countSaved(folder, reads);
    for (const ReadAndSaved& read : reads)
        expectLossNamed(whole.saved, read);
}

Lines fileLines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return linesOf(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// A table that lacks its ENDTAB ends at the next TABLE or at the end of its
// section: the other tables and everything after them are read all the same.
TEST_F(DamagedDxf, RealDrawingsWithATableThatLacksItsEndLoseNothingElse)
{
    const fs::path data = TARVEX_TESTDATA_DIR;
    const char* const drawings[] = {"libredwg/2000/entities-2d.dxf", "libredwg/example_r12.dxf",
                                    "libredwg/example_2000.dxf"};
    // DIMSTYLE is the last table of an R12 file: a search that ran on from
    // it emptied the drawing.
    const char* const tables[] = {"LTYPE", "LAYER", "STYLE", "DIMSTYLE"};
    const fs::path folder = dir.path();
    for (const char* drawing : drawings) {
        if (!fs::exists(data / drawing))
            GTEST_SKIP() << "test data not found";
        const Lines original = fileLines(data / drawing);
        writeLines(folder / "whole.dxf", original);
        const ReadAndSaved whole = readAndCount(folder, folder / "whole.dxf", drawing);
        std::vector<ReadAndSaved> reads;
        for (const char* table : tables) {
            Lines lines = original;
            const std::size_t name = findPair(lines, "2", table, sectionStart(lines, "TABLES"));
            erasePair(lines, findPair(lines, "0", "ENDTAB", name));
            const std::string n = std::to_string(reads.size());
            writeLines(folder / ("variant-" + n + ".dxf"), lines);
            reads.push_back(readAndSave(folder / ("variant-" + n + ".dxf"), folder / ("saved-" + n + ".dxf"),
                                        std::string(drawing) + ", " + table + " without ENDTAB"));
        }
        countSaved(folder, reads);
        for (const ReadAndSaved& read : reads) {
            EXPECT_EQ(read.saved, whole.saved) << read.label;
            EXPECT_EQ(read.result.notRead.counts, whole.result.notRead.counts)
                << read.label << ": " << QString::fromStdWString(read.result.notRead.list()).toStdString();
        }
    }
}

// The records from the one holding line at to the end, by name: what a
// file cut there no longer holds.
Counts recordsFrom(const Lines& lines, std::size_t at)
{
    std::size_t start = at - at % 2;
    while (start > 0 && !(lines[start] == "0" || lines[start] == "  0"))
        start -= 2;
    Counts counts;
    for (std::size_t i = start; i + 1 < lines.size(); i += 2)
        if (lines[i] == "0" || lines[i] == "  0")
            ++counts[lines[i + 1]];
    return counts;
}

// Every section of a real drawing damaged or cut at the places that hurt:
// what the damage touches is named (or, for a file that stops early, the
// user is told so) and nothing else is lost.
TEST_F(DamagedDxf, EverySectionDamagedOrCutLosesOnlyWhatIsNamed)
{
    const fs::path source = fs::path(TARVEX_TESTDATA_DIR) / "libredwg/2000/entities-2d.dxf";
    if (!fs::exists(source))
        GTEST_SKIP() << "test data not found";
    const fs::path folder = dir.path();
    const Lines original = fileLines(source);
    writeLines(folder / "whole.dxf", original);
    const ReadAndSaved whole = readAndCount(folder, folder / "whole.dxf", "whole");

    // The code line of the pair in the middle of a record (not its name):
    // the first one of this name in the section, or the section's middle
    // record; and the section's ENDSEC.
    const auto middlePair = [&](const std::string& section, const std::string& name) {
        const std::size_t begin = sectionStart(original, section);
        const std::size_t end = findPair(original, "0", "ENDSEC", begin);
        std::size_t record = begin + 2 + ((end - begin) / 2 & ~std::size_t{1});
        if (!name.empty())
            record = findPair(original, "0", name, begin);
        while (record > begin && original[record] != "  0" && original[record] != "0")
            record -= 2;
        std::size_t next = record + 2;
        while (next < end && original[next] != "  0" && original[next] != "0")
            next += 2;
        return record + 2 + ((next - record - 2) / 2 & ~std::size_t{1});
    };
    const auto endOf = [&](const std::string& section) {
        return findPair(original, "0", "ENDSEC", sectionStart(original, section));
    };

    enum class Damage { EndsecLost, ValueLineLost, CutInsideRecord, CutAfterCode, CutBeforeEndsec, CutBeforeEof };
    struct Row {
        const char* section;
        const char* record; // the record damaged; empty: the section's middle one
        Damage damage;
    };
    const Damage inRecord[] = {Damage::ValueLineLost, Damage::CutInsideRecord, Damage::CutAfterCode};
    std::vector<Row> rows;
    for (const char* section : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}) {
        for (const Damage damage : inRecord)
            rows.push_back({section, "", damage});
        rows.push_back({section, "", Damage::EndsecLost});
        rows.push_back({section, "", Damage::CutBeforeEndsec});
    }
    // Records the drawing is built from: damaged inside, each is named.
    const std::pair<const char*, const char*> records[] = {{"TABLES", "LAYER"}, {"TABLES", "STYLE"},
                                                           {"BLOCKS", "ATTDEF"}, {"BLOCKS", "LINE"},
                                                           {"ENTITIES", "SOLID"}};
    for (const auto& [section, record] : records)
        for (const Damage damage : inRecord)
            rows.push_back({section, record, damage});
    rows.push_back({"OBJECTS", "", Damage::CutBeforeEof});

    std::vector<ReadAndSaved> reads;
    std::vector<Counts> cutOff; // what each cut file no longer holds
    for (const Row& row : rows) {
        Lines lines = original;
        std::size_t cut = lines.size(); // the file stops before this line
        std::string what;
        switch (row.damage) {
        case Damage::EndsecLost:
            erasePair(lines, endOf(row.section));
            what = "ENDSEC lost";
            break;
        case Damage::ValueLineLost:
            lines.erase(lines.begin() + static_cast<long>(middlePair(row.section, row.record)) + 1);
            what = "a value line lost";
            break;
        case Damage::CutInsideRecord:
            cut = middlePair(row.section, row.record);
            what = "cut inside a record";
            break;
        case Damage::CutAfterCode:
            cut = middlePair(row.section, row.record) + 1;
            what = "cut after a group code";
            break;
        case Damage::CutBeforeEndsec:
            cut = endOf(row.section);
            what = "cut before ENDSEC";
            break;
        case Damage::CutBeforeEof:
            cut = findPair(original, "0", "EOF");
            what = "cut before EOF";
            break;
        }
        const bool cutShort = cut < lines.size();
        lines.resize(cut);
        const std::string n = std::to_string(reads.size());
        writeLines(folder / ("damaged-" + n + ".dxf"), lines, !cutShort);
        reads.push_back(readAndSave(folder / ("damaged-" + n + ".dxf"), folder / ("saved-" + n + ".dxf"),
                                    std::string(row.section) + " " + row.record + ", " + what));
        cutOff.push_back(cutShort ? recordsFrom(original, cut) : Counts{});
    }
    countSaved(folder, reads);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const ReadAndSaved& read = reads[i];
        expectLossNamed(whole.saved, read, cutOff[i]);
        // A file that stops early says so.
        EXPECT_EQ(read.result.status == DxfReadStatus::EndedEarly, !cutOff[i].empty()) << read.label;
        if (*row.record && (row.damage == Damage::ValueLineLost || row.damage == Damage::CutAfterCode)) {
            EXPECT_EQ(named(read.result, row.record + std::string(" (damaged)")), 1u)
                << read.label << ": " << QString::fromStdWString(read.result.notRead.list()).toStdString();
        }
    }
}

} // namespace
