/*
 * Holds the small steps the editing commands have in common: finding the selected entity, refusing
 * a locked one, reading points and ending. Both point readers store a typed point in lastPoint, so
 * the next relative input starts from it, and neither changes the caller's point on failure.
 */
#include "edit_command_support.h"

#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "entity_types.h"
#include "locked_layers.h"
#include "my_view.h"
#include "object.h"
#include "point_input.h"

mmObject* firstSelectedEntity(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    if (!space || view.getSelectedCount() < 1)
        return nullptr;
    return FindEntity(*space, view.getSelectedId(0));
}

bool refuseLockedPick(CommandContext& ctx, const mmObject& entity)
{
    CMyView& view = ctx.view;
    if (!view.drawing || !LockedLayers(&view.drawing->layers).holds(entity))
        return false;
    ctx.message(LockedObjectMessage);
    // Dropping the pick lets the same step take another object; the command itself is not ended.
    view.clearSelectionAndInput(true);
    view.requestRegen();
    return true;
}

void endEditCommand(CommandContext& ctx, std::wstring& text)
{
    text.clear();
    endCommandAndRegen(ctx.view);
}

void endCommandAndRegen(CMyView& view)
{
    view.endCommand();
    view.requestRegen();
}

bool isPolyline(const mmObject* entity)
{
    return entity && (entity->typeCode == EntityTypePolyline || entity->typeCode == EntityType3DPolyline);
}

bool typedPoint(CommandContext& ctx, const std::wstring& text, mmPoint& point)
{
    mmPoint read;
    if (!readPoint(text, PointForm::Full, ctx.view.lastPoint, ctx.view.cursorPoint, read)) {
        // An empty line is turned down without a message, since there is no text to complain
        // about.
        if (!text.empty())
            refusePoint(ctx, text);
        return false;
    }
    point = read;
    ctx.view.lastPoint = point;
    return true;
}

bool stepPoint(CommandContext& ctx, const std::wstring& text, bool picked, const mmPoint& pick, mmPoint& point)
{
    // A pick is passed on as it is, without touching lastPoint.
    if (picked) {
        point = pick;
        return true;
    }
    double x = 0.0, y = 0.0, z = 0.0;
    int count = 0;
    parsePointText(text, ctx.view.lastPoint, x, y, z, count);
    // Only x,y or x,y,z counts as a point; any other count is refused.
    if (count != 2 && count != 3) {
        if (!text.empty())
            refusePoint(ctx, text);
        return false;
    }
    point = mmPoint(x, y, z);
    ctx.view.lastPoint = point;
    return true;
}
