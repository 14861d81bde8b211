// The plot style name a file's plot style names give as their default
// comes back as the default through a save; one naming no plot style
// name leaves "Normal" the default. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Plot style names Thin and Thick beside Normal; each row's line sets the
// default (styles, thin, thick at hand).
const char* kMakeHead = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.header['$PSTYLEMODE'] = 0
styles = doc.rootdict['ACAD_PLOTSTYLENAME']
def plot_style(name):
    p = doc.objects.add_placeholder(styles.dxf.handle)
    styles[name] = p
    return p
thin = plot_style('Thin')
thick = plot_style('Thick')
doc.layers.add('WALLS').dxf.plotstyle_handle = thick.dxf.handle
)PY";

const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
styles = doc.rootdict['ACAD_PLOTSTYLENAME']
names = {v.dxf.handle: k for k, v in styles.items()}
print('default', names.get(styles.dxf.default, 'none'))
print('layer WALLS plots with', names.get(doc.layers.get('WALLS').dxf.get('plotstyle_handle'), 'nothing'))
print('errors', len(doc.audit().errors))
)PY";

class DxfPlotStyleDefault : public EzdxfSaveTest {};

TEST_F(DxfPlotStyleDefault, FilesDefaultComesBack)
{
    struct Row {
        const char* make; // after kMakeHead
        const char* holds;
    };
    const Row rows[] = {
        {"styles.dxf.default = thin.dxf.handle\n", "default Thin"},
        {"styles.dxf.default = thick.dxf.handle\n", "default Thick"},
        {"styles.dxf.default = styles['Normal'].dxf.handle\n", "default Normal"},
        // What is no plot style name: "Normal".
        {"styles.dxf.default = doc.layers.get('WALLS').dxf.handle\n", "default Normal"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.make);
        const fs::path original = env.file("made.dxf");
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(
            env.path(), std::string(kMakeHead) + row.make + "doc.saveas(sys.argv[1])\n", original));
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        const std::vector<std::string> read = runEzdxfScript(env.path(), kReadScript, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
        for (const std::string& line : {std::string(row.holds), std::string("layer WALLS plots with Thick"),
                                       std::string("errors 0")})
            EXPECT_NE(std::find(read.begin(), read.end(), line), read.end())
                << line << "\nsaved:\n" << testing::PrintToString(read);
    }
}

} // namespace
