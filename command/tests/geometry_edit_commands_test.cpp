/*
 * Runs whole sessions of the trim, extend, break, offset, vertex, join and area-split commands and
 * checks their prompts, the resulting points, the events and the undo. The fixture holds one
 * session, made anew for each test, and its entity ids count up from 0 in the order of adding;
 * many checks name ids by that count, so an extra entity at the start of a test shifts them. Picks
 * are mostly made by filling the view's selection and points and then submitting a line with the
 * picked flag, while two tests press the mouse buttons over the view instead.
 */
#include "command_session.h"

#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// Typed sessions of the geometry-edit commands. A pick is what the click
// handler does: it selects the object (or stores the point), then submits
// the input with the picked flag.
class GeometryEditCommandsTest : public ::testing::Test {
protected:
    CommandSession s;

    // The reference can still be read after a command erases the line: erasing sets the erased
    // flag and the entity stays in the model, which the tests and UNDO rely on.
    mmLine& addLine(double x0, double y0, double x1, double y1)
    {
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(x0, y0, 0));
        l->addPoint(mmPoint(x1, y1, 0));
        return s.add(l);
    }
    // With closed set, the last side is implied and the first point is not repeated. The
    // area-split tests close their squares the other way, by giving the first point again at the
    // end.
    mmPolyline& addPolyline(const std::vector<mmPoint>& points, bool closed = false)
    {
        auto p = makePooledEntity<mmPolyline>();
        for (const mmPoint& v : points)
            p->addPoint(v);
        p->closed = closed;
        return s.add(p);
    }
    mmCircle& addCircle(double cx, double cy, double r)
    {
        auto c = makePooledEntity<mmCircle>();
        c->addPoint(mmPoint(cx, cy, 0));
        c->radius = r;
        return s.add(c);
    }

    // The coordinates are cut to four decimals, so 1/3 becomes 0.3333; a caller that needs the
    // exact point has to pass it beside the text.
    static std::wstring pointText(double x, double y)
    {
        wchar_t buffer[96];
        std::swprintf(buffer, 96, L"%.4f,%.4f,%.4f", x, y, 0.0);
        return buffer;
    }

    // A click on an object in a one-object selection step.
    void pickObject(const mmObject& e, double x, double y)
    {
        // The selection and the point have to be in place before runLine(), because the empty line
        // brings nothing but the picked flag. The point matters as well as the object: on a line
        // cut at x 3 and 7, a pick at (5, 0) says that the middle is the part to remove.
        s.view.addToSelection(e.id, true);
        s.view.inputPoint = mmPoint(x, y, 0);
        s.line.runLine(L"", true);
    }
    // A click in a point step whose point goes to pointA (or pointB).
    void pickPoint(double x, double y, bool second = false)
    {
        (second ? s.view.commandParams.pointB : s.view.commandParams.pointA) = mmPoint(x, y, 0);
        // Stores the exact point beside the text, which pointText() rounds.
        s.view.inputPoint = mmPoint(x, y, 0);
        s.line.runLine(pointText(x, y), true);
    }

    // Erased entities are found too, which the checks after an undo need. Looking up by id also
    // avoids leaning on a reference taken before the undo.
    mmObject* entity(int32_t id) { return FindEntity(s.drawing.model, id); }
    // Despite the name, firstId itself is included: liveAfter(3) gives ids 3 and up that are not
    // erased. They come in the order of the model, so pieces[0] is the piece that was added first.
    std::vector<mmObject*> liveAfter(int32_t firstId)
    {
        std::vector<mmObject*> out;
        for (const auto& e : s.drawing.model.entities)
            if (e->id >= firstId && !e->erased)
                out.push_back(e.get());
        return out;
    }
    // Rounding to three decimals lets the tests compare points with ==: 2.9999999 becomes 3. The z
    // value is dropped, so a wrong height would not show here.
    static std::vector<std::pair<double, double>> xy(const mmObject& e)
    {
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < e.vertices.count; ++i)
            out.emplace_back(std::round(e.vertices[i].x * 1000) / 1000, std::round(e.vertices[i].y * 1000) / 1000);
        return out;
    }
    using Points = std::vector<std::pair<double, double>>;

    // What UNDO does with the last step of model space.
    void undoLastStep() { ASSERT_TRUE(s.drawing.undo.undo(s.drawing.model, nullptr, 0.0f)); }
};

