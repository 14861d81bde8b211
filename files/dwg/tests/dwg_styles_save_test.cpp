// A DWG file's multileader styles, visual styles and materials come
// through a save as its DXF twin holds them, as ezdxf reads both files: by
// name, every size, flag and colour.

#include "twin_and_save_lines.h"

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
        TwinAndSaveLines lines;
        ASSERT_NO_FATAL_FAILURE(twinAndSaveLines(env, script, cases[i].dwg, cases[i].twin, "", lines));
        EXPECT_EQ(lines.named.find(L"MLEADERSTYLE"), std::wstring::npos) << lines.named;
        ASSERT_FALSE(lines.twin.empty()) << "the twin holds no multileader style";
        // A file without the template's Annotative style gets the template's.
        for (const std::string& style : lines.twin)
            EXPECT_TRUE(std::find(lines.saved.begin(), lines.saved.end(), style) != lines.saved.end())
                << "not saved as the twin holds it:\n" << style;
    }
}

} // namespace

namespace {

// One line per value of each visual style and material of the root
// dictionary's lists: kind, entry name, value's name and value, but for
// handle and owner; reals to 12 digits (a twin writes a material's
// single-precision values to 15). The writers of the twins leave out
// other defaults, so a save holds every line of its twin and may hold
// more.
const char* const kShowLooks = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def value(v):
    return float("%.12g" % v) if isinstance(v, float) else v
for dictionary, kind in (("ACAD_VISUALSTYLE", "VISUALSTYLE"), ("ACAD_MATERIAL", "MATERIAL")):
    entries = doc.rootdict.get(dictionary)
    for name, entry in sorted(entries.items() if entries is not None else []):
        if entry.dxftype() == kind:
            for k, v in sorted(entry.dxfattribs().items()):
                if k not in ("handle", "owner"):
                    print("%s %s: %s %r" % (kind, name.upper(), k, value(v)))
)PY";

} // namespace

TEST(DwgStylesSave, VisualStylesAndMaterialsComeBackAsTheTwinHoldsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    struct Case {
        const char* dwg;
        const char* twin;
        // Lines of the twin (their starts) its writer made, not the DWG.
        std::vector<std::string> twinOnly;
    };
    // TS1's twin's writer added styles the DWG lacks.
    const std::vector<std::string> addedStyles = {
        "VISUALSTYLE WIREFRAME:", "VISUALSTYLE HIDDEN:", "VISUALSTYLE SHADES OF GRAY:", "VISUALSTYLE SKETCHY:",
        "VISUALSTYLE X-RAY:", "VISUALSTYLE SHADED:", "VISUALSTYLE SHADED WITH EDGES:", "VISUALSTYLE JITTEROFF:",
        "VISUALSTYLE OVERHANGOFF:", "VISUALSTYLE EDGECOLOROFF:"};
    // The writer of the Leader and R2004 twins gives Realistic another
    // lighting quality than the DWG's, and a true colour of an R2004 style
    // an index of its own palette (the save the nearest of the program's).
    const std::vector<std::string> otherRealistic = {"VISUALSTYLE REALISTIC: face_lighting_quality"};
    std::vector<std::string> otherColours = {"VISUALSTYLE COLORCHANGE: color2", "VISUALSTYLE COLORCHANGE: edge_color",
                                             "VISUALSTYLE SHADED: edge_silhouette_color"};
    otherColours.insert(otherColours.end(), otherRealistic.begin(), otherRealistic.end());
    // R13, R14, R2000 and R2004 files; styles of the names every save holds
    // and of others (Hidden, Shaded ...); a material of the file's own
    // (Golden Sand), ByBlock, ByLayer and Global of the file's transforms
    // and of maps of image files without a name.
    const Case cases[] = {
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", {}},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", otherColours},
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", {}},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", {}},
        {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf", otherColours},
        {"libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf", otherRealistic},
        {"libredwg/2000/PolyLine2D.dwg", "libredwg/2000/PolyLine2D.dxf", {}},
        {"libredwg/2000/PolyLine3D.dwg", "libredwg/2000/PolyLine3D.dxf", {}},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", addedStyles},
    };
    if (!fs::exists(testdata(cases[0].dwg)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    const std::string script = env.file("show.py");
    std::ofstream(script) << kShowLooks;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].dwg);
        TwinAndSaveLines lines;
        ASSERT_NO_FATAL_FAILURE(twinAndSaveLines(env, script, cases[i].dwg, cases[i].twin, "", lines));
        EXPECT_EQ(lines.named.find(L"VISUALSTYLE"), std::wstring::npos) << lines.named;
        EXPECT_EQ(lines.named.find(L"MATERIAL"), std::wstring::npos) << lines.named;
        ASSERT_FALSE(lines.twin.empty()) << "the twin holds no visual style";
        std::string missing;
        for (const std::string& style : lines.twin) {
            const bool twinOnly = std::any_of(cases[i].twinOnly.begin(), cases[i].twinOnly.end(),
                                              [&](const std::string& start) { return style.rfind(start, 0) == 0; });
            if (!twinOnly && std::find(lines.saved.begin(), lines.saved.end(), style) == lines.saved.end())
                missing += style + "\n";
        }
        EXPECT_EQ(missing, "") << "not saved as the twin holds them";
    }
}
