#pragma once

#include "dxf_entity_records.h"

// Planar entities give their points in object coordinates: the plane whose
// normal is the record's extrusion, with axes by the arbitrary-axis rule.
// The drawing holds world coordinates, so these records are moved into them
// before they are built: an extrusion straight down mirrors x (arcs run the
// other way, bulges change sign, an elevation becomes z = -elevation).
//
// Kinds moved: CIRCLE, ARC, ELLIPSE (its parameters: centre and axis are world
// already), LWPOLYLINE, 2D POLYLINE, INSERT, TEXT, HATCH and a DIMENSION's
// text point and angle (its definition points are world ones). An MTEXT keeps
// its world point and its direction or angle as read, and is marked as facing
// down straight down; one in a tilted plane is flattened as the others are.

enum class DxfPlacement {
    World,     // the record was (or now is) exactly in world coordinates
    Flattened, // its plane is tilted: it is drawn as its projection onto XY
};

DxfPlacement placeDxfRecordInWorld(const DxfEntityRecord& record, DxfGeometry& geometry);

// A dimension's text point and angle moved from the plane of the extrusion
// into world coordinates (for readers that fill the record themselves).
void placeDxfDimensionInWorld(const double extrusion[3], DxfDimensionData& d);
