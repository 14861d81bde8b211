#pragma once

// A drawn line as the picture tests need one: shown, in a packed RGB colour
// (red in the low byte), its grips and extents made.
#include "drawing_data.h"
#include "line.h"
#include "pooled_entity.h"

#include <memory>

inline EntityHandle<mmLine> makeShownLine(double x0, double y0, double x1, double y1, int rgb = 0, int weight = 1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x0, y0, 0.0));
    line->addPoint(mmPoint(x1, y1, 0.0));
    line->updateGrips();
    line->updateExtent();
    line->shown = true;
    line->color = rgb;
    line->lineWeight = weight;
    return line;
}

// The line added to the space under a new id.
inline EntityHandle<mmLine> addShownLine(EntitySpace& space, double x0, double y0, double x1, double y1, int rgb = 0,
                                         int weight = 1)
{
    auto line = makeShownLine(x0, y0, x1, y1, rgb, weight);
    line->id = space.nextEntityId();
    AddEntity(space, line);
    return line;
}
