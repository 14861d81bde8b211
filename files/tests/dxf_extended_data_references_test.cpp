// Extended data a save writes back names what it named when read: an
// entity written after the record holding the reference (later in its
// space, in the ENTITIES section from a block, on the sheet from model
// space, each other both ways, a record kept as read), and the texts of a dimension's block keep
// their data. Read back by ezdxf from the drawing as made and as saved.

#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kMakeReferences = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.appids.new('TVXTEST')
msp = doc.modelspace()
sheet = doc.layout('Layout1')
# Each other, the first naming the second written after it.
first = msp.add_line((0, 0), (1, 0))
second = msp.add_line((0, 1), (1, 1))
first.set_xdata('ACAD', [(1000, 'NEXT'), (1005, second.dxf.handle)])
second.set_xdata('ACAD', [(1000, 'PREV'), (1005, first.dxf.handle)])
# A boundary with its vertices, named before it.
hatch = msp.add_point((5, 5))
boundary = msp.add_polyline2d([(4, 4), (6, 4), (6, 6)], close=True)
hatch.set_xdata('ACAD', [(1000, 'ASC_BOUNDS'), (1002, '{'), (1070, 19), (1005, boundary.dxf.handle), (1002, '}')])
# A record the drawing carries as read, named before it.
note = msp.add_line((0, 3), (1, 3))
leader = msp.add_leader([(2, 2), (4, 4), (6, 4)])
note.set_xdata('ACAD', [(1000, 'ANNOTATION'), (1005, leader.dxf.handle)])
# Blocks are written before model space, model space before the sheet.
part = doc.blocks.new('PART')
part.add_circle((0, 0), 1).set_xdata('TVXTEST', [(1005, second.dxf.handle)])
msp.add_blockref('PART', (8, 8))
on_sheet = sheet.add_line((0, 0), (2, 2))
msp.add_circle((3, 3), 1).set_xdata('ACAD', [(1000, 'SHEET'), (1005, on_sheet.dxf.handle)])
# A handle of no record stays a null one.
msp.add_point((9, 9)).set_xdata('ACAD', [(1000, 'NONE'), (1005, 'FFFFF')])
doc.saveas(sys.argv[1])
)PY";

// One line per entity with extended data: kind, place, first point, and
// the data with each reference told the same way ("null" for none).
const char* const kReadReferences = R"PY(
import sys, ezdxf
from ezdxf.entities import DXFGraphic
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb

def place(e):
    owner = db.get(e.dxf.owner)
    return owner.dxf.name.upper() if owner is not None else '?'

def point(e):
    if e.dxftype() == 'POLYLINE':
        return tuple(round(v, 3) for v in list(e.points())[0])
    if e.dxftype() == 'LEADER':
        return tuple(round(v, 3) for v in e.vertices[0])
    for key in ('start', 'center', 'location', 'insert'):
        if e.dxf.hasattr(key):
            return tuple(round(v, 3) for v in e.dxf.get(key))
    return ()

def told(e):
    return '%s %s %s' % (e.dxftype(), place(e), point(e)) if e is not None else 'null'

lines = []
for e in db.values():
    if not isinstance(e, DXFGraphic) or not e.is_alive or not e.xdata:
        continue
    for app in sorted(e.xdata.data):
        tags = [(t.code, told(db.get(t.value)) if t.code == 1005 else t.value) for t in e.get_xdata(app)]
        lines.append('%s %s %s' % (told(e), app, tags))
for line in sorted(lines):
    print(line)
)PY";

class ExtendedDataReferences : public EzdxfSaveTest {};

TEST_F(ExtendedDataReferences, NameTheEntitiesTheyNamedWhereverTheSaveWritesThem)
{
    MadeAndSaved out;
    ASSERT_NO_FATAL_FAILURE(madeAndSaved(kMakeReferences, kReadReferences, out));
    const std::vector<std::string> made = {
        "CIRCLE *MODEL_SPACE (3.0, 3.0, 0.0) ACAD [(1000, 'SHEET'), (1005, 'LINE *PAPER_SPACE (0.0, 0.0, 0.0)')]",
        "CIRCLE PART (0.0, 0.0, 0.0) TVXTEST [(1005, 'LINE *MODEL_SPACE (0.0, 1.0, 0.0)')]",
        "LINE *MODEL_SPACE (0.0, 0.0, 0.0) ACAD [(1000, 'NEXT'), (1005, 'LINE *MODEL_SPACE (0.0, 1.0, 0.0)')]",
        "LINE *MODEL_SPACE (0.0, 1.0, 0.0) ACAD [(1000, 'PREV'), (1005, 'LINE *MODEL_SPACE (0.0, 0.0, 0.0)')]",
        "LINE *MODEL_SPACE (0.0, 3.0, 0.0) ACAD [(1000, 'ANNOTATION'), (1005, 'LEADER *MODEL_SPACE (2.0, 2.0, 0.0)')]",
        "POINT *MODEL_SPACE (5.0, 5.0, 0.0) ACAD [(1000, 'ASC_BOUNDS'), (1002, '{'), (1070, 19), (1005, 'POLYLINE "
        "*MODEL_SPACE (4.0, 4.0, 0.0)'), (1002, '}')]",
        "POINT *MODEL_SPACE (9.0, 9.0, 0.0) ACAD [(1000, 'NONE'), (1005, 'null')]",
    };
    EXPECT_EQ(out.made, made);
    EXPECT_EQ(out.saved, out.made);
}

const char* const kMakeDimension = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.appids.new('TVXTEST')
msp = doc.modelspace()
dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0))
dim.render()
block = doc.blocks.get(dim.dimension.dxf.geometry)
for e in block:
    if e.dxftype() == 'MTEXT':
        e.set_xdata('ACAD', [(1000, 'MTEXTBEGIN'), (1070, 90), (1070, 1), (1000, 'MTEXTEND')])
    elif e.dxftype() == 'LINE':
        e.set_xdata('TVXTEST', [(1000, 'part'), (1070, 3)])
doc.saveas(sys.argv[1])
)PY";

// The entities of the dimension's block with their extended data.
const char* const kReadDimension = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for dim in doc.modelspace().query('DIMENSION'):
    for e in doc.blocks.get(dim.dxf.geometry):
        if e.xdata:
            print(e.dxftype(), [(app, [tuple(t) for t in e.get_xdata(app)]) for app in sorted(e.xdata.data)])
)PY";

TEST_F(ExtendedDataReferences, TheTextsAndLinesOfAnUnchangedDimensionsBlockKeepTheirData)
{
    MadeAndSaved out;
    ASSERT_NO_FATAL_FAILURE(madeAndSaved(kMakeDimension, kReadDimension, out));
    const std::string text =
        "MTEXT [('ACAD', [(1000, 'MTEXTBEGIN'), (1070, 90), (1070, 1), (1000, 'MTEXTEND')])]";
    EXPECT_NE(std::find(out.made.begin(), out.made.end(), text), out.made.end()) << testing::PrintToString(out.made);
    EXPECT_EQ(out.saved, out.made);
}

} // namespace
