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

// A drawing of every kind a damage below touches: a block with two LINEs,
// model-space LINEs, an LWPOLYLINE, a CIRCLE, a TEXT, an INSERT with an
// ATTRIB and a DIMENSION-free tail of LINEs.
const char* const kFixture = R"(0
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
0
LINE
8
0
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
// itself (the spaces' and the dimension blocks left out).
const char* const kCountScript = R"(import sys, collections, ezdxf
from ezdxf import recover
path, mode = sys.argv[1], sys.argv[2]
doc = recover.readfile(path)[0] if mode == 'recover' else ezdxf.readfile(path)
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
for kind, n in sorted(counts.items()):
    print(kind, n)
)";

using Counts = std::map<std::string, int>;

// ezdxf's count of a file; mode "recover" for a file of others, "strict"
// for a file this program wrote (which must load as it is).
Counts ezdxfCounts(const fs::path& folder, const fs::path& file, const char* mode)
{
    const fs::path script = folder / "count.py";
    std::ofstream(script) << kCountScript;
    Counts counts;
    for (const std::string& line : runPythonLines("'" + script.string() + "' '" + file.string() + "' " + mode)) {
        std::istringstream in(line);
        std::string kind;
        int n = 0;
        if (in >> kind >> n)
            counts[kind] = n;
    }
    return counts;
}

struct ReadAndSaved {
    DxfReadResult result;
    Counts saved; // what ezdxf finds in the file saved from the drawing
};

ReadAndSaved readAndSave(const fs::path& folder, const fs::path& input)
{
    SavedLineTypes keepLineTypes;
    ReadAndSaved out;
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    out.result = readDxfDrawing(input, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles);
    EXPECT_TRUE(out.result.opened()) << input;
    buildDimensionBlocks(drawing, nullptr);
    std::wstring error;
    const fs::path saved = folder / (input.stem().string() + "-saved.dxf");
    EXPECT_TRUE(writeDxfDrawing(saved, drawing, &drawing.imageDefs, error)) << input;
    out.saved = ezdxfCounts(folder, saved, "strict");
    return out;
}

std::size_t named(const DxfReadResult& result, const std::string& key)
{
    const auto found = result.notRead.counts.find(key);
    return found == result.notRead.counts.end() ? 0 : found->second;
}

// Every entity the undamaged file kept that the damaged one lacks is named
// in the "Not read" line, by its kind or as a damaged record.
void expectLossNamed(const Counts& whole, const ReadAndSaved& damaged, const std::string& label)
{
    std::size_t unnamedPool = named(damaged.result, "damaged record");
    for (const auto& [kind, n] : whole) {
        const auto found = damaged.saved.find(kind);
        const int kept = found == damaged.saved.end() ? 0 : found->second;
        const auto lost = static_cast<std::size_t>(std::max(0, n - kept));
        const std::size_t byName = named(damaged.result, kind) + named(damaged.result, kind + " (damaged)");
        if (lost <= byName)
            continue;
        const std::size_t rest = lost - byName;
        EXPECT_LE(rest, unnamedPool) << label << ": " << lost << " " << kind << " lost, named: "
                                     << QString::fromStdWString(damaged.result.notRead.list()).toStdString();
        unnamedPool -= std::min(rest, unnamedPool);
    }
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
        {"BLOCKS without ENDSEC",
         [](Lines& l) { l.erase(l.begin() + static_cast<long>(findPair(l, "0", "ENDSEC")), l.begin() +
                                static_cast<long>(findPair(l, "0", "ENDSEC")) + 2); }},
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
    }
    ScopedTempDir dir;
};

TEST_F(DamagedDxf, ADamagedRecordCostsItselfAndIsNamed)
{
    const fs::path folder = dir.path();
    const Lines fixture = linesOf(kFixture);
    writeLines(folder / "whole.dxf", fixture);
    const ReadAndSaved whole = readAndSave(folder, folder / "whole.dxf");
    ASSERT_TRUE(whole.result.notRead.empty()) << QString::fromStdWString(whole.result.notRead.list()).toStdString();
    // The undamaged fixture keeps every entity it holds.
    const Counts expected = {{"ATTDEF", 1}, {"CIRCLE", 1}, {"INSERT", 1}, {"LINE", 5}, {"LWPOLYLINE", 1}, {"TEXT", 1}};
    EXPECT_EQ(whole.saved, expected);

    for (const Damage& damage : damages()) {
        Lines lines = fixture;
        damage.apply(lines);
        const fs::path file = folder / "damaged.dxf";
        writeLines(file, lines, damage.lastLineEnds);
        const ReadAndSaved read = readAndSave(folder, file);
        expectLossNamed(whole.saved, read, damage.name);
    }
}

TEST_F(DamagedDxf, TheFaultsOfTheUsersFilesAreNamedAsThemselves)
{
    struct Case {
        const char* damage;
        const char* notRead; // the "Not read" list
    };
    const Case cases[] = {
        {"BLOCKS without ENDSEC", ""},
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
            if (std::string(c.damage) == "BLOCKS without ENDSEC")
                EXPECT_EQ(drawing.model.entities.size(), 7u) << "the ENTITIES after the cut section are read";
        }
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
    const ReadAndSaved whole = readAndSave(folder, folder / "whole.dxf");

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
    for (const Variant& variant : variants) {
        Lines lines = original;
        variant.apply(lines);
        writeLines(folder / "variant.dxf", lines);
        const ReadAndSaved read = readAndSave(folder, folder / "variant.dxf");
        expectLossNamed(whole.saved, read, variant.name);
    }
}

} // namespace
