// Curve-fit and spline-fit polylines of a drawing another program wrote, saved and read back.

#include "saved_summaries.h"

#include <gtest/gtest.h>

namespace {

// Spline-fit and curve-fit polylines keep their flags, their frame and the
// fitted vertices.
TEST(DxfFittedPolylinesEzdxf, FittedPolylinesKeepFrameCurveAndFlags)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('POLYLINE'):
    flags = e.dxf.flags
    if not flags & 6:
        continue
    frame = [tuple(round(c, 9) for c in v.dxf.location) for v in e.vertices if v.dxf.flags & 16]
    curve = [(tuple(round(c, 9) for c in v.dxf.location), v.dxf.flags & 1) for v in e.vertices if not v.dxf.flags & 16]
    print('flags', flags & 15, 'type', e.dxf.get('smooth_type', 0), 'frame', frame, 'curve', curve)
)PY";
    const Summaries s = summarise("netdxf/sample.dxf", script);
    EXPECT_EQ(s.read.size(), 3u); // 2D and 3D spline-fit, and a smoothed mesh
    EXPECT_EQ(s.saved, s.read);
}

} // namespace
