/*
 * Feeds words and keys to a command session and checks what the interpreter makes of them through
 * the prompt, the history, the running command's id and the recorded events. A typed word loses
 * its prefix and is matched without regard to case as a command or system variable, while a
 * running command takes the text as its input. The recent commands live in the application state,
 * not in the session, and the tests count on that list being empty when a new session starts.
 */
#include "app_state.h"
#include "circle.h"
#include "command_session.h"
#include "line.h"
#include "settings_store.h"
#include "system_variables.h"
#include "view_keys.h"

#include <gtest/gtest.h>

namespace {

bool endsWith(const std::wstring& text, const std::wstring& tail)
{
    // The size check comes first because the subtraction would wrap around for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Interpreter, AnUnknownWordIsReportedAndChangesNothing)
{
    CommandSession s;
    s.type(L"foo");
    EXPECT_EQ(s.line.history, L"\r\n> foo\r\nWrong command \"FOO\"");
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_EQ(s.line.prompt, L"> ");
    EXPECT_FALSE(s.documentModified);
    EXPECT_TRUE(appState().recentCommands.empty());

    // Only one underscore is taken off as a prefix, so the word looked up is _LINE, which is no
    // command.
    s.type(L"__LINE");
    EXPECT_TRUE(endsWith(s.line.history, L"Wrong command \"_LINE\"")) << testing::PrintToString(s.line.history);
    EXPECT_EQ(s.view.commandId, 0);
}

TEST(Interpreter, EveryPrefixStartsTheCommandInAnyCase)
{
    for (const wchar_t* text : {L"_.line", L"._Line", L"_LINE", L".line", L"line"}) {
        CommandSession s;
        s.type(text);
        EXPECT_EQ(s.view.commandId, 4541) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(s.line.line, L"Specify first point (pick point or type coordinates): ");
        ASSERT_EQ(s.drawing.model.entities.size(), 1u);
        const auto* lineEntity = dynamic_cast<const mmLine*>(s.drawing.model.entities[0].get());
        ASSERT_NE(lineEntity, nullptr);
        // The entity joins the drawing when the command starts, before any point is given, so it
        // has no vertices yet.
        EXPECT_EQ(lineEntity->vertices.count, 0);
        EXPECT_EQ(s.events.created.size(), 1u);
        // The begin event carries the word as typed, less its prefix: "._Line" is reported as
        // "Line", with its case kept.
        EXPECT_EQ(s.events.begun.back(), std::wstring(text).substr(std::wstring(text).find_first_not_of(L"._")));
        EXPECT_TRUE(s.documentModified);
    }
}

TEST(Interpreter, EscCancelsACircleAndErasesItsTemporaryEntity)
{
    CommandSession s;
    s.type(L"._circle");
    EXPECT_EQ(s.line.line, L"Specify center point: ");
    ASSERT_EQ(s.drawing.model.entities.size(), 1u);
    s.key(keys::Esc);
    EXPECT_TRUE(endsWith(s.line.history, L"\r\nSpecify center point: \r\n> *Cancel*"))
        << testing::PrintToString(s.line.history);
    // Cancelling marks the entity as erased but leaves it in the list, so index 0 is still valid
    // here.
    EXPECT_TRUE(s.drawing.model.entities[0]->erased);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_EQ(appState().tempEntity, nullptr);
    ASSERT_EQ(s.events.ended.size(), 1u);
    EXPECT_EQ(s.events.ended[0], L"CIRCLE");
}

TEST(Interpreter, SystemVariablesAreAskedForAndSet)
{
    CommandSession s;
    s.type(L"cmdecho");
    EXPECT_EQ(s.line.line, L"Enter new value <1>: ");
    EXPECT_EQ(s.view.commandId, 7801);
    s.type(L"0");
    EXPECT_EQ(GetSysVar(L"CMDECHO").intValue, 0);
    EXPECT_EQ(s.view.commandId, 0);

    s.type(L"CMDECHO");
    EXPECT_EQ(s.line.line, L"Enter new value <0>: ");
    // An empty answer keeps the value shown in the angle brackets, here the 0 set just before.
    s.type(L"");
    EXPECT_EQ(GetSysVar(L"CMDECHO").intValue, 0);
    EXPECT_EQ(s.view.commandId, 0);

    s.drawing.layers[1] = Layer::makeDefault(1, L"Walls");
    s.type(L"clayer");
    // Text values are offered in quotes, unlike the integers above.
    EXPECT_EQ(s.line.line, L"Enter new value <\"0\">: ");
    s.type(L"Walls");
    EXPECT_EQ(GetSysVar(L"CLAYER").text, L"Walls");
    // A variable's name enters the recent list like a command's, in upper case.
    EXPECT_EQ(appState().recentCommands.back(), L"CLAYER");
}

TEST(Interpreter, SettingsBackedVariablesAreStored)
{
    CommandSession s;
    s.type(L"rasternumc");
    s.type(L"1");
    EXPECT_EQ(GetSysVar(L"RASTERNUMC").intValue, 1);
    // The value must reach the settings store as well as the variable table.
    EXPECT_EQ(settings::readInt("RASTERNUMC"), 1);
}

TEST(Interpreter, WithEchoOffMessagesStayOutOfTheHistory)
{
    CommandSession s;
    SetSysVarInt(L"CMDECHO", 0);
    s.type(L"foo");
    // The typed line is still echoed; only the reply is kept out, and it can be read from
    // lastMessage.
    EXPECT_EQ(s.line.history, L"\r\n> foo");
    EXPECT_EQ(s.line.lastMessage, L"Wrong command \"FOO\"");
}

TEST(Interpreter, RecentCommandsAreRecordedByFullNameAndBrowsed)
{
    CommandSession s;
    s.type(L"MOVE");
    s.key(keys::Esc);
    s.type(L"CIRCLE");
    s.key(keys::Esc);
    // The short form starts ZOOM and is recorded under that full name.
    s.type(L"z");
    EXPECT_EQ(s.line.line, L"Specify corner of window or [All/Extents/Real time/Window/Center/Scale]: <real time> ");
    s.key(keys::Esc);
    EXPECT_EQ(appState().recentCommands, (std::vector<std::wstring>{L"MOVE", L"CIRCLE", L"ZOOM"}));

    // Space on an empty prompt starts the latest command again, here ZOOM with id 6221.
    s.key(keys::Space, L' ');
    EXPECT_EQ(s.view.commandId, 6221);
    s.key(keys::Esc);
    EXPECT_EQ(appState().recentCommands.size(), 3u) << "a repeat is not recorded twice";

    // Three steps back pass ZOOM and CIRCLE and stop at MOVE, the oldest entry.
    s.key(keys::Up);
    s.key(keys::Up);
    s.key(keys::Up);
    EXPECT_EQ(s.line.line, L"> MOVE");
    s.key(keys::Up);
    EXPECT_EQ(s.line.line, L"> MOVE") << "Up at the oldest entry changes nothing";
    s.key(keys::Down);
    EXPECT_EQ(s.line.line, L"> CIRCLE");
    s.key(keys::Down);
    EXPECT_EQ(s.line.line, L"> ZOOM");
    // Going down past the newest entry brings back the bare prompt.
    s.key(keys::Down);
    EXPECT_EQ(s.line.line, L"> ");
}

TEST(Interpreter, TheRecentListKeepsTheNewestTwenty)
{
    CommandSession s;
    // Twenty-one different names, one more than the list holds, so ERASE drops out and RECTANGLE
    // becomes the oldest.
    const wchar_t* names[] = {L"ERASE",  L"RECTANGLE", L"CIRCLE", L"ARC",   L"ELLIPSE", L"POINT", L"HATCH",
                              L"HELIX",  L"TEXT",      L"MOVE",   L"ROTATE", L"SCALE",  L"COPY",  L"CUT",
                              L"PASTE",  L"OFFSET",    L"TRIM",   L"EXTEND", L"BREAK",  L"ZOOM",  L"VIEW"};
    for (const wchar_t* name : names) {
        s.type(name);
        // Each command is cancelled so that the next name is read as a command and not as input to
        // the one still running.
        s.key(keys::Esc);
    }
    const auto& recent = appState().recentCommands;
    ASSERT_EQ(recent.size(), 20u);
    EXPECT_EQ(recent.front(), L"RECTANGLE");
    EXPECT_EQ(recent.back(), L"VIEW");
}

TEST(Interpreter, EnterOnAnEmptyLineDoesNotRepeat)
{
    CommandSession s;
    s.type(L"ZOOM");
    s.key(keys::Esc);
    // Enter on the bare prompt only adds a new prompt line to the history, whereas Space would
    // start ZOOM again.
    s.type(L"");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_TRUE(endsWith(s.line.history, L"\r\n> "));
}

TEST(Interpreter, ADecimalPointBeforeADigitIsNotAPrefix)
{
    CommandSession s;
    s.type(L"LINE");
    s.type(L".5,1");
    EXPECT_EQ(s.view.inputText, L".5,1");
    // The exception holds only for a leading point: after an underscore the point is stripped too,
    // which leaves 5 and not .5.
    s.type(L"_.5");
    EXPECT_EQ(s.view.inputText, L"5");
}

TEST(Interpreter, RunCommandTextEchoesTheLineAndKeepsTheExtensionMarker)
{
    CommandSession s;
    // The text is passed in directly and not typed, so the echoed line is empty while the message
    // shows the word with both its hash signs.
    s.line.runCommandText(L"#EXT#", false);
    EXPECT_EQ(s.line.history, L"\r\n> \r\nWrong command \"#EXT#\"");
}

} // namespace
