/*
 * Keeps a per-thread vertex count that triggers glFlush and then restarts at zero.
 */
#include "submission_pacing.h"

#include <GL/gl.h>

namespace {

thread_local int g_queued = 0;

} // namespace

void paceSubmission(int vertices)
{
    g_queued += vertices;
    if (g_queued < VerticesPerFlush)
        return;
    glFlush();
    g_queued = 0;
}
