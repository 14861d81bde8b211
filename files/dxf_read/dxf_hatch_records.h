#pragma once

#include "dxf_record_common.h"
#include "hatch_gradient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mmHatch;
class mmObject;

// One edge of an edge boundary path (group 72: 1 line, 2 circular arc,
// 3 elliptic arc, 4 spline).
struct DxfHatchEdge {
    int type = 0;
    double startX = 0.0; // line
    double startY = 0.0;
    double endX = 0.0;   // line end; elliptic arc: major-axis end relative to the centre
    double endY = 0.0;
    double centreX = 0.0; // arcs
    double centreY = 0.0;
    double startAngle = 0.0; // degrees
    double endAngle = 0.0;
    double radius = 0.0;      // arc radius, or the major radius
    double minorRadius = 0.0; // elliptic arc
    bool counterClockwise = false;
    // Spline: the file's values as read (knots in its own domain).
    std::vector<double> controlPoints; // x, y, 0 per point
    std::vector<double> weights;       // 42, one per control point of a rational one
    std::vector<double> knots;
    std::vector<double> fitPoints;     // 97, 11, 21: x, y, 0 per point
    double startTangent[2] = {};       // 12, 22; zero: none given
    double endTangent[2] = {};         // 13, 23
    int degree = 0;
    bool rational = false;             // 73
    bool periodic = false;             // 74
};

// One boundary path: a polyline with bulges, or a list of edges.
struct DxfHatchPath {
    std::vector<DxfHatchEdge> edges;
    std::vector<DxfVertex> vertices;
    bool closed = false;   // polyline path, group 73
    bool polyline = false; // group 92 has the bit of value 2
    std::int32_t flags = 0; // group 92 as read
};

// One pattern definition line, as the file gives it (already turned and
// scaled to the hatch).
struct DxfHatchPatternLine {
    double angle = 0.0; // 53, degrees
    double baseX = 0.0; // 43
    double baseY = 0.0; // 44
    double offsetX = 0.0; // 45
    double offsetY = 0.0; // 46
    std::vector<double> dashes; // 49
};

// A HATCH record's geometry. Paths, edges, vertices, pattern lines and
// dashes are stored as read, never beyond their declared counts.
struct DxfHatchData {
    std::vector<DxfHatchPath> paths;
    bool solidFill = false;         // 70
    std::uint8_t style = 0;         // 75: 0 normal, 1 outer, 2 ignore
    std::wstring patternName;       // 2, at most 255 characters
    std::uint8_t patternType = 0;   // 76: 0 user, 1 predefined, 2 custom
    double patternAngle = 0.0;      // 52
    double patternScale = 1.0;      // 41
    bool patternDouble = false;     // 77
    std::vector<DxfHatchPatternLine> patternLines;
    HatchGradient gradient;        // 450 to 470, 63 and 421
    bool hasGradient = false;      // 450 is 1
    double elevation = 0.0;        // 30 of the elevation point
    std::vector<double> seeds;     // 10, 20 after 98: x, y per seed point

    void clear();
};

// Reads a HATCH entity, called with its group-0 pair as the current pair:
// sets the record's kind and common groups (6, 8, 62, 67) and fills data.
// Returns with the group-0 pair that ends the record as the current pair and
// the mark on it.
void readDxfHatch(DxfFileContext& context, DxfEntityRecord& record, DxfHatchData& data);

// A spline edge a curve can be made of: a degree the reader takes, and two
// fit points or the control points and knots of a curve of that degree.
bool drawableSpline(const DxfHatchEdge& edge);

// The hatch of a HATCH record: its loops (edge entities do not take the
// attributes; edges in the file's order and way unless a loop has gaps),
// fill, style, associativity and the file's own pattern lines, recentred on
// its boundary at the file's elevation, with the attributes of the
// template copied. A spline edge no curve can be made of (drawableSpline) is
// kept as read in the loop's keptSplines, not drawn.
std::unique_ptr<mmHatch> buildHatchFromDxf(const DxfHatchData& data, const mmObject& attributes);
