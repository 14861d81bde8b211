/*
 * Types drawing commands into a CommandSession and checks what they leave: entities, prompt,
 * command state, history and undo depth. Text goes in through type, while cursor positions and
 * polyline picks are set on the session or its view. Entities are then read back by their index in
 * the drawing. An abandoned entity stays in that list marked erased, so later indexes count it
 * too. Cases that share a rule sit in tables and run in a new session per row, so no last point,
 * prompt or undo step carries over.
 */
#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "command_session.h"
#include "ellipse.h"
#include "line.h"
#include "point_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "spline.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// An empty text is Enter on an empty line, which can end a command, choose a default or be
// ignored, depending on the prompt.
void typeAll(CommandSession& s, std::initializer_list<const wchar_t*> lines)
{
    for (const wchar_t* text : lines)
        s.type(text);
}

// Gives nullptr both for an index past the end and for an entity of another type, so one
// ASSERT_TRUE covers both. Erased entities count in the index, and the drawing keeps ownership of
// the result.
template <class Entity>
Entity* entityAt(CommandSession& s, std::size_t index)
{
    if (index >= s.drawing.model.entities.size())
        return nullptr;
    return dynamic_cast<Entity*>(s.drawing.model.entities[index].get());
}

// The tolerance is absolute and applies to each coordinate by itself; the last argument only names
// the point in a failure message.
void expectPoint(const mmPoint& p, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
}

bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// Each point after the first completes one line and starts the next. Here (0,0)-(10,0) and
// (10,0)-(10,10) are kept, since @0,10 counts from (10,0). The third line has one vertex when
// Enter comes, so it is erased but still holds index 2.
TEST(LineCommand, EachSegmentIsItsOwnLineAndTheCommandOneUndoStep)
{
    CommandSession s;
    typeAll(s, {L"LINE", L"0,0", L"10,0", L"@0,10", L""});
    ASSERT_EQ(s.drawing.model.entities.size(), 3u);
    auto* first = entityAt<mmLine>(s, 0);
    auto* second = entityAt<mmLine>(s, 1);
    auto* third = entityAt<mmLine>(s, 2);
    ASSERT_TRUE(first && second && third);
    ASSERT_EQ(first->vertices.count, 2);
    expectPoint(first->vertices[0], 0, 0, 0, "first start");
    expectPoint(first->vertices[1], 10, 0, 0, "first end");
    ASSERT_EQ(second->vertices.count, 2);
    expectPoint(second->vertices[0], 10, 0, 0, "second start");
    expectPoint(second->vertices[1], 10, 10, 0, "second end");
    EXPECT_FALSE(first->erased);
    EXPECT_FALSE(second->erased);
    EXPECT_EQ(third->vertices.count, 1);
    EXPECT_TRUE(third->erased);
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(second->id, third->id);
    EXPECT_EQ(s.drawing.undo.depth(), 1);
    // The creation event is sent for the third line as well, although it ends up erased.
    EXPECT_EQ(s.events.created.size(), 3u);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.line, L"> ");
    EXPECT_FALSE(contains(s.line.history, L"Wrong command"));

    // Undo erases both segments again.
    s.drawing.undo.undo(s.drawing.model, nullptr, 1.0f);
    EXPECT_TRUE(entityAt<mmLine>(s, 0)->erased);
    EXPECT_TRUE(entityAt<mmLine>(s, 1)->erased);
}

// An @ counts from the last point: @3,4 gives (10+3, 10+4) and @5<90 gives (10, 10+5). Without it
// a polar value counts from the origin, so 5<90 is (0, 5). A lone number is a distance towards the
// cursor, so 10 gives (20, 10).
TEST(LineCommand, TypedPointsFollowTheLineGrammar)
{
    struct Case {
        const wchar_t* text;
        double x, y, z;
    };
    // The last point is (10, 10) and the cursor lies straight right of it.
    const Case cases[] = {
        {L"@3,4", 13, 14, 0}, {L"@3,4,5", 13, 14, 5}, {L"5<90", 0, 5, 0}, {L"@5<90", 10, 15, 0}, {L"10", 20, 10, 0},
    };
    for (const Case& c : cases) {
        CommandSession s;
        s.pointAt(40, 10);
        typeAll(s, {L"LINE", L"10,10", c.text});
        auto* line = entityAt<mmLine>(s, 0);
        ASSERT_TRUE(line);
        ASSERT_EQ(line->vertices.count, 2) << testing::PrintToString(std::wstring(c.text));
        expectPoint(line->vertices[1], c.x, c.y, c.z, "second vertex");
    }
}

