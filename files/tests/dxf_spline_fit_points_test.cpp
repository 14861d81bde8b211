// A DXF spline that keeps only its fit points (and perhaps end tangents) is
// the cubic its writer fits through them, as a DWG spline of fit points is:
// through every point at its chord-length parameter, leaving and reaching
// the ends along the stored tangents, free of bend at an end without one; a
// closed one comes back to its first point. The save keeps the fit points,
// and ezdxf finds the same curve in it.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "spline.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FitCase {
    const char* name;
    std::vector<Vector3D> points;
    Vector3D start; // zero: none
    Vector3D end;
    bool closed = false;
};

const std::vector<FitCase>& fitCases()
{
    static const std::vector<FitCase> cases = {
        {"2 points, no tangent", {{0, 0, 0}, {10, 5, 0}}, {}, {}},
        {"2 points, both tangents", {{0, 0, 0}, {10, 0, 0}}, {0, 1, 0}, {0, -1, 0}},
        {"3 points, start tangent", {{0, 0, 0}, {4, 3, 0}, {9, 1, 0}}, {1, 1, 0}, {}},
        {"3 points, end tangent", {{0, 0, 0}, {4, 3, 0}, {9, 1, 0}}, {}, {0, -1, 0}},
        {"3 points rising, both tangents", {{0, 0, 0}, {4, 3, 2}, {9, 1, 5}}, {1, 0, 0}, {1, 1, 1}},
        {"5 points, both tangents", {{0, 0, 0}, {3, 4, 0}, {7, 5, 0}, {10, 1, 0}, {14, 2, 0}}, {0.6, 0.8, 0}, {1, 0, 0}},
        {"5 points, no tangent", {{0, 0, 0}, {3, 4, 0}, {7, 5, 0}, {10, 1, 0}, {14, 2, 0}}, {}, {}},
        {"5 points far away, start tangent",
         {{1e6, 2e6, 0}, {1e6 + 3, 2e6 + 4, 0}, {1e6 + 7, 2e6 + 5, 0}, {1e6 + 10, 2e6 + 1, 0}, {1e6 + 14, 2e6 + 2, 0}},
         {0, 1, 0}, {}},
        {"closed, 4 points, no tangent", {{0, 0, 0}, {10, 0, 0}, {12, 8, 0}, {1, 9, 0}}, {}, {}, true},
        {"closed, 4 points, one tangent", {{0, 0, 0}, {10, 0, 0}, {12, 8, 0}, {1, 9, 0}}, {1, -1, 0}, {}, true},
    };
    return cases;
}

std::string pair(int code, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3d\n%.17g\n", code, value);
    return text;
}

std::string pointPairs(int code, const Vector3D& p)
{
    return pair(code, p.x) + pair(code + 10, p.y) + pair(code + 20, p.z);
}

