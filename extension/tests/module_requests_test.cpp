/*
 * Checks the requests a module sends to the host as a HostRequest record: feeding a line,
 * prompting for input, ending its prefix command and showing a message. ParenA.tvx is loaded for
 * each test and records the answers that reach its UI entry. The record goes both ways, as a fed
 * line is replaced in its text field by the resulting message. Several tests first start the
 * prefix command, because the answer and the prompt depend on whether one is active.
 */
#include "module_test_support.h"

#include "command_line.h"
#include "my_view.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

class ModuleRequestsTest : public ModuleHostTest {
protected:
    void SetUp() override { load({QStringLiteral("ParenA.tvx")}); }
    FixtureRecord& paren() { return fixture(QStringLiteral("ParenA.tvx")); }
    // Starts the module's prefix command, which stays active.
    void startPrefixCommand()
    {
        session.type(L"(x)");
        ASSERT_EQ(session.view.extensionCommandId, 31040);
    }
    // The record is zeroed and each copy stops one short of its array, so both texts have an end
    // mark however long the arguments are.
    static HostRequest make(int action, int mode, const wchar_t* text, const wchar_t* message)
    {
        HostRequest r{};
        r.action = action;
        r.mode = mode;
        std::wcsncpy(r.text, text, TvRequestTextSize - 1);
        std::wcsncpy(r.message, message, TvRequestMessageSize - 1);
        return r;
    }
};

TEST_F(ModuleRequestsTest, NullOrUnknownRequestOnlySetsTheFlag)
{
    const std::wstring history = session.line.history;
    const std::wstring line = session.line.line;
    // The flag is cleared first, so that seeing it set afterwards proves this very message was
    // handled, although a null request has nothing to answer.
    ClearThreadMsgPosted();
    ASSERT_TRUE(TvPostMessage(host.windowHandle(), TvMsgRequest, 0, 0));
    ASSERT_TRUE(pumpUntil([] {
        bool handled = false;
        IsThreadMsgPosted(handled);
        return handled;
    }));
    // Action 7 is none of those handled: no text is shown, not even the message, and the module
    // gets no answer.
    HostRequest unknown = make(7, 0, L"", L"ignored");
    request(unknown);
    EXPECT_EQ(session.line.history, history);
    EXPECT_EQ(session.line.line, line);
    EXPECT_EQ(paren().uiCalls, 0);
}

TEST_F(ModuleRequestsTest, PromptAsksForAPointWithARubberBandAndTheAnswerGoesToTheModule)
{
    startPrefixCommand();
    HostRequest prompt = make(1, 1, L"", L"Next point: ");
    prompt.hasBase = true;
    prompt.x = 2;
    prompt.y = 3;
    prompt.z = 9; // not read
    request(prompt);
    EXPECT_EQ(session.line.line, L"Next point: ");
    // The caret stands behind the prompt, whose length is 12.
    EXPECT_EQ(session.line.caretColumn, 12);
    EXPECT_TRUE(session.view.moduleInputPending);
    EXPECT_EQ(session.view.inputMode, 1);
    EXPECT_EQ(session.view.moduleInputMode, 2);
    EXPECT_DOUBLE_EQ(session.view.moduleBasePoint.x, 2.0);
    EXPECT_DOUBLE_EQ(session.view.moduleBasePoint.y, 3.0);
    // The base point is taken flat: z was 9 in the request and is 0 here.
    EXPECT_DOUBLE_EQ(session.view.moduleBasePoint.z, 0.0);

    // A picked point, as the view hands it on.
    session.view.inputPoint = mmPoint(5, 6, 0);
    session.view.inputType = 1;
    // The pick skips the interpreter, so the point and its type are set in the view by hand before
    // the call.
    host.sendExtensionInput(session.view, session.view.extensionCommandId);
    EXPECT_EQ(paren().uiType, 1);
    EXPECT_DOUBLE_EQ(paren().uiX, 5.0);
    EXPECT_DOUBLE_EQ(paren().uiY, 6.0);

    // A typed answer through the interpreter is read as a point, as a
    // command's point is.
    request(prompt);
    session.type(L"7,8");
    EXPECT_EQ(paren().uiCalls, 2);
    EXPECT_EQ(paren().uiType, 1);
    EXPECT_DOUBLE_EQ(paren().uiX, 7.0);
    EXPECT_DOUBLE_EQ(paren().uiY, 8.0);
    EXPECT_FALSE(session.view.moduleInputPending);
}

TEST_F(ModuleRequestsTest, FeedRunsTheLineAndAnswersWithTheLastMessage)
{
    startPrefixCommand();
    session.line.pendingMessage = L"Earlier";
    HostRequest feed = make(0, 1, L"LINE", L"");
    request(feed);
    EXPECT_NE(session.view.commandId, 0);
    // The flag holds only while the line is being fed. LINE itself goes on waiting for its points.
    EXPECT_FALSE(session.view.moduleSubCommand);
    // The text field now holds the answer, while the module's UI entry is given the line that was
    // fed.
    EXPECT_EQ(std::wstring(feed.text), session.line.lastMessage);
    EXPECT_EQ(paren().uiCalls, 1);
    EXPECT_EQ(paren().uiType, 0);
    EXPECT_EQ(std::wstring(paren().uiText), L"LINE");
}