// Only the direction to the cursor matters, not how far away it is: 5 typed with the cursor 20
// units off ends at (5, 0).
TEST(LineCommand, ADirectDistanceRunsTowardsTheCursor)
{
    CommandSession s;
    s.pointAt(20, 0);
    typeAll(s, {L"LINE", L"0,0", L"5"});
    auto* line = entityAt<mmLine>(s, 0);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->vertices.count, 2);
    expectPoint(line->vertices[1], 5, 0, 0, "direct distance");
}

TEST(LineCommand, TextThatIsNoPointIsIgnored)
{
    CommandSession s;
    typeAll(s, {L"LINE", L"hello"});
    EXPECT_EQ(s.view.commandStep, 1);
    EXPECT_EQ(s.line.line, L"Specify first point (pick point or type coordinates): ");
    // The line is in the drawing from the start of the command, before it has a vertex, so index 0
    // exists even though no point was accepted.
    EXPECT_EQ(entityAt<mmLine>(s, 0)->vertices.count, 0);
    s.type(L"1,2");
    // Four coordinates are no point, so the vertex count stays at one and the prompt does not move
    // on.
    s.type(L"1,2,3,4");
    EXPECT_EQ(s.line.line, L"Specify next point: ");
    EXPECT_EQ(entityAt<mmLine>(s, 0)->vertices.count, 1);
}

// The one-point LINE is erased at Enter and adds no undo step, yet its point stays the last point:
// @3,4 gives (13, 14). It also keeps index 0, which puts the point entity at index 1.
TEST(PointCommand, RelativeXYStartsFromTheLastPointAndEnterIsIgnored)
{
    CommandSession s;
    typeAll(s, {L"LINE", L"10,10", L""});
    typeAll(s, {L"POINT", L""});
    EXPECT_EQ(s.view.commandId, 4511);
    s.type(L"@3,4");
    auto* point = entityAt<mmPointObj>(s, 1);
    ASSERT_TRUE(point);
    ASSERT_EQ(point->vertices.count, 1);
    expectPoint(point->vertices[0], 13, 14, 0, "point");
    EXPECT_FALSE(point->erased);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.drawing.undo.depth(), 1);
}

TEST(PolylineCommand, CloseAndExitFinish)
{
    CommandSession s;
    typeAll(s, {L"PLINE", L"0,0", L"10,0", L"10,10", L"C"});
    auto* closed = entityAt<mmPolyline>(s, 0);
    ASSERT_TRUE(closed);
    // Closing sets a flag and does not repeat the first vertex, so three typed points stay three
    // vertices. The bulge list has one entry per vertex, the last one included.
    EXPECT_TRUE(closed->closed);
    ASSERT_EQ(closed->vertices.count, 3);
    EXPECT_EQ(closed->bulges, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(s.view.commandId, 0);

    // Exit keeps a polyline of a single vertex, whereas Enter below erases one. That is why the
    // undo depth is 2 after three commands: the closed polyline and this one.
    typeAll(s, {L"PLINE", L"5,5", L"e"});
    auto* single = entityAt<mmPolyline>(s, 1);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->vertices.count, 1);
    EXPECT_FALSE(single->erased);

    typeAll(s, {L"PLINE", L"5,5", L""});
    EXPECT_TRUE(entityAt<mmPolyline>(s, 2)->erased);
    EXPECT_EQ(s.drawing.undo.depth(), 2);

    // Close or Exit before the first vertex keeps no polyline.
    for (const wchar_t* option : {L"C", L"e"}) {
        typeAll(s, {L"PLINE", option});
        EXPECT_EQ(s.view.commandId, 0) << option;
        EXPECT_EQ(s.drawing.undo.depth(), 2) << option;
    }
    for (const auto& entity : s.drawing.model.entities)
        EXPECT_TRUE(entity->erased || entity->vertices.count > 0);
}

