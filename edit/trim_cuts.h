#pragma once

#include "point.h"

#include <string>

class mmArc;
class mmObject;
class mmPolyline;
class mmSpline;

// The cut state of one trim, shared by the searches over all cutting edges
// so that the nearest cut on each side of the pick wins. Polylines and lines
// use the indexes (segment index, or list position for splines) with the
// values (fraction along the segment, or spline parameter); arcs and
// circles use the values alone, as angles in degrees.
struct TrimCuts {
    static constexpr int NoBeforeIndex = -1;
    static constexpr int NoAfterIndex = 9999999;
    static constexpr double NoBeforeValue = -720.0;
    static constexpr double NoAfterValue = 720.0;

    int beforeIndex = NoBeforeIndex;
    int afterIndex = NoAfterIndex;
    double beforeValue = NoBeforeValue;
    double afterValue = NoAfterValue;
    mmPoint beforePoint;
    mmPoint afterPoint;

    bool hasBefore() const { return beforeIndex >= 0; }
    bool hasAfter() const { return afterIndex <= NoAfterIndex - 1; }
    bool hasBeforeAngle() const { return beforeValue > NoBeforeValue; }
    bool hasAfterAngle() const { return afterValue < NoAfterValue; }
};

// Where a search shows its warnings; only the last one is kept.
using TrimMessage = std::wstring;

// The cuts of one edge on a polyline (a line comes as a two-vertex
// polyline) around the pick. Segments are chords; crossings may lie up to
// 1 % of either segment's length beyond its ends. Cut points take the z of
// their place on the trimmed segment when keepZ is set, else 0. True when
// the cuts hold a cut on either side.
bool findPolylineTrimCuts(const mmPolyline& trimmed, mmObject& edge, const mmPoint& pick, TrimCuts& cuts,
                          TrimMessage* message = nullptr, bool keepZ = false);

// The cuts of one edge on an arc (a circle comes as an arc from 0 to 360),
// as atan2 angles in degrees around the pick's angle.
void findArcTrimCuts(const mmArc& trimmed, bool isCircle, mmObject& edge, const mmPoint& pick, TrimCuts& cuts,
                     TrimMessage* message = nullptr);

// The cuts of one edge on a spline, as spline parameters. True when this
// edge moved a cut. A quadratic trimmed spline or cutting spline is raised
// to a cubic in place.
bool findSplineTrimCuts(mmSpline& trimmed, mmObject& edge, const mmPoint& pick, TrimCuts& cuts,
                        TrimMessage* message = nullptr);
