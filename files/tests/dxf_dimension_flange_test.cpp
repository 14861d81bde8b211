// Dimensions of real drawings, opened and saved as the document does, read
// back by ezdxf: the text of each dimension block and the run of its
// dimension line.
#include "dimension.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Per model-space dimension: its kind, ezdxf's own measurement from the
// definition points and rotation, the texts of its block and, for the
// linear kinds, whether the block's dimension line (its first polyline) is
// horizontal (H), vertical (V) or slanted (S).
const char* const DimensionScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("DIMENSION"):
    kind = e.dxf.dimtype & 7
    block = e.get_geometry_block()
    texts = [x.dxf.text for x in block if x.dxftype() == "TEXT"]
    run = "-"
    if kind in (0, 1):
        line = next(x for x in block if x.dxftype() == "LWPOLYLINE")
        (x0, y0), (x1, y1) = [p[:2] for p in line.get_points()][:2]
        run = "H" if abs(y0 - y1) < 1e-9 else "V" if abs(x0 - x1) < 1e-9 else "S"
    print(kind, "%g" % round(e.get_measurement(), 4), "|".join(texts), run)
)PY";

std::vector<std::string> savedDimensions(const std::filesystem::path& drawing)
{
    OpenedDrawing opened(drawing);
    EXPECT_TRUE(opened.opened);
    ScopedTempDir folder;
    const std::filesystem::path saved = folder.file("saved.dxf");
    EXPECT_TRUE(opened.save(saved));
    int exitCode = 0;
    auto lines = runEzdxfScript(folder.path(), DimensionScript, saved, exitCode);
    EXPECT_EQ(exitCode, 0);
    return lines;
}

TEST(DxfDimensionFlange, SavedBlocksHoldTheMeasuredTexts)
{
    const std::filesystem::path flange = std::filesystem::path(TARVEX_TESTDATA_DIR) / "qcad" / "flange.dxf";
    if (!std::filesystem::exists(flange))
        GTEST_SKIP() << "no test data at " << flange;
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes lineTypes;
    // The save keeps the file's code page 1252, which has the diameter sign.
    const std::vector<std::string> expected = {
        "0 42 42 H", "0 60 60 H", "0 2 2 H", "0 6 6 V", "4 5 R5 -", "3 28 \xC3\x98" "28 -",
    };
    EXPECT_EQ(savedDimensions(flange), expected);
}

} // namespace
