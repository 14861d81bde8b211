// What a save keeps of a drawing another program wrote (ezdxf, an
// independent writer): a layout viewport's numbers and 3D view, the page
// set-up, the stored model view, hatch seed points, a hatch that says it
// follows its boundary only with the links to name it, the kind of a 2D
// polyline, and $EXTMIN/$EXTMAX as read only while they hold the drawing.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "hatch.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_context.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Run by ezdxf to write made.dxf. The stored $EXTMIN/$EXTMAX are exactly the box of the line, (0,
// 0) to (100, 50), and the polyline, square and hatch lie inside it, so an unedited drawing gives
// no reason to change them. The hatch names the square's handle as its boundary, and one polyline
// of each kind is there so that a save turning one into the other shows.
const char* const kMake = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50))
msp.add_polyline2d([(0, 0), (10, 0), (10, 10)])
square = msp.add_lwpolyline([(20, 20), (30, 20), (30, 30), (20, 30)], close=True)
hatch = msp.add_hatch(color=1)
path = hatch.paths.add_polyline_path([(20, 20), (30, 20), (30, 30), (20, 30)], is_closed=True)
path.source_boundary_objects = [square.dxf.handle]
hatch.dxf.associative = 1
hatch.set_seed_points([(25, 25), (21.5, 28.25)])
doc.header["$EXTMIN"] = (0, 0, 0)
doc.header["$EXTMAX"] = (100, 50, 0)
active = doc.viewports.get("*Active")[0]
active.dxf.center = (50, 25)
active.dxf.height = 60
sheet = doc.layouts.new("Sheet")
sheet.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units="mm")
layout = sheet.dxf_layout.dxf
layout.limmin, layout.limmax = (0, 0), (420, 297)
layout.extmin, layout.extmax = (12.5, 8, 0), (400, 280, 0)
layout.plot_configuration_file = "DWG To PDF.pc3"
sheet.dxf_layout.set_dxf_attrib("shade_plot_mode", 2)
view = sheet.add_viewport(center=(200, 150), size=(300, 200), view_center_point=(50, 25), view_height=120.0)
view.dxf.view_direction_vector = (-1, -1, 1)
view.dxf.view_twist_angle = 15
view.dxf.ucs_x_axis = (0, -1, 0)
view.dxf.ucs_y_axis = (0, 0, 1)
view.dxf.render_mode = 2
doc.saveas(sys.argv[1])
)PY";

// The tests pick lines by position: the hatch seeds must stay the fifth line and the extents the
// last. The viewport with id 1 is passed over because it stands for the sheet itself. Rounding to
// nine places and adding 0.0 removes the noise of a rotation and turns -0.0 into 0.0. The links
// line prints whether the associative flag agrees with there being links, then whether each handle
// resolves; with no links and the flag at 0 both are True.
const char* const kShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
v = [e for e in doc.layouts.get("Sheet").query("VIEWPORT") if e.dxf.id != 1][0].dxf
print("viewport", repr(v.view_height), v.view_center_point, v.view_direction_vector, v.view_twist_angle)
print("viewport ucs", v.ucs_x_axis, v.ucs_y_axis, v.render_mode)
p = doc.layouts.get("Sheet").dxf_layout.dxf
print("page", p.plot_configuration_file, p.paper_size, p.limmin, p.limmax, p.extmin, p.extmax,
      p.get("shade_plot_mode"))
a = doc.viewports.get("*Active")[0].dxf
print("stored view", a.center, a.height)
h = msp.query("HATCH")[0]
print("hatch seeds", [(round(x, 9) + 0.0, round(y, 9) + 0.0) for x, y in h.seeds])
links = [list(path.source_boundary_objects) for path in h.paths]
named = all(doc.entitydb.get(handle) is not None for path in links for handle in path)
print("hatch links", h.dxf.associative == (1 if any(links) else 0), named)
print("polylines", sorted(e.dxftype() for e in msp.query("POLYLINE LWPOLYLINE")))
print("extents", doc.header["$EXTMIN"], doc.header["$EXTMAX"])
)PY";

class DxfSavedValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in SetUp also keeps the test body from running, so no test works
        // on a missing input.
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
        // A fatal failure inside the helper would end only the helper; the wrapper makes it end
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), kMake, input()));
    }

    // Read, changed by edit (may be empty), saved, and shown as ezdxf reads it.
    std::vector<std::string> savedAfter(const std::function<void(DrawingData&)>& edit)
    {
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        // EXPECT rather than ASSERT, here and below, because ASSERT needs a function returning
        // void. A failed read therefore carries on, and callers check the number of lines before
        // indexing.
        EXPECT_TRUE(readDxfDrawing(input(), drawing, defaultDxfHost(), &layout).opened());
        // Calling an empty std::function would throw, and savedAfter({}) passes one.
        if (edit)
            edit(drawing);
        const std::filesystem::path saved = dir.file("saved.dxf");
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
        // Starts as a failure, so a run that never sets it does not pass as success.
        int exitCode = -1;
        std::vector<std::string> lines = runEzdxfScript(dir.path(), kShow, saved, exitCode);
        EXPECT_EQ(exitCode, 0) << testing::PrintToString(lines);
        return lines;
    }

    std::filesystem::path input() const { return dir.file("made.dxf"); }

    ScopedTempDir dir;
};

} // namespace

TEST_F(DxfSavedValues, ASaveKeepsTheValuesAsRead)
{
    const std::vector<std::string> lines = savedAfter({});
    // The links name no entity of the saved file: the flag goes with them.
    const std::vector<std::string> expected = {
        "viewport 120.0 (50.0, 25.0, 0.0) (-1.0, -1.0, 1.0) 15.0",
        "viewport ucs (0.0, -1.0, 0.0) (0.0, 0.0, 1.0) 2",
        "page DWG To PDF.pc3 ezdxf_(420.00_x_297.00_MM) (0.0, 0.0, 0.0) (420.0, 297.0, 0.0) (12.5, 8.0, 0.0) "
        "(400.0, 280.0, 0.0) 2",
        "stored view (50.0, 25.0, 0.0) 60.0",
        "hatch seeds [(25.0, 25.0), (21.5, 28.25)]",
        "hatch links True True",
        "polylines ['LWPOLYLINE', 'POLYLINE']",
        "extents (0.0, 0.0, 0.0) (100.0, 50.0, 0.0)",
    };
    // Fatal, since the loop below indexes lines by the expected count.
    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]);
}

TEST_F(DxfSavedValues, ExtentsFollowADrawingGrownPastThem)
{
    const std::vector<std::string> lines = savedAfter([](DrawingData& drawing) {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(-20.0, 10.0, 0.0));
        line->addPoint(mmPoint(250.0, 400.0, 0.0));
        // Comes after both points, so that the extent covers them.
        line->updateExtent();
        line->id = drawing.model.nextEntityId();
        // Leaves only this lambda on failure; the save still runs.
        ASSERT_TRUE(AddEntity(drawing.model, line));
    });
    ASSERT_FALSE(lines.empty());
    // The new line's lowest y is 10, so the 0.0 comes from what was already drawn, while the other
    // three limits are the line's.
    EXPECT_EQ(lines.back(), "extents (-20.0, 0.0, 0.0) (250.0, 400.0, 0.0)");
}

TEST_F(DxfSavedValues, SeedPointsTurnAndMirrorWithTheHatch)
{
    const std::vector<std::string> lines = savedAfter([](DrawingData& drawing) {
        for (const EntityPtr& entity : drawing.model.entities)
            if (entity->typeCode == EntityTypeHatch) {
                // The order matters: (21.5, 28.25) turns to (-28.25, 21.5) and mirrors to (28.25,
                // 21.5), whereas mirroring first would end at (-28.25, -21.5). The seed (25, 25)
                // lands on itself, so only the other one shows the change.
                entity->rotate(mmPoint(0.0, 0.0, 0.0), 90.0, ViewContext{});
                entity->mirror(mmPoint(0.0, 0.0, 0.0), mmPoint(0.0, 1.0, 0.0), ViewContext{});
            }
    });
    // (x, y) turned a quarter about the origin is (-y, x); mirrored in the
    // y axis (y, x).
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "hatch seeds [(25.0, 25.0), (28.25, 21.5)]");
}
