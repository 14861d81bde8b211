#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An OpenGL 2.1 compatibility context on Mesa's surfaceless EGL platform,
// drawing into its own multisampled framebuffer with 8 stencil bits.
// Tests call GTEST_SKIP() when valid() is false.
class HeadlessGLContext {
public:
    explicit HeadlessGLContext(int width = 256, int height = 256, int samples = 4);
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool valid() const { return m_valid; }
    const std::string& error() const { return m_error; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void makeCurrent();
    // Binds the multisampled framebuffer and sets the viewport to the whole of it.
    void bindFramebuffer();
    // Resolves the multisampled image and reads it back as RGBA rows, bottom row first.
    std::vector<std::uint8_t> readPixels();
    // RGBA of one pixel, y counted from the bottom; reads after a resolve.
    std::uint32_t pixel(int x, int y);
    // Writes the last read-back as a PNG-free binary PPM (for looking at failures).
    bool savePPM(const std::string& path);

private:
    bool init(int samples);
    void release();

    int m_width;
    int m_height;
    bool m_valid = false;
    std::string m_error;
    void* m_display = nullptr;
    void* m_context = nullptr;
    unsigned m_msFbo = 0;
    unsigned m_msColor = 0;
    unsigned m_msDepthStencil = 0;
    unsigned m_resolveFbo = 0;
    unsigned m_resolveColor = 0;
    std::vector<std::uint8_t> m_lastPixels;
};
