/*
 * Does the arithmetic of points and vectors and the edits of the counted point list. In-place sums
 * leave the target point's flags alone, while scaling builds a new point with both flags cleared.
 * Each list edit changes the points first and then takes count from their size, so the two agree
 * as long as nobody outside writes either one directly.
 */
#include "point.h"

#include <cmath>

mmPoint::mmPoint() : x(0.0), y(0.0), z(0.0), selected(false), hover(false) {}

mmPoint::mmPoint(double px, double py, double pz) : x(px), y(py), z(pz), selected(false), hover(false) {}

mmPoint::~mmPoint() = default;

mmPoint& mmPoint::operator=(const mmPoint& other)
{
    if (this != &other) {
        x = other.x;
        y = other.y;
        z = other.z;
        selected = other.selected;
        hover = other.hover;
    }
    return *this;
}

bool mmPoint::operator==(const mmPoint& other) const
{
    // The tolerance does not carry over: x values of 0, 0.0006 and 0.0012 match from one to the
    // next, yet the first and last differ.
    return std::fabs(x - other.x) < 0.001 && std::fabs(y - other.y) < 0.001;
}

mmPoint& mmPoint::operator+=(const mmPoint& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

mmPoint& mmPoint::operator-=(const mmPoint& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

mmPoint mmPoint::operator*(double k) const { return {k * x, k * y, k * z}; }

mmPoint mmPoint::operator/(double k) const { return {x / k, y / k, z / k}; }

mmPoint operator-(const mmPoint& a, const mmPoint& b)
{
    mmPoint r(a.x - b.x, a.y - b.y, a.z - b.z);
    r.selected = a.selected;
    r.hover = a.hover;
    return r;
}

// Returns a copy, so a chained call would change that copy and not this vector.
Vector3D Vector3D::set(double nx, double ny, double nz)
{
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

Vector3D Vector3D::operator=(const Vector3D& v)
{
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}

Vector3D Vector3D::operator-=(const Vector3D& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

double Vector3D::length() const { return std::sqrt(x * x + y * y + z * z); }

Vector3D Vector3D::normalized() const
{
    const double len = length();
    return len > 0.0 ? *this / len : *this;
}

mmPointList& mmPointList::operator=(const mmPointList& other)
{
    if (this != &other) {
        points = other.points;
        count = other.count;
    }
    return *this;
}

mmPointList::~mmPointList()
{
    points.clear();
    count = 0;
}

void mmPointList::append(const mmPoint& p)
{
    points.push_back(p);
    count = static_cast<int>(points.size());
}

void mmPointList::insertAt(const mmPoint& p, int i)
{
    // i may equal count, which appends.
    points.insert(points.begin() + i, p);
    count = static_cast<int>(points.size());
}

void mmPointList::removeAt(int i, int n)
{
    points.erase(points.begin() + i, points.begin() + i + n);
    count = static_cast<int>(points.size());
}

void mmPointList::truncate(int n)
{
    // An n above count grows the list with unflagged points at the origin.
    points.resize(static_cast<size_t>(n));
    count = static_cast<int>(points.size());
}
