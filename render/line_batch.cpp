/*
 * Collects plain solid lines into vertex and colour arrays and draws them with one call per batch.
 * A caller tests an entity with accepts and outside, then adds it; add flushes by itself on a
 * width change or a full batch. The last lines are drawn only by a further flush, so one has to
 * follow the final add.
 */
#include "line_batch.h"

#include "line.h"
#include "linetype_table.h"
#include "object.h"
#include "submission_pacing.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <typeinfo>


float* LineVertexArrays::put(int at, int capacity, const mmObject& line, double offX, double offY,
                             const float colour[3])
{
    // Storage at least doubles when it grows, up to capacity vertices of three floats. The caller
    // must keep at + 2 within capacity, or the cap would leave too little room.
    const std::size_t needed = static_cast<std::size_t>(at + 2) * 3;
    if (positions.size() < needed) {
        const std::size_t size = std::min(std::max(needed, positions.size() * 2), std::size_t(capacity) * 3);
        positions.resize(size);
        colours.resize(size);
    }
    float* const first = positions.data() + static_cast<std::size_t>(at) * 3;
    float* p = first;
    float* c = colours.data() + static_cast<std::size_t>(at) * 3;
    for (int i = 0; i < 2; ++i) {
        const mmPoint& v = line.vertices[i];
        p[0] = static_cast<float>(v.x - offX);
        p[1] = static_cast<float>(v.y - offY);
        p[2] = static_cast<float>(v.z);
        c[0] = colour[0];
        c[1] = colour[1];
        c[2] = colour[2];
        p += 3;
        c += 3;
    }
    return first;
}

BoundLineArrays::BoundLineArrays(const LineVertexArrays& arrays)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, arrays.positions.data());
    glColorPointer(3, GL_FLOAT, 0, arrays.colours.data());
}

bool SolidLineBatch::accepts(const mmObject& entity)
{
    // The typeid test turns away classes derived from mmLine, which may draw differently.
    if (entity.typeCode != EntityTypeLine || entity.vertices.count != 2 || typeid(entity) != typeid(mmLine))
        return false;
    const LineType* type = lineTypeAt(entity.lineType);
    return !type || type->patternLength == 0.0;
}

bool SolidLineBatch::outside(const mmObject& entity, const ViewContext& view)
{
    const DrawingRect& rect = view.viewRect;
    const DrawingRect e = entity.getExtent(view.offX - view.refX, view.offY - view.refY);
    return e.minX > rect.maxX || rect.minX > e.maxX || e.minY > rect.maxY || rect.minY > e.maxY;
}

void SolidLineBatch::add(const mmObject& line, const ViewContext& view, const float colour[3], float width)
{
    // Line width holds for a whole draw call, so lines waiting at the old width go out before it
    // changes.
    if (width != width_) {
        flush();
        glLineWidth(width);
        width_ = width;
    } else if (count_ + 2 > Capacity) {
        flush();
    }
    arrays_.put(count_, Capacity, line, view.offX, view.offY, colour);
    last_[0] = colour[0];
    last_[1] = colour[1];
    last_[2] = colour[2];
    count_ += 2;
}

void SolidLineBatch::flush()
{
    if (count_ == 0)
        return;
    {
        const BoundLineArrays bound(arrays_);
        glDrawArrays(GL_LINES, 0, count_);
    }
    paceSubmission(count_);
    // Drawing with a colour array leaves GL's current colour undefined, so the last line's colour
    // is set again for whatever draws next.
    glColor3f(last_[0], last_[1], last_[2]);
    count_ = 0;
}
