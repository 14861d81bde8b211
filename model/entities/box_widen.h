#pragma once

#include <algorithm>
#include <type_traits>

// Grows the box {minX, minY, maxX, maxY} to hold (x, y); a box's first
// point sets it, since what it held before is no box yet.
template <typename T>
void widenBox(T* box, std::type_identity_t<T> x, std::type_identity_t<T> y, bool first)
{
    if (first) {
        box[0] = box[2] = x;
        box[1] = box[3] = y;
        return;
    }
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
}
