// What the user types reaches Lisp whole and as typed: long and continued
// lines, Esc at a Lisp question or at a continued expression, and a value
// asked of a Lisp that is busy.
#include "module_test_support.h"

#include "app_state.h"
#include "command_line.h"
#include "drawing_data.h"
#include "my_view.h"
#include "object.h"
#include "view_keys.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

class LispTypedInputTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        load({QStringLiteral("TarvexLispExtension.tvx")});
        ASSERT_TRUE(messages.empty());
    }

    bool evaluated()
    {
        return pumpUntil([this] { return session.view.extensionCommandId == 0; });
    }
    bool asking()
    {
        return pumpUntil([this] { return session.view.moduleInputPending; });
    }

    std::wstring history() const
    {
        std::wstring text = session.line.history;
        std::erase(text, L'\r');
        return text;
    }
    std::wstring lastLine() const
    {
        std::wstring text = history();
        while (!text.empty() && text.back() == L'\n')
            text.pop_back();
        return text.substr(text.rfind(L'\n') + 1);
    }
};

std::wstring ones(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += L" 1";
    return text;
}

TEST_F(LispTypedInputTest, LongLinesAreEvaluatedWhole)
{
    const struct {
        std::vector<std::wstring> lines;
        std::wstring value;
    } rows[] = {
        // 416 characters on one line.
        {{L"(length (list" + ones(200) + L"))"}, L"200"},
        // Longer than any buffer of the module interface.
        {{L"(length (list" + ones(2500) + L"))"}, L"2500"},
        // Continued over lines ("(_>"), each long.
        {{L"(length (list" + ones(180) + L" ", ones(180).substr(1) + L" ", ones(140).substr(1) + L"))"}, L"500"},
        {{L"(strlen \"" + std::wstring(700, L'x') + L"\")"}, L"700"},
        // A line break parts two numbers.
        {{L"(list 1", L"2)"}, L"(1 2)"},
        // A comment ends with its line; a parenthesis in it or in a string
        // neither opens nor closes.
        {{L"(list 1 ; one (", L"\")\" ; the string", L"3) ; done)"}, L"(1 \")\" 3)"},
    };
    for (const auto& row : rows) {
        for (const std::wstring& line : row.lines)
            session.type(line);
        ASSERT_TRUE(evaluated()) << row.value;
        EXPECT_EQ(lastLine(), row.value) << session.historyTail(200);
    }
}

TEST_F(LispTypedInputTest, LongAnswerToGetstringIsTakenWhole)
{
    session.type(L"(strlen (getstring \"Name: \"))");
    ASSERT_TRUE(asking());
    session.type(std::wstring(650, L'n'));
    ASSERT_TRUE(evaluated());
    EXPECT_EQ(lastLine(), L"650") << session.historyTail(200);
}

TEST_F(LispTypedInputTest, EscEndsTheQuestionWithNilAndTheNextLineIsEvaluated)
{
    // Esc pressed in the input line, then in the view with dynamic input on.
    const struct {
        std::wstring question;
        SessionFocus focus;
    } rows[] = {
        {L"(setq g (getpoint \"Esc test: \"))", SessionFocus::InputLine},
        {L"(getpoint '(1 2))", SessionFocus::View},
        {L"(getdist)", SessionFocus::InputLine},
        {L"(getstring)", SessionFocus::View},
        {L"(getreal)", SessionFocus::InputLine},
        {L"(getint)", SessionFocus::View},
        {L"(entsel)", SessionFocus::View},
    };
    for (const auto& [question, focus] : rows) {
        appState().dynInputOn = focus == SessionFocus::View;
        session.type(question);
        ASSERT_TRUE(asking()) << question;
        if (focus == SessionFocus::View)
            session.pointAt(5, 5);
        ASSERT_EQ(session.focus, focus) << question;
        session.key(keys::Esc);
        ASSERT_TRUE(evaluated()) << question;
        EXPECT_NE(history().find(L"*Cancel*"), std::wstring::npos) << question;
        EXPECT_TRUE(lastLine().ends_with(L"nil")) << question << "\n" << session.historyTail(200);
        EXPECT_FALSE(session.view.moduleInputPending);
        EXPECT_EQ(session.view.inputMode, 0) << question;

        session.type(L"(+ 100 1)");
        ASSERT_TRUE(evaluated()) << question;
        EXPECT_EQ(lastLine(), L"101") << question << "\n" << session.historyTail(200);
    }
    // The cancelled point left the variable empty.
    session.type(L"(list 'g g)");
    ASSERT_TRUE(evaluated());
    EXPECT_EQ(lastLine(), L"(G nil)");
}

TEST_F(LispTypedInputTest, EnterAloneStillAnswersWithAnEmptyText)
{
    // Only Esc gives nil: Enter is an answer.
    session.type(L"(getstring)");
    ASSERT_TRUE(asking());
    session.type(L"");
    ASSERT_TRUE(evaluated());
    EXPECT_EQ(lastLine(), L"\"\"");
}

TEST_F(LispTypedInputTest, EscAtAContinuedExpressionDropsIt)
{
    session.type(L"(+ 1 (* 2");
    ASSERT_EQ(session.line.prompt, L"((_> ");
    session.typeChars(L"3");
    session.key(keys::Esc);
    EXPECT_EQ(session.line.prompt, L"> ");
    EXPECT_EQ(session.line.line, L"> ");
    EXPECT_FALSE(session.line.expressionMode);
    EXPECT_NE(history().find(L"*Cancel*"), std::wstring::npos) << session.historyTail(200);
    EXPECT_EQ(session.view.extensionCommandId, 0);

    // Nothing of the dropped text joins the next expression.
    session.type(L"(+ 2 3)");
    ASSERT_TRUE(evaluated());
    EXPECT_EQ(lastLine(), L"5") << session.historyTail(200);
    // Nor does it make the next command word an expression.
    session.type(L"LINE");
    EXPECT_NE(session.view.commandId, 0);
    session.key(keys::Esc);
}

TEST_F(LispTypedInputTest, RefusedValueGivesTheWaitingCommandNothing)
{
    session.type(L"(tv-wait 2500)");
    // The worker holds the interpreter from now on.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.type(L"LINE");
    const int line = session.view.commandId;
    ASSERT_NE(line, 0);
    const std::wstring prompt = session.line.prompt;

    session.type(L"!(list 3 3)");
    EXPECT_NE(history().find(L";error; Lisp is busy!"), std::wstring::npos) << session.historyTail(300);
    EXPECT_EQ(session.view.commandId, line);
    EXPECT_EQ(session.view.commandStep, 1);
    EXPECT_EQ(session.line.prompt, prompt) << session.historyTail(600);
    // No point was taken: LINE's entity in the making has none.
    for (const auto& entity : session.drawing.model.entities)
        if (entity && !entity->erased) {
            EXPECT_TRUE(entity->vertices.points.empty());
        }

    // LINE still waits for its first point.
    session.typeAll({L"4,4", L"6,5", L""});
    ASSERT_EQ(liveEntities(session), 1u);
    for (const auto& entity : session.drawing.model.entities) {
        if (!entity || entity->erased)
            continue;
        ASSERT_EQ(entity->vertices.points.size(), 2u);
        EXPECT_DOUBLE_EQ(entity->vertices.points[0].x, 4.0);
        EXPECT_DOUBLE_EQ(entity->vertices.points[1].y, 5.0);
    }
    ASSERT_TRUE(evaluated());
}

} // namespace
