// What another program's drawing holds beyond the entities (groups, named
// views, draw order, extended data, header values) comes back after a save,
// read back by ezdxf.

#include "carried_objects_lines.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The build passes the test data folder in as TARVEX_TESTDATA_DIR. The sample drawing under it may
// be absent, so the tests that open it check for it first and skip.
const fs::path kTestData = TARVEX_TESTDATA_DIR;
const fs::path kSample = kTestData / "csharp-dwg-lib/sample_AC1015_ascii.dxf";

// One line per group, named view, draw order and layer's extended data;
// entities are told by kind, layer and first point, so that the new handles
// of a save compare alike. Draw-order lines list their entities after a tab,
// separated by " | ".
const char* kObjectsScript = R"PY(
import sys, ezdxf
from ezdxf import reorder
doc = ezdxf.readfile(sys.argv[1])

def desc(e):
    d = e.dxf
    if not d.is_supported('layer'):
        return e.dxftype()
    for key in ('insert', 'start', 'center', 'location', 'defpoint'):
        if d.hasattr(key):
            return '%s/%s/%s' % (e.dxftype(), d.layer, tuple(round(c, 6) for c in d.get(key)))
    if e.dxftype() == 'LWPOLYLINE':
        return '%s/%s/%s' % (e.dxftype(), d.layer, tuple(round(c, 6) for c in e.get_points('xy')[0]))
    return '%s/%s' % (e.dxftype(), d.layer)

for name, group in doc.groups:
    print('group', name, repr(group.dxf.description), group.dxf.selectable, sorted(desc(e) for e in group))
for view in doc.views:
    d = view.dxf
    print('view', d.name, tuple(round(c, 6) for c in d.center), round(d.height, 6), round(d.width, 6))
for layout in doc.blocks:
    record = layout.block_record
    if record.has_extension_dict and 'ACAD_SORTENTS' in record.get_extension_dict():
        order = layout.get_redraw_order()
        print('order', record.dxf.name + '\t' + ' | '.join(desc(e) for e in reorder.ascending(layout, order)))
for layer in doc.layers:
    if layer.xdata:
        for app in sorted(layer.xdata.data):
            print('layer xdata', layer.dxf.name, [tuple(t) for t in layer.xdata.get(app)])
lines = []
for e in doc.modelspace():
    if e.xdata:
        for app in e.xdata.data:
            if app.upper() != 'ACAD':
                lines.append('entity xdata %s %s' % (desc(e), [tuple(t) for t in e.xdata.get(app)]))
print(*sorted(lines), sep='\n')
)PY";

// Turns a drawing into comparable lines of text: the script prints them with coordinates rounded
// to six decimals and without handles, then withoutNamedKinds filters them by the kinds the open
// named. That list is put in upper case first. Passing the same list for the original and the
// saved file filters both alike.
std::vector<std::string> summary(const fs::path& folder, const fs::path& dxf, const std::wstring& named)
{
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(folder, kObjectsScript, dxf, exitCode);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A failed script
    // therefore marks the test as failed, but the caller still goes on with whatever lines were
    // printed.
    EXPECT_EQ(exitCode, 0) << dxf;
    return withoutNamedKinds(lines, QString::fromStdWString(named).toUpper().toStdString());
}

