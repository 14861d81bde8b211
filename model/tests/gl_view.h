#pragma once

#include "headless_gl.h"
#include "view_context.h"

#include <GL/gl.h>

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
