// A HATCH without boundary paths keeps what follows the (empty) path list:
// its style, pattern type, angle, scale and pattern lines, on open and save.

#include "drawing_text_file.h"
#include "hatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One HATCH; paths is the 91 pair and what follows it up to style 75.
std::string hatchWith(const std::string& paths)
{
    return "0\nSECTION\n2\nENTITIES\n0\nHATCH\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n"
           "10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nANSI31\n70\n0\n71\n0\n" +
           paths +
           "75\n1\n76\n2\n52\n45\n41\n2\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-2.24\n46\n2.24\n79\n0\n98\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

const char* const kShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for h in doc.modelspace().query("HATCH"):
    print(h.dxf.hatch_style, h.dxf.pattern_type, h.dxf.pattern_angle, h.dxf.pattern_scale, len(h.pattern.lines))
)PY";

} // namespace

TEST(DxfHatchWithoutPaths, StyleAndPatternAreKept)
{
    const struct {
        const char* name;
        std::string paths;
    } rows[] = {
        {"a count of none", "91\n0\n"},
        {"no count", ""},
        {"one square path", "91\n1\n92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n97\n0\n"},
    };
    for (const auto& row : rows) {
        DrawingTextFile file;
        DrawingData drawing;
        ASSERT_NO_FATAL_FAILURE(file.read(hatchWith(row.paths), drawing));
        ASSERT_EQ(drawing.model.entities.size(), 1u) << row.name;
        const auto& hatch = static_cast<const mmHatch&>(*drawing.model.entities[0]);
        EXPECT_EQ(hatch.style, 1) << row.name;
        EXPECT_EQ(hatch.pattern.patternType, 2) << row.name;
        EXPECT_EQ(hatch.pattern.angle, 45.0) << row.name;
        EXPECT_EQ(hatch.pattern.scale, 2.0) << row.name;
        EXPECT_EQ(hatch.pattern.lines.size(), 1u) << row.name;
        if (!ezdxfAvailable())
            continue;
        EXPECT_EQ(file.savedAsEzdxfReads(drawing, kShow), std::vector<std::string>{"1 2 45.0 2.0 1"}) << row.name;
    }
}
