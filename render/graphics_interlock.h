#pragma once

#include <mutex>

// Keeps a module thread's graphics flush (moving its pending graphics into
// the drawing) and the model-space entity pass of a scene from ever running
// at once: each holds this lock for the whole of its section.
std::mutex& sceneGraphicsLock();
