/*
 * Replays typed commands on a small fixed drawing and checks that one UNDO takes back everything a
 * command did and one REDO brings it all back. Each case is a list of inputs that run() feeds to
 * the session, and drawingNow() turns the live entities into text rows that are compared between
 * the steps. The cases name entities by id, and those ids follow from the order in which SetUp
 * adds them, so the two have to change together. Each test ends with a new command after an UNDO,
 * which must leave REDO with nothing to bring back.
 */
#include "command_session.h"

#include "polyline.h"
#include "pooled_entity.h"
#include "selection_set.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One input of a typed session: a line typed and entered, an object added
// to the selection (as a click in a selection prompt does before the
// prompt's Enter), or an object picked in a one-object step.
struct Input {
    enum Kind { Type, Select, Pick, Escape } kind = Type;
    const wchar_t* text = L"";
    int32_t id = -1;
    // Read only for a Pick, where they say which part of the object was hit, such as the side of a
    // cutting edge that TRIM removes.
    double x = 0.0, y = 0.0;
};

Input typed(const wchar_t* text)
{
    return {Input::Type, text};
}
Input selected(int32_t id)
{
    return {Input::Select, L"", id};
}
Input picked(int32_t id, double x, double y)
{
    return {Input::Pick, L"", id, x, y};
}

struct StepCase {
    const char* name;
    // Selected before the drawing is first recorded and before any input, for commands such as
    // MOVE that then start at their first point.
    std::vector<int32_t> preselected;
    std::vector<Input> inputs;
};

// The fixture's ids.
constexpr int32_t Base = 0;     // line (0,0)-(10,0)
// Crosses Base at (3,0), which gives TRIM an edge to cut at when Base is picked at (5,0).
constexpr int32_t Cutter = 1;   // line (3,-5)-(3,5)
constexpr int32_t Bent = 2;     // polyline (0,20) (10,20) (10,30)
constexpr int32_t Ring = 3;     // circle at (50,50), radius 5
// Stands 5 to the right of Base's end at (10,0), so EXTEND has something to reach when Base is
// picked near that end.
constexpr int32_t Wall = 4;     // line (15,-5)-(15,5)
constexpr int32_t Lid = 5;      // polyline (10,30) (0,30), touching Bent's end

class UndoRedoStepsTest : public ::testing::TestWithParam<StepCase> {
protected:
    CommandSession s;

    // Runs before each case on a new session, so ids start again from 0. An entity inserted
    // between these calls would shift the ids of all that follow.
    void SetUp() override
    {
        s.addLine(0, 0, 10, 0);
        s.addLine(3, -5, 3, 5);
        addPolyline({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}});
        s.addCircle(50, 50, 5);
        s.addLine(15, -5, 15, 5);
        addPolyline({{10, 30, 0}, {0, 30, 0}});
        // A step before the one under test: an UNDO that reaches past the
        // last command takes this circle away.
        s.typeAll({L"CIRCLE", L"100,100", L"1"});
    }

    void addPolyline(const std::vector<mmPoint>& points)
    {
        auto p = makePooledEntity<mmPolyline>();
        for (const mmPoint& v : points)
            p->addPoint(v);
        s.add(p);
    }

    void run(const Input& input)
    {
        switch (input.kind) {
        case Input::Type:
            s.type(input.text);
            break;
        case Input::Select:
            // Only selects; the prompt keeps waiting until the case types an empty line.
            s.view.addToSelection(input.id, true);
            break;
        case Input::Pick:
            s.view.addToSelection(input.id, true);
            // The point has to be in place before the empty line is run, because that line carries
            // out the pick.
            s.view.inputPoint = mmPoint(input.x, input.y, 0);
            s.line.runLine(L"", true);
            break;
        case Input::Escape:
            s.key(keys::Esc);
            break;
        }
    }

    // Every entity that is not erased: type, id, layer, colour and points.
    std::vector<std::string> drawingNow() const
    {
        // Text is a copy, so later commands cannot change a recorded state. Rows keep the order of
        // the model, so an undone drawing also has to have its entities in the same order. A
        // change to a field that is not printed here goes unseen.
        std::vector<std::string> shown;
        for (const auto& e : s.drawing.model.entities) {
            if (!e || e->erased)
                continue;
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, "%d #%d layer %d colour %d/%d:", e->typeCode, e->id, e->layerId,
                          e->color, e->colorSetting);
            std::string row = buffer;
            for (int i = 0; i < e->vertices.count; ++i) {
                // Four decimals hide rounding noise left by moving there and back, and a
                // coordinate too long for the buffer is cut, not written past its end.
                std::snprintf(buffer, sizeof buffer, " (%.4f %.4f %.4f)", e->vertices[i].x, e->vertices[i].y,
                              e->vertices[i].z);
                row += buffer;
            }
            shown.push_back(row);
        }
        return shown;
    }
};

