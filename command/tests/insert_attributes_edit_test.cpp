// An INSERT's attributes go with every edit of it: a drawing made by ezdxf
// holds an INSERT with two ATTRIBs (one left-aligned, one middle-aligned);
// it is opened, selected, edited by typed commands and saved, and ezdxf reads
// the ATTRIBs where the edit puts them, on the INSERTs the file then holds.
#include "../../files/tests/ezdxf_runner.h"

#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "edit_kind_scripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const MakeInsertWithAttributes = R"(import sys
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
const char* const CheckAttributes = R"(import sys, math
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

class InsertAttributesEdit : public ::testing::TestWithParam<EditRow> {};

TEST_P(InsertAttributesEdit, SavedAttributesLieWhereTheEditPutsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const EditRow& row = GetParam();
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    int exitCode = -1;
    const std::vector<std::string> making = runEzdxfScript(dir.path(), MakeInsertWithAttributes, made, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(making);

    CommandSession s;
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr).opened());
    s.view.selectAll();
    for (const wchar_t* line : row.lines)
        s.type(line);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);

    const std::filesystem::path saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, nullptr, error)) << testing::PrintToString(error);
    const std::filesystem::path check = dir.file("check.py");
    std::ofstream(check) << CheckAttributes;
    std::string command = std::string("'") + TARVEX_PYTHON + "' '" + check.string() + "' '" + made.string() + "' '" +
                          saved.string() + "'" + editRowArguments(row);
    const std::vector<std::string> lines = splitLines(runCommandText(command, exitCode));
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    EXPECT_EQ(lines, std::vector<std::string>{"ok"});
}

std::vector<EditRow> attributeEdits()
{
    std::vector<EditRow> rows = everyKindEdits();
    // Undone, the attributes are back where they were read.
    rows.push_back(EditRow{"undo_after_move", {L"MOVE", L"0,0", L"10,5", L"UNDO"}, 1, 0, 0, 1, 0, 0, 1, false});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, InsertAttributesEdit, ::testing::ValuesIn(attributeEdits()),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

} // namespace
