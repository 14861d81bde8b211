// A DWG file opened and saved keeps the page set-ups the DXF file the same
// program wrote of the drawing holds: each layout's (model space's too)
// printer, paper, margins, scale, limits and other layout values, the
// printer data of other applications (ACAD_PSEXT), the named page set-ups
// and the plot style each layer names. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// One line per value; reals to six significant digits (the twins' writer
// stores some as single precision).
const char* kPageSetupScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def value(v):
    if isinstance(v, float):
        return '%.6g' % (0.0 if abs(v) < 1e-9 else v)
    if isinstance(v, (tuple, list)) or hasattr(v, 'x'):
        return ' '.join(value(float(c)) for c in v)
    return str(v)
SETTINGS = ['page_setup_name', 'plot_configuration_file', 'paper_size', 'plot_view_name', 'left_margin',
            'bottom_margin', 'right_margin', 'top_margin', 'paper_width', 'paper_height', 'plot_origin_x_offset',
            'plot_origin_y_offset', 'plot_window_x1', 'plot_window_y1', 'plot_window_x2', 'plot_window_y2',
            'scale_numerator', 'scale_denominator', 'plot_layout_flags', 'plot_paper_units', 'plot_rotation',
            'plot_type', 'current_style_sheet', 'standard_scale_type', 'shade_plot_mode',
            'shade_plot_resolution_level', 'shade_plot_custom_dpi', 'unit_factor', 'paper_image_origin_x',
            'paper_image_origin_y']
LAYOUT = ['layout_flags', 'taborder', 'limmin', 'limmax', 'insert_base', 'extmin', 'extmax', 'elevation',
          'ucs_origin', 'ucs_xaxis', 'ucs_yaxis', 'ucs_type']
def settings(head, o, names):
    for name in names:
        if o.dxf.hasattr(name):
            print(head, name, value(o.dxf.get(name)))
    for app, tags in (o.xdata.data.items() if o.xdata else []):
        print(head, 'xdata', app, [value(t.value) for t in tags])
root = doc.rootdict
for name, layout in root['ACAD_LAYOUT'].items():
    settings('layout ' + name, layout, SETTINGS + LAYOUT)
for name, setup in (root['ACAD_PLOTSETTINGS'].items() if 'ACAD_PLOTSETTINGS' in root else []):
    settings('page setup ' + name, setup, SETTINGS)
styles = root['ACAD_PLOTSTYLENAME']
names = {v.dxf.handle: k for k, v in styles.items()}
for name in names.values():
    print('plot style name', name)
for layer in doc.layers:
    print('layer', layer.dxf.name, 'plots with', names.get(layer.dxf.get('plotstyle_handle'), 'nothing'))
)PY";

std::set<std::string> pageSetupLines(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = -1;
    const std::vector<std::string> lines = runEzdxfScript(folder, kPageSetupScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf << "\n" << testing::PrintToString(lines);
    return {lines.begin(), lines.end()};
}

class DwgPageSetups : public EzdxfSaveTest {};

TEST_F(DwgPageSetups, EachLayoutsPageSetupAndEachLayersPlotStyleComeBackAsTheTwinHoldsThem)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    // R2000 and R2004 files, and an R14 file a later release wrote, with
    // the layouts of that release: its twin is the R2000 file's, whose
    // layer names are not the R14 file's. 2000/Leader's paper layouts name
    // no printer nor paper; the R2004 files give shade plot values;
    // sample_AC1015 and AC1018 have a layout whose printer data
    // (ACAD_PSEXT) names a printer; example_2000 and 2004 give model space
    // a style sheet; PolyLine2D has seven layouts of ISO papers and printer
    // data on model space. (The other R13 and R14 twins were written with
    // layouts of their writer's own.)
    struct Row {
        const char* dwg;
        const char* twin;
        bool sameLayerNames = true;
    };
    const Row rows[] = {
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf"},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf"},
        {"libredwg/sample_2000.dwg", "libredwg/sample_2000.dxf"},
        {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf"},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf"},
        {"libredwg/2000/PolyLine2D.dwg", "libredwg/2000/PolyLine2D.dxf"},
        {"libredwg/2000/PolyLine3D.dwg", "libredwg/2000/PolyLine3D.dxf"},
        {"libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf"},
        {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf"},
        {"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", false},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dwg);
        OpenedDrawing opened(kTestData / row.dwg);
        ASSERT_TRUE(opened.opened);
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const auto compared = [&](const std::string& line) {
            return row.sameLayerNames || line.rfind("layer ", 0) != 0;
        };
        const std::set<std::string> expected = pageSetupLines(env.path(), kTestData / row.twin);
        const std::set<std::string> got = pageSetupLines(env.path(), saved);
        for (const std::string& line : expected)
            EXPECT_TRUE(got.count(line) || !compared(line)) << "lost: " << line;
        for (const std::string& line : got)
            EXPECT_TRUE(expected.count(line) || !compared(line))
                << "not in the twin: " << line;
    }
}

} // namespace
