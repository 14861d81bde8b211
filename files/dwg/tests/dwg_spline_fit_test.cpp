// A DWG spline by fit points keeps only them and its end tangents; the DXF
// twin also stores the control points its program fitted. Where the twin
// fitted through the points (not within a tolerance of them) the curve
// read from the DWG has the twin's knots and control points.

#include "tests/opened_drawing.h"
#include "dwg_test_support.h"

#include "spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
