// A selection Lisp gives at a command's selection step ((entlast), a set of
// SSGET) is taken as a clicked one by every command that selects; one that
// selects nothing is said and ends the command.
#include "lisp_session_fixture.h"

#include "drawing_data.h"
#include "object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class LispSelectionCommandsTest : public LispSessionTest {
protected:
    // Each live entity as "x0,y0-x1,y1..." (its vertices), sorted.
    std::vector<std::string> shapes() const
    {
        std::vector<std::string> out;
        for (const auto& entity : session.drawing.model.entities) {
            if (!entity || entity->erased)
                continue;
            std::string shape;
            // A quarter turn leaves 6e-16 where 0 is meant.
            const auto shown = [](double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; };
            for (const mmPoint& p : entity->vertices.points) {
                char text[64];
                std::snprintf(text, sizeof text, "%s%g,%g", shape.empty() ? "" : "-", shown(p.x), shown(p.y));
                shape += text;
            }
            out.push_back(shape);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    void typeAll(const std::vector<std::wstring>& lines)
    {
        for (const std::wstring& line : lines) {
            session.type(line);
            EXPECT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; })) << line;
        }
    }
};

// The selection's place in a row's lines.
constexpr const wchar_t* Sel = L"<selection>";

struct CommandRow {
    std::vector<std::wstring> lines;
    std::vector<std::string> shapes; // after the command, from the line 0,0-10,0
};

const CommandRow commandRows[] = {
    {{L"OFFSET", L"1", Sel, L"5,5"}, {"0,0-10,0", "0,1-10,1"}},
    {{L"MOVE", Sel, L"", L"0,0", L"5,5"}, {"5,5-15,5"}},
    {{L"ROTATE", Sel, L"", L"0,0", L"90"}, {"0,0-0,10"}},
    {{L"SCALE", Sel, L"", L"0,0", L"2"}, {"0,0-20,0"}},
    {{L"ERASE", Sel, L""}, {}},
    {{L"MIRROR", Sel, L"", L"0,5", L"10,5"}, {"0,0-10,0", "0,10-10,10"}},
    {{L"ARRAY", Sel, L"", L"2,1", L"0,20"}, {"0,0-10,0", "0,20-10,20"}},
};

std::vector<std::wstring> withSelection(const std::vector<std::wstring>& lines, const std::wstring& selection)
{
    std::vector<std::wstring> out = lines;
    std::replace(out.begin(), out.end(), std::wstring(Sel), selection);
    return out;
}

TEST_F(LispSelectionCommandsTest, EveryCommandTakesALispSelectionAsAClickedOne)
{
    for (const wchar_t* selection : {L"(entlast)", L"!(entlast)", L"(ssget \"X\")", L"!(ssget \"X\")"}) {
        for (const CommandRow& row : commandRows) {
            for (const auto& entity : session.drawing.model.entities)
                entity->erased = true;
            session.addLine(0, 0, 10, 0);
            const std::vector<std::wstring> lines = withSelection(row.lines, selection);
            typeAll(lines);
            EXPECT_EQ(session.view.commandId, 0) << testing::PrintToString(lines);
            EXPECT_EQ(shapes(), row.shapes) << testing::PrintToString(lines) << "\n" << session.historyTail(600);
        }
    }
}

TEST_F(LispSelectionCommandsTest, ASelectionOfNothingIsSaidAndEndsTheCommand)
{
    const wchar_t* emptySet = L"(progn (setq s (ssadd (entlast))) (ssdel (entlast) s))";
    for (const wchar_t* selection : {L"!nil", L"(ssget \"X\" '((0 . \"CIRCLE\")))", emptySet}) {
        for (const CommandRow& row : commandRows) {
            for (const auto& entity : session.drawing.model.entities)
                entity->erased = true;
            session.addLine(0, 0, 10, 0);
            std::vector<std::wstring> lines = withSelection(row.lines, selection);
            lines.resize(static_cast<std::size_t>(std::find(lines.begin(), lines.end(), selection) - lines.begin()) + 1);
            typeAll(lines);
            EXPECT_EQ(session.view.commandId, 0) << testing::PrintToString(lines);
            EXPECT_NE(session.historyTail(300).find(L"Nothing selected."), std::wstring::npos)
                << testing::PrintToString(lines) << "\n" << session.historyTail(600);
            // What follows is a command line again, not the command's input.
            session.type(L"7,7");
            EXPECT_NE(session.historyTail(100).find(L"Wrong command \"7,7\""), std::wstring::npos)
                << testing::PrintToString(lines) << "\n" << session.historyTail(600);
            EXPECT_EQ(shapes(), std::vector<std::string>{"0,0-10,0"}) << testing::PrintToString(lines);
        }
    }
}

