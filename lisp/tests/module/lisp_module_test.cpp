// The Lisp module loaded by the real host into a typed session.
#include "module_test_support.h"

#include "command_line.h"
#include "drawing_data.h"
#include "my_view.h"
#include "object.h"
#include "program_version.h"

#include <QFile>

#include <cwchar>

namespace {

// Loads the Lisp module into a host session and checks it from both sides: lines typed as a user
// would type them, and the module's exported entry points called directly. A typed expression may
// run on after type() returns, so the tests pump until extensionCommandId is 0 before they read
// the history. Where an expression asks for input, a test first waits for the prompt or the
// pending flag, then answers through the UI entry or by typing. Results are read from the
// session's history text or from the live entities of its drawing.
const QString moduleFile = QStringLiteral("TarvexLispExtension.tvx");

class LispModuleTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        // A load that reports anything leaves text in messages, and the assertion then ends the
        // test before its body runs.
        load({moduleFile});
        ASSERT_TRUE(messages.empty());
    }

    // Types a line and lets the module's worker finish it.
    void typeAndWait(const std::wstring& text)
    {
        session.type(text);
        // An id of 0 means no module command is active. Reading the history before that could miss
        // the result.
        ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; }));
    }

    // Answers the pending input as the program's view would.
    void answer(int type, double x, double y, const std::wstring& text = L"")
    {
        // Zeroing the whole struct leaves the fields not set here, such as the selection count, at
        // 0.
        HostInputResult input{};
        input.mode = type;
        input.x = x;
        input.y = y;
        copyText(input.text, text);
        reinterpret_cast<TvUiEntryFn>(symbol(moduleFile, "TarvexExtUIEntry"))(&input);
    }

    static void copyText(wchar_t* to, const std::wstring& text)
    {
        // Copying at most TvRequestTextSize - 1 characters leaves the last one at the zero that
        // answer() put there, so text that is too long is cut but still terminated.
        std::wcsncpy(to, text.c_str(), TvRequestTextSize - 1);
    }

    std::wstring history() const
    {
        // Carriage returns are dropped so that expected strings can be written with a plain \n
        // between lines.
        std::wstring text = session.line.history;
        std::erase(text, L'\r');
        return text;
    }
    bool historyHas(const std::wstring& text) const { return history().find(text) != std::wstring::npos; }
    // The history's last line that is not empty.
    std::wstring lastLine() const
    {
        std::wstring text = history();
        while (!text.empty() && text.back() == L'\n')
            text.pop_back();
        // Without a newline rfind gives npos, and npos + 1 wraps to 0, so the whole text is
        // returned. "(getdist)\n5.000\n" first loses its final newline and then gives "5.000".
        return text.substr(text.rfind(L'\n') + 1);
    }

    // The value prefix, as the program calls it while it asks for input.
    std::wstring value(const std::wstring& expression, int kind, std::wstring* shown = nullptr)
    {
        auto entry = reinterpret_cast<TvGetVarFn>(symbol(moduleFile, "TarvexExtGetVarEntry"));
        // The entry writes into a zero-filled buffer of fixed size; the resize below cuts it at
        // the first null so that it compares equal to a plain string.
        std::wstring result(TvRequestMessageSize, L'\0');
        const std::size_t before = session.line.history.size();
        entry(expression.c_str(), result.data(), kind);
        result.resize(std::wcslen(result.c_str()));
        // The history may be shorter after the call than before it, and substr throws when it
        // starts past the end, so the start is clamped to the current size.
        if (shown)
            *shown = session.line.pendingMessage + session.line.history.substr(std::min(before, session.line.history.size()));
        return result;
    }
};

TEST_F(LispModuleTest, StartsWithItsPrefixesAndCommands)
{
    EXPECT_TRUE(host.isCommandPrefix(L'('));
    EXPECT_EQ(host.prefixGetVarEntries.count(L'!'), 1u);
    ASSERT_EQ(host.extensionCommands.size(), 5u);
    EXPECT_EQ(host.commandNames(), (std::vector<std::wstring>{L"APPLOAD", L"MNULOAD", L"LISPEDIT", L"LISPPOLY", L"TESTLINE"}));
    // The sequence numbers run without gaps in the order of the names above, from 100000 for
    // APPLOAD to 100004 for TESTLINE.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(host.extensionCommands[i].sequence, 100000 + i);
}