// SPLINE records of degree 3 with fit points only; fitTolerance > 0 writes
// group 44.
std::string fitPointsDxf(const std::vector<FitCase>& cases, double fitTolerance = 0.0)
{
    std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                      "  0\nSECTION\n  2\nENTITIES\n";
    int handle = 0x100;
    for (const FitCase& c : cases) {
        char head[64];
        std::snprintf(head, sizeof head, "  0\nSPLINE\n  5\n%X\n100\nAcDbEntity\n", handle++);
        dxf += std::string(head) + "  8\n0\n100\nAcDbSpline\n 70\n" + std::to_string(c.closed ? 9 : 8) +
               "\n 71\n3\n 72\n0\n 73\n0\n 74\n" + std::to_string(c.points.size()) + "\n";
        if (fitTolerance > 0.0)
            dxf += pair(44, fitTolerance);
        if (c.start.length() > 0.0)
            dxf += pointPairs(12, c.start);
        if (c.end.length() > 0.0)
            dxf += pointPairs(13, c.end);
        for (const Vector3D& p : c.points)
            dxf += pointPairs(11, p);
    }
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

// The fit points a curve passes through in order, a closed one back to its
// first, and their chord-length parameters.
std::vector<Vector3D> passedPoints(const FitCase& c)
{
    std::vector<Vector3D> points = c.points;
    if (c.closed)
        points.push_back(points.front());
    return points;
}

std::vector<double> chordParameters(const std::vector<Vector3D>& points)
{
    std::vector<double> params(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i)
        params[i] = params[i - 1] + (points[i] - points[i - 1]).length();
    for (double& t : params)
        t /= params.back();
    return params;
}

// The sine of the angle between the curve's direction in x-y and a vector.
double directionError(double dx, double dy, const Vector3D& along)
{
    const double cross = dx * along.y - dy * along.x;
    const double dot = dx * along.x + dy * along.y;
    if (dot <= 0.0)
        return 1.0;
    return std::fabs(cross) / (std::hypot(dx, dy) * std::hypot(along.x, along.y));
}

// ezdxf reads the fixture and the saved file. Per spline one line: "ok", or
// what is wrong: fit points changed, the curve misses a fit point at its
// chord-length parameter, an end leaves off its tangent, a free end bends,
// the curve differs from the model's samples, or (both tangents given) from
// ezdxf's own fit of the points.
const char* const kCheck = R"(import sys, ezdxf
from ezdxf.math import Vec3, fit_points_to_cad_cv
given = [e for e in ezdxf.readfile(sys.argv[1]).modelspace() if e.dxftype() == 'SPLINE']
saved = [e for e in ezdxf.readfile(sys.argv[2]).modelspace() if e.dxftype() == 'SPLINE']
shown = [Vec3([float(v) for v in l.split()]) for l in open(sys.argv[3])]
print('splines', len(given), len(saved))
for i, (g, s) in enumerate(zip(given, saved)):
    wrong = []
    fit = [Vec3(p) for p in g.fit_points]
    if [Vec3(p) for p in s.fit_points] != fit:
        wrong.append('fit points')
    scale = max(1.0, max(abs(c) for p in fit for c in p))
    curve = s.construction_tool()
    passed = fit + [fit[0]] if g.closed else fit
    chords = [0.0]
    for a, b in zip(passed, passed[1:]):
        chords.append(chords[-1] + (b - a).magnitude)
    for p, t in zip(passed, chords):
        if (curve.point(t / chords[-1]) - p).magnitude > 1e-9 * scale:
            wrong.append('misses %s' % p)
    start = g.dxf.get('start_tangent')
    end = g.dxf.get('end_tangent')
    for u, tangent in ((0.0, start), (1.0, end)):
        _, d1, d2 = curve.derivative(u, 2)
        if tangent is not None:
            if not Vec3(tangent).normalize().isclose(d1.normalize(), abs_tol=1e-9):
                wrong.append('leaves %s along %s' % (u, d1))
        elif not g.closed and d2.magnitude > 1e-9 * scale:
            wrong.append('bends at %s: %g' % (u, d2.magnitude))
    if g.closed:
        _, a, _ = curve.derivative(0.0, 2)
        _, b, _ = curve.derivative(1.0, 2)
        if not a.isclose(b, abs_tol=1e-9 * chords[-1]):
            wrong.append('seam %s %s' % (a, b))
    for k in range(21):
        if (curve.point(k / 20) - shown[i * 21 + k]).magnitude > 1e-9 * scale:
            wrong.append('not the curve shown at %d' % k)
            break
    if start is not None and end is not None:
        theirs = fit_points_to_cad_cv(fit, tangents=[start, end])
        ours = [Vec3(p) for p in s.control_points]
        if len(ours) != len(theirs.control_points) or any(
                not a.isclose(b, abs_tol=1e-9 * scale) for a, b in zip(ours, theirs.control_points)):
            wrong.append('control points unlike ezdxf fit')
    print(i, ' '.join(wrong) if wrong else 'ok')
)";

TEST(DxfSplineFitPoints, CurveThroughEveryFitPointAlongTheTangentsAsEzdxfReadsIt)
{
    ScopedTempDir folder;
    const std::string fixture = folder.file("fit.dxf");
    std::ofstream(fixture) << fitPointsDxf(fitCases());
    const SavedLineTypes keep;
    OpenedDrawing opened(fixture);
    ASSERT_TRUE(opened.opened);
    std::vector<mmSpline*> splines;
    for (const EntityPtr& entity : opened.drawing.model.entities)
        if (auto* spline = dynamic_cast<mmSpline*>(entity.get()))
            splines.push_back(spline);
    ASSERT_EQ(splines.size(), fitCases().size());

    std::ofstream samples(folder.file("shown.txt"));
    for (std::size_t i = 0; i < splines.size(); ++i) {
        const FitCase& c = fitCases()[i];
        const mmSpline& s = *splines[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.hasFitPoints);
        ASSERT_EQ(s.vertices.count, static_cast<int>(c.points.size()));
        EXPECT_EQ(s.order, 4);
        const auto absolute = [&s](double u) {
            const mmPoint p = s.pointAt(u);
            return Vector3D(p.x + s.offsetX, p.y + s.offsetY, p.z);
        };
        const std::vector<Vector3D> passed = passedPoints(c);
        const std::vector<double> params = chordParameters(passed);
        double scale = 1.0;
        for (const Vector3D& p : passed)
            scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        for (std::size_t k = 0; k < passed.size(); ++k)
            EXPECT_LE((absolute(params[k]) - passed[k]).length(), 1e-9 * scale) << "fit point " << k;
        const Vector3D start = c.start.length() > 0.0 ? c.start : c.closed ? c.end : Vector3D();
        const Vector3D end = c.end.length() > 0.0 ? c.end : c.closed ? c.start : Vector3D();
        if (start.length() > 0.0) {
            EXPECT_LE(directionError(s.derivativeX(0.0), s.derivativeY(0.0), start), 1e-9);
        }
        if (end.length() > 0.0) {
            EXPECT_LE(directionError(s.derivativeX(1.0), s.derivativeY(1.0), end), 1e-9);
        }
        if (c.closed) {
            EXPECT_NEAR(s.derivativeX(0.0), s.derivativeX(1.0), 1e-9 * scale);
            EXPECT_NEAR(s.derivativeY(0.0), s.derivativeY(1.0), 1e-9 * scale);
        }
        for (int k = 0; k <= 20; ++k) {
            const Vector3D p = absolute(k / 20.0);
            char line[128];
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", p.x, p.y, p.z);
            samples << line;
        }
    }
    samples.close();

    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string saved = folder.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    std::ofstream(folder.file("check.py")) << kCheck;
    const std::vector<std::string> lines = runPythonLines("'" + folder.file("check.py") + "' '" + fixture + "' '" +
                                                          saved + "' '" + folder.file("shown.txt") + "'");
    ASSERT_EQ(lines.size(), fitCases().size() + 1);
    const std::string count = std::to_string(fitCases().size());
    EXPECT_EQ(lines[0], "splines " + count + " " + count);
    for (std::size_t i = 0; i < fitCases().size(); ++i)
        EXPECT_EQ(lines[i + 1], std::to_string(i) + " ok") << fitCases()[i].name;
}

