/*
 * Runs TEXT and the dimension commands from first prompt to finished entity and checks the
 * definition points, names, ids and undo depth. Picks are imitated by hand: a helper writes the
 * point into the dimension being placed, or selects an object, and then submits a line marked as
 * picked so that the command takes its next step. Typed points go through the ordinary input and
 * must give the same geometry. Wrong picks must end the command and leave the drawing as it was.
 */
#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "command_session.h"
#include "dimension.h"
#include "line.h"
#include "pooled_entity.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Typed sessions of TEXT and the dimension commands. The dimension
// commands take picks only; a pick here does what the view's click does
// (it places the point or selects the object) and then submits the input
// with the picked flag.
class TextDimensionCommandsTest : public ::testing::Test {
protected:
    CommandSession s;


    template <class Entity>
    Entity& add(EntityHandle<Entity> e)
    {
        return s.add(e);
    }

    // The dimension under construction is held in the application state until the command
    // finishes. The result is null when there is none or when the temporary entity is of another
    // type.
    mmDimension* placed() { return dynamic_cast<mmDimension*>(appState().tempEntity); }

    static std::wstring pointText(double x, double y)
    {
        wchar_t buffer[96];
        std::swprintf(buffer, 96, L"%.4f,%.4f,%.4f", x, y, 0.0);
        return buffer;
    }

    // A click on an object in a one-object step.
    void pickObject(const mmObject& e, double x, double y)
    {
        s.pointAt(x, y);
        // The object has to be in the selection before the line is submitted, because the command
        // reads its pick from there. The empty line carries only the picked flag.
        s.view.addToSelection(e.id, true);
        s.view.inputPoint = mmPoint(x, y, 0);
        s.line.runLine(L"", true);
    }

    // A click of a linear or aligned dimension's origin or line position.
    void pickLinear(double x, double y)
    {
        s.pointAt(x, y);
        mmDimension* d = placed();
        // Leaves the helper only. The test then goes on and fails at its next prompt check.
        ASSERT_NE(d, nullptr);
        const mmPoint w(x, y, 0);
        // Steps 1 and 2 store the two origins. The third step is not handled here; the tests use
        // accept for it, where the cursor alone decides the position.
        if (s.view.commandStep == 1) {
            d->vertices[0] = w;
            s.view.dimensionEdit = dynamic_pointer_cast<mmDimension>(s.view.commandEntity);
        } else if (s.view.commandStep == 2) {
            d->vertices[1] = w;
            // Before the cursor has moved, the dimension line runs through the origins themselves:
            // P5 starts on the first and P4 on the second. The points must be set before build,
            // which works from them.
            d->P0 = d->P5 = d->vertices[0];
            d->P1 = d->P4 = d->vertices[1];
            s.view.linearDimHorizontal = 1;
            d->build(s.view.glyphTable, s.view.greyLevel, 0, 0);
        }
        s.line.runLine(L" ", true);
    }

    // A click that only accepts what the last mouse move placed.
    void accept(double x, double y)
    {
        // The cursor move does the placing, so it has to come before the submitted line.
        s.pointAt(x, y);
        s.line.runLine(L" ", true);
    }

    // Searches from the end for the latest dimension and passes over other entities, such as the
    // lines being measured.
    mmDimension* lastDimension()
    {
        for (auto it = s.drawing.model.entities.rbegin(); it != s.drawing.model.entities.rend(); ++it)
            if (auto* d = dynamic_cast<mmDimension*>(it->get()))
                return d;
        return nullptr;
    }
};

// Compares x and y only; what names the point in the failure output.
void expectAt(const mmPoint& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
}

