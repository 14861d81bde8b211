// A layout's own sheet viewport, read from a DWG, comes back in the DXF file
// a save writes, as it does from the DXF twin: each layout keeps its sheet.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Per layout by name: how many viewports it has and the size of its sheet,
// the one of the lowest id (1, or 0 in a layout not yet shown).
const char* const kViewports = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for layout in sorted(doc.layouts, key=lambda l: l.name.upper()):
    if layout.name == "Model":
        continue
    ports = sorted((v for v in layout if v.dxftype() == "VIEWPORT"), key=lambda v: v.dxf.id)
    line = layout.name.upper() + ": " + str(len(ports)) + " viewports"
    if ports and ports[0].dxf.id < 2:
        line += ", sheet %.6f x %.6f" % (ports[0].dxf.width, ports[0].dxf.height)
    print(line)
)PY";

TEST(DwgSheetViewportSave, EachLayoutsSheetComesBackAsFromTheTwin)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const struct {
        const char* dwg;
        const char* dxf;
    } twins[] = {
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf"},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
    };
    ScopedTempDir dir;
    for (const auto& twin : twins) {
        if (!fs::exists(testdata(twin.dwg)) || !fs::exists(testdata(twin.dxf)))
            GTEST_SKIP() << "no test data";
        SCOPED_TRACE(twin.dwg);
        SavedLineTypes keep;
        const fs::path fromDwg = fs::path(dir.path()) / "from-dwg.dxf";
        const fs::path fromDxf = fs::path(dir.path()) / "from-dxf.dxf";
        OpenedDrawing dwg(testdata(twin.dwg));
        OpenedDrawing dxf(testdata(twin.dxf));
        ASSERT_TRUE(dwg.opened && dxf.opened);
        ASSERT_TRUE(dwg.save(fromDwg));
        ASSERT_TRUE(dxf.save(fromDxf));
        int exitCode = 0;
        const std::vector<std::string> expected = runEzdxfScript(dir.path(), kViewports, fromDxf, exitCode);
        ASSERT_EQ(exitCode, 0);
        const std::vector<std::string> got = runEzdxfScript(dir.path(), kViewports, fromDwg, exitCode);
        ASSERT_EQ(exitCode, 0);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(got, expected);
    }
}

} // namespace
