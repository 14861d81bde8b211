/*
 * Checks that the program stays usable when module code throws, reports failure, calls itself
 * again or leaves a built-in command half done. Lines are typed into the session or sent as
 * requests, and the drawing and the history are then compared with what plain typing would give.
 * Most scenarios end by drawing one more LINE through the shared helper, which shows that no
 * command or prefix state was left behind. That extra line stays in the drawing, so later checks
 * count from a fresh size or look at the end of the list.
 */
#include "module_test_support.h"

#include "command_line.h"
#include "drawing_data.h"
#include "my_view.h"
#include "object.h"
#include "view_keys.h"

#include <array>
#include <cwchar>

namespace {

// The fault module loaded the way the program loads modules, its commands
// registered by its own entry point and typed on the command line.
class ModuleFaultsTest : public ModuleHostTest {
protected:
    void SetUp() override { load({QStringLiteral("FaultModule.tvx")}); }

    // The live lines of model space, as (x0, y0, x1, y1).
    std::vector<std::array<double, 4>> lines() const
    {
        std::vector<std::array<double, 4>> found;
        // Slots can be null and erased entities stay in the list, so both are passed over.
        for (const auto& entity : session.drawing.model.entities) {
            if (entity && !entity->erased && entity->typeCode == EntityTypeLine)
                found.push_back({entity->vertices[0].x, entity->vertices[0].y, entity->vertices[1].x,
                                 entity->vertices[1].y});
        }
        return found;
    }

    // The live circles, as (x, y, radius).
    std::vector<std::array<double, 3>> circles() const
    {
        std::vector<std::array<double, 3>> found;
        for (const auto& entity : session.drawing.model.entities) {
            // The cast gives null for an empty slot as well as for another type of entity.
            if (const auto* circle = dynamic_cast<const mmCircle*>(entity.get()); circle && !circle->erased)
                found.push_back({circle->vertices[0].x, circle->vertices[0].y, circle->radius});
        }
        return found;
    }

    // The program is idle again: a typed LINE draws its one segment.
    void expectTypedLineWorks()
    {
        EXPECT_EQ(session.view.commandId, 0);
        EXPECT_EQ(session.view.extensionCommandId, 0);
        EXPECT_EQ(session.line.line, L"> ");
        const std::size_t before = lines().size();
        // The empty line at the end finishes LINE, so that the prompt is idle again for the next
        // step.
        session.typeAll({L"LINE", L"40,40", L"50,45", L""});
        const auto drawn = lines();
        ASSERT_EQ(drawn.size(), before + 1);
        const std::array<double, 4> expected{40, 40, 50, 45};
        EXPECT_EQ(drawn.back(), expected);
    }

