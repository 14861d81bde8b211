// The blocks other programs drew their dimensions with: written back as read
// while a dimension is unchanged, drawn anew once it is moved.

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

TEST(DxfDimensionFileBlocks, UnchangedDimensionsKeepTheBlocksTheirFileGave)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    for (const char* name : {"csharp-dwg-lib/sample_AC1015_ascii.dxf", "csharp-dwg-lib/sample_AC1009_ascii.dxf",
                             "csharp-dwg-lib/sample_AC1018_ascii.dxf", "libredwg/r11/entities-2d.dxf"}) {
        const Summaries s = summarise(name, kDimensionBlocks);
        EXPECT_FALSE(s.read.empty()) << name;
        for (std::size_t i = 0; i < std::max(s.read.size(), s.saved.size()); ++i) {
            const std::string read = i < s.read.size() ? s.read[i] : "(none)";
            const std::string saved = i < s.saved.size() ? s.saved[i] : "(none)";
            ASSERT_EQ(saved, read) << name << ", entity " << i;
        }
    }
}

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
    for (const std::string& line : rebuilt) {
        std::vector<std::string> field;
        std::size_t from = 0;
        for (std::size_t at; (at = line.find(' ', from)) != std::string::npos; from = at + 1)
            field.push_back(line.substr(from, at - from));
        if (field.size() < 6 || field[1] == "POINT")
            continue;
        EXPECT_EQ(field[4], "0") << line;
        if (field[1] != "TEXT" && field[1] != "MTEXT") {
            EXPECT_EQ(field[5], "-2") << line;
        }
        ++byBlock;
    }
    EXPECT_GT(byBlock, 3);
    int points = 0;
    for (const std::string& line : rebuilt) {
        if (line.rfind("*D3 POINT ", 0) != 0)
            continue;
        ++points;
        EXPECT_EQ(line.rfind("*D3 POINT  Defpoints ", 0), 0u) << line;
    }
    EXPECT_GT(points, 0);
}

} // namespace
