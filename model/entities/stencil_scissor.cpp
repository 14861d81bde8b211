/*
 * Projects the corners of a local rectangle through the current GL matrices and viewport and turns
 * their bounds into a scissor box held for the object's lifetime. The constructor keeps the
 * earlier scissor box for the destructor, the outer limit for clearStencil, and the box it puts in
 * force. If nothing can be drawn it returns with empty_ still true, and the other two then leave
 * GL alone.
 */
#include "stencil_scissor.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Window x, y of a local point under the combined matrix; false behind the eye.
bool project(const double m[16], const GLint vp[4], double x, double y, double& wx, double& wy)
{
    // The point has z = 0 and w = 1, so the third column of the column-major matrix drops out.
    const double cx = m[0] * x + m[4] * y + m[12];
    const double cy = m[1] * x + m[5] * y + m[13];
    const double cw = m[3] * x + m[7] * y + m[15];
    // Negated so that a NaN w is rejected along with zero and negative ones.
    if (!(cw > 0.0))
        return false;
    // Maps -1..1 onto the viewport: with vp[0] = 0 and vp[2] = 800, cx / cw = 0.5 gives 600.
    wx = vp[0] + (cx / cw + 1.0) * 0.5 * vp[2];
    wy = vp[1] + (cy / cw + 1.0) * 0.5 * vp[3];
    return true;
}

// Column-major a * b, so b acts on a point first. out must be a separate array, as both inputs are
// still read while it is written.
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

StencilScissor::StencilScissor(double minX, double minY, double maxX, double maxY)
{
    double modelView[16];
    double projection[16];
    double m[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, vp);
    multiply(projection, modelView, m);

    int x0 = vp[0];
    int y0 = vp[1];
    int x1 = vp[0] + vp[2];
    int y1 = vp[1] + vp[3];
    const double corners[4][2] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    double lowX = 0.0;
    double lowY = 0.0;
    double highX = 0.0;
    double highY = 0.0;
    bool inFront = true;
    for (int i = 0; i < 4 && inFront; ++i) {
        double wx = 0.0;
        double wy = 0.0;
        inFront = project(m, vp, corners[i][0], corners[i][1], wx, wy);
        lowX = i == 0 ? wx : std::min(lowX, wx);
        lowY = i == 0 ? wy : std::min(lowY, wy);
        highX = i == 0 ? wx : std::max(highX, wx);
        highY = i == 0 ? wy : std::max(highY, wy);
    }
    // One failed corner makes the gathered bounds incomplete, so x0 to y1 then keep the viewport's
    // edges.
    if (inFront) {
        // Clamped in double first: a far-off rectangle must not overflow an
        // int. NaN corners compare false and leave the viewport's edges.
        x0 = static_cast<int>(std::max<double>(x0, std::floor(lowX) - 1.0));
        y0 = static_cast<int>(std::max<double>(y0, std::floor(lowY) - 1.0));
        x1 = static_cast<int>(std::min<double>(x1, std::ceil(highX) + 1.0));
        y1 = static_cast<int>(std::min<double>(y1, std::ceil(highY) + 1.0));
    }

    // Kept as edges, not sizes, so that intersecting is a max of the lows and a min of the highs.
    limit_[0] = vp[0];
    limit_[1] = vp[1];
    limit_[2] = vp[0] + vp[2];
    limit_[3] = vp[1] + vp[3];
    wasEnabled_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (wasEnabled_) {
        glGetIntegerv(GL_SCISSOR_BOX, previous_);
        limit_[0] = std::max(limit_[0], previous_[0]);
        limit_[1] = std::max(limit_[1], previous_[1]);
        limit_[2] = std::min(limit_[2], previous_[0] + previous_[2]);
        limit_[3] = std::min(limit_[3], previous_[1] + previous_[3]);
    }
    box_[0] = std::max(x0, limit_[0]);
    box_[1] = std::max(y0, limit_[1]);
    box_[2] = std::min(x1, limit_[2]);
    box_[3] = std::min(y1, limit_[3]);
    if (box_[2] <= box_[0] || box_[3] <= box_[1])
        return; // nothing of the rectangle can reach a pixel

    empty_ = false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(box_[0], box_[1], box_[2] - box_[0], box_[3] - box_[1]);
}

// Nested scopes must end in reverse order, since each puts back the state it found.
StencilScissor::~StencilScissor()
{
    if (empty_)
        return;
    if (wasEnabled_)
        glScissor(previous_[0], previous_[1], previous_[2], previous_[3]);
    else
        glDisable(GL_SCISSOR_TEST);
}

void StencilScissor::clearStencil() const
{
    if (empty_)
        return;
    // Some rasterisers let multisampled fragments through one pixel beyond
    // the scissor box: a pixel more of cleared stencil stops them there.
    const int x0 = std::max(box_[0] - 1, limit_[0]);
    const int y0 = std::max(box_[1] - 1, limit_[1]);
    const int x1 = std::min(box_[2] + 1, limit_[2]);
    const int y1 = std::min(box_[3] + 1, limit_[3]);
    // glClear obeys the scissor box, so the wider box is in force for the clear alone.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearStencil(0);
    // The stencil write mask applies here too: bits masked off keep their values.
    glClear(GL_STENCIL_BUFFER_BIT);
    glScissor(box_[0], box_[1], box_[2] - box_[0], box_[3] - box_[1]);
}
