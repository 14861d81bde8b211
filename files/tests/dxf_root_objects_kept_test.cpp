// What a file lists in its named-object dictionary under names every saved
// file holds comes back as read: the drawing properties, the recompose data
// and the scales, by value, with what points at them. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// A drawing of another program: properties with a custom one, a scale list
// whose A0 is 1:50 (a viewport's scale and the current one), a 1:2 of
// other units than the save's and an imperial scale; recompose data
// naming an MTEXT.
const char* kMakeScript = R"PY(
import sys, ezdxf
from ezdxf.entities.dxfentity import DXFTagStorage
doc = ezdxf.new('R2000')
root = doc.rootdict
scales = root['ACAD_SCALELIST']
def scale(key, name, paper, drawing):
    s = DXFTagStorage.from_text('0\nSCALE\n100\nAcDbScale\n70\n0\n300\n%s\n140\n%s\n141\n%s\n290\n0\n'
                                % (name, paper, drawing), doc)
    doc.entitydb.add(s)
    doc.objects.add_object(s)
    s.dxf.owner = scales.dxf.handle
    scales[key] = s
    return s
fifty = scale('A0', '1:50', 1.0, 50.0)
scale('A1', '1:1', 1.0, 1.0)
scale('A2', '1:2', 1.0, 3.0)
scale('A3', '1/4" = 1\'-0"', 0.25, 12.0)
root.get_required_dict('AcDbVariableDictionary').add_dict_var('CANNOSCALE', '1:50')
note = doc.modelspace().add_mtext('Note', dxfattribs={'insert': (5, 5)})
port = doc.layouts.get('Layout1').add_viewport(center=(100, 100), size=(80, 60), view_center_point=(0, 0),
                                               view_height=40)
port.new_extension_dict().add_xrecord('ASDK_XREC_ANNOTATION_SCALE_INFO').reset([(90, 1), (340, fifty.dxf.handle)])
def record(name, tags):
    x = doc.objects.add_xrecord(root.dxf.handle)
    x.reset(tags)
    root[name] = x
record('DWGPROPS', [(1, 'DWGPROPS COOKIE'), (2, 'Bridge'), (3, 'Deck plan'), (4, 'A. Author'), (6, 'First issue'),
                    (7, 'deck; steel'), (8, 'B. Saver'), (9, '3'), (300, 'Client=ACME')]
                   + [(c, '=') for c in range(301, 310)]
                   + [(40, 1.25), (41, 2459000.5), (42, 2459001.25), (1, 'https://example.org'), (90, 0)])
record('ACDB_RECOMPOSE_DATA', [(90, 1), (330, note.dxf.handle)])
doc.saveas(sys.argv[1])
)PY";

// One line each: the properties' and recompose data's tags, every scale
// (name and units), what each viewport's annotation scale record names,
// the current scale; pointers told by what they point at.
const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
root = doc.rootdict
def get(v):
    return (db.get(v) or db.get(v.upper())) if isinstance(v, str) else v
def scale(e):
    t = dict((t.code, t.value) for t in e.xtags.get_subclass('AcDbScale'))
    return '%s %g:%g' % (t[300], t[140], t[141])
def told(code, value):
    if code in (330, 340):
        e = get(value) if value.strip('0') else None
        if e is None:
            return 'null'
        return 'scale ' + scale(e) if e.dxftype() == 'SCALE' else e.dxftype()
    return round(value, 6) if isinstance(value, float) else value
for name in ('DWGPROPS', 'ACDB_RECOMPOSE_DATA'):
    x = get(root.get(name))
    if x is not None:
        print(name, [(t.code, told(t.code, t.value)) for t in x.tags])
names = [scale(get(v)) for k, v in root['ACAD_SCALELIST'].items()]
for line in sorted(names):
    print('scale', line)
print('scale names told twice', len(names) - len({n.split(' ')[0] for n in names}))
for layout in doc.layouts:
    for port in layout.query('VIEWPORT'):
        if port.has_extension_dict and 'ASDK_XREC_ANNOTATION_SCALE_INFO' in port.get_extension_dict():
            x = port.get_extension_dict()['ASDK_XREC_ANNOTATION_SCALE_INFO']
            print('viewport', [(t.code, told(t.code, t.value)) for t in get(x).tags])
