/*
 * Picks the point a scene pass is drawn about and shifts transforms to suit, so that coordinates
 * sent as floats stay small enough to be exact on screen.
 */
#include "draw_anchor.h"

#include "opengl_view.h"
#include "view_transforms.h"

#include <algorithm>
#include <cmath>

namespace {

// A float keeps 24 bits: 2^20 pixels from the anchor it still resolves
// 1/16 of a pixel.
constexpr double MaxPixelsFromAnchor = 1048576.0;

} // namespace

float pixelsPerUnit(const ViewTransform& transform)
{
    const double* m = transform.modelView;
    // The length of the matrix's first column is the scale along x, whatever the rotation.
    const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    return static_cast<float>(length * transform.projection[0] * transform.viewport[2] / 2.0);
}

DrawAnchor drawAnchor(const COpenGLView& view, const DrawingRect& visible, const ViewTransform& through)
{
    const DrawAnchor offset{view.coordOffset.x, view.coordOffset.y};
    // An orbited view sees beyond its rectangle: it keeps the offset.
    if (!view.isLayout && view.viewPreset != 0)
        return offset;
    const double cx = (visible.minX + visible.maxX) / 2.0;
    const double cy = (visible.minY + visible.maxY) / 2.0;
    const double perUnit = pixelsPerUnit(through);
    // Written as a negation so that a NaN scale also keeps the offset. A centre 1000 units away at
    // 2000 pixels per unit is 2000000 pixels off, so the anchor moves.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !(perUnit > 0.0) ||
        std::max(std::fabs(cx), std::fabs(cy)) * perUnit <= MaxPixelsFromAnchor)
        return offset;
    return {offset.x + cx, offset.y + cy};
}

ViewTransform anchoredTransform(const ViewTransform& through, double dx, double dy)
{
    ViewTransform t = through;
    if (dx != 0.0 || dy != 0.0)
        matrixTranslate(t.modelView, dx, dy, 0.0);
    return t;
}
