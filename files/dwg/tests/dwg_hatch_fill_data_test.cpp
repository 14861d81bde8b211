// A DWG hatch keeps what its DXF twin holds beyond the geometry: each
// boundary path's flags and a gradient fill; it says it follows its boundary
// only while it names the entities (ezdxf reads the saves).

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Per hatch: whether its associativity agrees with the links it holds, path
// flags, then the gradient (or "pattern").
const char* const kHatchFills = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for h in doc.modelspace().query('HATCH'):
    flags = ' '.join(str(p.path_type_flags) for p in h.paths)
    g = h.gradient
    fill = 'pattern'
    if g is not None:
        fill = '%s %d angle %.6g shift %.6g tint %.6g one %d colours %s aci %s' % (
            g.name, g.kind, g.rotation, g.centered, g.tint, g.one_color,
            ' '.join('%06x' % ((c[0] << 16) | (c[1] << 8) | c[2]) for c in (g.color1, g.color2)),
            ' '.join(str(a) for a in (g.aci1, g.aci2)))
    links = any(len(p.source_boundary_objects) for p in h.paths)
    print(h.dxf.associative == (1 if links else 0), flags, fill)
)PY";

std::vector<std::string> hatchFills(const ScopedTempDir& env, const std::string& path)
{
    std::ofstream(env.file("fills.py")) << kHatchFills;
    return runPythonLines("'" + env.file("fills.py") + "' '" + path + "'");
}

std::string savedOf(const ScopedTempDir& env, const char* dwg)
{
    SavedLineTypes keep;
    OpenedDrawing opened(testdata(dwg));
    EXPECT_TRUE(opened.opened) << dwg;
    const std::string saved = env.file("saved.dxf");
    EXPECT_TRUE(opened.save(saved));
    return saved;
}

TEST(DwgHatchFillData, PathFlagsFillsAndAssociativityWithItsLinksAreTheTwins)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* const dwg = "csharp-dwg-lib/sample_AC1018.dwg";
    const char* const twin = "csharp-dwg-lib/sample_AC1018_ascii.dxf";
    if (!fs::exists(testdata(dwg)) || !fs::exists(testdata(twin)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    const std::vector<std::string> expected = hatchFills(env, testdata(twin).string());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(hatchFills(env, savedOf(env, dwg)), expected);
}

TEST(DwgHatchFillData, AGradientFillIsKept)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* const dwg = "libredwg/2004/HatchG.dwg";
    if (!fs::exists(testdata(dwg)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    const std::vector<std::string> fills = hatchFills(env, savedOf(env, dwg));
    ASSERT_EQ(fills.size(), 2u);
    for (const std::string& fill : fills)
        EXPECT_EQ(fill.find("pattern"), std::string::npos) << fill;
}

} // namespace
