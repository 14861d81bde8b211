#pragma once

#include "view_transform.h"

#include <vector>

class COpenGLView;

// Where a scene is drawn: the GL viewport (0, 0, width, height) and an
// orthographic projection centred on it of halfWidth x halfHeight units each
// way between zNear and zFar.
struct RenderTarget {
    int width = 0;
    int height = 0;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double zNear = -100000.0;
    double zFar = 100000.0;
    // A printed page: device dots per paper millimetre; 0 elsewhere.
    double dotsPerMm = 0.0;
};

// The window of a view: one unit per pixel, origin at the window's centre.
RenderTarget windowTarget(int clientWidth, int clientHeight);

// Every transform one scene pass draws with.
struct ViewTransforms {
    ViewTransform paper;                 // the sheet (layouts)
    ViewTransform plan;                  // model views: pan and zoom, no orbit
    ViewTransform model;                 // model space of the current viewport
    std::vector<ViewTransform> viewports; // model space seen through each viewport index
};

// Computes the transforms from the view's own numbers: client size (through
// the target), per-viewport anchors, pan and zoom, the orbit, the paper pan,
// zoom and pixels per millimetre. No GL is involved, so a view without a
// context projects exactly as the drawn one. The orbit is used as it stands:
// a pending bake is folded in by COpenGLView::updateTransforms first.
ViewTransforms computeViewTransforms(COpenGLView& view, const RenderTarget& target);

// Column-order 4 x 4 helpers, applied on the right as GL applies them.
void matrixIdentity(double m[16]);
void matrixMultiply(double m[16], const double by[16]);
void matrixTranslate(double m[16], double x, double y, double z);
void matrixScale(double m[16], double x, double y, double z);
// Degrees about the axis (x, y, z), which need not be unit length.
void matrixRotate(double m[16], double degrees, double x, double y, double z);

// Projects (x, y, 0) to a window position without rounding it to a pixel
// (x to the right, y down from the top, as worldToScreen counts). False when
// the point cannot be projected.
bool projectToWindow(double x, double y, double& winX, double& winY, const ViewTransform& view);
