// The ACAD application's extended data of records the save writes anew
// comes back as read: a leader's style overrides with the arrow block they
// name, a hatch's pattern origin, the data of a polyline and of a
// reference inside a block, a block record's data, insert units and
// scaling flags, and a block record the BLOCKS section lacks. Read back by ezdxf from the drawing as made and as saved.

#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kMake = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
arrow = doc.blocks.new('ARROWDOT')
arrow.add_circle((0, 0), 0.5)
part = doc.blocks.new('INCHPART')
part.add_line((0, 0), (1, 1))
part.block_record.set_xdata('ACAD', [(1000, 'DesignCenter Data'), (1002, '{'), (1070, 1), (1070, 1),
                                     (1002, '}')])
doc.blocks.new('LONELY')
kit = doc.blocks.new('KIT')
kit.add_blockref('INCHPART', (1, 1)).set_xdata('ACAD', [(1000, '_DRAW_ANNO')])
msp.add_blockref('KIT', (20, 20))
leader = msp.add_leader([(0, 0), (5, 5), (10, 5)])
leader.set_xdata('ACAD', [(1000, 'DSTYLE'), (1002, '{'), (1070, 41), (1040, 0.24), (1070, 341),
                          (1005, arrow.block_record.dxf.handle), (1070, 147), (1040, 0.09), (1002, '}')])
hatch = msp.add_hatch(color=1)
hatch.set_pattern_fill('ANSI31', scale=2)
hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)
hatch.set_xdata('ACAD', [(1010, (482.7, 324.29, 0.0))])
msp.add_polyline2d([(0, 0), (3, 0), (3, 3)]).set_xdata('ACAD', [(1000, 'ASC_TAG'), (1070, 7)])
doc.saveas(sys.argv[1])
# As other writers leave them: INCHPART's record in inches (70), not to be
# exploded (280), scaled uniformly (281); LONELY's record without a BLOCK.
lines = open(sys.argv[1]).read().split('\n')
pairs = [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
out, skipping, record = [], False, False
for code, value in pairs:
    code = code.strip()
    if code == '0':
        record = value == 'BLOCK_RECORD'
    if code == '0' and value == 'BLOCK':
        skipping = False
    if code == '2' and value == 'LONELY' and out[-1] == ('100', 'AcDbBlockBegin'):
        while out[-1] != ('0', 'BLOCK'):
            out.pop()
        out.pop()
        skipping = True
    if skipping:
        if code == '0' and value == 'ENDBLK':
            skipping = 'end'
            continue
        if skipping == 'end' and code == '0':
            skipping = False
        else:
            continue
    out.append((code, value))
    if record and code == '2' and value == 'INCHPART':
        out += [('70', '1'), ('280', '0'), ('281', '1')]
open(sys.argv[1], 'w').write(''.join('%s\n%s\n' % p for p in out))
)PY";

// One line per record with ACAD data: kind (a polyline's either form),
// block, data with references told by the block record's name; then the
// part's block record.
const char* const kRead = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
lines = []
for e in db.values():
    if not e.has_xdata('ACAD') or e.dxftype() not in ('BLOCK_RECORD', 'HATCH', 'INSERT', 'LEADER', 'POLYLINE',
                                                      'LWPOLYLINE'):
        continue
    kind = 'POLYLINE' if e.dxftype() in ('POLYLINE', 'LWPOLYLINE') else e.dxftype()
    owner = db.get(e.dxf.owner) if e.dxf.hasattr('owner') else None
    place = owner.dxf.name if owner is not None and owner.dxftype() == 'BLOCK_RECORD' else ''
    if kind == 'BLOCK_RECORD':
        place = e.dxf.name
    tags = []
    for t in e.get_xdata('ACAD'):
        value = t.value
        if t.code == 1005:
            target = db.get(value)
            value = target.dxf.name if target is not None else 'null'
        tags.append((t.code, tuple(round(v, 6) for v in value) if isinstance(value, tuple) else value))
    lines.append('%s %s %s' % (kind, place.upper(), tags))
for line in sorted(lines):
    print(line)
print('block records', sorted(r.dxf.name for r in doc.block_records if not r.dxf.name.startswith('*')))
lines = [l.strip() for l in open(sys.argv[1]).read().split('\n')]
for i in range(0, len(lines) - 1, 2):
    if lines[i] == '0' and lines[i + 1] == 'BLOCK_RECORD':
        j, values = i + 2, {}
        while lines[j] != '0':
            values.setdefault(lines[j], lines[j + 1])
            j += 2
        if values.get('2') == 'INCHPART':
            print('INCHPART', [(c, values.get(c)) for c in ('70', '280', '281')])
)PY";

class AcadDataKept : public EzdxfSaveTest {};

TEST_F(AcadDataKept, ComesBackAsMadeOnEveryRecordKind)
{
    MadeAndSaved out;
    ASSERT_NO_FATAL_FAILURE(madeAndSaved(kMake, kRead, out));
    // The made drawing shows each case.
    const std::vector<std::string> expected = {
        "BLOCK_RECORD INCHPART [(1000, 'DesignCenter Data'), (1002, '{'), (1070, 1), (1070, 1), (1002, '}')]",
        "HATCH *MODEL_SPACE [(1010, (482.7, 324.29, 0.0))]",
        "INSERT KIT [(1000, '_DRAW_ANNO')]",
        "LEADER *MODEL_SPACE [(1000, 'DSTYLE'), (1002, '{'), (1070, 41), (1040, 0.24), (1070, 341), (1005, "
        "'ARROWDOT'), (1070, 147), (1040, 0.09), (1002, '}')]",
        "POLYLINE *MODEL_SPACE [(1000, 'ASC_TAG'), (1070, 7)]",
        "block records ['ARROWDOT', 'INCHPART', 'KIT', 'LONELY']",
        "INCHPART [('70', '1'), ('280', '0'), ('281', '1')]",
    };
    for (const std::string& line : expected) {
        bool made = false;
        for (const std::string& m : out.made)
            made = made || m.find(line) != std::string::npos;
        EXPECT_TRUE(made) << line << "\n" << testing::PrintToString(out.made);
    }
    EXPECT_EQ(out.saved, out.made);
}

} // namespace
