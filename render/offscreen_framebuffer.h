#pragma once

#include <QImage>

// GL. A single-sample framebuffer object of its own on the current context:
// an RGB8 colour buffer and, when asked, a depth-stencil buffer. Deleted
// with the object (the context that made it must be current then).
class OffscreenFramebuffer {
public:
    OffscreenFramebuffer() = default;
    ~OffscreenFramebuffer();
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

    // Makes and binds it. False, with nothing left made, when the size is
    // above the context's limits or the framebuffer is incomplete.
    bool create(int width, int height, bool depthStencil);
    void release();

    unsigned int framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The whole colour buffer, top row first; null without memory.
    QImage read();

    // Whether the context can make a framebuffer of that size.
    static bool sizeSupported(int width, int height);
    // The longest side any framebuffer of this context may have.
    static int largestSide();

private:
    unsigned int framebuffer_ = 0;
    unsigned int colour_ = 0;
    unsigned int depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};
