#pragma once

#include "view_context.h"
#include "view_transform.h"

class COpenGLView;

// The drawing point a scene pass draws about: entities are sent to GL as
// their coordinates less the anchor, in single precision, so the anchor has
// to lie near what the pass shows.
struct DrawAnchor {
    double x = 0.0;
    double y = 0.0;
};

// Target pixels (or printer dots) per drawing unit of a transform, along x.
float pixelsPerUnit(const ViewTransform& transform);

// The anchor for a pass showing visible (view coordinates, the view's
// coordinate offset subtracted) through the transform: the coordinate
// offset while single precision keeps well under a pixel across the
// visible part, else the visible centre.
DrawAnchor drawAnchor(const COpenGLView& view, const DrawingRect& visible, const ViewTransform& through);

// The transform for coordinates (dx, dy) less than through takes them:
// through followed by a move of (dx, dy), worked out in doubles.
ViewTransform anchoredTransform(const ViewTransform& through, double dx, double dy);
