#pragma once

#include <istream>

class CMyView;

// IMPTXT: each line "label;x;y" (or with tabs, or just "y") becomes a point
// at (x, y, 0) on the current layer and a text of the label at
// (x + 0.5, y + 0.5), height 2, each with a new id. A line whose y is not a
// number (a blank or header line) adds nothing. No undo step.
struct CoordinateImport {
    int points = 0;
    bool readError = false; // reading stopped early; what was added stays
};
CoordinateImport importCoordinateList(CMyView& view, std::istream& in);
