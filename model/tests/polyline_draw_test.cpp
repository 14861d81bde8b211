#include "polyline.h"

#include "frame_services.h"
#include "gl_view.h"
#include "plan_view.h"
#include "polyline_builders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// (-50, 0.5) to (50, 0.5) with a counter-clockwise half circle below the
// chord (lowest point (0, -49.5), screen (128, 177.5)), then up to (50, 80.5).
mmPolyline bowl(bool closed = false)
{
    return makePolyline({mmPoint(-50, 0.5, 0), mmPoint(50, 0.5, 0), mmPoint(50, 80.5, 0)}, {1, 0, 0}, closed);
}

} // namespace

class PolylineDraw : public GLDrawOn<PolylineLineTypes> {
private:
    ScopedLineWeightDisplay display_{false};
};

TEST_F(PolylineDraw, SolidOutlineFollowsArcsAndTheClosingSegment)
{
    for (bool closed : {false, true}) {
        mmPolyline polyline = bowl(closed);
        beginFrame(gl_, view_);
        polyline.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        EXPECT_GT(litIn(frame, 126, 176, 130, 179), 0) << "bottom of the arc";
        EXPECT_GT(litIn(frame, 90, 160, 95, 166), 0) << "the arc at 225 degrees";
        EXPECT_EQ(litIn(frame, 100, 125, 156, 129), 0) << "nothing on the chord";
        EXPECT_GT(litIn(frame, 176, 80, 180, 90), 0) << "the straight segment";
        // The closing segment from (50, 80.5) back to (-50, 0.5) passes (0, 40.5).
        EXPECT_EQ(litIn(frame, 126, 86, 130, 90) > 0, closed) << "closing segment, closed " << closed;
    }
}

TEST_F(PolylineDraw, OpenPrimitiveEmitsBareVertices)
{
    mmPolyline polyline = bowl();
    polyline.lineType = Broken; // no linetype inside a caller's primitive
    beginFrame(gl_, view_);
    glBegin(GL_LINE_STRIP);
    polyline.draw(view_, DrawModeNormal, PrimitiveOpen, true);
    glEnd();
    const Frame frame(gl_);
    EXPECT_GT(litIn(frame, 126, 176, 130, 179), 0);
    EXPECT_GT(litIn(frame, 176, 80, 180, 90), 0);
}

TEST_F(PolylineDraw, DashedOutlineDashesArcsAndTheClosingSegment)
{
    mmPolyline polyline = bowl(true);
    polyline.lineType = Dashed;
    beginFrame(gl_, view_);
    glLineWidth(2.0f);
    polyline.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f) << "the caller's line width survives the arcs";
    const Frame frame(gl_);

    // The arc is dashed along its curve: lit and dark stretches below the
    // chord, nothing on the chord.
    EXPECT_EQ(litIn(frame, 100, 125, 156, 129), 0);
    const int arcLit = litIn(frame, 60, 130, 196, 180);
    EXPECT_GT(arcLit, 60);
    EXPECT_LT(arcLit, 400);
    // The closing segment is drawn dashed too (about 128 units long).
    const int closingLit = litIn(frame, 78, 46, 178, 128) - litIn(frame, 176, 46, 180, 128);
    EXPECT_GT(closingLit, 40);

    // A negative pattern length draws nothing.
    polyline.lineType = Broken;
    beginFrame(gl_, view_);
    polyline.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    EXPECT_EQ(Frame(gl_).litCount(), 0);
}

