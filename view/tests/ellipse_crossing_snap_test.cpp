// The mouse a few pixels off each crossing of a line with an ellipse, a
// turned ellipse and a half ellipse while LINE asks for a point: the view's
// snap pass finds the crossing itself; where the line crosses only the part
// a half ellipse leaves out there is no crossing to find.
#include "snap_view_fixture.h"

#include "ellipse.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class EllipseCrossingSnapTest : public SnapViewTest {
protected:
    void SetUp() override
    {
        SnapViewTest::SetUp();
        appState().osnapOn = true;
        appState().snapModes = SnapModeIntersection | SnapModeNearest | SnapModeEndPoint;
        setZoom(5.0);
    }

    void addEllipse(double cx, double cy, double axisX, double axisY, double minor, double start, double end)
    {
        auto e = makePooledEntity<mmEllipse>();
        e->addPoint(mmPoint(cx, cy, 0));
        e->setMajorAxis(axisX, axisY);
        e->setMinorRadius(minor);
        e->startAngle = start;
        e->endAngle = end;
        e->updateGrips();
        e->updateExtent();
        e->shown = true;
        e->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, e);
    }
};

TEST_F(EllipseCrossingSnapTest, EveryCrossingOfALineWithAnEllipseIsFoundFromAFewPixelsOff)
{
    // Half axes 10 and 5 round the origin, crossed by y = x - 2.
    addEllipse(0, 0, 10, 0, 5, 0, 360);
    addLine(-12, -14, 12, 10);
    // Half axes 10 and 4 round (40, 0) turned 30 degrees, crossed by y = 1
    // (the crossings found by bisection on the ellipse's equation).
    addEllipse(40, 0, 10 * std::cos(M_PI / 6), 10 * std::sin(M_PI / 6), 4, 0, 360);
    addLine(25, 1, 55, 1);
    // The left half of an upright ellipse round (0, 30), 8 by 4: x = -2
    // crosses it twice, x = 2 only where its right half would be.
    addEllipse(0, 30, 0, 8, 4, 0, 180);
    addLine(-2, 18, -2, 42);
    addLine(2, 18, 2, 42);
    const double high = 8.0 * std::cos(M_PI / 6.0);
    struct Case {
        const char* name;
        double x, y;
        bool crossing;
    };
    const Case cases[] = {
        {"full ellipse, upper right", 6, 4, true},
        {"full ellipse, lower left", -2.8, -4.8, true},
        {"turned ellipse, right", 47.469542, 1, true},
        {"turned ellipse, left", 34.496569, 1, true},
        {"half ellipse, upper", -2, 30 + high, true},
        {"half ellipse, lower", -2, 30 - high, true},
        {"the half left out, upper", 2, 30 + high, false},
        {"the half left out, lower", 2, 30 - high, false},
    };
    const int offsets[][2] = {{3, 0}, {0, -3}, {-2, 2}, {2, 2}};
    for (const Case& c : cases) {
        for (const auto& off : offsets) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << off[0] << "," << off[1] << " px off");
            const PixelPoint at = pixelOf(c.x, c.y);
            ASSERT_TRUE(at.x > 0 && at.x < 1000 && at.y > 0 && at.y < 800) << "outside the window";
            startLine();
            moveNear(c.x, c.y, off[0], off[1]);
            if (c.crossing) {
                EXPECT_EQ(view_.snapInfo.kind, SnapKindIntersection);
                EXPECT_NEAR(view_.pickPoint.x, c.x, 1e-5);
                EXPECT_NEAR(view_.pickPoint.y, c.y, 1e-5);
            } else {
                EXPECT_NE(view_.snapInfo.kind, SnapKindIntersection);
            }
            view_.endCommand();
        }
    }
}

} // namespace
