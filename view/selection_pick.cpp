// Selection helpers of the space worked on: select all, window and crossing
// selection, and the hover pick. Picks convert through the view's stored
// transforms, so they need no GL context.
#include "my_view.h"

#include "carried_record_transform.h"
#include "drawing_data.h"
#include "command_output.h"
#include "graphics_interlock.h"
#include "locked_layers.h"
#include "object.h"
#include "polyline.h"
#include "screen_conversion.h"
#include "topmost_pick.h"
#include "viewport.h"
#include "working_viewport_layers.h"

#include <algorithm>
#include <mutex>

// Gives -1 when no space is active, so callers need no check of their own.
int32_t CMyView::getSelectedId(int32_t index)
{
    SelectionSet* selection = activeSelection();
    return selection ? selection->getAt(index) : -1;
}

void CMyView::addToSelection(int32_t id, bool refresh)
{
    if (SelectionSet* selection = activeSelection())
        selection->add(id, refresh);
}

void CMyView::removeFromSelection(int32_t id, bool refresh)
{
    if (SelectionSet* selection = activeSelection())
        selection->remove(id, refresh);
}

int32_t CMyView::getSelectedCount()
{
    SelectionSet* selection = activeSelection();
    return selection ? selection->count() : 0;
}

// The selected ids stay; with the flag off, drawHighlightChanges draws nothing.
void CMyView::clearSelectionFlag()
{
    if (SelectionSet* selection = activeSelection())
        selection->setHighlighted(false);
}

namespace {

// The common condition of select all, window selection and hover; layer locks and frozen layers
// are checked separately by those that need them.
bool pickable(const mmObject* entity)
{
    return entity && !entity->erased && entity->shown;
}

void refreshPalette(ViewFrame* frame)
{
    if (!frame)
        return;
    if (SelectionPalette* palette = frame->propertiesPalette())
        palette->refreshValues();
}

// A carried record takes an id of its space when first selected: the
// selection knows it by that.
void selectCarried(EntitySpace& space, CarriedRecord& record)
{
    // A negative id means none was given yet. Once given, it stays on the record, so selecting it
    // again adds the same id.
    if (record.id < 0)
        record.id = space.nextEntityId();
    space.selection.add(record.id, false);
}

// Whether a carried record may be picked: its layer, where the drawing has
// it, is shown, as an entity's must be.
bool carriedPickable(const DrawingData& drawing, const CarriedRecord& record)
{
    const auto layer = drawing.layers.find(record.layerId);
    return layer == drawing.layers.end() || layerDrawn(layer->second);
}

// Regenerate when the cached scene holds the highlights, else repaint.
void redrawSelection(CMyView& view, bool regen)
{
    if (regen)
        view.requestRegen();
    else if (view.host)
        view.host->requestRepaint();
}

} // namespace

void CMyView::selectAll()
{
    EntitySpace* space = activeSpace();
    if (!space)
        return;
    // The two counts feed the command window's message: what was selected, and what was passed
    // over on locked layers.
    int counted = 0;
    int leftOut = 0;
    const LockedLayers locked(drawing ? &drawing->layers : nullptr);
    {
        // Held for the entity loop only and released before the palette and the redraw are called.
        std::lock_guard<std::mutex> lock(sceneGraphicsLock());
        for (const EntityPtr& entity : space->entities) {
            if (!pickable(entity.get()))
                continue;
            // Tested after pickable, so that a hidden or erased entity on a locked layer is not
            // reported as left out.
            if (locked.holds(*entity)) {
                ++leftOut;
                continue;
            }
            int delta = 0;
            // The return value is the change to the highlight count, which decides below between a
            // regeneration and a repaint.
            highlightCount += entity->setSelected(true, delta);
            space->selection.add(entity->id, false);
            ++counted;
        }
    }
    // The records carried beside the entities (not drawn) are edited with
    // them, so they are selected too.
    if (std::vector<CarriedRecord>* records = drawing->carried.at(space, CarriedRecords::kSpaceItself)) {
        for (CarriedRecord& record : *records) {
            if (!carriedPickable(*drawing, record))
                continue;
            if (locked.holdsLayer(record.layerId)) {
                ++leftOut;
                continue;
            }
            selectCarried(*space, record);
            ++counted;
        }
    }
    if (commandWindow) {
        std::wstring message = L"\n_select_all_ > " + std::to_wstring(counted) + L" objects selected.";
        if (leftOut > 0)
            message += L" " + lockedLeftOutMessage(leftOut);
        commandWindow->setPendingMessage(message);
    }
    refreshPalette(frame);
    // From 100 highlights on the scene is regenerated; with 99 a repaint is enough.
    redrawSelection(*this, highlightCount >= 100 && !space->selection.empty());
}

