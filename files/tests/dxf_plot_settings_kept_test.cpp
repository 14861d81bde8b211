// A file's named page setups and plot style names come back through a save,
// with the layers that name a plot style; what the save cannot keep (an
// entity's own plot style) is named after the open. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each row's drawing is made by this head and the row's own lines, with
// doc, msp and the plot style dictionary at hand; PATCH replaces text of
// the file written (what ezdxf does not write itself).
const char* kMakeHead = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
styles = doc.rootdict['ACAD_PLOTSTYLENAME']
PATCH = []
def page_setup(name, device, paper):
    setups = doc.rootdict['ACAD_PLOTSETTINGS']
    p = doc.objects.new_entity('PLOTSETTINGS', dxfattribs={'owner': setups.dxf.handle, 'page_setup_name': name,
                               'plot_configuration_file': device, 'paper_size': paper})
    setups[name] = p
def plot_style(name):
    p = doc.objects.add_placeholder(styles.dxf.handle)
    styles[name] = p
    return p
)PY";

const char* kMakeTail = R"PY(
doc.saveas(sys.argv[1])
text = open(sys.argv[1]).read()
for old, new in PATCH:
    text = text.replace(old, new, 1)
open(sys.argv[1], 'w').write(text)
)PY";

// The page setups, the plot style names and what each layer names.
const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
root = doc.rootdict
for key, p in root['ACAD_PLOTSETTINGS'].items():
    print('page setup', key, '|', p.dxf.page_setup_name, '|', p.dxf.plot_configuration_file, '|', p.dxf.paper_size)
styles = root['ACAD_PLOTSTYLENAME']
names = {v.dxf.handle: k for k, v in styles.items()}
print('plot style names', sorted(names.values()))
for layer in doc.layers:
    print('layer', layer.dxf.name, 'plots with', names.get(layer.dxf.get('plotstyle_handle'), 'nothing'))
print('errors', len(doc.audit().errors))
)PY";

class DxfPlotSettingsKept : public EzdxfSaveTest {};

TEST_F(DxfPlotSettingsKept, PageSetupsAndPlotStyleNamesComeBackOrAreNamed)
{
    struct Row {
        const char* name;
        const char* make;                // lines after kMakeHead
        std::vector<std::string> holds; // lines the saved file's read-back holds
        const char* named;              // what the open names; "" for nothing
    };
    const Row rows[] = {
        {"two page setups",
         "page_setup('A3 landscape', 'DWG To PDF.pc3', 'ISO_A3_(420.00_x_297.00_MM)')\n"
         "page_setup('Plotter', 'HP.pc3', 'ANSI_D')\n",
         {"page setup A3 landscape | A3 landscape | DWG To PDF.pc3 | ISO_A3_(420.00_x_297.00_MM)",
          "page setup Plotter | Plotter | HP.pc3 | ANSI_D", "errors 0"},
         ""},
        // A layer naming what is no plot style name plots with "Normal".
        {"layers naming plot styles",
         "doc.header['$PSTYLEMODE'] = 0\n"
         "thick = plot_style('Thick')\n"
         "plot_style('Unused')\n"
         "doc.layers.add('WALLS').dxf.plotstyle_handle = thick.dxf.handle\n"
         "doc.layers.add('ODD').dxf.plotstyle_handle = styles.dxf.handle\n",
         {"plot style names ['Normal', 'Thick', 'Unused']", "layer WALLS plots with Thick", "layer ODD plots with Normal",
          "layer 0 plots with Normal", "errors 0"},
         ""},
        {"an entity's own plot style",
         "thick = plot_style('Thick')\n"
         "doc.layers.add('WALLS')\n"
         "msp.add_line((0, 5), (10, 5), dxfattribs={'layer': 'WALLS'})\n"
         "PATCH.append(('AcDbEntity\\n  8\\nWALLS\\n', 'AcDbEntity\\n  8\\nWALLS\\n390\\n%s\\n' % thick.dxf.handle))\n",
         {"plot style names ['Normal', 'Thick']", "errors 0"},
         "1 LINE plot style"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenedAndSaved out;
        ASSERT_NO_FATAL_FAILURE(openedAndSaved(std::string(kMakeHead) + row.make + kMakeTail, kReadScript, out));
        if (*row.named)
            EXPECT_NE(out.named.find(row.named), std::string::npos) << out.named;
        else
            EXPECT_EQ(out.named, "; ");
        const std::vector<std::string>& read = out.read;
        for (const std::string& line : row.holds)
            EXPECT_NE(std::find(read.begin(), read.end(), line), read.end())
                << line << "\nsaved:\n" << testing::PrintToString(read);
    }
}

} // namespace
