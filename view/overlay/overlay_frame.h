#pragma once

#include "view_context.h"
#include "view_transform.h"

class CMyView;
class mmObject;

// What every overlay figure of one repaint is drawn with: the space's
// transform, pixels per drawing unit, the coordinate offsets and the visible
// rectangle. Computed at the start of each overlay from the view's own
// transforms, which it never writes.
struct OverlayFrame {
    bool layout = false;        // the view shows a layout
    bool paper = false;         // a layout with paper space active
    bool viewportModel = false; // a layout's model space through its current viewport
    ViewTransform transform;    // the space's matrices and viewport
    float zoom = 1.0f;          // Z: pixels per drawing unit
    double dx = 0.0;            // offsets: none while paper space is active
    double dy = 0.0;
    double pixel = 1.0;         // one pixel in drawing units
    double marker = 5.0;        // five pixels in drawing units
    DrawingRect viewRect;       // the visible rectangle, view coordinates
    bool clip = true;           // the entities' rectangle test applies (2D views)

    // An entity draw context: the rectangle, zoom and offsets given.
    ViewContext context(const CMyView& view, double offX, double offY, bool withRect) const;
};

// orbit: the model view's transform with its orbit (the cached overlay) or
// without it (the uncached overlay and the cursor pass).
OverlayFrame overlayFrame(CMyView& view, bool orbit);

// GL. Loads the frame's viewport, projection and model-view, and in a
// layout's model space the scissor rectangle of the current viewport.
void enterOverlaySpace(CMyView& view, const OverlayFrame& frame);
// GL. Ends the scissor test of a layout's model space.
void leaveOverlaySpace(const OverlayFrame& frame);
// The cursor's paper point lies outside the current viewport of a layout
// whose model space is worked on: the system arrow takes over.
bool cursorOutsideViewport(CMyView& view);

// GL. One unit one pixel, window pixel (x, y) (y down) at (x, -y).
void enterWindowSpace(const CMyView& view);

// GL. A GL_LINES segment.
void overlaySegment(double x0, double y0, double z0, double x1, double y1, double z1);
// GL. A closed figure of pixel offsets (x, y pairs) drawn around a point at
// one unit per pixel.
void overlayPixelFigure(const OverlayFrame& frame, double x, double y, const float* xy, int pointCount,
                        unsigned int primitive);

// Draws an entity for a preview: no rectangle, mode 0, line strip, clip off.
void drawPreviewEntity(mmObject& entity, const CMyView& view, const OverlayFrame& frame, double offX,
                       double offY);