// The tests that save go one way: a drawing is written by a script or taken from the samples,
// opened as an OpenedDrawing, saved under a second name in the folder of env, and printed by a
// Python script run on the saved file. The printed lines are then held against expected text, so
// the spelling and order of a script's print calls are part of each expectation.
class DxfFileObjectsKept : public EzdxfSaveTest {
protected:
    // What readScript prints of the drawing makeScript writes, once opened
    // and saved as the user does; run under ASSERT_NO_FATAL_FAILURE.
    void savedAndRead(const std::string& name, const char* makeScript, const char* readScript,
                      std::vector<std::string>& lines)
    {
        // The lines go out through a parameter because the ASSERT macros need a void function. A
        // failed ASSERT leaves only this function, which is why callers wrap it: without
        // ASSERT_NO_FATAL_FAILURE they would go on to compare lines that were never read.
        const fs::path original = env.file(name + ".dxf");
        int exitCode = 0;
        // The script gets the path as sys.argv[1] and writes the drawing there. The lines it
        // prints are not used, only its exit code.
        runEzdxfScript(env.path(), makeScript, original, exitCode);
        ASSERT_EQ(exitCode, 0);
        startSessionLineTypes();
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        const fs::path saved = env.file(name + "-saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        lines = runEzdxfScript(env.path(), readScript, saved, exitCode);
        // The printed lines go into the failure message, as they are what there is to tell why the
        // script stopped.
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    }
};

TEST_F(DxfFileObjectsKept, GroupsViewsDrawOrderAndExtendedDataComeBack)
{
    if (!fs::exists(kSample))
        GTEST_SKIP() << "no test data";
    startSessionLineTypes();
    OpenedDrawing opened(kSample);
    ASSERT_TRUE(opened.opened);
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    // With KEEP_SAVED set to a path, the saved file is copied there to be looked at. The copy
    // comes before the comparisons, so it is there when they fail, and overwriting is allowed
    // because copy_file would otherwise throw on a second run.
    if (const char* keep = std::getenv("KEEP_SAVED"))
        fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
    // The original is summarised as the expectation, so no values are written out here. The lower
    // bound on its size matters: without it, two empty summaries would compare as equal and the
    // test would pass having checked nothing.
    const std::vector<std::string> read = summary(env.path(), kSample, opened.named);
    // Two groups, the view, three draw-order tables, fifteen layers' data.
    ASSERT_GE(read.size(), 20u);
    const std::vector<std::string> written = summary(env.path(), saved, opened.named);
    // A difference in size does not stop the test, so the loop can still show where the lists
    // part. It runs to the shorter size to stay inside both vectors. One missing line shifts those
    // after it, so the first mismatch is the one to read.
    EXPECT_EQ(written.size(), read.size());
    for (std::size_t i = 0; i < std::min(written.size(), read.size()); ++i)
        EXPECT_EQ(written[i], read[i]);
}

TEST_F(DxfFileObjectsKept, AnErasedMemberLeavesItsGroup)
{
    if (!fs::exists(kSample))
        GTEST_SKIP() << "no test data";
    startSessionLineTypes();
    OpenedDrawing opened(kSample);
    ASSERT_TRUE(opened.opened);
    // The LINE 69B of group *A1.
    const std::int32_t member = modelEntityWithFileHandle(opened.drawing, 0x69B);
    // The handle is the one in the file, while the model works with its own index. A negative
    // index means the sample holds no such entity, and erasing must not be tried with it.
    ASSERT_GE(member, 0);
    ASSERT_TRUE(opened.drawing.model.eraseEntity(member));
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    std::vector<std::string> groups;
    // The summary also prints views, draw orders and extended data. Searching backwards from
    // position 0 can match only at the start of the line, so this keeps just the lines that begin
    // with "group ".
    for (const std::string& line : summary(env.path(), saved, opened.named))
        if (line.rfind("group ", 0) == 0)
            groups.push_back(line);
    ASSERT_EQ(groups.size(), 2u);
    // The line reads as name, description as Python quotes it (here empty), selectable flag, then
    // the members sorted as text. The whole list is compared, so an erased member that stayed, or
    // another one lost with it, shows up. Adjacent literals join into one string.
    EXPECT_EQ(groups[0], "group *A1 '' 1 ['LINE/0/(3.592534, -3.291612, 0.0)', 'LINE/0/(3.592534, -4.11208, 0.0)', "
                         "'LINE/0/(3.592534, -5.997546, 0.0)', 'LINE/0/(3.592534, -6.974849, 0.0)', "
                         "'LINE/0/(3.592534, -7.795317, 0.0)']");
    EXPECT_NE(groups[1].find("*A2"), std::string::npos);
    // The other group must stay whole. A member told with its point is printed as
    // kind/layer/point, which has two slashes, so 12 slashes stand for 6 such members. A member
    // without a point would add only one.
    EXPECT_EQ(std::count(groups[1].begin(), groups[1].end(), '/'), 12);
}

} // namespace

