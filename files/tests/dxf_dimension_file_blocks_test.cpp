// The blocks other programs drew their dimensions with: written back as read
// while a dimension is unchanged, where their file inserted them, drawn anew
// once it is moved.

#include "saved_summaries.h"

#include "dimension.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every entity of every dimension block: its block, kind, layer, colour and
// geometry.
const char* const kDimensionBlocks = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
f = lambda v: '%.6f' % v
# Block by block in name order; the order of the blocks in the file is no
# matter.
for b in sorted(doc.blocks, key=lambda b: b.name):
    if not b.name.upper().startswith('*D'):
        continue
    for e in b:
        t = e.dxftype()
        g = []
        if t == 'LINE': g = [e.dxf.start, e.dxf.end]
        elif t == 'POINT': g = [e.dxf.location]
        elif t == 'ARC': g = [e.dxf.center, (e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle)]
        elif t == 'SOLID': g = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
        elif t == 'INSERT': g = [e.dxf.insert, (e.dxf.xscale, e.dxf.yscale, e.dxf.rotation)]
        elif t in ('MTEXT', 'TEXT'): g = [e.dxf.insert]
        name = e.dxf.name if t == 'INSERT' else ''
        # A text's background fill: its flags, colour and margin.
        fill = ''
        if t == 'MTEXT' and e.dxf.get('bg_fill', 0):
            fill = 'fill %d %d %s' % (e.dxf.bg_fill, e.dxf.get('bg_fill_color', 0), f(e.dxf.get('box_fill_scale', 0)))
        print(b.name, t, name, e.dxf.layer, e.dxf.get('color', 256), e.dxf.get('lineweight', -1),
              ' '.join(' '.join(f(v) for v in p) for p in g), fill)
)PY";

// The same script lists the dimension blocks of the original file and of the saved one, and the
// two lists have to agree line by line, in layer, colour, line weight and coordinates to six
// decimals.
TEST(DxfDimensionFileBlocks, UnchangedDimensionsKeepTheBlocksTheirFileGave)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    for (const char* name : {"csharp-dwg-lib/sample_AC1015_ascii.dxf", "csharp-dwg-lib/sample_AC1009_ascii.dxf",
                             "csharp-dwg-lib/sample_AC1018_ascii.dxf", "libredwg/r11/entities-2d.dxf"}) {
        const Summaries s = summarise(name, kDimensionBlocks);
        // Two empty lists would agree as well, so the file must really have dimension blocks.
        EXPECT_FALSE(s.read.empty()) << name;
        // Running to the longer list's end catches entities lost and entities added: the shorter
        // side shows "(none)" there. The first difference ends the test, since one missing entity
        // would shift all the lines after it.
        for (std::size_t i = 0; i < std::max(s.read.size(), s.saved.size()); ++i) {
            const std::string read = i < s.read.size() ? s.read[i] : "(none)";
            const std::string saved = i < s.saved.size() ? s.saved[i] : "(none)";
            ASSERT_EQ(saved, read) << name << ", entity " << i;
        }
    }
}

