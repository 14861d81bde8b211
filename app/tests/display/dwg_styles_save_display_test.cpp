// A DWG opened in the running program and saved with Ctrl+S to the DXF the
// program asks for: its visual styles and materials, its own names too,
// hold every value its DXF twin gives them, and its spline kept by fit
// points has the twin's knots, told by ezdxf.
#include "opened_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    AppFixture run;
    if (const std::string why = whyCopySaveCannotRun(dwg); !why.empty())
        GTEST_SKIP() << why;
    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(saveCopyWithAPoint(run, dwg, "drawing.dwg", copy));
    EXPECT_EQ(scriptPrintsOn(run, kDifferences, {(data / "libredwg/example_2000.dxf").string(), copy.saved}), "");
}
