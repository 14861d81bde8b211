#include "linetype_text.h"

#include "arc.h"
#include "ellipse.h"
#include "circle.h"
#include "gl_view.h"
#include "line_builder.h"
#include "linetype_table.h"
#include "plan_view.h"
#include "polyline.h"
#include "scoped_settings.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A gas line: a dash, then "GAS" in the gap after it, centred on the line.
LineTypeElement gasText(double scale, double x, double y, std::int16_t flags = 2, double rotation = 0.0)
{
    LineTypeElement element;
    element.dash = 1;
    element.flags = flags;
    element.styleName = L"STANDARD";
    element.scale = scale;
    element.rotation = rotation;
    element.offsetX = x;
    element.offsetY = y;
    element.text = L"GAS";
    return element;
}

LineType gasLine(double unit, std::int16_t flags = 2, double rotation = 0.0)
{
    LineType type{L"GAS", L"", {0.5 * unit, -0.2 * unit, -0.25 * unit}, 0.95 * unit};
    type.elements.push_back(gasText(0.1 * unit, -0.1 * unit, -0.05 * unit, flags, rotation));
    return type;
}

std::vector<LineTypeTextPose> posesAlong(const LineType& type, const mmPoint& a, const mmPoint& b)
{
    const LineTypeTexts texts(type);
    std::vector<LineTypeTextPose> poses;
    lineTypeTextsAlongSegment(a, b, texts, type, poses);
    return poses;
}

} // namespace

// The pattern is centred on a segment: 10 units hold 10 repeats of 0.95 and
// 0.5 over, which the walk ends with a whole dash on either side, a text
// after every gap of 0.2.
TEST(LineTypeTextPoses, FollowTheDashesAlongASegment)
{
    const double site = 1.0e6;
    struct Case {
        const char* name;
        mmPoint a;
        mmPoint b;
        std::int16_t flags;
        double rotation;
        std::size_t count;
        double x0, y0; // the first text's insertion point
        double dx, dy; // from one text to the next
        double degrees;
    } cases[] = {
        {"east", {0, 0, 0}, {10, 0, 0}, 2, 0.0, 10, 0.6, -0.05, 0.95, 0.0, 0.0},
        {"north: offsets turn with the line", {0, 0, 0}, {0, 10, 0}, 2, 0.0, 10, 0.05, 0.6, 0.0, 0.95, 90.0},
        {"west: the text hangs from the far side", {10, 0, 0}, {0, 0, 0}, 2, 0.0, 10, 9.4, 0.05, -0.95, 0.0, 180.0},
        {"relative rotation", {0, 0, 0}, {0, 10, 0}, 2, 30.0, 10, 0.05, 0.6, 0.0, 0.95, 120.0},
        {"absolute rotation", {0, 0, 0}, {0, 10, 0}, 3, 30.0, 10, 0.05, 0.6, 0.0, 0.95, 30.0},
        {"at site coordinates", {site, site, 0}, {site + 10, site, 0}, 2, 0.0, 10, site + 0.6, site - 0.05, 0.95,
         0.0, 0.0},
        {"at an elevation", {0, 0, 2}, {10, 0, 2}, 2, 0.0, 10, 0.6, -0.05, 0.95, 0.0, 0.0},
        {"no longer than the pattern: solid, no text", {0, 0, 0}, {0.95, 0, 0}, 2, 0.0, 0, 0, 0, 0, 0, 0},
        // Two repeats and nothing over: a quarter dash each end, the last
        // gap ending right at the end.
        {"two repeats", {0, 0, 0}, {1.9, 0, 0}, 2, 0.0, 2, 0.35, -0.05, 0.95, 0, 0.0},
        {"a point", {3, 3, 0}, {3, 3, 0}, 2, 0.0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LineTypeTextPose> poses = posesAlong(gasLine(1.0, c.flags, c.rotation), c.a, c.b);
        ASSERT_EQ(poses.size(), c.count);
        for (std::size_t i = 0; i < poses.size(); ++i) {
            EXPECT_NEAR(poses[i].at.x, c.x0 + c.dx * double(i), 1e-9) << i;
            EXPECT_NEAR(poses[i].at.y, c.y0 + c.dy * double(i), 1e-9) << i;
            EXPECT_NEAR(poses[i].degrees, c.degrees, 1e-9) << i;
            EXPECT_EQ(poses[i].at.z, c.a.z) << i;
            EXPECT_EQ(poses[i].element, 0u);
        }
    }
}

TEST(LineTypeTextPoses, EveryTextAfterItsOwnEntryAndNoneForShapes)
{
    // Two texts on a pattern of two gaps, and a shape that is not drawn.
    LineType type{L"TWO", L"", {1.0, -1.0, 1.0, -1.0}, 4.0};
    LineTypeElement a = gasText(0.1, 0.0, 0.0);
    a.dash = 1;
    a.text = L"A";
    LineTypeElement shape = gasText(0.1, 0.0, 0.0, 4);
    shape.dash = 2;
    shape.text.clear();
    LineTypeElement b = gasText(0.1, 0.0, 0.0);
    b.dash = 3;
    b.text = L"B";
    type.elements = {a, shape, b};

    // 17 = four repeats and 1 left: a dash of 1 each end.
    const std::vector<LineTypeTextPose> poses = posesAlong(type, {0, 0, 0}, {17, 0, 0});
    ASSERT_EQ(poses.size(), 8u);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        EXPECT_EQ(poses[i].element, i % 2 == 0 ? 0u : 2u) << i;
        EXPECT_NEAR(poses[i].at.x, 2.0 * double(i + 1), 1e-9) << i;
    }
}

