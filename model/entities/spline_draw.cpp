#include "spline.h"

#include "arc_measure.h"
#include "frame_services.h"
#include "linetype_table.h"
#include "linetype_text.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

// Index of the tessellation point at a fraction of the length, within 0..99.
int pointIndex(double fraction)
{
    const double i = std::floor(fraction * mmSpline::TessellationPoints);
    if (!(i > 0.0))
        return 0;
    return static_cast<int>(std::min(i, static_cast<double>(mmSpline::TessellationPoints - 1)));
}

void storedVertex(const float p[3])
{
    glVertex3f(p[0], p[1], p[2]);
}

// The poses of a linetype's texts along the tessellation. A fraction of the
// length stands at the same fraction of the points, as the dashes take it.
void placeTexts(const float (&points)[mmSpline::TessellationPoints][3], double length, const LineType& type,
                const LineTypeTexts& texts, std::vector<LineTypeTextPose>& poses)
{
    if (!(length > 0.0))
        return;
    std::vector<DashEntryEnd> ends;
    dashEntryEnds(length, type.dashes, type.patternLength, texts.marked(), ends);
    constexpr int last = mmSpline::TessellationPoints - 1;
    for (const DashEntryEnd& end : ends) {
        const double u = end.distance / length * mmSpline::TessellationPoints;
        const int i = static_cast<int>(std::clamp(std::floor(u), 0.0, static_cast<double>(last - 1)));
        const double t = std::clamp(u - i, 0.0, 1.0);
        const float* p = points[i];
        const float* q = points[i + 1];
        const mmPoint anchor(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, p[2] + (q[2] - p[2]) * t);
        texts.place(end.entry, end.distance, length, anchor, std::atan2(q[1] - p[1], q[0] - p[0]), poses);
    }
}

} // namespace

void mmSpline::splitIntoDashes(const std::vector<double>& dashes, double patternLength,
                               std::vector<SplineDashPiece>& pieces) const
{
    // The pattern walks the tessellated length like a segment of that length.
    splitLengthIntoDashes(splineTessellationLength(curvePoints, closed), dashes, patternLength, pieces);
}

void mmSpline::draw(const ViewContext& view, int mode, int primitive, bool)
{
    deletePendingBuffers();
    // The curve is held relative to its own offset; a pass drawing about
    // another place (a layout viewport's centre) moves it there.
    const double dx = blockRelative ? 0.0 : offsetX - view.offX;
    const double dy = blockRelative ? 0.0 : offsetY - view.offY;
    const bool moved = primitive != PrimitiveOpen && mode <= DrawModeSelected && (dx != 0.0 || dy != 0.0);
    if (moved) {
        glPushMatrix();
        glTranslated(dx, dy, 0.0);
    }
    if (mode == DrawModeNormal)
        drawNormal(view, primitive);
    else if (mode == DrawModeSelected)
        drawSelected(view, primitive);
    else if (mode > DrawModeSelected)
        drawGrips(view);
    if (moved)
        glPopMatrix();
    immediateMode = false;
}

void mmSpline::drawNormal(const ViewContext& view, int primitive)
{
    if (primitive == PrimitiveOpen) {
        emitCurvePoints(view);
        return;
    }
    // A linetype index beyond the table, or a pattern too fine for the
    // pixels, draws solid.
    const LineType* type = dashedLineTypeAt(lineType, view.zoom, lineTypeScale());
    const double length = type ? type->patternLength : 0.0;
    if (length == 0.0) {
        if (immediateMode) {
            // The same points as the buffer holds, so a print matches the screen.
            glBegin(GL_LINE_STRIP);
            for (const auto& p : curvePoints)
                storedVertex(p);
            glEnd();
        } else {
            drawBuffer();
        }
        return;
    }
    if (!(length > 0.0))
        return;

    std::vector<SplineDashPiece> pieces;
    splitIntoDashes(type->dashes, length, pieces);
    glPointSize(displaySettings().lineWeightDisplay ? 2.0f : 1.0f);
    for (const SplineDashPiece& piece : pieces) {
        const int s = pointIndex(piece.from);
        if (piece.dot) {
            glBegin(GL_POINTS);
            storedVertex(curvePoints[s]);
            glEnd();
            continue;
        }
        const int e = std::min(static_cast<int>(std::floor(piece.to * TessellationPoints)) - 1,
                               TessellationPoints - 1);
        if (e < s)
            continue;
        glBegin(GL_LINE_STRIP);
        for (int k = s; k <= e; ++k)
            storedVertex(curvePoints[k]);
        glEnd();
    }

    const LineTypeTexts texts(*type, view.zoom);
    if (texts.empty())
        return;
    std::vector<LineTypeTextPose> poses;
    placeTexts(curvePoints, splineTessellationLength(curvePoints, closed), *type, texts, poses);
    // The points are drawn as they are held.
    drawLineTypeTexts(*type, poses, view, 0.0, 0.0);
}

void mmSpline::drawSelected(const ViewContext& view, int primitive)
{
    // Inside a caller's glBegin only vertices and colours may be sent.
    if (primitive != PrimitiveOpen) {
        glLineWidth(displaySettings().lineWeightDisplay ? 2.0f : 1.0f);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(4, 0xAAAA);
    }
    glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
    if (primitive == PrimitiveOpen) {
        emitCurvePoints(view);
        return;
    }
    drawBuffer();
    glDisable(GL_LINE_STIPPLE);
}

void mmSpline::drawBuffer()
{
    if (vertexBuffer == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        vertexBuffer = name;
        bufferStale_ = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (bufferStale_) {
        glBufferData(GL_ARRAY_BUFFER, sizeof(curvePoints), curvePoints, GL_STATIC_DRAW);
        bufferStale_ = false;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_LINE_STRIP, 0, TessellationPoints);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void mmSpline::emitCurvePoints(const ViewContext& view) const
{
    for (const auto& p : curvePoints)
        glVertex2f(static_cast<float>(p[0] - view.offX), static_cast<float>(p[1] - view.offY));
}
