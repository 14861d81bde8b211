#pragma once

#include "headless_gl.h"
#include "plan_view.h"
#include "view_context.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Loads a view's matrices into the current context and clears to black.
inline void beginFrame(HeadlessGLContext& gl, const ViewContext& view)
{
    gl.bindFramebuffer();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(view.transform.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view.transform.modelView);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glLineWidth(1.0f);
}

// beginFrame with the stencil cleared to 0 as well.
inline void beginStencilFrame(HeadlessGLContext& gl, const ViewContext& view)
{
    beginFrame(gl, view);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// Paints red every pixel whose stencil value is not 0, over a black frame.
inline void paintNonZeroStencil()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor3f(1.0f, 0.0f, 0.0f);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glDisable(GL_STENCIL_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// One read-back of the framebuffer; y counts from the top like screen pixels.
class Frame {
public:
    explicit Frame(HeadlessGLContext& gl) : width_(gl.width()), height_(gl.height()), pixels_(gl.readPixels()) {}

    // Red, green and blue of a screen pixel.
    std::uint8_t r(int x, int y) const { return at(x, y)[0]; }
    std::uint8_t g(int x, int y) const { return at(x, y)[1]; }
    std::uint8_t b(int x, int y) const { return at(x, y)[2]; }
    bool lit(int x, int y, int threshold = 32) const
    {
        const std::uint8_t* p = at(x, y);
        return p[0] > threshold || p[1] > threshold || p[2] > threshold;
    }
    int litCount(int threshold = 32) const
    {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                n += lit(x, y, threshold) ? 1 : 0;
        return n;
    }

private:
    const std::uint8_t* at(int x, int y) const
    {
        const int row = height_ - 1 - y;
        return &pixels_[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// Any pixel of the 3 x 3 block around (x, y) lit: a line on a pixel border
// may fall on either side.
inline bool litNear(const Frame& frame, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (frame.lit(x + dx, y + dy))
                return true;
    return false;
}

// Lit pixels within the screen rectangle, both corners included.
inline int litIn(const Frame& frame, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += frame.lit(x, y) ? 1 : 0;
    return n;
}

// Lit pixels of a screen row between x0 and x1, both included.
inline int litOnRow(const Frame& frame, int row, int x0 = 0, int x1 = 255)
{
    return litIn(frame, x0, row, x1, row);
}

// Ends the calling SetUp or test with a skip when no headless context can be
// had; makes the context current otherwise.
#define SKIP_WITHOUT_GL(gl)                                                                                            \
    do {                                                                                                               \
        if (!(gl).valid())                                                                                             \
            GTEST_SKIP() << "no headless GL: " << (gl).error();                                                        \
        (gl).makeCurrent();                                                                                            \
    } while (false)

// A headless context named gl for the rest of the test, which is skipped
// without one.
#define REQUIRE_GL(gl)                                                                                                 \
    HeadlessGLContext gl;                                                                                              \
    if (!gl.valid())                                                                                                   \
    GTEST_SKIP() << gl.error()

// Drawing tests with the headless context current and a 256 x 256 plan view,
// on top of a fixture that sets up what the drawing needs (linetypes ...).
template <class Base>
class GLDrawOn : public Base {
protected:
    void SetUp() override { SKIP_WITHOUT_GL(gl_); }

    HeadlessGLContext gl_;
    ViewContext view_ = planView();
};

using GLDrawTest = GLDrawOn<::testing::Test>;
