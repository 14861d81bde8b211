// A DWG file's multileader styles come through a save as its DXF twin holds
// them, as ezdxf reads both files: by name, every size, flag and colour.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// One line per multileader style of the root dictionary's list: its entry
// name and its values but for its own handle and owner.
const char* const kShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
styles = doc.rootdict.get("ACAD_MLEADERSTYLE")
for name, style in sorted(styles.items()):
    if style.dxftype() == "MLEADERSTYLE":
        print(name, sorted((k, v) for k, v in style.dxfattribs().items() if k not in ("handle", "owner")))
)PY";

TEST(DwgStylesSave, MultileaderStylesComeBackAsTheTwinHoldsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    struct Case {
        const char* dwg;
        const char* twin;
    };
    // Sizes of 0.18 and of 4.0, a right attachment of 6, an Annotative
    // style beside Standard; R2000 and R2004 files.
    const Case cases[] = {
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf"},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf"},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf"},
        {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf"},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf"},
    };
    if (!fs::exists(testdata(cases[0].dwg)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    const std::string script = env.file("show.py");
    std::ofstream(script) << kShow;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].dwg);
        SavedLineTypes keep;
        OpenedDrawing opened(testdata(cases[i].dwg));
        ASSERT_TRUE(opened.opened);
        EXPECT_EQ(opened.named.find(L"MLEADERSTYLE"), std::wstring::npos) << opened.named;
        const std::string saved = env.file("saved" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::vector<std::string> expected =
            runPythonLines("'" + script + "' '" + testdata(cases[i].twin).string() + "'");
        ASSERT_FALSE(expected.empty()) << "the twin holds no multileader style";
        // A file without the template's Annotative style gets the template's.
        const std::vector<std::string> got = runPythonLines("'" + script + "' '" + saved + "'");
        for (const std::string& style : expected)
            EXPECT_TRUE(std::find(got.begin(), got.end(), style) != got.end())
                << "not saved as the twin holds it:\n" << style;
    }
}

} // namespace
