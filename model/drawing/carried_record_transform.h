#pragma once

#include "carried_records.h"

#include <string>
#include <utility>
#include <vector>

// A map of the plane that edits apply to what they select:
// x' = a x + b y + e, y' = c x + d y + f, z' = z + dz.
struct PlaneMap {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    double dz = 0;

    bool reflects() const { return a * d - b * c < 0.0; }
};

// The record's kind as its file names it ("LEADER").
std::wstring carriedKind(const CarriedRecord& record);

// Whether the record's kind can take a map: its stored points, directions,
// sizes and angles are known. A kind whose look would read backwards
// (texts, multilines) takes no reflecting map.
bool carriedRecordTakes(const CarriedRecord& record, bool reflects);

// Maps the record's stored points and directions (unit ones stay unit), and
// scales its sizes and turns its angles as the map does. False, with the
// record unchanged, when its kind cannot take the map or a number of it
// does not read.
bool transformCarriedRecord(CarriedRecord& record, const PlaneMap& map);

// The record's stored points in x and y, for selecting it by a window; none
// for a kind whose points are not known.
std::vector<std::pair<double, double>> carriedRecordPoints(const CarriedRecord& record);
