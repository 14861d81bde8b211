/*
 * Feeds keys and characters to the command line and checks what it shows, what goes to the history
 * and where the focus ends up. The line always keeps its prompt in front of the typed text, so
 * caret columns include the prompt's length. What a key does depends on the state: Space, for
 * instance, ends a command name but is a character in text mode and inside an open expression.
 * Most tests drive a whole session, while one attaches a bare line to a view to check that it
 * survives the view's end.
 */
#include "app_state.h"
#include "command_session.h"
#include "settings_store.h"
#include "view_keys.h"

#include <gtest/gtest.h>

namespace {

// A module host whose command prefix is "(".
class ParenModules : public ModuleHost {
public:
    // Any line starting with this character is treated as an expression, which may run over
    // several lines until its parentheses are closed.
    bool isCommandPrefix(wchar_t ch) override { return ch == L'('; }
};

TEST(CommandLine, BackspaceNeverErasesThePrompt)
{
    CommandSession s;
    s.key(keys::Backspace, 8);
    EXPECT_EQ(s.line.line, L"> ");
    s.typeChars(L"ab");
    s.key(keys::Backspace, 8);
    EXPECT_EQ(s.line.line, L"> a");
    // The first of these removes the a, the second has only the prompt in front of it and must do
    // nothing. Column 2 is the length of the prompt.
    s.key(keys::Backspace, 8);
    s.key(keys::Backspace, 8);
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_EQ(s.line.caretColumn, 2);
}

TEST(CommandLine, AnOpenExpressionContinuesOnTheNextLine)
{
    CommandSession s;
    ParenModules modules;
    setModuleHost(&modules);
    s.type(L"(a (b 1");
    // The prompt shows one parenthesis for each still open, here two.
    EXPECT_EQ(s.line.prompt, L"((_> ");
    EXPECT_EQ(s.line.line, L"((_> ");
    EXPECT_EQ(s.line.history, L"\r\n> (a (b 1");
    s.key(keys::Up);
    EXPECT_EQ(s.line.line, L"((_> ") << "no recall while an expression continues";
    s.key(keys::Space, L' ');
    EXPECT_EQ(s.line.line, L"((_>  ") << "Space inside an expression is a character";
    // Removes the typed space again. The one between 1 and 2 in the message below comes from
    // joining the two lines.
    s.key(keys::Backspace, 8);
    s.type(L"2))");
    // The joined expression goes to the interpreter: no module takes it here.
    EXPECT_EQ(s.line.lastMessage, L"Wrong command \"(A (B 1 2))\"");
    EXPECT_EQ(s.line.prompt, L"> ");
    EXPECT_FALSE(s.line.expressionMode);
}

TEST(CommandLine, TextModeTypesSpacesUntilEnter)
{
    CommandSession s;
    s.type(L"TEXT");
    EXPECT_TRUE(s.line.textMode);
    s.typeChars(L"a b");
    EXPECT_EQ(s.line.typedText(), L"a b");

    // The same command started with Space instead of Enter, since that Space must end the name and
    // yet not switch off spaces in the text.
    CommandSession t;
    t.typeChars(L"TEXT");
    t.key(keys::Space, L' ');
    EXPECT_EQ(t.view.commandId, 5151);
    EXPECT_TRUE(t.line.textMode) << "started with Space: Space is still a character of the text";
}

TEST(CommandLine, CancelOnAnEmptyLine)
{
    CommandSession s;
    s.line.cancelCommand();
    EXPECT_EQ(s.line.history, L"\r\n> *Cancel*");
}

TEST(CommandLine, EscWithoutACommandDropsTheSelectionAndTheWindow)
{
    CommandSession s;
    s.view.selectionWindowOpen = true;
    s.key(keys::Esc);
    EXPECT_FALSE(s.view.selectionWindowOpen);
    EXPECT_EQ(s.focus, SessionFocus::View);
    // Unlike cancelling through the line itself, Esc with no command running leaves no trace in
    // the history.
    EXPECT_TRUE(s.line.history.empty());
}

TEST(CommandLine, FunctionKeysToggleTheDrawingAids)
{
    CommandSession s;
    s.key(keys::F3);
    EXPECT_TRUE(appState().osnapOn);
    EXPECT_EQ(s.focus, SessionFocus::View);
    // The function key has moved the focus to the view, so it is put back to try the next key from
    // the input line.
    s.focus = SessionFocus::InputLine;
    s.key(keys::F12);
    EXPECT_TRUE(appState().dynInputOn);
    // This toggle is also stored in the settings, as 1 and then 0, not just kept in the running
    // state.
    EXPECT_EQ(settings::readInt("dynInput"), 1);
    s.focus = SessionFocus::InputLine;
    s.key(keys::F12);
    EXPECT_EQ(settings::readInt("dynInput"), 0);
}

TEST(CommandLine, TypingIntoTheHistoryTypesIntoTheLine)
{
    CommandSession s;
    s.type(L"ZOOM");
    s.key(keys::Esc);
    // The key and the character arrive separately. The text comes from the character, which is why
    // x appears although the key was A.
    s.line.historyKeyDown(keys::A);
    s.line.historyChar(L'x');
    EXPECT_EQ(s.line.line, L"> x");
    s.line.historyKeyDown(keys::Space);
    EXPECT_EQ(s.view.commandId, 6221) << "Space in the history repeats the last command";
}

} // namespace

namespace {

TEST(CommandLine, AClosedViewIsLetGo)
{
    CCustomEdit2 line;
    auto view = std::make_unique<CMyView>();
    line.attach(view.get());
    ASSERT_EQ(line.view, view.get());
    view.reset();
    // The view has to detach itself when destroyed, otherwise the line would keep a dangling
    // pointer and use it in the call below.
    EXPECT_EQ(line.view, nullptr);
    line.executeLine(L"LINE");
    EXPECT_EQ(line.history, L"\r\n> LINE");
}

} // namespace

namespace {

TEST(CommandLine, ControlCharactersAreNotText)
{
    CommandSession s;
    s.typeChars(L"ab");
    // Arrives with character code 3 and Ctrl held. Such codes below the printable range must
    // neither enter the text nor move the caret, which stays at 2 for the prompt plus 2 for ab.
    s.key(keys::A + 2, 3, true); // Ctrl+C
    s.key(keys::Tab, L'\t');
    EXPECT_EQ(s.line.line, L"> ab");
    EXPECT_EQ(s.line.caretColumn, 4);
}

} // namespace
