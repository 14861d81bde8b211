// How the model view of a new or an opened drawing starts: model space, no
// offset, one viewport whose zoom and pan follow the client size.
#include "my_view.h"

#include "render_state.h"

#include <cmath>

void CMyView::prepareView(const ViewPreparation& constants, bool initWorkspaceFirst)
{
    isLayout = false;
    paperSpaceActive = false;
    setBackgroundLevel(renderState().backgroundGrey);
    if (initWorkspaceFirst)
        initWorkspace();

    coordOffset = Offset{};
    coordOffsetActive = false;

    const int w = clientWidth;
    const int h = clientHeight;
    // A view not sized yet keeps zoom 1: a zoom of 0 could never be zoomed
    // out of again.
    const float zoom = w > 0 ? static_cast<float>(w / constants.zoomDivisor) : 1.0f;

    ViewportListsRef lists = viewports();
    lists.viewportIds.assign(1, 0);
    lists.viewportShiftX.assign(1, 0.0);
    lists.viewportShiftY.assign(1, 0.0);
    lists.viewportPanX.assign(1, std::trunc(-(w / 2) * constants.panXFactor));
    lists.viewportPanY.assign(1, std::trunc((h / 2) * constants.panYFactor));
    lists.viewportZoom.assign(1, zoom);
    lists.viewportScale.assign(1, 1.0);
    currentViewportId = 0;
    currentViewportIndex = 0;
    updateTransforms();

    reloadRasters = true;
}
