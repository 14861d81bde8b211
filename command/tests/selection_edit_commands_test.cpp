/*
 * Runs typed sessions of the commands that erase, move, rotate, scale, mirror and array objects,
 * and checks the drawing, the prompt, the announced events and the undo depth after them. A shared
 * fixture owns one session and adds lines and circles straight to its drawing. Single tests cover
 * undo and empty selections, while two tables cover the rest: one follows the selected line
 * itself, the other lists every line left after a copying command. The usual order is to add
 * objects, select them, type the lines and only then compare.
 */
#include "app_state.h"
#include "circle.h"
#include "command_session.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test and each table row, so no drawing, selection or
// undo history carries over between them.
class SelectionEditCommandsTest : public ::testing::Test {
protected:
    // Puts the line into the drawing without running a command. No undo step is recorded for it,
    // which the rows expecting an undo depth of 0 rely on.
    mmLine& addLine(double x0, double y0, double x1, double y1)
    {
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(x0, y0, 0));
        l->addPoint(mmPoint(x1, y1, 0));
        return s.add(l);
    }

    // The centre is the circle's only vertex and the radius is a separate member, so moving a
    // circle shows in vertices[0] alone.
    mmCircle& addCircle(double x, double y, double r)
    {
        auto c = makePooledEntity<mmCircle>();
        c->addPoint(mmPoint(x, y, 0));
        c->radius = r;
        return s.add(c);
    }

    // Each string is one entered line, and an empty string is a bare Enter.
    void typeAll(const std::vector<std::wstring>& lines)
    {
        for (const std::wstring& t : lines)
            s.type(t);
    }

    // Looks the object up by id each time, so checks after UNDO or REDO do not depend on an older
    // reference. Despite its name it also returns erased objects: the erase test reads the erased
    // flag from its result.
    mmObject* live(int32_t id) { return FindEntity(s.drawing.model, id); }

    // Checks x and y of the first two vertices in their stored order, so a line with its ends
    // swapped fails. The ASSERT checks guard the indexing below and leave only this helper.
    static void expectLine(const mmObject* e, double x0, double y0, double x1, double y1)
    {
        ASSERT_NE(e, nullptr);
        ASSERT_GE(e->vertices.count, 2);
        EXPECT_NEAR(e->vertices[0].x, x0, 1e-6);
        EXPECT_NEAR(e->vertices[0].y, y0, 1e-6);
        EXPECT_NEAR(e->vertices[1].x, x1, 1e-6);
        EXPECT_NEAR(e->vertices[1].y, y1, 1e-6);
    }

    CommandSession s;
};

TEST_F(SelectionEditCommandsTest, EraseWithASelectionActsAtOnceAndUndoRedoWalkBack)
{
    mmLine& l = addLine(0, 0, 10, 0);
    // Gives the history a creation step below the erase step. Without it the last UNDO of this
    // test would have no creation to take back.
    pushEntityUndo(s.drawing.undo, l, true, nullptr, 1.0f); // as a finished LINE records it
    s.view.selectAll();
    // Drops what adding the line may have announced, so the comparison below sees only the ids
    // that ERASE reported.
    s.events.deleted.clear();

    s.type(L"ERASE");
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_TRUE(l.erased);
    EXPECT_EQ(s.events.deleted, (std::vector<int32_t>{l.id}));

    s.type(L"UNDO");
    EXPECT_FALSE(live(l.id)->erased);
    s.type(L"REDO");
    EXPECT_TRUE(live(l.id)->erased);
    // Nothing is left to redo at this point, and the extra REDO must leave the line erased.
    s.type(L"REDO");
    EXPECT_TRUE(live(l.id)->erased);
    // The first of these two takes back the erasure, the second the creation, so the line ends up
    // erased again for a different reason.
    s.type(L"UNDO");
    s.type(L"UNDO");
    EXPECT_TRUE(live(l.id)->erased); // its creation undone
}

TEST_F(SelectionEditCommandsTest, EraseWithoutSelectionAsksAndEnterChangesNothing)
{
    mmLine& l = addLine(0, 0, 10, 0);
    s.type(L"ERASE");
    EXPECT_EQ(s.line.line, L"Select objects to erase: ");
    // Enter with nothing picked ends the selection and the command together.
    s.type(L"");
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_FALSE(l.erased);
}