namespace {

// A small drawing of another program in a code page of its own: the header
// values named, one TEXT whose bytes are the code page's.
void writeCodePageDrawing(const fs::path& path, const char* codePage, const std::string& textBytes)
{
    // Binary mode keeps the text bytes and the line ends just as given. The file has no tables at
    // all, so the dimension style in the header names an entry that does not exist, and a save has
    // to keep the name without finding the style.
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$ACADMAINTVER\n70\n6\n9\n$DWGCODEPAGE\n3\n"
        << codePage << "\n9\n$DIMSTYLE\n2\nISO-25 missing\n0\nENDSEC\n"
        << "0\nSECTION\n2\nENTITIES\n0\nTEXT\n5\n2A\n8\n0\n10\n1.0\n20\n2.0\n30\n0.0\n40\n2.5\n1\n" << textBytes
        << "\n0\nENDSEC\n0\nEOF\n";
}

// Prints the three header values on one line, then one line per TEXT. The text is escaped to plain
// ASCII so that the result does not hang on the encoding of the output; this escaping also doubles
// a backslash that is in the text itself.
const char* kHeaderScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(doc.header['$DWGCODEPAGE'], doc.header['$ACADMAINTVER'], doc.header['$DIMSTYLE'])
for e in doc.modelspace().query('TEXT'):
    print(e.dxf.text.encode('unicode_escape').decode('ascii'))
)PY";

// Reads the file unchanged, line ends included, since the caller searches for "\r\n". A file that
// cannot be opened gives an empty string, which then fails the search.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(DxfFileObjectsKept, HeaderValuesAndCodePageAreWrittenAsRead)
{
    // "Привет" in code page 1251.
    const std::string cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2";
    // One drawing per row: the code page and bytes it is written with, then what the saved file
    // must show. The last field tells whether the open must name $DWGCODEPAGE among what it
    // reports.
    struct Row {
        const char* codePage;
        std::string textBytes;
        const char* savedCodePage;
        const char* savedText; // as ezdxf escapes it
        bool named;
    };
    const Row rows[] = {
        {"ANSI_1251", cyrillic, "ANSI_1251", "\\u041f\\u0440\\u0438\\u0432\\u0435\\u0442", false},
        {"ANSI_1252", "Caf\xE9", "ANSI_1252", "Caf\\xe9", false},
        // A code page of two bytes a character the writer lacks: its own,
        // told after the open; the text is kept in escapes.
        {"ANSI_936", "\xC4\xE3\xBA\xC3", "ANSI_1250", "\\\\U+4F60\\\\U+597D", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.codePage);
        const fs::path original = env.file(std::string(row.codePage) + ".dxf");
        writeCodePageDrawing(original, row.codePage, row.textBytes);
        startSessionLineTypes();
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        // Compares two truth values, so it fails both when a lost code page goes unnamed and when
        // a kept one is named.
        EXPECT_EQ(opened.named.find(L"$DWGCODEPAGE") != std::wstring::npos, row.named) << opened.named;
        const fs::path saved = env.file(std::string(row.codePage) + "-saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        const std::vector<std::string> lines = runEzdxfScript(env.path(), kHeaderScript, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
        // The header line and the single TEXT make two lines. This has to be an ASSERT, as both
        // are indexed below.
        ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
        // The maintenance version and style name are the same for each row, since
        // writeCodePageDrawing fixes them; only the code page differs.
        EXPECT_EQ(lines[0], std::string(row.savedCodePage) + " 6 ISO-25 missing");
        EXPECT_EQ(lines[1], row.savedText);
        // Looks at the raw file as well as at what ezdxf decodes: for the second row the bytes
        // "Caf\xE9" must fill a line of their own, ended by CR LF. The row with a replaced code
        // page is left out because its text is saved as escapes, not as the original bytes.
        if (!row.named) {
            EXPECT_NE(fileBytes(saved).find("\n" + row.textBytes + "\r\n"), std::string::npos)
                << "the text is written in its code page's bytes";
        }
    }
}

// Kinds the model does not draw are carried as read; another application's
// extended data stays on them as on the entities it draws.
TEST_F(DxfFileObjectsKept, CarriedRecordsKeepOtherApplicationsData)
{
    // Each entity's string is its own kind in lower case, so data that lands on the wrong entity
    // after the save is seen. The application name is registered before it is used.
    const char* makeScript = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.appids.new('OTHER_APP')
msp = doc.modelspace()
for e in (msp.add_ray((0, 0), (1, 0)), msp.add_xline((0, 0), (0, 1)), msp.add_line((0, 0), (5, 5))):
    e.set_xdata('OTHER_APP', [(1000, e.dxftype().lower()), (1040, 2.5)])
doc.saveas(sys.argv[1])
)PY";
    // An entity that has lost its data prints nothing, so the loss appears as a missing line in
    // the comparison.
    const char* readScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.has_xdata('OTHER_APP'):
        print(e.dxftype(), [tuple(t) for t in e.get_xdata('OTHER_APP')])
)PY";
    std::vector<std::string> lines;
    ASSERT_NO_FATAL_FAILURE(savedAndRead("carried", makeScript, readScript, lines));
    // Sorting leaves the order in which the save writes the three entities out of the check.
    std::sort(lines.begin(), lines.end());
    const std::vector<std::string> expected = {
        "LINE [(1000, 'line'), (1040, 2.5)]",
        "RAY [(1000, 'ray'), (1040, 2.5)]",
        "XLINE [(1000, 'xline'), (1040, 2.5)]",
    };
    EXPECT_EQ(lines, expected);
}