// The straight segment arrives at (10, 0) along +x, and the chord to (20, 10) lies at 45 degrees
// to it. The arc therefore sweeps 90 degrees, and its bulge is tan(90/4) = tan(22.5 degrees) =
// 0.41421. It is stored at the vertex where the arc starts, index 1.
TEST(PolylineCommand, ArcModePickMakesATangentArc)
{
    CommandSession s;
    typeAll(s, {L"PLINE", L"0,0", L"10,0", L"A"});
    EXPECT_EQ(s.line.line, L"Specify endpoint of arc or [Second pt/Line/Close/Exit]: ");
    s.view.addPolylineVertex(20, 10);
    EXPECT_TRUE(contains(s.historyTail(80), L"20.0000,10.0000,0.0000")) << testing::PrintToString(s.historyTail(80));
    EXPECT_EQ(s.line.line, L"Specify endpoint of arc or [Second pt/Line/Close/Exit]: ");
    // The tangent at the arc's end points along +y.
    EXPECT_NEAR(s.view.commandParams.pointA.x, 0.0, 1e-9);
    EXPECT_GT(s.view.commandParams.pointA.y, 0.0);
    s.type(L"E");
    auto* polyline = entityAt<mmPolyline>(s, 0);
    ASSERT_TRUE(polyline);
    ASSERT_EQ(polyline->vertices.count, 3);
    expectPoint(polyline->vertices[2], 20, 10, 0, "arc end");
    ASSERT_EQ(polyline->bulges.size(), 3u);
    EXPECT_EQ(polyline->bulges[0], 0.0);
    EXPECT_NEAR(polyline->bulges[1], 0.41421, 1e-5);
    EXPECT_EQ(polyline->bulges[2], 0.0);
}

// An arc pick needs a previous vertex, a chord with length and a tangent with length. When one of
// these is missing the pick still adds its vertex, but with bulge 0: two line picks and one arc
// pick make three vertices.
TEST(PolylineCommand, PicksWithoutABulgeAddStraightVertices)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> lineModePicks;
        std::pair<double, double> arcPick;
        int vertices;
    };
    const Case cases[] = {
        {"arc pick before the first vertex", {}, {3, 4}, 1},
        {"zero chord", {{0, 0}, {10, 0}}, {10, 0}, 3},
        {"zero tangent", {{0, 0}, {0, 0}}, {5, 5}, 3},
    };
    for (const Case& c : cases) {
        CommandSession s;
        s.type(L"PLINE");
        for (auto [x, y] : c.lineModePicks)
            s.view.addPolylineVertex(x, y);
        s.type(L"A");
        s.view.addPolylineVertex(c.arcPick.first, c.arcPick.second);
        auto* polyline = entityAt<mmPolyline>(s, 0);
        ASSERT_TRUE(polyline) << c.name;
        ASSERT_EQ(polyline->vertices.count, c.vertices) << c.name;
        for (double bulge : polyline->bulges)
            EXPECT_EQ(bulge, 0.0) << c.name;
        // The tangent for the next arc is kept here. Normalizing a vector of length zero would
        // leave NaN in it, which would spread to later arcs.
        const mmPoint& a = s.view.commandParams.pointA;
        EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y)) << c.name;
    }
}

// The points (0,0), (1,1) and (2,0) lie on a circle around (1, 0) with radius 1. The arc sweeps
// 180 degrees, so the bulge has size tan(45 degrees) = 1. The middle point only shapes the arc and
// is not kept as a vertex, hence the count of two.
TEST(PolylineCommand, ThreePointArcEndsWithAHalfCircle)
{
    CommandSession s;
    typeAll(s, {L"PLINE", L"0,0", L"S"});
    EXPECT_EQ(s.line.line, L"Specify second point of arc: ");
    s.view.addPolylineVertex(1, 1);
    EXPECT_EQ(s.line.line, L"Specify endpoint of arc: ");
    s.view.addPolylineVertex(2, 0);
    EXPECT_EQ(s.view.commandStep, 2);
    auto* polyline = entityAt<mmPolyline>(s, 0);
    ASSERT_EQ(polyline->vertices.count, 2);
    EXPECT_NEAR(std::fabs(polyline->bulges[0]), 1.0, 1e-9);
    // The tangent at (2, 0) is perpendicular to the radius from (1, 0).
    EXPECT_NEAR(s.view.commandParams.pointA.x, 0.0, 1e-9);
    EXPECT_NE(s.view.commandParams.pointA.y, 0.0);
}

