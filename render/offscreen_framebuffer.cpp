/*
 * Builds a framebuffer from renderbuffers, reports the size limits of the current context and
 * copies the colour buffer into an image. create starts by calling release, so one object can be
 * made again at another size, and a failed create ends in release too. The GL names double as
 * state: zero means not made, which release and read both test.
 */
#include "offscreen_framebuffer.h"

#include <algorithm>

#include <GL/gl.h>
#include <GL/glext.h>

OffscreenFramebuffer::~OffscreenFramebuffer()
{
    release();
}

bool OffscreenFramebuffer::sizeSupported(int width, int height)
{
    GLint renderbufferMax = 0;
    GLint viewportMax[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferMax);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportMax);
    // A renderbuffer and the viewport have separate limits, and both must hold: with 16384 and
    // 8192 x 8192, a width of 10000 is refused.
    return width >= 1 && height >= 1 && width <= renderbufferMax && height <= renderbufferMax &&
           width <= viewportMax[0] && height <= viewportMax[1];
}

int OffscreenFramebuffer::largestSide()
{
    GLint renderbufferMax = 0;
    GLint viewportMax[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferMax);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportMax);
    return std::min({renderbufferMax, viewportMax[0], viewportMax[1]});
}

bool OffscreenFramebuffer::create(int width, int height, bool depthStencil)
{
    release();
    if (!sizeSupported(width, height))
        return false;
    // Errors left by earlier GL calls are drained first, or the check at the end would blame them
    // on this framebuffer.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (depthStencil) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        // The one packed renderbuffer serves both attachments.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // An out-of-memory storage shows as an error or an incomplete framebuffer.
    const bool ok =
        glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void OffscreenFramebuffer::release()
{
    if (framebuffer_) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Unbinds only when this framebuffer is the bound one, so a release leaves another
        // framebuffer's binding alone.
        if (static_cast<unsigned int>(bound) == framebuffer_)
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colour_)
        glDeleteRenderbuffers(1, &colour_);
    if (depthStencil_)
        glDeleteRenderbuffers(1, &depthStencil_);
    // Zeroed names make a second release, such as the destructor's after a failed create, do
    // nothing.
    framebuffer_ = colour_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

QImage OffscreenFramebuffer::read()
{
    if (!framebuffer_)
        return {};
    // Blue-green-red-alpha words are what the driver reads fastest; the
    // colour buffer has no alpha, so every pixel reads as opaque.
    QImage image(width_, height_, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // A 32-bit row is width x 4 bytes, so alignment 4 and row length 0 match the image's rows
    // without gaps; a row length left by other code would misplace them.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    image.mirror(); // GL rows run bottom-up
    return image;
}
