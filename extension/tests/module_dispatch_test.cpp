/*
 * Checks how commands registered through AddCommand are reached from a typed line, an alias and a
 * toolbar button, and how value entries and empty lines are handled. The fixture loads
 * CommandModule.tvx through the host and hands its library handle to each registration. The tests
 * then type into the session and compare what the module recorded (calls, step, sequence number)
 * with the command id left in the view. A command id of 0 means that the next line is read as a
 * new command.
 */
#include "module_test_support.h"

#include "command_line.h"
#include "my_view.h"

#include <dlfcn.h>

namespace {

class ModuleDispatchTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        load({QStringLiteral("CommandModule.tvx")});
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so load() must
        // come first. The handle then refers to the same instance the host uses, whose record the
        // tests read. It also adds a reference, which TearDown gives back.
        handle = dlopen(QFile::encodeName(moduleFolder() + QStringLiteral("/CommandModule.tvx")).constData(),
                        RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp failed, and the handle is null then.
        if (handle)
            dlclose(handle);
    }
    FixtureRecord& commands() { return fixture(QStringLiteral("CommandModule.tvx")); }

    void* handle = nullptr;
};

TEST_F(ModuleDispatchTest, CommandIsFoundIgnoringCaseAndStartsAtStepOne)
{
    AddCommand(L"Foo", L"", L"Does foo", L"mod.tvx", handle, 0);
    ASSERT_EQ(host.extensionCommands.size(), 1u);
    EXPECT_EQ(host.extensionCommands[0].target, L"Foo");
    // The module name is the one given at registration, put into upper case, not the name of the
    // loaded file.
    EXPECT_EQ(host.extensionCommands[0].moduleName, L"MOD.TVX");

    int calls = 0;
    for (const wchar_t* typed : {L"foo", L"FOO", L"Foo"}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(typed)));
        session.type(typed);
        EXPECT_EQ(commands().commandCalls, ++calls);
        EXPECT_EQ(commands().lastStep, 1);
        EXPECT_EQ(commands().lastSequence, 100000u);
        // The step was left as it was: the command has ended.
        EXPECT_EQ(session.view.commandId, 0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ModuleDispatchTest, ChangedStepKeepsTheCommandForTheNextLine)
{
    AddCommand(L"Foo", L"", L"", L"mod.tvx", handle, 0);
    AddCommand(L"Steps", L"", L"", L"mod.tvx", handle, 0);
    session.type(L"steps");
    // Sequence numbers follow the order of registration: Foo has 100000, so Steps has 100001. The
    // view keeps that number as its command id while the command waits.
    EXPECT_EQ(commands().lastSequence, 100001u);
    EXPECT_EQ(session.view.commandId, 100001);
    // With a command waiting, this line is its input for step 2 and is not looked up as a command
    // word. The step is not changed this time, so the command ends.
    session.type(L"12,5");
    EXPECT_EQ(commands().commandCalls, 2);
    EXPECT_EQ(commands().lastStep, 2);
    EXPECT_EQ(session.view.commandId, 0);
}

TEST_F(ModuleDispatchTest, FailuresShowTheirMessages)
{
    AddCommand(L"Bar", L"", L"", L"mod.tvx", handle, 0);
    AddCommand(L"Broken", L"", L"", L"mod.tvx", handle, 0);
    session.type(L"bar");
    session.type(L"broken");
    // Only the missing function is reported through messages; the failure returned by Broken goes
    // to the history.
    const std::vector<std::wstring> expected = {
        L"Warning: Extension module MOD.TVX doesn't have function [Bar]!\n",
    };
    EXPECT_EQ(messages, expected);
    // A command that reports failure ends, its warning in the history; the
    // next line is a command again.
    EXPECT_NE(session.line.history.find(L"\r\nWarning: Extension module MOD.TVX command [Broken] failed!"),
              std::wstring::npos);
    EXPECT_EQ(session.view.commandId, 0);
    session.type(L"LINE");
    EXPECT_EQ(session.view.commandId, 4541);
}

TEST_F(ModuleDispatchTest, AliasTurnsTheLineIntoAPrefixCommand)
{
    load({QStringLiteral("ParenA.tvx")});
    // A second argument that isn't empty makes this an alias, kept apart from the commands. Typing
    // foo puts (FOO) in its place, and the opening parenthesis leads to ParenA, so CommandModule
    // is not called.
    AddCommand(L"FOO", L"(FOO)", L"", L"mod.tvx", handle, 0);
    EXPECT_EQ(host.extensionAliases.size(), 1u);
    EXPECT_TRUE(host.extensionCommands.empty());
    session.type(L"foo");
    EXPECT_EQ(fixture(QStringLiteral("ParenA.tvx")).dynamicCalls, 1);
    EXPECT_EQ(session.view.extensionCommandId, 31040);
    EXPECT_EQ(session.view.inputText, L"(FOO)");
    EXPECT_EQ(commands().commandCalls, 0);
}

TEST_F(ModuleDispatchTest, ToolbarButtonSendsEveryBoundCommandWord)
{
    // Both commands carry the id 42771, so one press sends both words, and the failure of the
    // first must not stop the second.
    AddCommand(L"AppLoad", L"", L"Loads", L"mod.tvx", handle, 42771);
    AddCommand(L"Foo", L"", L"", L"mod.tvx", handle, 42771);
    host.OnModuleToolbarCommand(42771);
    EXPECT_NE(session.line.history.find(L"> APPLOAD"), std::wstring::npos);
    EXPECT_NE(session.line.history.find(L"> FOO"), std::wstring::npos);
    EXPECT_EQ(commands().commandCalls, 1); // AppLoad has no function here
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ModuleDispatchTest, ValueEntryKindFollowsWhatTheViewAsks)
{
    load({QStringLiteral("SampleModule.tvx")});
    struct Row {
        int inputMode;
        bool singlePick;
        int kindPassed;
        int expectedKindAfter;
    };
    // The kind passed to the module and the kind left in the view differ: in mode 2 without a
    // single pick the module gets 5 and the view keeps 3, while with a single pick both are 4.
    const Row rows[] = {{1, false, 0, 1}, {2, true, 4, 4}, {2, false, 5, 3}, {0, false, 1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inputMode * 10 + row.singlePick);
        session.view.inputMode = row.inputMode;
        session.view.singlePick = row.singlePick;
        session.view.valueRequestKind = 0;
        std::wstring result;
        EXPECT_EQ(host.callExtensionGetVar(session.view, L'$', L"", result, true), 2);
        EXPECT_EQ(host.callExtensionGetVar(session.view, L'$', L"x", result, false), 1);
        EXPECT_EQ(sample().lastValueKind, row.kindPassed);
        EXPECT_EQ(session.view.valueRequestKind, row.expectedKindAfter);
    }
    std::wstring unused;
    EXPECT_EQ(host.callExtensionGetVar(session.view, L'%', L"", unused, true), 0);
}

TEST_F(ModuleDispatchTest, EmptyLineReachesNoModule)
{
    load({QStringLiteral("ParenA.tvx")});
    AddCommand(L"Foo", L"", L"", L"mod.tvx", handle, 0);
    std::wstring empty;
    // Called directly, so that the result 0 can be seen with both a prefix entry and a registered
    // command present.
    EXPECT_EQ(host.executeExtensionCommand(session.view, empty), 0);
    EXPECT_EQ(commands().commandCalls, 0);
}

} // namespace
