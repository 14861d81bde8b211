#pragma once

#include "arc.h"

#include <optional>

// The temporary arc through which the polylines handle a bulged segment:
// one per operation, made on the first bulged segment (so straight-only
// polylines allocate nothing) and refilled for every further one.
class BulgeArc {
public:
    // Fills the arc from the bulge of the segment (x1, y1)-(x2, y2).
    mmArc& fill(double bulge, double x1, double y1, double x2, double y2)
    {
        if (!arc_)
            arc_.emplace(mmPoint());
        setArcFromBulge(bulge, x1, y1, x2, y2, *arc_);
        return *arc_;
    }
    mmArc& fill(double bulge, const mmPoint& a, const mmPoint& b) { return fill(bulge, a.x, a.y, b.x, b.y); }

private:
    std::optional<mmArc> arc_;
};
