// A polyline draws its bulged segments from the arc's centre, radius and
// angles alone; the picture must be the one the full temporary arc (grips,
// extents and all) gave, pixel for pixel.
#include "arc.h"
#include "polyline.h"

#include "gl_view.h"
#include "polyline_builders.h"

#include <gtest/gtest.h>

#include <random>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// The full arc of a bulged segment in view coordinates, as the arc entity
// builds it, with its range in radians the way the polyline takes it.
struct ReferenceArc {
    mmArc arc{mmPoint()};
    double a0 = 0.0;
    double a1 = 0.0;

    ReferenceArc(double bulge, const mmPoint& a, const mmPoint& b, const ViewContext& view)
    {
        setArcFromBulge(bulge, a.x - view.offX, a.y - view.offY, b.x - view.offX, b.y - view.offY, arc);
        a0 = arc.startAngle * Pi / 180.0;
        while (a0 < 0.0)
            a0 += 2.0 * Pi;
        a1 = arc.endAngle * Pi / 180.0;
        while (a1 < 0.0 || a1 <= a0)
            a1 += 2.0 * Pi;
    }
    float cx() const { return static_cast<float>(arc.vertices[0].x); }
    float cy() const { return static_cast<float>(arc.vertices[0].y); }
    float r() const { return static_cast<float>(arc.radius); }
};

// The solid outline through the full arcs, inside a primitive begun.
void referenceSolid(const mmPolyline& p, const ViewContext& view)
{
    const auto point = [&](const mmPoint& v) {
        glVertex2f(static_cast<float>(v.x - view.offX), static_cast<float>(v.y - view.offY));
    };
    const auto arc = [&](double bulge, const mmPoint& a, const mmPoint& b) {
        const ReferenceArc ref(bulge, a, b, view);
        drawArcSegments(ref.cx(), ref.cy(), ref.r(), static_cast<float>(ref.a0), static_cast<float>(ref.a1),
                        ref.arc.lineWeight, circleSegmentCount(ref.arc.radius, view.zoom), view.zoom, PrimitiveOpen,
                        ref.arc.direction);
    };
    const int n = p.vertices.count;
    for (int i = 0; i + 1 < n; ++i) {
        if (p.bulgeAt(i) == 0.0)
            point(p.vertices[i]);
        else
            arc(p.bulgeAt(i), p.vertices[i], p.vertices[i + 1]);
    }
    point(p.vertices[n - 1]);
    if (p.closed) {
        if (p.bulgeAt(n - 1) == 0.0)
            point(p.vertices[0]);
        else
            arc(p.bulgeAt(n - 1), p.vertices[n - 1], p.vertices[0]);
    }
}

// The dashed outline: every segment by itself, straight ones as a polyline
// of their own, bulged ones along the full arc.
void referenceDashed(const mmPolyline& p, const ViewContext& view)
{
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    const int arcWidth = std::clamp(static_cast<int>(std::lround(width)), 1, 2);
    const int n = p.vertices.count;
    const int segments = p.closed ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        const mmPoint& a = p.vertices[s];
        const mmPoint& b = p.vertices[(s + 1) % n];
        const double bulge = p.bulgeAt(s);
        if (bulge == 0.0) {
            mmPolyline piece;
            piece.addPoint(a);
            piece.addPoint(b);
            piece.lineType = p.lineType;
            piece.draw(view, DrawModeNormal, GL_LINE_STRIP, false);
            continue;
        }
        ReferenceArc ref(bulge, a, b, view);
        drawArcDashed(ref.cx(), ref.cy(), ref.r(), ref.a0, ref.a1, arcWidth,
                      circleSegmentCount(ref.arc.radius, view.zoom), view.zoom, p.lineType);
        glLineWidth(width);
    }
}

struct Case {
    std::string name;
    std::vector<mmPoint> points;
    std::vector<double> bulges;
    bool closed = false;
    bool dashed = false;
    int mode = DrawModeNormal;
    bool openPrimitive = false; // inside the caller's line strip
    double offX = 0.0;          // the view's large-coordinate offset
    double offY = 0.0;
    float zoom = 1.0f;
    float lineWidth = 1.0f;
    bool mustShow = true; // false where a random outline may fall outside the view
};

mmPolyline polylineOf(const Case& c)
{
    mmPolyline p;
    for (const mmPoint& v : c.points)
        p.addPoint(mmPoint(v.x + c.offX, v.y + c.offY, 0.0));
    p.bulges = c.bulges;
    p.closed = c.closed;
    p.shown = true;
    p.updateGrips();
    p.updateExtent();
    return p;
}

} // namespace

class PolylineBulgePixels : public GLDrawOn<PolylineLineTypes> {
protected:
    // The frame's pixels.
    std::vector<std::uint8_t> pixels(const Case& c, bool reference)
    {
        draw(c, reference);
        return gl_.readPixels();
    }