namespace {

// Strict on every side: a box ending at x = 10 is not inside a window whose edge is at 10.
bool boxStrictlyInside(const DrawingRect& e, const DrawingRect& w)
{
    return e.minX > w.minX && e.maxX < w.maxX && e.minY > w.minY && e.maxY < w.maxY;
}

// A carried record is taken by a window holding all its points, by a
// crossing window holding one; one without known points by neither.
bool carriedInWindow(const CarriedRecord& record, const DrawingRect& w, double dx, double dy, bool crossing)
{
    const std::vector<std::pair<double, double>> points = carriedRecordPoints(record);
    if (points.empty())
        return false;
    // Starting from true is sound only because a record without points has already been turned
    // away; otherwise a plain window would take it.
    bool all = true;
    bool any = false;
    for (const auto& [x, y] : points) {
        // The offset is taken off the record's points to bring them into the window's coordinates:
        // x = 1005 with dx = 1000 is tested as 5.
        const bool inside = x - dx > w.minX && x - dx < w.maxX && y - dy > w.minY && y - dy < w.maxY;
        all = all && inside;
        any = any || inside;
    }
    return crossing ? any : all;
}

} // namespace

// Takes entities and carried records in the rubber rectangle into the selection, or out of it when
// remove is set. The rectangle must exist and have a corner, as its first vertex is read
// unchecked. Returns whether anything matched on an unlocked layer, even if its selection state
// was already as wanted. Redrawing is left to the caller.
bool SelectByWindow(CMyView& view, bool remove, bool crossing)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return false;
    const bool paper = view.isLayout && view.paperSpaceActive;
    // Paper space uses its coordinates as they are; model space is shifted by the view's offset,
    // both for the extents and for the carried points.
    const double dx = paper ? 0.0 : view.coordOffset.x;
    const double dy = paper ? 0.0 : view.coordOffset.y;
    ViewContext ctx = view.entityContext(paper);
    const ViewportFrozenLayers frozen = frozenInWorkingViewport(view);
    frozen.applyTo(ctx);

    const mmPointList& corners = view.rubberRect->vertices;
    // Starts at one corner and grows over the others, so the direction in which the window was
    // dragged does not matter here.
    DrawingRect window{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < corners.count; ++i) {
        window.minX = std::min(window.minX, corners[i].x);
        window.minY = std::min(window.minY, corners[i].y);
        window.maxX = std::max(window.maxX, corners[i].x);
        window.maxY = std::max(window.maxY, corners[i].y);
    }

    bool hit = false;
    int leftOut = 0;
    const LockedLayers locked(view.drawing ? &view.drawing->layers : nullptr);
    {
        std::lock_guard<std::mutex> lock(sceneGraphicsLock());
        for (const EntityPtr& entity : space->entities) {
            if (!pickable(entity.get()) || frozen.hides(*entity))
                continue;
            const mmObject& outline = pickOutline(*space, *entity);
            // The cheap box test comes first; the outline itself is tested only for a crossing
            // window whose box test failed.
            const bool inside = boxStrictlyInside(outline.getExtent(dx, dy), window);
            if (!inside && !(crossing && outline.crossesRect(window, ctx, true)))
                continue;
            // Checked after the geometry, so leftOut counts only locked entities the window would
            // have taken.
            if (locked.holds(*entity)) {
                ++leftOut;
                continue;
            }
            hit = true;
            int delta = 0;
            view.highlightCount += entity->setSelected(!remove, delta);
            if (remove) {
                space->selection.remove(entity->id, false);
                // Without the texture cache the overlay draws just the changes, so each one is
                // noted for drawHighlightChanges, here and in highlightSnapshot below.
                if (!view.textureCaching)
                    view.deselectedSet.add(entity->id, true);
            } else {
                space->selection.add(entity->id, false);
                if (!view.textureCaching)
                    view.highlightSnapshot.add(entity->id, true);
            }
        }
    }
    if (std::vector<CarriedRecord>* records =
            view.drawing ? view.drawing->carried.at(space, CarriedRecords::kSpaceItself) : nullptr) {
        for (CarriedRecord& record : *records) {
            if (!carriedPickable(*view.drawing, record) || !carriedInWindow(record, window, dx, dy, crossing))
                continue;
            if (locked.holdsLayer(record.layerId)) {
                ++leftOut;
                continue;
            }
            hit = true;
            // Carried records have no highlight to count or redraw, so only the selection's ids
            // change.
            if (remove)
                space->selection.remove(record.id, false);
            else
                selectCarried(*space, record);
        }
    }
    // Locked entities are mentioned only when selecting; taking entities out passes over them
    // silently.
    if (leftOut > 0 && !remove)
        commandOutput().echoMessage(lockedLeftOutMessage(leftOut));
    refreshPalette(view.frame);
    return hit;
}

