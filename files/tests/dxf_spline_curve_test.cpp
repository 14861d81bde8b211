// Splines are the curves their files define: the curve the model evaluates
// after the view moved its frame (an open, REGEN or ZOOM E does) and the one
// a save writes are, point for point, what ezdxf evaluates from the file.
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "spline.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;
constexpr int kSamples = 20;

// Samples the curve at kSamples + 1 even steps of its domain, in ezdxf's
// terms: both evaluate the same parameters.
const char* const kCompare = R"(import sys, ezdxf
def splines(path):
    return [e for e in ezdxf.readfile(path).modelspace() if e.dxftype() == 'SPLINE']
def at(s, f):
    k = list(s.knots); p = s.dxf.degree; n = len(s.control_points)
    return s.construction_tool().point(k[p] + f * (k[n] - k[p]))
given, saved = splines(sys.argv[1]), splines(sys.argv[2])
shown = [[float(v) for v in l.split()] for l in open(sys.argv[3])]
print('splines', len(given), len(saved), len(shown) // 21)
for i, s in enumerate(given):
    t = saved[i]
    worst_shown = max(max(abs(a - b) for a, b in zip(at(s, k / 20), shown[i * 21 + k])) for k in range(21))
    worst_saved = max(max(abs(a - b) for a, b in zip(at(s, k / 20), at(t, k / 20))) for k in range(21))
    print(i, 'shown', 'ok' if worst_shown < 1e-6 else worst_shown, 'saved', 'ok' if worst_saved < 1e-6 else worst_saved,
          'controls', len(t.control_points) - len(s.control_points), 'fit', len(t.fit_points) - len(s.fit_points),
          'weights', len(t.weights) - len(s.weights))
)";

// The curves users reported: a cubic of five control points, a quadratic
// of four over knots 0..2, and a rational quadratic arc. (ezdxf evaluates
// only knot vectors that start at 0.)
std::string reportedCases()
{
    std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                      "  0\nSECTION\n  2\nENTITIES\n";
    int handle = 0x100;
    const auto spline = [&dxf, &handle](int degree, const std::vector<double>& knots, const std::vector<double>& weights,
                               const std::vector<std::pair<double, double>>& points) {
        char head[64];
        std::snprintf(head, sizeof head, "  0\nSPLINE\n  5\n%X\n100\nAcDbEntity\n", handle++);
        dxf += std::string(head) + "  8\n0\n100\nAcDbSpline\n 70\n" + std::to_string(weights.empty() ? 8 : 12) +
               "\n 71\n" + std::to_string(degree) + "\n 72\n" + std::to_string(knots.size()) + "\n 73\n" +
               std::to_string(points.size()) + "\n 74\n0\n";
        char text[64];
        for (const double k : knots) {
            std::snprintf(text, sizeof text, " 40\n%.17g\n", k);
            dxf += text;
        }
        for (const double w : weights) {
            std::snprintf(text, sizeof text, " 41\n%.17g\n", w);
            dxf += text;
        }
        for (const auto& [x, y] : points) {
            std::snprintf(text, sizeof text, " 10\n%.17g\n 20\n%.17g\n 30\n0\n", x, y);
            dxf += text;
        }
    };
    spline(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {}, {{200, 0}, {300, 200}, {400, -200}, {500, 200}, {600, 0}});
    spline(2, {0, 0, 0, 1, 2, 2, 2}, {}, {{0, 0}, {50, 80}, {120, -40}, {160, 30}});
    spline(2, {0, 0, 0, 1, 1, 1}, {1, 0.70710678118654757, 1}, {{10, 0}, {10, 10}, {0, 10}});
    dxf += "  0\nENDSEC\n  0\nEOF\n";
    return dxf;
}

// What ezdxf says of the file's splines against the model's curve and the
// saved file, after the view moved every spline's frame twice.
std::vector<std::string> compare(const fs::path& file, const ScopedTempDir& folder)
{
    const SavedLineTypes keep;
    OpenedDrawing opened(file);
    EXPECT_TRUE(opened.opened) << file;
    const fs::path samples = folder.file("shown.txt");
    std::ofstream out(samples);
    for (const EntityPtr& entity : opened.drawing.model.entities) {
        if (!entity || entity->typeCode != EntityTypeSpline)
            continue;
        auto& spline = static_cast<mmSpline&>(*entity);
        spline.rebase(1234.5, -987.25);
        spline.tessellate();
        spline.rebase(-3.75, 20.0);
        for (int k = 0; k <= kSamples; ++k) {
            const mmPoint p = spline.pointAt(static_cast<double>(k) / kSamples);
            char line[128];
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", p.x + spline.offsetX, p.y + spline.offsetY, p.z);
            out << line;
        }
    }
    out.close();
    const fs::path saved = folder.file("saved.dxf");
    EXPECT_TRUE(opened.save(saved));
    return runPythonLines("'" + folder.file("check.py") + "' '" + file.string() + "' '" + saved.string() + "' '" +
                          samples.string() + "'");
}

} // namespace

TEST(SplineCurves, ShownAndSavedAsTheFileDefinesThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir folder;
    std::ofstream(folder.file("check.py")) << kCompare;
    std::ofstream(folder.file("reported.dxf")) << reportedCases();

    const std::vector<fs::path> files = {
        folder.file("reported.dxf"),
        kTestData / "libredwg/example_2000.dxf",      // fit points with end tangents
        kTestData / "skymakerolof-dxf/issue27a.dxf",  // closed, periodic, rational
        kTestData / "skymakerolof-dxf/squircle2.dxf", // rational quadratic
        kTestData / "dxf-parser/splines.dxf",
        kTestData / "qcad/example00.dxf",
        kTestData / "libredwg/2000/TS1.dxf",
    };
    for (const fs::path& file : files) {
        if (!fs::exists(file))
            continue;
        const std::vector<std::string> lines = compare(file, folder);
        ASSERT_FALSE(lines.empty()) << file;
        int count = 0;
        int read = 0;
        int sampled = 0;
        ASSERT_EQ(std::sscanf(lines[0].c_str(), "splines %d %d %d", &count, &read, &sampled), 3) << lines[0];
        EXPECT_GT(count, 0) << file;
        EXPECT_EQ(read, count) << file;
        EXPECT_EQ(sampled, count) << file;
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find("shown ok saved ok controls 0 fit 0 weights 0"), std::string::npos)
                << file << ": " << lines[i];
    }
}