    // The vertices GL receives, as its feedback reports them after the
    // transform: stippled outlines rasterise differently from one frame to
    // the next on the software renderer, their vertices do not.
    std::vector<GLfloat> feedback(const Case& c, bool reference)
    {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw(c, reference);
        const GLint n = glRenderMode(GL_RENDER);
        EXPECT_GE(n, 0) << c.name << ": the feedback buffer overflowed";
        buffer.resize(static_cast<std::size_t>(std::max(n, 0)));
        return buffer;
    }

private:
    void draw(const Case& c, bool reference)
    {
        mmPolyline p = polylineOf(c);
        if (c.dashed)
            p.lineType = Dashed;
        ViewContext view = planView(c.zoom);
        view.offX = c.offX;
        view.offY = c.offY;
        view.greyLevel = 0.6f;
        beginFrame(gl_, view);
        glLineWidth(c.lineWidth);
        if (!reference) {
            if (c.openPrimitive) {
                glBegin(GL_LINE_STRIP);
                p.draw(view, c.mode, PrimitiveOpen, false);
                glEnd();
            } else {
                p.draw(view, c.mode, GL_LINE_STRIP, false);
            }
        } else if (c.dashed && !c.openPrimitive && c.mode == DrawModeNormal) {
            referenceDashed(p, view);
        } else {
            if (c.mode == DrawModeSelected) {
                glLineWidth(1.0f);
                glEnable(GL_LINE_STIPPLE);
                glLineStipple(4, 0xAAAA);
                glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
            }
            glBegin(GL_LINE_STRIP);
            referenceSolid(p, view);
            glEnd();
            glDisable(GL_LINE_STIPPLE);
        }
    }

    ScopedLineWeightDisplay display_{false};
};

TEST_F(PolylineBulgePixels, BulgedSegmentsDrawAsTheFullArcDid)
{
    // Straight, a shallow bulge, a clockwise half circle, a bulge too small
    // to show, a huge bulge (nearly a full circle), a counter-clockwise
    // half circle.
    const std::vector<mmPoint> zigzag = {mmPoint(-110, -60, 0), mmPoint(-70, -60, 0), mmPoint(-30, -20, 0),
                                         mmPoint(10, -20, 0),   mmPoint(50, 10, 0),   mmPoint(60, 30, 0),
                                         mmPoint(100, 30, 0)};
    const std::vector<double> mixed = {0.0, 0.3, -1.0, 1e-9, 40.0, 1.0, 0.0};
    const std::vector<mmPoint> square = {mmPoint(-60, -60, 0), mmPoint(60, -60, 0), mmPoint(60, 60, 0),
                                         mmPoint(-60, 60, 0)};
    const std::vector<double> roundCorners = {0.3, -0.5, 1e-9, 1.0}; // the closing segment bulged

    std::vector<Case> cases = {
        {"open", zigzag, mixed},
        {"closed", square, roundCorners, true},
        {"closed straight closing", square, {0.3, -0.5, 1e-9, 0.0}, true},
        {"dashed open", zigzag, mixed, false, true},
        {"dashed closed wide", square, roundCorners, true, true, DrawModeNormal, false, 0.0, 0.0, 1.0f, 2.0f},
        {"selected", zigzag, mixed, false, false, DrawModeSelected},
        {"selected closed", square, roundCorners, true, false, DrawModeSelected},
        {"in the caller's strip", square, roundCorners, true, false, DrawModeNormal, true},
        {"far from the origin", zigzag, mixed, false, false, DrawModeNormal, false, 3.0e7, -1.2e7},
        {"far and dashed", square, roundCorners, true, true, DrawModeNormal, false, -4.5e6, 8.0e6},
        {"zoomed out", zigzag, mixed, false, false, DrawModeNormal, false, 0.0, 0.0, 0.05f},
        {"zoomed in", square, roundCorners, true, false, DrawModeNormal, false, 0.0, 0.0, 4.0f},
    };
    // Random outlines over the view with bulges of every kind.
    std::mt19937 random(32);
    std::uniform_real_distribution<double> coordinate(-120.0, 120.0);
    std::uniform_real_distribution<double> shallow(-2.0, 2.0);
    const double special[] = {0.0, 1e-9, -1e-9, 1.0, -1.0, 30.0, -30.0};
    for (int i = 0; i < 40; ++i) {
        Case c{"random " + std::to_string(i), {}, {}};
        const int n = 3 + static_cast<int>(random() % 6);
        for (int v = 0; v < n; ++v) {
            c.points.emplace_back(coordinate(random), coordinate(random), 0.0);
            c.bulges.push_back(random() % 2 ? shallow(random) : special[random() % 7]);
        }
        c.closed = random() % 2 == 0;
        c.dashed = random() % 3 == 0;
        c.mode = random() % 4 == 0 ? DrawModeSelected : DrawModeNormal;
        c.zoom = random() % 3 == 0 ? 2.5f : 1.0f;
        c.mustShow = false;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        const std::vector<GLfloat> vertices = feedback(c, false);
        if (c.mustShow) {
            EXPECT_GT(vertices.size(), 20u) << c.name << ": the outline reaches GL";
        }
        EXPECT_TRUE(vertices == feedback(c, true)) << c.name;
        if (c.mode == DrawModeSelected)
            continue;
        const std::vector<std::uint8_t> drawn = pixels(c, false);
        EXPECT_TRUE(drawn == pixels(c, true)) << c.name;
    }
}
