#include "command_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// How many circles of the drawing are not erased.
std::size_t circlesShown(const CommandSession& s)
{
    std::size_t shown = 0;
    for (const auto& entity : s.drawing.model.entities)
        shown += entity->erased ? 0 : 1;
    return shown;
}

// UNDO and REDO that find nothing to do say so on the command line, and an
// UNDO past the steps kept says why it stops there.
TEST(UndoLimitMessages, NothingLeftIsSaidOnTheCommandLine)
{
    struct Case {
        const char* name;
        int circles;      // CIRCLE commands before
        int undos;        // UNDO typed that find a step
        const wchar_t* command;
        const wchar_t* said;
    };
    const Case cases[] = {
        {"UNDO in a new drawing", 0, 0, L"UNDO", L"Nothing to undo."},
        {"REDO in a new drawing", 0, 0, L"REDO", L"Nothing to redo."},
        {"REDO after a command", 1, 0, L"REDO", L"Nothing to redo."},
        {"UNDO after every step undone", 3, 3, L"UNDO", L"Nothing to undo."},
        {"UNDO past the 100 steps kept", 103, 100, L"UNDO",
         L"Nothing more to undo: only the last 100 steps are kept."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandSession s;
        for (int i = 0; i < c.circles; ++i)
            s.typeAll({L"CIRCLE", (std::to_wstring(10 * i) + L",0").c_str(), L"2"});
        for (int i = 0; i < c.undos; ++i) {
            s.type(L"UNDO");
            EXPECT_FALSE(contains(s.historyTail(200), L"to undo")) << "step " << i;
        }
        const std::size_t before = circlesShown(s);
        s.type(c.command);
        EXPECT_TRUE(contains(s.historyTail(200), c.said));
        EXPECT_EQ(circlesShown(s), before);
        // The message does not linger: a step that works says nothing.
        if (c.circles > c.undos && c.circles <= 100) {
            s.type(L"UNDO");
            const std::wstring tail = s.historyTail(60);
            EXPECT_FALSE(contains(tail, L"to undo"));
        }
    }
}

} // namespace
