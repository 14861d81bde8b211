// PLINEJOIN (7191): the polyline, then the objects joined to it.
#include "app_state.h"
#include "command_registry.h"
#include "edit_command_support.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"
#include "polyline_join.h"

namespace {

// Step 1 takes the target polyline, step 2 the objects to join to it. A locked target is refused
// without leaving step 1, whereas a missing or wrong object ends the command.
void joinStep(CommandContext& ctx, std::wstring& text, bool)
{
    CMyView& view = ctx.view;
    if (view.commandStep == 1) {
        mmObject* entity = firstSelectedEntity(view);
        if (entity && refuseLockedPick(ctx, *entity)) {
            text.clear();
            return;
        }
        if (!entity || (entity->typeCode != EntityTypePolyline && entity->typeCode != EntityType3DPolyline)) {
            ctx.message(L"Error: You must select polyline object!");
            endEditCommand(ctx, text);
            return;
        }
        // The target is kept in tempEntity because the selection is cleared next, to be filled
        // with the objects to join.
        appState().tempEntity = entity;
        view.clearSelectionAndInput(false);
        view.commandStep = 2;
        view.inputMode = 2;
        view.singlePick = false;
        view.showGrips = false;
        ctx.setPrompt(L"Specify other lines/polylines/arcs to join: ");
        text.clear();
        return;
    }
    if (view.commandStep != 2)
        return;
    // The target's type picks the join routine. With nothing selected in step 2, the command ends
    // without joining.
    if (view.getSelectedCount() > 0 && appState().tempEntity) {
        if (appState().tempEntity->typeCode == EntityTypePolyline)
            joinToPolyline(view);
        else if (appState().tempEntity->typeCode == EntityType3DPolyline)
            joinTo3DPolyline(view);
    }
    view.clearSelectionAndInput(true);
    endEditCommand(ctx, text);
}

} // namespace

void registerPolylineJoinCommand(CommandRegistry& registry)
{
    registry.setSteps(7191, joinStep);
}
