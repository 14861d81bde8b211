/*
 * Builds what a text draws from its laid-out outlines and draws it through OpenGL. compile cuts
 * the points into chunks and stores them with their boxes, bars and key in one Shape, which copies
 * may share and which is not changed afterwards, while the colours stay apart in colors_. The draw
 * methods skip chunks that miss the shown rectangle, bind a chunk's points and let fill choose
 * between triangles and a stencil pass. The stencil pass counts on zeros under the chunk, so the
 * stencil is cleared first.
 */
#include "text_lists.h"

#include "box_widen.h"
#include "client_points.h"
#include "glyph_fill.h"
#include "object.h"
#include "stencil_scissor.h"
#include "submission_pacing.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <type_traits>

static_assert(std::is_same_v<GLint, std::int32_t> && std::is_same_v<GLsizei, std::int32_t>,
              "contour firsts and counts go to GL as they are");
// A chunk holds up to ChunkPoints points, or one glyph of more, which has
// triangles only up to 65535 points (glyph_fill.h).
static_assert(TextOutlineArrays::ChunkPoints <= 65536, "a chunk's points are numbered in 16 bits");

TextColors textColors(int rgb, float greyLevel, float outlineShade)
{
    TextColors c;
    float fill[3] = {static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                     static_cast<float>((rgb >> 16) & 0xFF) / 255.0f};
    // The comparison is exact, so the level must equal a component n / 255 to the last bit: black
    // on 0.0 turns white and white on 1.0 turns black, while a level of 0.5 matches no colour.
    const bool inverse = fill[0] == greyLevel && fill[1] == greyLevel && fill[2] == greyLevel;
    if (inverse)
        fill[0] = fill[1] = fill[2] = 1.0f - greyLevel;
    // A white text on white (paper) is black all through: a lighter edge
    // would grey every glyph.
    const bool solid = inverse && greyLevel == 1.0f;
    // A red 0x0000FF on white has the fill (1, 0, 0) and the outline (1, 0.7, 0.7); on level 0
    // with a shade of 0.5 the outline is (0.5, 0, 0).
    for (int i = 0; i < 3; ++i) {
        c.fill[i] = fill[i];
        c.outline[i] = greyLevel != 1.0f ? outlineShade * fill[i] : solid ? fill[i] : fill[i] + 0.7f * (1.0f - fill[i]);
    }
    c.grey = greyLevel;
    return c;
}

TextShapeKey textShapeKey(const GlyphTable& table, const TextString& text, const TextLayout& layout)
{
    TextShapeKey key;
    key.layout = layout;
    key.table = &table;
    key.text = text;
    return key;
}

const TextOutlineArrays::Shape& TextOutlineArrays::shape() const
{
    // Before the first compile readers get this empty shape, so loops over chunks and bars run
    // zero times and need no null check.
    static const Shape none;
    return shape_ ? *shape_ : none;
}