// The cursor (3, 4) is 5 away from the last vertex, which gives the direction (0.6, 0.8); a length
// of 10 then ends at (6, 8).
TEST(PolylineCommand, LengthRunsTowardsTheCursorAndNeedsADirection)
{
    CommandSession s;
    s.pointAt(3, 4);
    typeAll(s, {L"PLINE", L"0,0", L"N", L"10"});
    auto* polyline = entityAt<mmPolyline>(s, 0);
    ASSERT_EQ(polyline->vertices.count, 2);
    expectPoint(polyline->vertices[1], 6, 8, 0, "length vertex");
    EXPECT_EQ(s.line.line, L"Specify next point or [Arc/Close/leNgth/Exit]: ");

    // The cursor on the last vertex gives no direction: refused.
    s.pointAt(6, 8);
    typeAll(s, {L"N", L"5"});
    EXPECT_EQ(polyline->vertices.count, 2);
    EXPECT_EQ(s.line.line, L"Enter the length value: ");
}

// Enter ends the command and keeps the polyline, here with two vertices. The z of each typed point
// must survive, unlike in a flat polyline, so the second vertex is checked at z 1.
TEST(Poly3DCommand, KeepsZAndFinishesOnEnter)
{
    CommandSession s;
    typeAll(s, {L"3DPOLY", L"0,0,0", L"1,1,1", L""});
    auto* polyline = entityAt<mm3DPolyline>(s, 0);
    ASSERT_TRUE(polyline);
    ASSERT_EQ(polyline->vertices.count, 2);
    expectPoint(polyline->vertices[1], 1, 1, 1, "second vertex");
    EXPECT_FALSE(polyline->erased);

    // Length with the cursor on the last vertex is refused.
    typeAll(s, {L"3DPOLY", L"0,0,0", L"L"});
    s.pointAt(0, 0);
    s.type(L"4");
    EXPECT_EQ(entityAt<mm3DPolyline>(s, 1)->vertices.count, 1);
    EXPECT_EQ(s.line.line, L"Enter the length value: ");
}

// Nothing enters the drawing until the second corner is given. The outline is then a polyline that
// returns to its first corner as a fifth vertex, with the closed flag left off.
TEST(RectangleCommand, TwoCornersMakeAnOpenFiveVertexPolyline)
{
    CommandSession s;
    typeAll(s, {L"RECTANG", L"0,0"});
    EXPECT_EQ(s.line.line, L"Specify second corner of rectangle: ");
    EXPECT_TRUE(s.drawing.model.entities.empty());
    s.type(L"4,3");
    ASSERT_EQ(s.drawing.model.entities.size(), 1u);
    auto* polyline = entityAt<mmPolyline>(s, 0);
    ASSERT_TRUE(polyline);
    // The view's rubber band rectangle must not be the object that ends up in the drawing. Both
    // sides are cast to mmObject so that the pointers compare as one type.
    EXPECT_NE(static_cast<mmObject*>(polyline), static_cast<mmObject*>(s.view.rubberRect.get()));
    EXPECT_FALSE(polyline->closed);
    const double expected[5][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
    ASSERT_EQ(polyline->vertices.count, 5);
    for (int i = 0; i < 5; ++i)
        expectPoint(polyline->vertices[i], expected[i][0], expected[i][1], 0, "corner");
    EXPECT_EQ(s.drawing.undo.depth(), 1);
    EXPECT_EQ(s.view.commandId, 0);
}

TEST(CircleCommand, CentreAndRadius)
{
    CommandSession s;
    // Enter at the centre prompt is ignored, so 0,0 is still read as the centre.
    typeAll(s, {L"CIRCLE", L"", L"0,0"});
    EXPECT_EQ(s.line.line, L"Move to or type radius: ");
    EXPECT_EQ(s.view.valueRequestKind, 5);
    s.type(L"2.5");
    auto* circle = entityAt<mmCircle>(s, 0);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->radius, 2.5);
    EXPECT_EQ(s.drawing.undo.depth(), 1);

    // Enter or 0 without a radius leaves no circle of radius 0: the radius
    // is still asked for.
    typeAll(s, {L"CIRCLE", L"3,3", L"", L"0"});
    EXPECT_EQ(s.line.line, L"Move to or type radius: ");
    EXPECT_EQ(s.drawing.undo.depth(), 1);
    s.type(L"1.5");
    EXPECT_EQ(entityAt<mmCircle>(s, 1)->radius, 1.5);
    EXPECT_EQ(s.drawing.undo.depth(), 2);
    EXPECT_EQ(s.view.commandId, 0);
}

