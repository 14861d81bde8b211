/*
 * Turns a point typed at an object-selection step into a pick before the step itself sees the
 * text.
 */
#include "typed_selection_point.h"

#include "command_registry.h"
#include "locked_layers.h"
#include "my_view.h"
#include "point_input.h"

bool takeTypedSelectionPoint(CommandContext& ctx, std::wstring& text, bool& picked)
{
    CMyView& view = ctx.view;
    if (picked || text.empty() || view.inputMode != 2 || view.commandId == 0 || view.commandId >= 100000)
        return false;
    mmPoint point;
    if (!readPoint(text, PointForm::Full, view.lastPoint, view.cursorPoint, point))
        return false;
    bool lockedHit = false;
    const bool selected = view.selectAtTypedPoint(point, &lockedHit);
    text.clear();
    // A miss uses up the text too and returns true, so the step never takes it for an empty Enter
    // and ends the selection.
    if (!selected) {
        if (lockedHit)
            ctx.message(LockedObjectMessage);
        return true;
    }
    if (!view.singlePick)
        return true;
    picked = true;
    return false;
}