void TextOutlineArrays::compile(TextOutlines outlines, const TextColors& colors, const TextShapeKey& key,
                                const TextMeasures& measures)
{
    auto shape = std::make_shared<Shape>();
    // The chunks share the laid-out points as they are.
    shape->points = std::move(outlines.points);
    shape->points.shrink_to_fit();
    const std::vector<float>& points = shape->points;
    std::vector<Chunk>& chunks = shape->chunks;
    const bool oneChunk = points.size() / 2 <= ChunkPoints;
    // One chunk exists even for a text without glyphs, because the underlines below go to
    // chunks.front().
    chunks.emplace_back();
    if (oneChunk) {
        chunks.front().firsts.reserve(outlines.contourSizes.size());
        chunks.front().counts.reserve(outlines.contourSizes.size());
        chunks.front().glyphs.reserve(outlines.glyphs.size());
    }
    std::size_t contour = 0;
    std::size_t at = 0; // the next point of the outlines
    for (GlyphPlacement& glyph : outlines.glyphs) {
        std::size_t n = 0;
        for (std::uint32_t c = 0; c < glyph.contours; ++c)
            n += outlines.contourSizes[contour + c];
        // With 8000 points in the first chunk, a glyph of 300 would make 8300, above 8192, so it
        // opens a new chunk at point 8000. An oversized glyph goes into a chunk that is still
        // empty, so no chunk without points is left before it.
        if (!oneChunk && chunks.back().pointCount > 0 && chunks.back().pointCount + n > ChunkPoints) {
            chunks.emplace_back();
            chunks.back().firstPoint = at;
        }
        Chunk& chunk = chunks.back();
        std::size_t first = at - chunk.firstPoint;
        // Has to be read before the next line moves glyph.fill away; one glyph without triangles
        // sends its whole chunk to the stencil.
        chunk.stencilFill = chunk.stencilFill || !glyph.fill;
        chunk.glyphs.push_back({std::move(glyph.fill), static_cast<std::uint32_t>(first), glyph.contours});
        for (std::uint32_t c = 0; c < glyph.contours; ++c, ++contour) {
            const std::uint32_t count = outlines.contourSizes[contour];
            chunk.firsts.push_back(static_cast<std::int32_t>(first));
            chunk.counts.push_back(static_cast<std::int32_t>(count));
            // The flag marks the chunk's first point. It still does after leading contours of no
            // points, as first then stays 0.
            for (std::uint32_t i = 0; i < count; ++i, ++at)
                widenBox(chunk.fillBox, points[2 * at], points[2 * at + 1], first == 0 && i == 0);
            first += count;
        }
        chunk.pointCount += n;
        chunk.hasFill = chunk.hasFill || n > 0;
    }
    for (Chunk& chunk : chunks)
        std::copy(chunk.fillBox, chunk.fillBox + 4, chunk.shownBox);
    // Underlines and bars go with the first chunk, which then reaches them.
    Chunk& first = chunks.front();
    first.lines = std::move(outlines.lines);
    // Without points the copied box is just zeros, so the first line end then starts the box
    // instead of widening it.
    for (std::size_t i = 0; i + 1 < first.lines.size(); i += 2)
        widenBox(first.shownBox, first.lines[i], first.lines[i + 1], !first.hasFill && i == 0);
    shape->bars = std::move(outlines.lineBars);
    shape->capHeight = outlines.capHeight;
    shape->key = key;
    shape->measures = measures;
    shape_ = std::move(shape);
    colors_ = colors;
}

bool TextOutlineArrays::Chunk::meets(const DrawingRect* shown) const
{
    if (!shown)
        return true;
    // Touching edges count as meeting. An empty chunk has a box of zeros and may pass, but then it
    // has neither points nor lines to draw.
    return shownBox[0] <= shown->maxX && shownBox[2] >= shown->minX && shownBox[1] <= shown->maxY &&
           shownBox[3] >= shown->minY;
}

void TextOutlineArrays::drawContours(const Chunk& chunk, unsigned primitive) const
{
    glMultiDrawArrays(primitive, chunk.firsts.data(), chunk.counts.data(), static_cast<GLsizei>(chunk.counts.size()));
    paceSubmission(static_cast<int>(chunk.pointCount));
}

void TextOutlineArrays::fill(const Chunk& chunk) const
{
    if (chunk.stencilFill)
        fillPass(chunk);
    else
        fillTriangles(chunk);
}

void TextOutlineArrays::fillTriangles(const Chunk& chunk) const
{
    // The numbers are made per draw: a text holds no triangles of its own.
    thread_local std::vector<GLushort> numbers;
    numbers.clear();
    // A glyph's triangles number its points from 0: for a glyph starting at point 500, the
    // triangle 0, 1, 2 becomes 500, 501, 502.
    for (const GlyphPlacement& glyph : chunk.glyphs)
        for (const std::uint16_t n : glyph.fill->triangles)
            numbers.push_back(static_cast<GLushort>(glyph.firstPoint + n));
    if (numbers.empty())
        return;
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(chunk.pointCount - 1),
                        static_cast<GLsizei>(numbers.size()), GL_UNSIGNED_SHORT, numbers.data());
    paceSubmission(static_cast<int>(numbers.size()));
}

