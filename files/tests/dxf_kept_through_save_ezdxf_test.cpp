// What drawings other programs wrote keep through a save, read back by an independent reader.

#include "saved_summaries.h"

#include <gtest/gtest.h>

namespace {

// Boundary path flags of hatches.
TEST(DxfKeptThroughSaveEzdxf, HatchPathFlagsAreKept)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('HATCH'):
    line = ['paths', sorted(p.path_type_flags for p in e.paths)]
    print(*line)
)PY";
    for (const char* name : {"ezdxf/hatches_1.dxf", "dxf-parser/api-cw750-details.dxf"}) {
        const Summaries s = summarise(name, script);
        EXPECT_EQ(s.saved, s.read) << name;
    }
}

// The sheet other programs print a layout on: $PLIMMIN, $PLIMMAX and the
// limits of every layout.
TEST(DxfKeptThroughSaveEzdxf, PaperLimitsAreKept)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('header', tuple(doc.header['$PLIMMIN'])[:2], tuple(doc.header['$PLIMMAX'])[:2])
for layout in doc.layouts:
    if layout.name != 'Model':
        d = layout.dxf_layout.dxf
        print(layout.name, tuple(d.limmin)[:2], tuple(d.limmax)[:2])
)PY";
    expectKept(summarise("dxf-parser/api-cw750-details.dxf", script), "api-cw750-details");
}

// Multiple inserts keep their rows, columns and spacing.
TEST(DxfKeptThroughSaveEzdxf, MultipleInsertsKeepTheirArray)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('INSERT'):
    d = e.dxf
    print(d.name, tuple(round(c, 9) for c in d.insert), round(d.rotation, 9), d.column_count, d.row_count,
          round(float(d.column_spacing), 9), round(float(d.row_spacing), 9))
)PY";
    for (const char* name : {"ezdxf/multi_insert_with_attribs.dxf", "skymakerolof-dxf/array-rotated.dxf"}) {
        const Summaries s = summarise(name, script);
        EXPECT_EQ(s.saved, s.read) << name;
    }
}

} // namespace
