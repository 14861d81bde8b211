// The extension dictionaries other programs hang on entities (in dimension
// blocks too), on every table entry and table head, with the records they hold,
// come back after a save on the same records, read back by ezdxf.

#include "ezdxf_runner.h"
#include "named_kinds.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// One line per record with a non-empty extension dictionary or a sun: the record
// (an entity told by kind, layer and first point, so that the new handles of
// a save compare alike), a tab, and the dictionary's contents: nested
// dictionaries, XRECORD data with pointers told by their target, other
// objects by kind. A dictionary without entries carries nothing and is left
// out.
const char* kDictionariesScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
POINTERS = set(range(320, 370)) | set(range(390, 400)) | {480, 481, 1005}

def desc(e):
    d = e.dxf
    if not d.is_supported('layer'):
        return e.dxftype() + (' ' + d.name if d.is_supported('name') and d.hasattr('name') else '')
    for key in ('insert', 'start', 'center', 'location', 'defpoint', 'vtx0'):
        if d.hasattr(key):
            return '%s/%s/%s' % (e.dxftype(), d.layer, tuple(round(c, 6) for c in d.get(key)))
    return '%s/%s' % (e.dxftype(), d.layer)

# An object listed in a dictionary by that entry's name: one of the file may
# stand for the saved file's object of the same name (a visual style).
def listed(e):
    owner = db.get(e.dxf.get('owner', '0'))
    if e.dxf.is_supported('layer') or owner is None or owner.dxftype() != 'DICTIONARY':
        return None
    for k, v in owner.items():
        if (v if isinstance(v, str) else v.dxf.handle) == e.dxf.handle:
            return 'entry ' + k.upper()
    return None

def value(code, v):
    if code in POINTERS:
        e = db.get(str(v)) or db.get(str(v).upper())
        if e is None:
            return 'none'
        return listed(e) or desc(e)
    if isinstance(v, float):
        return round(v, 6)
    if isinstance(v, (tuple, list)) or hasattr(v, 'x'):
        return tuple(round(c, 6) for c in v)
    return v

def dump(obj):
    if isinstance(obj, str):
        obj = db.get(obj)
    if obj is None:
        return 'missing'
    kind = obj.dxftype()
    if kind == 'DICTIONARY':
        return '{' + ', '.join('%s: %s' % (k, dump(v)) for k, v in sorted(obj.items())) + '}'
    if kind == 'XRECORD':
        return 'XRECORD' + str([(t.code, value(t.code, t.value)) for t in obj.tags])
    if kind == 'SUN':
        return 'SUN' + str(sorted((k, v) for k, v in obj.dxf.all_existing_dxf_attribs().items() if k not in ('handle', 'owner')))
    return kind

def line(what, e):
    if e.has_extension_dict:
        text = dump(e.get_extension_dict().dictionary)
        if text != '{}':
            print(what + '\t' + text)

# A dimension's block is written back as read while the dimension is
# unchanged; its name may change.
for block in doc.blocks:
    for e in block:
        line('entity ' + desc(e), e)
        if e.dxftype() == 'INSERT':
            for a in e.attribs:
                line('entity ' + desc(a), a)
for block in doc.blocks:
    for e in block.query('VIEWPORT'):
        if e.dxf.get('sun_handle'):
            print('sun of ' + desc(e) + '\t' + dump(e.dxf.sun_handle))
for v in doc.viewports.get('*Active')[:1]:
    if v.dxf.get('sun_handle'):
        print('sun of the active view\t' + dump(v.dxf.sun_handle))
# A layout's record by its layout's name: a save names the records anew.
for record in doc.block_records:
    layout = db.get(record.dxf.get('layout', '0'))
    name = record.dxf.name.upper()
    if name.startswith('*PAPER_SPACE') and layout is not None:
        name = 'of layout ' + layout.dxf.name
    line('block record ' + name, record)
