#pragma once

class CMyView;
class mmHatch;

// Chains the entities of the view's selection end to end into the edge loops
// of an empty hatch: polylines split into line and arc edges, every edge
// attached along the chain (lines exchanged, arcs and elliptical arcs given
// their direction, splines reversed) and each closed curve in a loop of its
// own. Ends within 0.001 match; otherwise the nearest end within 0.01
// continues the chain. Works on clones: the drawing is not changed.
// False when no selected entity was usable.
bool buildHatchBoundaries(CMyView& view, mmHatch& hatch);

// The same chaining for joining polylines: only circles are closed curves
// (full arcs and ellipses are not), ellipses and splines open no chain and
// ellipses take no part.
bool buildJoinChains(CMyView& view, mmHatch& hatch);
