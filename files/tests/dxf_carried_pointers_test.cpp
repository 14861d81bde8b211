// The pointers of records written as read (a LEADER's or ATTRIB's material,
// visual and plot style) and of header variables ($CMATERIAL ...) land on
// the saved record of the same name; where the save writes no such record
// the open names what it drops. Read back by ezdxf.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_import_blocks.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each row's drawing is made by this head and the row's own lines; header()
// gives a header variable as the file holds it.
const char* kMakeHead = R"PY(
import sys, ezdxf
from ezdxf.entities.dxfentity import DXFTagStorage
doc = ezdxf.new('R2007')
msp = doc.modelspace()
root = doc.rootdict
HEADER = []
def plot_style(name):
    styles = root['ACAD_PLOTSTYLENAME']
    p = doc.objects.add_placeholder(styles.dxf.handle)
    styles[name] = p
    return p.dxf.handle
def look(name):
    looks = root['ACAD_VISUALSTYLE']
    v = doc.objects.new_entity('VISUALSTYLE', dxfattribs={'owner': looks.dxf.handle, 'description': name,
                                                            'style_type': 8, 'internal_use_only_flag': 0})
    looks[name] = v
    return v.dxf.handle
def table_style(name):
    tables = root['ACAD_TABLESTYLE']
    t = DXFTagStorage.from_text('0\nTABLESTYLE\n100\nAcDbTableStyle\n3\n%s\n70\n0\n71\n0\n40\n1.5\n41\n1.5\n'
                                '280\n0\n281\n0\n' % name, doc)
    doc.entitydb.add(t)
    doc.objects.add_object(t)
    t.dxf.owner = tables.dxf.handle
    tables[name] = t
    return t.dxf.handle
def material(name):
    return (doc.materials.get(name) if name in doc.materials else doc.materials.new(name)).dxf.handle
def leader(**attribs):
    msp.add_leader([(0, 0), (5, 5), (10, 5)], dxfattribs=attribs)
def attribute(**attribs):
    if 'TAG' not in doc.blocks:
        doc.blocks.new('TAG').add_attdef('NO', (0, 0))
    ref = msp.add_blockref('TAG', (20, 0))
    ref.add_auto_attribs({'NO': '7'})
    for a in ref.attribs:
        for key, value in attribs.items():
            a.dxf.set(key, value)
def header(name, code, handle):
    HEADER.append((name, code, handle))
)PY";

// A header variable ezdxf writes takes the value HEADER gives, which it
// would otherwise make valid.
const char* kMakeTail = R"PY(
import re
doc.saveas(sys.argv[1])
text = open(sys.argv[1]).read()
for name, code, handle in HEADER:
    line = '  9\n%s\n%d\n%s\n' % (name, code, handle)
    text, n = re.subn(r'  9\n%s\n *%d\n[^\n]*\n' % (re.escape(name), code), line, text, count=1)
    if n == 0:
        text = text.replace('  0\nENDSEC\n', line + '  0\nENDSEC\n', 1)
open(sys.argv[1], 'w').write(text)
)PY";

// Each LEADER's and ATTRIB's pointers and the header's, by what they name.
const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
plot_names = {v.dxf.handle.upper(): k for k, v in doc.rootdict['ACAD_PLOTSTYLENAME'].items()}
def named(h):
    e = db.get(h) or db.get(h.upper())
    if e is None:
        return 'missing ' + h
    kind = e.dxftype()
    if kind == 'ACDBPLACEHOLDER':
        return 'plot style ' + plot_names.get(h.upper(), 'unlisted')
    if kind == 'VISUALSTYLE':
        return 'visual style ' + e.dxf.description
    if kind == 'TABLESTYLE':
        return 'table style ' + [t.value for t in e.xtags.get_subclass('AcDbTableStyle') if t.code == 3][0]
    return '%s %s' % (kind.lower(), e.dxf.get('name', '?'))
for e in doc.modelspace():
    for x in [e] + (list(e.attribs) if e.dxftype() == 'INSERT' else []):
        if x.dxftype() in ('LEADER', 'ATTRIB'):
            keys = ('material_handle', 'visualstyle_handle', 'plotstyle_handle')
            print(' | '.join([x.dxftype()] + [named(x.dxf.get(k)) for k in keys if x.dxf.hasattr(k)]))
for name in ('$CMATERIAL', '$CMLEADERSTYLE', '$CTABLESTYLE'):
    if name in doc.header:
        print(name, '|', named(doc.header[name]))
print('errors', len(doc.audit().errors))
)PY";

bool holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DxfCarriedPointers : public EzdxfSaveTest {};

