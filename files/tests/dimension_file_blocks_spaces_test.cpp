// Dimensions read from a DWG file, and from the paper space of layouts other
// than the active one, are saved with the block their file drew them with
// while unchanged; a moved one is drawn anew. ezdxf reads the files.

#include "saved_summaries.h"

#include "dimension.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Model space, the active layout, and two more layouts (the file keeps them
// in "*Paper_Space0" and "*Paper_Space1"), Layout3's dimension measuring
// what Layout1's does; arrows as blocks and as a filled one.
const char* const kMakeLayouts = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000', setup=True)
msp = doc.modelspace()
msp.add_linear_dim(base=(1e6, 2e6 + 5), p1=(1e6, 2e6), p2=(1e6 + 30, 2e6)).render()
doc.layouts.get('Layout1').add_linear_dim(base=(20, 40), p1=(10, 30), p2=(60, 30), dimstyle='EZDXF').render()
two = doc.layouts.new('Layout2')
two.add_aligned_dim(p1=(10, 10), p2=(50, 40), distance=5).render()
two.add_radius_dim(center=(100, 100), radius=20, angle=30, dimstyle='EZ_RADIUS').render()
doc.layouts.new('Layout3').add_linear_dim(base=(20, 40), p1=(10, 30), p2=(60, 30), dimstyle='EZDXF').render()
doc.saveas(sys.argv[1])
)PY";

// One line per dimension: the block it names, a tab, then its space, its
// first definition point, the block's base point and every entity of the
// block (kind, inserted block, layer, colour, geometry, text). Layer names
// are in capitals (an R14 file keeps them so); a text's "\U+00B0" is the
// character it stands for, as a DWG file holds it.
const char* const kDimensionBlocks = R"PY(
import re, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
unescaped = lambda s: re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), s)
f = lambda v: '%.6f' % v
points = lambda ps: ' '.join(' '.join(f(v) for v in p) for p in ps)
def part(e):
    t = e.dxftype()
    g, text = [], ''
    if t == 'LINE': g = [e.dxf.start, e.dxf.end]
    elif t == 'POINT': g = [e.dxf.location]
    elif t in ('ARC', 'CIRCLE'): g = [e.dxf.center, (e.dxf.radius,)]
    elif t == 'SOLID': g = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
    elif t == 'INSERT': g = [e.dxf.insert, (e.dxf.xscale, e.dxf.yscale, e.dxf.rotation)]
    elif t == 'MTEXT': g, text = [e.dxf.insert], unescaped(e.text)
    elif t == 'TEXT': g, text = [e.dxf.insert], unescaped(e.dxf.text)
    elif t == 'LWPOLYLINE': g = [p[:2] for p in e.get_points()]
    name = e.dxf.name if t == 'INSERT' else ''
    return ' '.join(str(x) for x in (t, name, e.dxf.layer.upper(), e.dxf.get('color', 256), points(g), text))
for space in doc.layouts.names():
    for d in doc.layouts.get(space).query('DIMENSION'):
        b = doc.blocks.get(d.dxf.geometry)
        kept = ' | '.join([points([b.block.dxf.base_point])] + [part(e) for e in b]) if b else '(no block)'
        print('%s\t%s %s | %s' % (d.dxf.geometry, space, points([d.dxf.defpoint]), kept))
)PY";

struct Line {
    std::string block; // the name the DIMENSION gives
    std::string shown; // the rest
};

std::vector<Line> dimensionLines(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    std::vector<Line> lines;
    for (const std::string& line : runEzdxfScript(folder, kDimensionBlocks, dxf, exitCode)) {
        const std::size_t tab = line.find('\t');
        lines.push_back(tab == std::string::npos ? Line{"", line} : Line{line.substr(0, tab), line.substr(tab + 1)});
    }
    EXPECT_EQ(exitCode, 0) << dxf;
    return lines;
}

// The lines without their block names, sorted: files that name their blocks
// otherwise still compare.
std::vector<std::string> shownSorted(const std::vector<Line>& lines)
{
    std::vector<std::string> shown;
    for (const Line& line : lines)
        shown.push_back(line.shown);
    std::sort(shown.begin(), shown.end());
    return shown;
}

// "Layout2 2, Model 1": how many dimensions each space holds.
std::string spaceCounts(const std::vector<Line>& lines)
{
    std::map<std::string, int> counts;
    for (const Line& line : lines)
        ++counts[line.shown.substr(0, line.shown.find(' '))];
    std::string out;
    for (const auto& [space, count] : counts)
        out += (out.empty() ? "" : ", ") + space + " " + std::to_string(count);
    return out;
}

