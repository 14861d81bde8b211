#pragma once

#include <string>
#include <vector>

class CMyView;

// One entry of the view's context menu: a text entry that runs its texts
// through the command line in order (as if typed), or a separator.
struct ContextMenuEntry {
    int id = 0;
    std::wstring text;  // empty for a separator
    bool separator = false;
    std::vector<std::wstring> runs; // an empty text is an Enter
    bool deselectAll = false;       // Esc to the input line instead
};

// What a right-button release in the view does: show these entries (none:
// an empty menu, nothing happens), or with asEnter no menu at all and an
// empty input for the running command.
struct ContextMenu {
    bool asEnter = false;
    std::vector<ContextMenuEntry> entries;
    const ContextMenuEntry* find(int id) const;
};

// The menu for the view's state: the running command and step, the
// selection, the entity clipboard (Paste while it holds entities) and the
// last command run.
ContextMenu buildContextMenu(CMyView& view);
// No menu: the running command gets an empty input, as Enter.
void runRightClickAsEnter(CMyView& view);
// Runs the entry with the id (0, dismissed, does nothing) through the
// view's command line.
void runContextMenuChoice(CMyView& view, const ContextMenu& menu, int id);
