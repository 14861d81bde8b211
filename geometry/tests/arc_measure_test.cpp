/*
 * Checks the arc and area functions against hand-worked values: shoelace area, polyline length in
 * space, arcs derived from a bulge, a point at a fixed share of an arc, and angle range tests for
 * circles and ellipses. Larger tests run through a table of cases, and SCOPED_TRACE puts the case
 * name into a failure. The helper points() builds vertex lists whose data pointer and count go to
 * the measuring functions. Angles are written in degrees and turned into radians only for
 * trigonometry.
 */
#include "arc_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// Each inner list needs at least x and y, because v[0] and v[1] are read without a check; z falls
// back to 0 when there is no third number.
std::vector<mmPoint> points(std::initializer_list<std::initializer_list<double>> xyz)
{
    std::vector<mmPoint> out;
    for (const auto& p : xyz) {
        const double* v = p.begin();
        out.emplace_back(v[0], v[1], p.size() > 2 ? v[2] : 0.0);
    }
    return out;
}

struct AreaCase {
    std::string name;
    std::vector<mmPoint> pts;
    // Expected area with the term from the last vertex back to the first; open is the result
    // without it. The two agree when that term is zero, as for a figure whose first vertex is the
    // origin.
    double closed;
    double open;
};

} // namespace

TEST(PolygonArea, ShoelaceWithAndWithoutClosingTerm)
{
    const std::vector<AreaCase> cases = {
        {"square", points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 100, 100},
        {"triangle from origin", points({{0, 0}, {10, 0}, {10, 10}}), 50, 50},
        // The open figure drops a closing term of -100, so it is not the area.
        {"triangle off origin", points({{0, 10}, {10, 10}, {10, 0}}), 50, 100},
        {"clockwise square", points({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), 100, 100},
        {"two points", points({{0, 0}, {10, 5}}), 0, 0},
        {"z ignored", points({{0, 0, 7}, {10, 0, -3}, {10, 10, 1}}), 50, 50},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.pts.size());
        EXPECT_DOUBLE_EQ(polygonArea(c.pts.data(), n, true), c.closed);
        EXPECT_DOUBLE_EQ(polygonArea(c.pts.data(), n, false), c.open);
    }
    EXPECT_EQ(polygonArea(nullptr, 0, true), 0.0);
}

