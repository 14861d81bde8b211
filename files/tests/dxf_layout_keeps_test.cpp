// What a file says of its layouts and layers comes back from a save: the
// layouts it has (no more), the model layout's plot settings and the layer
// flags. The input is written by ezdxf, an independent writer.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A release 2000 drawing with one layout, a model layout set up for an A3
// sheet and layers frozen, frozen in new viewports, locked and all three.
const char* const kMake = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
model = doc.layouts.get("Model").dxf_layout.dxf
model.page_setup_name = "Sheet"
model.plot_configuration_file = "plotter.pc3"
model.paper_size = "ISO_A3_(420.00_x_297.00_MM)"
model.left_margin, model.bottom_margin, model.right_margin, model.top_margin = 10, 15, 20, 25
model.paper_width, model.paper_height = 420, 297
model.plot_rotation = 1
model.scale_numerator, model.scale_denominator = 1, 50
model.plot_layout_flags = 1712
model.plot_paper_units = 1
for name, flags in (("Frozen", 1), ("LaterViewports", 2), ("Locked", 4), ("All", 7)):
    doc.layers.add(name).dxf.flags = flags
doc.modelspace().add_line((0, 0), (1, 1))
doc.layout("Layout1").add_line((0, 0), (2, 2))
doc.saveas(sys.argv[1])
)PY";

const char* const kShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("layouts", doc.layouts.names_in_taborder())
m = doc.layouts.get("Model").dxf_layout.dxf
print("model", m.page_setup_name, m.plot_configuration_file, m.paper_size,
      m.left_margin, m.bottom_margin, m.right_margin, m.top_margin, m.paper_width, m.paper_height,
      m.plot_rotation, m.scale_numerator, m.scale_denominator, m.plot_layout_flags, m.plot_paper_units)
print("layers", sorted((l.dxf.name, l.dxf.flags & 7) for l in doc.layers if l.dxf.name != "Defpoints"))
)PY";

class DxfLayoutKeeps : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
        std::ofstream(dir.file("show.py")) << kShow;
    }

    std::vector<std::string> shown(const std::string& path)
    {
        return runPythonLines("'" + dir.file("show.py") + "' '" + path + "'");
    }

    ScopedTempDir dir;
};

} // namespace

TEST_F(DxfLayoutKeeps, LayoutsModelPlotSettingsAndLayerFlagsComeBack)
{
    const std::string input = dir.file("made.dxf");
    std::ofstream(dir.file("make.py")) << kMake;
    runPythonLines("'" + dir.file("make.py") + "' '" + input + "'");

    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    ASSERT_TRUE(readDxfDrawing(input, drawing, defaultDxfHost(), &layout).opened());
    EXPECT_EQ(drawing.layoutCount(), 1);
    ASSERT_TRUE(drawing.modelPlotSettings.has_value());
    EXPECT_EQ(drawing.modelPlotSettings->paperName, L"ISO_A3_(420.00_x_297.00_MM)");

    const std::string saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error)) << std::string(error.begin(), error.end());
    const std::vector<std::string> before = shown(input);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], "layouts ['Model', 'Layout1']");
    EXPECT_EQ(shown(saved), before);

    const std::vector<std::string> audit = runPythonLines(
        "-c 'import sys, ezdxf; print(len(ezdxf.readfile(sys.argv[1]).audit().errors))' '" + saved + "'");
    EXPECT_EQ(audit, std::vector<std::string>({"0"}));
}

TEST_F(DxfLayoutKeeps, ADrawingMadeHereHasOneLayoutAndTheDefaultSheet)
{
    // No file gave settings: the model layout has the program's own.
    DrawingData drawing;
    drawing.reset();
    drawing.addLayout();
    const std::string saved = dir.file("new.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    const std::vector<std::string> lines = shown(saved);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "layouts ['Model', 'Layout1']");
    EXPECT_NE(lines[1].find("ISO_A4_(210.00_x_297.00_MM)"), std::string::npos) << lines[1];
}

// Every layout's viewports as ezdxf reads them: the sheet's own (its first)
// with every value the file gave, then the others by frame and view.
const char* const kViewports = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
r = lambda v: round(v, 6)
for name in sorted(doc.layouts.names()):
    if name == "Model":
        continue
    layout = doc.layouts.get(name)
    found = list(layout.query("VIEWPORT"))
    print(layout.name, len(found))
    for n, v in enumerate(found):
        d = v.dxf
        frame = (r(d.center.x), r(d.center.y), r(d.width), r(d.height),
                 r(d.view_center_point.x), r(d.view_center_point.y), r(d.view_height))
        print(" ", frame + ((d.id, d.status, d.flags) if n == 0 else ()))
        print("   view", d.view_direction_vector, d.view_target_point, d.view_twist_angle, d.get("perspective_lens_length"),
              d.get("ucs_origin"), d.get("ucs_x_axis"), d.get("ucs_y_axis"), d.get("ucs_ortho_type"),
              d.get("render_mode"), d.get("shade_plot_mode"), d.flags)
)PY";

// A save writes every viewport of every layout back, the sheet's own
// included with the file's values, in sheets active and not, each with its
// 3D view, twist and UCS (an isometric detail stays one).
TEST_F(DxfLayoutKeeps, EveryViewportOfEveryLayoutComesBackWithItsValues)
{
    std::ofstream(dir.file("viewports.py")) << kViewports;
    const auto viewports = [&](const std::string& path) {
        return runPythonLines("'" + dir.file("viewports.py") + "' '" + path + "'");
    };
    for (const char* name : {"dxf-parser/api-cw750-details.dxf", "qcad/flange.dxf", "ezdxf/viewports.dxf"}) {
        SCOPED_TRACE(name);
        const std::string input = std::string(TARVEX_TESTDATA_DIR) + "/" + name;
        if (!std::filesystem::exists(input))
            GTEST_SKIP() << "no test data";
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        ASSERT_TRUE(readDxfDrawing(input, drawing, defaultDxfHost(), &layout).opened());
        const std::string saved = dir.file("saved.dxf");
        std::wstring error;
        ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
        const std::vector<std::string> read = viewports(input);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(viewports(saved), read);
        if (std::string(name) == "dxf-parser/api-cw750-details.dxf") {
            const bool isometric = std::any_of(read.begin(), read.end(), [](const std::string& line) {
                return line.find("view (-1.0, -1.0, 1.0)") != std::string::npos;
            });
            EXPECT_TRUE(isometric) << "Sheet 4 holds an isometric detail";
        }
    }
}
