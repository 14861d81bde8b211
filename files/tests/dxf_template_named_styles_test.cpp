// A file's own styles and materials under the names every saved file
// holds come back as read, in the place of the save's own and with what
// points at them and their own extension dictionaries (none where the
// file gave none); the save's stay where the file has none or gives a
// damaged one. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Standard multiline style with a third element and another program's
// data (and a multiline drawn with it), Standard leader style of text
// height 7, the Global material, the Standard table style and a
// Realistic visual style of the file's own. The table style, the ByLayer
// material and the visual style hold data of the file in an extension
// dictionary; the ByBlock material has none.
const char* kMakeScript = R"PY(
import sys, ezdxf
from ezdxf.entities.dxfentity import DXFTagStorage
doc = ezdxf.new('R2000')
root = doc.rootdict
def own_data(entity, text):
    entity.new_extension_dict().add_xrecord('FILEDATA').reset([(1, text), (90, 7)])
doc.appids.new('OTHERAPP')
lines = doc.mline_styles.get('Standard')
lines.elements.append(0.0, 1, 'BYLAYER')
lines.set_xdata('OTHERAPP', [(1000, 'kept'), (1070, 7)])
doc.modelspace().add_mline([(0, 0), (10, 0), (10, 5)])
doc.mleader_styles.get('Standard').dxf.char_height = 7.0
steel = doc.materials.get('Global')
steel.dxf.description = 'Brushed steel'
steel.dxf.diffuse_color_factor = 0.5
tables = root['ACAD_TABLESTYLE']
table = DXFTagStorage.from_text('0\nTABLESTYLE\n100\nAcDbTableStyle\n3\nStandard\n70\n0\n71\n0\n40\n2.25\n41\n0.75\n'
                                '280\n0\n281\n0\n', doc)
doc.entitydb.add(table)
doc.objects.add_object(table)
table.dxf.owner = tables.dxf.handle
tables['Standard'] = table
own_data(table, 'table of the file')
own_data(doc.materials.get('ByLayer'), 'material of the file')
looks = root['ACAD_VISUALSTYLE']
look = doc.objects.new_entity('VISUALSTYLE', dxfattribs={'owner': looks.dxf.handle, 'description': 'Realistic',
                                                          'style_type': 8, 'brightness': 33.0,
                                                          'internal_use_only_flag': 0})
looks['Realistic'] = look
own_data(look, 'look of the file')
doc.saveas(sys.argv[1])
)PY";

const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
root = doc.rootdict
def get(v):
    return (db.get(v) or db.get(v.upper())) if isinstance(v, str) else v
def entry(dictionary, name):
    d = get(root.get(dictionary))
    return get(d.get(name)) if d is not None and name in d else None
def xdata(e, app):
    return [(t.code, t.value) for t in e.get_xdata(app)] if e.has_xdata(app) else None
lines = entry('ACAD_MLINESTYLE', 'Standard')
print('mlinestyle', [(round(e.offset, 6), e.color, e.linetype) for e in lines.elements], xdata(lines, 'OTHERAPP'))
for mline in doc.modelspace().query('MLINE'):
    print('mline style', len(get(mline.dxf.style_handle).elements))
leader = entry('ACAD_MLEADERSTYLE', 'Standard')
print('mleaderstyle', leader.dxf.char_height, get(leader.dxf.text_style_handle).dxf.name)
steel = entry('ACAD_MATERIAL', 'Global')
print('material', steel.dxf.description, steel.dxf.diffuse_color_factor)
table = entry('ACAD_TABLESTYLE', 'Standard')
if table is not None:
    t = dict((x.code, x.value) for x in reversed(table.xtags.get_subclass('AcDbTableStyle')))
    print('tablestyle', t.get(40), t.get(41))
for name in ('Realistic', 'Basic'):
    look = entry('ACAD_VISUALSTYLE', name)
    if look is not None:
        print('visualstyle', name, look.dxf.style_type, look.dxf.brightness)