void TextOutlineArrays::fillPass(const Chunk& chunk) const
{
    // Every fan inverts the pixels it covers, so a pixel covered an odd
    // number of times ends with the lowest bit set: holes stay open.
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // GL_NEVER fails every fragment, so the first operation inverts the stencil. In a round ring
    // the outer and the inner fan both cover the hole, which is inverted twice and ends at 0.
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    drawContours(chunk, GL_TRIANGLE_FAN);

    // The fans stay within the points' box: one quad over it colours the
    // odd pixels and sets every touched stencil value back to 0.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    // In the selected look the stipple pattern is fixed to window pixels, so it drops the same
    // pixels from the fans and from this quad and leaves no inverted value behind.
    glBegin(GL_QUADS);
    glVertex2f(chunk.fillBox[0], chunk.fillBox[1]);
    glVertex2f(chunk.fillBox[2], chunk.fillBox[1]);
    glVertex2f(chunk.fillBox[2], chunk.fillBox[3]);
    glVertex2f(chunk.fillBox[0], chunk.fillBox[3]);
    glEnd();
    glDisable(GL_STENCIL_TEST);
    paceSubmission(StencilFillVertices);
}

void TextOutlineArrays::drawBars() const
{
    glBegin(GL_QUADS);
    const std::vector<float>& bars = shape().bars;
    for (std::size_t i = 0; i + 1 < bars.size(); i += 2)
        glVertex2f(bars[i], bars[i + 1]);
    glEnd();
}

void TextOutlineArrays::drawNormal(const DrawingRect* shown, bool bars) const
{
    if (bars) {
        glColor3fv(colors_.fill);
        drawBars();
        return;
    }
    for (const Chunk& chunk : shape().chunks) {
        if (!chunk.meets(shown))
            continue;
        if (chunk.hasFill) {
            if (chunk.stencilFill)
                StencilScissor(chunk.fillBox[0], chunk.fillBox[1], chunk.fillBox[2], chunk.fillBox[3]).clearStencil();
            const BoundClientPoints bound(pointsOf(chunk));
            glColor3fv(colors_.outline);
            drawContours(chunk, GL_LINE_STRIP);
            glColor3fv(colors_.fill);
            fill(chunk);
        }
        // Set again because a chunk holding lines alone skips the block above.
        glColor3fv(colors_.fill);
        if (!chunk.lines.empty()) {
            const BoundClientPoints bound(chunk.lines.data());
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(chunk.lines.size() / 2));
            paceSubmission(static_cast<int>(chunk.lines.size() / 2));
        }
    }
}

void TextOutlineArrays::drawSelected(float greyLevel, const DrawingRect* shown, bool bars) const
{
    glLineWidth(1.0f);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(mmObject::selectionStipple);
    glColor3f(greyLevel, greyLevel, greyLevel);
    if (bars) {
        drawBars();
    } else {
        for (const Chunk& chunk : shape().chunks) {
            // Lines have no part in the selected look, so a chunk without points is passed over.
            if (!chunk.hasFill || !chunk.meets(shown))
                continue;
            if (chunk.stencilFill)
                StencilScissor(chunk.fillBox[0], chunk.fillBox[1], chunk.fillBox[2], chunk.fillBox[3]).clearStencil();
            const BoundClientPoints bound(pointsOf(chunk));
            // The look is the one compiled: its grey, not the caller's.
            glColor3f(colors_.grey, colors_.grey, colors_.grey);
            fill(chunk);
        }
    }
    glDisable(GL_POLYGON_STIPPLE);
}
