#include "viewport_clip.h"

#include "object.h"
#include "spline.h"

#include <GL/gl.h>

void maskOutsideClipBoundary(mmObject& boundary, const ViewContext& sheet, const DrawingRect& frame, float grey)
{
    // A spline's draw releases buffers first, which GL refuses inside a
    // primitive.
    mmSpline::deletePendingBuffers();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT); // within the scissor box only
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    glBegin(GL_TRIANGLE_FAN);
    boundary.draw(sheet, DrawModeNormal, PrimitiveOpen, false);
    glEnd();

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor3f(grey, grey, grey);
    // Wider than the frame: the scissor box is rounded to whole pixels.
    const double mx = frame.maxX - frame.minX;
    const double my = frame.maxY - frame.minY;
    glBegin(GL_QUADS);
    glVertex2d(frame.minX - mx, frame.minY - my);
    glVertex2d(frame.maxX + mx, frame.minY - my);
    glVertex2d(frame.maxX + mx, frame.maxY + my);
    glVertex2d(frame.minX - mx, frame.maxY + my);
    glEnd();
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
}
