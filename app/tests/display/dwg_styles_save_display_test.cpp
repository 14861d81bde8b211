// A DWG opened in the running program and saved with Ctrl+S to the DXF the
// program asks for: its visual styles and materials, its own names too,
// hold every value its DXF twin gives them, and its spline kept by fit
// points has the twin's knots, told by ezdxf.
#include "ctrl_s_save.h"
#include "drawing_view_widget.h"
#include "first_view.h"
#include "save_as_answer.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// TWIN SAVED: a line per value of the twin's styles, materials and
// splines the saved file does not hold. The spline fitted by the twin's
// writer within a tolerance of its fit points is left out.
const char* const kDifferences =
    "import sys, ezdxf\n"
    "def values(doc):\n"
    "    out = set()\n"
    "    for dictionary in ('ACAD_VISUALSTYLE', 'ACAD_MATERIAL'):\n"
    "        for name, entry in doc.rootdict.get(dictionary).items():\n"
    "            for k, v in entry.dxfattribs().items():\n"
    "                if k not in ('handle', 'owner'):\n"
    "                    out.add('%s %s %s' % (name, k, ('%.12g' % v) if isinstance(v, float) else v))\n"
    "    for spline in doc.modelspace().query('SPLINE'):\n"
    "        if spline.dxf.fit_tolerance < 1e-6:\n"
    "            out.add('SPLINE knots ' + ' '.join('%.12g' % k for k in spline.knots))\n"
    "    return out\n"
    "twin, saved = values(ezdxf.readfile(sys.argv[1])), values(ezdxf.readfile(sys.argv[2]))\n"
    "for line in sorted(twin - saved):\n"
    "    print(line)\n";

} // namespace

TEST(DwgStylesOnSave, CtrlSSavesTheVisualStylesMaterialsAndSplineKnotsOfTheTwin)
{
    const fs::path data = TARVEX_TESTDATA_DIR;
    const fs::path dwg = data / "libredwg/example_2000.dwg";
    if (!fs::exists(dwg))
        GTEST_SKIP() << "no " << dwg;
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    // A copy: the save writes its DXF beside it.
    const std::string path = run.files.file("drawing.dwg");
    copyWritable(dwg, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));

    const std::string saved = run.files.file("drawing.dxf");
    SaveAsAnswer saveAs(QString::fromStdString(saved));
    ASSERT_NO_FATAL_FAILURE(typePointAndSaveWithCtrlS(run, frame, first));
    ASSERT_TRUE(fs::exists(saved));

    const std::string script = run.files.file("differences.py");
    std::ofstream(script) << kDifferences;
    EXPECT_EQ(pythonScriptPrints(script, "'" + (data / "libredwg/example_2000.dxf").string() + "' '" + saved + "'"),
              "");
}
