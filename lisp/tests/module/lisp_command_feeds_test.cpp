// COMMAND as office routines use it: a command fed over several calls of
// one expression, a command whose arguments fail, and typed lines after a
// routine that left its command waiting.
#include "lisp_session_fixture.h"

#include "circle.h"
#include "drawing_data.h"
#include "object.h"

#include <string>
#include <vector>

namespace {

class LispCommandFeedsTest : public LispSessionTest {
protected:
    std::vector<const mmObject*> live() const
    {
        std::vector<const mmObject*> out;
        for (const auto& entity : session.drawing.model.entities)
            if (entity && !entity->erased)
                out.push_back(entity.get());
        return out;
    }
};

TEST_F(LispCommandFeedsTest, ACommandIsFedPointByPointWithinOneLine)
{
    evaluate(L"(command \"PLINE\" \"0,0\") (command \"10,0\") (command \"10,10\" \"C\")");
    EXPECT_EQ(session.view.commandId, 0);
    const auto entities = live();
    ASSERT_EQ(entities.size(), 1u) << session.historyTail(600);
    EXPECT_EQ(entities[0]->vertices.points.size(), 3u) << session.historyTail(600);
}

TEST_F(LispCommandFeedsTest, AFailedArgumentRunsNoCommandAndTypedLinesStayCommands)
{
    EXPECT_EQ(evaluate(L"(command \"CIRCLE\" (list 600 0) (fix 3.7))"), L";error; undefined symbol 'FIX'");
    EXPECT_EQ(session.view.commandId, 0);
    session.type(L"5");
    EXPECT_TRUE(live().empty()) << session.historyTail(600);
    EXPECT_NE(session.historyTail(200).find(L"Wrong command \"5\""), std::wstring::npos) << session.historyTail(600);
}

TEST_F(LispCommandFeedsTest, ACommandLeftWaitingEndsWithItsLine)
{
    evaluate(L"(command \"CIRCLE\" \"600,0\")");
    EXPECT_EQ(session.view.commandId, 0) << session.historyTail(600);
    session.type(L"3");
    EXPECT_TRUE(live().empty()) << session.historyTail(600);

    // A routine that failed under an open PLINE: the points it gave stay,
    // the lines typed after it are commands again.
    evaluate(L"(command \"PLINE\" \"0,0\" \"5,0\") (foreach p pts (command p))");
    EXPECT_EQ(session.view.commandId, 0) << session.historyTail(600);
    session.type(L"7,7");
    EXPECT_NE(session.historyTail(200).find(L"Wrong command \"7,7\""), std::wstring::npos) << session.historyTail(600);
    for (const mmObject* entity : live())
        EXPECT_GE(entity->vertices.points.size(), 2u);
}

} // namespace