// Moves one dimension of a real drawing, saves it and compares the blocks by name: the block of
// the moved one has to change, the others have to stay as they were.
TEST(DxfDimensionFileBlocks, AMovedDimensionIsDrawnAnewWithItsPointsOnDefpoints)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes lineTypes;
    ScopedTempDir dir;
    OpenedDrawing opened(testDataFolder() / "csharp-dwg-lib/sample_AC1015_ascii.dxf");
    ASSERT_TRUE(opened.opened);
    mmDimension* moved = nullptr;
    for (const auto& entity : opened.drawing.model.entities)
        if (auto* d = dynamic_cast<mmDimension*>(entity.get()); d && !moved && d->blockName == L"*D3")
            moved = d;
    ASSERT_TRUE(moved);
    // The dimension must start out with the block from its file, or the test would not show the
    // change from that block to a rebuilt one.
    ASSERT_TRUE(moved->fileBlock);
    moved->move(100.0, 0.0, ViewContext{});
    const std::filesystem::path saved = std::filesystem::path(dir.path()) / "saved.dxf";
    ASSERT_TRUE(opened.save(saved));

    int exitCode = 0;
    const std::vector<std::string> read =
        runEzdxfScript(dir.path(), kDimensionBlocks, testDataFolder() / "csharp-dwg-lib/sample_AC1015_ascii.dxf",
                       exitCode);
    const std::vector<std::string> written = runEzdxfScript(dir.path(), kDimensionBlocks, saved, exitCode);
    ASSERT_EQ(exitCode, 0);
    // With in true it returns the lines that begin with the prefix, with false all the others. The
    // space that ends "*D3 " keeps names such as "*D30" out of the match.
    const auto ofBlock = [](const std::vector<std::string>& lines, const std::string& prefix, bool in) {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if ((line.rfind(prefix, 0) == 0) == in)
                out.push_back(line);
        return out;
    };
    // The other dimensions keep theirs.
    EXPECT_EQ(ofBlock(written, "*D3 ", false), ofBlock(read, "*D3 ", false));
    const std::vector<std::string> rebuilt = ofBlock(written, "*D3 ", true);
    EXPECT_NE(rebuilt, ofBlock(read, "*D3 ", true));
    // Its style (left out of the file: the defaults) draws by block: the
    // rebuilt lines, heads and text follow the DIMENSION as the file's did.
    int byBlock = 0;
    // Splits at each single space. The script prints an empty name for anything but an INSERT,
    // which leaves two spaces in a row, so field 2 is empty there: "*D3 TEXT  Dims 0 -2 " gives
    // block, type, "", layer, colour 0 and line weight -2. What follows the last space is not
    // collected.
    for (const std::string& line : rebuilt) {
        std::vector<std::string> field;
        std::size_t from = 0;
        for (std::size_t at; (at = line.find(' ', from)) != std::string::npos; from = at + 1)
            field.push_back(line.substr(from, at - from));
        // Points are checked by their layer further down, and field 5 may be read only when there
        // are at least six fields.
        if (field.size() < 6 || field[1] == "POINT")
            continue;
        EXPECT_EQ(field[4], "0") << line;
        // Text has to take its colour by block, but its line weight is left unchecked.
        if (field[1] != "TEXT" && field[1] != "MTEXT") {
            EXPECT_EQ(field[5], "-2") << line;
        }
        ++byBlock;
    }
    // Guards against a loop that skipped everything: a rebuilt dimension has more than three parts
    // besides its points.
    EXPECT_GT(byBlock, 3);
    int points = 0;
    for (const std::string& line : rebuilt) {
        if (line.rfind("*D3 POINT ", 0) != 0)
            continue;
        ++points;
        // The two spaces after POINT enclose the empty name, so the match also fixes the layer,
        // right at the start of the line.
        EXPECT_EQ(line.rfind("*D3 POINT  Defpoints ", 0), 0u) << line;
    }
    EXPECT_GT(points, 0);
}

// A dimension along (10, 10) - (50, 10), its line at y 20, whose block the
// file drew 500 off and inserts back at (500, 500): in model space, and in a
// block "B" inserted at (0, 100). shift, set before: where the block is
// inserted.
const char* const kShiftedDimensionBlock = R"PY(
import sys, ezdxf
from ezdxf.math import Matrix44
doc = ezdxf.new('R2000')
def add(space):
    dim = space.add_linear_dim(base=(30, 20), p1=(10, 10), p2=(50, 10)).render().dimension
    if shift:
        block = doc.blocks.get(dim.dxf.geometry)
        for e in block:
            e.transform(Matrix44.translate(-shift, -shift, 0))
        dim.dxf.insert = (shift, shift, 0)
add(doc.modelspace())
add(doc.blocks.new('B'))
doc.modelspace().add_blockref('B', (0, 100))
doc.saveas(sys.argv[1])
)PY";