// nil where COMMAND's command asks for objects (a set that was never made):
// the command says so and ends, changing nothing.
TEST_F(LispSelectionCommandsTest, CommandGivingNilForTheObjectsEndsTheCommand)
{
    session.addLine(0, 0, 10, 0);
    for (const wchar_t* command : {L"MOVE", L"ROTATE", L"SCALE"}) {
        const std::wstring call = L"(setq ss nil) (command \"" + std::wstring(command) + L"\" ss)";
        evaluate(call);
        EXPECT_EQ(session.view.commandId, 0) << testing::PrintToString(call);
        EXPECT_NE(session.historyTail(300).find(L"No objects selected! Command ended."), std::wstring::npos)
            << testing::PrintToString(call) << "\n" << session.historyTail(600);
        EXPECT_EQ(shapes(), std::vector<std::string>{"0,0-10,0"});
    }
}

// The object of BREAK, a one-object step of its own, given by Lisp.
TEST_F(LispSelectionCommandsTest, TheObjectToBreakComesFromLisp)
{
    for (const wchar_t* selection : {L"(entlast)", L"!(entlast)", L"(ssget \"X\")"}) {
        for (const auto& entity : session.drawing.model.entities)
            entity->erased = true;
        typeAll({L"PLINE", L"0,0", L"10,0", L"", L"BREAK", selection, L"4,0"});
        EXPECT_EQ(session.view.commandId, 0) << testing::PrintToString(std::wstring(selection));
        EXPECT_EQ(shapes(), (std::vector<std::string>{"0,0-4,0", "4,0-10,0"}))
            << testing::PrintToString(std::wstring(selection)) << "\n" << session.historyTail(600);
    }
}

// COMMAND hands an entity name over as a clicked object, and a set as its
// objects, to every command that selects.
TEST_F(LispSelectionCommandsTest, CommandFeedsEntitiesAndSetsAsSelections)
{
    for (const wchar_t* selection : {L"(entlast)", L"(ssget \"X\")"}) {
        for (const CommandRow& row : commandRows) {
            for (const auto& entity : session.drawing.model.entities)
                entity->erased = true;
            session.addLine(0, 0, 10, 0);
            std::wstring call = L"(command";
            for (const std::wstring& line : withSelection(row.lines, selection))
                call += line == selection ? L" " + line : L" \"" + line + L"\"";
            call += L")";
            evaluate(call);
            EXPECT_EQ(session.view.commandId, 0) << testing::PrintToString(call);
            EXPECT_EQ(shapes(), row.shapes) << testing::PrintToString(call) << "\n" << session.historyTail(600);
        }
    }
}

// Once the command a COMMAND call started ends refused or cancelled, the
// rest of the call is dropped, never run as commands; a call that starts
// the next command after one that ended done goes on.
struct CallRow {
    std::wstring call;
    std::vector<std::string> shapes;
    const wchar_t* said; // in the history after the call
};

TEST_F(LispSelectionCommandsTest, ACommandEndedUnfinishedDropsTheRestOfTheCall)
{
    const CallRow rows[] = {
        {L"(command \"MOVE\" (ssget \"X\" '((0 . \"NOSUCH\"))) \"\" \"0,0\" \"10,0\")", {"0,0-10,0"},
         L"Nothing selected."},
        {L"(setq s (ssadd (entlast))) (ssdel (entlast) s) (command \"MOVE\" s \"\" \"0,0\" \"10,0\")", {"0,0-10,0"},
         L"Nothing selected."},
        {L"(setq s nil) (command \"MOVE\" s \"0,0\" \"10,0\")", {"0,0-10,0"}, L"No objects selected! Command ended."},
        {L"(command \"ERASE\" (ssget \"X\" '((0 . \"NOSUCH\"))) \"\" \"LINE\" \"0,0\" \"5,5\" \"\")", {"0,0-10,0"},
         L"Nothing selected."},
        {L"(command \"LINE\" \"0,0\" \"0,10\" \"\" \"CIRCLE\" \"5,5\" \"2\")", {"0,0-0,10", "0,0-10,0", "5,5"},
         L"CIRCLE"},
    };
    for (const CallRow& row : rows) {
        for (const auto& entity : session.drawing.model.entities)
            entity->erased = true;
        session.addLine(0, 0, 10, 0);
        evaluate(row.call);
        const std::wstring history = session.historyTail(600);
        EXPECT_EQ(session.view.commandId, 0) << testing::PrintToString(row.call);
        EXPECT_EQ(shapes(), row.shapes) << testing::PrintToString(row.call) << "\n" << history;
        EXPECT_EQ(history.find(L"Wrong command"), std::wstring::npos) << testing::PrintToString(row.call) << "\n" << history;
        EXPECT_NE(history.find(row.said), std::wstring::npos) << testing::PrintToString(row.call) << "\n" << history;
    }
}

