// What the user types at a Lisp question: points in every form the command
// line reads, numbers read whole and asked again when they are none, and
// the question's own prompt.
#include "lisp_session_fixture.h"

#include "app_state.h"
#include "view_keys.h"

#include <string>
#include <vector>

namespace {

class LispTypedAnswersTest : public LispSessionTest {
protected:
    bool asking()
    {
        return pumpUntil([this] { return session.view.moduleInputPending; });
    }
    // The value the evaluation ended with, from the history's last line.
    std::wstring result()
    {
        EXPECT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; }));
        std::wstring text = session.line.history;
        std::erase(text, L'\r');
        while (!text.empty() && text.back() == L'\n')
            text.pop_back();
        return text.substr(text.rfind(L'\n') + 1);
    }
};

TEST_F(LispTypedAnswersTest, EachTypedFormAnswersAsItDoesAtACommandsPrompt)
{
    const struct {
        std::wstring expression;
        std::vector<std::wstring> answers;
        std::wstring value;
    } rows[] = {
        {L"(getpoint \"pt: \")", {L"500,0"}, L"(500.000 0.000)"},
        {L"(getpoint)", {L"1,2,0"}, L"(1.000 2.000)"},
        // Relative to the last point given.
        {L"(getpoint)", {L"@10,5"}, L"(11.000 7.000)"},
        {L"(getpoint)", {L"10<90"}, L"(0.000 10.000)"},
        // Relative to the question's base point.
        {L"(getpoint '(100 100))", {L"@5<0"}, L"(105.000 100.000)"},
        {L"(getpoint '(100 100) \"to: \")", {L"@-5,5"}, L"(95.000 105.000)"},
        // Texts that are no point are refused and asked again.
        {L"(getpoint)", {L"abc", L"3,4"}, L"(3.000 4.000)"},
        {L"(getpoint)", {L"5@10,0", L"10x,5", L"1,2,3,4", L"10<45x", L"7,8"}, L"(7.000 8.000)"},
        {L"(getpoint)", {L""}, L"nil"},
        {L"(getdist)", {L"abc", L"12.5"}, L"12.500"},
        {L"(getdist)", {L"0,0", L"3,4"}, L"5.000"},
        {L"(getdist)", {L"0,0", L"x", L"@0,2"}, L"2.000"},
        {L"(getint)", {L"abc", L"12abc", L"2.5", L"3"}, L"3"},
        {L"(getint)", {L"-7"}, L"-7"},
        {L"(getint)", {L""}, L"nil"},
        {L"(getreal)", {L"x", L"1,5", L"2.5"}, L"2.500"},
        {L"(getreal)", {L"1e2"}, L"100.000"},
        {L"(getstring T \"Name: \")", {L"Bob"}, L"\"Bob\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expression);
        session.type(row.expression);
        for (const std::wstring& answer : row.answers) {
            ASSERT_TRUE(asking()) << row.expression << session.historyTail(600);
            session.type(answer);
        }
        EXPECT_EQ(result(), row.value) << row.expression;
    }
}

TEST_F(LispTypedAnswersTest, GetstringShowsItsTextArgumentAsThePrompt)
{
    session.type(L"(getstring T \"Name: \")");
    ASSERT_TRUE(asking());
    EXPECT_EQ(session.line.prompt, L"Name: ");
    session.type(L"x");
    EXPECT_EQ(result(), L"\"x\"");
}

TEST_F(LispTypedAnswersTest, EscAtAPointOrNumberQuestionGivesNil)
{
    for (const wchar_t* expression : {L"(getpoint)", L"(getint)", L"(getdist)", L"(getreal)"}) {
        session.type(expression);
        ASSERT_TRUE(asking()) << expression;
        const std::wstring prompt = session.line.prompt;
        session.type(L"abc");
        // Refused: the same question again.
        ASSERT_TRUE(asking()) << expression;
        EXPECT_EQ(session.line.prompt, prompt) << expression;
        session.key(keys::Esc);
        EXPECT_EQ(result(), L"nil") << expression;
    }
}

// Typed over the view, a number answering GETINT stays a number: the
// floating command box does not complete it to a command word.
TEST_F(LispTypedAnswersTest, ANumberTypedOverTheViewIsNotCompletedToACommand)
{
    appState().dynInputOn = true;
    appState().commandNames = {L"3DORBIT", L"3DPOLY", L"LINE"};
    session.type(L"(setq n (getint \"Count: \"))");
    ASSERT_TRUE(asking());
    session.focus = SessionFocus::View;
    session.type(L"3");
    EXPECT_EQ(result(), L"3") << session.historyTail(3000);
    EXPECT_EQ(session.historyTail(300).find(L"3DORBIT"), std::wstring::npos) << session.historyTail(3000);
    EXPECT_EQ(session.view.commandId, 0);
}

} // namespace
