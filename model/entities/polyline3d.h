#pragma once

#include "polyline.h"

// The polyline whose vertices keep their z: the data and most operations of
// the 2D polyline, with its own grips, drawing, pick test and snap, in which
// straight segments and vertex grips follow the vertices' z. Bulge arcs lie
// in the plane z = 0. Move, rotate, scale and mirror keep each vertex's z
// (a uniform scale scales it about the base point's z).
class mm3DPolyline : public mmPolyline {
public:
    mm3DPolyline();

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // Without the clip flag (the orbit view) grips are projected with their
    // z and skip the aperture and view prefilters.
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    // Vertex grips are full copies of the vertices (z and marks).
    void updateGrips() override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;
};

// Enters the 3D polyline into the entity factory.
void register3DPolylineEntity();
