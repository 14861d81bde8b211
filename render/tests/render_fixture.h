#pragma once

#include "command_output.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "hatch.h"
#include "headless_gl.h"
#include "line.h"
#include "opengl_view.h"
#include "render_flags.h"
#include "render_state.h"
#include "shown_line.h"
#include "view_host.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The headless context's framebuffer stands for the window.
class TestHost : public ViewHost {
public:
    unsigned int framebuffer = 0;
    int repaints = 0;
    unsigned int defaultFramebufferObject() const override { return framebuffer; }
    void requestRepaint() override { ++repaints; }
};

// Collects what the scene pass prints on the command line.
class RecordingOutput : public CommandOutput {
public:
    std::vector<std::wstring> lines;
    void echoMessage(const std::wstring& text) override { lines.push_back(text); }
};

// One read-back of the framebuffer; y counts from the top like screen pixels.
class Picture {
public:
    explicit Picture(HeadlessGLContext& gl) : width_(gl.width()), height_(gl.height()), pixels_(gl.readPixels()) {}

    // Red, green and blue of a screen pixel packed as 0xRRGGBB.
    std::uint32_t rgb(int x, int y) const
    {
        const std::uint8_t* p = at(x, y);
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
    }
    const std::vector<std::uint8_t>& raw() const { return pixels_; }

private:
    const std::uint8_t* at(int x, int y) const
    {
        const int row = height_ - 1 - y;
        return &pixels_[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)) * 4];
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t DarkBackground = 0x202931;

// A model view of the whole headless framebuffer, ready to draw: drawing
// set, resized, activated, grid and line weights off, white background.
class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(int width = 256, int height = 256) : gl_(width, height) {}

    void SetUp() override
    {
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.bindFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host_.framebuffer = static_cast<unsigned int>(bound);
        renderState() = RenderState{};
        renderState().viewsActivated = true;
        renderState().backgroundGrey = 1.0f;
        displaySettings() = DisplaySettings{};
        displaySettings().lineWeightDisplay = false;
        renderFlags() = RenderFlags{};
        hatchRenderStopped() = false;
        setCommandOutput(&output_);
        drawing_.reset();
        prepare(view_);
    }

    void TearDown() override { setCommandOutput(nullptr); }

    void prepare(COpenGLView& view)
    {
        view.host = &host_;
        view.drawing = &drawing_;
        view.greyLevel = 1.0f;
        view.glReady = true;
        view.OnSize(gl_.width(), gl_.height());
    }

    // Clears and draws the scene straight into the framebuffer.
    void renderDirect(COpenGLView& view)
    {
        view.bindHostFramebuffer();
        view.clearBackground();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        view.renderScene();
        glPopMatrix();
    }

    // A shown line in a packed RGB colour (red in the low byte).
    EntityHandle<mmLine> addLine(EntitySpace& space, double x0, double y0, double x1, double y1, int rgb,
                                 int weight = 1)
    {
        return addShownLine(space, x0, y0, x1, y1, rgb, weight);
    }

    HeadlessGLContext gl_;
    TestHost host_;
    RecordingOutput output_;
    DrawingData drawing_;
    COpenGLView view_;
};

inline constexpr int rgbOf(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