variables = root.get('AcDbVariableDictionary')
if variables is not None and 'CANNOSCALE' in variables:
    print('CANNOSCALE', get(variables['CANNOSCALE']).dxf.value)
)PY";

std::vector<std::string> readBack(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    std::vector<std::string> lines = runEzdxfScript(folder, kReadScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf << "\n" << testing::PrintToString(lines);
    return lines;
}

class DxfRootObjectsKept : public EzdxfSaveTest {};

TEST_F(DxfRootObjectsKept, PropertiesRecomposeDataAndScalesComeBackAsRead)
{
    const std::string cookie = "[(1, 'DWGPROPS COOKIE'), (2, ''), (3, ''), (4, ''), (6, ''), (7, ''), ";
    const std::string unnamed = "(300, '='), (301, '='), (302, '='), (303, '='), (304, '='), (305, '='), "
                                "(306, '='), (307, '='), (308, '='), (309, '='), ";
    struct Row {
        const char* file; // "" for the drawing kMakeScript makes
        // Lines the saved file's read-back holds; none: those of the file
        // itself, which must be DXF.
        std::vector<std::string> holds;
    };
    const Row rows[] = {
        {"",
         {"DWGPROPS [(1, 'DWGPROPS COOKIE'), (2, 'Bridge'), (3, 'Deck plan'), (4, 'A. Author'), (6, 'First issue'), "
          "(7, 'deck; steel'), (8, 'B. Saver'), (9, '3'), (300, 'Client=ACME'), (301, '='), (302, '='), (303, '='), "
          "(304, '='), (305, '='), (306, '='), (307, '='), (308, '='), (309, '='), (40, 1.25), (41, 2459000.5), "
          "(42, 2459001.25), (1, 'https://example.org'), (90, 0)]",
          "ACDB_RECOMPOSE_DATA [(90, 1), (330, 'MTEXT')]",
          // 1:50 stands for the save's; the 1:2 of other units takes the
          // save's place, the imperial scale is added.
          "scale 1:50 1:50", "scale 1:1 1:1", "scale 1:2 1:3", "scale 1/4\" = 1'-0\" 0.25:12", "scale 1:100 1:100",
          "scale names told twice 0", "viewport [(90, 1), (340, 'scale 1:50 1:50')]", "CANNOSCALE 1:50"}},
        // Properties a DWG holds, in the drawing's own order: recompose
        // data naming a table the open does not read keeps its place.
        {"libredwg/example_2000.dwg",
         {"DWGPROPS " + cookie + "(8, 'rurban'), (9, ''), " + unnamed +
              "(40, 0.07247), (41, 2454762.899421), (42, 2458927.307963), (1, ''), (90, 0)]",
          "ACDB_RECOMPOSE_DATA [(90, 1), (330, 'TABLESTYLE'), (330, 'null')]", "scale names told twice 0"}},
        {"skymakerolof-dxf/polyfacemesh.dxf", {}},
        {"dxf-parser/mtext-test.dxf", {}},
        {"ezdxf/3_us_main.dxf", {}},
        {"skymakerolof-dxf/testModelPaperSpace.dxf", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(*row.file ? row.file : "made");
        fs::path original = kTestData / row.file;
        if (!*row.file) {
            original = env.file("made.dxf");
            int exitCode = 0;
            const std::vector<std::string> made = runEzdxfScript(env.path(), kMakeScript, original, exitCode);
            ASSERT_EQ(exitCode, 0) << testing::PrintToString(made);
        } else if (!fs::exists(original)) {
            continue; // no test data
        }
        const std::vector<std::string> holds = row.holds.empty() ? readBack(env.path(), original) : row.holds;
        ASSERT_FALSE(holds.empty());
        startSessionLineTypes();
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::vector<std::string> read = readBack(env.path(), saved);
        for (const std::string& line : holds)
            EXPECT_NE(std::find(read.begin(), read.end(), line), read.end())
                << line << "\nsaved:\n" << testing::PrintToString(read);
    }
}

} // namespace
