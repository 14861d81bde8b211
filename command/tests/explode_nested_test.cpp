// EXPLODE of references whose unequal scales slant what they hold, of
// multiple inserts and of blocks holding SOLIDs: the saved entities lie where
// ezdxf draws the reference of the drawing it made.
#include "../../files/tests/ezdxf_runner.h"

#include "block_ref.h"
#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "entity_types.h"
#include "explode_made_reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// B1 is a line; B2 holds B1 turned and stretched; model space holds B2 as
// the row's script places it.
const char* const MakeHead = R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
doc.blocks.new('B1').add_line((0, 0), (4, 0))
doc.blocks.new('B2').add_blockref('B1', (1, 1), dxfattribs={'xscale': 1, 'yscale': 2, 'rotation': 30})
text = doc.blocks.new('T')
text.add_text('Ab', dxfattribs={'height': 1, 'rotation': 30})
text.add_line((0, 0), (3, 0))
solid = doc.blocks.new('S')
solid.add_solid([(0, 0), (2, 0), (0, 1), (2, 1)])
solid.add_blockref('B1', (0, 2))
picture = doc.add_image_def(filename='pic.png', size_in_pixel=(20, 10))
doc.blocks.new('P90').add_image(picture, insert=(1, 1), size_in_units=(4, 2), rotation=90)
doc.blocks.new('P30').add_image(picture, insert=(1, 1), size_in_units=(4, 2), rotation=30)
)";

// Every line the made drawing's references place, each reference's own
// transform applied exactly through nested ones, then every line and
// reference of the saved model space.
const char* const CompareScript = R"(import sys
import ezdxf
from ezdxf.math import Matrix44
def lines(doc, entities, m):
    out = []
    for e in entities:
        if e.dxftype() == 'INSERT':
            for copy in e.multi_insert():
                out += lines(doc, doc.blocks.get(e.dxf.name), copy.matrix44() * m)
        elif e.dxftype() == 'LINE':
            s, t = m.transform(e.dxf.start), m.transform(e.dxf.end)
            out.append('%.6f,%.6f %.6f,%.6f' % (s.x, s.y, t.x, t.y))
        elif e.dxftype() == 'IMAGE':
            corners = sorted('%.6f,%.6f' % (p.x + 0.0, p.y + 0.0) for p in m.transform_vertices(list(e.boundary_path_wcs())[:4]))
            out.append('image:' + ':'.join(corners))
        elif e.dxftype() == 'SOLID':
            corners = sorted('%.6f,%.6f' % (p.x + 0.0, p.y + 0.0) for p in m.transform_vertices(e.wcs_vertices()))
            out.append('solid:' + ':'.join(corners))
    return out
made, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
print('placed', ' '.join(sorted(lines(made, made.modelspace(), Matrix44()))))
print('saved', ' '.join(sorted(lines(saved, saved.modelspace(), Matrix44()))))
print(' '.join(['references'] + [e.dxf.name for e in saved.modelspace().query('INSERT')]))
)";

// One drawing and what EXPLODE must make of it. A row with exploded false expects the reference to
// survive and the history to hold its refusal; the geometry comparison runs for both kinds of row.
struct ExplodeRow {
    const char* name;
    // Runs after the blocks are defined, so it may span several lines and alter a block first, as
    // the row that turns the reference inside B2 to 90 degrees does. It must leave exactly one
    // entity in model space, since explodeMadeReference asserts that.
    const char* placement; // the script's line adding the reference to model space
    bool exploded;
    // Block names separated by single spaces, in the order the saved model space gives them; an
    // empty string expects none. A refused row names its own block here.
    const char* references; // left in the saved model space
    // A refused row has to set this: an empty string is found in any history, so the default would
    // check nothing.
    const wchar_t* refusal = L""; // the start of the message of a refused one
};

class ExplodeNested : public ::testing::TestWithParam<ExplodeRow> {};

