// A DWG spline by fit points keeps only them and its end tangents; the DXF
// twin also stores the control points its program fitted. Where the twin
// fitted through the points (not within a tolerance of them) the curve
// read from the DWG has the twin's knots and control points.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include "spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<const mmSpline*> fitSplines(const DrawingData& drawing)
{
    std::vector<const mmSpline*> splines;
    for (const EntityPtr& entity : drawing.model.entities)
        if (const auto* spline = dynamic_cast<const mmSpline*>(entity.get()); spline && spline->hasFitPoints)
            splines.push_back(spline);
    return splines;
}

bool sameFitPoints(const mmSpline& a, const mmSpline& b)
{
    if (a.vertices.count != b.vertices.count)
        return false;
    for (int i = 0; i < a.vertices.count; ++i)
        if (std::fabs(a.vertices[i].x - b.vertices[i].x) > 1e-9 || std::fabs(a.vertices[i].y - b.vertices[i].y) > 1e-9)
            return false;
    return true;
}

// The largest difference of the two curves' knots and control points (in
// drawing coordinates), relative to the largest coordinate; infinite when
// their counts differ.
double curveDifference(const mmSpline& a, const mmSpline& b)
{
    if (a.knots.size() != b.knots.size() || a.controlPoints.size() != b.controlPoints.size())
        return INFINITY;
    double scale = 1.0;
    double difference = 0.0;
    for (std::size_t i = 0; i < a.knots.size(); ++i)
        difference = std::max(difference, std::fabs(a.knots[i] - b.knots[i]));
    for (std::size_t i = 0; i < a.controlPoints.size(); ++i) {
        const double offsetA = i % 3 == 0 ? a.offsetX : i % 3 == 1 ? a.offsetY : 0.0;
        const double offsetB = i % 3 == 0 ? b.offsetX : i % 3 == 1 ? b.offsetY : 0.0;
        const double va = a.controlPoints[i] + offsetA;
        const double vb = b.controlPoints[i] + offsetB;
        scale = std::max(scale, std::fabs(vb));
        difference = std::max(difference, std::fabs(va - vb) / scale);
    }
    return difference;
}

TEST(DwgSplineFit, FitPointsGiveTheTwinsControlPoints)
{
    struct Case {
        const char* dwg;
        const char* dxf;
        int same;        // fitted through the points: the twin's curve
        int approximate; // fitted by the twin within a tolerance of them
    };
    // Both end tangents (example files), one (example files, fitted within
    // 1.0 of the points) and none (TS1).
    const Case cases[] = {
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", 1, 1},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", 1, 1},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", 1, 1},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", 1, 1},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", 1, 0},
    };
    for (const Case& c : cases) {
        if (!fs::exists(testdata(c.dwg)) || !fs::exists(testdata(c.dxf)))
            GTEST_SKIP() << "no test data";
        SCOPED_TRACE(c.dwg);
        SavedLineTypes keep;
        OpenedDrawing fromDwg(testdata(c.dwg));
        OpenedDrawing fromDxf(testdata(c.dxf));
        ASSERT_TRUE(fromDwg.opened);
        ASSERT_TRUE(fromDxf.opened);
        int same = 0;
        int approximate = 0;
        for (const mmSpline* read : fitSplines(fromDwg.drawing)) {
            for (const mmSpline* twin : fitSplines(fromDxf.drawing)) {
                if (!sameFitPoints(*read, *twin))
                    continue;
                const double difference = curveDifference(*read, *twin);
                if (difference <= 1e-9)
                    ++same;
                else if (difference < 1e-2)
                    ++approximate;
                else
                    ADD_FAILURE() << "a curve unlike the twin's: " << difference;
            }
        }
        EXPECT_EQ(same, c.same);
        EXPECT_EQ(approximate, c.approximate);
    }
}

} // namespace

namespace {

// One line per spline of model space, by its first fit point (else its
// first control point): its knots, control points and fit points, to 12
// digits.
const char* const kShowSplines = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def numbers(values):
    return " ".join("%.12g" % v for v in values)
for spline in doc.modelspace().query("SPLINE"):
    fit = [tuple(p) for p in spline.fit_points]
    control = [tuple(p) for p in spline.control_points]
    key = numbers((fit or control)[0])
    print("%s: knots %s" % (key, numbers(spline.knots)))
    print("%s: control points %s" % (key, numbers(c for p in control for c in p)))
    print("%s: fit points %s" % (key, numbers(c for p in fit for c in p)))
)PY";

} // namespace

// A spline the DWG keeps by its knots is saved with them as read; one it
// keeps by its fit points with the knots its program gives them, over their
// chord length, and the control points of that curve, as the twin holds
// them.
TEST(DwgSplineFit, SavedKnotsAreTheTwins)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    struct Case {
        const char* dwg;
        const char* twin;
        const char* notTheTwins; // the first fit point of one the twin fitted within a tolerance, or ""
    };
    const Case cases[] = {
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", ""},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "-2514.28878917 1304.4032258 0"},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", "-2514.28878917 1304.4032258 0"},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", ""},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", ""},
    };
    if (!fs::exists(testdata(cases[0].dwg)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    const std::string script = env.file("splines.py");
    std::ofstream(script) << kShowSplines;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].dwg);
        SavedLineTypes keep;
        OpenedDrawing opened(testdata(cases[i].dwg));
        ASSERT_TRUE(opened.opened);
        const std::string saved = env.file("splines" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::vector<std::string> expected =
            runPythonLines("'" + script + "' '" + testdata(cases[i].twin).string() + "'");
        ASSERT_FALSE(expected.empty()) << "the twin holds no spline";
        const std::vector<std::string> got = runPythonLines("'" + script + "' '" + saved + "'");
        std::string missing;
        for (const std::string& line : expected)
            if ((!*cases[i].notTheTwins || line.rfind(cases[i].notTheTwins, 0) != 0) &&
                std::find(got.begin(), got.end(), line) == got.end())
                missing += line + "\n";
        EXPECT_EQ(missing, "") << "not saved as the twin holds them";
    }
}
