// A dimension whose writer edited its block (the text moved and coloured,
// its own arrow block) shows what the writer drew while it is unchanged, and
// is drawn as built once it is moved.

#include "../../model/tests/gl_view.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include "dimension.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A linear dimension from (-30, 0) to (30, 0) with its line at y 10, text
// and arrows of size 5; the arrow block MYARROW is a green square around
// the tip; the text of its block moved to (15, -15) and made red.
const char* const kEditedDimension = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2010', setup=True)
arrow = doc.blocks.new('MYARROW')
arrow.add_solid([(-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5)], dxfattribs={'color': 3})
msp = doc.modelspace()
dim = msp.add_linear_dim(base=(0, 10), p1=(-30, 0), p2=(30, 0),
                         override={'dimblk': 'MYARROW', 'dimasz': 5, 'dimtxt': 5})
dim.render()
for e in doc.blocks.get(dim.dimension.dxf.geometry):
    if e.dxftype() in ('MTEXT', 'TEXT'):
        e.dxf.insert = (15, -15)
        e.dxf.color = 1
doc.saveas(sys.argv[1])
)PY";

bool red(const Frame& f, int x, int y)
{
    return f.r(x, y) > 150 && f.g(x, y) < 80 && f.b(x, y) < 80;
}

bool green(const Frame& f, int x, int y)
{
    return f.g(x, y) > 100 && f.r(x, y) < 80 && f.b(x, y) < 80;
}

int count(const Frame& f, const ViewContext& view, double x0, double y0, double x1, double y1,
          bool (*test)(const Frame&, int, int))
{
    int n = 0;
    for (int y = screenY(view, y1); y <= screenY(view, y0); ++y)
        for (int x = screenX(view, x0); x <= screenX(view, x1); ++x)
            n += test(f, x, y) ? 1 : 0;
    return n;
}

bool anyLit(const Frame& f, int x, int y)
{
    return f.lit(x, y);
}

TEST(DimensionFileBlockDrawn, UnchangedShowsWhatItsWriterDrewAndAMovedOneIsBuilt)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    REQUIRE_GL(gl);
    gl.makeCurrent();
    ScopedTempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "edited.dxf";
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), kEditedDimension, file));
    OpenedDrawing opened(file);
    ASSERT_TRUE(opened.opened);
    mmDimension* d = nullptr;
    for (const auto& entity : opened.drawing.model.entities)
        if (auto* dimension = dynamic_cast<mmDimension*>(entity.get()))
            d = dimension;
    ASSERT_TRUE(d);
    ASSERT_TRUE(unchangedFilePicture(*d));

    ViewContext view = planView(3.0f);
    view.glyphs = &glyphTable();
    beginStencilFrame(gl, view);
    d->draw(view, DrawModeNormal, 3, true);
    {
        const Frame f(gl);
        // The text where the writer put it, in its colour; none where the
        // program would place it.
        EXPECT_GT(count(f, view, 9, -19, 21, -11, red), 20);
        EXPECT_EQ(count(f, view, -5, 11.5, 5, 17, anyLit), 0);
        // The writer's arrow: a square around each tip, where the default
        // head leaves the ground dark.
        EXPECT_TRUE(green(f, screenX(view, -31.5), screenY(view, 11.5)));
        EXPECT_TRUE(green(f, screenX(view, 31.5), screenY(view, 8.5)));
    }
    // Picked where it shows.
    EXPECT_TRUE(d->hitTest(screenX(view, 15), screenY(view, -15), view, true));
    EXPECT_FALSE(d->hitTest(screenX(view, 0), screenY(view, 14), view, true));
    EXPECT_LE(d->extent.minY, -16.0);

    // Moved: drawn as built, the text over the line in the dimension's own
    // colour, the default heads.
    d->move(0.0, -40.0, view);
    EXPECT_FALSE(unchangedFilePicture(*d));
    beginStencilFrame(gl, view);
    d->draw(view, DrawModeNormal, 3, true);
    {
        const Frame f(gl);
        EXPECT_GT(count(f, view, -6, -29.5, 6, -22, anyLit), 20);
        EXPECT_EQ(count(f, view, -42, -42, 42, 42, red), 0);
        EXPECT_EQ(count(f, view, -42, -42, 42, 42, green), 0);
    }
    EXPECT_TRUE(d->hitTest(screenX(view, 0), screenY(view, -27.5), view, true));
}

} // namespace
