#pragma once

#include "fake_view_services.h"

#include "headless_gl.h"
#include "line.h"
#include "screen_conversion.h"
#include "shown_line.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// One read-back of the framebuffer; y counts from the top like the view's
// cursor pixels.
class Frame {
public:
    Frame() = default;
    explicit Frame(HeadlessGLContext& gl) : width_(gl.width()), height_(gl.height()), pixels_(gl.readPixels()) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // 0xRRGGBB; black outside the picture.
    std::uint32_t rgb(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return 0;
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
    }
    // Pixels of the rectangle [x0, x1] x [y0, y1] for which the test holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(std::uint32_t)>& test) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += test(rgb(x, y)) ? 1 : 0;
        return n;
    }
    bool any(int x0, int y0, int x1, int y1, const std::function<bool(std::uint32_t)>& test) const
    {
        return count(x0, y0, x1, y1, test) > 0;
    }
    bool operator==(const Frame& other) const { return pixels_ == other.pixels_; }
    // Pixels that differ from the other frame (RGB only).
    int differences(const Frame& other) const
    {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                n += rgb(x, y) != other.rgb(x, y) ? 1 : 0;
        return n;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

inline int channel(std::uint32_t rgb, int shift)
{
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// Within tolerance of a colour given as 0..1 components.
inline std::function<bool(std::uint32_t)> near(float r, float g, float b, int tolerance = 3)
{
    return [=](std::uint32_t c) {
        return std::abs(channel(c, 16) - static_cast<int>(r * 255.0f + 0.5f)) <= tolerance &&
               std::abs(channel(c, 8) - static_cast<int>(g * 255.0f + 0.5f)) <= tolerance &&
               std::abs(channel(c, 0) - static_cast<int>(b * 255.0f + 0.5f)) <= tolerance;
    };
}

inline std::function<bool(std::uint32_t)> exactly(std::uint32_t colour)
{
    return [=](std::uint32_t c) { return c == colour; };
}

inline bool isDark(std::uint32_t c)
{
    return channel(c, 16) < 64 && channel(c, 8) < 64 && channel(c, 0) < 64;
}

inline bool isLight(std::uint32_t c)
{
    return channel(c, 16) > 200 && channel(c, 8) > 200 && channel(c, 0) > 200;
}

constexpr std::uint32_t WhitePixel = 0xFFFFFF;
constexpr std::uint32_t DarkPixel = 0x202931;
constexpr std::uint32_t OrangePixel = 0xFF8000;

// A model view of the whole 256 x 256 headless framebuffer painted through
// its real paint entry, with the scene in the texture cache (or without it),
// zoom 1 and drawing (0, 0) at the window centre.
class OverlayTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.bindFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host_.framebuffer = static_cast<unsigned int>(bound);
        renderState().viewsActivated = true;
        renderState().backgroundGrey = 1.0f;
        makeCursorTextures();
        view_.glReady = true;
        view_.makeWorkspaceGLObjects(); // the pick box; the cache mode of the context
        view_.textureCaching = true;
        view_.setBackgroundLevel(1.0f);
        view_.OnSize(gl_.width(), gl_.height());
        view_.updateTransforms();
    }

    void TearDown() override
    {
        if (gl_.valid())
            view_.releaseGL();
        ViewTest::TearDown();
    }

    void setDark(bool dark)
    {
        renderState().backgroundGrey = dark ? 0.0f : 1.0f;
        view_.setBackgroundLevel(dark ? 0.0f : 1.0f);
        makeCursorTextures(dark);
        view_.sceneDirty = true;
    }

    void setZoom(float zoom)
    {
        view_.viewports().viewportZoom[0] = zoom;
        view_.updateTransforms();
        view_.sceneDirty = true;
    }

    void setCaching(bool on)
    {
        view_.textureCaching = on;
        view_.OnSize(gl_.width(), gl_.height());
        view_.sceneDirty = true;
    }

    // Window pixel of a point in view coordinates (drawing less the offset).
    void pixelOf(double x, double y, int& px, int& py)
    {
        worldToScreen(x, y, px, py, view_.modelTransform);
    }

    // The mouse at the window pixel of a view point, as the widget reports it.
    void moveTo(double x, double y)
    {
        int px = 0, py = 0;
        pixelOf(x, y, px, py);
        view_.onMouseMove(px, py);
    }

    Frame paint()
    {
        view_.OnDraw();
        return Frame(gl_);
    }

    EntityHandle<mmLine> addLine(double x0, double y0, double x1, double y1, int rgb = 0)
    {
        auto line = makeShownLine(x0, y0, x1, y1, rgb);
        line->colorSetting = 7;
        line->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, line);
        return line;
    }

    // Stand-ins for the main frame's cursor pictures, dark on white (inverted
    // for the dark background): a crosshair pixel, a 7 x 7 pick box in 16 x 16,
    // and a filled 32 x 32 square for the hand and the magnifier.
    void makeCursorTextures(bool dark = false)
    {
        AppState& state = appState();
        if (state.crosshairTexture == 0) {
            GLuint names[4];
            glGenTextures(4, names);
            state.crosshairTexture = names[0];
            state.pickBoxTexture = names[1];
            state.panCursorTexture = names[2];
            state.zoomCursorTexture = names[3];
        }
        const unsigned char ink = dark ? 255 : 0;
        const unsigned char paper = dark ? 0 : 255;
        const auto load = [&](GLuint name, int size, const std::function<bool(int, int)>& inked) {
            std::vector<unsigned char> rgb(static_cast<std::size_t>(size * size * 3));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    for (int c = 0; c < 3; ++c)
                        rgb[static_cast<std::size_t>((y * size + x) * 3 + c)] = inked(x, y) ? ink : paper;
            glBindTexture(GL_TEXTURE_2D, name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        };
        load(state.crosshairTexture, 1, [](int, int) { return true; });
        load(state.pickBoxTexture, 16, [](int x, int y) {
            return (x >= 4 && x <= 10 && (y == 4 || y == 10)) || (y >= 4 && y <= 10 && (x == 4 || x == 10));
        });
        load(state.panCursorTexture, 32, [](int x, int y) { return x >= 8 && x < 24 && y >= 8 && y < 24; });
        load(state.zoomCursorTexture, 32, [](int x, int y) { return x >= 8 && x < 24 && y >= 8 && y < 24; });
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    HeadlessGLContext gl_{256, 256};
};