// The object to trim or extend, given at its step by a click, a typed point
// or Lisp: the edge is the line at x = 5, the object the last line drawn.
// An entity without a point says where nothing is cut and leaves it.
struct CutRow {
    const wchar_t* command;
    // A click when it starts with '@', a whole call when with "(command",
    // else a line typed at the object step.
    const wchar_t* object;
    std::vector<std::string> shapes;
    const wchar_t* said; // in the history afterwards
};

TEST_F(LispSelectionCommandsTest, TrimAndExtendTakeTheirObjectClickedTypedOrFromLisp)
{
    const wchar_t* noTrim = L"An object given without a point cannot be trimmed: pick it at the part to remove.";
    const wchar_t* noExtend = L"An object given without a point cannot be extended: pick it near the end to extend.";
    const CutRow rows[] = {
        {L"TRIM", L"@8,0", {"0,0-5,0", "5,-5-5,5"}, L"Select object to trim: "},
        {L"TRIM", L"8,0", {"0,0-5,0", "5,-5-5,5"}, L"Select object to trim: 8,0"},
        {L"TRIM", L"(list (entlast) '(8.0 0.0))", {"0,0-5,0", "5,-5-5,5"}, L"Select object to trim: "},
        {L"TRIM", L"(entlast)", {"0,0-10,0", "5,-5-5,5"}, noTrim},
        {L"TRIM", L"(command \"TRIM\" \"\" (entlast) \"\")", {"0,0-10,0", "5,-5-5,5"}, noTrim},
        {L"EXTEND", L"@1,0", {"0,0-5,0", "5,-5-5,5"}, L"Select object to extend: "},
        {L"EXTEND", L"1,0", {"0,0-5,0", "5,-5-5,5"}, L"Select object to extend: 1,0"},
        {L"EXTEND", L"(list (entlast) '(1.0 0.0))", {"0,0-5,0", "5,-5-5,5"}, L"Select object to extend: "},
        {L"EXTEND", L"(entlast)", {"0,0-2,0", "5,-5-5,5"}, noExtend},
        {L"EXTEND", L"(command \"EXTEND\" \"\" (entlast) \"\")", {"0,0-2,0", "5,-5-5,5"}, noExtend},
    };
    for (const CutRow& row : rows) {
        for (const auto& entity : session.drawing.model.entities)
            entity->erased = true;
        session.addLine(5, -5, 5, 5);
        const bool extend = std::wstring(row.command) == L"EXTEND";
        session.addLine(0, 0, extend ? 2 : 10, 0);
        const std::wstring object = row.object;
        if (object.starts_with(L"(command")) {
            evaluate(object);
        } else {
            typeAll({row.command, L""});
            if (object[0] == L'@') {
                const std::size_t comma = object.find(L',');
                session.pointAt(std::stod(object.substr(1, comma - 1)), std::stod(object.substr(comma + 1)));
                session.view.onLButtonDown();
                session.view.onLButtonUp();
            } else {
                typeAll({object});
            }
            typeAll({L""});
        }
        const std::string what = testing::PrintToString(std::wstring(row.command) + L" " + object);
        const std::wstring history = session.historyTail(600);
        EXPECT_EQ(session.view.commandId, 0) << what;
        EXPECT_EQ(shapes(), row.shapes) << what << "\n" << history;
        EXPECT_NE(history.find(row.said), std::wstring::npos) << what << "\n" << history;
    }
}

} // namespace
