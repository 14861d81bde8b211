// Gradient hatches of drawings other programs wrote, saved and read back.

#include "saved_summaries.h"

#include <gtest/gtest.h>

namespace {

// Gradient fills of hatches.
TEST(DxfGradientHatchesEzdxf, GradientsAreKept)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // A hatch without a gradient still prints its bare line, so one that gains or loses a
    // gradient, or goes missing, makes the summaries differ. Reals are rounded to nine places,
    // which lets noise in the last digits of a saved number pass.
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('HATCH'):
    line = ['hatch']
    g = e.gradient
    if g is not None and g.kind:
        line += ['gradient', g.name, g.one_color, g.number_of_colors, tuple(g.color1), tuple(g.color2),
                 round(g.rotation, 9), round(g.centered, 9), round(g.tint, 9)]
    print(*line)
)PY";
    for (const char* name : {"ezdxf/hatches_1.dxf", "dxf-parser/api-cw750-details.dxf"}) {
        const Summaries s = summarise(name, script);
        EXPECT_EQ(s.saved, s.read) << name;
    }
}

} // namespace
