#include "text_lists.h"

#include "object.h"
#include "stencil_scissor.h"

#include <GL/gl.h>

#include <algorithm>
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

// Underlines, overlines and fraction bars, in the current colour.
void emitLines(const TextOutlines& o)
{
    if (o.lines.empty())
        return;
    glBegin(GL_LINES);
    for (std::size_t at = 0; at + 3 < o.lines.size(); at += 4) {
        glVertex2f(o.lines[at], o.lines[at + 1]);
        glVertex2f(o.lines[at + 2], o.lines[at + 3]);
    }
    glEnd();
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
    emitLines(pending_);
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
    const StencilScissor scissor(box_[0], box_[1], box_[2], box_[3]);
    scissor.clearStencil();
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
