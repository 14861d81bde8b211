// LAYERMCUR: the layer of a selected object becomes the current layer. With
// objects selected before it starts it acts at once on the first of them;
// otherwise it asks for one object.
#include "command_line.h"
#include "command_registry.h"
#include "command_table.h"
#include "current_layer.h"
#include "drawing_data.h"
#include "edit_command_support.h"
#include "my_view.h"
#include "object.h"

#include <string>

namespace {

constexpr int LayerOfObjectState = 7821;

void makeObjectLayerCurrent(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    EntitySpace* space = view.activeSpace();
    const mmObject* entity = space && view.getSelectedCount() > 0 ? FindEntity(*space, view.getSelectedId(0)) : nullptr;
    if (entity && ctx.drawing) {
        if (makeLayerCurrent(*ctx.drawing, entity->layerId))
            ctx.message(L"Current layer is \"" + currentLayerName(*ctx.drawing) + L"\".");
        else
            ctx.message(L"The object's layer no longer exists! Current layer not changed.");
    }
    endCommandAndRegen(view);
}

bool layerOfObjectStart(CommandContext& ctx, const BuiltinCommand& command)
{
    startBuiltinPlain(ctx, command);
    if (ctx.view.commandId == command.stateId) {
        ctx.view.singlePick = true;
        ctx.view.showGrips = false;
    }
    return true;
}

// The picked object is the selection; Enter without one ends the command.
void layerOfObjectStep(CommandContext& ctx, std::wstring& text, bool)
{
    text.clear();
    if (ctx.view.getSelectedCount() > 0)
        makeObjectLayerCurrent(ctx);
    else
        endCommandAndRegen(ctx.view);
}

} // namespace

void registerLayerCurrentCommand(CommandRegistry& registry)
{
    registry.setStart(L"LAYERMCUR", layerOfObjectStart);
    registry.setAction(L"LAYERMCUR", makeObjectLayerCurrent);
    registry.setSteps(LayerOfObjectState, layerOfObjectStep);
}
