/*
 * Turns a spline's fixed tessellation into OpenGL lines. draw picks a look by mode; the normal
 * look sends the points into a caller's open primitive, as one strip from a vertex buffer or in
 * immediate mode, or cut into dashes. splitIntoDashes lays the pattern out in fractions of the
 * length and drawNormal maps those back to point indices, so dashes begin and end at tessellation
 * points. drawBuffer creates the buffer on first use and refills it once bufferStale_ is set, so a
 * GL context must be current.
 */
#include "spline.h"

#include "arc_measure.h"
#include "frame_services.h"
#include "linetype_table.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Bounds the pattern walk: a tiny pattern on a long curve stops after 9999 entries, and one led by
// a dash then runs solid to the end.
constexpr int MaxDashVisits = 9999;

// Index of the tessellation point at a fraction of the length, within 0..99.
int pointIndex(double fraction)
{
    const double i = std::floor(fraction * mmSpline::TessellationPoints);
    // The negated test sends NaN to 0 as well. The clamp comes before the cast because a double
    // outside int's range has no defined conversion; a fraction of 1.0 gives 100 and is held to
    // 99.
    if (!(i > 0.0))
        return 0;
    return static_cast<int>(std::min(i, static_cast<double>(mmSpline::TessellationPoints - 1)));
}

// Sends the point as stored, without the view's offset, just as the buffer holds it.
void storedVertex(const float p[3])
{
    glVertex3f(p[0], p[1], p[2]);
}

} // namespace

// Appends pieces as fractions of the length; entries above zero are dashes, below zero gaps, zero
// dots. With {10, -10} over 157 units the sum is 20 and the remainder 17, raised to 37; each end
// piece gets (37 - 10) / 2 = 13.5, with six dashes of 10 between.
void mmSpline::splitIntoDashes(const std::vector<double>& dashes, double patternLength,
                               std::vector<SplineDashPiece>& pieces) const
{
    const double len = splineTessellationLength(curvePoints, closed);

    double sum = 0.0;
    for (const double e : dashes)
        sum += std::fabs(e);
    // A short curve, or a pattern that never advances, stays one solid piece.
    if (!(len > patternLength) || !std::isfinite(len) || !(sum > 0.0) || !std::isfinite(sum)) {
        pieces.push_back({0.0, 1.0, false});
        return;
    }

    const std::size_t n = dashes.size();
    std::size_t first = n; // first entry that is drawn (dash or dot)
    double tail = 0.0;     // lengths of the entries after it
    for (std::size_t i = 0; i < n; ++i) {
        if (first == n) {
            if (dashes[i] >= 0.0)
                first = i;
        } else {
            tail += std::fabs(dashes[i]);
        }
    }
    const bool dotFirst = first < n && dashes[first] == 0.0;
    const bool dashFirst = first < n && dashes[first] > 0.0;

    const double reps = std::floor(len / sum);
    double rem = len - reps * sum;
    double dotLimit = tail;
    double dashLimit = tail;

    // The pattern is centred on the curve: the leftover length is shared by
    // the two ends.
    double h = 0.0;
    std::size_t start = 0;
    if (dotFirst) {
        pieces.push_back({0.0, 0.0, true});
        if (sum > rem) {
            // For {0, -1, 2, -1} over 22 units the remainder 2 becomes 10, so dots fall at 0, 5,
            // 9, 13, 17 and 22: the outer ones stand 5 from their neighbours at both ends.
            rem = rem + 2.0 * sum;
            dotLimit = tail + sum;
        }
        h = rem / 2.0;
    } else if (dashFirst) {
        if (tail > rem) {
            rem = rem + sum;
        } else if (2.0 * dashes[first] > rem - tail) {
            rem = rem + sum;
            dashLimit = tail + sum;
        }
        h = (rem - tail) / 2.0;
        pieces.push_back({0.0, h / len, false});
        start = first + 1 < n ? first + 1 : 0;
    }

    bool closedByDash = false;
    double walked = 0.0;
    std::size_t i = start;
    for (int visit = 0; visit < MaxDashVisits; ++visit) {
        const double e = dashes[i];
        if (e == 0.0) {
            if (len - dotLimit < walked)
                break;
            pieces.push_back({h / len, h / len, true});
        } else if (e > 0.0) {
            walked += e;
            // Over 157 units with a limit of 30, the seventh dash brings walked to 140, past 127,
            // and becomes the closing piece that runs to 1.0.
            if (len - dashLimit < walked) {
                pieces.push_back({h / len, 1.0, false});
                closedByDash = true;
                break;
            }
            pieces.push_back({h / len, (h + e) / len, false});
            h += e;
        } else {
            walked += std::fabs(e);
            if (len < walked)
                break;
            h += std::fabs(e);
        }
        i = i + 1 < n ? i + 1 : 0;
    }

    if (dotFirst)
        pieces.push_back({1.0, 1.0, true});
    else if (dashFirst && !closedByDash)
        pieces.push_back({h / len, 1.0, false});
}

void mmSpline::draw(const ViewContext& view, int mode, int primitive, bool)
{
    deletePendingBuffers();
    if (mode == DrawModeNormal)
        drawNormal(view, primitive);
    else if (mode == DrawModeSelected)
        drawSelected(view, primitive);
    else if (mode > DrawModeSelected)
        drawGrips(view);
    // Holds for one draw: a caller that wants immediate vertices sets it before each call.
    immediateMode = false;
}

void mmSpline::drawNormal(const ViewContext& view, int primitive)
{
    if (primitive == PrimitiveOpen) {
        emitCurvePoints(view);
        return;
    }
    // A linetype index beyond the table draws solid.
    const LineType* type = lineTypeAt(lineType);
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
    // Catches a negative length, and NaN, which slips past the comparison with zero above.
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
        // Stops one point short of where the next piece may begin: 0.25 to 0.5 covers points 25 to
        // 49, while 1.0 reaches 99.
        const int e = std::min(static_cast<int>(std::floor(piece.to * TessellationPoints)) - 1,
                               TessellationPoints - 1);
        if (e < s)
            continue;
        glBegin(GL_LINE_STRIP);
        for (int k = s; k <= e; ++k)
            storedVertex(curvePoints[k]);
        glEnd();
    }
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
    // Stippling is GL state and would carry over into whatever is drawn next.
    glDisable(GL_LINE_STIPPLE);
}

void mmSpline::drawBuffer()
{
    if (vertexBuffer == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        vertexBuffer = name;
        // A new name has no storage yet, so the upload below must run whatever the flag said
        // before.
        bufferStale_ = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (bufferStale_) {
        glBufferData(GL_ARRAY_BUFFER, sizeof(curvePoints), curvePoints, GL_STATIC_DRAW);
        bufferStale_ = false;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    // With a buffer bound, the null pointer means offset 0 inside it; unbinding at the end lets
    // later client arrays pass real addresses again.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_LINE_STRIP, 0, TessellationPoints);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void mmSpline::emitCurvePoints(const ViewContext& view) const
{
    // The caller owns glBegin and glEnd. The subtraction runs in double before narrowing, and the
    // height is dropped.
    for (const auto& p : curvePoints)
        glVertex2f(static_cast<float>(p[0] - view.offX), static_cast<float>(p[1] - view.offY));
}
