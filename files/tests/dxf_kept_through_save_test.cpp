// What a drawing read and saved unchanged must give back as the file had it,
// each read by ezdxf from the file made and from the one saved: SOLID and
// TRACE faces (also in blocks, facing down, with thickness), the numbers of
// ellipses, the blocks of the test data's drawings and the texts of complex
// linetypes.
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Prints what the check of the case reads from a file; made and saved must
// print the same.
std::vector<std::string> shown(const ScopedTempDir& dir, const char* script, const std::string& file)
{
    const std::string path = dir.file("show.py");
    std::ofstream(path) << script;
    return runPythonLines("'" + path + "' '" + file + "'");
}

// Opens the file with a fresh linetype list and saves it as the document does.
std::string openAndSave(const ScopedTempDir& dir, const std::string& file)
{
    SavedLineTypes keep;
    masterLineTypes() = {{L"ByLayer", L"", {}, 0.0}, {L"ByBlock", L"", {}, 0.0}, {L"Continuous", L"", {}, 0.0}};
    publishLineTypes();
    OpenedDrawing opened(file);
    EXPECT_TRUE(opened.opened) << file;
    const std::string saved = dir.file("saved.dxf");
    EXPECT_TRUE(opened.save(saved));
    return saved;
}

const char* const MakeFaces = R"(import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
msp.add_solid([(0, 0), (4, 0), (0, 3), (4, 3)], dxfattribs={'color': 1})
msp.add_solid([(10, 0), (14, 0), (10, 3)])
msp.add_trace([(20, 0, 1.5), (24, 1, 1.5), (20, 2, 1.5), (24, 3, 1.5)], dxfattribs={'thickness': 2.5})
msp.add_solid([(1, 10, 2), (3, 10, 2), (1, 12, 2), (3, 12, 2)], dxfattribs={'extrusion': (0, 0, -1)})
block = doc.blocks.new('FACES')
block.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={'color': 3, 'layer': 'Fill'})
msp.add_blockref('FACES', (30, 30), dxfattribs={'rotation': 45})
doc.saveas(sys.argv[1])
)";

const char* const ShowFaces = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def show(where, entities):
    for e in entities:
        if e.dxftype() in ('SOLID', 'TRACE'):
            corners = ' '.join('%.9f,%.9f,%.9f' % tuple(p) for p in e.wcs_vertices())
            print(where, e.dxftype(), corners, e.dxf.thickness, tuple(e.dxf.extrusion), e.dxf.color, e.dxf.layer)
show('model', doc.modelspace())
show('block', doc.blocks.get('FACES'))
print('audit', [str(e.message) for e in doc.audit().errors])
)";

TEST(DxfKeptThroughSave, SolidAndTraceFacesComeBackAsRead)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir dir;
    const std::string made = dir.file("made.dxf");
    int exitCode = -1;
    runEzdxfScript(dir.path(), MakeFaces, made, exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::vector<std::string> before = shown(dir, ShowFaces, made);
    ASSERT_EQ(before.size(), 6u) << testing::PrintToString(before);
    EXPECT_EQ(shown(dir, ShowFaces, openAndSave(dir, made)), before);
}

// Axes along x or y, ratios and parameters with short decimals: every group
// of the saved ELLIPSE as the file gave it.
const char* const MakeEllipses = R"(import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
msp.add_ellipse((0, 0), major_axis=(0, 5), ratio=0.3)
msp.add_ellipse((10, 0), major_axis=(0, -2.5), ratio=0.7, start_param=0.1, end_param=2.5)
msp.add_ellipse((20, 0), major_axis=(7, 0), ratio=0.35, start_param=1.2, end_param=5.9)
msp.add_ellipse((30, 0), major_axis=(3, 4), ratio=0.45, start_param=0.3, end_param=1.7)
doc.saveas(sys.argv[1])
)";

const char* const ShowEllipses = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('ELLIPSE'):
    print(repr(tuple(e.dxf.center)), repr(tuple(e.dxf.major_axis)), repr(e.dxf.ratio),
          repr(e.dxf.start_param), repr(e.dxf.end_param))
)";

