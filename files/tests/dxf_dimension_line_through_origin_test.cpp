// A rotated dimension whose dimension line passes through its second origin
// (point 10 on point 14): the points alone give no way for the line, the
// file's angle (50, 0 when left out) does. It measures along that angle and
// is saved with it, also after being turned or mirrored.

#include "dimension_record_build.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// One DIMENSION record as pairs of group code and value, with the text it has to show.
struct ThroughOriginCase {
    const char* name;
    DimensionPairs pairs;
    const wchar_t* shown;
};

TEST(DxfDimensionLineThroughOrigin, MeasuresAlongTheFilesAngle)
{
    // In each case point 10 equals point 14. At 90 degrees the origins (10, 7.5) and (10, 5) lie
    // 2.5 apart, and 270 is the same line run the other way. With no angle the x values count:
    // 12.5 - 10 = 2.5. For (0, 0) and (3, 4) measured at 90 the result is 4, the height, not the
    // straight distance 5.
    const ThroughOriginCase cases[] = {
        {"vertical_line",
         {{10, "10"}, {20, "5"}, {70, "32"}, {13, "10"}, {23, "7.5"}, {14, "10"}, {24, "5"}, {50, "90"}},
         L"2.50"},
        {"angle_270",
         {{10, "10"}, {20, "5"}, {70, "32"}, {13, "10"}, {23, "7.5"}, {14, "10"}, {24, "5"}, {50, "270"}},
         L"2.50"},
        {"horizontal_line_angle_left_out",
         {{10, "12.5"}, {20, "5"}, {70, "32"}, {13, "10"}, {23, "5"}, {14, "12.5"}, {24, "5"}},
         L"2.50"},
        {"slanted_origins_measured_across",
         {{10, "3"}, {20, "4"}, {70, "32"}, {13, "0"}, {23, "0"}, {14, "3"}, {24, "4"}, {50, "90"}},
         L"4"},
    };
    for (const ThroughOriginCase& c : cases) {
        const EntityHandle<mmDimension> d = readAndBuildDimension(c.pairs);
        ASSERT_TRUE(d) << c.name;
        EXPECT_EQ(d->dimText.text, c.shown) << c.name;
    }
}

// Two such dimensions, vertical (50 = 90) and horizontal (50 left out).
const char* const kThroughOriginDrawing =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nDIMENSION\n8\n0\n10\n10\n20\n5\n30\n0\n11\n12\n21\n6\n31\n0\n70\n32\n"
    "13\n10\n23\n7.5\n33\n0\n14\n10\n24\n5\n34\n0\n50\n90\n"
    "0\nDIMENSION\n8\n0\n10\n12.5\n20\n5\n30\n0\n11\n11\n21\n6\n31\n0\n70\n32\n"
    "13\n10\n23\n5\n33\n0\n14\n12.5\n24\n5\n34\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// An angle left out counts as 0, and rounding hides the small errors of turning. The whole list is
// printed on one line.
const char* const kAngles = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print([round(d.dxf.get("angle", 0.0), 6) for d in doc.modelspace().query("DIMENSION")])
)PY";

TEST(DxfDimensionLineThroughOrigin, SavedWithTheAngleTurnedAlong)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const std::string input = env.file("through_origin.dxf");
    std::ofstream(input) << kThroughOriginDrawing;
    const std::string script = env.file("angles.py");
    std::ofstream(script) << kAngles;
    // Each call writes over the same file. When the script prints nothing the result is an empty
    // string, which equals none of the expected lists.
    const auto anglesSaved = [&](OpenedDrawing& opened) {
        const std::string saved = env.file("saved.dxf");
        EXPECT_TRUE(opened.save(saved));
        const std::vector<std::string> lines = runPythonLines("'" + script + "' '" + saved + "'");
        return lines.empty() ? std::string() : lines.front();
    };

    OpenedDrawing opened(input);
    ASSERT_TRUE(opened.opened);
    ASSERT_EQ(opened.drawing.model.entities.size(), 2u);
    EXPECT_EQ(anglesSaved(opened), "[90.0, 0.0]");

    ViewContext view;
    view.glyphs = &glyphTable();
    // The changes add up on the same open drawing: 90 and 0 turned by 30 degrees give 120 and 30.
    for (const EntityPtr& e : opened.drawing.model.entities)
        e->rotate(mmPoint(0, 0, 0), 30.0, view);
    EXPECT_EQ(anglesSaved(opened), "[120.0, 30.0]");
    // Mirroring about the y axis turns an angle a into 180 - a, so 120 becomes 60 and 30 becomes
    // 150.
    for (const EntityPtr& e : opened.drawing.model.entities)
        e->mirror(mmPoint(0, 0, 0), mmPoint(0, 10, 0), view);
    EXPECT_EQ(anglesSaved(opened), "[60.0, 150.0]");
    // Turning and mirroring keep lengths, so both texts still read 2.50. The cast holds because
    // the drawing contains nothing but the two dimensions.
    for (const EntityPtr& e : opened.drawing.model.entities)
        EXPECT_EQ(static_cast<const mmDimension&>(*e).dimText.text, L"2.50");
}

} // namespace