namespace {

// A selection given by Lisp at a command's selection prompt is taken as a
// clicked one: CUT cuts it and PASTE places it.
TEST_F(LispCommandFeedsTest, CutTakesTheEntityLispNamesAndPastePlacesIt)
{
    session.addLine(0, 0, 10, 0);
    session.addCircle(50, 50, 2);
    for (const wchar_t* text : {L"CUT", L"(entlast)", L"", L"0,0", L"PASTE", L"100,0"})
        session.type(text);
    const auto entities = live();
    ASSERT_EQ(entities.size(), 2u) << session.historyTail(600);
    const auto* pasted = dynamic_cast<const mmCircle*>(entities.back());
    ASSERT_NE(pasted, nullptr) << session.historyTail(600);
    EXPECT_DOUBLE_EQ(pasted->vertices[0].x, 150.0);
    EXPECT_DOUBLE_EQ(pasted->vertices[0].y, 50.0);
    EXPECT_EQ(dynamic_cast<const mmCircle*>(entities.front()), nullptr) << "the line stays, the circle was cut";

    for (const wchar_t* text : {L"COPY", L"!(ssget \"X\")", L"", L"0,0", L"PASTE", L"0,100"})
        session.type(text);
    EXPECT_EQ(live().size(), 4u) << session.historyTail(600);
}

// What a routine leaves unfinished, or gives no geometry, adds nothing: no
// polyline without vertices, no circle of radius 0, typed or from a
// Lisp-defined command.
TEST_F(LispCommandFeedsTest, NoCommandLeavesAnEntityWithoutItsGeometry)
{
    evaluate(L"(defun c:pl0 () (command \"PLINE\") (command \"CIRCLE\" '(0 0) 0))");
    const struct {
        const wchar_t* typed;
        const wchar_t* shown; // the history's last line
    } rows[] = {
        {L"(command \"PLINE\")", L"nil"},
        // CIRCLE is fed to PLINE's first point, where it reads as Close.
        {L"(command \"PLINE\") (command \"CIRCLE\" '(0 0) 0)", L"nil"},
        {L"(command \"3DPOLY\") (command \"CIRCLE\" '(0 0) 0)", L"nil"},
        {L"PL0", L"nil"},
        {L"(command \"CIRCLE\" '(0 0) 0)", L"nil"},
        {L"(command \"CIRCLE\" '(0 0) -2)", L"nil"},
        {L"(command \"CIRCLE\" \"0,0\" \"\")", L"nil"},
        {L"(command \"LINE\" \"0,0\")", L"nil"},
        {L"(command \"SPLINE\" \"0,0\")", L"nil"},
        {L"(command \"ARC\" \"0,0\" \"1,1\")", L"nil"},
        // A grid from a base point never given stops at its arithmetic.
        {L"(setq b nil) (command \"CIRCLE\" (list (+ (car b) 10) 0) 2)", L";error; bad argument type!"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(evaluate(row.typed), row.shown) << row.typed;
        EXPECT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; })) << row.typed;
        EXPECT_EQ(session.view.commandId, 0) << row.typed;
        EXPECT_TRUE(live().empty()) << row.typed << "\n" << session.historyTail(600);
    }
    session.type(L"7,7");
    EXPECT_NE(session.historyTail(200).find(L"Wrong command \"7,7\""), std::wstring::npos) << session.historyTail(600);
}

} // namespace

namespace {

// A point list or a number as the first argument of a later COMMAND call
// answers the command an earlier call left waiting, as it does further on.
TEST_F(LispCommandFeedsTest, APointOrNumberFirstAnswersTheWaitingCommand)
{
    constexpr std::size_t CircleCount = 1; // a circle's one vertex: its centre
    const struct {
        const wchar_t* typed;
        std::vector<mmPoint> points; // the drawn entity's first vertices
        std::size_t count;           // its number of vertices
        double radius;               // a circle's; 0 for none
    } rows[] = {
        {L"(command \"PLINE\") (command '(30 -100)) (command '(50 -100)) (command \"\")",
         {mmPoint(30, -100, 0), mmPoint(50, -100, 0)}, 2, 0.0},
        {L"(command \"PLINE\" '(0 0)) (command (list 5 0) '(5 5)) (command \"\")",
         {mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(5, 5, 0)}, 3, 0.0},
        {L"(command \"CIRCLE\") (command '(7 8)) (command 3)", {mmPoint(7, 8, 0)}, CircleCount, 3.0},
        {L"(command \"CIRCLE\" '(7 8)) (command 2.5)", {mmPoint(7, 8, 0)}, CircleCount, 2.5},
    };
    for (const auto& row : rows) {
        for (const auto& entity : session.drawing.model.entities)
            entity->erased = true;
        evaluate(row.typed);
        EXPECT_EQ(session.view.commandId, 0) << row.typed;
        const auto entities = live();
        ASSERT_EQ(entities.size(), 1u) << row.typed << "\n" << session.historyTail(600);
        const auto& points = entities[0]->vertices.points;
        ASSERT_EQ(points.size(), row.count) << row.typed;
        for (std::size_t i = 0; i < row.points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].x, row.points[i].x) << row.typed << " vertex " << i;
            EXPECT_DOUBLE_EQ(points[i].y, row.points[i].y) << row.typed << " vertex " << i;
        }
        const auto* circle = dynamic_cast<const mmCircle*>(entities[0]);
        EXPECT_EQ(circle ? circle->radius : 0.0, row.radius) << row.typed;
    }
}

} // namespace
