#pragma once

#include "point.h"

// The plane length of the segment a-b that lies inside the boundary ring
// (the closing edge included). Crossings are taken in order along the
// segment.
double lengthInside(const mmPoint& a, const mmPoint& b, const mmPointList& boundary);