// Enter at the first prompt picks the centre form, which then reads centre, radius, start angle
// and end angle in degrees. In both forms vertices[0] is the centre and not a point on the arc.
// The points (1,0), (0,1) and (-1,0) give the upper half circle around the origin, from 0 to 180.
TEST(ArcCommand, CentreFormAndThreePoints)
{
    CommandSession s;
    typeAll(s, {L"ARC", L"", L"0,0", L"1", L"0", L"90"});
    auto* quarter = entityAt<mmArc>(s, 0);
    ASSERT_TRUE(quarter);
    expectPoint(quarter->vertices[0], 0, 0, 0, "centre");
    EXPECT_EQ(quarter->radius, 1.0);
    EXPECT_EQ(quarter->startAngle, 0.0);
    EXPECT_EQ(quarter->endAngle, 90.0);
    EXPECT_EQ(s.view.commandId, 0);

    typeAll(s, {L"ARC", L"1,0", L"0,1", L"-1,0"});
    auto* half = entityAt<mmArc>(s, 1);
    ASSERT_TRUE(half);
    expectPoint(half->vertices[0], 0, 0, 0, "centre");
    EXPECT_NEAR(half->radius, 1.0, 1e-12);
    EXPECT_NEAR(half->startAngle, 0.0, 1e-9);
    EXPECT_NEAR(half->endAngle, 180.0, 1e-9);
    EXPECT_EQ(s.drawing.undo.depth(), 2);
}

// The major axis is stored as a vector from the centre. Endpoints (0,0) and (10,0) thus give
// centre (5, 0) and axis (5, 0), and endpoints (0,0) and (0,6) give centre (0, 3) and axis (0, 3).
TEST(EllipseCommand, AxisCentreAndArcForms)
{
    CommandSession s;
    typeAll(s, {L"ELLIPSE", L"C", L"0,0", L"4", L"2"});
    auto* centred = entityAt<mmEllipse>(s, 0);
    ASSERT_TRUE(centred);
    expectPoint(centred->majorAxis, 4, 0, 0, "major axis");
    EXPECT_EQ(centred->majorRadius, 4.0);
    EXPECT_EQ(centred->minorRadius, 2.0);

    typeAll(s, {L"ELLIPSE", L"", L"0,0", L"10,0"});
    auto* byAxis = entityAt<mmEllipse>(s, 1);
    expectPoint(byAxis->vertices[0], 5, 0, 0, "centre");
    expectPoint(byAxis->majorAxis, 5, 0, 0, "major axis");
    // Until the second distance is typed, the minor radius equals the major one, so the ellipse
    // starts as a circle of radius 5.
    EXPECT_EQ(byAxis->minorRadius, 5.0);
    s.type(L"3");
    EXPECT_EQ(byAxis->minorRadius, 3.0);
    EXPECT_EQ(s.view.commandId, 0);

    // The arc form reads a point for the second endpoint, as the axis form.
    typeAll(s, {L"ELLIPSE", L"A", L"0,0", L"0,6"});
    auto* arc = entityAt<mmEllipse>(s, 2);
    expectPoint(arc->vertices[0], 0, 3, 0, "arc centre");
    EXPECT_EQ(arc->majorRadius, 3.0);
    expectPoint(arc->majorAxis, 0, 3, 0, "arc axis");
    typeAll(s, {L"1", L"30", L"120"});
    EXPECT_EQ(arc->minorRadius, 1.0);
    EXPECT_EQ(arc->startAngle, 30.0);
    EXPECT_EQ(arc->endAngle, 120.0);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.drawing.undo.depth(), 3);
}

