#pragma once

#include "point.h"

class mmHatch;

// Where a hatch's boundary stays open: the end a loop's chain stopped at and
// the nearest end it should have reached (the loop's start when it ran
// through all its edges).
struct BoundaryGap {
    bool open = false;
    mmPoint from;
    mmPoint to;
};

// The first edge loop of the hatch whose edges do not run end to end (either
// way round, ends within 0.01) back to where they started. A full circle,
// arc or ellipse closes a loop by itself.
BoundaryGap firstOpenLoop(const mmHatch& hatch);