for layer in doc.layers:
    line('layer ' + layer.dxf.name, layer)
for view in doc.views:
    line('view ' + view.dxf.name, view)
for kind, table in (('linetype', doc.linetypes), ('style', doc.styles), ('dimstyle', doc.dimstyles),
                    ('appid', doc.appids), ('ucs', doc.ucs)):
    for entry in table:
        line(kind + ' ' + entry.dxf.name.upper(), entry)
# Only the first *Active entry is the view a save writes.
for v in doc.viewports.get('*Active')[:1]:
    line('vport *ACTIVE', v)
for name in ('layers', 'linetypes', 'styles', 'dimstyles', 'appids', 'viewports', 'ucs', 'views', 'block_records'):
    line('table ' + name, getattr(doc, name).head)
# A layout by its name, without the round-trip record a save's template
# gives every layout of its own.
for layout in doc.layouts:
    record = layout.dxf_layout
    if record.has_extension_dict:
        entries = sorted(record.get_extension_dict().dictionary.items())
        text = ', '.join('%s: %s' % (k, dump(v)) for k, v in entries if k != 'ACAD_XREC_ROUNDTRIP')
        if text:
            print('layout ' + layout.name + '\t{' + text + '}')
)PY";

// The lines of a file without entities of kinds the open named (they are
// not saved).
std::multiset<std::string> dictionaryLines(const fs::path& folder, const fs::path& dxf, const std::wstring& named)
{
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(folder, kDictionariesScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf << "\n" << testing::PrintToString(lines);
    const std::set<std::string> kinds = namedKinds(named);
    std::multiset<std::string> kept;
    const std::string onlyDrawOrder = "\t{ACAD_SORTENTS: SORTENTSTABLE}";
    for (const std::string& line : lines) {
        if (line.rfind("entity ", 0) == 0 && kinds.count(line.substr(7, line.find_first_of("/\t", 7) - 7)))
            continue;
        // A draw order the open named as not kept.
        if (kinds.count("SORTENTSTABLE") && line.size() > onlyDrawOrder.size() &&
            line.compare(line.size() - onlyDrawOrder.size(), onlyDrawOrder.size(), onlyDrawOrder) == 0)
            continue;
        kept.insert(line);
    }
    return kept;
}

struct DictionaryCase {
    const char* file;
    std::size_t atLeast; // lines the file gives, so a reader that finds none fails
};

class DxfExtensionDictionaries : public EzdxfSaveTest, public testing::WithParamInterface<DictionaryCase> {};

TEST_P(DxfExtensionDictionaries, ComeBackOnTheirRecords)
{
    const fs::path source = kTestData / GetParam().file;
    if (!fs::exists(source))
        GTEST_SKIP() << "no test data";
    startSessionLineTypes();
    OpenedDrawing opened(source);
    ASSERT_TRUE(opened.opened);
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    if (const char* keep = std::getenv("KEEP_SAVED_IN"))
        fs::copy_file(saved, fs::path(keep) / source.filename(), fs::copy_options::overwrite_existing);
    const std::multiset<std::string> read = dictionaryLines(env.path(), source, opened.named);
    ASSERT_GE(read.size(), GetParam().atLeast) << QString::fromStdWString(opened.named).toStdString();
    const std::multiset<std::string> written = dictionaryLines(env.path(), saved, opened.named);
    std::vector<std::string> lost, gained;
    std::set_difference(read.begin(), read.end(), written.begin(), written.end(), std::back_inserter(lost));
    std::set_difference(written.begin(), written.end(), read.begin(), read.end(), std::back_inserter(gained));
    EXPECT_TRUE(lost.empty() && gained.empty())
        << "lost:\n" << testing::PrintToString(lost) << "\ngained:\n" << testing::PrintToString(gained);
    // What the save wrote opens again without naming anything the file
    // itself did not.
    OpenedDrawing again(saved);
    ASSERT_TRUE(again.opened);
    const std::set<std::string> before = namedKinds(opened.named);
    for (const std::string& kind : namedKinds(again.named))
        EXPECT_TRUE(before.count(kind)) << kind << " named only on opening the saved file";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DxfExtensionDictionaries,
    testing::Values(DictionaryCase{"libredwg/example_2000.dxf", 15},
                    DictionaryCase{"dxf-parser/api-cw750-details.dxf", 50}, DictionaryCase{"netdxf/sample.dxf", 11},
                    DictionaryCase{"skymakerolof-dxf/Ceco.NET-Architecture-Tm-53.dxf", 12},
                    DictionaryCase{"ezdxf/mtext_complex_inline_codes.dxf", 8},
                    DictionaryCase{"ezdxf/viewports.dxf", 17}, DictionaryCase{"dxf-parser/extendeddata.dxf", 2}, DictionaryCase{"libredwg/2000/Leader.dxf", 2},
                    DictionaryCase{"csharp-dwg-lib/sample_AC1015_ascii.dxf", 10},
                    DictionaryCase{"skymakerolof-dxf/testHatch.dxf", 3}, DictionaryCase{"skymakerolof-dxf/floorplan.dxf", 3},
                    // The VPORT table's own dictionary, one pointing at a visual style the
                    // save's template holds under the same name.
                    DictionaryCase{"skymakerolof-dxf/issue27a.dxf", 1}, DictionaryCase{"libredwg/r14/Leader.dxf", 3},
                    // Linetypes, entities of dimension blocks and of ordinary blocks.
                    DictionaryCase{"csharp-dwg-lib/sample_AC1018_ascii.dxf", 30}, DictionaryCase{"libredwg/2000/TS1.dxf", 9},
                    // The sheet viewport of a layout other than the active one names a sun.
                    DictionaryCase{"qcad/flange.dxf", 3},
                    // Layouts: a thumbnail, a page set-up override, another program's print set-up.
                    DictionaryCase{"ezdxf/images.dxf", 1}, DictionaryCase{"libredwg/2000/PolyLine3D.dxf", 1},
                    DictionaryCase{"libredwg/2000/PolyLine2D.dxf", 1}),
    [](const testing::TestParamInfo<DictionaryCase>& info) {
        std::string name = fs::path(info.param.file).replace_extension().string();
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// Every object the file holds, and whether each DIMASSOC points back at a
// dimension: what an erased entity's dictionary held must leave with it.
const char* kObjectsScript = R"PY(
import sys, ezdxf, collections
doc = ezdxf.readfile(sys.argv[1])
kinds = collections.Counter(o.dxftype() for o in doc.objects)
print('dictionaries on dimensions', sum(1 for e in doc.modelspace() if e.dxftype() == 'DIMENSION' and e.has_extension_dict))
print('DIMASSOC', kinds['DIMASSOC'])
for o in doc.objects:
    owner = doc.entitydb.get(o.dxf.owner) if o.dxf.hasattr('owner') else None
    if o.dxf.hasattr('owner') and o.dxf.owner != '0' and owner is None:
        print('orphan', o.dxftype())
)PY";

// A DXF file and a DWG file: erasing a dimension after the open takes its
// dictionary along (the DWG's DIMASSOCs are named, not carried).
TEST_F(EzdxfSaveTest, AnErasedEntityTakesItsDictionaryAlong)
{
    struct Row {
        const char* file;
        std::vector<std::string> whole;
        std::vector<std::string> less;
    };
    const Row rows[] = {
        {"libredwg/example_2000.dxf", {"dictionaries on dimensions 7", "DIMASSOC 7"},
         {"dictionaries on dimensions 6", "DIMASSOC 6"}},
        {"libredwg/example_2000.dwg", {"dictionaries on dimensions 7", "DIMASSOC 0"},
         {"dictionaries on dimensions 6", "DIMASSOC 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const fs::path source = kTestData / row.file;
        if (!fs::exists(source))
            GTEST_SKIP() << "no test data";
        startSessionLineTypes();
        OpenedDrawing opened(source);
        ASSERT_TRUE(opened.opened);
        // The dimension of model space with the smallest handle that has a
        // dictionary.
        const CarriedFileObjects& kept = opened.drawing.carried.fileObjects;
        std::int32_t erased = -1;
        for (const auto& [place, handles] : kept.entityHandles)
            if (place.first == &opened.drawing.model && place.second == CarriedRecords::kSpaceItself)
                for (const auto& [id, handle] : handles)
                    if (erased < 0 && kept.extensionDictionaries.count(handle) &&
                        FindEntity(opened.drawing.model, id)->typeCode == EntityTypeDimension)
                        erased = id;
        ASSERT_GE(erased, 0);
        const fs::path whole = env.file("whole.dxf");
        ASSERT_TRUE(opened.save(whole));
        ASSERT_TRUE(opened.drawing.model.eraseEntity(erased));
        const fs::path less = env.file("less.dxf");
        ASSERT_TRUE(opened.save(less));
        int exitCode = 0;
        const std::vector<std::string> before = runEzdxfScript(env.path(), kObjectsScript, whole, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(before);
        const std::vector<std::string> after = runEzdxfScript(env.path(), kObjectsScript, less, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(after);
        EXPECT_EQ(before, row.whole);
        EXPECT_EQ(after, row.less);
    }
}

// The polyline vertices dimension associations point at, by their place in
// the polyline. (Associations of dimensions the open names leave with them.)
const char* kAssociationsScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
places = {}
for block in doc.blocks:
    for poly in block.query('POLYLINE'):
        for index, v in enumerate(poly.vertices):
            places[v.dxf.handle] = (index, poly)
lines = []
for o in doc.objects.query('DIMASSOC'):
    for t in o.xtags.get_subclass('AcDbDimAssoc'):
        if t.code != 331:
            continue
        e = db.get(t.value)
        if e is not None and e.dxftype() == 'VERTEX':
            index, poly = places[e.dxf.handle]
            lines.append('VERTEX %d of %s/%s at %s' % (index, poly.dxftype(), poly.dxf.layer,
                                                     tuple(round(c, 6) for c in e.dxf.location)))
for line in sorted(lines):
    print(line)
)PY";

class DxfDimensionAssociations : public EzdxfSaveTest, public testing::WithParamInterface<const char*> {};

// A dimension associated with a vertex of a 3D polyline keeps pointing at
// that vertex, and the save names no reference it could not write.
TEST_P(DxfDimensionAssociations, KeepTheirPolylineVertices)
{
    const fs::path source = kTestData / GetParam();
    if (!fs::exists(source))
        GTEST_SKIP() << "no test data";
    startSessionLineTypes();
    OpenedDrawing opened(source);
    ASSERT_TRUE(opened.opened);
    buildDimensionBlocks(opened.drawing, nullptr);
    const fs::path saved = env.file("saved.dxf");
    std::wstring error;
    SkippedKinds notWritten;
    ASSERT_TRUE(writeDxfDrawing(saved, opened.drawing, &opened.drawing.imageDefs, error, &notWritten));
    EXPECT_EQ(notWritten.list().find(L"DIMASSOC"), std::wstring::npos) << QString::fromStdWString(notWritten.list()).toStdString();
    int exitCode = 0;
    const std::vector<std::string> before = runEzdxfScript(env.path(), kAssociationsScript, source, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(before);
    ASSERT_FALSE(before.empty());
    const std::vector<std::string> after = runEzdxfScript(env.path(), kAssociationsScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(after);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Files, DxfDimensionAssociations,
                         testing::Values("libredwg/example_2000.dxf", "libredwg/example_2004.dxf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return fs::path(info.param).stem().string();
                         });

} // namespace