TEST_F(GeometryEditCommandsTest, TrimTwoPiecesAndOneUndoBringsTheLineBack)
{
    mmLine& h = addLine(0, 0, 10, 0);
    addLine(3, -5, 3, 5);
    addLine(7, -5, 7, 5);
    s.type(L"TRIM");
    EXPECT_EQ(s.line.line, L"Select edge objects: <select all>");
    s.type(L"");
    // Enter takes every object as an edge, and the line to be trimmed is one of the three.
    EXPECT_NE(s.historyTail(200).find(L"3 objects selected."), std::wstring::npos);
    EXPECT_EQ(s.line.line, L"Select object to trim: ");
    pickObject(h, 5, 0);
    EXPECT_TRUE(h.erased);
    // The lines hold ids 0 to 2, so the pieces are ids 3 and 4, and the checks after the undo look
    // for those two.
    const auto pieces = liveAfter(3);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(xy(*pieces[0]), (Points{{0, 0}, {3, 0}}));
    EXPECT_EQ(xy(*pieces[1]), (Points{{7, 0}, {10, 0}}));
    // TRIM goes on asking for objects after a cut, and an empty line ends it.
    EXPECT_EQ(s.line.line, L"Select object to trim: ");
    s.type(L"");
    EXPECT_EQ(s.line.line, L"> ");

    // One step has to cover the erased line and both pieces. The undone pieces are still found in
    // the model, marked as erased.
    undoLastStep();
    EXPECT_FALSE(entity(h.id)->erased);
    EXPECT_TRUE(entity(3)->erased);
    EXPECT_TRUE(entity(4)->erased);
}

TEST_F(GeometryEditCommandsTest, TrimCircleAndAnEntityItCannotCut)
{
    mmCircle& c = addCircle(0, 0, 5);
    addLine(-10, 0, 10, 0);
    auto e = makePooledEntity<mmEllipse>();
    e->addPoint(mmPoint(30, 0, 0));
    e->majorAxis = mmPoint(1, 0, 0);
    e->majorRadius = 4;
    e->minorRadius = 2;
    e->endAngle = 360;
    mmEllipse& ellipse = s.add(e);
    s.type(L"TRIM");
    s.type(L"");
    pickObject(c, 0, 5);
    EXPECT_TRUE(c.erased);
    const auto added = liveAfter(3);
    ASSERT_EQ(added.size(), 1u);
    const auto& arc = static_cast<const mmArc&>(*added[0]);
    // The line cuts the circle at (5, 0) and (-5, 0), at 0 and 180 degrees. The pick at the top
    // removes the upper half, and the lower half runs from 180 on to 360, an end that is not
    // written as 0.
    EXPECT_NEAR(arc.startAngle, 180.0, 1e-9);
    EXPECT_NEAR(arc.endAngle, 360.0, 1e-9);
    // The ellipse reaches from x 26 to 34, so the pick is on its outline. Nothing may be added for
    // it: the arc is still the one live entity from id 3 on.
    pickObject(ellipse, 34, 0);
    EXPECT_FALSE(ellipse.erased);
    EXPECT_EQ(liveAfter(3).size(), 1u);
}

TEST_F(GeometryEditCommandsTest, ExtendMovesTheEndAndUndoesIt)
{
    mmPolyline& p = addPolyline({mmPoint(0, 0, 0), mmPoint(5, 0, 0)});
    addLine(10, -5, 10, 5);
    s.type(L"EXTEND");
    EXPECT_EQ(s.line.line, L"Select edge objects: <select all>");
    s.type(L"");
    EXPECT_EQ(s.line.line, L"Select object to extend: ");
    // The pick at x 4 is nearer the end at 5 than the start at 0, so that end is the one carried
    // on to the edge at x 10.
    pickObject(p, 4, 0);
    EXPECT_EQ(xy(p), (Points{{0, 0}, {10, 0}}));
    // EXTEND changes the polyline in place, so its id stays and the event is a modification, where
    // TRIM erases the object and adds pieces.
    EXPECT_EQ(s.events.modified, (std::vector<int32_t>{p.id}));
    s.type(L"");
    undoLastStep();
    EXPECT_EQ(xy(*entity(p.id)), (Points{{0, 0}, {5, 0}}));
}

