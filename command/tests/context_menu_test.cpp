/*
 * Builds the right-click menu for various states of a view and runs choices from it. The menu
 * depends on the running command and its step, or without a command on the selection and the
 * clipboard. For commands without a menu of their own the click stands for Enter instead. A menu
 * describes the state at the time it was built, so the tests build a new one after that state
 * changes.
 */
#include "app_state.h"
#include "command_session.h"
#include "context_menu.h"
#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

namespace {

// Flattens a menu into its texts with a dash for each separator, so a whole menu can be compared
// in one check.
std::vector<std::wstring> texts(const ContextMenu& menu)
{
    std::vector<std::wstring> out;
    for (const ContextMenuEntry& e : menu.entries)
        out.push_back(e.separator ? L"-" : e.text);
    return out;
}

// The size is compared first, because the subtraction would wrap around for a text shorter than
// the tail.
bool endsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ContextMenu, WithoutACommandOffersTheLastCommandAndNavigation)
{
    CommandSession s;
    ContextMenu menu = buildContextMenu(s.view);
    EXPECT_FALSE(menu.asEnter);
    EXPECT_EQ(texts(menu), (std::vector<std::wstring>{L"Last command", L"-", L"Pan", L"Zoom", L"Zoom Extent"}));
    // With no earlier command the first entry is only a placeholder, and choosing it starts
    // nothing.
    runContextMenuChoice(s.view, menu, 1);
    EXPECT_EQ(s.view.commandId, 0);

    // The drawing is empty and has no extents, so the choice ends in a message rather than a
    // running command.
    runContextMenuChoice(s.view, menu, 5);
    EXPECT_TRUE(endsWith(s.line.history, L"\r\nCan't zoom extents! Zoom coordinates range to big."))
        << testing::PrintToString(s.line.history);
    EXPECT_EQ(s.view.commandId, 0);

    runContextMenuChoice(s.view, menu, 4);
    EXPECT_EQ(s.view.commandId, 6221);
    // The menu entry goes past the first prompt of ZOOM, which typing the name would stop at.
    EXPECT_EQ(s.view.commandStep, 2);
    // While the zoom runs, the menu shrinks to Exit, and number 1 now means that instead of the
    // last command.
    ContextMenu during = buildContextMenu(s.view);
    EXPECT_EQ(texts(during), (std::vector<std::wstring>{L"Exit", L"-"}));
    runContextMenuChoice(s.view, during, 1);
    EXPECT_EQ(s.view.commandId, 0);

    // The last command is the first entry and runs again.
    menu = buildContextMenu(s.view);
    EXPECT_EQ(menu.entries[0].text, L"ZOOM");
    runContextMenuChoice(s.view, menu, 1);
    EXPECT_EQ(s.view.commandId, 6221);
}

TEST(ContextMenu, ASelectionAddsTheEditingCommands)
{
    CommandSession s;
    for (int i = 0; i < 2; ++i) {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0.0, i, 0.0));
        line->addPoint(mmPoint(10.0, i, 0.0));
        s.view.addToSelection(s.add(line).id, false);
    }
    const ContextMenu menu = buildContextMenu(s.view);
    EXPECT_EQ(texts(menu), (std::vector<std::wstring>{L"Last command", L"-", L"Pan", L"Zoom", L"Zoom Extent", L"-",
                                                      L"Deselect All", L"-", L"Delete", L"Cut", L"Copy", L"Paste",
                                                      L"-", L"Move", L"Rotate", L"Scale"}));
    // Entries are found by number, with separators taking numbers too: Delete is the ninth entry
    // here, and 7 below is Deselect All.
    EXPECT_EQ(menu.find(9)->runs, std::vector<std::wstring>{L"ERASE"});
    runContextMenuChoice(s.view, menu, 7);
    EXPECT_EQ(s.view.getSelectedCount(), 0);
}

TEST(ContextMenu, AFilledClipboardOffersPaste)
{
    CommandSession s;
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0.0, 0.0, 0.0));
    line->addPoint(mmPoint(10.0, 0.0, 0.0));
    s.view.addToSelection(s.add(line).id, false);
    s.type(L"COPY");
    s.type(L"0,0");
    ASSERT_EQ(s.view.commandId, 0);
    // COPY has dropped the selection, so the menu below has no editing entries and Paste appears
    // because of the clipboard alone.
    ASSERT_EQ(s.view.getSelectedCount(), 0);
    ASSERT_FALSE(appState().entityClipboard.entities.empty());
    ContextMenu menu = buildContextMenu(s.view);
    EXPECT_EQ(texts(menu),
              (std::vector<std::wstring>{L"COPY", L"-", L"Pan", L"Zoom", L"Zoom Extent", L"-", L"Paste"}));
    // Paste is the seventh entry here but keeps number 12, the one it has in the full menu.
    // Numbers are fixed for an entry and must not be taken for its position.
    EXPECT_EQ(menu.find(12)->runs, std::vector<std::wstring>{L"PASTE"});
}

TEST(ContextMenu, OtherCommandsTakeTheClickAsEnterAndOptionMenusFollowTheStep)
{
    CommandSession s;
    {
        CommandSession drawing;
        drawing.type(L"LINE");
        EXPECT_TRUE(buildContextMenu(drawing.view).asEnter);
    }
    // PURGE types its name with Space as a character; the click is Enter.
    s.type(L"PURGE");
    // The right click must end the input even here, where Space would only add a character. With
    // no name typed, Enter ends the command.
    EXPECT_TRUE(s.line.textMode);
    EXPECT_TRUE(buildContextMenu(s.view).asEnter);
    runRightClickAsEnter(s.view);
    EXPECT_FALSE(s.line.textMode);
    EXPECT_EQ(s.view.commandId, 0);

    struct Row {
        int id, step;
        std::vector<std::wstring> texts;
    };
    // The ids are those of PLINE, 3DPOLY, ELLIPSE and 3DORBIT. Steps with an empty list still do
    // not count as Enter: they give a menu without entries, and the loop checks both.
    const Row rows[] = {
        {4531, 1, {L"Exit", L"-", L"Arc", L"Length", L"Close"}},
        {4531, 32, {L"Exit", L"-", L"Second point", L"Line", L"Close"}},
        {4531, 4, {}},
        {4551, 3, {L"Exit", L"-", L"Length", L"Close"}},
        {4566, 1, {L"Arc", L"Center"}},
        {4566, 2, {}},
        {9001, 1, {L"Exit", L"-"}},
    };
    // A bare view is enough, since building a menu reads only the command id and step set by hand
    // below.
    CMyView view;
    for (const Row& row : rows) {
        view.commandId = row.id;
        view.commandStep = row.step;
        const ContextMenu menu = buildContextMenu(view);
        EXPECT_FALSE(menu.asEnter);
        EXPECT_EQ(texts(menu), row.texts) << row.id << " " << row.step;
    }
    view.commandId = 4566;
    view.commandStep = 1;
    // The option menu has its own numbering, where 2 is Center. It runs the letter that would be
    // typed at the prompt.
    EXPECT_EQ(buildContextMenu(view).find(2)->runs, std::vector<std::wstring>{L"C"});
    view.commandId = 0;
}

} // namespace