TEST_P(UndoRedoStepsTest, OneUndoTakesBackTheWholeCommandAndRedoGivesItAgain)
{
    const StepCase& c = GetParam();
    for (int32_t id : c.preselected)
        s.view.addToSelection(id, true);
    const std::vector<std::string> before = drawingNow();
    for (const Input& input : c.inputs)
        run(input);
    // Has to stop here: UNDO typed into a running command would answer its prompt instead of
    // undoing a step.
    ASSERT_EQ(s.view.commandId, 0) << "the command is still running";
    const std::vector<std::string> after = drawingNow();
    // If nothing had changed, all the comparisons below would hold whatever UNDO and REDO did.
    ASSERT_NE(after, before) << "the command changed nothing";

    s.type(L"UNDO");
    EXPECT_EQ(drawingNow(), before);
    s.type(L"REDO");
    EXPECT_EQ(drawingNow(), after);
    // Undone again, then a new step: what was undone cannot come back.
    s.type(L"UNDO");
    EXPECT_EQ(drawingNow(), before);
    // The point is a step of its own, made while the command is still undone. The REDO after it
    // must leave the drawing exactly as the point left it.
    s.typeAll({L"POINT", L"200,200"});
    const std::vector<std::string> withPoint = drawingNow();
    s.type(L"REDO");
    EXPECT_EQ(drawingNow(), withPoint);
}

// Case names are used directly as test names, so they may hold only letters, digits and
// underscores and must differ. An empty typed line is Enter: in TRIM the first one closes the
// choice of edges and the last one ends the command.
INSTANTIATE_TEST_SUITE_P(
    Commands, UndoRedoStepsTest,
    ::testing::Values(
        StepCase{"line_of_three_segments", {}, {typed(L"LINE"), typed(L"0,0"), typed(L"5,5"), typed(L"5,10"), typed(L"")}},
        StepCase{"circle", {}, {typed(L"CIRCLE"), typed(L"20,20"), typed(L"3")}},
        StepCase{"pline", {}, {typed(L"PLINE"), typed(L"0,0"), typed(L"1,1"), typed(L"2,0"), typed(L"")}},
        StepCase{"rectangle", {}, {typed(L"RECTANGLE"), typed(L"0,0"), typed(L"4,4")}},
        StepCase{"point", {}, {typed(L"POINT"), typed(L"1,1")}},
        StepCase{"hatch_in_a_circle", {}, {typed(L"HATCH"), selected(Ring), typed(L""), typed(L"SOLID")}},
        StepCase{"offset_of_a_polyline", {}, {typed(L"OFFSET"), typed(L"2"), picked(Bent, 5, 20), typed(L"5,10")}},
        StepCase{"trim_two_picks", {},
                 {typed(L"TRIM"), typed(L""), picked(Base, 5, 0), picked(Wall, 15, 4), typed(L"")}},
        StepCase{"extend", {}, {typed(L"EXTEND"), typed(L""), picked(Base, 9, 0), typed(L"")}},
        StepCase{"break", {}, {typed(L"BREAK"), picked(Bent, 10, 25), typed(L"10,25")}},
        StepCase{"plinejoin", {}, {typed(L"PLINEJOIN"), picked(Bent, 10, 25), selected(Lid), typed(L"")}},
        StepCase{"move", {Base, Ring}, {typed(L"MOVE"), typed(L"0,0"), typed(L"5,5")}},
        StepCase{"rotate_copy", {Base}, {typed(L"ROTATE"), typed(L"0,0"), typed(L"c"), typed(L"90")}},
        StepCase{"scale_copy", {Ring}, {typed(L"SCALE"), typed(L"50,50"), typed(L"c"), typed(L"2")}},
        StepCase{"mirror", {Base}, {typed(L"MIRROR"), typed(L"0,0"), typed(L"0,10")}},
        StepCase{"array", {Base}, {typed(L"ARRAY"), typed(L"2,3"), typed(L"5,5")}},
        StepCase{"erase", {Base, Cutter}, {typed(L"ERASE")}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

} // namespace
