/*
 * Unbinds the array buffer and saves the client state, then restores them in reverse order;
 * BoundClientPoints sets its pointer after its scope member is built, and the caller's array must
 * outlive the drawing.
 */
#include "client_points.h"

#include <GL/gl.h>
#include <GL/glext.h>

ClientArrayScope::ClientArrayScope()
{
    GLint binding = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &binding);
    arrayBuffer_ = binding;
    if (arrayBuffer_ != 0)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
}

ClientArrayScope::~ClientArrayScope()
{
    glPopClientAttrib();
    if (arrayBuffer_ != 0)
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
}

BoundClientPoints::BoundClientPoints(const float* xy)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy);
}