TEST(LineTypeTextPoses, HeightIsTheScaleOrAFactorOfTheStylesHeight)
{
    LineTypeElement element = gasText(0.5, 0, 0);
    EXPECT_EQ(lineTypeTextHeight(element), 0.5);
    element.styleHeight = 4.0;
    EXPECT_EQ(lineTypeTextHeight(element), 2.0);
}

// Drawing ----------------------------------------------------------------

namespace {

class LineTypeTextDraw : public GLDrawTest {
protected:
    static constexpr int Gas = 3;
    static constexpr int Plain = 4; // the same dashes without the text
    static constexpr int BigText = 5; // texts far taller than the pattern is long

    int drawnLit(mmObject& entity, const ViewContext& view, double x0, double y0, double x1, double y1)
    {
        beginStencilFrame(gl_, view);
        entity.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        return litIn(frame, screenX(view, x0), screenY(view, y1), screenX(view, x1), screenY(view, y0));
    }

private:
    ScopedLineTypeTable types_{{
        {L"ByLayer", L"", {}, 0.0},
        {L"ByBlock", L"", {}, 0.0},
        {L"Continuous", L"", {}, 0.0},
        gasLine(100.0),
        {L"PLAIN", L"", {50.0, -20.0, -25.0}, 95.0},
        {L"BIG", L"", {50.0, -20.0, -25.0}, 95.0, {gasText(1000.0, 0.0, -500.0)}},
    }};
    ScopedLineWeightDisplay display_{false};
};

mmCircle makeCircle(double r)
{
    mmCircle circle;
    circle.addPoint(mmPoint(0, 0, 0));
    circle.radius = r;
    circle.shown = true;
    circle.updateGrips();
    circle.updateExtent();
    return circle;
}

mmArc makeArc(double r, double start, double end)
{
    mmArc arc(mmPoint(0, 0, 0));
    arc.radius = r;
    arc.startAngle = start;
    arc.endAngle = end;
    arc.shown = true;
    arc.updateGrips();
    arc.updateExtent();
    return arc;
}

} // namespace

// A line from -120 to 120 on a pattern of 95 opens and closes with a dash of
// 50; its gaps run from -70 to -25 and from 25 to 70, with a text of height
// 10 from 10 before their middles, straddling the line. A polyline and a
// spline along it walk the same length; so do they at site coordinates,
// which the view draws less its offset.
TEST_F(LineTypeTextDraw, TextsStandInTheGapsOfLinesPolylinesAndSplines)
{
    for (const double site : {0.0, 1.0e6}) {
        ViewContext view = view_;
        view.offX = view.offY = site;
        mmLine line = makeLine(site - 120, site, site + 120, site);
        mmPolyline polyline;
        polyline.addPoint(mmPoint(site - 120, site, 0));
        polyline.addPoint(mmPoint(site + 120, site, 0));
        polyline.shown = true;
        polyline.updateExtent();
        // The spline holds its points less the view's offset.
        mmSpline spline;
        spline.setOffset(site, site);
        for (double x : {-120.0, 0.0, 120.0})
            spline.addPoint(mmPoint(site + x, site, 0));
        spline.order = 3;
        ASSERT_TRUE(spline.interpolate(3, 2, 6, spline.vertices, spline.knots, spline.controlPoints));
        spline.tessellate();
        spline.updateExtent();
        spline.shown = true;
        for (mmObject* entity : std::vector<mmObject*>{&line, &polyline, &spline}) {
            for (int type : {Gas, Plain}) {
                SCOPED_TRACE(testing::Message() << "at " << site << ", " << entity->typeCode
                                                << (type == Gas ? " gas" : " plain"));
                entity->lineType = type;
                const int expected = type == Gas ? 30 : 0;
                // Above and below the line within each gap: text only.
                EXPECT_GE(drawnLit(*entity, view, -66, 2, -29, 8), expected);
                EXPECT_GE(drawnLit(*entity, view, -66, -8, -29, -2), expected);
                EXPECT_GE(drawnLit(*entity, view, 29, 2, 66, 8), expected);
                if (type == Plain) {
                    EXPECT_EQ(drawnLit(*entity, view, -66, -8, -29, 8), 0);
                }
                // Beside the dashes nothing.
                EXPECT_EQ(drawnLit(*entity, view, -118, 2, -72, 12), 0);
                EXPECT_EQ(drawnLit(*entity, view, -23, 2, 23, 12), 0);
            }
        }
    }
}