// The order is brought up to date while points are still being added: 2 with two points, 3 with
// three. A spline of one point is erased at Enter and adds no undo step.
TEST(SplineCommand, OrderFollowsThePointCount)
{
    CommandSession s;
    typeAll(s, {L"SPLINE", L"0,0", L"5,5"});
    auto* spline = entityAt<mmSpline>(s, 0);
    ASSERT_TRUE(spline);
    EXPECT_EQ(spline->order, 2);
    typeAll(s, {L"10,0", L""});
    EXPECT_EQ(spline->vertices.count, 3);
    EXPECT_EQ(spline->order, 3);
    EXPECT_FALSE(spline->knots.empty());
    EXPECT_FALSE(spline->erased);
    EXPECT_EQ(s.drawing.undo.depth(), 1);

    typeAll(s, {L"SPLINE", L"1,1", L""});
    EXPECT_TRUE(entityAt<mmSpline>(s, 1)->erased);
    EXPECT_EQ(s.drawing.undo.depth(), 1);
}

// Two turns give 17 vertices, eight per turn plus the first. Radius and height both run evenly
// from start to end: after one of two turns the radius is halfway from 10 to 5, at 7.5, and z is
// half of 20.
TEST(HelixCommand, TurnsEndRadiusAndLength)
{
    CommandSession s;
    typeAll(s, {L"HELIX", L"0,0", L"10,0", L"R", L"2", L"E", L"5"});
    EXPECT_EQ(s.line.line, L"Specify helix length or [Revolutions/End radius] <Length>: ");
    s.type(L"20");
    auto* helix = entityAt<mmSpline>(s, 0);
    ASSERT_TRUE(helix);
    ASSERT_EQ(helix->vertices.count, 17);
    expectPoint(helix->vertices[8], 7.5, 0, 10, "after one turn");
    expectPoint(helix->vertices[16], 5, 0, 20, "last");
    EXPECT_EQ(helix->order, 4);
    EXPECT_EQ(s.drawing.undo.depth(), 1);
    EXPECT_EQ(s.view.commandId, 0);
}

// One refused input: the lines in before lead to the prompt under test, refused is typed there,
// and prompt must still be showing afterwards. errorMessage tells whether an "Error: " line is
// expected in the history. Text that is no value gets one; an unusable number may not, as with
// circle radius -2 against helix length 0.
struct Refusal {
    const char* name;
    std::vector<const wchar_t*> before;
    const wchar_t* refused;
    const wchar_t* prompt;
    bool errorMessage;
};

