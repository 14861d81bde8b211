#pragma once

#include "point.h"

#include <string>
#include <vector>

class GlyphTable;
class mmObject;

// Where a grabbed grip is dropped.
struct GripDrop {
    mmPoint pick;   // the pick point, view coordinates
    mmPoint cursor; // the cursor point, view coordinates
    double offX = 0.0;
    double offY = 0.0;
    bool zGiven = false; // a snap or the typed point gave pick's z: it counts
    // What a text laid out anew by the drop is compiled with.
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 0.0f;

    double worldX() const { return pick.x + offX; }
    double worldY() const { return pick.y + offY; }
    // A dropped vertex keeps its height unless a snap or the text gave one.
    double keptZ(double oldZ) const { return zGiven ? pick.z : oldZ; }
};

// Moves grip `grip` of the entity to the drop by the entity's grip layout.
// Dimensions (reshaped through the view's copy) and raster images are left
// alone. Grips and extents are left to the caller. A drop that would give no
// sound shape is refused: the entity stays and the answer says why (empty
// when the drop was made).
std::wstring dropGripOnEntity(mmObject& entity, int grip, const GripDrop& drop);

// The numbers that make up an entity's shape: its vertices and the fields
// its class keeps beside them. Two equal lists are the same geometry.
std::vector<double> shapeOf(const mmObject& entity);

// The bulge of a polyline segment that runs from start through middle to
// end (view or drawing coordinates alike): 0 when the three points fit no
// arc (a line, or the ends on one point).
double bulgeThrough(const mmPoint& start, const mmPoint& middle, const mmPoint& end);