// A quarter arc of radius 100 from 0 degrees: dash to 50 along it, gap to
// 95 with the text from 60 on, centred on the arc.
TEST_F(LineTypeTextDraw, TextsFollowArcsCirclesAndBulges)
{
    mmArc arc = makeArc(100, 0, 90);
    arc.lineType = Gas;
    mmCircle circle = makeCircle(100);
    circle.lineType = Gas;
    mmPolyline bulged;
    bulged.addPoint(mmPoint(100, 0, 0));
    bulged.addPoint(mmPoint(0, 100, 0));
    bulged.bulges = {std::tan(std::numbers::pi / 8.0), 0.0};
    bulged.shown = true;
    bulged.lineType = Gas;
    bulged.updateExtent();
    mmEllipse round; // the quarter arc as an elliptical arc
    round.addPoint(mmPoint(0, 0, 0));
    round.setMajorAxis(100, 0);
    round.setMinorRadius(100);
    round.startAngle = 0;
    round.endAngle = 90;
    round.updateGrips();
    round.updateExtent();
    round.shown = true;
    round.lineType = Gas;
    for (mmObject* entity : std::vector<mmObject*>{&arc, &circle, &bulged, &round}) {
        SCOPED_TRACE(entity->typeCode);
        beginStencilFrame(gl_, view_);
        entity->draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        int inGap = 0;
        int besideDash = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const double dx = x + 0.5 - 128.0;
                const double dy = 128.0 - (y + 0.5);
                const double r = std::hypot(dx, dy);
                const double along = std::atan2(dy, dx) * 100.0;
                const bool offCurve = std::fabs(r - 100.0) > 2.0 && std::fabs(r - 100.0) < 8.0;
                if (offCurve && along > 62.0 && along < 88.0)
                    inGap += frame.lit(x, y) ? 1 : 0;
                if (offCurve && along > 2.0 && along < 48.0)
                    besideDash += frame.lit(x, y) ? 1 : 0;
            }
        }
        EXPECT_GE(inGap, 30);
        EXPECT_EQ(besideDash, 0);
    }
}

// Too fine to see, the pattern is drawn solid and so are no texts, however
// tall; a pattern of a few pixels has them.
TEST_F(LineTypeTextDraw, NoTextsWhereThePatternIsDrawnSolid)
{
    struct Case {
        float zoom;
        bool texts;
    } cases[] = {{0.02f, false}, {0.04f, true}}; // 95 units are 1.9 and 3.8 pixels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        const ViewContext view = planView(c.zoom);
        mmLine line = makeLine(-2500, 0, 2500, 0);
        line.lineType = BigText;
        beginStencilFrame(gl_, view);
        line.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        EXPECT_GT(litOnRow(frame, 128) + litOnRow(frame, 127), 80);
        const int offLine = litIn(frame, 0, 0, 255, 125) + litIn(frame, 0, 130, 255, 255);
        EXPECT_EQ(offLine > 100, c.texts) << offLine;
    }
}

TEST_F(LineTypeTextDraw, TextsComeInTheColourOfTheLineAndLeaveItCurrent)
{
    mmLine line = makeLine(-120, 0, 120, 0);
    line.lineType = Gas;
    beginStencilFrame(gl_, view_);
    glColor3f(1.0f, 0.0f, 0.0f);
    line.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    GLfloat after[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, after);
    EXPECT_EQ(after[0], 1.0f);
    EXPECT_EQ(after[1], 0.0f);
    const Frame frame(gl_);
    int red = 0;
    int other = 0;
    for (int y = screenY(view_, 8); y <= screenY(view_, 2); ++y)
        for (int x = screenX(view_, -67); x <= screenX(view_, -28); ++x) {
            if (!frame.lit(x, y))
                continue;
            (frame.g(x, y) < 40 && frame.b(x, y) < 40 ? red : other)++;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}
