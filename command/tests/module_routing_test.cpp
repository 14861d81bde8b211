/*
 * Checks how typed text passes through an installed module host on its way to the built-in
 * commands. The fixture puts a fake host in place around a command session, the fake records what
 * reaches it, and the tests then read the session's running command, recent commands and
 * selection. A text may be evaluated to a value, renamed to a built-in command, run as a module
 * command or taken as a selection set number.
 */
#include "app_state.h"
#include "command_session.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

namespace {

// A module with the value prefix "!", the alias "L" for LINE and the
// command "MODCMD" that finishes at once.
class FakeModules : public ModuleHost {
public:
    std::vector<std::wstring> evaluated;
    std::wstring value = L"7,8";
    int commandCalls = 0;

    int callExtensionGetVar(CMyView&, wchar_t ch, const std::wstring& text, std::wstring& result, bool probe) override
    {
        if (ch != L'!')
            return 0;
        // A probe returns before the text is recorded, so evaluated counts real evaluations and
        // the size of 1 in the first test stays exact.
        if (probe)
            return 2;
        evaluated.push_back(text);
        result = value;
        return 1;
    }
    int executeExtensionCommand(CMyView& view, std::wstring& text) override
    {
        // The name is rewritten in place and the call goes on to return 0, so the caller looks up
        // LINE among its own commands.
        if (text == L"L")
            text = L"LINE";
        if (text == L"MODCMD") {
            ++commandCalls;
            view.commandStep = 1;
            view.commandId = 100000;
            return 1;
        }
        return 0;
    }
    bool isCommandPrefix(wchar_t ch) override { return ch == L'('; }
    const std::vector<int32_t>* selectionSet(int index) override { return index == 0 ? &set : nullptr; }
    std::vector<int32_t> set{0, 5};
};

class ModuleRoutingTest : public ::testing::Test {
protected:
    void SetUp() override { setModuleHost(&modules); }
    // The host is held by pointer, so it is taken out before the modules member is destroyed.
    void TearDown() override { setModuleHost(nullptr); }
    CommandSession s;
    FakeModules modules;
};

TEST_F(ModuleRoutingTest, AValuePrefixWithoutACommandIsEvaluatedAndRecorded)
{
    s.type(L"!(+ 1 2)");
    ASSERT_EQ(modules.evaluated.size(), 1u);
    EXPECT_EQ(modules.evaluated[0], L"(+ 1 2)");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(appState().recentCommands.back(), L"!(+ 1 2)");
    EXPECT_TRUE(s.line.lastMessage.empty());
}

TEST_F(ModuleRoutingTest, AValuePrefixDuringAStepBecomesTheInput)
{
    s.type(L"CIRCLE");
    s.type(L"!pt");
    EXPECT_EQ(modules.evaluated.back(), L"pt");
    EXPECT_EQ(s.view.inputText, L"7,8");
}

TEST_F(ModuleRoutingTest, AnAliasMayNameABuiltInCommand)
{
    s.type(L"l");
    EXPECT_EQ(s.view.commandId, 4541);
    EXPECT_EQ(appState().recentCommands.back(), L"LINE");
}

TEST_F(ModuleRoutingTest, AModuleCommandThatFinishesEndsAtOnce)
{
    s.type(L"modcmd");
    EXPECT_EQ(modules.commandCalls, 1);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.prompt, L"> ");
    EXPECT_EQ(appState().recentCommands.back(), L"MODCMD");
    EXPECT_EQ(s.events.ended.size(), 1u);
}

TEST_F(ModuleRoutingTest, ASelectionSetNumberSelectsItsExistingObjects)
{
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(0, 0, 0));
    l->addPoint(mmPoint(1, 0, 0));
    s.add(l);
    s.line.sendCommand(L"0", 5);
    // Set 0 lists ids 0 and 5, but the drawing holds one line, id 0, so 5 drops out.
    EXPECT_EQ(s.view.activeSelection()->ids(), (std::set<int32_t>{0}));
}

} // namespace