// The first click opens the window at the cursor and returns. The second selects with it and
// closes it, so selectionWindowOpen tells which click this is.
void CMyView::selectionWindowClick()
{
    if (!selectionWindowOpen) {
        resetRubberRect(cursorPoint.x, cursorPoint.y);
        selectionWindowOpen = true;
        return;
    }
    // Vertices 0 and 2 are opposite corners. With corner 0 at x = 300 and corner 2 at x = 100 the
    // window is crossing; the other way round, entities must lie wholly inside.
    const bool crossing = rubberRect->vertices[0].x > rubberRect->vertices[2].x;
    const bool remove = lastModifierKey == 16;
    SelectByWindow(*this, remove, crossing);
    // Read again after the window was applied, since the selection may have just been filled or
    // emptied.
    SelectionSet* selection = activeSelection();
    if (selection && !selection->empty())
        inputType = 3;
    // Closed before the redraw is asked for, because the overlay draws the window's outline for as
    // long as this is set.
    selectionWindowOpen = false;
    redrawSelection(*this, highlightCount >= 100 && selection && !selection->empty());
}

// Leaves in hoverId the entity under the cursor, by the same walk and the same 10-pixel reach as
// pickEntityAtCursor, but with the scale and offsets of the view's own context.
void CMyView::findEntityUnderCursor()
{
    // Reset first, so that each early return leaves no entity hovered rather than the last one.
    hoverId = -1;
    EntitySpace* space = activeSpace();
    if (!space)
        return;
    const bool paper = isLayout && paperSpaceActive;
    ViewContext ctx = entityContext(paper);
    // In paper space the scale is pixels per mm times the paper zoom: 2.5 times 2 gives 5 pixels
    // to the unit, and so an aperture of 2 units below.
    if (paper)
        ctx.zoom = static_cast<float>(pixelsPerMm * paperZoom);
    const ViewportFrozenLayers frozen = frozenInWorkingViewport(*this);
    frozen.applyTo(ctx);
    const double dx = ctx.offX;
    const double dy = ctx.offY;

    // World coordinates serve the box test only; the outlines are tested against the cursor's
    // pixel through ctx.
    double cx = 0.0, cy = 0.0;
    if (!screenToWorld(cursorPixel.x, cursorPixel.y, cx, cy, ctx.transform))
        return;
    // The box test compares in single precision, as the pick always did.
    const double fx = static_cast<float>(cx);
    const double fy = static_cast<float>(cy);
    const double aperture = 10.0 / ctx.zoom;
    // With viewPreset 6 the extents cannot rule an entity out, so each one not hidden or locked
    // goes to the outline test.
    const bool boxTest = viewPreset != 6;
    const bool clip = !(viewPreset != 0 && !isLayout);

    // The hover shows what a click would take.
    const LockedLayers locked(picksLockedEntities() || !drawing ? nullptr : &drawing->layers);
    // Held to the end of the method, so the entity list is walked under the same lock as in the
    // other picks.
    std::lock_guard<std::mutex> lock(sceneGraphicsLock());
    TopmostPick pick;
    for (auto it = space->entities.rbegin(); it != space->entities.rend(); ++it) {
        const mmObject* entity = it->get();
        // Locked entities are passed over without a report; what lies under them can still be
        // hovered.
        if (!pickable(entity) || frozen.hides(*entity) || locked.holds(*entity))
            continue;
        const mmObject& outline = pickOutline(*space, *entity);
        if (boxTest) {
            // The extents take the same offsets as the context, so that box and cursor are
            // compared in one coordinate system.
            const DrawingRect e = outline.getExtent(dx, dy);
            if (!(e.minX - aperture < fx && fx < e.maxX + aperture && e.minY - aperture < fy &&
                  fy < e.maxY + aperture))
                continue;
        }
        // The walk runs from the end of the list, so the first accepted entity is the topmost and
        // nothing below it needs testing.
        if (pick.offer(*entity, outline, cursorPixel.x, cursorPixel.y, ctx, clip))
            break;
    }
    // The click's pick finds the same entity.
    hoverId = pick.id();
}
