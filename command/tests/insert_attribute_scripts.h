#pragma once

#include "edit_kind_scripts.h"

#include <vector>

// The Python scripts (run with Debian's ezdxf) that make a drawing holding
// an INSERT with two ATTRIBs and check a saved copy of it after an edit;
// shared by the typed sessions and the display test of the running program.

inline const char* const MakeInsertWithAttributes = R"(import sys
import ezdxf
from ezdxf.enums import TextEntityAlignment
doc = ezdxf.new('R2000')
block = doc.blocks.new('DOOR')
block.add_line((0, 0), (4, 0))
block.add_attdef('NAME', (1, 2), dxfattribs={'height': 2.5})
block.add_attdef('SIZE', (3, -2), dxfattribs={'height': 1.5}).set_placement(
    (3, -2), align=TextEntityAlignment.MIDDLE_CENTER)
msp = doc.modelspace()
msp.add_blockref('DOOR', (20, 10)).add_auto_attribs({'NAME': 'Door 7', 'SIZE': '90'})
doc.saveas(sys.argv[1])
)";

// Arguments: made, saved, a b c d tx ty k, keepsSources. The left-aligned
// attribute is placed by its insertion point, the middle-aligned one by its
// alignment point; under a mirror the left one reads forwards from the far
// end of its text, so its point lies back along the baseline.
inline const char* const CheckAttributes = R"(import sys, math
import ezdxf
made = ezdxf.readfile(sys.argv[1]).modelspace()
saved = ezdxf.readfile(sys.argv[2]).modelspace()
a, b, c, d, tx, ty, k = (float(v) for v in sys.argv[3:10])
keeps = sys.argv[10] == '1'
mirrored = a * d - b * c < 0
def anchor(attrib):
    return attrib.dxf.align_point if attrib.dxf.halign or attrib.dxf.valign else attrib.dxf.insert
def state(attrib):
    p = anchor(attrib)
    return (attrib.dxf.tag, p[0], p[1], attrib.dxf.rotation % 360, attrib.dxf.height)
source = [state(t) for e in made.query('INSERT') for t in e.attribs]
turn = math.degrees(math.atan2(c, a))
expected = []
for tag, x, y, r, h in source:
    expected.append((tag, a * x + b * y + tx, c * x + d * y + ty, 0.0 if mirrored else (r + turn) % 360, h * k, mirrored))
    if keeps:
        expected.append((tag, x, y, r, h, False))
got = [state(t) for e in saved.query('INSERT') for t in e.attribs]
problems = []
if len(got) != len(expected):
    problems.append('attribs %d, expected %d' % (len(got), len(expected)))
def near(u, v):
    return abs(u - v) < 1e-6
def angle_near(u, v):
    return abs((u - v + 180) % 360 - 180) < 1e-6
for tag, x, y, r, h, flipped in expected:
    def fits(s):
        if s[0] != tag or not angle_near(s[3], r) or not near(s[4], h) or not near(s[2], y):
            return False
        if flipped and tag == 'NAME':
            return x - len('Door 7') * h < s[1] < x
        return near(s[1], x)
    if not any(fits(s) for s in got):
        problems.append('no %s at %.6g,%.6g rotation %.6g height %.6g in %s' % (tag, x, y, r, h, got))
for e in saved.query('INSERT'):
    if e.attribs and e.dxf.get('attribs_follow', 0) != 1:
        problems.append('INSERT without 66')
print('\n'.join(problems) if problems else 'ok')
)";

// The selection edits with more rows: a move undone, a cut pasted.
inline std::vector<EditRow> attributeEdits()
{
    std::vector<EditRow> rows = everyKindEdits();
    // Undone, the attributes are back where they were read.
    rows.push_back(EditRow{"undo_after_move", {L"MOVE", L"0,0", L"10,5", L"UNDO"}, 1, 0, 0, 1, 0, 0, 1, false});
    rows.push_back(EditRow{"cut_paste", {L"CUT", L"0,0", L"PASTE", L"100,0"}, 1, 0, 0, 1, 100, 0, 1, false});
    return rows;
}
