#pragma once

#include "edit_support.h"
#include "point.h"

#include <vector>

class CMyView;
class mmPolyline;

// A point of a polygon's boundary: code 2 i for vertex i, 2 i + 1 for a
// point on segment i, with its fraction along that segment (0 for a vertex).
struct AreaSplitPoint {
    mmPoint point;
    int code = 0;
    double fraction = 0.0;

    bool isCrossing() const { return code % 2 != 0; }
};

// Orders boundary points by code, then fraction.
bool operator<(const AreaSplitPoint& a, const AreaSplitPoint& b);

// The boundary points a strip collects, in insertion order, with counts of
// crossings and vertices.
class AreaSplitPointList {
public:
    // A vertex whose code is listed already removes that entry instead;
    // anything else is appended.
    void add(const AreaSplitPoint& point);
    // Copies entry i to out; whether it is a corner of the strip: every
    // entry while fewer than 3 crossings are listed, else every crossing,
    // and a vertex only when, in boundary order, something comes before it,
    // no crossing does, and a crossing comes after it.
    bool isSplitPoint(int i, AreaSplitPoint& out) const;
    void sort();
    void clear();

    int size() const { return static_cast<int>(points_.size()); }
    int crossingCount() const { return crossings_; }
    int vertexCount() const { return vertices_; }
    const AreaSplitPoint& operator[](int i) const { return points_[static_cast<std::size_t>(i)]; }

private:
    std::vector<AreaSplitPoint> points_;
    int crossings_ = 0;
    int vertices_ = 0;
};

// Messages of the refusals.
inline constexpr const wchar_t* AreaSplitPartsError = L"Error: The number of areas must be 1 or more!";
inline constexpr const wchar_t* AreaSplitToleranceError = L"Error: The tolerance must be a number above 0!";
inline constexpr const wchar_t* AreaSplitAreaError = L"Error: The polyline has no area!";

// Divides the polygon of a 2D polyline into parts of equal area by straight
// cut lines in one direction (radians): a probe line sweeps across the
// polygon with a shrinking step until each part's strip sum meets the target
// within the tolerance (percent of one part), and a line between the
// probe's crossings with the boundary is added on the current layer with
// the polyline's colour, linetype and weight. Fewer than one part, a
// tolerance that is not a number above 0 and a polyline of area 0 are
// refused with a message before any sweep. True when the sweep ran.
bool splitArea(CMyView& view, const mmPolyline& polyline, double angle, int parts, double tolerance,
               EditOutcome* outcome = nullptr);
