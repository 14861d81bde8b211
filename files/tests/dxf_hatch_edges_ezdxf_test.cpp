// Hatch edge paths in the forms other writers give them (spline edges by fit
// points, with or without knots and tangents; edges out of order or turned
// back; associative boundaries; spline edges of which no curve can be made;
// an elevation), opened, saved and read back by ezdxf.

#include "ezdxf_runner.h"
#include "hatch.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shape every row draws: a spline along the bottom from (x0, 0) to
// (x0 + 10, 0) dipping to y = -2, a line up the right side, the upper half of
// an ellipse across the top, a line down the left side.
const char* const kFixtureHead = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2010')
msp = doc.modelspace()
fit = lambda x0: [(x0, 0), (x0 + 3, -2), (x0 + 7, -2), (x0 + 10, 0)]
def hatch(x0, solid=False):
    h = msp.add_hatch(color=1)
    if solid:
        h.set_solid_fill(color=1)
    else:
        h.set_pattern_fill('ANSI31', scale=0.5)
    return h
)PY";

// A hatch at elevation 3 whose bottom edge is a spline of too few control
// points.
const char* const kKeptSplineBody = R"PY(
h = hatch(20)
h.dxf.elevation = (0, 0, 3)
p = h.paths.add_edge_path()
p.add_spline(control_points=[(20, 0), (30, 0)], knot_values=[0, 0, 0, 1, 1, 1], degree=3)
p.add_line((30, 0), (30, 5))
p.add_line((30, 5), (20, 5))
p.add_line((20, 5), (20, 0))
)PY";

struct Row {
    const char* name;
    const char* body; // ends with the saveas
    double minX;      // the shape's extents, the spline's dip included
    double minY;
};

const Row kRows[] = {
    {"counter-clockwise loop, spline by fit points",
     R"PY(
p = hatch(20).paths.add_edge_path()
p.add_spline(fit_points=fit(20))
p.add_line((30, 0), (30, 5))
p.add_ellipse((25, 5), (5, 0), 0.5, 0, 180, ccw=True)
p.add_line((20, 5), (20, 0))
)PY",
     20.0, -2.2},
    {"clockwise loop, clockwise ellipse",
     R"PY(
p = hatch(20).paths.add_edge_path()
p.add_line((20, 0), (20, 5))
p.add_ellipse((25, 5), (5, 0), 0.5, 0, 180, ccw=False)
p.add_line((30, 5), (30, 0))
p.add_spline(fit_points=list(reversed(fit(20))))
)PY",
     20.0, -2.2},
    {"edges out of order, one turned back",
     R"PY(
p = hatch(20, solid=True).paths.add_edge_path()
p.add_ellipse((25, 5), (5, 0), 0.5, 0, 180, ccw=True)
p.add_spline(fit_points=fit(20))
p.add_line((20, 0), (20, 5))
p.add_line((30, 0), (30, 5))
)PY",
     20.0, -2.2},
    {"spline by fit points with end tangents",
     R"PY(
p = hatch(20).paths.add_edge_path()
p.add_spline(fit_points=fit(20), start_tangent=(1, -1), end_tangent=(1, 1))
p.add_line((30, 0), (30, 5))
p.add_arc((25, 5), 5, 0, 180, ccw=True)
p.add_line((20, 5), (20, 0))
)PY",
     20.0, -2.5},
    {"spline by control points and knots, rational",
     R"PY(
p = hatch(20).paths.add_edge_path()
p.add_spline(control_points=[(20, 0), (23, -3), (27, -3), (30, 0)],
             knot_values=[0, 0, 0, 0, 2.5, 2.5, 2.5, 2.5], weights=[1, 2, 2, 1])
p.add_line((30, 0), (30, 5))
p.add_line((30, 5), (20, 5))
p.add_line((20, 5), (20, 0))
)PY",
     20.0, -2.5},
    {"spline of too few control points, at an elevation", kKeptSplineBody,
     20.0, 0.0},
    {"spline of one fit point and one of degree 12 between lines",
     R"PY(
p = hatch(20).paths.add_edge_path()
p.add_line((20, 0), (30, 0))
p.add_spline(fit_points=[(30, 0)])
p.add_line((30, 0), (30, 5))
p.add_spline(control_points=[(30, 5), (25, 6), (20, 5)], knot_values=[0, 0, 1, 1], degree=12)
p.add_line((20, 5), (20, 0))
)PY",
     20.0, 0.0},
    {"associative polyline boundary",
     R"PY(
h = hatch(20)
h.dxf.associative = 1
h.paths.add_polyline_path([(20, 0), (30, 0), (30, 5), (20, 5)], is_closed=True)
)PY",
     20.0, 0.0},
};

