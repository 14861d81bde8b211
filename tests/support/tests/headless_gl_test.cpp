// Checks on a small context that a stencil is present, a cleared colour reads back and a display
// list can be made.
#define GL_GLEXT_PROTOTYPES 1
#include "headless_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

TEST(HeadlessGLContext, ClearsAndReadsBackWithStencil)
{
    HeadlessGLContext gl(64, 32);
    if (!gl.valid())
        GTEST_SKIP() << gl.error();
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(stencilBits, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Opaque red: pixel() packs red into the highest byte and alpha into the lowest.
    EXPECT_EQ(gl.pixel(10, 10), 0xFF0000FFu);
    // A display list needs the compatibility profile.
    const GLuint list = glGenLists(1);
    EXPECT_NE(list, 0u);
    glDeleteLists(list, 1);
}