// One edge clicked among many: EXTEND and TRIM work against that edge only,
// not the nearest of all; the clicks at the edge prompt add edges until
// Enter, as in the running program.
TEST_F(GeometryEditCommandsTest, ExtendAndTrimUseTheOneEdgeClicked)
{
    struct Row {
        const wchar_t* command;
        double endX; // where the clicked line ends afterwards
    } rows[] = {{L"EXTEND", 20}, {L"TRIM", 20}};
    for (const Row& row : rows) {
        CommandSession session;
        auto click = [&](double x, double y) {
            session.pointAt(x, y);
            session.view.onLButtonDown();
            session.view.onLButtonUp();
        };
        // EXTEND lengthens the short line; TRIM cuts the long one back.
        const bool extend = std::wstring(row.command) == L"EXTEND";
        mmLine& target = extend ? session.addLine(0, 0, 5, 0) : session.addLine(0, 0, 35, 0);
        // Three edges make the choice visible. Against all of them EXTEND would stop at x 10, and
        // TRIM at x 25 would take out 20 to 30 and leave two pieces. With the edge at 20 alone,
        // both commands end the line at 20.
        for (const double x : {10.0, 20.0, 30.0})
            session.addLine(x, -50, x, 50);
        session.type(row.command);
        ASSERT_EQ(session.line.prompt, L"Select edge objects: <select all>");
        // The point is on the middle edge but 30 above the clicked line, so the target itself
        // cannot be taken here.
        click(20, 30);
        EXPECT_EQ(session.view.commandStep, 1) << "a click adds an edge and the prompt stays";
        session.type(L"");
        EXPECT_NE(session.line.history.find(L"1 objects selected."), std::wstring::npos);
        ASSERT_EQ(session.line.prompt, extend ? L"Select object to extend: " : L"Select object to trim: ");
        // x 4 is next to the end to be lengthened; x 25 is on the part beyond the edge, which TRIM
        // takes away.
        click(extend ? 4 : 25, 0);
        session.type(L"");
        EXPECT_EQ(session.view.commandId, 0) << testing::PrintToString(std::wstring(row.command));
        const mmLine* result = &target;
        if (!extend) {
            // The trimmed line is replaced by its piece before the edge.
            ASSERT_TRUE(target.erased);
            // The piece was added last, so it is the last entity of the model; the cast gives null
            // if it is not a line.
            result = dynamic_cast<const mmLine*>(session.drawing.model.entities.back().get());
            ASSERT_NE(result, nullptr);
        }
        EXPECT_NEAR(result->vertices[0].x, 0, 1e-9) << testing::PrintToString(std::wstring(row.command));
        EXPECT_NEAR(result->vertices[1].x, row.endX, 1e-9) << testing::PrintToString(std::wstring(row.command));
    }
}

// A rectangle drawn with RECTANG and crossed by a LINE: a click on its
// right side leaves one polyline round the left, from cut to cut.
TEST_F(GeometryEditCommandsTest, TrimOfADrawnRectangleLeavesOnePolyline)
{
    // The first empty line ends LINE, and the second accepts all objects as edges at TRIM's first
    // prompt.
    s.typeAll({L"RECTANG", L"0,0", L"200,100", L"LINE", L"80,-50", L"80,150", L"", L"TRIM", L""});
    ASSERT_EQ(s.line.line, L"Select object to trim: ");
    // Read before the click, so that every id from here on belongs to what the trim adds.
    const int32_t firstNew = s.drawing.model.nextEntityId();
    s.pointAt(200, 40);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    s.type(L"");
    const auto pieces = liveAfter(firstNew);
    ASSERT_EQ(pieces.size(), 1u);
    // The cuts are at (80, 0) and (80, 100), and the part through the clicked right side goes.
    // What is left passes the corner (0, 0), where the rectangle was begun, and must not be split
    // there.
    EXPECT_EQ(xy(*pieces[0]), (Points{{80, 100}, {0, 100}, {0, 0}, {80, 0}}));
    EXPECT_EQ(liveAfter(0).size(), 2u) << "the line and the piece";
}

