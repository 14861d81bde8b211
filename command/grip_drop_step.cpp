// A point typed while a grip is dragged drops the grip there, as a click at
// that point would. "@" and a lone distance start from where the grip was.
#include "app_state.h"
#include "command_registry.h"
#include "drawing_steps.h"
#include "grip_edit_drop.h"
#include "my_view.h"
#include "object.h"
#include "point_input.h"

namespace {

// The grabbed grip's place before the drag, drawing coordinates.
bool grabbedGrip(mmPoint& grip)
{
    const AppState& state = appState();
    const mmObject* entity = state.tempEntity;
    const int i = state.tempPointIndex;
    if (!entity || i < 0 || i >= entity->grips.count)
        return false;
    const mmPoint& g = entity->grips[i];
    grip = mmPoint(g.x, g.y, g.z);
    return true;
}

void dropTypedPoint(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    // A click has dropped the grip in the view already, or left the reason
    // it could not.
    mmPoint base;
    if (picked || text.empty() || view.commandStep != 1 || !grabbedGrip(base))
        return;
    const PointText parsed = splitPointText(text, true);
    mmPoint point;
    if (!evaluatePoint(parsed, PointForm::FullDirectDistance, base, cursorInDrawing(view), point)) {
        refusePoint(ctx, text);
        return;
    }
    const mmPoint offset = drawingOffset(view);
    GripDrop drop;
    drop.pick = mmPoint(point.x - offset.x, point.y - offset.y, point.z);
    drop.cursor = drop.pick;
    drop.offX = offset.x;
    drop.offY = offset.y;
    drop.zGiven = parsed.count == 3;
    const std::wstring refused = view.dropGrip(drop);
    if (!refused.empty())
        ctx.message(refused);
    text.clear();
}

} // namespace

void registerGripDropStep(CommandRegistry& registry)
{
    registry.setSteps(CommandStateGripEdit, dropTypedPoint);
}