TEST_F(DxfCarriedPointers, PointersLandOnTheSavedRecordOrAreNamed)
{
    struct Row {
        const char* name;
        const char* make;                // lines after kMakeHead
        std::vector<std::string> holds; // lines the saved file's read-back holds
        std::vector<std::string> named; // what the open names
        const char* lacks = nullptr;    // a line start the read-back lacks
    };
    const Row rows[] = {
        {"a leader's own material, visual and plot style",
         "leader(material_handle=material('Steel'), visualstyle_handle=look('Sketchy'), "
         "plotstyle_handle=plot_style('Thick'))\n",
         {"LEADER | material Steel | visual style Sketchy | plot style Thick", "errors 0"},
         {}},
        // The file's records of the names every saved file holds stand in
        // the place of the save's own.
        {"an attribute's plot style and a material of a saved file's name",
         "attribute(plotstyle_handle=plot_style('Thin'), material_handle=material('Global'))\n"
         "leader(visualstyle_handle=look('Realistic'))\n",
         {"ATTRIB | material Global | plot style Thin", "LEADER | visual style Realistic", "errors 0"},
         {}},
        {"header variables naming the file's own records",
         "doc.header['$CMATERIAL'] = material('Steel')\n"
         "header('$CMLEADERSTYLE', 340, doc.mleader_styles.new('Callout').dxf.handle)\n"
         "header('$CTABLESTYLE', 340, table_style('Schedule'))\n",
         {"$CMATERIAL | material Steel", "$CMLEADERSTYLE | mleaderstyle Callout", "$CTABLESTYLE | table style Schedule",
          "errors 0"},
         {}},
        {"header variables naming records of a saved file's names",
         "doc.header['$CMATERIAL'] = material('ByBlock')\n"
         "header('$CMLEADERSTYLE', 340, doc.mleader_styles.get('Standard').dxf.handle)\n"
         "header('$CTABLESTYLE', 340, table_style('Standard'))\n",
         {"$CMATERIAL | material ByBlock", "$CMLEADERSTYLE | mleaderstyle Standard",
          "$CTABLESTYLE | table style Standard", "errors 0"},
         {}},
        // A plot style name no dictionary lists, a material of no record, a
        // visual style that is a dictionary: nothing the save writes.
        {"pointers at what the save does not write",
         "leader(plotstyle_handle=doc.objects.add_placeholder(root.dxf.handle).dxf.handle, material_handle='ABCDE', "
         "visualstyle_handle=root['ACAD_VISUALSTYLE'].dxf.handle)\n"
         "header('$CMATERIAL', 347, 'ABCDE')\n",
         {"LEADER", "errors 0"},
         {"1 LEADER material", "1 LEADER plot style", "1 LEADER visual style", "1 $CMATERIAL header value"},
         "$CMATERIAL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenedAndSaved out;
        ASSERT_NO_FATAL_FAILURE(openedAndSaved(std::string(kMakeHead) + row.make + kMakeTail, kReadScript, out));
        const std::string& named = out.named;
        for (const std::string& part : row.named)
            EXPECT_NE(named.find(part), std::string::npos) << part << " in " << named;
        if (row.named.empty()) {
            EXPECT_EQ(named.find("LEADER "), std::string::npos) << named;
        }
        const std::vector<std::string>& read = out.read;
        for (const std::string& line : row.holds)
            EXPECT_TRUE(holds(read, line)) << line << "\nsaved:\n" << testing::PrintToString(read);
        for (const std::string& line : read) {
            if (row.lacks) {
                EXPECT_NE(line.rfind(row.lacks, 0), 0u) << line;
            }
        }
    }
}

// An import keeps none of its file's objects, and the drawing's own may
// use the same handles: the records it carries drop their pointers at once.
TEST_F(DxfCarriedPointers, AnImportDropsItsRecordsPointersAndNamesThem)
{
    const fs::path original = env.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(
        env.path(), std::string(kMakeHead) + "leader(plotstyle_handle=plot_style('Thick'))\n" + kMakeTail, original));
    startSessionLineTypes();
    DrawingData drawing;
    const DxfReadResult result = importDxfAsBlock(original, L"PART", drawing, defaultDxfHost());
    ASSERT_TRUE(result.opened());
    EXPECT_EQ(result.notRead.counts.count("LEADER plot style"), 1u)
        << QString::fromStdWString(result.notRead.list()).toStdString();
    const CarriedRecords& carried = drawing.carried;
    ASSERT_FALSE(carried.empty());
    for (const auto& [place, records] : carried.places())
        for (const CarriedRecord& record : records)
            EXPECT_TRUE(std::none_of(record.pairs.begin(), record.pairs.end(),
                                     [](const CarriedPair& pair) { return pair.code == 390; }));
}

} // namespace
