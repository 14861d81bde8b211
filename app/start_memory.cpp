#include "start_memory.h"

#include <QTimer>

#include <malloc.h>

void returnFreedStartMemoryOnceSettled()
{
    // Some of the renderer's memory is freed only after the last frame of
    // the work that used it. The allocator hands back just the free top of
    // its heap by itself; what the start freed below blocks still in use
    // would stay resident.
    QTimer::singleShot(1000, [] { malloc_trim(0); });
}