// Every hatch: whether it follows entities it names (associative with
// links), then each path's edges in order with their values and flags to
// 1e-9.
const char* const kSummary = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
f = lambda v: '%.9f' % v
pts = lambda ps: ' '.join(f(p[0]) + ',' + f(p[1]) for p in ps)
for h in doc.modelspace().query('HATCH'):
    links = any(len(path.source_boundary_objects) for path in h.paths)
    print('hatch follows', bool(h.dxf.associative) and links, 'elevation', f(h.dxf.elevation.z))
    for path in h.paths:
        if path.type == ezdxf.entities.BoundaryPathType.POLYLINE:
            print('polyline', path.is_closed, pts(path.vertices))
            continue
        for e in path.edges:
            t = e.type.name
            if t == 'LINE':
                print(t, pts([e.start, e.end]))
            elif t == 'ARC':
                print(t, pts([e.center]), f(e.radius), f(e.start_angle), f(e.end_angle), e.ccw)
            elif t == 'ELLIPSE':
                print(t, pts([e.center, e.major_axis]), f(e.ratio), f(e.start_angle), f(e.end_angle), e.ccw)
            else:
                print(t, e.degree, e.rational, e.periodic, 'knots', ' '.join(f(k) for k in e.knot_values),
                      'control', pts(e.control_points), 'weights', ' '.join(f(w) for w in e.weights),
                      'fit', pts(e.fit_points),
                      'tangents', pts([v for v in (e.start_tangent, e.end_tangent) if v is not None]))
)PY";

TEST(DxfHatchEdgesEzdxf, EdgesAreDrawnAsTheirCurveAndSavedAsRead)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        SavedLineTypes lineTypes;
        ScopedTempDir dir;
        const std::filesystem::path made = std::filesystem::path(dir.path()) / "made.dxf";
        const std::filesystem::path saved = std::filesystem::path(dir.path()) / "saved.dxf";
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(
            dir.path(), std::string(kFixtureHead) + row.body + "doc.saveas(sys.argv[1])\n", made));

        OpenedDrawing opened(made);
        ASSERT_TRUE(opened.opened);
        ASSERT_EQ(opened.drawing.model.entities.size(), 1u);
        auto* hatch = dynamic_cast<mmHatch*>(opened.drawing.model.entities.front().get());
        ASSERT_TRUE(hatch);
        // The boundary runs where the shape is: no part of it at the origin.
        EXPECT_NEAR(hatch->extent.minX, row.minX, 1e-6);
        EXPECT_NEAR(hatch->extent.maxX, row.minX + 10.0, 1e-6);
        EXPECT_LT(hatch->extent.minY, row.minY + 0.21);
        EXPECT_GT(hatch->extent.minY, row.minY - 0.21);

        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        const std::vector<std::string> read = runEzdxfScript(dir.path(), kSummary, made, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
        const std::vector<std::string> written = runEzdxfScript(dir.path(), kSummary, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(written);
        EXPECT_EQ(written, read);
    }
}

// The hatch of kKeptSplineBody moved as MOVE moves it or turned, then saved: the elevation follows
// z, the kept spline follows the move or the turn in its place.
TEST(DxfHatchEdgesEzdxf, AnEditedHatchKeepsItsElevationAndItsKeptSpline)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* const summary = R"PY(
import sys, ezdxf
h = ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH')[0]
print('elevation %.9f' % h.dxf.elevation.z)
for e in h.paths[0].edges:
    ps = e.control_points if e.type.name == 'SPLINE' else [e.start]
    print(e.type.name, ' '.join('%.6f,%.6f' % (p[0], p[1]) for p in ps))
)PY";
    const struct {
        const char* name;
        bool turn;
        std::vector<std::string> expected;
    } cases[] = {
        {"moved by 10, 0, 5", false,
         {"elevation 8.000000000", "SPLINE 30.000000,0.000000 40.000000,0.000000", "LINE 40.000000,0.000000",
          "LINE 40.000000,5.000000", "LINE 30.000000,5.000000"}},
        {"turned a quarter about the origin", true,
         {"elevation 3.000000000", "SPLINE 0.000000,20.000000 0.000000,30.000000", "LINE 0.000000,30.000000",
          "LINE -5.000000,30.000000", "LINE -5.000000,20.000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedLineTypes lineTypes;
        ScopedTempDir dir;
        const std::filesystem::path made = std::filesystem::path(dir.path()) / "made.dxf";
        const std::filesystem::path saved = std::filesystem::path(dir.path()) / "saved.dxf";
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), std::string(kFixtureHead) + kKeptSplineBody + "doc.saveas(sys.argv[1])\n", made));

        OpenedDrawing opened(made);
        ASSERT_TRUE(opened.opened);
        EXPECT_EQ(opened.notDrawn, L"Not drawn (kept on save): 1 HATCH spline edge without a curve");
        EXPECT_EQ(opened.named.find(L"HATCH"), std::wstring::npos) << opened.named;
        ASSERT_EQ(opened.drawing.model.entities.size(), 1u);
        mmObject& hatch = *opened.drawing.model.entities.front();
        if (c.turn) {
            hatch.rotate(mmPoint(0.0, 0.0, 0.0), 90.0, ViewContext{});
        } else {
            // As MOVE moves an entity by a displacement with z.
            hatch.move(10.0, 0.0, ViewContext{});
            hatch.raise(5.0);
        }

        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        const std::vector<std::string> written = runEzdxfScript(dir.path(), summary, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(written);
        EXPECT_EQ(written, c.expected);
    }
}

} // namespace