// References held in other applications' extended data, a viewport's data
// beside its own view, a layout's printer data, and an image's name in the
// file's image dictionary.
TEST_F(DxfFileObjectsKept, ExtendedDataReferencesViewportDataAndImageNamesComeBack)
{
    // The four lines differ in y, which is how the reading script tells them apart. Their data
    // covers a reference to the line itself, one to an earlier line, one to the handle FFFF0 that
    // nothing in this small drawing has, and no reference. The 1070 values after two of the
    // references show whether what follows a handle survives.
    const char* makeScript = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.appids.new('OTHER_APP')
msp = doc.modelspace()
first = msp.add_line((0, 0), (1, 0))
second = msp.add_line((0, 1), (1, 1))
third = msp.add_line((0, 2), (1, 2))
later = msp.add_line((0, 3), (1, 3))
first.set_xdata('OTHER_APP', [(1000, 'self'), (1005, first.dxf.handle)])
second.set_xdata('OTHER_APP', [(1000, 'earlier'), (1005, first.dxf.handle), (1070, 7)])
third.set_xdata('OTHER_APP', [(1000, 'gone'), (1005, 'FFFF0'), (1070, 8)])
later.set_xdata('OTHER_APP', [(1000, 'none')])
sheet = doc.layouts.get('Layout1')
port = sheet.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(5, 6), view_height=40)
port.set_xdata('OTHER_APP', [(1000, 'before'), (1040, 99.0), (1040, 98.0), (1040, 97.0), (1040, 96.0)])
doc.appids.new('ACAD_PSEXT')
sheet.dxf_layout.set_xdata('ACAD_PSEXT', [(1000, 'Office printer'), (1000, 'Laser'), (1070, 0)])
doc.modelspace().dxf_layout.set_xdata('OTHER_APP', [(1000, 'model page')])
image_def = doc.add_image_def(filename='photo.png', size_in_pixel=(64, 48), name='photo')
msp.add_image(image_def, insert=(10, 10), size_in_units=(6.4, 4.8))
doc.saveas(sys.argv[1])
)PY";
    // A save may give entities new handles, so a 1005 value is looked up and printed as the line
    // it leads to: a handle to the first line becomes "line at y=0". Handle 0, or one not in the
    // file, prints as null. Viewports with id 1 or less are passed over, which leaves out the
    // sheet's own. An image dictionary entry may be an object or a bare handle, so handles are
    // compared.
    const char* readScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
def start(h):
    e = db.get(h) if h != '0' else None
    return 'null' if e is None else 'line at y=%g' % e.dxf.start.y
for e in doc.modelspace().query('LINE'):
    data = [(t.code, start(t.value) if t.code == 1005 else t.value) for t in e.get_xdata('OTHER_APP')]
    print('line at y=%g' % e.dxf.start.y, data)
for e in doc.layout('Layout1').query('VIEWPORT'):
    if e.dxf.get('id', 0) > 1:
        d = e.dxf
        print('viewport', tuple(round(c, 6) for c in d.view_center_point)[:2], round(d.view_height, 6),
              [tuple(t) for t in e.get_xdata('OTHER_APP')])
