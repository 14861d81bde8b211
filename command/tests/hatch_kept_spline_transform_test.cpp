// A hatch spline edge of which no curve can be made is written back in its
// place: every transform of the hatch takes it along, whether typed (MOVE,
// ROTATE, SCALE, MIRROR) or made by EXPLODE of a reference holding the
// hatch, near the origin and at site coordinates. ezdxf reads the saved
// edge where the transform puts it; UNDO gives back the file first saved.
#include "made_drawing_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// x' = a x + b y + e, y' = c x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    std::pair<double, double> point(double x, double y) const { return {a * x + b * y + e, c * x + d * y + f}; }
    std::pair<double, double> direction(double x, double y) const { return {a * x + b * y, c * x + d * y}; }
};

// The linear map l applied about (bx, by).
Affine about(double bx, double by, Affine l)
{
    l.e = bx - l.a * bx - l.b * by;
    l.f = by - l.c * bx - l.d * by;
    return l;
}

Affine turn(double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0;
    return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
}

Affine mirrorAcross(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double n = dx * dx + dy * dy;
    return about(x1, y1, {(dx * dx - dy * dy) / n, 2 * dx * dy / n, 2 * dx * dy / n, (dy * dy - dx * dx) / n, 0, 0});
}

// A reference's placement: its scales along the block's axes, its turn, then
// its insertion point.
Affine placement(double x, double y, double sx, double sy, double degrees)
{
    const Affine r = turn(degrees);
    return {r.a * sx, r.b * sy, r.c * sx, r.d * sy, x, y};
}

// The kept edge as the file gives it, in the hatch's own coordinates: three
// control points are too few for degree 3, one fit point too few to fit.
const std::vector<double> KeptControl = {10, 0, 13, 3, 10, 6};
const std::vector<double> KeptFit = {11.5, 3};
const std::vector<double> KeptTangents = {0.6, 0.8, -0.6, 0.8};
const std::vector<double> KeptKnots = {0, 0, 0, 0, 1, 1, 1};
const std::vector<double> KeptWeights = {1, 0.5, 1};

// The square with the kept edge on its right side and an arc on top, at
// (dx, dy) of the layout; model space holds it (block false) or a reference
// to block K holding it at its own origin, placed at (dx, dy).
std::string makeScript(double dx, double dy, bool block, double sx, double sy, double degrees)
{
    char text[2048];
    std::snprintf(text, sizeof text, R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
def hatch(layout, dx, dy):
    p = layout.add_hatch(color=1).paths.add_edge_path()
    p.add_line((dx, dy), (dx + 10, dy))
    p.add_spline(control_points=[(dx + 10, dy), (dx + 13, dy + 3), (dx + 10, dy + 6)], weights=[1, 0.5, 1],
                 knot_values=[0, 0, 0, 0, 1, 1, 1], degree=3, fit_points=[(dx + 11.5, dy + 3)],
                 start_tangent=(0.6, 0.8), end_tangent=(-0.6, 0.8))
    p.add_arc((dx + 5, dy + 6), 5, 0, 180)
    p.add_line((dx, dy + 6), (dx, dy))
if %d:
    hatch(doc.blocks.new('K'), 0, 0)
    msp.add_blockref('K', (%.17g, %.17g), dxfattribs={'xscale': %.17g, 'yscale': %.17g, 'rotation': %.17g})
else:
    hatch(msp, %.17g, %.17g)
doc.saveas(sys.argv[1])
)",
                  block ? 1 : 0, dx, dy, sx, sy, degrees, dx, dy);
    return text;
}

// The last hatch of the saved model space: its edge kinds in order, the
// widest gap between an edge's end and the next one's start (an arc's ends
// in the way it runs), and the spline edge's data.
const char* const SummaryScript = R"(import sys
import ezdxf
h = list(ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH'))[-1]
r = lambda v: '%.17g' % v
edges = h.paths[0].edges
print('kinds', ' '.join(e.type.name for e in edges))
def ends(e):
    if e.type.name == 'LINE':
        return e.start, e.end
    if e.type.name == 'SPLINE':
        return e.control_points[0], e.control_points[-1]
    s, t = e.start_point, e.end_point
    return (s, t) if e.ccw else (t, s)
gaps = [max(abs(ends(a)[1][0] - ends(b)[0][0]), abs(ends(a)[1][1] - ends(b)[0][1]))
        for a, b in zip(edges, edges[1:] + edges[:1])]
print('gap', r(max(gaps)))
for s in (e for e in edges if e.type.name == 'SPLINE'):
    print('degree', s.degree)
    print('knots', ' '.join(map(r, s.knot_values)))
    print('weights', ' '.join(map(r, s.weights)))
    print('control', ' '.join(r(c) for p in s.control_points for c in (p[0], p[1])))
    print('fit', ' '.join(r(c) for p in s.fit_points for c in (p[0], p[1])))
    print('tangents', r(s.start_tangent[0]), r(s.start_tangent[1]), r(s.end_tangent[0]), r(s.end_tangent[1]))
)";

// The summary's lines by their first word, the rest as numbers (kinds as
// text).
struct Summary {
    std::string kinds;
    std::map<std::string, std::vector<double>> values;
};

