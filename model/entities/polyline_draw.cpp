// Drawing and picking of both polylines.

#include "polyline.h"

#include "arc.h"
#include "arc_measure.h"
#include "entity_math.h"
#include "polyline_arc.h"
#include "dash_split.h"
#include "frame_services.h"
#include "linetype_table.h"
#include "linetype_text.h"
#include "outline_pick.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// What drawing needs of a bulged segment's arc, in view coordinates: the
// numbers the arc entity would hold after setArcFromBulge, without its
// vertices, grips and extents.
struct ViewArc {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    double a0 = 0.0; // tessellation range in radians
    double a1 = 0.0;
    bool direction = true;

    ViewArc(double bulge, const mmPoint& a, const mmPoint& b, const ViewContext& view)
    {
        double start = 0.0;
        double end = 0.0;
        computeArcFromBulge(bulge, a.x - view.offX, a.y - view.offY, b.x - view.offX, b.y - view.offY, cx, cy,
                            radius, start, end);
        direction = bulge >= 0.0;
        // The arc's grips would store this corrected pair.
        if (start > end) {
            if (end < 0.0)
                end += 360.0;
            else
                start -= 360.0;
        }
        // The start raised into [0, 2 pi), the end raised until it lies
        // beyond the start.
        a0 = start * Pi / 180.0;
        while (a0 < 0.0)
            a0 += 2.0 * Pi;
        a1 = end * Pi / 180.0;
        while (a1 < 0.0 || a1 <= a0)
            a1 += 2.0 * Pi;
    }
    int segmentCount(const ViewContext& view) const { return circleSegmentCount(radius, view.zoom); }
};

// The arc's points from the segment's first vertex to its second, inside a
// primitive the caller has begun; the width of a polyline's arc is 1.
void emitArc(double bulge, const mmPoint& a, const mmPoint& b, const ViewContext& view)
{
    const ViewArc arc(bulge, a, b, view);
    drawArcSegments(static_cast<float>(arc.cx), static_cast<float>(arc.cy), static_cast<float>(arc.radius),
                    static_cast<float>(arc.a0), static_cast<float>(arc.a1), 1, arc.segmentCount(view), view.zoom,
                    PrimitiveOpen, arc.direction);
}

void emitPoint(const mmPoint& p, const ViewContext& view, bool withZ)
{
    if (withZ)
        glVertex3f(static_cast<float>(p.x - view.offX), static_cast<float>(p.y - view.offY), static_cast<float>(p.z));
    else
        glVertex2f(static_cast<float>(p.x - view.offX), static_cast<float>(p.y - view.offY));
}

} // namespace

void mmPolyline::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    drawOutline(view, mode, primitive, clip, false);
}

bool mmPolyline::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    return hitOutline(cursorX, cursorY, view, clip, false);
}

void mmPolyline::drawOutline(const ViewContext& view, int mode, int primitive, bool clip, bool withZ) const
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;

    if (mode == DrawModeNormal) {
        // A linetype index beyond the table, or a pattern too fine for the
        // pixels, draws solid.
        const LineType* type = dashedLineTypeAt(lineType, view.zoom, lineTypeScale());
        const double length = type ? type->patternLength : 0.0;
        if (length != 0.0 && primitive != PrimitiveOpen) {
            if (length > 0.0)
                drawDashedOutline(view, *type);
            return;
        }
        if (primitive != PrimitiveOpen)
            glBegin(static_cast<GLenum>(primitive));
        emitSolidOutline(view, withZ);
        if (primitive != PrimitiveOpen)
            glEnd();
    } else if (mode == DrawModeSelected) {
        // Width 1 in the grey level itself, whatever the background; inside a
        // caller's open primitive GL accepts neither width nor stipple.
        if (primitive != PrimitiveOpen) {
            glLineWidth(1.0f);
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(4, 0xAAAA);
        }
        glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
        if (primitive != PrimitiveOpen)
            glBegin(static_cast<GLenum>(primitive));
        emitSolidOutline(view, withZ);
        if (primitive != PrimitiveOpen) {
            glEnd();
            glDisable(GL_LINE_STIPPLE);
        }
    } else {
        drawPolylineGrips(view, withZ);
    }
}

