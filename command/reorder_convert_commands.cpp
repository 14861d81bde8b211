// SENDBACK, BRINGFRONT and CONVTO3DPOLY, which act on the selection at once
// or after it is chosen, and EXPLODE of the selected block references.
#include "command_registry.h"
#include "command_table.h"
#include "draw_order.h"
#include "edit_command_support.h"
#include "explode_reference.h"
#include "my_view.h"
#include "polyline3d_conversion.h"

#include <string>

namespace {

void sendBackNow(CommandContext& ctx)
{
    sendToBack(ctx.view);
    endCommandAndRegen(ctx.view);
}

void bringFrontNow(CommandContext& ctx)
{
    bringToFront(ctx.view);
    endCommandAndRegen(ctx.view);
}

void convertNow(CommandContext& ctx)
{
    ctx.message(conversionMessage(convertSelectionTo3DPolylines(ctx.view)));
    endCommandAndRegen(ctx.view);
}

// Step 1 of the three: the selection is made, the operation runs.
template <void (*Now)(CommandContext&)>
void selectionStep(CommandContext& ctx, std::wstring& text, bool)
{
    if (ctx.view.commandStep != 1)
        return;
    text.clear();
    if (ctx.view.getSelectedCount() > 0)
        Now(ctx);
    else
        endCommandAndRegen(ctx.view);
}

// Explodes every block reference selected; the command ends.
void explodeSelection(CommandContext& ctx, std::wstring& text)
{
    std::wstring refusal;
    if (!explodeSelectedReferences(ctx.view, &refusal))
        ctx.message(refusal.empty() ? L"Error: You must select BlockReference object!" : refusal);
    text.clear();
    endCommandAndRegen(ctx.view);
}

void explode(CommandContext& ctx, std::wstring& text, bool)
{
    if (const mmObject* entity = firstSelectedEntity(ctx.view); entity && refuseLockedPick(ctx, *entity)) {
        text.clear();
        return;
    }
    explodeSelection(ctx, text);
}

// With objects selected before it, EXPLODE takes them all at once, in the
// command's one undo step; else it asks for one reference.
bool explodeStart(CommandContext& ctx, const BuiltinCommand& command)
{
    CMyView& view = ctx.view;
    if (view.getSelectedCount() < 1)
        return startBuiltinPlain(ctx, command);
    view.startCommand(command.stateId);
    std::wstring text;
    explodeSelection(ctx, text);
    return true;
}

} // namespace

void registerReorderConvertCommands(CommandRegistry& registry)
{
    registry.setSteps(6241, selectionStep<sendBackNow>);
    registry.setAction(L"SENDBACK", sendBackNow);
    registry.setSteps(6251, selectionStep<bringFrontNow>);
    registry.setAction(L"BRINGFRONT", bringFrontNow);
    registry.setSteps(9211, selectionStep<convertNow>);
    registry.setAction(L"CONVTO3DPOLY", convertNow);
    registry.setStart(L"EXPLODE", explodeStart);
    registry.setSteps(7151, explode);
}