for layout in doc.layouts:
    for app in sorted(layout.dxf_layout.xdata.data if layout.dxf_layout.xdata else []):
        print('layout', layout.name, [tuple(t) for t in layout.dxf_layout.get_xdata(app)])
images = doc.rootdict.get('ACAD_IMAGE_DICT')
for image in doc.modelspace().query('IMAGE'):
    definition = db.get(image.dxf.image_def_handle)
    listed = [name for name, entry in images.items() if (entry.dxf.handle if hasattr(entry, 'dxf') else entry) == definition.dxf.handle]
    print('image', definition.dxf.filename, listed, db.get(definition.dxf.owner) is images)
)PY";
    std::vector<std::string> lines;
    ASSERT_NO_FATAL_FAILURE(savedAndRead("references", makeScript, readScript, lines));
    // Compared without sorting, so the model's lines must also come back in the order they were
    // drawn. The closing True of the image line says that the definition's owner is the image
    // dictionary itself.
    const std::vector<std::string> expected = {
        "line at y=0 [(1000, 'self'), (1005, 'line at y=0')]",
        "line at y=1 [(1000, 'earlier'), (1005, 'line at y=0'), (1070, 7)]",
        // A reference to nothing keeps its place as a null handle.
        "line at y=2 [(1000, 'gone'), (1005, 'null'), (1070, 8)]",
        "line at y=3 [(1000, 'none')]",
        "viewport (5.0, 6.0) 40.0 [(1000, 'before'), (1040, 99.0), (1040, 98.0), (1040, 97.0), (1040, 96.0)]",
        "layout Layout1 [(1000, 'Office printer'), (1000, 'Laser'), (1070, 0)]",
        // The model layout's fixed printer data gives way to the file's.
        "layout Model [(1000, 'model page')]",
        "image photo.png ['photo'] True",
    };
    EXPECT_EQ(lines, expected);
}

// Other applications' data on the table entries a save writes anew, on
// fixed entries of the template too, references made the saved file's; the
// annotative style's marker as the file gave it, in place of the template's.
TEST_F(DxfFileObjectsKept, TableEntriesKeepOtherApplicationsData)
{
    // The extended data is put on entries of six tables, with a different text on each so that a
    // mix-up shows. Two of them also hold a handle: the dimension style refers to the linetype
    // DASHED, and the block TAG to the block LATER. Both blocks are inserted and DASHED is used by
    // a line, so the drawing has a use for them.
    const char* makeScript = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000', setup=['linetypes'])
doc.appids.new('OTHER_APP')
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0), dxfattribs={'linetype': 'DASHED'})
later = doc.blocks.new('LATER')
later.add_circle((0, 0), 1)
tag = doc.blocks.new('TAG')
tag.add_circle((0, 0), 2)
msp.add_blockref('TAG', (20, 0))
msp.add_blockref('LATER', (30, 0))
data = lambda text, *rest: [(1000, text)] + list(rest)
doc.styles.get('Standard').set_xdata('OTHER_APP', data('text style'))
doc.appids.new('AcadAnnotative')
doc.appids.new('ACAD_PSEXT')
doc.styles.new('Annotative').set_xdata('AcadAnnotative', [(1000, 'AnnotativeData'), (1002, '{'), (1070, 1), (1070, 0), (1002, '}')])
doc.dimstyles.get('Standard').set_xdata('OTHER_APP', data('dimension style', (1005, doc.linetypes.get('DASHED').dxf.handle)))
doc.linetypes.get('Continuous').set_xdata('OTHER_APP', data('fixed linetype'))
doc.linetypes.get('DASHED').set_xdata('OTHER_APP', data('linetype'))
doc.appids.get('ACAD_PSEXT').set_xdata('OTHER_APP', data('template application'))
doc.viewports.get('*Active')[0].set_xdata('OTHER_APP', data('active view'))
tag.block_record.set_xdata('OTHER_APP', data('block', (1005, later.block_record.dxf.handle)))
msp.block_record.set_xdata('OTHER_APP', data('model space'))
doc.layout('Layout1').block_record.set_xdata('OTHER_APP', data('sheet'))
doc.saveas(sys.argv[1])
)PY";
    // Handles are printed as the kind and name of what they lead to, such as "LTYPE DASHED", and
    // looked up a second time in upper case if the first spelling finds nothing. Entry names are
    // put in upper case so that *Active and *ACTIVE compare alike. Data under ACAD is left out, as
    // only that of other applications is checked.
    const char* readScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