TEST_F(PolylineDraw, SelectedLookIsAStippledSolidOutlineInTheGreyLevel)
{
    for (float grey : {0.0f, 0.8f}) {
        mmPolyline polyline = makePolyline({mmPoint(-100, 0.5, 0), mmPoint(100, 0.5, 0)});
        polyline.lineType = Dashed; // the selected look ignores the linetype
        ViewContext view = view_;
        view.greyLevel = grey;
        beginFrame(gl_, view);
        glColor3f(1.0f, 1.0f, 1.0f);
        glLineWidth(5.0f);
        // Paint the outline white first, as the view does, then the look.
        polyline.lineType = LineTypeContinuous;
        polyline.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
        polyline.lineType = Dashed;
        polyline.draw(view, DrawModeSelected, GL_LINE_STRIP, true);
        GLboolean stipple = GL_TRUE;
        glGetBooleanv(GL_LINE_STIPPLE, &stipple);
        EXPECT_EQ(stipple, GL_FALSE);
        GLfloat width = 0.0f;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.0f);
        const Frame frame(gl_);
        // Every other 4-pixel stretch of row 127 takes the grey level.
        const int expected = static_cast<int>(grey * 255.0f + 0.5f);
        int grey4 = 0;
        for (int x = 30; x < 226; ++x)
            grey4 += std::abs(frame.r(x, 127) - expected) <= 2 ? 1 : 0;
        EXPECT_GE(grey4, 80) << grey;
        EXPECT_LE(grey4, 110) << grey;
    }
}

TEST_F(PolylineDraw, GripsSkipPlaceholdersButNotTheirMarks)
{
    // Straight (20, 20)-(60, 20), then a half circle up to (60, 60): the
    // placeholders at the origin and the last grip are not drawn.
    mmPolyline polyline = makePolyline({mmPoint(20, 20, 0), mmPoint(60, 20, 0), mmPoint(60, 60, 0)}, {0, 1, 0});
    beginFrame(gl_, view_);
    polyline.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_EQ(litIn(frame, 118, 118, 138, 138), 0) << "placeholders at (0, 0)";
    EXPECT_EQ(frame.b(148, 108), 255) << "vertex (20, 20)";
    EXPECT_EQ(frame.b(188, 108), 255) << "vertex (60, 20)";
    EXPECT_EQ(frame.b(188, 68), 255) << "vertex (60, 60)";
    EXPECT_EQ(frame.b(208, 88), 255) << "the arc's middle (80, 40)";

    // The hover mark of the undrawn last grip still shows, green, at the
    // origin; a hot mark shows red.
    polyline.grips[5].hover = true;
    polyline.grips[2].selected = true;
    beginFrame(gl_, view_);
    polyline.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame marked(gl_);
    EXPECT_GT(marked.g(128, 128), 150);
    EXPECT_LT(marked.r(128, 128), 60);
    EXPECT_GT(marked.r(188, 108), 150);
    EXPECT_LT(marked.b(188, 108), 60);
}

TEST_F(PolylineDraw, NegativeModeAndClippedPolylineDrawNothing)
{
    mmPolyline polyline = bowl();
    beginFrame(gl_, view_);
    polyline.draw(view_, -1, GL_LINE_STRIP, false);
    ViewContext away = view_;
    away.viewRect = {500, 500, 600, 600};
    polyline.draw(away, DrawModeNormal, GL_LINE_STRIP, true);
    polyline.draw(away, DrawModeSelected, GL_LINE_STRIP, true);
    polyline.draw(away, DrawModeGrips, GL_LINE_STRIP, true);
    EXPECT_EQ(Frame(gl_).litCount(), 0);

    mmPolyline empty;
    empty.updateExtent();
    empty.draw(view_, DrawModeNormal, GL_LINE_STRIP, false);
    EXPECT_EQ(Frame(gl_).litCount(), 0);
}

TEST_F(PolylineDraw, DrawSubtractsTheCoordinateOffset)
{
    ViewContext view = view_;
    view.offX = 1.0e9;
    view.offY = -1.0e9;
    mmPolyline polyline =
        makePolyline({mmPoint(1.0e9 - 50, -1.0e9 + 0.5, 0), mmPoint(1.0e9 + 50, -1.0e9 + 0.5, 0)}, {1, 0});
    beginFrame(gl_, view);
    polyline.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_GT(litIn(frame, 126, 176, 130, 179), 0);
    EXPECT_EQ(litIn(frame, 100, 125, 156, 129), 0);
}
