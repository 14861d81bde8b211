/*
 * Builds the right-click menu from the view's command, step, selection and clipboard, and runs a
 * picked entry as command-line input. buildContextMenu either sets asEnter or fills entries, and
 * runContextMenuChoice looks the picked id up in the menu it is handed, so two text entries of one
 * menu must not share an id. Effects on the view go through commandWindow; without one, both run
 * functions return at once.
 */
#include "context_menu.h"

#include "app_state.h"
#include "command_states.h"
#include "my_view.h"
#include "view_keys.h"

namespace {

void entry(ContextMenu& menu, int id, const wchar_t* text, std::vector<std::wstring> runs)
{
    menu.entries.push_back(ContextMenuEntry{id, text, false, std::move(runs), false});
}

void separator(ContextMenu& menu, int id)
{
    menu.entries.push_back(ContextMenuEntry{id, L"", true, {}, false});
}

void mainMenu(CMyView& view, ContextMenu& menu)
{
    const std::vector<std::wstring>& recent = appState().recentCommands;
    // With no recent command the entry carries no texts, so picking it runs nothing.
    if (recent.empty())
        entry(menu, 1, L"Last command", {});
    else
        menu.entries.push_back(ContextMenuEntry{1, recent.back(), false, {recent.back()}, false});
    separator(menu, 2);
    entry(menu, 3, L"Pan", {L"PAN"});
    // Two lines run in turn: ZOOM starts the command and R answers it.
    entry(menu, 4, L"Zoom", {L"ZOOM", L"R"});
    entry(menu, 5, L"Zoom Extent", {L"ZOOM", L"E"});
    // Ids stay fixed whichever groups show: with only the clipboard filled, separator 6 and Paste
    // 12 are added.
    const bool selected = view.getSelectedCount() > 0;
    const bool clipboard = !appState().entityClipboard.entities.empty();
    if (selected || clipboard)
        separator(menu, 6);
    if (selected) {
        menu.entries.push_back(ContextMenuEntry{7, L"Deselect All", false, {}, true});
        separator(menu, 8);
        entry(menu, 9, L"Delete", {L"ERASE"});
        entry(menu, 10, L"Cut", {L"CUT"});
        entry(menu, 11, L"Copy", {L"COPY"});
    }
    if (selected || clipboard)
        entry(menu, 12, L"Paste", {L"PASTE"});
    if (selected) {
        separator(menu, 13);
        entry(menu, 14, L"Move", {L"MOVE"});
        entry(menu, 15, L"Rotate", {L"ROTATE"});
        entry(menu, 16, L"Scale", {L"SCALE"});
    }
}

// Steps without a branch leave the menu empty with asEnter false: Pline at step 0 shows nothing,
// and the click is not taken as Enter.
void optionMenu(CMyView& view, ContextMenu& menu)
{
    switch (view.commandId) {
    case command_state::Pline:
        if (view.commandStep == 1) {
            entry(menu, 1, L"Exit", {L""});
            separator(menu, 50);
            entry(menu, 2, L"Arc", {L"A"});
            entry(menu, 3, L"Length", {L"N"});
            entry(menu, 4, L"Close", {L"C"});
        } else if (view.commandStep == 2 || view.commandStep == 32) {
            entry(menu, 1, L"Exit", {L""});
            separator(menu, 50);
            entry(menu, 2, L"Second point", {L"S"});
            entry(menu, 3, L"Line", {L"L"});
            entry(menu, 4, L"Close", {L"C"});
        }
        break;
    case command_state::Poly3D:
        entry(menu, 1, L"Exit", {L"E"});
        separator(menu, 50);
        entry(menu, 2, L"Length", {L"L"});
        entry(menu, 3, L"Close", {L"C"});
        break;
    case command_state::Ellipse:
        if (view.commandStep == 1) {
            entry(menu, 1, L"Arc", {L"A"});
            entry(menu, 2, L"Center", {L"C"});
        }
        break;
    default: // ZOOM, PAN, 3DORBIT
        entry(menu, 1, L"Exit", {L""});
        separator(menu, 2);
        break;
    }
}

} // namespace

const ContextMenuEntry* ContextMenu::find(int id) const
{
    for (const ContextMenuEntry& e : entries) {
        // Separators carry ids too but are skipped, so looking one up gives null.
        if (e.id == id && !e.separator)
            return &e;
    }
    return nullptr;
}

ContextMenu buildContextMenu(CMyView& view)
{
    ContextMenu menu;
    switch (view.commandId) {
    case 0:
        // An extension's command runs while commandId is 0, so it has to be told from the idle
        // view here.
        if (view.extensionCommandId != 0)
            menu.asEnter = true;
        else
            mainMenu(view, menu);
        break;
    case command_state::Pline:
    case command_state::Poly3D:
    case command_state::Ellipse:
    case command_state::Zoom:
    case command_state::Pan:
    case command_state::Orbit:
        optionMenu(view, menu);
        break;
    default:
        menu.asEnter = true;
        break;
    }
    return menu;
}

void runContextMenuChoice(CMyView& view, const ContextMenu& menu, int id)
{
    const ContextMenuEntry* chosen = menu.find(id);
    if (!chosen || !view.commandWindow)
        return;
    // Deselect All has no texts to run; it sends Esc and returns before the loop.
    if (chosen->deselectAll) {
        view.commandWindow->forwardKey(keys::Esc, 0);
        return;
    }
    for (const std::wstring& text : chosen->runs)
        view.commandWindow->runLine(text, false);
}

void runRightClickAsEnter(CMyView& view)
{
    if (!view.commandWindow)
        return;
    view.commandWindow->clearInputModes();
    view.commandWindow->runLine(std::wstring(), false);
}
