// A DWG drawing whose lines name their linetypes by handle and whose
// polylines have widths, opened in the running program and saved with
// Ctrl+S: the DXF file written holds the linetypes and widths its DXF twin
// holds.
#include "opened_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kData = std::filesystem::path(TARVEX_TESTDATA_DIR) / "csharp-dwg-lib";

// The explicit linetypes of the model-space lines with their counts, and the
// per-vertex widths of the polylines that have any.
const char* const kLinetypesAndWidths =
    "import ezdxf,sys,collections\n"
    "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
    "t=collections.Counter(e.dxf.get('linetype','BYLAYER').upper() for e in m.query('LINE'))\n"
    "t.pop('BYLAYER',None)\n"
    "w=[[(float(round(s,6)),float(round(e,6))) for x,y,s,e,b in p.get_points()] for p in m.query('LWPOLYLINE')]\n"
    "print(sorted(t.items()),[p for p in w if any(s or e for s,e in p)])\n";

} // namespace

TEST(DwgPropertiesOnSave, CtrlSWritesTheLinetypesAndWidthsTheFileGives)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::filesystem::path dwg = kData / "sample_AC1018.dwg";
    const std::filesystem::path twin = kData / "sample_AC1018_ascii.dxf";
    if (!std::filesystem::exists(dwg) || !std::filesystem::exists(twin))
        GTEST_SKIP() << "no " << dwg;
    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(saveCopyWithAPoint(run, dwg, "sample.dwg", copy));
    const std::string& saved = copy.saved;

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string expected = ezdxfPrints(kLinetypesAndWidths, twin.string());
    EXPECT_NE(expected.find("ACAD_ISO02W100"), std::string::npos) << expected;
    EXPECT_EQ(ezdxfPrints(kLinetypesAndWidths, saved), expected);
    EXPECT_EQ(ezdxfPrints("import ezdxf,sys\nprint(len(ezdxf.readfile(sys.argv[1]).audit().errors))\n", saved), "0");
}