TEST_F(GeometryEditCommandsTest, BreakAtATypedPointWithItsEvents)
{
    mmPolyline& p = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)});
    // Drops the events recorded so far, so the count of 2 further down is that of the pieces
    // alone.
    s.events.created.clear();
    s.type(L"BREAK");
    EXPECT_EQ(s.line.line, L"Select object: ");
    pickObject(p, 10, 5);
    EXPECT_EQ(s.line.line, L"Specify break point: ");
    s.type(L"x");
    EXPECT_EQ(s.line.line, L"Specify break point: ") << "not a point: the prompt stays";
    EXPECT_EQ(liveAfter(1).size(), 0u);
    EXPECT_FALSE(p.erased);
    // The point is on the second segment, so the first piece keeps the corner (10, 0) and both
    // pieces get (10, 4) as an end.
    s.type(L"10,4");
    EXPECT_TRUE(p.erased);
    const auto pieces = liveAfter(1);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(xy(*pieces[0]), (Points{{0, 0}, {10, 0}, {10, 4}}));
    EXPECT_EQ(xy(*pieces[1]), (Points{{10, 4}, {10, 10}}));
    EXPECT_EQ(s.events.created.size(), 2u);
    EXPECT_EQ(s.events.deleted, (std::vector<int32_t>{p.id, p.id}));
    EXPECT_EQ(s.line.line, L"> ");
}

TEST_F(GeometryEditCommandsTest, BreakOnACircleIsRefused)
{
    mmCircle& c = addCircle(0, 0, 5);
    s.type(L"BREAK");
    // The refusal comes at the pick, before a break point is asked, and it ends the command.
    pickObject(c, 5, 0);
    EXPECT_NE(s.historyTail(200).find(L"Error: You must select polyline object!"), std::wstring::npos);
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_FALSE(c.erased);
}

TEST_F(GeometryEditCommandsTest, OffsetByDistanceAndThrough)
{
    mmPolyline& p = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)});
    s.type(L"OFFSET");
    EXPECT_EQ(s.line.line, L"Specify offset distance or [Through]: ");
    s.type(L"1");
    EXPECT_EQ(s.line.line, L"Specify object to offset: ");
    pickObject(p, 5, 0);
    EXPECT_EQ(s.line.line, L"Specify point on side to offset: ");
    pickPoint(4, 3);
    auto added = liveAfter(1);
    ASSERT_EQ(added.size(), 1u);
    // The point (4, 3) only chooses the side, as the distance 1 was typed. The sides move to y 1
    // and x 9, and the new corner is where they meet, at (9, 1).
    EXPECT_EQ(xy(*added[0]), (Points{{0, 1}, {9, 1}, {9, 10}}));
    EXPECT_EQ(xy(p), (Points{{0, 0}, {10, 0}, {10, 10}}));

    s.type(L"OFFSET");
    s.type(L"T");
    pickObject(p, 5, 0);
    EXPECT_EQ(s.line.line, L"Specify through point: ");
    s.type(L"4,3"); // a typed through point is read
    // The first offset took id 1, so the second is looked for from id 2.
    added = liveAfter(2);
    ASSERT_EQ(added.size(), 1u);
    // The through point is 3 away from the picked segment, so that becomes the distance: the sides
    // move to y 3 and x 7.
    EXPECT_EQ(xy(*added[0]), (Points{{0, 3}, {7, 3}, {7, 10}}));
}

TEST_F(GeometryEditCommandsTest, OffsetPromptsByTheDistanceInput)
{
    addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    // An empty answer, the word in short or in full, and a negative number all lead to the through
    // point; a positive number asks for the side.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"", L"Specify through point: "},         {L"t", L"Specify through point: "},
        {L"Through", L"Specify through point: "}, {L"-2", L"Specify through point: "},
        {L"5", L"Specify point on side to offset: "},
    };
    for (const auto& [input, prompt] : cases) {
        SCOPED_TRACE(std::string(input.begin(), input.end()));
        s.type(L"OFFSET");
        s.type(input);
        // Entity 0 is the one polyline of the drawing. Esc then leaves the command before a point
        // is given, so no offset is made and each row meets the same drawing.
        pickObject(*entity(0), 5, 0);
        EXPECT_EQ(s.line.line, prompt);
        s.key(keys::Esc);
    }
}