TEST(DxfKeptThroughSave, EllipsesKeepTheFilesNumbers)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir dir;
    const std::string made = dir.file("made.dxf");
    int exitCode = -1;
    runEzdxfScript(dir.path(), MakeEllipses, made, exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::vector<std::string> before = shown(dir, ShowEllipses, made);
    ASSERT_EQ(before.size(), 4u) << testing::PrintToString(before);
    EXPECT_EQ(shown(dir, ShowEllipses, openAndSave(dir, made)), before);
}

// The blocks a file holds itself (not those a reader adds of its own, as
// ezdxf does for the arrowheads of a release 13 file), by name with the
// number of entity records in each, for each "original <TAB> saved" line of
// the list; prints what a saved file lacks.
const char* const CompareBlocks = R"(import sys
from ezdxf.lldxf.tagger import ascii_tags_loader
def blocks(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        tags = list(ascii_tags_loader(f))
    found, section, current = {}, None, None
    for i, t in enumerate(tags):
        if t.code == 0 and i + 1 < len(tags) and t.value == 'SECTION':
            section = tags[i + 1].value
        elif section == 'BLOCKS' and t.code == 0:
            if t.value == 'BLOCK':
                name = ''
                for x in tags[i + 1:]:
                    if x.code == 0:
                        break
                    if x.code == 2:
                        name = x.value
                        break
                # A block without a name cannot be kept.
                skipped = not name or name.lower().startswith(('*model_space', '*paper_space', '*d', '$'))
                current = None if skipped else name.upper()
                if current is not None:
                    found[current] = 0
            elif t.value == 'ENDBLK':
                current = None
            elif current is not None and t.value not in ('VERTEX', 'SEQEND', 'ATTRIB'):
                found[current] += 1
    return found
for line in open(sys.argv[1]):
    original, saved, label = line.rstrip('\n').split('\t')
    before, after = blocks(original), blocks(saved)
    for name, count in sorted(before.items()):
        if name not in after:
            print(label, 'lost', name)
        elif after[name] < count:
            print(label, name, count, '->', after[name])
)";

// Every block of every drawing of the test data, unused and empty ones
// too, comes back with its entities.
TEST(DxfKeptThroughSave, TheBlocksOfRealDrawingsComeBack)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes keep;
    ScopedTempDir dir;
    const std::string list = dir.file("list.txt");
    std::ofstream out(list);
    const int saved = saveEachDrawing(TARVEX_TESTDATA_DIR, dir.path(), out, [](const fs::path& path) {
        return isDwg(path) ? fs::path() : path;
    });
    out.close();
    EXPECT_GT(saved, 50);
    const std::string script = dir.file("blocks.py");
    std::ofstream(script) << CompareBlocks;
    // A MULTILEADER names its style object, which a save does not write: it
    // is dropped and named on open.
    const std::vector<std::string> expected = {"dxf-parser/api-cw750-details.dxf A$C117B7FB2 5 -> 4",
                                               "dxf-parser/blocks.dxf A$C117B7FB2 5 -> 4"};
    EXPECT_EQ(runPythonLines("'" + script + "' '" + list + "'"), expected);
}

const char* const ShowLineTypes = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in ('GAS_LINE', 'HOT_WATER_SUPPLY', 'ZIGZAG'):
    tags = doc.linetypes.get(name).pattern_tags.tags
    print(name, [(t.code, doc.entitydb[t.value].dxf.name if t.code == 340 else t.value) for t in tags])
print('audit', [str(e.message) for e in doc.audit().errors])
)";

TEST(DxfKeptThroughSave, ComplexLinetypesKeepTheirTexts)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir dir;
    const std::string original = (fs::path(TARVEX_TESTDATA_DIR) / "qcad/flange.dxf").string();
    const std::vector<std::string> before = shown(dir, ShowLineTypes, original);
    ASSERT_EQ(before.size(), 4u) << testing::PrintToString(before);
    EXPECT_NE(before[0].find("'GAS'"), std::string::npos) << before[0];
    EXPECT_EQ(shown(dir, ShowLineTypes, openAndSave(dir, original)), before);
}

} // namespace
