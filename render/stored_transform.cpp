/*
 * Snapshots a view's matrices and viewport by value, so later changes to GL's state leave the
 * stored ones as they were.
 */
#include "stored_transform.h"

#include <GL/gl.h>

#include <cstring>

void storeTransform(ViewTransform& transform, const double modelView[16])
{
    std::memcpy(transform.modelView, modelView, sizeof transform.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, transform.projection);
    glGetIntegerv(GL_VIEWPORT, transform.viewport);
}