TEST_F(SelectionEditCommandsTest, MoveOfTwoObjectsIsOneStepAndUndoRestoresBoth)
{
    mmLine& l = addLine(0, 0, 10, 0);
    mmCircle& c = addCircle(5, 5, 1);
    s.view.selectAll();
    s.type(L"MOVE");
    EXPECT_EQ(s.line.line, L"Specify base point: ");
    s.type(L"0,0");
    EXPECT_EQ(s.line.line, L"Move to point: ");
    s.type(L"10,5");
    expectLine(&l, 10, 5, 20, 5);
    EXPECT_NEAR(c.vertices[0].x, 15, 1e-6);
    EXPECT_NEAR(c.vertices[0].y, 10, 1e-6);
    // One event for each moved object, although the move as a whole is a single undo step.
    EXPECT_EQ(s.events.modified.size(), 2u);
    // A single UNDO has to bring back both objects. Had each been recorded on its own, one of the
    // two checks below would fail.
    s.type(L"UNDO");
    expectLine(live(l.id), 0, 0, 10, 0);
    EXPECT_NEAR(live(c.id)->vertices[0].x, 5, 1e-6);
}

// One session on a selected line. The undo depth and the entity count are compared only when
// message is set, so a row without one, such as the rotated copy that leaves two lines, checks
// just the source line and the prompt.
struct CommandCase {
    const char* name;
    std::vector<std::wstring> input; // after the line (0,0)-(10,0) is selected
    double x0, y0, x1, y1;           // the selected line afterwards
    const wchar_t* prompt;           // the prompt left at the end
    const wchar_t* message = nullptr; // the start of an error message shown
    int undoSteps = 0;                // undo steps at the end, when a message was shown
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TransformCommands : public SelectionEditCommandsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(TransformCommands, FromAFreshSelectedLine)
{
    const CommandCase& c = GetParam();
    mmLine& l = addLine(0, 0, 10, 0);
    s.view.selectAll();
    typeAll(c.input);
    const int32_t selected = s.view.getSelectedCount() > 0 ? s.view.getSelectedId(0) : l.id;
    (void)selected;
    // Reads the original object by reference: the transforms must change it in place, and a
    // refused value must leave it as it was.
    expectLine(&l, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(s.line.line, c.prompt);
    if (c.message) {
        // A message may already be in the history or still be pending, so the two are joined for
        // the search.
        EXPECT_NE((s.line.history + s.line.pendingMessage).find(c.message), std::wstring::npos)
            << testing::PrintToString(s.line.history);
        // A refused value must not leave an undo step behind. Where a good value follows the
        // refused one, only that one counts, hence 1 for the scale by 2.
        EXPECT_EQ(s.drawing.undo.depth(), c.undoSteps);
        EXPECT_EQ(s.drawing.model.entities.size(), 1u);
    }
}

// Refusals come in two stages. A typed value beyond 1e15, not finite or not a point is refused as
// it stands. A value within the limit is refused when the result would pass it: scaling by 1e15
// takes x = 10 to 1e16, and turning by 180 degrees about 1e15,0 takes the line to about 2e15.
// ARRAY with 1 row, 3 columns and a step of 1e15 puts its last copy at 2e15. Either way the same
// prompt stays open. The polar move from 5,5 by "@10<90" ends at 5,15, a shift of (0,10).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformCommands,
    ::testing::Values(
        CommandCase{"rotate_90", {L"ROTATE", L"0,0", L"90"}, 0, 0, 0, 10, L"> "},
        CommandCase{"scale_2", {L"SCALE", L"0,0", L"2"}, 0, 0, 20, 0, L"> "},
        CommandCase{"move_polar_from_typed_base", {L"MOVE", L"5,5", L"@10<90"}, 0, 10, 10, 10, L"> "},
        CommandCase{"move_refuses_a_base_that_is_no_point", {L"MOVE", L"abc"}, 0, 0, 10, 0, L"Specify base point: ",
                    L"Error: \"abc\" is not a point"},
        CommandCase{"rotate_refuses_x", {L"ROTATE", L"0,0", L"x"}, 0, 0, 10, 0, L"Specify rotation angle or [Copy]: "},
        CommandCase{"scale_refuses_0", {L"SCALE", L"0,0", L"0"}, 0, 0, 10, 0, L"Specify scale factor or [Copy]: "},
        CommandCase{"scale_refuses_y", {L"SCALE", L"0,0", L"y"}, 0, 0, 10, 0, L"Specify scale factor or [Copy]: "},
        CommandCase{"scale_after_a_refused_0", {L"SCALE", L"0,0", L"0", L"2"}, 0, 0, 20, 0, L"> ",
                    L"Error: The scale factor", 1},
        CommandCase{"rotate_copy_keeps_source", {L"ROTATE", L"0,0", L"c", L"90"}, 0, 0, 10, 0, L"> "},
        CommandCase{"rotate_1e308", {L"ROTATE", L"0,0", L"1e308"}, 0, 0, 10, 0, L"Specify rotation angle or [Copy]: ",
                    L"Error: Values beyond 1e15"},
        CommandCase{"rotate_inf", {L"ROTATE", L"0,0", L"inf"}, 0, 0, 10, 0, L"Specify rotation angle or [Copy]: ",
                    L"Error: The rotation angle"},
        CommandCase{"rotate_nan", {L"ROTATE", L"0,0", L"nan"}, 0, 0, 10, 0, L"Specify rotation angle or [Copy]: ",
                    L"Error: The rotation angle"},
        CommandCase{"rotate_base_1e308", {L"ROTATE", L"1e308,0"}, 0, 0, 10, 0, L"Specify base point: ",
                    L"Error: Values beyond 1e15"},
        CommandCase{"rotate_about_a_far_base", {L"ROTATE", L"1e15,0", L"180"}, 0, 0, 10, 0,
                    L"Specify rotation angle or [Copy]: ", L"Error: The objects would lie beyond"},
        CommandCase{"scale_1e308", {L"SCALE", L"0,0", L"1e308"}, 0, 0, 10, 0, L"Specify scale factor or [Copy]: ",
                    L"Error: Values beyond 1e15"},
        CommandCase{"scale_inf", {L"SCALE", L"0,0", L"inf"}, 0, 0, 10, 0, L"Specify scale factor or [Copy]: ",
                    L"Error: The scale factor"},
        CommandCase{"scale_beyond_reach", {L"SCALE", L"0,0", L"1e15"}, 0, 0, 10, 0, L"Specify scale factor or [Copy]: ",
                    L"Error: The objects would lie beyond"},
        CommandCase{"move_to_1e308", {L"MOVE", L"0,0", L"1e308,0"}, 0, 0, 10, 0, L"Move to point: ",
                    L"Error: Values beyond 1e15"},
        CommandCase{"move_to_nan", {L"MOVE", L"0,0", L"nan,0"}, 0, 0, 10, 0, L"Move to point: ",
                    L"Error: \"nan,0\" is not a point"},
        CommandCase{"move_beyond_reach", {L"MOVE", L"0,0", L"1e15,0"}, 0, 0, 10, 0, L"Move to point: ",
                    L"Error: The objects would lie beyond"},
        CommandCase{"move_target_word", {L"MOVE", L"0,0", L"abc"}, 0, 0, 10, 0, L"Move to point: ",
                    L"Error: \"abc\" is not a point"},
        CommandCase{"scale_base_word", {L"SCALE", L"abc"}, 0, 0, 10, 0, L"Specify base point: ",
                    L"Error: \"abc\" is not a point"},
        CommandCase{"mirror_point_word", {L"MIRROR", L"0,0", L"abc"}, 0, 0, 10, 0,
                    L"Specify second point of mirror axis: ", L"Error: \"abc\" is not a point"},
        CommandCase{"array_counts_word", {L"ARRAY", L"abc"}, 0, 0, 10, 0,
                    L"Specify number of rows,columns [ex. 5,4]: ", L"Error: \"abc\" is not a point"},
        CommandCase{"array_of_1e9_by_1e9", {L"ARRAY", L"1e9,1e9"}, 0, 0, 10, 0,
                    L"Specify number of rows,columns [ex. 5,4]: ", L"Error: An array makes at most 100000"},
        CommandCase{"array_steps_beyond_reach", {L"ARRAY", L"1,3", L"1e15,0"}, 0, 0, 10, 0,
                    L"Specify array steps in x,y directions [ex. 5.5,1.0]: ", L"Error: The objects would lie beyond"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// Commands that add copies: every line of the drawing afterwards, in order
// (the selected source first), each new one announced and with a higher id.
struct CopyCase {
    const char* name;
    bool selected; // the line (0,0)-(10,0) selected before the command
    std::vector<std::wstring> input;
    std::vector<std::array<double, 4>> lines;
    // Null skips the message check.
    const wchar_t* message = nullptr;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyCommands : public SelectionEditCommandsTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCommands, AddTheirCopiesAndKeepTheSource)
{
    const CopyCase& c = GetParam();
    addLine(0, 0, 10, 0);
    if (c.selected)
        s.view.selectAll();
    // From here on only the entities that the command itself creates are counted.
    s.events.created.clear();
    typeAll(c.input);
    EXPECT_EQ(s.line.line, L"> ");
    const auto& list = s.drawing.model.entities;
    ASSERT_EQ(list.size(), c.lines.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        const auto& [x0, y0, x1, y1] = c.lines[k];
        expectLine(list[k].get(), x0, y0, x1, y1);
        // Ids must rise along the list, so each copy is both stored after and numbered above the
        // ones before it.
        if (k > 0) {
            EXPECT_GT(list[k]->id, list[k - 1]->id);
        }
    }
    // Each entity but the source needs its own created event. For a mirror without a selection or
    // a 1 by 1 array that comes to none.
    EXPECT_EQ(s.events.created.size(), list.size() - 1);
    if (c.message) {
        EXPECT_NE(s.line.history.find(c.message), std::wstring::npos) << testing::PrintToString(s.line.history);
    }
}

// ARRAY takes rows before columns but its steps as x before y. "3,2" with "5,5" gives three rows
// of two, filled along each row first: (0,0) and (5,0), then (0,5) and (5,5), then (0,10) and
// (5,10). That is six lines with the source, so five are new.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyCommands,
    ::testing::Values(
        // The copy ROTATE's "c" selects is what the angle turns.
        CopyCase{"rotate_copy_turns_the_copy", true, {L"ROTATE", L"0,0", L"c", L"90"}, {{0, 0, 10, 0}, {0, 0, 0, 10}}},
        CopyCase{"mirror_about_the_y_axis", true, {L"MIRROR", L"0,0", L"0,10"}, {{0, 0, 10, 0}, {0, 0, -10, 0}}},
        CopyCase{"mirror_without_selection", false, {L"MIRROR", L""}, {{0, 0, 10, 0}},
                 L"No objects selected! Command ended."},
        CopyCase{"array_of_3_by_2",
                 true,
                 {L"ARRAY", L"3,2", L"5,5"},
                 {{0, 0, 10, 0}, {5, 0, 15, 0}, {0, 5, 10, 5}, {5, 5, 15, 5}, {0, 10, 10, 10}, {5, 10, 15, 10}}},
        CopyCase{"array_of_1_by_1", true, {L"ARRAY", L"1,1", L"5,5"}, {{0, 0, 10, 0}}}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionEditCommandsTest, ArrayPolarSaysItIsNotAvailableAndEnds)
{
    addLine(0, 0, 10, 0);
    s.view.selectAll();
    s.type(L"ARRAYPOLAR");
    EXPECT_NE(s.historyTail(200).find(L"ARRAYPOLAR is not available"), std::wstring::npos) << s.historyTail(200);
    EXPECT_EQ(s.view.commandId, 0);
    // Only the first 16 characters are compared, because anything after the selection prompt would
    // not matter: the prompt itself must be gone.
    EXPECT_NE(s.line.line.substr(0, 16), L"Select objects: ");
    EXPECT_EQ(s.drawing.model.entities.size(), 1u);
    // The next line is a command again, not an answer to a selection prompt.
    s.type(L"LINE");
    // LINE is now the running command, which shows that the word was read as a command name.
    EXPECT_EQ(s.view.commandId, 4541);
}

// MOVE, ROTATE and SCALE whose selection ends with nothing selected (Enter,
// a word that is no point, a miss) say so and end: their points are never
// asked for, and the next line is a command again.
TEST_F(SelectionEditCommandsTest, TransformsOfNothingSayItAndEnd)
{
    addLine(0, 0, 10, 0);
    for (const wchar_t* command : {L"MOVE", L"ROTATE", L"SCALE"}) {
        // A miss leaves the selection open until Enter.
        for (const std::vector<std::wstring>& ending : {std::vector<std::wstring>{L""}, {L"nil"}, {L"500,500", L""}}) {
            const std::string tried = testing::PrintToString(std::wstring(command)) + " " + testing::PrintToString(ending);
            // Each round needs an empty history. Otherwise the message of an earlier round would
            // satisfy the search, and an earlier base point prompt would spoil it.
            s.line.history.clear();
            s.type(command);
            typeAll(ending);
            EXPECT_EQ(s.view.commandId, 0) << tried;
            EXPECT_NE(s.line.history.find(L"No objects selected! Command ended."), std::wstring::npos)
                << tried << "\n" << s.historyTail(300);
            EXPECT_EQ(s.line.history.find(L"Specify base point"), std::wstring::npos) << tried;
            // A point typed at the idle prompt is rejected as an unknown command. If the command
            // were still waiting for a base point, it would accept this line instead.
            s.type(L"0,0");
            EXPECT_NE(s.historyTail(60).find(L"Wrong command \"0,0\""), std::wstring::npos) << tried;
            // Checked after each of the nine rounds, so the round that moved the line is the one
            // named in the output.
            expectLine(live(s.drawing.model.entities[0]->id), 0, 0, 10, 0);
        }
    }
}

} // namespace
