// COPY, CUT and PASTE through the program's entity clipboard.
#include "app_state.h"
#include "clipboard_operations.h"
#include "command_registry.h"
#include "edit_command_support.h"
#include "left_out_kinds.h"
#include "my_view.h"
#include "point_input.h"
#include "selected_entities.h"

#include <string>

namespace {

// COPY and CUT: objects, then the base point the clipboard keeps.
void copyOrCut(CommandContext& ctx, std::wstring& text, bool picked, void (*take)(CMyView&))
{
    CMyView& view = ctx.view;
    if (view.commandStep == 1) {
        text.clear();
        view.inputMode = 1;
        if (view.host)
            view.host->requestRepaint();
        view.commandStep = 2;
        ctx.setPrompt(L"Specify base point: ");
        return;
    }
    if (view.commandStep != 2)
        return;
    // A pick has stored the base point already; Enter keeps the last one. A
    // word is refused before anything is taken, and the point asked again.
    if (!picked && !text.empty() && !typedPoint(ctx, text, appState().clipboardBasePoint))
        return;
    if (view.getSelectedCount() > 0) {
        const std::wstring warning = leftOutWarning(view, selectedIds(view), LeftOutEdit::Clipboard);
        take(view);
        if (!warning.empty())
            ctx.message(warning);
    }
    endEditCommand(ctx, text);
}

void copy(CommandContext& ctx, std::wstring& text, bool picked)
{
    copyOrCut(ctx, text, picked, copySelection);
}

void cut(CommandContext& ctx, std::wstring& text, bool picked)
{
    copyOrCut(ctx, text, picked, cutSelection);
}

void paste(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    if (view.commandStep != 1)
        return;
    mmPoint at;
    if (picked)
        pasteClipboard(view, view.commandParams.pointA);
    else if (typedPoint(ctx, text, at))
        pasteClipboard(view, at);
    else if (!text.empty())
        return; // a word: refused, the point asked again; Enter pastes nothing
    endEditCommand(ctx, text);
}

} // namespace

void registerClipboardCommands(CommandRegistry& registry)
{
    registry.setSteps(6271, copy);
    registry.setSteps(6261, cut);
    registry.setSteps(6281, paste);
}