    static std::size_t countOf(const std::wstring& text, const std::wstring& part)
    {
        std::size_t n = 0;
        // Moves on by one character, so overlapping matches count too: "aa" is found twice in
        // "aaa".
        for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    std::size_t historyCount(const std::wstring& text) const { return countOf(session.line.history, text); }
};

TEST_F(ModuleFaultsTest, LinesRunFromInsideACommandActAsTypedLines)
{
    session.type(L"linebare");
    const std::vector<std::array<double, 4>> one{{5, 5, 25, 5}};
    EXPECT_EQ(lines(), one);
    EXPECT_TRUE(messages.empty());
    expectTypedLineWorks();

    // 103 lines sent one by one from a loop: a row of 100 segments.
    const std::size_t before = lines().size();
    session.type(L"sendloop");
    const auto drawn = lines();
    // LINE, 101 points and the closing empty line make the 103 lines, and 101 points make 100
    // segments.
    ASSERT_EQ(drawn.size(), before + 100);
    for (std::size_t i = 0; i < 100; ++i) {
        const std::array<double, 4> segment{double(i), 0, double(i + 1), 0};
        EXPECT_EQ(drawn[before + i], segment);
    }
    expectTypedLineWorks();

    // A LINE left running by the lines of a command that then throws keeps
    // its input.
    session.type(L"linethenthrows");
    EXPECT_NE(session.historyTail(200).find(L"command [LineThenThrows] failed!"), std::wstring::npos);
    session.typeAll({L"0,20", L""});
    // The command drew the first segment before it threw. The typed 0,20 continues from its end at
    // (0,10), which shows that the failure did not cancel the running LINE.
    const std::vector<std::array<double, 4>> continued{{0, 0, 0, 10}, {0, 10, 0, 20}};
    const auto after = lines();
    ASSERT_GE(after.size(), 2u);
    // Only the last two are compared, as the earlier steps of this test left their own segments in
    // the drawing.
    EXPECT_EQ(std::vector(after.end() - 2, after.end()), continued);
    expectTypedLineWorks();

    // A CIRCLE left asking for its radius is cancelled by Esc without a
    // trace, or finished by the typed radius, as when typed.
    session.type(L"circlehalf");
    session.key(keys::Esc);
    EXPECT_TRUE(circles().empty());
    session.type(L"circlehalf");
    session.type(L"3");
    // Exactly one circle: the first run ended with Esc and added none, the second takes 3 as the
    // radius around (5,5).
    const std::vector<std::array<double, 3>> circle{{5, 5, 3}};
    EXPECT_EQ(circles(), circle);
    expectTypedLineWorks();
}

TEST_F(ModuleFaultsTest, FailingCallsLeaveTheirMessageAndAnIdleProgram)
{
    struct Row {
        const wchar_t* typed;
        const wchar_t* message;
    };
    const Row rows[] = {
        {L"throws", L"Warning: Extension module FAULTMODULE.TVX command [Throws] failed!"},
        {L"throwsanything", L"Warning: Extension module FAULTMODULE.TVX command [ThrowsAnything] failed!"},
        {L"again", L"Warning: Extension module FAULTMODULE.TVX command [Again] is already running!"},
        {L"&", L"Warning: Extension module default command entry failed!"},
        {L"%x", L"Warning: Extension module getVar entry failed!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(row.typed)));
        const std::size_t before = lines().size();
        const std::size_t shown = session.line.history.size();
        session.type(row.typed);
        // Only what this one line added, so that warnings from earlier rows can't satisfy the
        // check.
        const std::wstring added = session.line.history.substr(shown);
        // The echo of the typed line must come first, with the warning after it.
        EXPECT_EQ(added.find(std::wstring(L"\r\n> ") + row.typed + L"\r\n"), 0u) << ::testing::PrintToString(added);
        EXPECT_EQ(countOf(added, row.message), 1u) << ::testing::PrintToString(added);
        EXPECT_EQ(lines().size(), before);
        expectTypedLineWorks();
    }
    // These warnings go to the history alone, unlike those for failed loading or a missing
    // function.
    EXPECT_TRUE(messages.empty());
}

TEST_F(ModuleFaultsTest, RequestsFromAModuleThreadSurviveThrowingEntries)
{
    // A fed line whose answer goes to a UI entry that throws.
    HostRequest feed{};
    feed.action = 0;
    feed.mode = 1;
    std::wcsncpy(feed.text, L"LINE", TvRequestTextSize - 1);
    request(feed);
    EXPECT_EQ(historyCount(L"\r\nWarning: Extension module default command entry failed!"), 1u);
    // The flag must be cleared even though the entry threw while the request was being answered.
    EXPECT_FALSE(session.view.moduleSubCommand);
    // The fed LINE runs on.
    session.typeAll({L"0,0", L"3,4", L""});
    const std::vector<std::array<double, 4>> drawn{{0, 0, 3, 4}};
    EXPECT_EQ(lines(), drawn);

    // The message carries only a pointer to the name, so the array has to live until the message
    // is handled; the wait below sees to that within the same scope. The lower-case name still
    // finds FAULTMODULE.TVX.
    const wchar_t name[] = L"faultmodule.tvx";
    ASSERT_TRUE(TvPostMessage(host.windowHandle(), TvMsgCallWtf1, 0, reinterpret_cast<std::intptr_t>(name)));
    EXPECT_TRUE(pumpUntil([&] {
        return historyCount(L"\r\nWarning: Extension module FAULTMODULE.TVX callback [TarvexExtWTF1] failed!") == 1;
    }));
    expectTypedLineWorks();
    EXPECT_TRUE(messages.empty());
}

TEST_F(ModuleFaultsTest, ThrowingHandlersAreReportedOnceAndTheCommandGoesOn)
{
    // The module exports this switch, so its handlers can be made to throw for just a part of the
    // test.
    auto handlersThrow = reinterpret_cast<void (*)(bool)>(symbol(QStringLiteral("FaultModule.tvx"),
                                                                 "FaultModuleHandlersThrow"));
    ASSERT_NE(handlersThrow, nullptr);
    handlersThrow(true);
    session.typeAll({L"LINE", L"0,0", L"10,0", L"10,10", L""});
    // A second LINE gives each handler another chance to throw: two command starts and three
    // created lines in all, yet one warning for each handler.
    session.typeAll({L"LINE", L"0,0", L"0,10", L""});
    handlersThrow(false);
    // Two segments from the first LINE and one from the second; the throwing handlers cost none of
    // them.
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_EQ(historyCount(L"Warning: Extension module FAULTMODULE.TVX handler [OnCommandBegin] failed!"), 1u);
    EXPECT_EQ(historyCount(L"Warning: Extension module FAULTMODULE.TVX handler [OnObjectCreated] failed!"), 1u);
    expectTypedLineWorks();
}

} // namespace