TEST_F(GeometryEditCommandsTest, OffsetRefusesWhatWouldLieOutOfRange)
{
    mmPolyline& p = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    struct Refusal {
        std::vector<std::wstring> lines; // after OFFSET
        bool picksObject;                // the refusal comes after the object is picked
        std::wstring prompt;             // the prompt left ("> " when the command ended)
        std::wstring message;
    };
    const std::wstring distancePrompt = L"Specify offset distance or [Through]: ";
    // 1e308 is refused at its own prompt, but 1e15 is accepted as a distance and fails once a side
    // is picked, which ends the command. A through point out of range leaves its prompt open for
    // another try.
    const Refusal cases[] = {
        {{L"1e308"}, false, distancePrompt, L"Error: Values beyond 1e15"},
        {{L"inf"}, false, distancePrompt, L"Error: \"inf\" is not a number"},
        {{L"nan"}, false, distancePrompt, L"Error: \"nan\" is not a number"},
        {{L"1e15"}, true, L"> ", L"Error: The offset would lie beyond 1e15"},
        {{L"T"}, true, L"Specify through point: ", L"Error: Values beyond 1e15"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        // The rows share one session, so the search starts at this length and cannot find a
        // message of an earlier row.
        const std::size_t shown = s.line.history.size();
        s.type(L"OFFSET");
        for (const std::wstring& line : c.lines)
            s.type(line);
        if (c.picksObject) {
            pickObject(p, 5, 0);
            if (c.lines[0] == L"T")
                s.type(L"5,1e308");
            else
                pickPoint(4, 3);
        }
        EXPECT_EQ(s.line.line, c.prompt);
        // The message counts whether it is already in the history or still held in pendingMessage.
        EXPECT_NE((s.line.history.substr(shown) + s.line.pendingMessage).find(c.message), std::wstring::npos)
            << testing::PrintToString(s.line.history.substr(shown));
        EXPECT_TRUE(liveAfter(p.id + 1).empty());
        // A refused offset may leave no undo step, and one left by any row would fail the rows
        // after it as well.
        EXPECT_EQ(s.drawing.undo.depth(), 0);
        s.key(keys::Esc);
    }
}

TEST_F(GeometryEditCommandsTest, VertexAddAndDelete)
{
    mmPolyline& open = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    s.type(L"PVERTEXADD");
    EXPECT_EQ(s.line.line, L"Select polyline: ");
    pickObject(open, 5, 0);
    EXPECT_EQ(s.line.line, L"Specify vertex location: ");
    // The vertex is put on the picked segment, not at the typed point: (5, 1) lands at (5, 0),
    // between the two ends.
    s.type(L"5,1");
    EXPECT_EQ(xy(open), (Points{{0, 0}, {5, 0}, {10, 0}}));

    const std::vector<mmPoint> square = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)};
    mmPolyline& a = addPolyline(square, true);
    s.type(L"PVERTEXDEL");
    pickObject(a, 0, 5);
    EXPECT_EQ(s.line.line, L"Specify vertex to remove: ");
    // Of the ends of the picked side x 0, (0, 10) is about 2 away from this point and (0, 0) about
    // 8, so (0, 10) goes. The next square gets (0.5, 2), and there (0, 0) goes.
    s.type(L"0.5,8");
    EXPECT_EQ(xy(a), (Points{{0, 0}, {10, 0}, {10, 10}}));

    mmPolyline& b = addPolyline(square, true);
    s.type(L"PVERTEXDEL");
    pickObject(b, 0, 5);
    s.type(L"0.5,2");
    EXPECT_EQ(xy(b), (Points{{10, 0}, {10, 10}, {0, 10}}));

    mmCircle& c = addCircle(50, 50, 2);
    s.type(L"PVERTEXADD");
    pickObject(c, 52, 50);
    EXPECT_NE(s.historyTail(200).find(L"Error: You must select polyline/spline object!"), std::wstring::npos);
}