TEST_F(TextDimensionCommandsTest, TextPromptsAndPlacesTheString)
{
    s.type(L"TEXT");
    EXPECT_EQ(s.line.prompt, L"Type the text: ");
    // The whole line is the text, including its space, which does not end the input here.
    s.type(L"Hello world");
    EXPECT_EQ(s.line.prompt, L"Specify text position: ");
    s.type(L"5,5");
    EXPECT_EQ(s.line.prompt, L"Type text height <1.0>: ");
    s.type(L"2.5");
    EXPECT_EQ(s.line.prompt, L"Type text rotation <0.0>: ");
    // Enter accepts the default shown in the prompt, a rotation of 0.
    s.type(L"");
    EXPECT_EQ(s.line.prompt, L"> ");

    ASSERT_EQ(s.drawing.model.entities.size(), 1u);
    auto* text = dynamic_cast<mmText*>(s.drawing.model.entities[0].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Hello world");
    expectAt(text->vertices[0], 5, 5, "position");
    EXPECT_DOUBLE_EQ(text->height, 2.5);
    EXPECT_DOUBLE_EQ(text->rotation, 0.0);
    EXPECT_FALSE(text->erased);
    EXPECT_EQ(s.drawing.undo.depth(), 1);
}

// A height of 0 or below falls back to 1.0 without asking again: after "-3" the next line, "30",
// is already taken as the rotation. Rotation may be negative, as -45 shows.
TEST_F(TextDimensionCommandsTest, TextHeightAndRotationOnlyTakeUsableValues)
{
    struct Row {
        const wchar_t* height;
        const wchar_t* rotation;
        double expectedHeight;
        double expectedRotation;
    };
    const Row rows[] = {
        {L"0", L"", 1.0, 0.0},     {L"-3", L"30", 1.0, 30.0}, {L"", L"0", 1.0, 0.0},
        {L"4", L"-45", 4.0, -45.0},
    };
    for (const Row& row : rows) {
        // A session for each row, so that each drawing holds exactly one text.
        CommandSession t;
        for (const wchar_t* line : {L"TEXT", L"a b", L"1,2", row.height, row.rotation})
            t.type(line);
        ASSERT_EQ(t.drawing.model.entities.size(), 1u);
        auto* text = dynamic_cast<mmText*>(t.drawing.model.entities[0].get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, L"a b");
        EXPECT_DOUBLE_EQ(text->height, row.expectedHeight) << "height " << testing::PrintToString(row.height);
        EXPECT_DOUBLE_EQ(text->rotation, row.expectedRotation) << "rotation " << testing::PrintToString(row.rotation);
        EXPECT_EQ(t.line.prompt, L"> ");
    }
}

TEST_F(TextDimensionCommandsTest, LinearDimensionFromThreePicks)
{
    s.type(L"DIMLINEAR");
    EXPECT_EQ(s.line.prompt, L"Specify first origin for dimension: ");
    s.type(L"here"); // a word is no point: refused, the step stays
    EXPECT_EQ(s.line.prompt, L"Specify first origin for dimension: ");
    EXPECT_EQ(s.view.commandStep, 1);
    // The id the dimension should get, read before any pick. Placing it may use up only this one,
    // which the check of nextId below confirms.
    const int32_t id = s.drawing.model.nextId;

    pickLinear(0, 0);
    EXPECT_EQ(s.line.prompt, L"Specify second origin for dimension: ");
    pickLinear(10, 6);
    EXPECT_EQ(s.line.prompt, L"Specify dimension line position: ");
    EXPECT_EQ(s.view.commandStep, 3);
    accept(5, 12);

    EXPECT_EQ(s.line.prompt, L"> ");
    mmDimension* d = lastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, DimensionLinear);
    expectAt(d->P0, 0, 0, "DP0");
    expectAt(d->P1, 10, 6, "DP1");
    // A horizontal dimension line keeps the x of the second origin and takes the y of the cursor:
    // (10,6) with the cursor at (5,12) gives (10,12).
    expectAt(d->P4, 10, 12, "DP4");
    EXPECT_EQ(d->id, id);
    EXPECT_EQ(d->blockName, L"*D" + std::to_wstring(id));
    EXPECT_EQ(s.drawing.model.nextId, id + 1);
    EXPECT_EQ(s.drawing.undo.depth(), 1);
}

