// BREAK (7161): a 2D or 3D polyline or a spline, then the break point.
#include "break_entity.h"
#include "command_registry.h"
#include "edit_command_support.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"
#include "replacement_undo.h"

namespace {

// Runs once for each line or pick while the command is active: step 1 checks the selected entity,
// step 2 takes the point and breaks it. A locked entity leaves step 1 waiting for another pick,
// while a wrong type ends the command.
void breakStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    if (view.commandStep == 1) {
        const mmObject* entity = firstSelectedEntity(view);
        if (entity && refuseLockedPick(ctx, *entity)) {
            text.clear();
            return;
        }
        // With nothing selected the type is 0, so no null pointer is read.
        const int type = entity ? entity->typeCode : 0;
        if (type == EntityTypePolyline || type == EntityTypeSpline || type == EntityType3DPolyline) {
            view.commandStep = 2;
            view.inputMode = 1;
            ctx.setPrompt(L"Specify break point: ");
            text.clear();
        } else {
            ctx.message(L"Error: You must select polyline object!");
            endEditCommand(ctx, text);
        }
        return;
    }
    if (view.commandStep != 2)
        return;
    mmPoint at;
    if (!stepPoint(ctx, text, picked, view.commandParams.pointA, at))
        return; // not a point: the prompt stays
    if (mmObject* entity = firstSelectedEntity(view)) {
        EditOutcome outcome;
        // The original is erased only when the break succeeded, with the ids of the pieces that
        // replace it. A message is shown either way, and the command ends even if nothing was
        // broken.
        if (breakEntity(view, *entity, at, &outcome))
            eraseReplacedEntity(view, *entity, outcome.createdIds);
        if (!outcome.message.empty())
            ctx.message(outcome.message);
    }
    view.requestRegen();
    view.clearSelectionAndInput(true);
    endEditCommand(ctx, text);
}

} // namespace

void registerBreakCommand(CommandRegistry& registry)
{
    registry.setSteps(7161, breakStep);
}