TEST(DrawingCommands, RefusedValuesKeepThePrompt)
{
    const wchar_t* helixLength = L"Specify helix length or [Revolutions/End radius] <Length>: ";
    // 1e308 is a finite double, and nan and inf are spellings the standard number parsers accept,
    // so those rows need more than a check that the text parses. Rows with an empty text in before
    // use Enter to get past an earlier prompt.
    const Refusal cases[] = {
        {"helix length x", {L"HELIX", L"0,0", L"10,0"}, L"x", helixLength, true},
        {"helix length 0", {L"HELIX", L"0,0", L"10,0"}, L"0", helixLength, true},
        {"helix end radius x", {L"HELIX", L"0,0", L"10,0", L"E"}, L"x", L"Specify helix end radius: ", true},
        {"circle radius -2", {L"CIRCLE", L"0,0"}, L"-2", L"Move to or type radius: ", false},
        {"circle radius word", {L"CIRCLE", L"0,0"}, L"big", L"Move to or type radius: ", true},
        {"circle radius 1e308", {L"CIRCLE", L"0,0"}, L"1e308", L"Move to or type radius: ", true},
        {"circle centre word", {L"CIRCLE"}, L"here", L"Specify center point: ", true},
        {"arc radius 0", {L"ARC", L"C", L"0,0"}, L"0", L"Move to or type radius: ", false},
        {"arc angle word", {L"ARC", L"C", L"0,0", L"1"}, L"wide", L"Specify arc's start angle: ", true},
        {"arc end angle nan", {L"ARC", L"C", L"0,0", L"1", L"0"}, L"nan", L"Specify arc's end angle: ", true},
        {"arc start word", {L"ARC"}, L"here", L"Specify start point or [Center]: ", true},
        {"arc pass point word", {L"ARC", L"0,0"}, L"here", L"Specify second (pass-tru) point: ", true},
        {"arc end point word", {L"ARC", L"0,0", L"1,1"}, L"here", L"Specify end point: ", true},
        {"arc centre word", {L"ARC", L"C"}, L"here", L"Specify center point: ", true},
        {"ellipse distance -1", {L"ELLIPSE", L"0,0", L"10,0"}, L"-1", L"Specify distance to the second axis: ", false},
        {"ellipse distance word", {L"ELLIPSE", L"0,0", L"10,0"}, L"wide", L"Specify distance to the second axis: ", true},
        {"ellipse major radius word", {L"ELLIPSE", L"C", L"0,0"}, L"r", L"Specify major radius: ", true},
        {"ellipse axis of no length", {L"ELLIPSE", L"2,2"}, L"2,2", L"Specify second endpoint of the first axis: ", false},
        {"ellipse endpoint word", {L"ELLIPSE"}, L"here", L"Specify endpoint of the first axis or [Arc/Center]: ", true},
        {"ellipse centre inf", {L"ELLIPSE", L"C"}, L"inf,0", L"Specify center of ellipse: ", true},
        {"rectangle corner word", {L"RECTANG", L"0,0"}, L"far", L"Specify second corner of rectangle: ", true},
        {"rectangle corner 1e308", {L"RECTANG"}, L"1e308,0",
         L"Specify first corner (pick point or type coordinates): ", true},
        {"line first word", {L"LINE"}, L"abc", L"Specify first point (pick point or type coordinates): ", true},
        {"line next word", {L"LINE", L"0,0"}, L"abc", L"Specify next point: ", true},
        {"line word pair", {L"LINE", L"0,0"}, L"a,b", L"Specify next point: ", true},
        {"line next 1e308", {L"LINE", L"0,0"}, L"1e308<45", L"Specify next point: ", true},
        {"point word", {L"POINT"}, L"abc", L"Specify point coordinates (pick point or type coordinates): ", true},
        {"pline first word", {L"PLINE"}, L"wow", L"Specify first point: ", true},
        {"pline length word", {L"PLINE", L"0,0", L"N"}, L"wow", L"Enter the length value: ", true},
        {"3dpoly point word", {L"3DPOLY", L"0,0"}, L"wow", L"Specify next point or [Close/Length/Exit]: ", true},
        {"spline point word", {L"SPLINE"}, L"abc", L"Specify first point: ", true},
        {"helix centre word", {L"HELIX"}, L"abc", L"Specify helix center point: ", true},
        {"helix revolutions word", {L"HELIX", L"0,0", L"10,0", L"R"}, L"x", L"Specify helix revolutions: ", true},
        {"text position word", {L"TEXT", L"hi"}, L"abc", L"Specify text position: ", true},
        {"text height word", {L"TEXT", L"hi", L"0,0"}, L"abc", L"Type text height <1.0>: ", true},
        {"text rotation word", {L"TEXT", L"hi", L"0,0", L"2"}, L"abc", L"Type text rotation <0.0>: ", true},
        {"block base word", {L"BLOCK", L""}, L"abc", L"Specify block base point: ", true},
        {"block base Enter", {L"BLOCK", L""}, L"", L"Specify block base point: ", true},
        {"copy base word", {L"COPY", L""}, L"abc", L"Specify base point: ", true},
        {"cut base word", {L"CUT", L""}, L"a,b,c,d", L"Specify base point: ", true},
        {"paste point word", {L"PASTE"}, L"abc", L"Specify insert point: ", true},
        {"zoom first corner word", {L"ZOOM", L"W"}, L"abc", L"Specify first window's corner: ", true},
        {"zoom first corner 1e308", {L"ZOOM", L"W"}, L"1e308,0", L"Specify first window's corner: ", true},
        {"zoom second corner word", {L"ZOOM", L"W", L"0,0"}, L"abc", L"Specify second window's corner: ", true},
        {"system variable word", {L"BLKEXPLOUT"}, L"abc", L"Enter new value <0>: ", true},
    };
    for (const Refusal& c : cases) {
        CommandSession s;
        for (const wchar_t* text : c.before)
            s.type(text);
        // Step and entity count are taken after the leading lines, since many commands add their
        // entity when they start. The comparison below then covers the refused text alone.
        const int step = s.view.commandStep;
        const std::size_t entities = s.drawing.model.entities.size();
        s.type(c.refused);
        EXPECT_EQ(s.view.commandStep, step) << c.name;
        EXPECT_EQ(s.line.line, c.prompt) << c.name;
        EXPECT_EQ(s.drawing.model.entities.size(), entities) << c.name;
        // Compared in both directions, so a row with false also fails when an error line does
        // appear.
        EXPECT_EQ(contains(s.historyTail(120), L"\r\nError: "), c.errorMessage)
            << c.name << testing::PrintToString(s.historyTail(120));
        EXPECT_EQ(s.drawing.undo.depth(), 0) << c.name;
        // Nothing of the refused text reached the entity being drawn.
        if (const mmObject* drawn = appState().tempEntity) {
            // The leading lines type no coordinate above 10, so a limit of 1e3 catches a huge
            // value that slipped in. NaN fails as well, because a comparison with it is false.
            for (int i = 0; i < drawn->vertices.count; ++i)
                EXPECT_LT(std::fabs(drawn->vertices[i].x), 1e3) << c.name;
        }
    }
    // A refused helix length leaves the helix without spiral points.
    CommandSession s;
    typeAll(s, {L"HELIX", L"0,0", L"10,0", L"x"});
    EXPECT_EQ(entityAt<mmSpline>(s, 0)->vertices.count, 1);
}

