// The pick of a click: the entity drawn last under the cursor, within 10
// pixels (a hatch's fill only where no outline is), through the view's
// stored transforms (no GL context needed).
#include "my_view.h"

#include "drawing_data.h"
#include "graphics_interlock.h"
#include "locked_layers.h"
#include "object.h"
#include "screen_conversion.h"
#include "topmost_pick.h"
#include "viewport.h"
#include "working_viewport_layers.h"

#include <mutex>

// Returns the id of the entity hit, or -1 where the space, the scale or the cursor's conversion
// fails. The caller's scale and offsets replace those of the view's context, so they must match
// what is on screen.
int32_t CMyView::pickEntityAtCursor(double scale, double offX, double offY, bool* lockedHit)
{
    if (lockedHit)
        *lockedHit = false;
    EntitySpace* space = activeSpace();
    // Written as a negation so that a NaN scale is refused too.
    if (!space || !(scale > 0.0))
        return -1;
    const bool paper = isLayout && paperSpaceActive;
    ViewContext ctx = entityContext(paper);
    ctx.zoom = static_cast<float>(scale);
    ctx.offX = offX;
    ctx.offY = offY;
    const ViewportFrozenLayers frozen = frozenInWorkingViewport(*this);
    frozen.applyTo(ctx);
    double cx = 0.0, cy = 0.0;
    if (!screenToWorld(cursorPixel.x, cursorPixel.y, cx, cy, ctx.transform))
        return -1;
    // Ten pixels in world units: at a scale of 2 this is 5 units.
    const double tolerance = 10.0 / scale;
    // The extents prefilter only holds where the view looks straight down.
    const bool boxTest = viewPreset != 6;
    const bool clip = !(viewPreset != 0 && !isLayout);

    const LockedLayers locked(picksLockedEntities() || !drawing ? nullptr : &drawing->layers);
    std::lock_guard<std::mutex> lock(sceneGraphicsLock());
    TopmostPick pick;
    // Backwards through the list, so that a later entity is offered before those it covers and the
    // first accepted one ends the search.
    for (auto it = space->entities.rbegin(); it != space->entities.rend(); ++it) {
        const mmObject* entity = it->get();
        if (!entity || entity->erased || !entity->shown || frozen.hides(*entity))
            continue;
        const mmObject& outline = pickOutline(*space, *entity);
        if (boxTest) {
            const DrawingRect e = outline.getExtent(offX, offY);
            if (!(cx >= e.minX - tolerance && cx <= e.maxX + tolerance && cy >= e.minY - tolerance &&
                  cy <= e.maxY + tolerance))
                continue;
        }
        // A locked entity is tried on a pick of its own, so it cannot influence the result and
        // what lies beneath it can still be taken. Once one hit is reported, further locked ones
        // are skipped untested.
        if (locked.holds(*entity)) {
            if (lockedHit && !*lockedHit) {
                TopmostPick under;
                *lockedHit = under.offer(*entity, outline, cursorPixel.x, cursorPixel.y, ctx, clip) || under.id() >= 0;
            }
            continue;
        }
        if (pick.offer(*entity, outline, cursorPixel.x, cursorPixel.y, ctx, clip))
            break;
    }
    // May be a candidate that was held although no offer ended the loop.
    return pick.id();
}
