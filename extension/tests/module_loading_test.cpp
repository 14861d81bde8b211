/*
 * Checks what the host takes from a folder of modules: which files are loaded, in what order,
 * which prefixes and handlers are registered, and what is reported on failure. The tests fill the
 * module folder, let the host load it, and then look at its tables and messages. Adding entities,
 * typing a prefix line or posting a callback message shows whether the registered entries are
 * really reached.
 */
#include "module_test_support.h"

#include "drawing_data.h"
#include "line.h"
#include "pooled_entity.h"

#include <QDir>
#include <QFile>

namespace {

using ModuleLoadingTest = ModuleHostTest;

// Builds a line from two points at z 0, ready to be handed to the session, which sets off the
// creation handlers.
EntityHandle<mmLine> line(double x0, double y0, double x1, double y1)
{
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(x0, y0, 0));
    l->addPoint(mmPoint(x1, y1, 0));
    return l;
}

TEST_F(ModuleLoadingTest, MissingOrEmptyFolderLoadsNothingSilently)
{
    host.loadExtensionModules(dir.path() + QStringLiteral("/NoSuchFolder"));
    host.loadExtensionModules(moduleFolder());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(host.createdHandlers.empty());
    EXPECT_TRUE(host.prefixCommandEntries.empty());
    session.add(line(0, 0, 1, 1)); // nothing to call
}

TEST_F(ModuleLoadingTest, FailuresAreReportedAndLoadingGoesOn)
{
    QFile bad(moduleFolder() + QStringLiteral("/bad.tvx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a library\n");
    bad.close();
    // A folder named like a module is no module.
    QDir(moduleFolder()).mkdir(QStringLiteral("folder.tvx"));
    load({QStringLiteral("FailingEntry.tvx"), QStringLiteral("NoEntry.tvx")});

    // The messages follow the order of the file names, with upper-case letters before lower-case
    // ones, so bad.tvx comes last. The folder adds no message.
    const std::vector<std::wstring> expected = {
        L"Warning: Extension module FailingEntry.tvx entry point failed!\n",
        L"Warning: Extension module NoEntry.tvx doesn't have TarvexExtEntryPoint!\n",
        L"Warning: Extension module bad.tvx failed to load!\n",
    };
    EXPECT_EQ(messages, expected);

    // A failing entry point still has its prefixes registered.
    EXPECT_EQ(host.prefixCommandEntries.count(L'('), 1u);
    EXPECT_EQ(host.prefixUiEntries.count(L'('), 1u);
    EXPECT_EQ(host.prefixGetVarEntries.count(L'!'), 1u);

    // A module without an entry point still hears of every new entity.
    const int before = fixture(QStringLiteral("NoEntry.tvx")).created;
    session.add(line(0, 0, 1, 1));
    session.add(line(1, 1, 2, 2));
    EXPECT_EQ(fixture(QStringLiteral("NoEntry.tvx")).created, before + 2);
    // A failed entry point doesn't unload the module: its handler was called for both lines.
    EXPECT_EQ(fixture(QStringLiteral("FailingEntry.tvx")).created, 2);
}

TEST_F(ModuleLoadingTest, PrefixCharactersOutsideTheirRangesAreNotRegistered)
{
    load({QStringLiteral("BangCommand.tvx")});
    // A refused prefix is dropped without a warning, and loading itself still counts as
    // successful.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(host.prefixCommandEntries.empty());
    EXPECT_TRUE(host.prefixUiEntries.empty());
    EXPECT_TRUE(host.prefixGetVarEntries.empty());
}

TEST_F(ModuleLoadingTest, FirstModuleByNameKeepsAClaimedPrefix)
{
    // ParenB is listed first on purpose: the order of names decides, not the order of this list,
    // so ParenA gets the line.
    load({QStringLiteral("ParenB.tvx"), QStringLiteral("ParenA.tvx")});
    session.type(L"(+ 1 2)");
    EXPECT_EQ(fixture(QStringLiteral("ParenA.tvx")).dynamicCalls, 1);
    EXPECT_EQ(fixture(QStringLiteral("ParenB.tvx")).dynamicCalls, 0);
    EXPECT_EQ(session.view.extensionCommandId, 31040);
}

TEST_F(ModuleLoadingTest, CallbacksAreFoundByUpperCaseFileName)
{
    load({QStringLiteral("SampleModule.tvx")});
    EXPECT_EQ(host.moduleWtf1Entries.count(L"SAMPLEMODULE.TVX"), 1u);
    // Static, because the messages carry only pointers and the last one may still be queued when
    // the wait below ends.
    static const wchar_t lower[] = L"samplemodule.tvx";
    static const wchar_t unknown[] = L"other.tvx";
    TvWindow window = nullptr;
    GetMainFrameWindow(window);
    ASSERT_TRUE(TvPostMessage(window, TvMsgCallWtf1, 0, reinterpret_cast<std::intptr_t>(lower)));
    ASSERT_TRUE(TvPostMessage(window, TvMsgCallWtf2, 0, reinterpret_cast<std::intptr_t>(lower)));
    ASSERT_TRUE(TvPostMessage(window, TvMsgCallWtf2, 0, reinterpret_cast<std::intptr_t>(unknown)));
    // Messages are handled in the order they were posted, so once wtf2 has been counted the
    // earlier wtf1 call has been made too.
    ASSERT_TRUE(pumpUntil([&] { return sample().wtf2 == 1; }));
    EXPECT_EQ(sample().wtf1, 1);
    // A handle that is not the main frame's takes no message.
    EXPECT_FALSE(TvPostMessage(reinterpret_cast<TvWindow>(&session), TvMsgCallWtf1, 0, 0));
}

} // namespace