// Each dimension: its space, where its block is inserted, and the extents of
// the block's lines placed there.
const char* const kDimensionPlaces = R"PY(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
for space in (doc.modelspace(), doc.blocks.get('B')):
    for dim in space.query('DIMENSION'):
        at = dim.dxf.get('insert', (0, 0, 0))
        box = bbox.extents(doc.blocks.get(dim.dxf.geometry).query('LINE LWPOLYLINE POLYLINE'))
        print(space.name, tuple(round(c, 3) for c in at),
              round(box.extmin.x + at[0], 3), round(box.extmin.y + at[1], 3),
              round(box.extmax.x + at[0], 3), round(box.extmax.y + at[1], 3))
)PY";

// A DIMENSION can insert its block away from the origin, so the block's own coordinates say little
// until the insertion point is added. The test follows such a dimension through opening, an
// unchanged save, and a save after a move.
TEST(DxfDimensionFileBlocks, ABlockInsertedElsewhereIsDrawnAndSavedWhereItsFileInsertsIt)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // 500 is the plain case, and 0 leaves the block where it was drawn, with no insertion point
    // set. At -1e9 the block's entities lie near 1e9, where a single-precision coordinate moves in
    // steps of 64, far more than the tolerances below allow.
    for (const char* shift : {"500", "0", "-1e9"}) {
        SCOPED_TRACE(shift);
        SavedLineTypes lineTypes;
        ScopedTempDir dir;
        const std::filesystem::path made = std::filesystem::path(dir.path()) / "made.dxf";
        int exitCode = 0;
        // The script reads shift as a global, so the assignment has to stand before its text. Here
        // the path is the file the script writes, while the later runs read theirs.
        runEzdxfScript(dir.path(), std::string("shift = ") + shift + "\n" + kShiftedDimensionBlock, made, exitCode);
        ASSERT_EQ(exitCode, 0);
        const std::vector<std::string> read = runEzdxfScript(dir.path(), kDimensionPlaces, made, exitCode);
        // One line for the dimension in model space, then one for the dimension in block "B"; the
        // indexes below rely on this order.
        ASSERT_EQ(read.size(), 2u);

        OpenedDrawing opened(made);
        ASSERT_TRUE(opened.opened);
        mmDimension* dimension = nullptr;
        // The dimension inside "B" is not an entity of the model itself, so the loop finds just
        // the one to be moved.
        for (const auto& entity : opened.drawing.model.entities)
            if (auto* d = dynamic_cast<mmDimension*>(entity.get()))
                dimension = d;
        ASSERT_TRUE(dimension);
        // What shows and is picked lies about its points, not 500 off.
        EXPECT_NEAR(dimension->extent.minX, 10.0, 1.0);
        EXPECT_NEAR(dimension->extent.maxX, 50.0, 1.0);
        EXPECT_NEAR(dimension->extent.maxY, 20.0, 3.0);
        EXPECT_GT(dimension->extent.minY, 5.0);

        const std::filesystem::path saved = std::filesystem::path(dir.path()) / "saved.dxf";
        ASSERT_TRUE(opened.save(saved));
        // The insertion point is part of each printed line, so saving an unchanged dimension has
        // to keep it, not only the place where the lines end up.
        EXPECT_EQ(runEzdxfScript(dir.path(), kDimensionPlaces, saved, exitCode), read);

        // Moved, it is drawn anew where it now stands.
        dimension->move(100.0, 0.0, ViewContext{});
        ASSERT_TRUE(opened.save(saved));
        const std::vector<std::string> moved = runEzdxfScript(dir.path(), kDimensionPlaces, saved, exitCode);
        ASSERT_EQ(moved.size(), 2u) << testing::PrintToString(moved);
        // Redrawing the dimension in model space must not touch the one in "B".
        EXPECT_EQ(moved[1], read[1]);
        // The left end goes from 10 to 110. The new block is drawn in place and needs no insertion
        // point: "(0, 0, 0)" is the script's default for a missing one, as stored coordinates
        // would print as 0.0.
        EXPECT_EQ(moved[0].rfind("Model (0, 0, 0) 110.0 ", 0), 0u) << moved[0];
    }
}

} // namespace