TEST(PolylineLength, SumsThreeDimensionalSegments)
{
    const std::vector<mmPoint> pts = points({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    // The segments measure 5 and 12, which gives 17; closing adds the way back from (3, 4, 12) to
    // the origin, 13, for 30.
    EXPECT_DOUBLE_EQ(polylineLength(pts.data(), 3, false), 17.0);
    EXPECT_DOUBLE_EQ(polylineLength(pts.data(), 3, true), 30.0);
    EXPECT_DOUBLE_EQ(polylineLength(pts.data(), 1, true), 0.0);
    EXPECT_DOUBLE_EQ(polylineLength(nullptr, 0, true), 0.0);
}

TEST(PolygonAreaFloat, TermsAreFormedInSinglePrecision)
{
    const float triangle[][3] = {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}};
    EXPECT_DOUBLE_EQ(polygonAreaFloat(triangle, 3, true), 6.0);
    EXPECT_DOUBLE_EQ(polygonAreaFloat(triangle, 1, true), 0.0);

    // 4097 * 4097 = 16785409 is not a float; the term rounds to 16785408.
    const float wide[][3] = {{4097, 0, 0}, {0, 4097, 0}};
    // Half of 16785408. Terms formed in double precision would give 8392704.5, so the exact
    // comparison tells the two apart.
    EXPECT_EQ(polygonAreaFloat(wide, 2, false), 8392704.0);
}

TEST(SplineTessellationLength, StraightAndClosed)
{
    float line[100][3];
    float diagonal[100][3];
    for (int i = 0; i < 100; ++i) {
        line[i][0] = static_cast<float>(i);
        line[i][1] = 0.0f;
        line[i][2] = 0.0f;
        diagonal[i][0] = diagonal[i][1] = diagonal[i][2] = static_cast<float>(i);
    }
    EXPECT_DOUBLE_EQ(splineTessellationLength(line, false), 99.0);
    EXPECT_DOUBLE_EQ(splineTessellationLength(line, true), 198.0);
    EXPECT_NEAR(splineTessellationLength(diagonal, false), 99.0 * std::sqrt(3.0), 1e-9);
}

TEST(ComputeArcFromBulge, CentreRadiusAndAngles)
{
    struct Case {
        std::string name;
        double bulge, x1, y1, x2, y2;
        double cx, cy, r, start, end;
    };
    // The bulge is the tangent of a quarter of the swept angle: 1 is tan 45 and sweeps 180
    // degrees, 0.4142136 is tan 22.5 and sweeps 90, tan 67.5 sweeps 270. Angles run
    // counterclockwise from start to end, so a negative bulge is expressed by swapping the ends.
    const std::vector<Case> cases = {
        {"half circle below", 1, 0, 0, 2, 0, 1, 0, 1, 180, 360},
        {"negative bulge exchanges the ends", -1, 0, 0, 2, 0, 1, 0, 1, 0, 180},
        {"quarter circle", 0.4142136, 1, 0, 0, 1, 0, 0, 1, 0, 90},
        {"three quarters puts the centre on the right", std::tan(67.5 * kPi / 180), 1, 0, 0, 1, 1, 1, 1, -90, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double cx = 0, cy = 0, r = 0, start = 0, end = 0;
        computeArcFromBulge(c.bulge, c.x1, c.y1, c.x2, c.y2, cx, cy, r, start, end);
        EXPECT_NEAR(cx, c.cx, 1e-6);
        EXPECT_NEAR(cy, c.cy, 1e-6);
        EXPECT_NEAR(r, c.r, 1e-6);
        // Looser than the lengths because the bulge 0.4142136 is rounded, which alone changes the
        // sweep by about 7e-6 degrees.
        EXPECT_NEAR(start, c.start, 1e-5);
        EXPECT_NEAR(end, c.end, 1e-5);
    }
}

TEST(ComputeArcFromBulge, DegenerateInputStaysFinite)
{
    // A zero bulge or coincident ends describe no arc: a zero radius at the
    // chord's midpoint rather than infinities or NaN.
    struct Case {
        double bulge, x1, y1, x2, y2, cx, cy;
    };
    for (const Case& c : {Case{0, 0, 0, 4, 2, 2, 1}, Case{0.5, 3, 3, 3, 3, 3, 3}}) {
        // Starting at -1 shows that each output is really written, including the zeros.
        double cx = -1, cy = -1, r = -1, start = -1, end = -1;
        computeArcFromBulge(c.bulge, c.x1, c.y1, c.x2, c.y2, cx, cy, r, start, end);
        EXPECT_DOUBLE_EQ(cx, c.cx);
        EXPECT_DOUBLE_EQ(cy, c.cy);
        EXPECT_EQ(r, 0.0);
        EXPECT_EQ(start, 0.0);
        EXPECT_EQ(end, 0.0);
    }
}

TEST(ArcPointAtThreeEighths, TravelsFromTheFirstAngleUpwards)
{
    double x = 0, y = 0;
    const double returned = arcPointAtThreeEighths(0, 80, 1, 0, 0, x, y);
    EXPECT_EQ(returned, y);
    EXPECT_NEAR(x, std::cos(30 * kPi / 180), 1e-12);
    EXPECT_NEAR(y, 0.5, 1e-12);

    // The step is three eighths of 80, which is 30 degrees. With the ends exchanged it is still
    // added to the first angle: 80 + 30 = 110.
    arcPointAtThreeEighths(80, 0, 1, 0, 0, x, y);
    EXPECT_NEAR(x, std::cos(110 * kPi / 180), 1e-12);
    EXPECT_NEAR(y, std::sin(110 * kPi / 180), 1e-12);

    arcPointAtThreeEighths(0, 80, 2, 10, -5, x, y);
    EXPECT_NEAR(x, 10 + 2 * std::cos(30 * kPi / 180), 1e-12);
    EXPECT_NEAR(y, -4, 1e-12);
}

TEST(IsPointWithinArcAngles, RangesWrapAndMargins)
{
    struct Case {
        std::string name;
        double degrees, start, end;
        bool extraTurn;
        bool inside;
    };
    // A start of 800 must not be reduced to 80, which would shut out 45; taken as 0 it lets 45 in.
    // For -400, adding one turn gives -40, and -40 to 90 holds 45. The end margin lies between
    // 0.005 and 0.02 degrees.
    const std::vector<Case> cases = {
        {"inside a range across zero", 5, -10, 10, false, true},
        {"outside a range across zero", -15, -10, 10, false, false},
        {"negative direction raised past the start", 355, 350, 10, false, true},
        {"positive direction is never raised", 5, 350, 10, false, false},
        {"opposite side", 180, 350, 10, false, false},
        {"within the end margin", 90.005, 0, 90, false, true},
        {"beyond the end margin", 90.02, 0, 90, false, false},
        {"within the start margin", -0.005, 0, 90, false, true},
        {"extra turn reaches the continuation", 5, 350, 10, true, true},
        {"extra turn leaves a plain range", 45, 0, 90, true, false},
        {"extra turn keeps the end margin", 90.005, 0, 90, true, true},
        {"start beyond 720 reads as 0", 45, 800, 90, false, true},
        {"start below -360 is unwound", 45, -400, 90, false, true},
    };
    const mmPoint centre(3, -2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double rad = c.degrees * kPi / 180;
        const mmPoint p(centre.x + 5 * std::cos(rad), centre.y + 5 * std::sin(rad), 0);
        EXPECT_EQ(isPointWithinArcAngles(p, centre, c.start, c.end, c.extraTurn), c.inside);
    }
}

TEST(IsPointWithinEllipseArcAngles, UsesTheEllipseParameter)
{
    // The function takes no centre or rotation, so the ellipse sits at the origin with a along x
    // and b along y.
    const double a = 4, b = 2;
    auto at = [&](double t) {
        const double rad = t * kPi / 180;
        return mmPoint(a * std::cos(rad), b * std::sin(rad), 0);
    };
    // Parameter 60 lies at a geometric direction of about 40.9 degrees.
    EXPECT_TRUE(isPointWithinEllipseArcAngles(at(60), a, b, 45, 90));
    EXPECT_FALSE(isPointWithinEllipseArcAngles(at(30), a, b, 45, 90));
    EXPECT_TRUE(isPointWithinEllipseArcAngles(at(-20), a, b, 300, 30));
    EXPECT_FALSE(isPointWithinEllipseArcAngles(at(180), a, b, 300, 30));
    EXPECT_TRUE(isPointWithinEllipseArcAngles(at(10), a, b, 800, 20));
}