# Each record's extension dictionary: its entries, the data of the file's.
def dictionary(what, e):
    if e is None or not e.has_extension_dict:
        print(what, 'no dictionary')
        return
    d = e.get_extension_dict().dictionary
    record = get(d.get('FILEDATA')) if 'FILEDATA' in d else None
    print(what, 'dictionary', sorted(d.keys()), [(t.code, t.value) for t in record.tags] if record else None)
for what, (name, key) in {'tablestyle': ('ACAD_TABLESTYLE', 'Standard'), 'bylayer': ('ACAD_MATERIAL', 'ByLayer'),
                          'byblock': ('ACAD_MATERIAL', 'ByBlock'), 'global': ('ACAD_MATERIAL', 'Global'),
                          'realistic': ('ACAD_VISUALSTYLE', 'Realistic'),
                          'basic': ('ACAD_VISUALSTYLE', 'Basic')}.items():
    dictionary(what, entry(name, key))
print('file data', sorted(t.value for x in doc.objects.query('XRECORD') for t in x.tags
                         if t.code == 1 and t.value.endswith('of the file')))
print('audit errors', len(doc.audit().errors))
)PY";

std::vector<std::string> readBack(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    std::vector<std::string> lines = runEzdxfScript(folder, kReadScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf << "\n" << testing::PrintToString(lines);
    return lines;
}

// The file's text with its first occurrence of from as to.
void replaceInFile(const fs::path& path, const std::string& from, const std::string& to)
{
    std::string text = savedText(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
}

class DxfTemplateNamedStyles : public EzdxfSaveTest {};

TEST_F(DxfTemplateNamedStyles, FilesOwnStylesComeBackAsRead)
{
    const fs::path made = env.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kMakeScript, made));
    struct Row {
        const char* what;
        // Damages the made file; none: as made.
        void (*damage)(const fs::path&);
        std::vector<std::string> holds;
    };
    const Row rows[] = {
        {"as made",
         nullptr,
         {"mlinestyle [(0.5, 256, 'BYLAYER'), (-0.5, 256, 'BYLAYER'), (0.0, 1, 'BYLAYER')] "
          "[(1000, 'kept'), (1070, 7)]",
          "mline style 3", "mleaderstyle 7.0 Standard", "material Brushed steel 0.5", "tablestyle 2.25 0.75",
          "visualstyle Realistic 8 33.0",
          // The file has none of this name: the save's own.
          "visualstyle Basic 7 0.0", "audit errors 0",
          "tablestyle dictionary ['FILEDATA'] [(1, 'table of the file'), (90, 7)]",
          "bylayer dictionary ['FILEDATA'] [(1, 'material of the file'), (90, 7)]",
          "realistic dictionary ['FILEDATA'] [(1, 'look of the file'), (90, 7)]",
          // The file's have none: not the save's, whose data would
          // describe the save's own.
          "byblock no dictionary", "global no dictionary",
          "basic dictionary ['ACAD_XREC_ROUNDTRIP'] None",
          "file data ['look of the file', 'material of the file', 'table of the file']"}},
        // A table style whose width is no number: the save's own, the
        // others still the file's.
        {"damaged table style",
         [](const fs::path& path) { replaceInFile(path, " 40\n2.25\n", " 40\n2.25 wide\n"); },
         {"tablestyle 1.5 1.5", "mleaderstyle 7.0 Standard", "audit errors 0",
          "tablestyle dictionary ['ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP', 'ACAD_XREC_ROUNDTRIP'] None",
          "file data ['look of the file', 'material of the file']"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path original = env.file("original.dxf");
        fs::copy_file(made, original, fs::copy_options::overwrite_existing);
        if (row.damage) {
            ASSERT_NO_FATAL_FAILURE(row.damage(original));
        }
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::vector<std::string> read = readBack(env.path(), saved);
        for (const std::string& line : row.holds)
            EXPECT_NE(std::find(read.begin(), read.end(), line), read.end())
                << line << "\nsaved:\n" << testing::PrintToString(read);
    }
}

} // namespace