TEST_F(GeometryEditCommandsTest, PlineJoinAndUndo)
{
    mmPolyline& p = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
    mmLine& a = addLine(10, 0, 10, 10);
    // This line is drawn towards the chain, from (0, 10) to (10, 10), so the join has to turn it
    // round to go on from (10, 10).
    mmLine& b = addLine(0, 10, 10, 10);
    s.type(L"PLINEJOIN");
    EXPECT_EQ(s.line.line, L"Select polyline: ");
    pickObject(p, 5, 0);
    EXPECT_EQ(s.line.line, L"Specify other lines/polylines/arcs to join: ");
    s.view.addToSelection(a.id, true);
    s.view.addToSelection(b.id, true);
    s.type(L"");
    EXPECT_EQ(s.line.line, L"> ");
    const auto joined = liveAfter(0);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(xy(*joined[0]), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // The join is one step: undoing it brings back all three sources and erases the joined
    // polyline.
    undoLastStep();
    EXPECT_FALSE(p.erased);
    EXPECT_FALSE(entity(a.id)->erased);
    EXPECT_FALSE(entity(b.id)->erased);
    EXPECT_TRUE(entity(joined[0]->id)->erased);

    // A line may be joined to a polyline, but it cannot be the object that the join starts from.
    mmLine& l = addLine(50, 50, 60, 50);
    s.type(L"PLINEJOIN");
    pickObject(l, 55, 50);
    EXPECT_NE(s.historyTail(200).find(L"Error: You must select polyline object!"), std::wstring::npos);
}

TEST_F(GeometryEditCommandsTest, AreaSplitSquareInTwo)
{
    mmObject& square = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0),
                                    mmPoint(0, 0, 0)});
    // A colour set by hand, so that the check at the end can tell that the cut line takes it from
    // the square.
    square.color = 0x3344ff;
    s.type(L"AREASPLIT");
    EXPECT_EQ(s.line.line, L"Input the number of area divisions: ");
    s.type(L"2");
    EXPECT_EQ(s.line.line, L"Input tolerance (%) <0.01>: ");
    s.type(L"");
    EXPECT_EQ(s.line.line, L"Select closed polyline: ");
    pickObject(square, 5, 0);
    EXPECT_EQ(s.line.line, L"Specify split direction angle: ");
    s.type(L"90");
    const auto cuts = liveAfter(square.id + 1);
    ASSERT_EQ(cuts.size(), 1u);
    // The cut is expected at x 5.008, not at the exact middle 5, and it runs the full height
    // because the direction is 90 degrees.
    EXPECT_EQ(xy(*cuts[0]), (Points{{5.008, 0}, {5.008, 10}}));
    EXPECT_EQ(cuts[0]->color, 0x3344ff);
}

TEST_F(GeometryEditCommandsTest, AreaSplitDirectionFromAPickAndATypedSecondPoint)
{
    mmPolyline& square = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0),
                                      mmPoint(0, 0, 0)});
    s.type(L"AREASPLIT");
    s.type(L"2");
    s.type(L"");
    pickObject(square, 5, 0);
    // The two points lie outside the square and give the direction alone: from (20, 20) to (20,
    // 30) is 90 degrees, so the cut is the same as with the typed angle.
    pickPoint(20, 20);
    EXPECT_EQ(s.line.line, L"Specify second point: ");
    s.type(L"20,30"); // read, not an older point: straight up
    const auto cuts = liveAfter(square.id + 1);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(xy(*cuts[0]), (Points{{5.008, 0}, {5.008, 10}}));
}

TEST_F(GeometryEditCommandsTest, AreaSplitRefusals)
{
    mmPolyline& square = addPolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0),
                                      mmPoint(0, 0, 0)});
    mmCircle& c = addCircle(30, 0, 2);
    struct Case {
        std::wstring parts, tolerance;
        const mmObject* picked;
        std::wstring message;
    };
    const std::vector<Case> cases = {
        {L"2", L"0", &square, L"tolerance"},
        {L"0", L"", &square, L"number of areas"},
        {L"2", L"", &c, L"Error: No polyline is selected!"},
    };
    // Each row gives all four answers and looks for its message at the end, so the test does not
    // fix the prompt at which the refusal comes.
    for (const Case& k : cases) {
        s.type(L"ASPLIT");
        s.type(k.parts);
        s.type(k.tolerance);
        pickObject(*k.picked, 0, 0);
        s.type(L"90");
        EXPECT_NE(s.historyTail(300).find(k.message), std::wstring::npos);
        // The circle was added last, so any live id past it would be a cut line.
        EXPECT_EQ(liveAfter(c.id + 1).size(), 0u);
        EXPECT_EQ(s.line.line, L"> ");
    }
    // Words are asked again where they are typed.
    s.typeAll({L"ASPLIT", L"two"});
    EXPECT_EQ(s.line.line, L"Input the number of area divisions: ");
    // The 2 answers the prompt that was asked again, so the command has gone on from where it
    // stood, and abc then meets the tolerance prompt.
    s.typeAll({L"2", L"abc"});
    EXPECT_EQ(s.line.line, L"Input tolerance (%) <0.01>: ");
    EXPECT_NE(s.historyTail(300).find(L"Error: \"abc\" is not a number."), std::wstring::npos);
}

} // namespace