void mmPolyline::emitSolidOutline(const ViewContext& view, bool withZ) const
{
    const int n = vertices.count;
    if (n == 0)
        return;
    for (int i = 0; i + 1 < n; ++i) {
        const double bulge = bulgeAt(i);
        if (bulge == 0.0)
            emitPoint(vertices[i], view, withZ);
        else
            emitArc(bulge, vertices[i], vertices[i + 1], view);
    }
    emitPoint(vertices[n - 1], view, withZ);
    if (closed) {
        const double bulge = bulgeAt(n - 1);
        if (bulge == 0.0)
            emitPoint(vertices[0], view, withZ);
        else
            emitArc(bulge, vertices[n - 1], vertices[0], view);
    }
}

// Each segment is dashed by itself, the closing one included; a bulged
// segment takes the dashes along its arc. A linetype's texts follow the
// dashes of each segment.
void mmPolyline::drawDashedOutline(const ViewContext& view, const LineType& type) const
{
    const int n = vertices.count;
    const int segments = closed ? n : n - 1;
    if (segments <= 0)
        return;
    glPointSize(displaySettings().lineWeightDisplay ? 2.0f : 1.0f);

    // The arc sets its own line width; the straight dashes keep the
    // caller's, and the arcs follow it short of a band.
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    const int arcWidth = std::clamp(static_cast<int>(std::lround(width)), 1, 2);

    const LineTypeTexts texts(type, view.zoom);
    const DrawingRect near = texts.reachedRect(view, view.offX, view.offY);
    std::vector<LineTypeTextPose> poses;
    std::vector<DashPiece> pieces;
    for (int s = 0; s < segments; ++s) {
        const mmPoint& a = vertices[s];
        const mmPoint& b = vertices[(s + 1) % n];
        const double bulge = bulgeAt(s);
        if (bulge != 0.0) {
            const ViewArc arc(bulge, a, b, view);
            drawArcDashed(static_cast<float>(arc.cx), static_cast<float>(arc.cy), static_cast<float>(arc.radius),
                          arc.a0, arc.a1, arcWidth, arc.segmentCount(view), view.zoom, lineType,
                          {.texts = &view, .lineTypeScale = lineTypeScale()});
            glLineWidth(width);
            continue;
        }
        pieces.clear();
        splitSegmentIntoDashes(a, b, type.dashes, type.patternLength, pieces);
        drawDashPieces(pieces, view);
        lineTypeTextsAlongSegment(a, b, texts, type, poses, &near);
    }
    drawLineTypeTexts(type, poses, view, view.offX, view.offY);
}

// Vertex grips and the middle grips of arcs; the placeholders of straight
// segments and the last grip are not drawn, but their marks still count.
void mmPolyline::drawPolylineGrips(const ViewContext& view, bool withZ) const
{
    int hover = -1;
    int hot = -1;
    for (int i = 0; i < grips.count; ++i) {
        const mmPoint& g = grips[i];
        const bool drawn = (bulges.empty() || i % 2 == 0 || bulgeAt(i / 2) != 0.0) && i <= grips.count - 2;
        if (drawn) {
            glColor3f(0.0f, 0.5f, 1.0f);
            DrawGrip(mmPoint(g.x - view.offX, g.y - view.offY, withZ ? g.z : 0.0), view.zoom);
        }
        if (g.hover)
            hover = i;
        if (g.selected)
            hot = i;
    }
    const auto marked = [&](int i) {
        const mmPoint& g = grips[i];
        return withZ ? g : mmPoint(g.x, g.y, 0.0);
    };
    if (hover >= 0)
        drawMarkedGrip(marked(hover), view, 0.1f, 0.8f, 0.1f);
    if (hot >= 0)
        drawMarkedGrip(marked(hot), view, 0.8f, 0.1f, 0.1f);
}

bool mmPolyline::hitOutline(int cursorX, int cursorY, const ViewContext& view, bool clip, bool withZ) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    const int n = vertices.count;
    if (n == 0)
        return false;

    // The bulge arcs are filled in view coordinates already.
    ViewContext arcView = view;
    arcView.refX = arcView.refY = arcView.offX = arcView.offY = 0.0;
    arcView.glyphs = nullptr;
    BulgeArc temporary;

    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        const mmPoint a = presentedPoint(vertices[s], view);
        const mmPoint b = presentedPoint(vertices[(s + 1) % n], view);
        const double bulge = bulgeAt(s);
        if (bulge != 0.0) {
            if (temporary.fill(bulge, a, b).hitTest(cursorX, cursorY, arcView, false))
                return true;
            continue;
        }
        if (segmentPixelDistance(a, b, cursorX, cursorY, view.transform, withZ) < PickPixels)
            return true;
    }
    return false;
}
