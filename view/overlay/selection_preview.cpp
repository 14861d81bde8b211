// The selection as MOVE, ROTATE and SCALE would leave it with the cursor as
// their second point, and the block reference INSERT would place.
#include "my_view.h"

#include "block_ref.h"
#include "drawing_data.h"
#include "hatch.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The zoom of the space worked on: the paper's in a layout's paper space,
// else the current viewport's.
float previewZoom(CMyView& view)
{
    if (view.isLayout && view.paperSpaceActive)
        return static_cast<float>(view.paperZoom * view.pixelsPerMm);
    return view.currentZoom();
}

mmPoint viewOffsetPoint(const CMyView& view)
{
    if (view.isLayout && view.paperSpaceActive)
        return mmPoint(0.0, 0.0, 0.0);
    return mmPoint(view.coordOffset.x, view.coordOffset.y, 0.0);
}

// Each selected entity of the space worked on, cloned, transformed, drawn
// once with the offsets given and dropped.
void drawTransformedSelection(CMyView& view, double offX, double offY,
                              const std::function<void(mmObject&, const ViewContext&)>& transform)
{
    SelectionSet* set = view.activeSelection();
    EntitySpace* space = view.activeSpace();
    if (!set || !space)
        return;
    ViewContext plain;
    plain.glyphs = view.glyphTable;
    plain.greyLevel = view.greyLevel;
    ViewContext drawn = plain;
    drawn.zoom = previewZoom(view);
    drawn.offX = offX;
    drawn.offY = offY;
    for (int32_t i = 0; i < view.getSelectedCount(); ++i) {
        const mmObject* entity = FindEntity(*space, set->getAt(i));
        if (!entity)
            continue;
        std::unique_ptr<mmObject> clone = entity->clone(view.glyphTable, view.greyLevel);
        if (!clone)
            continue;
        transform(*clone, plain);
        clone->draw(drawn, DrawModeNormal, GL_LINE_STRIP, false);
    }
    // The scene reports its own hatches; a preview's copies say nothing.
    hatchRenderStopped() = false;
}

} // namespace

void CMyView::drawMovePreview()
{
    const mmPoint& from = commandParams.pointA;
    const double dx = cursorPoint.x - from.x;
    const double dy = cursorPoint.y - from.y;
    // Moved by the cursor in view coordinates and drawn without the offset:
    // a point at the base point lands under the cursor.
    drawTransformedSelection(*this, 0.0, 0.0,
                             [&](mmObject& e, const ViewContext& ctx) { e.move(dx, dy, ctx); });
}

void CMyView::drawRotatePreview()
{
    const mmPoint offset = viewOffsetPoint(*this);
    const mmPoint& base = commandParams.pointA;
    const double angle =
        std::atan2(cursorPoint.y - (base.y - offset.y), cursorPoint.x - (base.x - offset.x)) * 180.0 / std::numbers::pi;
    drawTransformedSelection(*this, offset.x, offset.y,
                             [&](mmObject& e, const ViewContext& ctx) { e.rotate(base, angle, ctx); });
}

void CMyView::drawScalePreview()
{
    const mmPoint offset = viewOffsetPoint(*this);
    const mmPoint& base = commandParams.pointA;
    const double factor = std::hypot(cursorPoint.x - (base.x - offset.x), cursorPoint.y - (base.y - offset.y));
    drawTransformedSelection(*this, offset.x, offset.y,
                             [&](mmObject& e, const ViewContext& ctx) { e.scale(base, factor, factor, ctx); });
}

void CMyView::drawInsertPreview(mmBlockRef& reference)
{
    // The mouse move has put the insertion point at the cursor point, in
    // view coordinates: drawn without the offset.
    if (reference.vertices.count < 1)
        return;
    ViewContext ctx;
    ctx.zoom = previewZoom(*this);
    ctx.glyphs = glyphTable;
    ctx.greyLevel = greyLevel;
    reference.draw(ctx, DrawModeNormal, GL_LINE_STRIP, false);
}