// A curve its writer fitted within a tolerance of the points is drawn
// through them and named after the open; one fitted through them is not.
// The save keeps the tolerance.
TEST(DxfSplineFitPoints, FitWithinAToleranceIsNamedAfterTheOpen)
{
    struct Row {
        double tolerance;
        const char* notRead;
    };
    const Row rows[] = {{0.5, "1 SPLINE fit tolerance"}, {1e-10, ""}};
    for (const Row& row : rows) {
        ScopedTempDir folder;
        const std::string fixture = folder.file("tolerance.dxf");
        std::ofstream(fixture) << fitPointsDxf({fitCases()[5]}, row.tolerance);
        const SavedLineTypes keep;
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        const DxfReadResult result =
            readDxfDrawing(fixture, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles);
        ASSERT_TRUE(result.opened());
        EXPECT_EQ(QString::fromStdWString(result.notRead.list()).toStdString(), row.notRead) << row.tolerance;
        ASSERT_EQ(drawing.model.entities.size(), 1u);
        const auto* spline = dynamic_cast<const mmSpline*>(drawing.model.entities[0].get());
        ASSERT_NE(spline, nullptr);
        const mmPoint through = spline->pointAt(chordParameters(fitCases()[5].points)[2]);
        EXPECT_NEAR(through.x + spline->offsetX, 7.0, 1e-9);
        EXPECT_NEAR(through.y + spline->offsetY, 5.0, 1e-9);

        OpenedDrawing opened(fixture);
        ASSERT_TRUE(opened.save(folder.file("saved.dxf")));
        OpenedDrawing again(folder.file("saved.dxf"));
        ASSERT_EQ(again.drawing.model.entities.size(), 1u);
        const auto* saved = dynamic_cast<const mmSpline*>(again.drawing.model.entities[0].get());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->fitTolerance, row.tolerance);
    }
}

} // namespace

namespace {

const char* const kTolerantSpline = R"(import sys, ezdxf
doc = ezdxf.new("R2000")
s = doc.modelspace().add_open_spline([(0, 0), (3, 4), (6, 0), (9, 4)], degree=3)
s.dxf.knot_tolerance = 2.5e-9
s.dxf.control_point_tolerance = 0.001
s.dxf.fit_tolerance = 0.03
doc.saveas(sys.argv[1])
)";

const char* const kTolerancesPrinted = R"(import sys, ezdxf
for s in ezdxf.readfile(sys.argv[1]).modelspace().query("SPLINE"):
    print(repr(s.dxf.knot_tolerance), repr(s.dxf.control_point_tolerance), repr(s.dxf.fit_tolerance))
)";

} // namespace

// Knot, control point and fit tolerances come back in the saved file as
// another program wrote them (a reader takes one left out as 1e-10).
TEST(DxfSplineFitPoints, TolerancesAreSavedAsRead)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir folder;
    const std::string written = folder.file("tolerant.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder.path(), kTolerantSpline, written));
    const SavedLineTypes keep;
    OpenedDrawing opened(written);
    ASSERT_TRUE(opened.opened);
    const std::string saved = folder.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    int exitCode = -1;
    const std::vector<std::string> lines = runEzdxfScript(folder.path(), kTolerancesPrinted, saved, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(lines, std::vector<std::string>{"2.5e-09 0.001 0.03"});
}
