// A DWG file opened and saved as the document saves keeps what the DXF twin
// of the same drawing holds: its text styles and the style each text names,
// the ATTRIBs after their INSERT with their values, and the kinds the
// drawing only carries (ATTDEF, SOLID, TRACE, RAY, XLINE, TOLERANCE,
// LEADER), as ezdxf reads the saved file.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Per file: its styles, the count of texts (TEXT, MTEXT, ATTDEF) of model
// space per style, each INSERT with ATTRIBs as block: [(tag, value)], the
// carried kinds in model space and the blocks, and the audit.
const char* const kFacts = R"PY(
import sys, collections, ezdxf
KINDS = ("ATTDEF", "SOLID", "TRACE", "RAY", "XLINE", "TOLERANCE", "LEADER")
for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    print("styles", sorted(s.dxf.name for s in doc.styles if s.dxf.name))
    used = collections.Counter(e.dxf.style for e in msp if e.dxftype() in ("TEXT", "MTEXT", "ATTDEF"))
    print("texts", sorted(used.items()))
    for i in msp.query("INSERT"):
        if i.attribs:
            print("attribs", i.dxf.name, [(a.dxf.tag, a.dxf.text) for a in i.attribs])
    carried = collections.Counter()
    for place in [msp] + [b for b in doc.blocks if not b.name.upper().startswith(("*MODEL", "*PAPER", "*D"))]:
        carried.update(e.dxftype() for e in place if e.dxftype() in KINDS)
    print("carried", sorted(carried.items()))
    print("audit", len(doc.audit().errors))
)PY";

struct Case {
    const char* file;
    std::vector<std::string> facts;
};

// What ezdxf reads from each file's DXF twin (example_r13.dxf holds arrow
// blocks with SOLIDs the DWG file has not).
const std::vector<Case> kCases = {
    {"csharp-dwg-lib/sample_AC1015.dwg",
     {"styles ['Annotative', 'MyTextStyle', 'Standard', 'custom_text_style']",
      "texts [('Standard', 22), ('custom_text_style', 12)]",
      "attribs MyBlock [('ATTINFO', '17')]",
      "attribs my_block_v2 [('MULTI_LINE_ATT_001', 'my multi line text for the attrrib'), ('PRESET_ATT', 'hello'), "
      "('VERIFY_ATT', 'bla bla')]",
      "carried [('ATTDEF', 5), ('LEADER', 1), ('RAY', 1), ('SOLID', 2), ('TOLERANCE', 3), ('XLINE', 1)]",
      "audit 0"}},
    {"csharp-dwg-lib/sample_AC1018.dwg",
     {"styles ['Annotative', 'MyTextStyle', 'Standard', 'custom_text_style']",
      "texts [('Standard', 22), ('custom_text_style', 12)]",
      "attribs MyBlock [('ATTINFO', '17')]",
      "attribs my_block_v2 [('MULTI_LINE_ATT_001', 'my multi line text for the attrrib'), ('PRESET_ATT', 'hello'), "
      "('VERIFY_ATT', 'bla bla')]",
      "carried [('ATTDEF', 5), ('LEADER', 1), ('RAY', 1), ('SOLID', 2), ('TOLERANCE', 3), ('XLINE', 1)]",
      "audit 0"}},
    {"csharp-dwg-lib/sample_AC1014.dwg",
     {"styles ['Annotative', 'CUSTOM_TEXT_STYLE', 'MYTEXTSTYLE', 'Standard']",
      "texts [('CUSTOM_TEXT_STYLE', 12), ('Standard', 22)]",
      "attribs MYBLOCK [('ATTINFO', '17')]",
      "attribs MY_BLOCK_V2 [('MULTI_LINE_ATT_001', 'my multi line text for the attrrib'), ('PRESET_ATT', 'hello'), "
      "('VERIFY_ATT', 'bla bla')]",
      "carried [('ATTDEF', 5), ('LEADER', 1), ('RAY', 1), ('SOLID', 2), ('TOLERANCE', 3), ('XLINE', 1)]",
      "audit 0"}},
    {"libredwg/2000/TS1.dwg",
     {"styles ['Annotative', 'Standard']", "texts [('Standard', 3)]",
      "attribs some block [('ATTRIBUTE2', 'some prompt data')]",
      "carried [('ATTDEF', 2), ('LEADER', 1), ('RAY', 1), ('TRACE', 1)]", "audit 0"}},
    {"libredwg/2000/entities-2d.dwg",
     {"styles ['Annotative', 'Standard']", "texts [('Standard', 2)]", "attribs BLOCK2 [('ATTR2', '4')]",
      "carried [('ATTDEF', 2), ('SOLID', 1), ('TRACE', 1)]", "audit 0"}},
    {"libredwg/example_2000.dwg",
     {"styles ['Annotative', 'Standard']", "texts [('Standard', 5)]",
      "attribs bloko [('ETIKEDO', 'valoro de la teksto en bloko')]", "attribs bloko [('ETIKEDO', 'valoro')]",
      "carried [('ATTDEF', 3), ('RAY', 1), ('SOLID', 1), ('TOLERANCE', 1), ('XLINE', 1)]", "audit 0"}},
    {"libredwg/example_2004.dwg",
     {"styles ['Annotative', 'Standard']", "texts [('Standard', 5)]",
      "attribs bloko [('ETIKEDO', 'valoro de la teksto en bloko')]", "attribs bloko [('ETIKEDO', 'valoro')]",
      "carried [('ATTDEF', 3), ('RAY', 1), ('SOLID', 1), ('TOLERANCE', 1), ('XLINE', 1)]", "audit 0"}},
    {"libredwg/example_r13.dwg",
     {"styles ['Annotative', 'Standard']", "texts [('Standard', 5)]",
      "attribs BLOKO [('ETIKEDO', 'valoro de la teksto en bloko')]", "attribs BLOKO [('ETIKEDO', 'valoro')]",
      "carried [('ATTDEF', 3), ('RAY', 1), ('SOLID', 2), ('TOLERANCE', 1), ('XLINE', 1)]", "audit 0"}},
};

