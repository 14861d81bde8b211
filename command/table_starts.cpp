// Starts of built-in names that do more than the table's plain start:
// prompts with current values, the selection forms of MIRROR and ARRAY, the
// parameter resets, text mode, VIEWPORT outside a layout and PLOTSCALE.
#include "app_state.h"
#include "command_dialogs.h"
#include "command_line.h"
#include "command_registry.h"
#include "command_table.h"
#include "command_text.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "mirror_array.h"
#include "my_view.h"
#include "object.h"

namespace {

// Start handlers for named commands that need more than the plain start. Several call the plain
// start first and then replace its prompt or set a flag on the view or the command line, so their
// change has to come second; the helix handler sets its parameters before it. The handlers for
// MIRROR and ARRAY, VIEWPORT and PLOTSCALE may end or cancel the command instead of prompting.
bool cursorCorrectionStart(CommandContext& ctx, const BuiltinCommand& command)
{
    startBuiltinPlain(ctx, command);
    ctx.setPrompt(formatted(L"Enter cursor Y correction value [0.0-1.0] <%.3f>:", appState().cursorYCorrection));
    return true;
}

bool pointSizeStart(CommandContext& ctx, const BuiltinCommand& command)
{
    startBuiltinPlain(ctx, command);
    ctx.setPrompt(L"Enter new point size <" + std::to_wstring(displaySettings().pointSize) + L">: ");
    return true;
}

// MIRROR and ARRAY with objects selected: the visible ones become the
// command's object list and the selection is dropped.
bool selectionCopyStart(CommandContext& ctx, const BuiltinCommand& command)
{
    CMyView& view = ctx.view;
    view.startCommand(command.stateId);
    // Step 2 after startCommand is the case with objects selected; at another step the ordinary
    // prompt is shown and the selection is left alone.
    if (view.commandStep != 2) {
        ctx.setPrompt(command.prompt);
        return true;
    }
    CommandParams& params = view.commandParams;
    // The list is taken before the selection is cleared on the next line, which would otherwise
    // leave nothing to copy.
    params.ids = takeWorkList(view);
    view.clearSelectionAndInput(false);
    // The list can be empty even at step 2, when none of the selected objects is visible.
    if (params.ids.empty()) {
        ctx.message(L"No objects selected! Command ended.");
        ctx.line.commandEndedUnfinished = true;
        view.endCommand();
        return true;
    }
    view.inputMode = command.stateId == 7141 ? 0 : 1;
    ctx.setPrompt(command.selectedPrompt);
    return true;
}

bool helixStart(CommandContext& ctx, const BuiltinCommand& command)
{
    // The negative values mean "not given" to the helix step: one turn, and an end radius equal to
    // the start radius.
    ctx.view.commandParams.count = -1;
    ctx.view.commandParams.number = -1.0;
    return startBuiltinPlain(ctx, command);
}

// The dimension commands that pick one object.
bool singlePickStart(CommandContext& ctx, const BuiltinCommand& command)
{
    startBuiltinPlain(ctx, command);
    ctx.view.singlePick = true;
    ctx.view.showGrips = false;
    if (ctx.view.host)
        ctx.view.host->requestRepaint();
    return true;
}

bool textModeStart(CommandContext& ctx, const BuiltinCommand& command)
{
    startBuiltinPlain(ctx, command);
    ctx.line.textMode = true;
    return true;
}

bool viewportStart(CommandContext& ctx, const BuiltinCommand& command)
{
    if (ctx.view.isLayout)
        return startBuiltinPlain(ctx, command);
    ctx.message(L"Warning: Viewport command is not supported in Model Space for this version!");
    ctx.view.endCommand();
    if (ctx.view.host)
        ctx.view.host->requestRepaint();
    return true;
}

bool plotScaleStart(CommandContext& ctx, const BuiltinCommand&)
{
    CMyView& view = ctx.view;
    // A cancelled dialog returns false before the step and the command id are set.
    if (!commandDialogs().preparePlotScale(view)) {
        ctx.message(L"*Cancel*");
        return false;
    }
    view.commandStep = 1;
    view.commandId = 6331;
    const ViewportListsRef lists = view.viewports();
    // A negative index turns into a huge unsigned value, fails the bounds test below and gives the
    // scale 1.0, as does an index past the end of the list.
    const std::size_t index = static_cast<std::size_t>(view.currentViewportIndex);
    const double scale = index < lists.viewportScale.size() ? lists.viewportScale[index] : 1.0;
    ctx.setPrompt(formatted(L"Specify plot scale, 1[mm] = <%.4f> [units]: ", scale));
    return true;
}

} // namespace

void registerTableStarts(CommandRegistry& registry)
{
    registry.setStart(L"CURSYCORR", cursorCorrectionStart);
    registry.setStart(L"POINTSIZE", pointSizeStart);
    registry.setStart(L"MIRROR", selectionCopyStart);
    registry.setStart(L"ARRAY", selectionCopyStart);
    registry.setStart(L"HELIX", helixStart);
    registry.setStart(L"DIMRADIUS", singlePickStart);
    registry.setStart(L"DIMDIAMETER", singlePickStart);
    registry.setStart(L"DIMANGULAR", singlePickStart);
    registry.setStart(L"TEXT", textModeStart);
    registry.setStart(L"PURGE", textModeStart);
    // A block name may hold blanks.
    registry.setStart(L"INSERT", textModeStart);
    registry.setStart(L"VIEWPORT", viewportStart);
    registry.setStart(L"PLOTSCALE", plotScaleStart);
}
