// Drawings as other programs write them, opened in the running program:
// hatches whose spline edges are given by fit points fill their shape (and
// nothing from the origin to it) and Ctrl+S writes their edges back as read;
// a dimension moved with a typed MOVE gets a block drawn anew, its definition
// points on "Defpoints", while the others keep the blocks their file gave;
// a block its file inserts elsewhere shows at its dimension.
#include "ctrl_p_print.h"
#include "ctrl_s_save.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "printed_page.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include "dimension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// White solid fills of one shape at x0 = 20, 40 and 60, 20 above the
// origin: a spline by fit points along the bottom dipping 2 below it, lines
// up the sides, half an ellipse across the top; the second runs clockwise,
// the third gives its edges out of order and one turned back.
const char* const kMakeHatches = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2010')
msp = doc.modelspace()
fit = lambda x0: [(x0, 20), (x0 + 3, 18), (x0 + 7, 18), (x0 + 10, 20)]
def path():
    h = msp.add_hatch(color=7)
    h.set_solid_fill(color=7)
    return h.paths.add_edge_path()
p = path()
p.add_spline(fit_points=fit(20))
p.add_line((30, 20), (30, 25))
p.add_ellipse((25, 25), (5, 0), 0.5, 0, 180, ccw=True)
p.add_line((20, 25), (20, 20))
p = path()
p.add_line((40, 20), (40, 25))
p.add_ellipse((45, 25), (5, 0), 0.5, 0, 180, ccw=False)
p.add_line((50, 25), (50, 20))
p.add_spline(fit_points=list(reversed(fit(40))))
p = path()
p.add_ellipse((65, 25), (5, 0), 0.5, 0, 180, ccw=True)
p.add_spline(fit_points=fit(60))
p.add_line((60, 20), (60, 25))
p.add_line((70, 20), (70, 25))
doc.saveas(sys.argv[1])
)PY";

// Each hatch edge in order: its kind, its way and its points' counts.
const char* const kShowEdges = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "for h in d.modelspace().query('HATCH'):\n"
                               "  for p in h.paths:\n"
                               "    for e in p.edges:\n"
                               "      t=e.type.name\n"
                               "      w=e.ccw if t=='ELLIPSE' else ''\n"
                               "      n=(len(e.control_points),len(e.fit_points)) if t=='SPLINE' else ''\n"
                               "      print(t,w,n)\n";

// The POINT records of the dimension block: its layer each.
const char* const kBlockPointLayers = "import ezdxf,sys\n"
                                      "d=ezdxf.readfile(sys.argv[1])\n"
                                      "for b in sorted(d.blocks, key=lambda b: b.name):\n"
                                      "  if b.name.upper().startswith('*D'):\n"
                                      "    for e in b.query('POINT'):\n"
                                      "      print(b.name, e.dxf.layer)\n";

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(HatchEdgesOnScreen, FitPointSplineEdgesFillTheShapeAndSaveAsRead)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string made = run.files.file("made.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "hatches.dxf", dxfMadeByScript(run, made, kMakeHatches)));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    shown.zoomTo(0, -5, 80, 45);
    shown.view->requestRegen();
    waitFor([&] { return !shown.view->sceneDirty; }, 5000);
    const QImage shot = shown.widget->grabFramebuffer();
    for (const double x0 : {20.0, 40.0, 60.0}) {
        SCOPED_TRACE(x0);
        // Inside: above the spline's dip, in the middle, under the arch.
        for (const double y : {18.8, 22.0, 26.0})
            EXPECT_TRUE(lightNear(shot, mouse.pixelOf(x0 + 5.0, y))) << y;
        // Between the origin and the shape, and beside it.
        EXPECT_FALSE(lightNear(shot, mouse.pixelOf((x0 + 5.0) / 2.0, 10.0)));
        EXPECT_FALSE(lightNear(shot, mouse.pixelOf(x0 + 5.0, 16.5)));
    }

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    const std::string read = ezdxfPrints(kShowEdges, made);
    EXPECT_NE(read.find("SPLINE  (0, 4)"), std::string::npos) << read;
    EXPECT_EQ(ezdxfPrints(kShowEdges, run.files.file("hatches.dxf")), read);
}

