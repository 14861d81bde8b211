#pragma once

// SOLID and TRACE records a drawing carries for the file are drawn as what
// they are: filled four-sided areas in their colour (a corner 4 equal to
// corner 3 makes a triangle).

#include <cstdint>
#include <vector>

class DrawingData;
struct CarriedRecord;
struct EntitySpace;
struct ViewContext;

// One filled area in world coordinates, corners in the file's order (the
// outline runs 1, 2, 4, 3).
struct CarriedFill {
    double x[4] = {};
    double y[4] = {};
    int rgb = 0; // packed, red in the low byte
};

// The fill of a SOLID or TRACE record on a shown layer; false for any other
// record or one on a hidden layer. Corners in the record's object
// coordinates are placed in the world.
bool carriedFillOf(const CarriedRecord& record, const DrawingData& drawing, CarriedFill& fill);

// Draws the SOLID and TRACE records carried in the space itself (not in its
// blocks) with the background rule's grey.
void drawCarriedFills(const DrawingData& drawing, const EntitySpace& space, const ViewContext& context, float ruleGrey);
