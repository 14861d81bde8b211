#include "ellipse.h"
#include "ellipse_arc_length.h"

#include "gl_feedback.h"
#include "gl_view.h"
#include "linetype_table.h"
#include "plan_view.h"
#include "scoped_settings.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

double speed(double a, double b, double t)
{
    return std::hypot(a * std::sin(t), b * std::cos(t));
}

// The length by Simpson's rule on a fine grid.
double simpsonLength(double a, double b, double t0, double t1)
{
    constexpr int N = 200000;
    const double h = (t1 - t0) / N;
    double sum = speed(a, b, t0) + speed(a, b, t1);
    for (int i = 1; i < N; ++i)
        sum += (i % 2 ? 4.0 : 2.0) * speed(a, b, t0 + i * h);
    return sum * h / 3.0;
}

} // namespace

TEST(EllipseArcLength, MatchesTheIntegralOfTheSpeed)
{
    struct Case {
        const char* name;
        double a, b, t0, t1;
    } cases[] = {
        {"circle, a quarter", 5, 5, 0, Pi / 2},
        {"full turn", 10, 4, 0, 2 * Pi},
        {"minor axis longer", 4, 10, 0.3, 2.1},
        {"negative parameters", 10, 4, -1.0, 0.5},
        {"past a turn", 10, 4, 5.0, 11.0},
        {"nearly flat", 10, 1e-3, 0.0, 2.0},
        {"flat: a doubled segment", 10, 0, 0.0, 2 * Pi},
        {"site sized", 3e6, 1e6, 0.7, 4.0},
        {"negative radii count as lengths", -10, -4, 0.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EllipseArcLength measure(c.a, c.b);
        const double expected = simpsonLength(std::fabs(c.a), std::fabs(c.b), c.t0, c.t1);
        EXPECT_NEAR(measure.between(c.t0, c.t1), expected, 1e-10 * std::max(1.0, expected));
        EXPECT_NEAR(measure.between(c.t1, c.t0), -expected, 1e-10 * std::max(1.0, expected));
    }
    EXPECT_NEAR(EllipseArcLength(1, 0.5).perimeter(), 4.844224110273838, 1e-14);
    EXPECT_EQ(EllipseArcLength(10, 0).perimeter(), 40.0);
    EXPECT_EQ(EllipseArcLength(0, 0).between(0, 3), 0.0);
    EXPECT_NEAR(EllipseArcLength(2, 2).between(0, 1), 2.0, 1e-15);
}

// Drawing -------------------------------------------------------------------

namespace {

mmEllipse makeDashedEllipse(double cx, double cy, double a, double b, double axisDegrees, double start, double end,
                            int lineType)
{
    mmEllipse e;
    e.addPoint(mmPoint(cx, cy, 0));
    const double axis = axisDegrees * Pi / 180;
    e.setMajorAxis(a * std::cos(axis), a * std::sin(axis));
    e.setMinorRadius(b);
    e.startAngle = start;
    e.endAngle = end;
    e.updateGrips();
    e.updateExtent();
    e.shown = true;
    e.lineType = lineType;
    return e;
}

// The outline of an ellipse about the origin by its length from the start
// parameter, found on a fine grid.
class OutlineByLength {
public:
    OutlineByLength(double a, double b, double axisDegrees, double t0, double t1)
        : a_(a), b_(b), axis_(axisDegrees * Pi / 180)
    {
        constexpr int N = 200000;
        double length = 0.0;
        for (int i = 0; i <= N; ++i) {
            const double t = t0 + (t1 - t0) * i / N;
            if (i > 0)
                length += (t1 - t0) / N * speed(a, b, t - (t1 - t0) / N / 2);
            table_.emplace_back(length, t);
        }
    }
    double total() const { return table_.back().first; }
    // Screen pixel of the point at length s in a view.
    std::pair<int, int> pixel(const ViewContext& view, double s, double grow = 0.0) const
    {
        auto it = table_.begin();
        while (it + 1 != table_.end() && it->first < s)
            ++it;
        const double u = (a_ + grow) * std::cos(it->second);
        const double v = (b_ + grow) * std::sin(it->second);
        return {screenX(view, u * std::cos(axis_) - v * std::sin(axis_)),
                screenY(view, u * std::sin(axis_) + v * std::cos(axis_))};
    }

private:
    double a_, b_, axis_;
    std::vector<std::pair<double, double>> table_; // length, parameter
};

} // namespace

class EllipseDashDraw : public GLDrawTest {
protected:
    static constexpr int Dashed = 3;   // 10 drawn, 10 left out
    static constexpr int Short = 4;    // 2 and 2
    static constexpr int GapFirst = 5; // 4 left out, 16 drawn

private:
    ScopedLineTypeTable types_{{
        {L"ByLayer", L"", {}, 0.0},
        {L"ByBlock", L"", {}, 0.0},
        {L"Continuous", L"", {}, 0.0},
        {L"DASHED", L"", {10.0, -10.0}, 20.0},
        {L"SHORT", L"", {2.0, -2.0}, 4.0},
        {L"GAPFIRST", L"", {-4.0, 16.0}, 20.0},
    }};
    ScopedLineWeightDisplay display_{false};
};

// Along the whole outline the middle of every dash is drawn and the middle
// of every gap is background, wherever the ellipse lies and however it turns.
TEST_F(EllipseDashDraw, DashesAndGapsAlongEllipsesAndArcs)
{
    struct Case {
        const char* name;
        double offset; // of the centre and of the view
        double axis, start, end;
        int weight;
    } cases[] = {
        {"full ellipse", 0, 0, 0, 360, 1},
        {"turned full ellipse", 0, 30, 0, 360, 1},
        {"elliptical arc", 0, 0, 30, 250, 1},
        {"arc through the start of the parameter", 0, 120, 300, 80, 1},
        {"full ellipse at site coordinates", 1e6, 0, 0, 360, 1},
        {"turned arc at site coordinates", 1e6, 30, 30, 250, 1},
        {"wide full ellipse", 0, 0, 0, 360, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewContext view = view_;
        view.offX = view.offY = c.offset;
        mmEllipse e = makeDashedEllipse(c.offset, c.offset, 100, 50, c.axis, c.start, c.end, Dashed);
        e.lineWeight = static_cast<std::int16_t>(c.weight);
        beginFrame(gl_, view);
        e.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);

        double t0 = c.start * Pi / 180;
        double t1 = c.end * Pi / 180;
        while (t1 <= t0)
            t1 += 2 * Pi;
        const OutlineByLength outline(100, 50, c.axis, t0, t1);
        int dashes = 0;
        // A gap running past an arc's end is drawn: the arc ends on its end point.
        for (double s = 0.0; s + 20.0 < outline.total(); s += 20.0) {
            const auto [dx, dy] = outline.pixel(view, s + 5.0);
            EXPECT_TRUE(litNear(frame, dx, dy)) << "dash at " << s + 5.0;
            const auto [gx, gy] = outline.pixel(view, s + 15.0);
            EXPECT_FALSE(frame.lit(gx, gy)) << "gap at " << s + 15.0;
            if (c.weight >= 3) {
                // A band: its sides are drawn along a dash, not along a gap.
                for (const double side : {-1.5, 1.5}) {
                    const auto [bx, by] = outline.pixel(view, s + 5.0, side);
                    EXPECT_TRUE(frame.lit(bx, by)) << "band at " << s + 5.0;
                    const auto [ox, oy] = outline.pixel(view, s + 15.0, side);
                    EXPECT_FALSE(frame.lit(ox, oy)) << "band gap at " << s + 15.0;
                }
            }
            ++dashes;
        }
        EXPECT_GE(dashes, 6);
    }
}

TEST_F(EllipseDashDraw, ArcEndsOnItsEndPointAndFullEllipseRunsOnOverItsStart)
{
    // An arc's last stretch is drawn up to its end point even where the
    // pattern is in a gap; a full ellipse's last dash runs on over the gap
    // that opens the pattern (the perimeter, 484.42, leaves 4.42 of a repeat).
    const OutlineByLength whole(100, 50, 0, 0, 2 * Pi);
    mmEllipse full = makeDashedEllipse(0, 0, 100, 50, 0, 0, 360, GapFirst);
    beginFrame(gl_, view_);
    full.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame fullFrame(gl_);
    const auto [sx, sy] = whole.pixel(view_, 2.0);
    EXPECT_TRUE(litNear(fullFrame, sx, sy));
    const auto [mx, my] = whole.pixel(view_, 22.0); // the second repeat's gap
    EXPECT_FALSE(fullFrame.lit(mx, my));

    // 0 to 180 degrees is 242.21 long: the gap from 240 runs past the end.
    mmEllipse half = makeDashedEllipse(0, 0, 100, 50, 0, 0, 180, Dashed);
    const Feedback fb = captureFeedback([&] { half.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
    ASSERT_FALSE(fb.strips.empty());
    EXPECT_NEAR(fb.strips.back().back().first, 128 - 100, 0.01);
    EXPECT_NEAR(fb.strips.back().back().second, 128, 0.01);
    EXPECT_NEAR(fb.strips.front().front().first, 128 + 100, 0.01);
}

// A site-sized ellipse seen close up far from its start: the pattern lies
// where the exact length from the start puts it, and only what the view
// sees is walked.
TEST_F(EllipseDashDraw, HugeEllipseSeenCloseUpAtSiteCoordinates)
{
    const double a = 1e6;
    const double b = 5e5;
    ViewContext view = planView(10.0f);
    view.offX = 1e6;
    view.offY = 1e6;
    // The end of the minor axis, a quarter of the way round, is the view's centre.
    mmEllipse e = makeDashedEllipse(1e6, 1e6 - b, a, b, 0, 0, 360, Short);
    beginFrame(gl_, view);
    const auto started = std::chrono::steady_clock::now();
    const Feedback fb = captureFeedback([&] { e.draw(view, DrawModeNormal, GL_LINE_STRIP, true); });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_LE(fb.strips.size(), 12u); // some 7 dashes of 20 pixels cross the 256
    EXPECT_GE(fb.strips.size(), 5u);

    e.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    // The curve runs along the middle row, leftwards as the length grows.
    const double quarter = EllipseArcLength(a, b).perimeter() / 4.0;
    int checked = 0;
    for (int x = 8; x < 248; ++x) {
        const double s = quarter + (128 - x) / 10.0;
        const double phase = std::fmod(s, 4.0);
        if (std::fabs(phase - 1.0) < 0.5) {
            EXPECT_TRUE(litNear(frame, x, 128)) << x;
            ++checked;
        } else if (std::fabs(phase - 3.0) < 0.5) {
            EXPECT_FALSE(litNear(frame, x, 128)) << x;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// Where the linetype cannot dash the outline is the solid strip it always
// was: a continuous linetype, a pattern under a few pixels when zoomed out
// far, and a hatch's edge inside the fill's own primitive.
TEST_F(EllipseDashDraw, SolidWhereTheLinetypeCannotDash)
{
    const auto stripOf = [&](int lineType, float zoom) {
        const ViewContext view = planView(zoom);
        mmEllipse e = makeDashedEllipse(0, 0, 100, 50, 0, 0, 360, lineType);
        beginFrame(gl_, view);
        return captureFeedback([&] { e.draw(view, DrawModeNormal, GL_LINE_STRIP, true); }).strips;
    };
    const auto continuous = stripOf(LineTypeContinuous, 1.0f);
    ASSERT_EQ(continuous.size(), 1u);
    EXPECT_EQ(continuous[0].size(), 101u);
    EXPECT_EQ(stripOf(Dashed, 0.1f), stripOf(LineTypeContinuous, 0.1f)); // 2 pixels a repeat
    EXPECT_GT(stripOf(Dashed, 1.0f).size(), 20u);

    const auto bare = [&](int lineType) {
        mmEllipse e = makeDashedEllipse(0, 0, 100, 50, 0, 30, 250, lineType);
        beginFrame(gl_, view_);
        return captureFeedback([&] {
                   glBegin(GL_POINTS);
                   e.draw(view_, DrawModeNormal, PrimitiveOpen, true);
                   glEnd();
               })
            .points;
    };
    const auto edge = bare(Dashed);
    EXPECT_EQ(edge.size(), 101u);
    EXPECT_EQ(edge, bare(LineTypeContinuous));
}
