#include "viewport_clip.h"

#include "viewport.h"

#include <GL/gl.h>

namespace {

// Every corner on the extents' corners: the scissor box alone clips it.
bool rectangular(const mmViewport& viewport)
{
    const DrawingRect& e = viewport.extent;
    if (viewport.vertices.count != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const mmPoint& p = viewport.vertices[i];
        if ((p.x != e.minX && p.x != e.maxX) || (p.y != e.minY && p.y != e.maxY))
            return false;
    }
    return true;
}

} // namespace

bool beginBoundaryClip(const mmViewport& viewport, const ViewTransform& paper)
{
    if (viewport.vertices.count < 3 || rectangular(viewport))
        return false;
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (bits < 1)
        return false;
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(1);
    // A fan from the first corner inverts every pixel once per triangle that
    // covers it: the pixels covered an odd number of times lie inside, also
    // for a frame that is not convex.
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(paper.modelView);
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < viewport.vertices.count; ++i)
        glVertex2d(viewport.vertices[i].x, viewport.vertices[i].y);
    glEnd();
    glPopMatrix();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    return true;
}

void endBoundaryClip()
{
    glDisable(GL_STENCIL_TEST);
}
