#pragma once

class CMyView;
class mmPolyline;

// Joins the command's polyline (the temporary entity: a 2D polyline for
// joinToPolyline, a 3D polyline for joinTo3DPolyline) with the selected
// lines, polylines and arcs chained end to end: one new polyline of the
// picked class follows the first chain (arcs enter it as bulges), and every
// entity that went into it is erased with the picked one. Nothing happens
// unless the first chain holds the picked polyline. The new polyline gets
// the next id, becomes the temporary entity, and the whole join is one undo
// step. True when joined.
bool joinToPolyline(CMyView& view);
bool joinTo3DPolyline(CMyView& view);
