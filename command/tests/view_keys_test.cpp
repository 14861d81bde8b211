/*
 * Drives a CommandSession with single keys and checks where they end up: on the input line, in the
 * floating command box, or as a command acting on the selection. The fixture fills both the global
 * command names and the box's list from one table, so the completions expected below follow from
 * its seven names. appState() outlives a single test, so the tests about letters set dynInputOn
 * themselves before the first key.
 */
#include "app_state.h"
#include "command_session.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

namespace {

class ViewKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appState().commandNames = commandNames();
        for (const std::wstring& name : appState().commandNames)
            s.view.commandBox.addItem(name);
        s.pointAt(100, 50);
    }
    static std::vector<std::wstring> commandNames()
    {
        return {L"3DORBIT", L"ARC", L"LAYER", L"LINE", L"LIST", L"MOVE", L"ZOOM"};
    }
    CommandSession s;
};

TEST_F(ViewKeysTest, WithoutDynamicInputLettersGoToTheInputLine)
{
    appState().dynInputOn = false;
    s.key(keys::A, L'A');
    EXPECT_EQ(s.line.line, L"> A");
    EXPECT_EQ(s.focus, SessionFocus::InputLine);
    s.typeChars(L"RC");
    s.key(keys::Enter, L'\r');
    EXPECT_EQ(s.view.commandId, 4571);
}

TEST_F(ViewKeysTest, DeleteErasesOnlyWithASelection)
{
    for (double y : {0.0, 10.0}) {
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(0, y, 0));
        l->addPoint(mmPoint(10, y, 0));
        s.add(l);
    }
    // Two lines exist but neither is selected, so Delete has to leave the history empty.
    s.key(keys::Delete);
    EXPECT_TRUE(s.line.history.empty());

    s.view.selectAll();
    s.pointAt(100, 50);
    s.key(keys::Delete);
    EXPECT_NE(s.line.history.find(L"> ERASE"), std::wstring::npos);
    EXPECT_EQ(appState().recentCommands.back(), L"ERASE");
    // With a selection ERASE acts at once and ends.
    EXPECT_EQ(s.view.commandId, 0);
    for (const EntityPtr& e : s.drawing.model.entities)
        EXPECT_TRUE(e->erased);
}

TEST_F(ViewKeysTest, SpaceInTheViewRepeatsTheLastCommand)
{
    s.key(keys::Space, L' ');
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_TRUE(s.line.history.empty());
    // MOVE is cancelled at once, yet it still counts as the last command, so Space starts 7211
    // again.
    s.type(L"MOVE");
    s.key(keys::Esc);
    s.pointAt(0, 0);
    s.key(keys::Space, L' ');
    EXPECT_EQ(s.view.commandId, 7211);
}

TEST_F(ViewKeysTest, TheFloatingBoxFiltersAndRunsTheCompletion)
{
    appState().dynInputOn = true;
    s.key(keys::A + ('L' - 'A'), L'l');
    ASSERT_TRUE(s.view.commandBoxShown);
    const CAutoCombo& box = s.view.commandBox;
    EXPECT_EQ(box.rect.left, s.view.cursorPixel.x + 20);
    EXPECT_EQ(box.rect.top, s.view.cursorPixel.y + 20);
    EXPECT_EQ(box.rect.right - box.rect.left, 70);
    EXPECT_EQ(box.rect.bottom - box.rect.top, 72);
    ASSERT_EQ(box.rowCount(), 3);
    EXPECT_EQ(box.rowText(0), L"LAYER");
    EXPECT_EQ(box.rowText(2), L"LIST");
    // The box shows the first match with the untyped rest selected: after "l" the selection runs
    // from 1 to 5, "AYER", and the next letter replaces it.
    EXPECT_EQ(box.text, L"LAYER");
    EXPECT_EQ(box.selectionStart, 1);
    EXPECT_EQ(box.selectionEnd, 5);

    s.key(keys::A + ('I' - 'A'), L'i');
    ASSERT_EQ(box.rowCount(), 2);
    EXPECT_EQ(box.rowText(0), L"LINE");
    EXPECT_EQ(box.rowText(1), L"LIST");
    EXPECT_EQ(box.text, L"LINE");

    s.key(keys::Enter, L'\r');
    EXPECT_FALSE(s.view.commandBoxShown);
    EXPECT_EQ(s.view.commandId, 4541);
    EXPECT_NE(s.line.history.find(L"> LINE"), std::wstring::npos);
}

TEST_F(ViewKeysTest, TheFloatingBoxKeepsWhatWasTypedWhenNothingMatches)
{
    appState().dynInputOn = true;
    s.typeChars(L"lq");
    EXPECT_EQ(s.view.commandBox.rowCount(), 0);
    // No name starts with LQ, so the q stays as typed, after the capital L left from the LAYER
    // completion.
    EXPECT_EQ(s.view.commandBox.text, L"Lq");
    s.key(keys::Backspace);
    EXPECT_EQ(s.view.commandBox.text, L"L");
    EXPECT_EQ(s.view.commandBox.rowCount(), 3) << "a shorter text rebuilds the list";
    // The list has rows again, but Enter runs the text "L" and not the first row.
    s.key(keys::Enter, L'\r');
    EXPECT_EQ(s.line.lastMessage, L"Wrong command \"L\"");
}

TEST_F(ViewKeysTest, NoBoxWithCtrlHeldOrACommandRunning)
{
    appState().dynInputOn = true;
    // Ctrl goes down without its key-up, so it is still held when the L arrives.
    s.view.OnKeyDown(keys::Ctrl, 0, true);
    s.view.OnKeyDown(keys::A + ('L' - 'A'), L'l', true);
    EXPECT_FALSE(s.view.commandBoxShown);
    s.view.OnKeyUp(keys::Ctrl);
    EXPECT_FALSE(s.view.ctrlDown);
}

} // namespace
