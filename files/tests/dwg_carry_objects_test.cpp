// A DWG file opened and saved keeps what its objects hold beyond the
// drawing as a DXF file of the same drawing does: groups with their
// members, named views, draw order, the applications' extended data of
// layers, table entries, layouts and entities. Read back by ezdxf and held
// against the DXF file the same program wrote of the drawing.

#include "carried_objects_lines.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// One line per group, named view, UCS, draw order and layer's or entity's
// extended data; entities told by kind, layer and first point, so that the
// new handles of a save compare alike. Draw-order lines list their entities
// after a tab, separated by " | ".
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

def target(handle):
    e = doc.entitydb.get(handle) or doc.entitydb.get(handle.upper())
    if e is None:
        return 'none'
    return e.dxftype() + ' ' + (e.dxf.get('name', '') if e.dxf.is_supported('name') else desc(e))

# A pointer by what it points at: a save gives it a handle of its own.
def rounded(tags):
    return [(code, target(value) if code == 1005 else round(value, 6) if isinstance(value, float) else
             tuple(round(c, 6) for c in value) if isinstance(value, tuple) else value) for code, value in tags]

def other_data(what, e):
    for app in sorted(e.xdata.data if e.xdata else []):
        if app.upper() != 'ACAD':
            print(what, app, rounded(e.xdata.get(app)))

for name, group in doc.groups:
    print('group', name, repr(group.dxf.description), group.dxf.selectable, sorted(desc(e) for e in group))
for view in doc.views:
    d = view.dxf
    print('view', d.name, tuple(round(c, 6) for c in d.center), round(d.height, 6), round(d.width, 6),
          tuple(round(c, 6) for c in d.direction), tuple(round(c, 6) for c in d.target))
for ucs in doc.ucs:
    d = ucs.dxf
    print('ucs', d.name, tuple(round(c, 6) for c in d.origin), tuple(round(c, 6) for c in d.xaxis))
for layout in doc.blocks:
    record = layout.block_record
    if record.has_extension_dict and 'ACAD_SORTENTS' in record.get_extension_dict():
        order = layout.get_redraw_order()
        print('order', record.dxf.name + '\t' + ' | '.join(desc(e) for e in reorder.ascending(layout, order)))
for layer in doc.layers:
    other_data('layer xdata ' + layer.dxf.name, layer)
for kind, table in (('dimstyle', doc.dimstyles), ('style', doc.styles), ('linetype', doc.linetypes),
                    ('appid', doc.appids), ('block_record', doc.block_records)):
    for entry in table:
        other_data('entry xdata %s %s' % (kind, entry.dxf.name), entry)
# The save writes the model layout's data of its own.
for layout in doc.layouts:
    if layout.name.upper() != 'MODEL':
        other_data('layout xdata ' + layout.name, layout.dxf_layout)
# Only the first *Active entry is the view a save writes.
for view in doc.viewports.get('*Active')[:1]:
    other_data('entry xdata vport *Active', view)
lines = []
for e in doc.modelspace():
    if e.xdata:
        for app in e.xdata.data:
            if app.upper() != 'ACAD':
                lines.append('entity xdata %s %s %s' % (desc(e), app, rounded(e.xdata.get(app))))
print(*sorted(lines), sep='\n')
)PY";

// A line as both files give it: in capitals, as an R14 file holds names,
// which also has "___" for " @ " in them ("0 @ 1" is "0___1" there).
std::string normalised(std::string line)
{
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
    for (std::size_t at = line.find(" @ "); at != std::string::npos; at = line.find(" @ ", at))
        line.replace(at, 3, "___");
    return line;
}