// These commands put their entity in the drawing as they start, so each session holds exactly one.
// Esc ends the command and marks that entity erased instead of removing it; one ellipse endpoint
// or a helix centre is not enough to keep it.
TEST(DrawingCommands, EscBeforeAnyPointErasesTheEmptyEntity)
{
    const std::vector<std::vector<const wchar_t*>> sessions = {
        {L"ELLIPSE"}, {L"ELLIPSE", L"0,0"}, {L"HELIX"}, {L"HELIX", L"0,0"}, {L"ARC", L"C"},
    };
    for (const auto& lines : sessions) {
        CommandSession s;
        for (const wchar_t* text : lines)
            s.type(text);
        s.key(keys::Esc);
        EXPECT_EQ(s.view.commandId, 0);
        ASSERT_EQ(s.drawing.model.entities.size(), 1u);
        EXPECT_TRUE(s.drawing.model.entities[0]->erased) << testing::PrintToString(std::wstring(lines.back()));
    }
    // With its centre an arc of the centre form is not finished either.
    CommandSession s;
    typeAll(s, {L"ARC", L"C", L"0,0"});
    s.key(keys::Esc);
    EXPECT_TRUE(s.drawing.model.entities[0]->erased);
}

} // namespace

// Points on one line have no circle through them, so the arc command must refuse the end point but
// keep the first two points. The last row is the counterpart: its points are not on one line, and
// the command ends at once.
TEST(ArcCommand, ThreePointsOnOneLineAreRefusedAndTheEndPointAskedAgain)
{
    const struct {
        const wchar_t* second;
        const wchar_t* end;
        bool made;
    } rows[] = {
        {L"5,5", L"10,10", false},   // on one line
        {L"10,0", L"20,0", false},   // on the x axis
        {L"5,5", L"10,0", true},     // a true arc
    };
    for (const auto& row : rows) {
        CommandSession s;
        typeAll(s, {L"ARC", L"0,0", row.second, row.end});
        if (row.made) {
            EXPECT_EQ(s.view.commandId, 0) << row.end;
            continue;
        }
        EXPECT_TRUE(contains(s.line.history, L"no arc passes through them")) << s.line.history;
        EXPECT_EQ(s.line.line, L"Specify end point: ");
        // Another end point makes the arc through the first two points.
        s.type(L"5,-5");
        // The new end point works for both refused rows: (0,0), (5,5), (5,-5) and (0,0), (10,0),
        // (5,-5) each lie on the circle around (5, 0) with radius 5.
        EXPECT_EQ(s.view.commandId, 0);
        // The arc is looked up by type and erased flag, so the test does not depend on its index
        // or on erased leftovers from the refused attempt.
        mmArc* arc = nullptr;
        for (const auto& entity : s.drawing.model.entities) {
            if (auto* found = dynamic_cast<mmArc*>(entity.get()); found && !found->erased)
                arc = found;
        }
        ASSERT_NE(arc, nullptr) << row.end;
        EXPECT_GT(arc->radius, 0.0);
        EXPECT_TRUE(std::isfinite(arc->radius));
    }
}
