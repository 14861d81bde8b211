/*
 * Tells whether the model view still stands where a drawing opened it and, if not, records the
 * visible window's centre, height and aspect. modelViewPlace supplies the pan and zoom to compare;
 * noteShownView writes only after its checks pass, so an early return leaves active unchanged.
 */
#include "shown_view.h"

#include "stored_model_view.h"
#include "opengl_view.h"

#include <cmath>

std::optional<ModelViewPlace> modelViewPlace(COpenGLView& view)
{
    const ViewportListsRef lists = view.viewports();
    if (view.isLayout || !lists.has(0))
        return std::nullopt;
    return ModelViewPlace{lists.viewportZoom[0], lists.viewportPanX[0], lists.viewportPanY[0],
                          lists.viewportShiftX[0], lists.viewportShiftY[0]};
}

void noteShownView(COpenGLView& view, const std::optional<ModelViewPlace>& opened, StoredModelView& active)
{
    const std::optional<ModelViewPlace> now = modelViewPlace(view);
    // Once moved is set, a view brought back to its opening place is still recorded.
    if (!now || (opened && *opened == *now && !active.moved))
        return;
    double rect[4] = {};
    view.updateTransforms();
    if (!view.getVisibleWorldRect(rect))
        return;
    const double width = rect[2] - rect[0];
    const double height = rect[3] - rect[1];
    // The negated test also turns away NaN, for which every comparison is false.
    if (!(width > 0.0 && height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    // The rectangle is less the view's coordinate offset.
    active.moved = true;
    // With x from 10 to 30 and an offset of 100, the centre is 120.
    active.centreX = (rect[0] + rect[2]) / 2.0 + view.coordOffset.x;
    active.centreY = (rect[1] + rect[3]) / 2.0 + view.coordOffset.y;
    active.height = height;
    active.aspect = width / height;
}
