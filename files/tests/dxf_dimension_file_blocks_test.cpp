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
        print(b.name, t, name, e.dxf.layer, e.dxf.get('color', 256), ' '.join(' '.join(f(v) for v in p) for p in g))
)PY";

TEST(DxfDimensionFileBlocks, UnchangedDimensionsKeepTheBlocksTheirFileGave)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    for (const char* name : {"csharp-dwg-lib/sample_AC1015_ascii.dxf", "csharp-dwg-lib/sample_AC1009_ascii.dxf"}) {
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
