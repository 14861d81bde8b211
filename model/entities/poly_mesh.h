#pragma once

#include "polyline3d.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One face of a polyface: up to four vertex numbers counted from 1. A
// negative number hides the edge that starts at that corner; 0 ends the face.
struct MeshFace {
    std::array<int, 4> corners{};
};

// A polyface (vertices and faces) or a polygon mesh (an M x N grid of
// vertices, row by row), kept as the file gave it: the vertices are the 3D
// polyline's, the faces or the grid size beside them. Drawn, picked and
// snapped on its visible edges (a SOLID or TRACE is picked, and met by a
// crossing window, inside too); its grips are its vertices. Unlike the 3D
// polyline, move, rotate, scale and mirror keep every vertex's z.
class mmPolyMesh : public mm3DPolyline {
public:
    static constexpr int FlagClosedM = 1;
    static constexpr int FlagSmoothed = 4;
    static constexpr int FlagGrid = 16;
    static constexpr int FlagClosedN = 32;
    static constexpr int FlagPolyface = 64;
    // Vertex flags of a smoothed grid: its surface points and its frame.
    static constexpr int VertexFitted = 8;
    static constexpr int VertexFrame = 16;

    // The POLYLINE flags as read: FlagPolyface, or FlagGrid with the closed
    // and smoothed bits.
    int meshFlags = FlagPolyface;
    // Each vertex's VERTEX flags as read; empty or short: the kind's usual ones.
    std::vector<std::uint8_t> vertexFlags;
    std::vector<MeshFace> faces;      // polyface only
    int mCount = 0;                   // grid only: rows
    int nCount = 0;                   // grid only: vertices in a row
    int mDensity = 0;                 // grid only: rows and columns of a smoothed surface
    int nDensity = 0;
    int surfaceType = 0;
    bool singleFace = false;          // read from a 3DFACE: saved as one
    // A SOLID or TRACE: one face of four corners in the file's order (the
    // outline runs 1, 2, 4, 3), drawn filled and saved as the record it was.
    static constexpr std::int8_t FilledSolid = 1;
    static constexpr std::int8_t FilledTrace = 2;
    std::int8_t filledKind = 0;
    double thickness = 0.0;                        // 39 of a SOLID or TRACE
    std::array<double, 3> extrusion{0.0, 0.0, 1.0}; // its plane's normal as read

    mmPolyMesh();

    bool filled() const { return filledKind != 0; }
    bool isPolyface() const { return (meshFlags & FlagPolyface) != 0; }
    bool closedInM() const { return (meshFlags & FlagClosedM) != 0; }
    bool closedInN() const { return (meshFlags & FlagClosedN) != 0; }
    // The VERTEX flags of vertex i: as read, else 192 on a polyface, 64 on a grid.
    int vertexFlagsAt(int i) const;

    // Rebuilds the edge list from the faces or the grid; call after changing
    // either. Corners that name no vertex give no edge. A smoothed grid whose
    // surface points fill its density grid is drawn as that surface, any
    // other grid as the M x N vertices that are not surface points.
    void updateEdges();
    // Each visible edge once, as a pair of vertex indexes from 0.
    const std::vector<std::array<int, 2>>& edges() const { return edges_; }

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    // A visible edge crosses the rectangle, or a SOLID's or TRACE's fill
    // holds a corner of it.
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    // One grip per vertex, a full copy of it.
    void updateGrips() override;
    void move(double dx, double dy, const ViewContext& view) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // A uniform scale scales z about the base too; an uneven one keeps z.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // The whole state of another mesh, as mmPolyline::assign takes a polyline's.
    void assignMesh(const mmPolyMesh& other);

private:
    void emitEdges(const ViewContext& view) const;
    // The four corners as one strip, which covers the outline 1, 2, 4, 3.
    void emitFilledFace(const ViewContext& view) const;
    // The cursor falls inside the filled face as drawn.
    bool filledFaceUnderCursor(int cursorX, int cursorY, const ViewContext& view) const;
    // A corner of the rectangle lies inside the filled face as drawn.
    bool filledFaceHoldsCorner(const DrawingRect& rect, const ViewContext& view) const;
    void drawDashedEdges(const ViewContext& view, const LineType& type) const;
    // Ends a transform: grips and extents follow the vertices.
    void transformed();

    std::vector<std::array<int, 2>> edges_;
};

// A SOLID or TRACE of the four corners (world coordinates, the file's order;
// a triangle repeats corner 3): a one-face polyface whose outline runs 1, 2,
// 4, 3.
EntityHandle<mmPolyMesh> makeFilledFace(std::int8_t kind, const mmPoint (&corners)[4]);

// Enters the mesh into the entity factory.
void registerPolyMeshEntity();