TEST(LispModuleVersion, OnlyAProgramOfVersionTwoOrLaterIsAccepted)
{
    // The number before the first dot decides, and the dot must be there: "2." passes while "2"
    // and "2017" fail. It compares as a number, so "10.1" passes, and reading stops at the first
    // character that is no digit, so "2abc.0" counts as 2.
    const struct {
        const wchar_t* version;
        bool accepted;
    } rows[] = {
        {L"2.0.0.0", true},  {L"1.9.0.0", false}, {L"2", false},    {L"", false},       {L"10.1", true},
        {L" +3.0", true},    {L"-2.0", false},    {L"x2.0", false}, {L"2abc.0", true},  {L"1.99", false},
        {L"0.0.0.0", false}, {L"2.", true},       {L".2", false},   {L"2017", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(programVersionAccepted(row.version), row.accepted) << testing::PrintToString(row.version);
}

TEST_F(LispModuleTest, TypedExpressionsShowTheirValueOrError)
{
    // The last row shows that a line with several expressions prints only the final value: 5 - -2
    // gives 7, which does not appear, and 1 + -4 gives -3, which follows the echoed line directly.
    const struct {
        std::wstring typed;
        std::wstring shown;
    } rows[] = {
        {L"(+ 1 2)", L"(+ 1 2)\n3"},
        {L"(foo)", L"(foo)\n;error; undefined symbol 'FOO'"},
        {L"(princ \"hi\")", L"hi"},
        {L"(prin1 \"hi\")", L"\"hi\""},
        {L"(setvar \"CMDECHO\" 0)", L"T"},
        {L"(setvar \"CMDECHO\" '(1))", L"nil"},
        {L"(getvar \"NOSUCHVARIABLE\")", L"nil"},
        // A ";" outside a string starts a comment; blanks after the
        // expression are no expression of their own.
        {L"(+ 1 2) ; the sum (of two)", L"(+ 1 2) ; the sum (of two)\n3"},
        {L"(+ 1 2)   ", L"(+ 1 2)   \n3"},
        {L"(strcat \"a;b\" \"(\")", L"(strcat \"a;b\" \"(\")\n\"a;b(\""},
        {L"(- 5 -2) (+ 1 -4)", L"(- 5 -2) (+ 1 -4)\n-3"},
    };
    for (const auto& row : rows) {
        typeAndWait(row.typed);
        EXPECT_TRUE(historyHas(row.shown)) << row.typed << "\n" << std::wstring(session.historyTail(300));
    }
}

TEST_F(LispModuleTest, ValuePrefixWhileAPointIsAsked)
{
    // LINE is left waiting for its first point, which is the state in which the prefix is
    // evaluated.
    session.type(L"LINE");
    std::wstring shown;
    // Kind 0 returns the list as point text, "1,2", while the user is shown the Lisp form "(1 2)".
    EXPECT_EQ(value(L"(list 1 2)", 0, &shown), L"1,2");
    EXPECT_NE(shown.find(L"(1 2)"), std::wstring::npos) << shown;
    EXPECT_EQ(value(L"(foo)", 0, &shown), L"nil");
    // For the same failing expression kind 1 returns the error text where kind 0 returned nil.
    // rfind from position 0 tests that the result starts with it.
    EXPECT_EQ(value(L"(foo)", 1).rfind(L";error; undefined symbol 'FOO'", 0), 0u);
    // Nothing that needs an answer can be served on the UI thread.
    EXPECT_EQ(value(L"(getpoint)", 1), L"nil");
    EXPECT_EQ(value(L"(command \"LINE\")", 1), L"nil");
}

TEST_F(LispModuleTest, TypedValuePrefixGivesTheFirstPoint)
{
    // The prefixed expression stands in for the first point, "4,2" is the second, and the empty
    // line ends the command.
    for (const wchar_t* text : {L"line", L"!(list 1 2)", L"4,2", L""})
        session.type(text);
    EXPECT_TRUE(historyHas(L"(1 2)")) << session.historyTail(300);
    ASSERT_EQ(liveEntities(session), 1u);
    for (const auto& entity : session.drawing.model.entities) {
        // The entity list can hold empty slots and erased entities, so both are passed over.
        if (!entity || entity->erased)
            continue;
        ASSERT_EQ(entity->vertices.points.size(), 2u);
        EXPECT_DOUBLE_EQ(entity->vertices.points[0].x, 1.0);
        EXPECT_DOUBLE_EQ(entity->vertices.points[0].y, 2.0);
    }
}

TEST_F(LispModuleTest, CommandDrawsALine)
{
    // The strings after the command name answer its prompts in turn; the final "" acts as the
    // empty line that ends LINE.
    typeAndWait(L"(command \"LINE\" \"0,0\" \"10,0\" \"\")");
    ASSERT_EQ(liveEntities(session), 1u);
    const mmObject* line = nullptr;
    for (const auto& entity : session.drawing.model.entities)
        if (entity && !entity->erased)
            line = entity.get();
    ASSERT_TRUE(line);
    const mmObject& entity = *line;
    ASSERT_GE(entity.vertices.points.size(), 2u) << session.historyTail(400);
    EXPECT_DOUBLE_EQ(entity.vertices.points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(entity.vertices.points[1].x, 10.0);
}

TEST_F(LispModuleTest, GetpointTakesAClickWithARubberBand)
{
    session.type(L"(GETPOINT \"Pick: \" '(1 2))");
    // The prompt is set only once the expression has reached getpoint, so an answer sent earlier
    // would have no request to meet.
    ASSERT_TRUE(pumpUntil([this] { return session.line.prompt == L"Pick: "; }));
    EXPECT_EQ(session.view.inputMode, 1);
    answer(1, 3, 4);
    ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; }));
    EXPECT_TRUE(historyHas(L"(3.000 4.000)")) << session.historyTail(300);
}

