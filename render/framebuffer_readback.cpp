#include "framebuffer_readback.h"

#include "offscreen_framebuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

QImage readFramebufferImage(unsigned int fbo, int width, int height)
{
    if (width < 1 || height < 1)
        return {};
    glFlush();
    glFinish();
    // Always through an RGB copy: it resolves samples and reads as opaque
    // whatever alpha the source holds.
    OffscreenFramebuffer copy;
    if (!copy.create(width, height, false)) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return {};
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    QImage image = copy.read();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return image;
}
