// A block reference's Scale X typed into the "Properties" pane of the running
// program carries its slanted, narrowed attribute with it: the saved file
// holds the attribute as ezdxf's transform of the opened one places, turns
// and slants it, at the glyphs' true height.
#include "ctrl_s_save.h"
#include "grid_row.h"
#include "mouse_on_screen.h"
#include "type_into_row.h"
#include "block_ref.h"
#include "document.h"
#include "properties_pane.h"
#include "property_grid.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Block "TAG", a line 10 along x and an attribute definition; inserted at
// (20, 20) turned by 30 degrees, its attribute slanted by -15 degrees and
// narrowed to 0.8.
const char* const MakeSlantedAttribute = R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
block = doc.blocks.new('TAG')
block.add_line((0, 0), (10, 0))
block.add_attdef('NAME', (1, 2), dxfattribs={'height': 2})
ref = doc.modelspace().add_blockref('TAG', (20, 20), dxfattribs={'rotation': 30})
ref.add_attrib('NAME', 'Valve 12', (19.5, 22.5),
               dxfattribs={'height': 2, 'rotation': 30, 'width': 0.8, 'oblique': -15})
doc.saveas(sys.argv[1])
)";

// Arguments: opened, saved. The opened reference scaled by 2 along its own x
// axis about its insertion point.
const char* const CheckScaledAttribute = R"(import sys, math
import ezdxf
from ezdxf.math import Matrix44, Vec3
made = ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT')[0]
saved = ezdxf.readfile(sys.argv[2]).modelspace().query('INSERT')[0]
turn = lambda deg: Matrix44.z_rotate(math.radians(deg))
m = Matrix44.chain(Matrix44.translate(-20, -20, 0), turn(-30), Matrix44.scale(2, 1, 1), turn(30),
                   Matrix44.translate(20, 20, 0))
a = made.attribs[0]
r = math.radians(a.dxf.rotation)
slant = math.tan(math.radians(a.dxf.oblique))
up = (Vec3(-math.sin(r), math.cos(r)) + Vec3(math.cos(r), math.sin(r)) * slant) * a.dxf.height
stroke = m.transform(a.dxf.insert + up) - m.transform(a.dxf.insert)
a.transform(m)
s = saved.attribs[0]
problems = []
def check(what, got, want):
    if abs(got - want) > 1e-6:
        problems.append('%s %.9g, expected %.9g' % (what, got, want))
check('xscale', saved.dxf.xscale, 2)
check('yscale', saved.dxf.yscale, 1)
check('insert rotation', saved.dxf.rotation, 30)
check('x', s.dxf.insert.x, a.dxf.insert.x)
check('y', s.dxf.insert.y, a.dxf.insert.y)
check('rotation', (s.dxf.rotation - a.dxf.rotation + 180) % 360 - 180, 0)
check('oblique', s.dxf.oblique, a.dxf.oblique)
check('width x height', s.dxf.width * s.dxf.height, a.dxf.width * a.dxf.height)
check('height', s.dxf.height, stroke.dot(Vec3.from_deg_angle(a.dxf.rotation + 90)))
print('\n'.join(problems) if problems else 'ok')
)";

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ReferenceAttributesInThePane, TypedScaleXCarriesTheSlantedAttributeIntoTheSave)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string made = run.files.file("made.dxf");
    const std::string makeScript = run.files.file("make.py");
    std::ofstream(makeScript) << MakeSlantedAttribute;
    ASSERT_EQ(pythonScriptPrints(makeScript, "'" + made + "'"), "");

    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "valve.dxf", fileText(made), first, widget));
    CMainFrame* frame = run.app->mainFrame();
    auto* pane = qobject_cast<PropertiesPane*>(frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(zoomViewTo(first.view, 10.0, 10.0, 40.0, 40.0));

    // The block's line, half way along it.
    MouseOnScreen mouse(frame, widget, first.view);
    const double c = std::cos(30.0 * M_PI / 180.0), s = std::sin(30.0 * M_PI / 180.0);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(20.0 + 5.0 * c, 20.0 + 5.0 * s)));
    PropertyGrid& grid = pane->grid();
    ASSERT_TRUE(waitFor([&] { return row(grid.model(), L"Scale X") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(typeIntoRow(grid, L"Scale X", "2"));
    auto* ref = dynamic_cast<mmBlockRef*>(first.child->drawing.model.entities.front().get());
    ASSERT_NE(ref, nullptr);
    EXPECT_NEAR(ref->scaleX, 2.0, 1e-12);

    saveWithCtrlS(run, frame, widget, first.child->document());
    const std::string checkScript = run.files.file("check.py");
    std::ofstream(checkScript) << CheckScaledAttribute;
    EXPECT_EQ(pythonScriptPrints(checkScript, "'" + made + "' '" + run.files.file("valve.dxf") + "'"), "ok");
}

} // namespace
