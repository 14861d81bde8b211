/*
 * Loads the sample module into the host and checks both directions of the link: what the module
 * registers, and which host events and typed commands reach it. The module keeps counters and last
 * values in a record that the tests read through sample(). Stepwise commands take their input
 * straight from the session, whereas the prefix command runs on its own thread, so its test has to
 * pump until that thread has made progress.
 */
#include "module_test_support.h"

#include "command_line.h"
#include "drawing_data.h"
#include "my_view.h"
#include "object.h"

namespace {

class SampleModuleTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        load({QStringLiteral("SampleModule.tvx")});
        ASSERT_TRUE(messages.empty());
    }
};

TEST_F(SampleModuleTest, LoadsWithEveryFunctionAndRegistersItsCommands)
{
    ASSERT_EQ(host.extensionCommands.size(), 3u);
    EXPECT_EQ(host.extensionCommands[0].sequence, 100000);
    EXPECT_EQ(host.extensionCommands[1].sequence, 100001);
    EXPECT_EQ(host.extensionAliases.size(), 1u);
    EXPECT_EQ(host.commandNames(), (std::vector<std::wstring>{L"SAMPLEHELLO", L"SAMPLEPOINT", L"PROXYTOUR"}));
    EXPECT_TRUE(host.isCommandPrefix(L'#'));
    EXPECT_EQ(host.prefixGetVarEntries.count(L'$'), 1u);

    // The toolbar is looked for only after this call, which tells the module that the application
    // is up.
    host.applicationStarted();
    ASSERT_EQ(context.toolbars.size(), 1u);
    EXPECT_EQ(context.toolbars[0].first, QStringLiteral("Sample"));
    ASSERT_EQ(context.toolbars[0].second.size(), 2u);
    EXPECT_EQ(context.toolbars[0].second[1].commandId, 42002u);
    EXPECT_EQ(context.toolbars[0].second[1].tooltip, QStringLiteral("Takes a point"));
    EXPECT_EQ(context.toolbars[0].second[1].image.size(), QSize(16, 16));
}

TEST_F(SampleModuleTest, RecordsTheEvents)
{
    session.type(L"line");
    session.type(L"0,0");
    session.type(L"4,0");
    // The empty entry ends LINE, which is what brings the end event.
    session.type(L"");
    // The test raises these notifications itself, once each, so every matching counter must stand
    // at exactly 1.
    host.drawingOpened();
    host.drawingClose();
    host.applicationStarted();
    host.applicationExit();
    const SampleRecord& r = sample();
    EXPECT_EQ(r.begun, 1);
    // The begin event carries the text as it was typed, the end event the command's upper-case
    // name.
    EXPECT_EQ(std::wstring(r.lastBegin), L"line");
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(std::wstring(r.lastEnd), L"LINE");
    EXPECT_GE(r.created, 2);
    EXPECT_EQ(r.opened, 1);
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(r.exiting, 1);
    // r is a reference to the live record, so it shows these later calls as well.
    host.onObjectModified(3);
    host.onObjectDeleted(3);
    EXPECT_EQ(r.modified, 1);
    EXPECT_EQ(r.deleted, 1);
}

TEST_F(SampleModuleTest, TypedCommandsRunTheirSteps)
{
    // Typed in lower case although registered as SAMPLEHELLO, so the lookup must ignore case.
    session.type(L"samplehello");
    EXPECT_EQ(sample().helloCalls, 1);
    EXPECT_NE(session.line.history.find(L"Hello from the sample module"), std::wstring::npos);

    session.type(L"SAMPLEPOINT");
    EXPECT_EQ(session.line.prompt, L"Sample point: ");
    // The command is now waiting for a point and keeps its sequence number as the active id; the
    // typed point leads on to step 2 and back to id 0.
    EXPECT_EQ(session.view.inputMode, 1);
    EXPECT_EQ(session.view.commandId, 100001);
    session.type(L"3,4");
    EXPECT_EQ(sample().lastStep, 2);
    EXPECT_DOUBLE_EQ(sample().pointX, 3.0);
    EXPECT_DOUBLE_EQ(sample().pointY, 4.0);
    EXPECT_EQ(session.view.commandId, 0);
}

TEST_F(SampleModuleTest, PrefixCommandDrawsALineThroughRequestsFromItsThread)
{
    session.type(L"sl"); // the alias of "#"
    // The id is 31000 plus the prefix's character code: '#' is 35, which makes 31035.
    EXPECT_EQ(session.view.extensionCommandId, 31000 + L'#');
    // The request for a point comes from the module's thread, so typing before it is pending would
    // be too early.
    ASSERT_TRUE(pumpUntil([&] { return session.view.moduleInputPending; }));
    EXPECT_EQ(session.line.line, L"Sample line to point: ");
    EXPECT_EQ(session.view.inputMode, 1);

    session.type(L"6,8");
    ASSERT_TRUE(pumpUntil([&] { return sample().threadStage == 2; }));
    EXPECT_EQ(session.view.extensionCommandId, 0);
    EXPECT_EQ(session.view.commandId, 0);
    EXPECT_EQ(session.line.line, L"> ");
    EXPECT_NE(session.line.history.find(L"Sample line drawn"), std::wstring::npos);

    const mmObject* drawn = nullptr;
    // Skips erased entities and keeps the last live one, which must be the line from the origin to
    // the typed (6, 8).
    for (const auto& entity : session.drawing.model.entities) {
        if (!entity->erased)
            drawn = entity.get();
    }
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->vertices.count, 2);
    EXPECT_DOUBLE_EQ(drawn->vertices[0].x, 0.0);
    EXPECT_DOUBLE_EQ(drawn->vertices[1].x, 6.0);
    EXPECT_DOUBLE_EQ(drawn->vertices[1].y, 8.0);
}

} // namespace
