// A DWG file opened and saved gives what its DXF twin gives, as ezdxf reads
// both: the measurement system, each dimension style's postfixes, text
// style and arrow blocks, and the variables each dimension overrides.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Per file: $MEASUREMENT, the styles' names, and each dimension's DSTYLE
// list with references by the names of what they lead to; then the lines
// the two files differ in.
const char* const kDimensionFacts = R"PY(
import sys, collections, ezdxf
NAMES = ("dimpost", "dimapost", "dimtxsty", "dimblk", "dimblk1", "dimblk2", "dimldrblk")
def facts(path):
    doc = ezdxf.readfile(path)
    lines = ["measurement %s" % doc.header.get("$MEASUREMENT", 1)]
    for style in doc.dimstyles:
        lines.append("style %s %s" % (style.dxf.name.upper(),
                     [(n, str(style.dxf.get(n, "")).upper()) for n in NAMES if style.dxf.get(n, "")]))
    overrides = collections.Counter()
    for dim in doc.modelspace().query("DIMENSION"):
        if not dim.has_xdata("ACAD"):
            continue
        tags = list(dim.get_xdata("ACAD"))
        values = tags[2:-1] if len(tags) > 3 and tags[0].value == "DSTYLE" else []
        pairs = []
        for code, value in zip(values[0::2], values[1::2]):
            if value.code == 1005:
                record = doc.entitydb.get(value.value)
                value = record.dxf.name.upper() if record is not None else "?"
            else:
                value = round(float(value.value), 9) if value.code != 1000 else value.value.upper()
            pairs.append((code.value, str(value)))
        overrides[str(sorted(pairs))] += 1
    lines += ["dimension %s x%d" % item for item in sorted(overrides.items())]
    return lines
for twin, saved in zip(sys.argv[1::2], sys.argv[2::2]):
    a, b = facts(twin), facts(saved)
    print(len(a), [line for line in a if line not in b], [line for line in b if line not in a])
)PY";

TEST(DwgDimensionSave, MeasurementStylesAndOverridesAsTheTwinGivesThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    struct Case {
        const char* dwg;
        const char* twin;
        const char* printed; // facts of the twin, then those only it and only the saved file hold
    };
    const Case cases[] = {
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", "9 [] []"},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "9 [] []"},
        {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", "2 [] []"},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "3 [] []"},
    };
    ScopedTempDir env;
    std::ofstream(env.file("facts.py")) << kDimensionFacts;
    std::string arguments = "'" + env.file("facts.py") + "'";
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (!fs::exists(testdata(cases[i].dwg)) || !fs::exists(testdata(cases[i].twin)))
            GTEST_SKIP() << "no test data";
        SavedLineTypes keep;
        OpenedDrawing opened(testdata(cases[i].dwg));
        ASSERT_TRUE(opened.opened) << cases[i].dwg;
        const std::string saved = env.file("saved" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(opened.save(saved)) << cases[i].dwg;
        arguments += " '" + testdata(cases[i].twin).string() + "' '" + saved + "'";
        expected.push_back(cases[i].printed);
    }
    EXPECT_EQ(runPythonLines(arguments), expected);
}

} // namespace
