#pragma once

#include "view_transform.h"

#include <array>
#include <cstdint>
#include <vector>

class GlyphTable;

// A rectangle in drawing or view coordinates.
struct DrawingRect {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

// The {minX, minY, maxX, maxY} array form that the geometry routines take.
inline std::array<double, 4> asArray(const DrawingRect& r)
{
    return {r.minX, r.minY, r.maxX, r.maxY};
}

// What the drawing view hands to every entity operation that draws, picks,
// snaps, tests a crossing window or transforms: the view's state in one
// record, so that entity classes share one signature per operation.
//
// Hit, snap and crossing tests present a vertex (x, y) at
// (x + refX - offX, y + refY - offY); draw emits it at (x - offX, y - offY).
// A block reference hands its children a copy with its own refX, refY.
struct ViewContext {
    DrawingRect viewRect;  // the visible rectangle, view coordinates
    float zoom = 1.0f;     // pixels per drawing unit
    double refX = 0.0;     // reference offset
    double refY = 0.0;
    double refZ = 0.0;     // a block reference's height, for what its children's snaps offer
    double offX = 0.0;     // the view's large-coordinate offset
    double offY = 0.0;
    ViewTransform transform; // the space's matrices and viewport, for picking
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 0.0f; // background grey, 0 dark to 1 white
    // Layers whose block children (and attribute texts) this view leaves
    // out: a layout viewport's frozen layers but layer "0", whose children
    // go with their reference. Null: none.
    const std::vector<int32_t>* frozenChildLayers = nullptr;
};
