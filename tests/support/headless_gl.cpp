// Builds an off-screen OpenGL context with two framebuffers: a multisampled one to draw into and a
// single-sampled one that readPixels resolves into before reading. The constructor runs init,
// which records the reason in m_error when a step fails. Each read-back is kept in m_lastPixels,
// which pixel and savePPM take their colours from. The macro has to come before the GL headers, or
// glext.h does not declare the framebuffer functions.
#define GL_GLEXT_PROTOTYPES 1
#include "headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

HeadlessGLContext::HeadlessGLContext(int width, int height, int samples) : m_width(width), m_height(height)
{
    // init can stop halfway, so release frees whatever was made by then. The destructor runs
    // release again later, which is harmless because the context is null by that time.
    m_valid = init(samples);
    if (!m_valid)
        release();
}

HeadlessGLContext::~HeadlessGLContext() { release(); }

bool HeadlessGLContext::init(int samples)
{
    // An extension function, so its address is asked for at run time instead of being linked.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        m_error = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        m_error = "no surfaceless EGL display";
        return false;
    }
    // Stored at once, because release needs the display to destroy a context made further down.
    m_display = display;
    // eglCreateContext makes a context for the API bound at the time, and EGL starts out with
    // OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        m_error = "desktop OpenGL is not available through EGL";
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint numConfigs = 0;
    // The call can succeed and still match nothing, hence the test of the count as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &numConfigs) || numConfigs < 1) {
        // Surfaceless displays may offer configs without any surface type.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(display, anyAttribs, &config, 1, &numConfigs) || numConfigs < 1) {
            m_error = "no EGL config for desktop OpenGL";
            return false;
        }
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        m_error = "eglCreateContext failed";
        return false;
    }
    m_context = context;
    // With no surface there is no default framebuffer to draw on; the framebuffer objects made
    // below take its place.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        m_error = "eglMakeCurrent failed";
        return false;
    }

    glGenRenderbuffers(1, &m_msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, m_width, m_height);
    glGenRenderbuffers(1, &m_msDepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msDepthStencil);
    // Same sample count as the colour buffer, since a framebuffer whose attachments differ in
    // samples is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, m_width, m_height);
    glGenFramebuffers(1, &m_msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_msDepthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        m_error = "multisampled framebuffer is incomplete";
        return false;
    }

    glGenRenderbuffers(1, &m_resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColor);
    // One sample and no depth or stencil: only colour is resolved and read.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
    glGenFramebuffers(1, &m_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        m_error = "resolve framebuffer is incomplete";
        return false;
    }
    // The resolve framebuffer is still bound here; drawing has to start on the multisampled one.
    bindFramebuffer();
    return true;
}

void HeadlessGLContext::release()
{
    // GL names can only be deleted while their context is current. Without a context no GL object
    // was made, so there is nothing to delete.
    if (m_display && m_context) {
        eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       static_cast<EGLContext>(m_context));
        if (m_msFbo)
            glDeleteFramebuffers(1, &m_msFbo);
        if (m_resolveFbo)
            glDeleteFramebuffers(1, &m_resolveFbo);
        // Names still 0 after an early failure are ignored by glDeleteRenderbuffers.
        const GLuint buffers[] = {m_msColor, m_msDepthStencil, m_resolveColor};
        glDeleteRenderbuffers(3, buffers);
        // A context that is current is only marked for deletion, so it is let go first.
        eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(static_cast<EGLDisplay>(m_display), static_cast<EGLContext>(m_context));
    }
    // The display stays initialised: EGL displays are process-wide and other
    // contexts of this process may still use it.
    m_context = nullptr;
    m_msFbo = m_resolveFbo = m_msColor = m_msDepthStencil = m_resolveColor = 0;
}

void HeadlessGLContext::makeCurrent()
{
    eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(m_context));
}

void HeadlessGLContext::bindFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
    glViewport(0, 0, m_width, m_height);
}

std::vector<std::uint8_t> HeadlessGLContext::readPixels()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
    // Source and destination rectangles match because a multisampled resolve cannot scale.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
    m_lastPixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_lastPixels.data());
    // Puts the drawing target back, so a test can go on drawing after a read.
    bindFramebuffer();
    return m_lastPixels;
}

// Resolves and reads the entire image on each call, so use readPixels to look at many pixels. x
// and y must lie inside the image; they are not checked.
std::uint32_t HeadlessGLContext::pixel(int x, int y)
{
    readPixels();
    // In an image 64 wide, pixel (10, 10) starts at byte (10 * 64 + 10) * 4 = 2600.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return (std::uint32_t(m_lastPixels[i]) << 24) | (std::uint32_t(m_lastPixels[i + 1]) << 16) |
           (std::uint32_t(m_lastPixels[i + 2]) << 8) | std::uint32_t(m_lastPixels[i + 3]);
}

bool HeadlessGLContext::savePPM(const std::string& path)
{
    // An earlier read-back is written as it is, even if more has been drawn since; call readPixels
    // first to save the newest picture.
    if (m_lastPixels.empty())
        readPixels();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", m_width, m_height);
    // PPM stores the top row first while the read-back starts at the bottom, so the rows are
    // walked backwards.
    for (int y = m_height - 1; y >= 0; --y)
        for (int x = 0; x < m_width; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
            // Three of the four bytes are written, as PPM has no alpha.
            std::fwrite(&m_lastPixels[i], 1, 3, f);
        }
    // Buffered data may reach the disk only on closing, so a failed write can show up here.
    return std::fclose(f) == 0;
}
