// A layout's viewports as the view works with them: the default viewport, the
// current one's frame, and the double click between paper space and the
// model space seen through a viewport.
#include "my_view.h"

#include "drawing_data.h"
#include "entity_types.h"
#include "view_frame.h"
#include "viewport.h"

#include <algorithm>

namespace {

// A point exactly on an edge is neither strictly inside nor strictly outside: with x from 10 to
// 100, x = 100 fails both tests. A double click on the frame line therefore neither enters a
// viewport nor leaves it.
bool strictlyInside(const DrawingRect& r, double x, double y)
{
    return x > r.minX && x < r.maxX && y > r.minY && y < r.maxY;
}

bool strictlyOutside(const DrawingRect& r, double x, double y)
{
    return x < r.minX || x > r.maxX || y < r.minY || y > r.maxY;
}

} // namespace

// Null stands for no layout, an unknown id or an entity of another type; the type code check is
// what makes the downcast valid. Erased viewports are not filtered here, so callers that care test
// that themselves.
mmViewport* CMyView::layoutViewport(int32_t id) const
{
    if (!layout)
        return nullptr;
    mmObject* entity = FindEntity(*layout, id);
    if (!entity || entity->typeCode != EntityTypeViewport)
        return nullptr;
    return static_cast<mmViewport*>(entity);
}

mmViewport* CMyView::createDefaultViewport()
{
    // The sheet size in millimetres needs the paper metrics.
    if (!isLayout || !layout || !(pixelsPerMm > 0.0))
        return nullptr;
    // Pixels divided by pixels per millimetre: a frame 800 pixels wide at 4 pixels per mm gives a
    // 200 mm sheet.
    const double width = paperFrameWidth / pixelsPerMm;
    const double height = paperFrameHeight / pixelsPerMm;
    // The leading :: picks the free function; the bare name would find this member.
    EntityHandle<mmViewport> viewport = ::createDefaultViewport(*layout, width, height);
    if (!viewport)
        return nullptr;
    currentViewportId = viewport->id;
    currentViewportIndex = viewport->viewportIndex;
    return viewport.get();
}

void CMyView::showModelTabView(mmViewport& viewport)
{
    CMyView* model = frame ? frame->viewOfTab(0) : nullptr;
    if (!layout || !model || model == this || model->clientWidth <= 0 || model->clientHeight <= 0)
        return;
    model->updateTransforms();
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    // Pixel y runs down from the top, so (0, height) is the lower left corner of the window and
    // (width, 0) the upper right.
    model->pixelToWorld(0, model->clientHeight, x1, y1, false);
    model->pixelToWorld(model->clientWidth, 0, x2, y2, false);
    // The corners are view coordinates; adding the Model tab's own offset, not this view's, turns
    // them into drawing coordinates.
    const double mx = model->coordOffset.x;
    const double my = model->coordOffset.y;
    viewport.viewWindow = DrawingRect{std::min(x1, x2) + mx, std::min(y1, y2) + my, std::max(x1, x2) + mx,
                                      std::max(y1, y2) + my};
    if (!showViewWindow(*layout, viewport))
        return;
    regenDisplayLists = true;
    updateTransforms();
}

void CMyView::markCurrentViewport(bool paper)
{
    if (!drawing)
        return;
    if (mmViewport* current = layoutViewport(currentViewportId))
        ::markCurrentViewport(*current, paper);
}

bool CMyView::onLButtonDblClk()
{
    if (isLayout && layout && commandId == 0) {
        selectionWindowOpen = false;
        if (paperSpaceActive) {
            // The viewport made last lies on top.
            const std::vector<int32_t>& ids = layout->viewportIds;
            // Testing before decrementing keeps the unsigned index from wrapping: three ids are
            // visited as 2, 1, 0, and an empty list not at all.
            for (std::size_t i = ids.size(); i-- > 0;) {
                mmViewport* viewport = layoutViewport(ids[i]);
                if (!viewport || viewport->erased || !strictlyInside(viewport->extent, cursorPoint.x, cursorPoint.y))
                    continue;
                statusBar().setSpaceText(false);
                paperSpaceActive = false;
                // The old viewport must be marked before the id changes, since markCurrentViewport
                // looks up currentViewportId. Swapped, the frame left behind would stay heavy.
                markCurrentViewport(true);
                currentViewportIndex = static_cast<int>(i);
                currentViewportId = ids[i];
                markCurrentViewport(false);
                clearSelectionAndInput(true);
                requestRegen();
                return true;
            }
        } else if (mmViewport* current = layoutViewport(currentViewportId)) {
            // The extent lies on the sheet, so leaving is judged by the paper cursor, while
            // cursorPoint serves the test for entering.
            if (strictlyOutside(current->extent, paperCursor.x, paperCursor.y)) {
                statusBar().setSpaceText(true);
                paperSpaceActive = true;
                markCurrentViewport(true);
                clearSelectionAndInput(true);
                requestRegen();
                return true;
            }
        }
    }
    // A double click that switched no space ends here. It may open the properties pane, yet still
    // returns false, because true is kept for a change of space.
    SelectionSet* selection = activeSelection();
    if (selection && !selection->empty() && frame)
        frame->showPropertiesPane();
    return false;
}