TEST_F(TextDimensionCommandsTest, LinearDimensionTurnsVerticalBesideTheOrigins)
{
    s.type(L"DIMLINEAR");
    pickLinear(0, 0);
    pickLinear(10, 6);
    // The cursor first passes above the origins, which lays the line horizontally. Moving on to
    // (14,3), to the right of both and between their heights, must turn it vertical, so P4 takes x
    // from the cursor and y from the second origin: (14,6).
    s.pointAt(5, 12);
    accept(14, 3);
    mmDimension* d = lastDimension();
    ASSERT_NE(d, nullptr);
    expectAt(d->P4, 14, 6, "DP4");
    EXPECT_EQ(s.view.linearDimHorizontal, 0);
}

TEST_F(TextDimensionCommandsTest, AlignedDimensionFollowsTheCursorAlongItsNormal)
{
    s.type(L"DIMALIGNED");
    pickLinear(0, 0);
    pickLinear(10, 10);
    // The dimension line is y = x + 10 and the normal through (10,10) is x + y = 20; they meet at
    // (5,15).
    accept(0, 10);
    mmDimension* d = lastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, DimensionAligned);
    // The line through (0, 10) parallel to the origins: DP4 on the normal
    // through DP1, at distance 5 sqrt 2.
    expectAt(d->P4, 5, 15, "DP4");
}

TEST_F(TextDimensionCommandsTest, RadiusAndDiameterOfACircle)
{
    // The points expected with the cursor at (8,0). P2 is where the circle of radius 5 faces the
    // cursor, (5,0). P4 is the centre for a radius and the opposite point (-5,0) for a diameter.
    struct Row {
        const wchar_t* command;
        int kind;
        mmPoint p4;
        mmPoint p2;
    };
    const Row rows[] = {
        {L"DIMRADIUS", DimensionRadius, mmPoint(0, 0, 0), mmPoint(5, 0, 0)},
        {L"DIMDIAMETER", DimensionDiameter, mmPoint(-5, 0, 0), mmPoint(5, 0, 0)},
    };
    for (const Row& row : rows) {
        CommandSession t;
        auto c = makePooledEntity<mmCircle>();
        c->addPoint(mmPoint(0, 0, 0));
        c->radius = 5;
        mmCircle& circle = t.add(c);
        t.type(row.command);
        EXPECT_EQ(t.line.prompt, L"Select circle or arc: ");
        // The circle is picked at its top, yet the dimension lies along the x axis: its direction
        // comes from the later cursor position and not from this pick.
        t.pointAt(0, 5);
        t.view.addToSelection(circle.id, true);
        t.line.runLine(L"", true);
        EXPECT_EQ(t.line.prompt, L"Specify dimension line position: ");
        // The picked circle must not stay selected while the dimension is being placed.
        EXPECT_EQ(t.view.getSelectedCount(), 0);
        t.pointAt(8, 0);
        t.line.runLine(L" ", true);

        mmDimension* d = nullptr;
        for (auto& e : t.drawing.model.entities)
            if (auto* found = dynamic_cast<mmDimension*>(e.get()))
                d = found;
        ASSERT_NE(d, nullptr) << testing::PrintToString(row.command);
        EXPECT_EQ(d->kind, row.kind);
        expectAt(d->P4, row.p4.x, row.p4.y, "DP4");
        expectAt(d->P2, row.p2.x, row.p2.y, "DP2");
        // The text point follows the cursor, even outside the circle.
        expectAt(d->P6, 8, 0, "DP6");
        EXPECT_EQ(d->blockName, L"*D" + std::to_wstring(d->id));
        EXPECT_EQ(t.drawing.undo.depth(), 1);
        EXPECT_EQ(t.line.prompt, L"> ");
    }
}