class DimensionFileBlocksSpaces : public EzdxfSaveTest {
protected:
    // The drawing kMakeLayouts writes.
    fs::path madeLayouts()
    {
        const fs::path made = env.file("layouts.dxf");
        if (!fs::exists(made))
            makeDrawingWithEzdxf(env.path(), kMakeLayouts, made);
        return made;
    }

    fs::path input(const std::string& name)
    {
        return name == "made" ? madeLayouts() : testDataFolder() / name;
    }
};

mmDimension* dimensionNamed(DrawingData& drawing, const std::wstring& block)
{
    std::vector<EntitySpace*> spaces{&drawing.model};
    for (int32_t i = 0; i < drawing.layoutCount(); ++i)
        spaces.push_back(drawing.layout(i));
    for (EntitySpace* space : spaces)
        for (const auto& entity : space->entities)
            if (auto* dimension = dynamic_cast<mmDimension*>(entity.get()); dimension && dimension->blockName == block)
                return dimension;
    return nullptr;
}

TEST_F(DimensionFileBlocksSpaces, EachUnchangedDimensionNamesABlockAsItsFileDrewIt)
{
    struct Case {
        const char* file;
        const char* drawnIn; // the file ezdxf reads for what it drew: itself, or a DWG file's DXF twin
        const char* spaces;
    };
    const Case cases[] = {
        {"made", "made", "Layout1 1, Layout2 2, Layout3 1, Model 1"},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", "Model 11"},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "Model 11"},
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", "Model 9"},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", "Model 9"},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "Model 9"},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", "Model 9"},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", "Model 6"},
        {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", "Model 1"},
        {"libredwg/2000/entities-3d.dwg", "libredwg/2000/entities-3d.dxf", "Model 1"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        OpenedDrawing opened(input(row.file));
        ASSERT_TRUE(opened.opened);
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::vector<Line> drawn = dimensionLines(env.path(), input(row.drawnIn));
        const std::vector<Line> written = dimensionLines(env.path(), saved);
        EXPECT_EQ(spaceCounts(drawn), row.spaces);
        const std::vector<std::string> expected = shownSorted(drawn);
        const std::vector<std::string> got = shownSorted(written);
        for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : "(none)", i < expected.size() ? expected[i] : "(none)");
    }
}

TEST_F(DimensionFileBlocksSpaces, AMovedDimensionIsDrawnAnewAndTheOthersKeepTheirs)
{
    struct Case {
        const char* file;
        const wchar_t* block; // of the dimension moved
    };
    const Case cases[] = {
        {"made", L"*D3"}, // in Layout2, a layout the file did not have active
        {"csharp-dwg-lib/sample_AC1015.dwg", L"*D3"},
        {"libredwg/example_2004.dwg", L"*D8"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        OpenedDrawing opened(input(row.file));
        ASSERT_TRUE(opened.opened);
        const fs::path before = env.file("before.dxf");
        ASSERT_TRUE(opened.save(before));
        mmDimension* moved = dimensionNamed(opened.drawing, row.block);
        ASSERT_TRUE(moved);
        moved->move(100.0, 0.0, ViewContext{});
        const fs::path after = env.file("after.dxf");
        ASSERT_TRUE(opened.save(after));

        const std::string name = QString::fromStdWString(row.block).toStdString();
        std::vector<Line> others[2];
        std::string movedLine[2];
        const std::vector<Line> lines[2] = {dimensionLines(env.path(), before), dimensionLines(env.path(), after)};
        for (int i = 0; i < 2; ++i) {
            for (const Line& line : lines[i]) {
                if (line.block == name)
                    movedLine[i] = line.shown;
                else
                    others[i].push_back(line);
            }
        }
        EXPECT_EQ(shownSorted(others[1]), shownSorted(others[0]));
        ASSERT_FALSE(movedLine[0].empty());
        ASSERT_FALSE(movedLine[1].empty());
        // Drawn anew, its definition points on Defpoints.
        EXPECT_NE(movedLine[1], movedLine[0]);
        EXPECT_NE(movedLine[1].find("POINT  DEFPOINTS"), std::string::npos) << movedLine[1];
    }
}

// A save of a save writes the same bytes, the kept blocks among them.
TEST_F(DimensionFileBlocksSpaces, ASaveOfASaveIsTheSameBytes)
{
    for (const char* file : {"made", "csharp-dwg-lib/sample_AC1015.dwg", "libredwg/example_2000.dwg"}) {
        SCOPED_TRACE(file);
        const fs::path once = env.file("once.dxf");
        const fs::path twice = env.file("twice.dxf");
        ASSERT_NO_FATAL_FAILURE(saveTwice(input(file), once, twice));
        EXPECT_EQ(savedText(twice), savedText(once));
    }
}

} // namespace
