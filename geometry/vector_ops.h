#pragma once

#include "point.h"

// The vector products the geometry files share, in one place so that every
// caller rounds alike.
inline double dot(const Vector3D& a, const Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector3D toVector(const mmPoint& p) { return {p.x, p.y, p.z}; }