TEST(DimensionBlocksOnScreen, TypedMoveDrawsTheMovedDimensionAnewOnDefpoints)
{
    const std::filesystem::path original =
        std::filesystem::path(TARVEX_TESTDATA_DIR) / "csharp-dwg-lib" / "sample_AC1015_ascii.dxf";
    if (!std::filesystem::exists(original))
        GTEST_SKIP() << original;
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "dimensions.dxf", fileText(original)));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const std::string path = run.files.file("dimensions.dxf");

    // *D3's dimension line runs from (322.07, 22.18) to (358.19, 43.04).
    shown.zoomTo(300, 0, 380, 60);
    mouse.enter(QStringLiteral("MOVE"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(331.1, 27.4)));
    ASSERT_EQ(shown.view->getSelectedCount(), 1);
    mmDimension* picked = nullptr;
    for (const auto& entity : shown.child->drawing.model.entities)
        if (entity->selected && entity->typeCode == EntityTypeDimension)
            picked = static_cast<mmDimension*>(entity.get());
    ASSERT_NE(picked, nullptr);
    const std::wstring name = picked->blockName;
    mouse.enter(QString());
    mouse.enter(QStringLiteral("0,0"));
    mouse.enter(QStringLiteral("0,100"));
    EXPECT_EQ(shown.view->commandId, 0);

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    const std::string before = ezdxfPrints(kBlockPointLayers, original.string());
    const std::string after = ezdxfPrints(kBlockPointLayers, path);
    const std::string block(name.begin(), name.end());
    std::istringstream lines(after);
    int movedPoints = 0;
    std::string others;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(block + " ", 0) == 0) {
            ++movedPoints;
            EXPECT_EQ(line, block + " Defpoints");
        } else {
            others += line + "\n";
        }
    }
    EXPECT_GT(movedPoints, 0) << after;
    // The other dimensions' blocks are as their file gave them.
    std::istringstream read(before);
    std::string othersBefore;
    for (std::string line; std::getline(read, line);)
        if (line.rfind(block + " ", 0) != 0)
            othersBefore += line + "\n";
    EXPECT_EQ(others, othersBefore);
}

// A dimension along (10, 10) - (50, 10), its line at y 20, whose block the
// file drew 500 off and inserts back at (500, 500).
const char* const kMakeShiftedDimension = R"PY(
import sys, ezdxf
from ezdxf.math import Matrix44
doc = ezdxf.new('R2000')
dim = doc.modelspace().add_linear_dim(base=(30, 20), p1=(10, 10), p2=(50, 10)).render().dimension
for e in doc.blocks.get(dim.dxf.geometry):
    e.transform(Matrix44.translate(-500, -500, 0))
dim.dxf.insert = (500, 500, 0)
doc.saveas(sys.argv[1])
)PY";

TEST(DimensionBlocksOnScreen, ABlockInsertedElsewhereShowsAtItsDimensionAndSavesSo)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string made = run.files.file("made.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "shifted.dxf", dxfMadeByScript(run, made, kMakeShiftedDimension)));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    const auto shot = [&](double x0, double y0, double x1, double y1) {
        shown.zoomTo(x0, y0, x1, y1);
        shown.view->requestRegen();
        waitFor([&] { return !shown.view->sceneDirty; }, 5000);
        return shown.widget->grabFramebuffer();
    };
    // Printing the window's view puts the same picture on paper.
    int prints = 0;
    const auto printedInk = [&] {
        const QString pdf = QString::fromStdString(run.files.file("shifted" + std::to_string(++prints) + ".pdf"));
        GreyPage page;
        if (!printWithCtrlP(shown.frame, shown.widget, pdf) ||
            !rasterisePage(pdf, 50, pdf.chopped(4), page))
            return -1;
        return static_cast<int>(std::count_if(page.pixels.begin(), page.pixels.end(), [](unsigned char grey) {
            return grey < 230;
        }));
    };
    const QImage atDimension = shot(0, 0, 60, 40);
    for (const double x : {15.0, 45.0})
        EXPECT_TRUE(lightNear(atDimension, mouse.pixelOf(x, 20.0))) << x;
    EXPECT_GT(printedInk(), 0);
    const QImage whereDrawn = shot(-510, -510, -450, -470);
    for (const double x : {-485.0, -455.0})
        EXPECT_FALSE(lightNear(whereDrawn, mouse.pixelOf(x, -480.0))) << x;
    EXPECT_EQ(printedInk(), 0);

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    const char* const insertion = "import ezdxf,sys\n"
                                  "d=ezdxf.readfile(sys.argv[1])\n"
                                  "for e in d.modelspace().query('DIMENSION'):\n"
                                  "  print(tuple(e.dxf.insert))\n";
    EXPECT_EQ(ezdxfPrints(insertion, run.files.file("shifted.dxf")), "(500.0, 500.0, 0.0)");
}
