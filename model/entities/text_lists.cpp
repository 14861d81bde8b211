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
    std::lock_guard<std::mutex> lock(releasedMutex());
    for (const Chunk& chunk : chunks_)
        if (chunk.base >= 0)
            releasedLists().push_back(static_cast<unsigned>(chunk.base));
}

namespace {

void widen(float box[4], float x, float y, bool first)
{
    if (first) {
        box[0] = box[2] = x;
        box[1] = box[3] = y;
        return;
    }
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
}

} // namespace

void TextDisplayLists::compile(TextOutlines outlines, const TextColors& colors)
{
    // The old lists stay in use: their names are reused chunk by chunk.
    std::vector<int> names;
    for (const Chunk& chunk : chunks_)
        names.push_back(chunk.base);
    chunks_.clear();
    chunks_.emplace_back();
    std::size_t at = 0;
    for (const std::uint32_t n : outlines.contourSizes) {
        if (!chunks_.back().pending.points.empty() && chunks_.back().pending.points.size() / 2 + n > ChunkPoints)
            chunks_.emplace_back();
        Chunk& chunk = chunks_.back();
        for (std::uint32_t i = 0; i < n; ++i, at += 2)
            widen(chunk.fillBox, outlines.points[at], outlines.points[at + 1], chunk.pending.points.empty() && i == 0);
        chunk.pending.points.insert(chunk.pending.points.end(), outlines.points.begin() + static_cast<long>(at - 2 * n),
                                    outlines.points.begin() + static_cast<long>(at));
        chunk.pending.contourSizes.push_back(n);
        ++chunk.contours;
        chunk.hasFill = chunk.hasFill || n > 0;
    }
    for (Chunk& chunk : chunks_)
        std::copy(chunk.fillBox, chunk.fillBox + 4, chunk.shownBox);
    // Underlines and bars go with the first chunk, which then reaches them.
    Chunk& first = chunks_.front();
    first.pending.lines = std::move(outlines.lines);
    for (std::size_t i = 0; i + 1 < first.pending.lines.size(); i += 2)
        widen(first.shownBox, first.pending.lines[i], first.pending.lines[i + 1], !first.hasFill && i == 0);
    for (std::size_t i = 0; i < chunks_.size() && i < names.size(); ++i)
        chunks_[i].base = names[i];
    if (names.size() > chunks_.size()) {
        std::lock_guard<std::mutex> lock(releasedMutex());
        for (std::size_t i = chunks_.size(); i < names.size(); ++i)
            if (names[i] >= 0)
                releasedLists().push_back(static_cast<unsigned>(names[i]));
    }
    bars_ = std::move(outlines.lineBars);
    colors_ = colors;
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

bool TextDisplayLists::Chunk::meets(const DrawingRect* shown) const
{
    if (!shown)
        return true;
    return shownBox[0] <= shown->maxX && shownBox[2] >= shown->minX && shownBox[1] <= shown->maxY &&
           shownBox[3] >= shown->minY;
}

bool TextDisplayLists::build(Chunk& chunk) const
{
    if (chunk.base < 0) {
        const GLuint first = glGenLists(2);
        if (first == 0)
            return false;
        chunk.base = static_cast<int>(first);
    }
    const GLuint first = static_cast<GLuint>(chunk.base);

    glNewList(first, GL_COMPILE);
    glColor3fv(colors_.outline);
    emitContours(chunk.pending, GL_LINE_STRIP);
    glColor3fv(colors_.fill);
    fillPass(chunk);
    emitLines(chunk.pending);
    glEndList();

    glNewList(first + 1, GL_COMPILE);
    glLineWidth(1.0f);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(mmObject::selectionStipple);
    glColor3f(colors_.grey, colors_.grey, colors_.grey);
    fillPass(chunk);
    glDisable(GL_POLYGON_STIPPLE);
    glEndList();

    // The lists hold the geometry now.
    chunk.pending = TextOutlines();
    chunk.stale = false;
    return true;
}

void TextDisplayLists::fillPass(const Chunk& chunk) const
{
    if (!chunk.hasFill)
        return;
    // Every fan inverts the pixels it covers, so a pixel covered an odd
    // number of times ends with the lowest bit set: holes stay open.
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    emitContours(chunk.pending, GL_TRIANGLE_FAN);

    // The fans stay within the points' box: one quad over it colours the
    // odd pixels and sets every touched stencil value back to 0.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    glBegin(GL_QUADS);
    glVertex2f(chunk.fillBox[0], chunk.fillBox[1]);
    glVertex2f(chunk.fillBox[2], chunk.fillBox[1]);
    glVertex2f(chunk.fillBox[2], chunk.fillBox[3]);
    glVertex2f(chunk.fillBox[0], chunk.fillBox[3]);
    glEnd();
    glDisable(GL_STENCIL_TEST);
}

void TextDisplayLists::drawBars() const
{
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i + 1 < bars_.size(); i += 2)
        glVertex2f(bars_[i], bars_[i + 1]);
    glEnd();
}

void TextDisplayLists::drawNormal(const DrawingRect* shown, bool bars)
{
    if (bars) {
        glColor3fv(colors_.fill);
        drawBars();
        return;
    }
    for (Chunk& chunk : chunks_) {
        if (!chunk.meets(shown) || (chunk.stale && !build(chunk)))
            continue;
        if (chunk.hasFill)
            StencilScissor(chunk.fillBox[0], chunk.fillBox[1], chunk.fillBox[2], chunk.fillBox[3]).clearStencil();
        glCallList(static_cast<GLuint>(chunk.base));
    }
}

void TextDisplayLists::drawSelected(float greyLevel, const DrawingRect* shown, bool bars)
{
    glLineWidth(1.0f);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(mmObject::selectionStipple);
    glColor3f(greyLevel, greyLevel, greyLevel);
    if (bars) {
        drawBars();
    } else {
        for (Chunk& chunk : chunks_) {
            if (!chunk.meets(shown) || (chunk.stale && !build(chunk)))
                continue;
            if (chunk.hasFill)
                StencilScissor(chunk.fillBox[0], chunk.fillBox[1], chunk.fillBox[2], chunk.fillBox[3])
                    .clearStencil();
            glCallList(static_cast<GLuint>(chunk.base + 1));
        }
    }
    glDisable(GL_POLYGON_STIPPLE);
}