// The line is the wrong object for a radius or a diameter but the right first pick for an angle,
// so DIMANGULAR needs the circle as a second pick to fail.
TEST_F(TextDimensionCommandsTest, BadPicksEndTheCommandWithoutAddingAnything)
{
    struct Row {
        const wchar_t* command;
        bool secondPick; // a line first, then the object
        const wchar_t* message;
    };
    const Row rows[] = {
        {L"DIMRADIUS", false, L"Warning: no circle or arc selected! Command ended."},
        {L"DIMDIAMETER", false, L"Warning: no circle or arc selected! Command ended."},
        {L"DIMANGULAR", true, L"Warning: no line selected! Command ended."},
    };
    for (const Row& row : rows) {
        CommandSession t;
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(0, 0, 0));
        l->addPoint(mmPoint(10, 0, 0));
        mmLine& line = t.add(l);
        auto c = makePooledEntity<mmCircle>();
        c->addPoint(mmPoint(20, 0, 0));
        c->radius = 3;
        mmCircle& circle = t.add(c);
        // Counted after the line and the circle are in, so any leftover of the ended command would
        // show as an extra entity.
        const std::size_t before = t.drawing.model.entities.size();
        t.type(row.command);
        t.view.addToSelection(line.id, true);
        t.line.runLine(L"", true);
        if (row.secondPick) {
            EXPECT_EQ(t.line.prompt, L"Select second line: ");
            t.view.addToSelection(circle.id, true);
            t.line.runLine(L"", true);
        }
        EXPECT_NE(t.historyTail(200).find(row.message), std::wstring::npos)
            << testing::PrintToString(row.command) << testing::PrintToString(t.historyTail(200));
        EXPECT_EQ(t.view.commandId, 0);
        EXPECT_EQ(t.line.prompt, L"> ");
        EXPECT_EQ(t.drawing.model.entities.size(), before);
        EXPECT_EQ(t.drawing.undo.depth(), 0);
    }
}

// Typed points place a dimension as clicks at those points do: the same
// definition points as the picked sessions above.
TEST_F(TextDimensionCommandsTest, TypedPointsPlaceDimensionsAsPicksDo)
{
    struct Row {
        const char* name;
        std::vector<const wchar_t*> lines;
        int kind;
        double p4x, p4y;
    };
    // The cursor point (4,4) lies 4 * sqrt(2), about 5.657, from the vertex at the origin. The
    // point on the arc is expected at 33.75 degrees, three eighths of the right angle, so at about
    // (4.70, 3.14).
    const double r = std::hypot(4.0, 4.0);
    const double angle = 33.75 * 3.141592653589793 / 180.0;
    // In the angular row the empty line declines to pick an object and switches to three points:
    // vertex, first endpoint, second endpoint, then the arc position.
    const Row rows[] = {
        {"linear", {L"DIMLINEAR", L"0,0", L"10,6", L"5,12"}, DimensionLinear, 10, 12},
        {"linear turned vertical", {L"DIMLINEAR", L"0,0", L"10,6", L"14,3"}, DimensionLinear, 14, 6},
        {"aligned", {L"DIMALIGNED", L"0,0", L"10,10", L"0,10"}, DimensionAligned, 5, 15},
        {"angular by three points",
         {L"DIMANGULAR", L"", L"0,0", L"10,0", L"0,10", L"4,4"},
         DimensionAngular3Point,
         r * std::cos(angle),
         r * std::sin(angle)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandSession t;
        for (const wchar_t* line : row.lines)
            t.type(line);
        EXPECT_EQ(t.view.commandId, 0) << testing::PrintToString(t.historyTail(300));
        mmDimension* d = nullptr;
        // Keeps the last match, so the newest dimension is the one checked.
        for (auto& e : t.drawing.model.entities)
            if (auto* found = dynamic_cast<mmDimension*>(e.get()))
                d = found;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, row.kind);
        expectAt(d->P4, row.p4x, row.p4y, "dimension line point");
        EXPECT_EQ(t.drawing.undo.depth(), 1);
    }
}