// The lines without what the open named (entities of kinds it did not read
// leave the draw order, and their extended data goes with them) nor those
// beginning with one of the prefixes; sorted.
std::vector<std::string> withoutNamed(const std::vector<std::string>& lines, const std::wstring& named,
                                      const std::vector<std::string>& prefixes)
{
    std::vector<std::string> normal;
    for (const std::string& read : lines) {
        const std::string line = normalised(read);
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [&](const std::string& prefix) { return line.rfind(normalised(prefix), 0) == 0; }))
            normal.push_back(line);
    }
    std::vector<std::string> kept =
        withoutNamedKinds(normal, normalised(QString::fromStdWString(named).toStdString()));
    // In the order of their normalised text.
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::vector<std::string> summary(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(folder, kObjectsScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf << testing::PrintToString(lines);
    return lines;
}

std::size_t countStarting(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
}

class DwgCarryObjects : public EzdxfSaveTest {};

TEST_F(DwgCarryObjects, EachReleaseKeepsWhatItsDxfTwinHolds)
{
    struct Row {
        const char* dwg;
        const char* twin;
        // Lines the saved file must hold.
        std::size_t groups, views, orders, layerData, entryData;
        // Lines the two files give differently, by their start.
        std::vector<std::string> differing;
    };
    // The DXF files of the other program leave out a spline's own data,
    // which their SPLINE records hold in fields of their own.
    const std::string splineData = "entity xdata SPLINE/0 ACAD_SPLINE_DATA";
    // The save's own Annotative text style carries its mark.
    const std::string annotativeMark = "entry xdata style Annotative AcadAnnotative";
    // The R14 twins name model space's record *U
    const std::vector<std::string> modelRecord = {annotativeMark, "entry xdata block_record *U ",
                                                  "entry xdata block_record *Model_Space "};
    // and write MULTILEADERs as proxy entities.
    std::vector<std::string> r14Leader = modelRecord;
    r14Leader.push_back("entity xdata ACAD_PROXY_ENTITY/");
    // The twin's program gave a REGION without data a change id of zeros.
    std::vector<std::string> r14 = r14Leader;
    r14.push_back("entity xdata REGION/TAVOLO_3 ACAD_OBJECT_CHANGE_GUID");
    // The twin's writer added the *Active view's navigation data.
    const std::string navigation = "entry xdata vport *Active ACAD_NAV_VCDISPLAY";
    const Row rows[] = {
        // Its twin is of the later release, whose dynamic blocks have no
        // description nor icon.
        {"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", 2, 1, 3, 38, 20,
         {splineData, annotativeMark, "entry xdata block_record *U17 ", "entry xdata block_record MY_BLOCK_V2 "}},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", 2, 1, 3, 38, 23,
         {splineData, annotativeMark}},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", 2, 1, 3, 38, 23,
         {splineData, annotativeMark}},
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", 1, 0, 0, 1, 1, {annotativeMark}},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", 1, 0, 0, 1, 3, r14},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", 1, 1, 0, 1, 1, {annotativeMark}},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", 1, 0, 0, 1, 1, {annotativeMark}},
        // Dimension styles' data of later releases, pointers to linetypes
        // among it.
        {"libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf", 1, 0, 0, 0, 4, {annotativeMark}},
        {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf", 1, 0, 0, 0, 4, {annotativeMark}},
        {"libredwg/r14/Leader.dwg", "libredwg/r14/Leader.dxf", 1, 0, 0, 0, 4, r14Leader},
        {"libredwg/2000/PolyLine2D.dwg", "libredwg/2000/PolyLine2D.dxf", 0, 0, 1, 0, 4, {annotativeMark}},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", 1, 0, 1, 1, 6, {annotativeMark, navigation}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dwg);
        if (!fs::exists(kTestData / row.dwg))
            GTEST_SKIP() << "no test data";
        startSessionLineTypes();
        OpenedDrawing opened(kTestData / row.dwg);
        ASSERT_TRUE(opened.opened);
        const std::string named = QString::fromStdWString(opened.named).toStdString();
        for (const char* kind : {"GROUP", "VIEW", "UCS", "SORTENTSTABLE"})
            EXPECT_FALSE(listNamesKind(named, kind)) << kind << ": " << named;
        EXPECT_EQ(named.find("extended data (damaged)"), std::string::npos) << named;
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::vector<std::string> written = withoutNamed(summary(env.path(), saved), opened.named, row.differing);
        const std::vector<std::string> twin =
            withoutNamed(summary(env.path(), kTestData / row.twin), opened.named, row.differing);
        EXPECT_EQ(countStarting(written, "GROUP "), row.groups);
        EXPECT_EQ(countStarting(written, "VIEW "), row.views);
        EXPECT_EQ(countStarting(written, "ORDER "), row.orders);
        EXPECT_EQ(countStarting(written, "LAYER XDATA "), row.layerData);
        EXPECT_EQ(countStarting(written, "ENTRY XDATA "), row.entryData);
        std::vector<std::string> lost, gained;
        std::set_difference(twin.begin(), twin.end(), written.begin(), written.end(), std::back_inserter(lost));
        std::set_difference(written.begin(), written.end(), twin.begin(), twin.end(), std::back_inserter(gained));
        EXPECT_TRUE(lost.empty() && gained.empty())
            << "lost:\n" << testing::PrintToString(lost) << "\ngained:\n" << testing::PrintToString(gained);
    }
}

TEST_F(DwgCarryObjects, AnErasedMemberLeavesItsGroup)
{
    const fs::path dwg = kTestData / "csharp-dwg-lib/sample_AC1015.dwg";
    if (!fs::exists(dwg))
        GTEST_SKIP() << "no test data";
    startSessionLineTypes();
    OpenedDrawing opened(dwg);
    ASSERT_TRUE(opened.opened);
    // The LINE 69B of group *A1.
    const std::int32_t member = modelEntityWithFileHandle(opened.drawing, 0x69B);
    ASSERT_GE(member, 0);
    ASSERT_TRUE(opened.drawing.model.eraseEntity(member));
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    std::vector<std::string> groups;
    for (const std::string& line : summary(env.path(), saved))
        if (line.rfind("group ", 0) == 0)
            groups.push_back(line);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], "group *A1 '' 1 ['LINE/0/(3.592534, -3.291612, 0.0)', 'LINE/0/(3.592534, -4.11208, 0.0)', "
                         "'LINE/0/(3.592534, -5.997546, 0.0)', 'LINE/0/(3.592534, -6.974849, 0.0)', "
                         "'LINE/0/(3.592534, -7.795317, 0.0)']");
    EXPECT_EQ(std::count(groups[1].begin(), groups[1].end(), '/'), 12);
}

// An INSERT's attributes keep what other applications gave them.
TEST_F(DwgCarryObjects, AttributesKeepTheirExtendedData)
{
    const fs::path dwg = kTestData / "libredwg/2000/TS1.dwg";
    if (!fs::exists(dwg))
        GTEST_SKIP() << "no test data";
    startSessionLineTypes();
    OpenedDrawing opened(dwg);
    ASSERT_TRUE(opened.opened);
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(env.path(), R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for insert in doc.modelspace().query('INSERT'):
    for a in insert.attribs:
        if a.xdata:
            print(a.dxf.tag, [(t.code, t.value) for t in a.get_xdata('AcDbAttr')])
)PY", saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].substr(lines[0].find(' ')), " [(1070, 0), (1070, 1)]");
}

} // namespace