TEST_F(LispModuleTest, GetdistMeasuresBetweenTwoPoints)
{
    session.type(L"(getdist)");
    ASSERT_TRUE(pumpUntil([this] { return session.view.moduleInputPending; }));
    answer(1, 0, 0);
    // Waiting for the second prompt's own text, not just the pending flag, keeps the second answer
    // from being sent while the first request still stands. The points 0,0 and 3,4 are 5 apart.
    ASSERT_TRUE(pumpUntil([this] { return session.line.prompt == L"Specify second point:"; }));
    answer(1, 3, 4);
    ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; }));
    EXPECT_EQ(lastLine(), L"5.000");
}

TEST_F(LispModuleTest, InputBuiltinsReadTheTypedAnswer)
{
    const struct {
        std::wstring expression;
        std::vector<std::wstring> answers;
        std::wstring result;
    } rows[] = {
        {L"(getdist)", {L"12.5"}, L"12.500"},
        {L"(getreal)", {L".5"}, L"0.500"},
        {L"(getstring)", {L"word"}, L"\"word\""},
    };
    // These answers are typed into the session instead of passed to the UI entry. Each row must
    // finish before the next starts, or its text would be taken as input to the one before.
    for (const auto& row : rows) {
        session.type(row.expression);
        for (const std::wstring& answer : row.answers) {
            ASSERT_TRUE(pumpUntil([this] { return session.view.moduleInputPending; })) << row.expression;
            session.type(answer);
        }
        ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; })) << row.expression;
        EXPECT_EQ(lastLine(), row.result) << row.expression;
    }
}

TEST_F(LispModuleTest, EntselTakesTheAnsweredPick)
{
    session.type(L"(entsel)");
    ASSERT_TRUE(pumpUntil([this] { return session.line.prompt == L"Select object: "; }));
    // The struct is filled by hand because answer() sets neither the selection count nor the
    // selected id.
    HostInputResult picked{};
    picked.mode = 4;
    picked.selectionCount = 1;
    picked.selectedId = 7;
    picked.x = 2;
    picked.y = 3;
    reinterpret_cast<TvUiEntryFn>(symbol(moduleFile, "TarvexExtUIEntry"))(&picked);
    ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; }));
    // The text of the entity name is not fixed, so only its opening and the pick point after it
    // are compared. The pick has no z and gets 0.000.
    EXPECT_TRUE(lastLine().ends_with(L"> (2.000 3.000 0.000))")) << lastLine();
    EXPECT_NE(lastLine().find(L"(<Entity name: "), std::wstring::npos) << lastLine();
}

TEST_F(LispModuleTest, SsgetWithNothingSelectedIsNil)
{
    session.type(L"(ssget)");
    ASSERT_TRUE(pumpUntil([this] { return session.view.moduleInputPending; })) << session.line.prompt;
    EXPECT_EQ(session.line.prompt, L"Select objects: ");
    // Mode 3 with a selection count of 0 ends the request with nothing picked.
    answer(3, 0, 0);
    ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; }));
    EXPECT_EQ(lastLine(), L"nil");
}

TEST_F(LispModuleTest, SelectionSetsCountAndIndex)
{
    // Draws a line from 0,0 to 5,0 and a circle of radius 2, so the full set has indexes 0 and 1,
    // and 2 is the first one out of range. Index 0 is the line, as its extents of 0,0 to 5,0 show;
    // the circle would reach from -2 to 2.
    session.type(L"line");
    session.type(L"0,0");
    session.type(L"5,0");
    session.type(L"");
    session.type(L"circle");
    session.type(L"0,0");
    session.type(L"2");
    const struct {
        std::wstring expression;
        std::wstring result;
    } rows[] = {
        {L"(sslength (ssget \"X\"))", L"2"},
        {L"(ssname (ssget \"X\") 2)", L"nil"},
        {L"(ssname (ssget \"X\") -1)", L"nil"},
        {L"(sslength (ssadd (ssname (ssget \"X\") 0)))", L"1"},
        {L"(sslength 3)", L"nil"},
        {L"(tv-entext (ssname (ssget \"X\") 0))", L"(0.000 0.000 5.000 0.000)"},
        {L"(tv-entext 3)", L"nil"},
    };
    for (const auto& row : rows) {
        typeAndWait(row.expression);
        EXPECT_EQ(lastLine(), row.result) << row.expression;
    }
}

} // namespace