TEST_F(ModuleRequestsTest, MessageAndEnd)
{
    startPrefixCommand();
    // The user is typing while the module works: the message and the result
    // go into the history, each on a line of its own, and the typing stays.
    session.line.line = session.line.prompt + L"LI";
    // Action 3 shows a message and leaves the prefix command running; action 2 below ends it and
    // shows the result.
    HostRequest show = make(3, 0, L"", L"Working");
    request(show);
    EXPECT_EQ(session.line.line, session.line.prompt + L"LI");
    EXPECT_TRUE(session.line.history.ends_with(L"\r\nWorking"));

    HostRequest end = make(2, 0, L"", L"3");
    request(end);
    EXPECT_EQ(session.view.extensionCommandId, 0);
    // The prompt changes back to the idle one, and the two typed letters are carried over behind
    // it.
    EXPECT_EQ(session.line.line, L"> LI");
    EXPECT_TRUE(session.line.history.ends_with(L"\r\nWorking\r\n3"));
}

TEST_F(ModuleRequestsTest, FeedOrPromptWithoutAPrefixCommandIsStillAnswered)
{
    ASSERT_EQ(session.view.extensionCommandId, 0);
    HostRequest wrong = make(0, 1, L"NOSUCHWORD", L"");
    request(wrong);
    // The module learns of a failed line from this text, even with no prefix command active.
    EXPECT_EQ(std::wstring(wrong.text), L"Wrong command \"NOSUCHWORD\"");
    // Reset so that the counts below belong to the LINE feed and the prompt alone.
    paren().uiCalls = 0;
    HostRequest feed = make(0, 1, L"LINE", L"");
    request(feed);
    EXPECT_NE(session.view.commandId, 0); // carried out
    EXPECT_EQ(paren().uiCalls, 1);
    EXPECT_EQ(paren().uiType, 0);
    // Without a prefix command the UI entry is called with an empty text, unlike the LINE it gets
    // when one is active.
    EXPECT_EQ(std::wstring(paren().uiText), L"");

    HostRequest prompt = make(1, 1, L"", L"Point: ");
    request(prompt);
    EXPECT_EQ(paren().uiCalls, 2);
    // The prompt was answered at once, so the view must not be left waiting for input that belongs
    // to no command.
    EXPECT_FALSE(session.view.moduleInputPending);
}

TEST_F(ModuleRequestsTest, WithoutAViewRequestsAreAnsweredAndChangeNothing)
{
    context.viewOpen = false;
    const std::wstring history = session.line.history;
    HostRequest feed = make(0, 1, L"LINE", L"");
    request(feed);
    EXPECT_EQ(session.view.commandId, 0);
    // The fed text is cleared and not left as it was, so the module can't take its own line for an
    // answer.
    EXPECT_EQ(std::wstring(feed.text), L"");
    EXPECT_EQ(paren().uiCalls, 1);
    HostRequest show = make(3, 0, L"", L"Nothing");
    request(show);
    EXPECT_EQ(session.line.history, history);
}

TEST_F(ModuleRequestsTest, AnswerLongerThanTheRecordIsCut)
{
    // The echoed message of a 299-character word is longer than the text.
    const std::wstring word(TvRequestTextSize - 1, L'W');
    HostRequest feed = make(0, 1, word.c_str(), L"");
    // The second record lies directly behind the first, so a write past the end of the first one
    // would change its marks.
    HostRequest guard[2];
    guard[0] = feed;
    std::fill(std::begin(guard[1].text), std::end(guard[1].text), L'#');
    request(guard[0]);
    const std::wstring answer = guard[0].text;
    // The full message would have 315 characters: 15 before the word, 299 in it and the closing
    // quote. It is cut to 299 so that the end mark still fits.
    EXPECT_EQ(answer.size(), TvRequestTextSize - 1);
    // A search backwards from position 0 can only match at the start, so this tests the beginning
    // of the answer.
    EXPECT_EQ(answer.rfind(L"Wrong command \"WWW", 0), 0u);
    EXPECT_EQ(guard[1].text[0], L'#');

    // A message that fills its array without an end is read to the array's
    // end only.
    guard[0] = make(3, 0, L"", L"");
    std::fill(std::begin(guard[0].message), std::end(guard[0].message), L'M');
    request(guard[0]);
    // The line break in front makes the count exact: a longer or shorter run of M would not match.
    EXPECT_TRUE(session.line.history.ends_with(L"\n" + std::wstring(TvRequestMessageSize, L'M')));
}

TEST_F(ModuleRequestsTest, TestMessageSetsTheCommandWindowText)
{
    ASSERT_TRUE(TvPostMessage(host.windowHandle(), TvMsgTest, 0, 0));
    // The text is empty until the message is handled, so any text ends the wait and its wording is
    // checked afterwards.
    ASSERT_TRUE(pumpUntil([&] { return !context.commandWindowText.isEmpty(); }));
    EXPECT_EQ(context.commandWindowText, QStringLiteral("Just checking!"));
}

} // namespace
