#include "text_lists.h"

#include "object.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// List names of destroyed texts, deleted by the next text draw. Entities may
// die on any thread and with no context current.
std::mutex& releasedMutex()
{
    static std::mutex m;
    return m;
}

std::vector<unsigned>& releasedLists()
{
    static std::vector<unsigned> names;
    return names;
}

void emitContours(const TextOutlines& o, GLenum primitive)
{
    std::size_t at = 0;
    for (std::uint32_t n : o.contourSizes) {
        glBegin(primitive);
        for (std::uint32_t i = 0; i < n; ++i, at += 2)
            glVertex2f(o.points[at], o.points[at + 1]);
        glEnd();
    }
}

// Window x, y of a local point under the current matrices; false behind the eye.
bool project(const double m[16], const GLint vp[4], double x, double y, double& wx, double& wy)
{
    const double cx = m[0] * x + m[4] * y + m[12];
    const double cy = m[1] * x + m[5] * y + m[13];
    const double cw = m[3] * x + m[7] * y + m[15];
    if (!(cw > 0.0))
        return false;
    wx = vp[0] + (cx / cw + 1.0) * 0.5 * vp[2];
    wy = vp[1] + (cy / cw + 1.0) * 0.5 * vp[3];
    return true;
}

void multiply(const double a[16], const double b[16], double out[16])
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

} // namespace

TextColors textColors(int rgb, float greyLevel, float outlineShade)
{
    TextColors c;
    float fill[3] = {static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                     static_cast<float>((rgb >> 16) & 0xFF) / 255.0f};
    if (fill[0] == greyLevel && fill[1] == greyLevel && fill[2] == greyLevel)
        fill[0] = fill[1] = fill[2] = 1.0f - greyLevel;
    for (int i = 0; i < 3; ++i) {
        c.fill[i] = fill[i];
        c.outline[i] = greyLevel != 1.0f ? outlineShade * fill[i] : fill[i] + 0.7f * (1.0f - fill[i]);
    }
    c.grey = greyLevel;
    return c;
}

TextDisplayLists::~TextDisplayLists()
{
    if (base_ < 0)
        return;
    std::lock_guard<std::mutex> lock(releasedMutex());
    releasedLists().push_back(static_cast<unsigned>(base_));
}

void TextDisplayLists::compile(TextOutlines outlines, const TextColors& colors)
{
    pending_ = std::move(outlines);
    hasFill_ = !pending_.empty();
    std::copy(pending_.box, pending_.box + 4, box_);
    colors_ = colors;
    compiled_ = true;
    stale_ = true;
}

void TextDisplayLists::deleteReleasedLists()
{
    std::vector<unsigned> names;
    {
        std::lock_guard<std::mutex> lock(releasedMutex());
        names.swap(releasedLists());
    }
    for (unsigned name : names)
        glDeleteLists(name, 2);
}

bool TextDisplayLists::build()
{
    if (base_ < 0) {
        const GLuint first = glGenLists(2);
        if (first == 0)
            return false;
        base_ = static_cast<int>(first);
    }
    const GLuint first = static_cast<GLuint>(base_);

    glNewList(first, GL_COMPILE);
    glColor3fv(colors_.outline);
    emitContours(pending_, GL_LINE_STRIP);
    glColor3fv(colors_.fill);
    fillPass();
    glEndList();

    glNewList(first + 1, GL_COMPILE);
    glLineWidth(1.0f);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(mmObject::selectionStipple);
    glColor3f(colors_.grey, colors_.grey, colors_.grey);
    fillPass();
    glDisable(GL_POLYGON_STIPPLE);
    glEndList();

    // The lists hold the geometry now.
    pending_ = TextOutlines();
    stale_ = false;
    return true;
}

void TextDisplayLists::fillPass() const
{
    if (!hasFill_)
        return;
    // Every fan inverts the pixels it covers, so a pixel covered an odd
    // number of times ends with the lowest bit set: holes stay open.
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    emitContours(pending_, GL_TRIANGLE_FAN);

    // The fans stay within the points' box: one quad over it colours the
    // odd pixels and sets every touched stencil value back to 0.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    glBegin(GL_QUADS);
    glVertex2f(box_[0], box_[1]);
    glVertex2f(box_[2], box_[1]);
    glVertex2f(box_[2], box_[3]);
    glVertex2f(box_[0], box_[3]);
    glEnd();
    glDisable(GL_STENCIL_TEST);
}

void TextDisplayLists::clearStencilUnderBox() const
{
    if (!hasFill_)
        return;
    double modelView[16];
    double projection[16];
    double m[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, vp);
    multiply(projection, modelView, m);

    // The window box of the quad, a pixel wider on every side; the whole
    // viewport when a corner lies behind the eye.
    int x0 = vp[0];
    int y0 = vp[1];
    int x1 = vp[0] + vp[2];
    int y1 = vp[1] + vp[3];
    const double corners[4][2] = {{box_[0], box_[1]}, {box_[2], box_[1]}, {box_[2], box_[3]}, {box_[0], box_[3]}};
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool inFront = true;
    for (int i = 0; i < 4 && inFront; ++i) {
        double wx = 0.0;
        double wy = 0.0;
        inFront = project(m, vp, corners[i][0], corners[i][1], wx, wy);
        minX = i == 0 ? wx : std::min(minX, wx);
        minY = i == 0 ? wy : std::min(minY, wy);
        maxX = i == 0 ? wx : std::max(maxX, wx);
        maxY = i == 0 ? wy : std::max(maxY, wy);
    }
    if (inFront) {
        // Clamped in double first: a far-off text must not overflow an int.
        x0 = static_cast<int>(std::max<double>(x0, std::floor(minX) - 1.0));
        y0 = static_cast<int>(std::max<double>(y0, std::floor(minY) - 1.0));
        x1 = static_cast<int>(std::min<double>(x1, std::ceil(maxX) + 1.0));
        y1 = static_cast<int>(std::min<double>(y1, std::ceil(maxY) + 1.0));
    }

    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint previous[4] = {0, 0, 0, 0};
    if (scissored) {
        glGetIntegerv(GL_SCISSOR_BOX, previous);
        x0 = std::max(x0, previous[0]);
        y0 = std::max(y0, previous[1]);
        x1 = std::min(x1, previous[0] + previous[2]);
        y1 = std::min(y1, previous[1] + previous[3]);
    }
    if (x1 <= x0 || y1 <= y0)
        return; // nothing of the text can reach a pixel

    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (scissored)
        glScissor(previous[0], previous[1], previous[2], previous[3]);
    else
        glDisable(GL_SCISSOR_TEST);
}

void TextDisplayLists::drawNormal()
{
    if (!compiled_ || (stale_ && !build()))
        return;
    clearStencilUnderBox();
    glCallList(static_cast<GLuint>(base_));
}

void TextDisplayLists::drawSelected(float greyLevel)
{
    if (!compiled_ || (stale_ && !build()))
        return;
    glLineWidth(1.0f);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(mmObject::selectionStipple);
    glColor3f(greyLevel, greyLevel, greyLevel);
    clearStencilUnderBox();
    glCallList(static_cast<GLuint>(base_ + 1));
    glDisable(GL_POLYGON_STIPPLE);
}