// Makes the row's drawing, explodes its one reference in a session, saves, then lets the script
// flatten both files to world coordinates. Since the script follows references that remain, a
// nested reference may stay whole or become lines and still compare equal; the list of names tells
// the two apart.
TEST_P(ExplodeNested, SavedGeometryIsWhatTheReferenceShowed)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const ExplodeRow& row = GetParam();
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    const std::string script = std::string(MakeHead) + row.placement + "\ndoc.saveas(sys.argv[1])\n";
    // A fatal assertion inside a helper only returns from that helper; the macro ends this test
    // too, before a missing drawing is opened.
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), script, made));

    CommandSession s;
    mmObject* reference = nullptr;
    ASSERT_NO_FATAL_FAILURE(explodeMadeReference(s, made, reference));
    // Asked of refused rows as well: a refusal must also end the command.
    EXPECT_EQ(s.view.commandId, 0);
    bool referenceLeft = false;
    // Erased entities stay in the list, so the flag has to be tested. B1 is left out because a
    // nested reference to it may rightly remain. The multiple insert row places B1 itself, so
    // there the names read from the saved file decide.
    for (const auto& e : s.drawing.model.entities)
        referenceLeft = referenceLeft || (e->typeCode == EntityTypeBlockRef && !e->erased && static_cast<mmBlockRef&>(*e).blockName != L"B1");
    EXPECT_EQ(referenceLeft, !row.exploded) << testing::PrintToString(s.historyTail(300));
    if (!row.exploded) {
        EXPECT_NE(s.historyTail(300).find(row.refusal), std::wstring::npos)
            << testing::PrintToString(s.historyTail(300));
    }

    const std::filesystem::path saved = dir.file("saved.dxf");
    std::wstring error;
    // The image definitions filled while reading are handed on, as the saved IMAGE entities refer
    // to them.
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, &s.drawing.imageDefs, error)) << testing::PrintToString(error);
    const std::filesystem::path check = dir.file("compare.py");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python reads it.
    std::ofstream(check) << CompareScript;
    int exitCode = -1;
    const std::vector<std::string> lines = splitLines(runCommandText(
        std::string("'") + TARVEX_PYTHON + "' '" + check.string() + "' '" + made.string() + "' '" + saved.string() + "'",
        exitCode));
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    // Fatal, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    // Drops "saved " (6 characters) and "placed " (7). The script sorts the entries and rounds to
    // six decimals, so entity order does not matter, but a line's start and end must not swap.
    EXPECT_EQ(lines[1].substr(6), lines[0].substr(7));
    // Python's join leaves no trailing space when no names follow, so the space is added only for
    // a row that expects some.
    EXPECT_EQ(lines[2], std::string("references") + (row.references[0] ? " " : "") + row.references);
}

// Slant decides most rows. Under scales 1.5 and 0.5, axes at 30 and 120 degrees stop being
// perpendicular, which no single reference can express; at 90 degrees, or under equal scales, they
// stay square. In the first row B1's end (4, 0) goes to (4.464102, 3) in B2, is scaled to
// (6.696152, 1.5), then turned by -45 degrees and moved by (80, 20). Row names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExplodeNested,
    ::testing::Values(
        // The nested line's end lies at (85.795555, 16.325765).
        ExplodeRow{"slanted_nested_reference_becomes_its_line",
                   "msp.add_blockref('B2', (80, 20), dxfattribs={'xscale': 1.5, 'yscale': 0.5, 'rotation': -45})", true,
                   ""},
        ExplodeRow{"square_nested_reference_stays_a_reference",
                   "msp.add_blockref('B2', (80, 20), dxfattribs={'xscale': 2, 'yscale': 2, 'rotation': -45})", true,
                   "B1"},
        ExplodeRow{"nested_reference_on_the_stretch_axis_stays_a_reference",
                   "doc.blocks.get('B2').query('INSERT')[0].dxf.rotation = 90\n"
                   "msp.add_blockref('B2', (80, 20), dxfattribs={'xscale': 1.5, 'yscale': 0.5})",
                   true, "B1"},
        ExplodeRow{"multiple_insert_gives_every_row_and_column",
                   "msp.add_blockref('B1', (10, 5), dxfattribs={'rotation': 30, 'column_count': 3, 'row_count': 2, "
                   "'column_spacing': 6, 'row_spacing': 3})",
                   true, ""},
        ExplodeRow{"solid_of_a_turned_reference_lies_where_it_was_drawn",
                   "msp.add_blockref('S', (20, 10), dxfattribs={'xscale': 2, 'yscale': 2, 'rotation': 90})", true,
                   "B1"},
        ExplodeRow{"slanted_text_is_refused", "msp.add_blockref('T', (5, 5), dxfattribs={'xscale': 2, 'yscale': 1})",
                   false, "T", L"Error: A TEXT in block \"T\" is slanted"},
        ExplodeRow{"image_on_end_stretched_lies_where_it_was_drawn",
                   "msp.add_blockref('P90', (5, 5), dxfattribs={'xscale': 2, 'yscale': 1, 'rotation': 30})", true,
                   ""},
        ExplodeRow{"slanted_image_is_refused",
                   "msp.add_blockref('P30', (5, 5), dxfattribs={'xscale': 2, 'yscale': 1})", false, "P30",
                   L"Error: The RASTER \"pic.png\" in block \"P30\" is slanted"},
        ExplodeRow{"attributes_of_a_slanted_nested_reference_are_refused",
                   "doc.blocks.get('B2').query('INSERT')[0].add_attrib('TAG', 'v', (1, 1))\n"
                   "msp.add_blockref('B2', (80, 20), dxfattribs={'xscale': 1.5, 'yscale': 0.5, 'rotation': -45})",
                   false, "B2", L"Error: The attributes of block \"B1\" in block \"B2\" are slanted"}),
    [](const ::testing::TestParamInfo<ExplodeRow>& info) { return std::string(info.param.name); });

} // namespace