def value(t):
    if t.code != 1005:
        return t.value
    e = db.get(t.value) or db.get(t.value.upper())
    return 'null' if e is None else '%s %s' % (e.dxftype(), e.dxf.name)
lines = []
for table in (doc.styles, doc.dimstyles, doc.linetypes, doc.appids, doc.viewports, doc.block_records):
    for entry in table:
        for app in sorted(entry.xdata.data if entry.xdata else []):
            if app.upper() != 'ACAD':
                lines.append('%s %s %s %s' % (entry.dxftype(), entry.dxf.name.upper(), app,
                                              [(t.code, value(t)) for t in entry.get_xdata(app)]))
print(*sorted(lines), sep='\n')
)PY";
    std::vector<std::string> lines;
    ASSERT_NO_FATAL_FAILURE(savedAndRead("tables", makeScript, readScript, lines));
    // The script sorts its lines as text, so a new expectation has to go in at its sorted place,
    // not at the end.
    const std::vector<std::string> expected = {
        "APPID ACAD_PSEXT OTHER_APP [(1000, 'template application')]",
        "BLOCK_RECORD *MODEL_SPACE OTHER_APP [(1000, 'model space')]",
        "BLOCK_RECORD *PAPER_SPACE OTHER_APP [(1000, 'sheet')]",
        // The block it names is written after it.
        "BLOCK_RECORD TAG OTHER_APP [(1000, 'block'), (1005, 'BLOCK_RECORD LATER')]",
        "DIMSTYLE STANDARD OTHER_APP [(1000, 'dimension style'), (1005, 'LTYPE DASHED')]",
        "LTYPE CONTINUOUS OTHER_APP [(1000, 'fixed linetype')]",
        "LTYPE DASHED OTHER_APP [(1000, 'linetype')]",
        "STYLE ANNOTATIVE AcadAnnotative [(1000, 'AnnotativeData'), (1002, '{'), (1070, 1), (1070, 0), (1002, '}')]",
        "STYLE STANDARD OTHER_APP [(1000, 'text style')]",
        "VPORT *ACTIVE OTHER_APP [(1000, 'active view')]",
    };
    EXPECT_EQ(lines, expected);
}

// A save writes the image definitions its images use: one no image uses is
// named after the open, once per definition.
TEST_F(DxfFileObjectsKept, AnImageDefinitionWithoutImageIsNamed)
{
    // The first field is pasted into the script between list brackets, so it has to be valid as
    // Python list items; an empty string gives an empty list and no image at all.
    struct Row {
        const char* images; // the definitions drawn, by file name
        const char* named;  // "" when nothing is
    };
    // The script always defines a.png and b.png, so the count expected is two less the images
    // drawn: 0, 1 and 2.
    const Row rows[] = {
        {"'a.png', 'b.png'", ""},
        {"'a.png'", "1 IMAGEDEF (without image)"},
        {"", "2 IMAGEDEF (without image)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.images);
        // The raw string is cut at the open bracket and taken up again at the closing one, with
        // the row's names between them.
        const std::string makeScript = std::string(R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
defs = {name: doc.add_image_def(filename=name, size_in_pixel=(8, 8)) for name in ('a.png', 'b.png')}
for name in [)PY") + row.images + R"PY(]:
    msp.add_image(defs[name], insert=(0, 0), size_in_units=(1, 1))
doc.saveas(sys.argv[1])
)PY";
        // Each row writes over the same file. The drawing opened from it lives only inside the
        // loop body, so it is gone before the next row writes.
        const fs::path original = env.file("images.dxf");
        int exitCode = 0;
        runEzdxfScript(env.path(), makeScript.c_str(), original, exitCode);
        ASSERT_EQ(exitCode, 0);
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        const std::string named = QString::fromStdWString(opened.named).toStdString();
        // An empty expectation cannot be searched for, since an empty string is found in any text.
        // That row checks instead that IMAGEDEF is not mentioned at all.
        if (*row.named)
            EXPECT_NE(named.find(row.named), std::string::npos) << named;
        else
            EXPECT_EQ(named.find("IMAGEDEF"), std::string::npos) << named;
    }
}