Summary readSummary(const std::vector<std::string>& lines)
{
    Summary summary;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "kinds") {
            std::getline(in >> std::ws, summary.kinds);
            continue;
        }
        std::vector<double>& numbers = summary.values[key];
        for (double v = 0; in >> v;)
            numbers.push_back(v);
    }
    return summary;
}

// Pairs of coordinates through the map, as points or as directions.
std::vector<double> mapped(const std::vector<double>& xy, const Affine& m, bool directions)
{
    std::vector<double> out;
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        const auto [x, y] = directions ? m.direction(xy[i], xy[i + 1]) : m.point(xy[i], xy[i + 1]);
        out.insert(out.end(), {x, y});
    }
    return out;
}

void expectNear(const std::vector<double>& saved, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(saved.size(), expected.size()) << what;
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_NEAR(saved[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << what << " " << i;
}

const EditSite Sites[] = {{"origin", 0, 0}, {"site", 1e6, 2e6}};

struct KeptRow {
    const char* name;
    // A reference placed with these scales and turn, exploded; else the
    // command typed over the hatch in model space.
    bool explode;
    double sx, sy, degrees;
    // What is typed after the command, points relative to the site, and the
    // map it makes (about the site).
    const wchar_t* command;
    std::vector<std::pair<double, double>> points;
    const wchar_t* value;
    Affine map;
};

const KeptRow Rows[] = {
    {"move", false, 1, 1, 0, L"MOVE", {{1, 2}, {8.5, -3.25}}, nullptr, {1, 0, 0, 1, 7.5, -5.25}},
    {"rotate_90", false, 1, 1, 0, L"ROTATE", {{3, 4}}, L"90", about(3, 4, turn(90))},
    {"rotate_33", false, 1, 1, 0, L"ROTATE", {{3, 4}}, L"33", about(3, 4, turn(33))},
    {"scale_2", false, 1, 1, 0, L"SCALE", {{3, 4}}, L"2", about(3, 4, {2, 0, 0, 2, 0, 0})},
    {"scale_half", false, 1, 1, 0, L"SCALE", {{3, 4}}, L"0.5", about(3, 4, {0.5, 0, 0, 0.5, 0, 0})},
    {"mirror_slanted", false, 1, 1, 0, L"MIRROR", {{2, 1}, {5, 3}}, nullptr, mirrorAcross(2, 1, 5, 3)},
    {"explode_turned", true, 1, 1, 33, L"EXPLODE", {}, nullptr, placement(0, 0, 1, 1, 33)},
    {"explode_mirrored", true, -1, 1, 20, L"EXPLODE", {}, nullptr, placement(0, 0, -1, 1, 20)},
    {"explode_stretched", true, 2, 0.5, 30, L"EXPLODE", {}, nullptr, placement(0, 0, 2, 0.5, 30)},
};

void PrintTo(const KeptRow& row, std::ostream* os)
{
    *os << row.name;
}

class HatchKeptSpline : public MadeDrawingEdit<KeptRow> {};

TEST_P(HatchKeptSpline, SavedWhereTheTransformPutsItAndUndoneToTheFirstFile)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const auto& [row, site] = GetParam();
    ASSERT_NO_FATAL_FAILURE(openMadeDrawing(makeScript(site.x, site.y, row.explode, row.sx, row.sy, row.degrees)));
    s.type(row.command);
    for (const auto& [x, y] : row.points)
        s.type(typedPoint(site.x + x, site.y + y));
    if (row.value)
        s.type(row.value);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);

    const std::filesystem::path edited = dir.file("edited.dxf");
    ASSERT_NO_FATAL_FAILURE(save(edited));
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(dir.path(), SummaryScript, edited, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    Summary summary = readSummary(lines);

    // The row's map works on points relative to the site, where the hatch's
    // own coordinates (the block's or the model's less the site) put them.
    Affine m = row.map;
    m.e += site.x;
    m.f += site.y;
    const auto through = [&m](const std::vector<double>& xy) { return mapped(xy, m, false); };
    EXPECT_EQ(summary.kinds, "LINE SPLINE ARC LINE");
    ASSERT_EQ(summary.values["gap"].size(), 1u);
    EXPECT_LT(summary.values["gap"][0], 1e-6) << "the edges no longer run end to end";
    EXPECT_EQ(summary.values["degree"], std::vector<double>{3});
    EXPECT_EQ(summary.values["knots"], KeptKnots);
    EXPECT_EQ(summary.values["weights"], KeptWeights);
    expectNear(summary.values["control"], through(KeptControl), "control point");
    expectNear(summary.values["fit"], through(KeptFit), "fit point");
    expectNear(summary.values["tangents"], mapped(KeptTangents, m, true), "tangent");

    ASSERT_NO_FATAL_FAILURE(expectTypedGivesBack(L"UNDO", 1, "undone.dxf", first));
}

INSTANTIATE_TEST_SUITE_P(Transforms, HatchKeptSpline, ::testing::Combine(::testing::ValuesIn(Rows),
                                                                         ::testing::ValuesIn(Sites)),
                         rowAtSiteName<KeptRow>);

} // namespace
