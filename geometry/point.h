#pragma once

#include "export.h"
#include "point_vector.h"

#include <cstddef>
#include <vector>

// A drawing point. The layout (three doubles, then two flag bytes) is shared
// with extension modules, so fields must not be reordered.
class TARVEX_EXPORT mmPoint {
public:
    double x;
    double y;
    double z;
    bool selected; // on a grip: picked for grip editing
    bool hover;    // on a grip: under the cursor

    mmPoint();
    mmPoint(double x, double y, double z);
    ~mmPoint();
    mmPoint(const mmPoint& other) = default;

    mmPoint& operator=(const mmPoint& other);
    // Equal when x and y each differ by less than 0.001; z and flags are ignored.
    bool operator==(const mmPoint& other) const;
    mmPoint& operator+=(const mmPoint& other);
    mmPoint& operator-=(const mmPoint& other);
    mmPoint operator*(double k) const;
    mmPoint operator/(double k) const;
};

// Difference of two points; keeps the flags of the left operand.
mmPoint operator-(const mmPoint& a, const mmPoint& b);

class Vector3D {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3D() = default;
    Vector3D(double x, double y, double z) : x(x), y(y), z(z) {}
    Vector3D(const Vector3D&) = default;
    virtual ~Vector3D() = default;

    Vector3D set(double nx, double ny, double nz);
    Vector3D operator+(const Vector3D& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3D operator-(const Vector3D& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3D operator*(double k) const { return {k * x, k * y, k * z}; }
    Vector3D operator/(double k) const { return {x / k, y / k, z / k}; }
    Vector3D operator=(const Vector3D& v);
    Vector3D operator-=(const Vector3D& v);
    Vector3D negated() const { return {-x, -y, -z}; }
    double length() const;
    // The zero vector stays the zero vector.
    Vector3D normalized() const;
};

// The points of a list; a drawing holds millions of short ones, so they
// come from the small-block pool.
using mmPointVector = CompactVector<mmPoint>;

// The counted point list every entity keeps its vertices and grips in, 20
// bytes with 4-byte alignment. Indexes are not checked: callers stay within
// the documented bounds.
class mmPointList {
public:
    int count = 0;
    mmPointVector points;

    mmPointList() = default;
    mmPointList(const mmPointList& other) = default;
    mmPointList& operator=(const mmPointList& other);
    ~mmPointList();

    void append(const mmPoint& p);
    void insertAt(const mmPoint& p, int i);
    void removeAt(int i, int n);
    void truncate(int n);

    mmPoint& operator[](int i) { return points[static_cast<std::size_t>(i)]; }
    const mmPoint& operator[](int i) const { return points[static_cast<std::size_t>(i)]; }
};
