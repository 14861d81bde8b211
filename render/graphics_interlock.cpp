/*
 * Hands every caller the same mutex, built on the first call.
 */
#include "graphics_interlock.h"

std::mutex& sceneGraphicsLock()
{
    static std::mutex lock;
    return lock;
}
