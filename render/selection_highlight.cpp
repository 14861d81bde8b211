#include "selection_highlight.h"

#include "background_rule.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "line_batch.h"
#include "submission_pacing.h"
#include "object.h"
#include "view_context.h"
#include "viewport.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

// Element (row, column) of a column-order GL matrix.
constexpr int at(int row, int column)
{
    return column * 4 + row;
}

// Screen x, y and w do not depend on a vertex's z, and w is 1: the vertex z
// can carry the depth without moving anything on screen.
bool depthLeavesScreenAlone(const float m[16])
{
    return m[at(0, 2)] == 0.0f && m[at(1, 2)] == 0.0f && m[at(3, 0)] == 0.0f && m[at(3, 1)] == 0.0f &&
           m[at(3, 2)] == 0.0f && m[at(3, 3)] == 1.0f;
}

} // namespace

SelectionHighlightBatch::SelectionHighlightBatch(const ViewContext& view, int depthsPerClear)
    : depthsPerClear_(std::clamp(depthsPerClear, 1, DepthsPerClear)), offX_(view.offX), offY_(view.offY)
{
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    GLint logicOp = GL_COPY;
    glGetIntegerv(GL_LOGIC_OP_MODE, &logicOp);
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_DEPTH_RANGE, range);
    // Blending, stencil and logic ops see every fragment, not only the last.
    if (depthBits < 24 || glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_BLEND) || glIsEnabled(GL_STENCIL_TEST) ||
        (glIsEnabled(GL_COLOR_LOGIC_OP) && logicOp != GL_COPY) || range[0] != 0.0f || range[1] != 1.0f)
        return;
    glGetFloatv(GL_PROJECTION_MATRIX, projection_);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView_);
    if (!depthLeavesScreenAlone(projection_) || !depthLeavesScreenAlone(modelView_))
        return;
    for (int column = 0; column < 4; ++column) {
        depthRow_[column] = 0.0;
        for (int k = 0; k < 4; ++k)
            depthRow_[column] += double(projection_[at(2, k)]) * double(modelView_[at(k, column)]);
    }
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    GLint func = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    GLfloat clear = 1.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clear);
    matrixMode_ = static_cast<unsigned>(mode);
    depthFunc_ = static_cast<unsigned>(func);
    depthMask_ = mask == GL_TRUE;
    depthClear_ = clear;

    // The selected look of a line (its own draw sets the same).
    selectedWidth_ = displaySettings().lineWeightDisplay ? 2.0f : 1.0f;
    if (view.greyLevel < 0.5f) {
        grey_[0] = 32.0f / 255.0f;
        grey_[1] = 41.0f / 255.0f;
        grey_[2] = 49.0f / 255.0f;
    } else {
        grey_[0] = grey_[1] = grey_[2] = view.greyLevel;
    }
    active_ = true;
}

bool SelectionHighlightBatch::takes(const mmObject& entity) const
{
    if (!active_ || !SolidLineBatch::accepts(entity))
        return false;
    // A line the near or far plane would cut is drawn by itself; the margin
    // keeps rounding from deciding.
    for (int i = 0; i < 2; ++i) {
        const mmPoint& v = entity.vertices[i];
        const double z = depthRow_[0] * static_cast<float>(v.x - offX_) + depthRow_[1] * static_cast<float>(v.y - offY_) +
                         depthRow_[2] * static_cast<float>(v.z) + depthRow_[3];
        if (!(std::abs(z) <= 0.5))
            return false;
    }
    return true;
}

void SelectionHighlightBatch::add(const mmObject& line, const float colour[3], float width)
{
    if (count_ / 2 == CapacityLines)
        flush();
    if (nextDepth_ == depthsPerClear_) {
        flush();
        clearPending_ = true;
        nextDepth_ = 0;
    }
    if (runs_.empty() || runs_.back().width != width)
        runs_.push_back({count_, width});
    // Odd steps of 1 / depthsPerClear from just below 1 down to just above
    // -1: exact in a float, and far apart in a 24-bit depth buffer.
    const float depth = static_cast<float>(depthsPerClear_ - 2 * nextDepth_ - 1) / static_cast<float>(depthsPerClear_);
    ++nextDepth_;
    float* p = arrays_.put(count_, CapacityLines * 2, line, offX_, offY_, colour);
    p[2] = depth;
    p[5] = depth;
    count_ += 2;
}

void SelectionHighlightBatch::flush()
{
    if (count_ == 0)
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    if (clearPending_) {
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(depthClear_);
        clearPending_ = false;
    }
    // The same x, y and w as the pass's matrices give; z becomes the depth.
    float projection[16];
    std::copy(projection_, projection_ + 16, projection);
    float modelView[16];
    std::copy(modelView_, modelView_ + 16, modelView);
    for (int column = 0; column < 4; ++column) {
        projection[at(2, column)] = column == 2 ? 1.0f : 0.0f;
        modelView[at(2, column)] = column == 2 ? 1.0f : 0.0f;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView);

    {
        const BoundLineArrays bound(arrays_);

        // The normal looks, each run in its width; every pixel keeps the
        // depth of the last line covering it.
        glDepthFunc(GL_ALWAYS);
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            const int first = runs_[r].first;
            const int end = r + 1 < runs_.size() ? runs_[r + 1].first : count_;
            glLineWidth(runs_[r].width);
            glDrawArrays(GL_LINES, first, end - first);
        }
        glDisableClientState(GL_COLOR_ARRAY);

        // The selected looks, where no later line's normal look lies.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glLineWidth(selectedWidth_);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(4, 0xAAAA);
        glColor3f(grey_[0], grey_[1], grey_[2]);
        glDrawArrays(GL_LINES, 0, count_);
        glDisable(GL_LINE_STIPPLE);
    }
    paceSubmission(2 * count_);

    glDisable(GL_DEPTH_TEST);
    glDepthFunc(depthFunc_);
    glDepthMask(depthMask_ ? GL_TRUE : GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection_);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView_);
    glMatrixMode(matrixMode_);
    count_ = 0;
    runs_.clear();
}

void drawHighlightedSelection(EntitySpace& space, const ViewContext& view, float grey, bool clip, int depthsPerClear)
{
    SelectionHighlightBatch lines(view, depthsPerClear);
    int lastRgb = -1;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    // A clipped line still leaves its colour and width in GL.
    bool lastClipped = false;
    float lastWidth = 1.0f;
    for (int32_t id : space.selection.ids()) {
        mmObject* found = FindEntity(space, id);
        if (!found)
            continue;
        mmObject* entity = &pickOutline(space, *found);
        const float width = std::max(static_cast<float>(entity->lineWeight), 1.0f);
        if (lines.takes(*entity)) {
            if (entity->color != lastRgb) {
                entityDrawColour(entity->color, grey, colour);
                lastRgb = entity->color;
            }
            lastWidth = width;
            lastClipped = clip && SolidLineBatch::outside(*entity, view);
            if (!lastClipped)
                lines.add(*entity, colour, width);
            continue;
        }
        lines.flush();
        lastClipped = false;
        applyEntityColour(entity->color, grey);
        glLineWidth(width);
        entity->draw(view, DrawModeNormal, GL_LINE_STRIP, clip);
        entity->draw(view, DrawModeSelected, GL_LINE_STRIP, clip);
        paceSubmission(2 * entity->vertices.count);
    }
    lines.flush();
    if (lastClipped) {
        glColor3f(colour[0], colour[1], colour[2]);
        glLineWidth(lastWidth);
    }
}
