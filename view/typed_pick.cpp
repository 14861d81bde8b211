// A point typed at an object-selection prompt picks the object there, as a
// click at that point would.
#include "my_view.h"

#include "drawing_data.h"
#include "object.h"
#include "screen_conversion.h"

bool CMyView::selectAtTypedPoint(const mmPoint& point, bool* lockedHit)
{
    const bool paper = isLayout && paperSpaceActive;
    const double offX = paper ? 0.0 : coordOffset.x;
    const double offY = paper ? 0.0 : coordOffset.y;
    const double scale = paper ? pixelsPerMm * paperZoom : currentZoom();
    int px = 0, py = 0;
    const ViewTransform transform = entityContext(paper).transform;
    worldToScreen(point.x - offX, point.y - offY, px, py, transform);
    // Picking is by pixels: a point off the window finds nothing there.
    if (px < 0 || py < 0 || px > transform.viewport[2] || py > transform.viewport[3])
        return false;
    const PixelPoint mouse = cursorPixel;
    cursorPixel = {px, py};
    const int32_t hit = pickEntityAtCursor(scale, offX, offY, lockedHit);
    cursorPixel = mouse;
    EntitySpace* space = activeSpace();
    mmObject* entity = hit >= 0 && space ? FindEntity(*space, hit) : nullptr;
    if (!entity)
        return false;
    int delta = 0;
    highlightCount += entity->setSelected(true, delta);
    addToSelection(hit, true);
    if (!textureCaching && !singlePick)
        highlightSnapshot.add(hit, true);
    inputPoint = point;
    inputType = singlePick ? 4 : 3;
    if (highlightCount >= 100)
        requestRegen();
    else if (host)
        host->requestRepaint();
    return true;
}