TEST_F(TextDimensionCommandsTest, AngularByThreePicksPlacedByTheCursor)
{
    s.type(L"DIMANGULAR");
    // Enter instead of an object leads to the three point form, whose steps are numbered from 11.
    s.type(L"");
    // The clicks place the vertex and the two endpoints.
    const struct {
        double x, y;
        const wchar_t* next;
    } picks[] = {
        {0, 0, L"Specify first angle endpoint: "},
        {10, 0, L"Specify second angle endpoint: "},
        {0, 10, L"Specify dimension line position: "},
    };
    for (const auto& pick : picks) {
        // Fetched again for each pick instead of being kept from one step to the next.
        mmDimension* d = placed();
        ASSERT_NE(d, nullptr);
        const mmPoint w(pick.x, pick.y, 0);
        // Steps 11, 12 and 13 stand for the vertex, the first and the second endpoint, stored in
        // P2, P0 and P1. The same points also go into vertices 1 to 3, hence the step minus 10.
        const int step = s.view.commandStep;
        (step == 11 ? d->P2 : step == 12 ? d->P0 : d->P1) = w;
        d->vertices[step - 10] = w;
        s.line.runLine(L" ", true);
        EXPECT_EQ(s.line.prompt, pick.next);
    }
    s.pointAt(4, 4);
    accept(4, 4);
    mmDimension* d = lastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, DimensionAngular3Point);
    const double r = std::hypot(4.0, 4.0);
    const double angle = 33.75 * 3.141592653589793 / 180.0;
    expectAt(d->P4, r * std::cos(angle), r * std::sin(angle), "arc point");
    // The text sits outside the arc by half its height plus the gap, at the middle of the right
    // angle. At 45 degrees sine and cosine are both sqrt(0.5), so x and y are equal.
    const double lifted = r + d->textHeight / 2.0 + d->textGap;
    expectAt(d->P6, lifted * std::sqrt(0.5), lifted * std::sqrt(0.5), "text over the middle of the arc");
    EXPECT_EQ(d->blockName, L"*D" + std::to_wstring(d->id));
    EXPECT_EQ(s.drawing.undo.depth(), 1);
    EXPECT_EQ(s.line.prompt, L"> ");
}

TEST_F(TextDimensionCommandsTest, AngularBetweenTwoLinesPlacedByTheCursor)
{
    // The two lines do not touch: one starts at (2,0), the other at (0,2), and only their
    // extensions meet at the origin. The angle must be measured about that point.
    mmLine& a = s.addLine(2, 0, 12, 0);
    mmLine& b = s.addLine(0, 2, 0, 12);
    s.type(L"DIMANGULAR");
    pickObject(a, 5, 0);
    EXPECT_EQ(s.line.prompt, L"Select second line: ");
    pickObject(b, 0, 5);
    EXPECT_EQ(s.line.prompt, L"Specify dimension line position: ");
    s.pointAt(6, 6);
    accept(6, 6);
    mmDimension* d = lastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, DimensionAngular);
    // The dimension takes the near end of each line, not the spots (5,0) and (0,5) where they were
    // picked.
    expectAt(d->P4, 2, 0, "first line");
    expectAt(d->P0, 0, 2, "second line");
    // The arc line at three eighths of the quarter arc of radius |(6, 6)|.
    const double r = std::hypot(6.0, 6.0);
    // With a radius of about 8.485 this puts the arc point at about (7.06, 4.71).
    const double angle = 33.75 * 3.141592653589793 / 180.0;
    expectAt(d->P3, r * std::cos(angle), r * std::sin(angle), "arc line");
    EXPECT_EQ(d->blockName, L"*D" + std::to_wstring(d->id));
    EXPECT_EQ(s.drawing.undo.depth(), 1);
}

} // namespace