TEST(DwgCarriedSave, StylesAttributesAndCarriedKindsComeThroughASave)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    if (!fs::exists(testdata(kCases.front().file)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    std::string arguments = "'" + env.file("facts.py") + "'";
    std::ofstream(env.file("facts.py")) << kFacts;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        SavedLineTypes keep;
        OpenedDrawing opened(testdata(kCases[i].file));
        ASSERT_TRUE(opened.opened) << kCases[i].file;
        const std::string saved = env.file("saved" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(opened.save(saved)) << kCases[i].file;
        arguments += " '" + saved + "'";
        expected.push_back(std::string("file ") + kCases[i].file);
        expected.insert(expected.end(), kCases[i].facts.begin(), kCases[i].facts.end());
    }
    std::vector<std::string> printed = runPythonLines(arguments);
    // Each file's lines under its name, so that a difference shows the file.
    std::vector<std::string> labelled;
    std::size_t file = 0;
    for (const std::string& line : printed) {
        if (line.rfind("styles ", 0) == 0 && file < kCases.size())
            labelled.push_back(std::string("file ") + kCases[file++].file);
        labelled.push_back(line);
    }
    EXPECT_EQ(labelled, expected);
}

} // namespace

namespace {

// Every layer of the twin against the saved file's of that name: flags
// (frozen, locked), colour, true colour, off, lineweight.
const char* const kLayers = R"PY(
import sys, ezdxf
def layers(path):
    return {l.dxf.name.upper(): (l.dxf.flags & 5, l.color, l.dxf.get("true_color"), l.is_off(),
                                 l.dxf.get("lineweight", -3)) for l in ezdxf.readfile(path).layers}
for twin, saved in zip(sys.argv[1::2], sys.argv[2::2]):
    a, b = layers(twin), layers(saved)
    print(len(a), [(name, a[name], b.get(name)) for name in sorted(a) if a[name] != b.get(name)])
)PY";

} // namespace

TEST(DwgCarriedSave, LayersKeepTheirFlagsTrueColourAndLineweight)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    struct Case {
        const char* dwg;
        const char* twin;
        const char* differences;
    };
    // A true colour keeps the palette index nearest to it, which need not be
    // the one the file's own program chose.
    const Case cases[] = {
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", "21 []"},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf",
         "21 [('COLOR_125_33_79', (0, 247, 8200527, False, -3), (0, 234, 8200527, False, -3)), "
         "('LAYER_COLOR_BOOK', (0, 31, 16564615, False, -3), (0, 21, 16564615, False, -3))]"},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "5 []"},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", "5 []"},
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", "5 []"},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", "5 []"},
    };
    if (!fs::exists(testdata(cases[0].dwg)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    std::ofstream(env.file("layers.py")) << kLayers;
    std::string arguments = "'" + env.file("layers.py") + "'";
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SavedLineTypes keep;
        OpenedDrawing opened(testdata(cases[i].dwg));
        ASSERT_TRUE(opened.opened) << cases[i].dwg;
        const std::string saved = env.file("saved" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(opened.save(saved)) << cases[i].dwg;
        arguments += " '" + testdata(cases[i].twin).string() + "' '" + saved + "'";
        expected.push_back(cases[i].differences);
    }
    EXPECT_EQ(runPythonLines(arguments), expected);
}
