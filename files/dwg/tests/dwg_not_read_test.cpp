// After a DWG file is read, every entity that did not become one of the
// drawing's is counted under its kind: nothing is passed over unsaid.

#include "tests/opened_drawing.h"
#include "dwg_test_support.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string listOf(const SkippedKinds& kinds)
{
    return narrow(kinds.list());
}

TEST(DwgNotRead, EveryKindNotReadIsCountedOnce)
{
    struct Case {
        const char* file;
        const char* notRead;
    };
    // The counts are ezdxf's for the DXF twins, in model space and the
    // blocks that are not dimension blocks, less what is carried (ATTDEF,
    // SOLID, RAY, XLINE, TOLERANCE, LEADER, MLINE, WIPEOUT, LIGHT, MESH, and
    // REGION and 3DSOLID of SAT data: those of the R2004 file hold binary
    // data). The R13 and R14 files name their ARC_DIMENSION and TABLE, which
    // their twins hold as INSERTs of anonymous blocks. The example files hold
    // a spline fitted within a tolerance of its fit points, drawn through
    // them here. Their entities' own transparencies (by block) and
    // invisibility are named as their twins' are.
    const Case cases[] = {
        {"libredwg/example_r13.dwg", "1 ACAD_TABLE, 1 ARC_DIMENSION, 1 LINE invisibility, 1 SPLINE fit tolerance"},
        {"libredwg/example_r14.dwg",
         "1 ACAD_TABLE, 1 ARC_DIMENSION, 1 LINE invisibility, 1 MULTILEADER, 1 SPLINE fit tolerance"},
        {"libredwg/example_2000.dwg",
         "1 ACAD_TABLE, 1 ARC_DIMENSION, 1 LINE invisibility, 1 MULTILEADER, 1 SPLINE fit tolerance"},
        {"libredwg/example_2004.dwg",
         "1 3DSOLID, 1 ACAD_TABLE, 1 ARC_DIMENSION, 1 LINE invisibility, 32 LINE transparency, 7 MTEXT transparency, "
         "1 MULTILEADER, 2 REGION, 1 SPLINE fit tolerance"},
        {"csharp-dwg-lib/sample_AC1014.dwg",
         "2 ACAD_TABLE, 2 LINE invisibility, 15 MULTILEADER, 1 PDFUNDERLAY, 1 SHAPE"},
        {"csharp-dwg-lib/sample_AC1015.dwg",
         "2 ACAD_TABLE, 2 LINE invisibility, 15 MULTILEADER, 1 PDFUNDERLAY, 1 SHAPE"},
        {"libredwg/2000/TS1.dwg", "1 ACAD_TABLE, 1 LINE invisibility"},
        {"libredwg/2000/entities-2d.dwg", "1 SHAPE"},
        {"libredwg/r14/Leader.dwg", "1 MULTILEADER"},
        {"csharp-dwg-lib/sample_AC1018.dwg",
         "2 3DSOLID, 2 ACAD_TABLE, 4 INSERT transparency, 2 LINE invisibility, 31 LINE transparency, "
         "20 MTEXT transparency, 15 MULTILEADER, 1 PDFUNDERLAY, 1 REGION, 1 SHAPE, "
         "2 SOLID transparency"},
    };
    for (const Case& c : cases) {
        const fs::path path = testdata(c.file);
        if (!fs::exists(path))
            GTEST_SKIP() << "no test data at " << path;
        SCOPED_TRACE(c.file);
        SavedLineTypes keep;
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        const DwgReadResult result = readDwgDrawing(path, drawing, defaultDxfHost(), &layout);
        ASSERT_TRUE(result.opened());
        EXPECT_EQ(listOf(result.notRead), c.notRead);
    }
}

} // namespace
