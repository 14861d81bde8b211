// Real numbers of drawings other programs wrote, saved and read back.

#include "saved_summaries.h"

#include <gtest/gtest.h>

namespace {

// Lines, circles and arcs read back bit for bit: no value rounded to six
// decimals.
TEST(DxfRealNumbersEzdxf, RealNumbersReadBackExactly)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        print(t, repr(tuple(e.dxf.start)), repr(tuple(e.dxf.end)))
    elif t in ('CIRCLE', 'ARC') and tuple(e.dxf.extrusion) == (0, 0, 1):
        print(t, repr(tuple(e.dxf.center)), repr(e.dxf.radius))
)PY";
    for (const char* name : {"libredwg/example_2000.dxf", "ezdxf/small_r13.dxf"}) {
        const Summaries s = summarise(name, script);
        EXPECT_EQ(s.saved, s.read) << name;
    }
}

} // namespace
