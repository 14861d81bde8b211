#pragma once

#include "object.h"
#include "polyline_widths.h"

#include <memory>
#include <vector>

struct LineType;

// A chain of vertices joined by straight segments or circular arcs, planar:
// the outline lies in the plane of the vertices' z (the elevation), which the
// transforms keep. Bulge i belongs to
// the segment from vertex i to vertex i + 1; for a closed polyline the last
// bulge belongs to the closing segment. A bulge of exactly 0 is straight, any
// other value (NaN included) an arc. Grips: two per vertex, the vertex and
// the middle of its segment's arc, or (0, 0, 0) where there is no arc.
class mmPolyline : public mmObject {
public:
    bool closed = false;
    // The file's linetype generation flag: the pattern runs on through the
    // vertices. Kept for the file.
    bool linetypeGeneration = false;
    // Read from a POLYLINE record (not a light one): saved as one again.
    bool heavyRecord = false;
    // Null without widths; kept for the file, scaled by a uniform scale.
    // Beside the flags, in what would otherwise be padding.
    PolylineWidthsRef widths;
    // Empty (every segment straight) or one entry per vertex.
    std::vector<double> bulges;

    mmPolyline();

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    // Shared by both polylines: the segments, arcs and closing segment
    // against the rectangle.
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    // Fills an empty bulge list with one 0 per vertex.
    void updateGrips() override;
    // Shared by both polylines: x and y, bulge arcs included.
    void updateExtent() override;
    // Move, rotate and scale keep the bulges and each vertex's z (a uniform
    // scale scales it about the base point's z).
    void move(double dx, double dy, const ViewContext& view) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    // Mirrors the vertices and reverses every arc, the closing one included.
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Copies another 2D or 3D polyline into this one, except the open mode,
    // type code and stipple. The points are taken over when this one has
    // none or fewer vertices, overwritten when it has as many, and kept when
    // it has more. Rebuilds the extents, not the grips.
    void assign(const mmPolyline& other);

    // The enclosed area when every segment is straight; 0 with a bulged
    // segment or fewer than 3 vertices.
    double area() const;
    // A leftmost vertex, ties going to the larger (top) or smaller (bottom)
    // y. Writes it to out and returns its index; -1 without vertices.
    int findLeftmostTopVertex(mmPoint& out) const;
    int findLeftmostBottomVertex(mmPoint& out) const;
    // Planar distance from vertex i to p over the planar length of segment
    // i; 0 for the last vertex (or an index without a segment).
    double segmentParameter(const mmPoint& p, int i) const;

    // The bulge of segment i; 0 where the list has no entry.
    double bulgeAt(int i) const;

protected:
    // The pieces both polylines share; withZ (the 3D polyline) draws, picks
    // and snaps straight segments and grips at their vertices' z.
    void drawOutline(const ViewContext& view, int mode, int primitive, bool clip, bool withZ) const;
    bool hitOutline(int cursorX, int cursorY, const ViewContext& view, bool clip, bool withZ) const;
    bool snapOutline(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                     const ViewContext& view, bool clip, bool withZ);
    // Rebuilds the grips; the 3D polyline keeps its vertices' z and marks in
    // the vertex grips.
    void buildGrips(bool fullVertexCopies);
    // Every vertex keeps its z; the 3D polyline keeps its marks too.
    void mirrorOutline(const mmPoint& p1, const mmPoint& p2, const ViewContext& view, bool keepMarks);

private:
    // The frame a fitted polyline keeps for the file goes where the outline
    // goes: transform gets a polyline of the frame's points.
    template <class Transform>
    void transformFitFrame(const Transform& transform);
    // The solid outline (vertices, bulge arcs, closing segment).
    void emitSolidOutline(const ViewContext& view, bool withZ) const;
    void drawDashedOutline(const ViewContext& view, const LineType& type) const;
    void drawPolylineGrips(const ViewContext& view, bool withZ) const;
};

// A new polyline with the entity's attributes, id, vertices and grips (any
// class); the caller owns it.
std::unique_ptr<mmPolyline> toPolyline(const mmObject& entity);

// Enters the 2D polyline into the entity factory.
void registerPolylineEntity();
