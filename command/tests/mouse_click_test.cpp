// Clicks in the view through the whole path: a mouse move to the pixel of a
// drawing point, the press and release, then the command line's answer.
#include "app_state.h"
#include "circle.h"
#include "dimension.h"
#include "command_session.h"
#include "ellipse.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// A click position in drawing units, not in pixels; pointAt turns it into a mouse move.
struct ClickAt {
    double x;
    double y;
};

// The button calls carry no position, so the move has to come first: press and release act where
// the pointer was last put.
void click(CommandSession& s, double x, double y)
{
    s.pointAt(x, y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
}

bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// Gives back the line as the drawing holds it, so a test can read its selected flag and vertices
// after later clicks.
mmLine& addLine(CommandSession& s, double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x0, y0, 0));
    line->addPoint(mmPoint(x1, y1, 0));
    return s.add(line);
}

// Searches from the newest entity back and skips erased ones, which stay in the list with a flag.
// With mmObject as Entity it finds the newest live entity of whatever kind; with no match it gives
// null, which the checks assert against before they use the pointer.
template <class Entity>
Entity* lastOf(CommandSession& s)
{
    for (auto it = s.drawing.model.entities.rbegin(); it != s.drawing.model.entities.rend(); ++it) {
        if (auto* entity = dynamic_cast<Entity*>(it->get()); entity && !entity->erased)
            return entity;
    }
    return nullptr;
}

// One click in a command step: what the view hands the command line (the
// history's last line ends with it) and what the drawing holds afterwards.
struct ClickRow {
    const char* name;
    // May be null when the row starts from an empty drawing; it runs before anything is typed.
    std::function<void(CommandSession&)> setup;
    std::vector<std::wstring> typed;
    std::vector<ClickAt> clicks;
    // Compared with the end of the history's last line, so the prompt in front of the answer does
    // not matter.
    std::wstring submitted;
    std::function<void(CommandSession&)> check;
};

class PointClickTable : public ::testing::TestWithParam<ClickRow> {};

TEST_P(PointClickTable, ClickAppliesAndSubmits)
{
    const ClickRow& row = GetParam();
    CommandSession s;
    if (row.setup)
        row.setup(s);
    for (const std::wstring& text : row.typed)
        s.type(text);
    for (const ClickAt& at : row.clicks)
        click(s, at.x, at.y);
    const std::wstring& history = s.line.history;
    const std::size_t lineStart = history.rfind(L"\r\n");
    // Skips both characters of the line break; a history without a break is taken whole.
    const std::wstring lastLine = lineStart == std::wstring::npos ? history : history.substr(lineStart + 2);
    // The size test has to come first: with a last line shorter than the expected text the
    // unsigned subtraction would wrap round to a huge position and compare would throw.
    EXPECT_TRUE(lastLine.size() >= row.submitted.size() &&
                lastLine.compare(lastLine.size() - row.submitted.size(), row.submitted.size(), row.submitted) == 0)
        << testing::PrintToString(lastLine);
    if (row.check)
        row.check(s);
}

const ClickRow clickRows[] = {
    {"LineTwoClicks", nullptr, {L"LINE"}, {{3, 4}, {10, 4}}, L"10.0000,4.0000,0.0000",
     [](CommandSession& s) {
         mmLine* first = dynamic_cast<mmLine*>(s.drawing.model.entities.front().get());
         ASSERT_TRUE(first);
         ASSERT_EQ(first->vertices.count, 2);
         EXPECT_DOUBLE_EQ(first->vertices[0].x, 3.0);
         // The x values 3 and 10 are the two clicks themselves, so neither snapping nor pixel
         // rounding may shift them.
         EXPECT_DOUBLE_EQ(first->vertices[1].x, 10.0);
         EXPECT_EQ(s.view.commandStep, 2);
         // The segment waits in the running command's step.
         EXPECT_TRUE(s.drawing.undo.canUndo());
     }},
    {"PointClick", nullptr, {L"POINT"}, {{-7, 2}}, L"-7.0000,2.0000,0.0000",
     [](CommandSession& s) {
         auto* point = lastOf<mmObject>(s);
         ASSERT_TRUE(point);
         EXPECT_DOUBLE_EQ(point->vertices[0].x, -7.0);
         EXPECT_EQ(s.view.commandId, 0);
     }},
    {"CircleRadiusIsAValueOnly", nullptr, {L"CIRCLE", L"0,0"}, {{12.5, 0}}, L"12.5000",
     [](CommandSession& s) {
         auto* circle = lastOf<mmCircle>(s);
         ASSERT_TRUE(circle);
         // The centre is typed as 0,0 and the click lies at (12.5, 0), so the distance 12.5 is
         // submitted in place of a point.
         EXPECT_DOUBLE_EQ(circle->radius, 12.5);
         EXPECT_EQ(s.view.commandId, 0);
     }},
    {"CircleCentreAndRadiusByClicks", nullptr, {L"CIRCLE"}, {{1, 1}, {4, 5}}, L"5.0000",
     [](CommandSession& s) {
         auto* circle = lastOf<mmCircle>(s);
         ASSERT_TRUE(circle);
         EXPECT_DOUBLE_EQ(circle->vertices[0].x, 1.0);
         // From the centre (1, 1) to the click (4, 5) is 3 across and 4 up, which makes a radius
         // of 5.
         EXPECT_DOUBLE_EQ(circle->radius, 5.0);
     }},
    {"EllipseAxisEndsByClicks", nullptr, {L"ELLIPSE"}, {{0, 0}, {10, 0}, {5, 3}}, L"3.0000",
     [](CommandSession& s) {
         auto* ellipse = lastOf<mmEllipse>(s);
         ASSERT_TRUE(ellipse);
         // The first two clicks are the ends of one axis, (0, 0) and (10, 0), so the centre is
         // their middle (5, 0) and the major radius half their distance. The third click, (5, 3),
         // lies 3 from that centre and gives the minor radius.
         EXPECT_DOUBLE_EQ(ellipse->vertices[0].x, 5.0);
         EXPECT_DOUBLE_EQ(ellipse->majorRadius, 5.0);
         EXPECT_DOUBLE_EQ(ellipse->minorRadius, 3.0);
     }},
    {"RectangleCornersByClicks", nullptr, {L"RECTANG"}, {{0, 0}, {4, 3}}, L"4.0000,3.0000,0.0000",
     [](CommandSession& s) {
         auto* rectangle = lastOf<mmPolyline>(s);
         ASSERT_TRUE(rectangle);
         // Five vertices for four corners; index 2 is the corner diagonally opposite the first
         // click, so it must equal the second click (4, 3).
         ASSERT_EQ(rectangle->vertices.count, 5);
         EXPECT_DOUBLE_EQ(rectangle->vertices[2].x, 4.0);
         EXPECT_DOUBLE_EQ(rectangle->vertices[2].y, 3.0);
     }},
    {"ThreeDPolylineKeepsAStraightSegment", nullptr, {L"3DPOLY"}, {{0, 0}, {2, 0}}, L"2.0000,0.0000,0.0000",
     [](CommandSession& s) {
         auto* polyline = lastOf<mmPolyline>(s);
         ASSERT_TRUE(polyline);
         ASSERT_EQ(polyline->vertices.count, 2);
         ASSERT_EQ(polyline->bulges.size(), 2u);
         // A bulge of 0 means a straight segment; another value would make it an arc.
         EXPECT_EQ(polyline->bulges[1], 0.0);
     }},
    {"DimensionFirstOriginIsAcceptedOnly", nullptr, {L"DIMLINEAR"}, {{3, 3}}, L"for dimension:  ",
     [](CommandSession& s) {
         auto dimension = dynamic_pointer_cast<mmDimension>(s.view.commandEntity);
         ASSERT_TRUE(dimension);
         ASSERT_GE(dimension->vertices.count, 1);
         EXPECT_DOUBLE_EQ(dimension->vertices[0].x, 3.0);
         EXPECT_DOUBLE_EQ(dimension->vertices[0].y, 3.0);
         // The entity the command is building and the one the view edits must be the same object,
         // or later steps would change a different dimension from the one shown.
         EXPECT_EQ(s.view.dimensionEdit, dimension);
     }},
    {"AreaSplitDirectionPointIsReadFromTheView",
     [](CommandSession& s) {
         auto square = makePooledEntity<mmPolyline>();
         for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(20, 0, 0), mmPoint(20, 20, 0), mmPoint(0, 20, 0)})
             square->addPoint(p);
         // Four points and the flag make the closed area; the click at (20, 10) lands on its right
         // edge and picks it.
         square->closed = true;
         s.add(square);
     },
     {L"AREASPLIT", L"2", L""}, {{20, 10}, {5, 6}}, L"Specify split direction angle: ",
     [](CommandSession& s) {
         EXPECT_EQ(s.view.commandStep, 5);
         // The second click, (5, 6), reaches the command as a point although the history still
         // ends with the bare prompt.
         EXPECT_DOUBLE_EQ(s.view.commandParams.pointA.x, 5.0);
         EXPECT_DOUBLE_EQ(s.view.commandParams.pointA.y, 6.0);
     }},
};

// The row's name becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MouseClicks, PointClickTable, ::testing::ValuesIn(clickRows),
                         [](const testing::TestParamInfo<ClickRow>& info) { return std::string(info.param.name); });

TEST(MouseClicks, RotateByAClickLeftOfTheBaseIsHalfATurn)
{
    CommandSession s;
    mmLine& line = addLine(s, 0, 0, 10, 0);
    click(s, 5, 0); // selects the line
    ASSERT_EQ(s.drawing.model.selection.count(), 1);
    s.type(L"ROTATE");
    s.type(L"0,0");
    click(s, -5, 0);
    EXPECT_TRUE(contains(s.historyTail(40), L"180.0000")) << testing::PrintToString(s.historyTail(40));
    // The direction from the base (0, 0) to the click (-5, 0) is 180 degrees, which carries the
    // end (10, 0) to (-10, 0). The tolerance is there because the sine of a half turn is not
    // exactly zero in floating point.
    EXPECT_NEAR(line.vertices[1].x, -10.0, 1e-9);
    EXPECT_NEAR(line.vertices[1].y, 0.0, 1e-9);
}

TEST(MouseClicks, CoordinateOffsetIsAddedToWhatAClickSubmits)
{
    CommandSession s;
    // With an offset of 20000 in x, the submission for this click must read 20005: 5 would mean
    // the offset was lost, 40005 that it was counted twice.
    s.view.coordOffset = {20000.0, 0.0};
    s.type(L"LINE");
    click(s, 20005, 5);
    EXPECT_TRUE(contains(s.historyTail(40), L"20005.0000,5.0000,0.0000")) << testing::PrintToString(s.historyTail(40));
    // The empty answer ends LINE, so that ZOOM is read as a command; its window corner then has to
    // carry the offset too.
    s.type(L"");

    s.type(L"ZOOM");
    s.type(L"W");
    click(s, 20005, 5);
    EXPECT_TRUE(contains(s.historyTail(40), L"20005.0000,5.0000,0.0000")) << testing::PrintToString(s.historyTail(40));
}

TEST(MouseClicks, PickSelectsTheEntityDrawnLast)
{
    CommandSession s;
    mmLine& below = addLine(s, 0, 0, 10, 0);
    // Both lines cover the same points, so distance cannot decide and the order of drawing must.
    mmLine& above = addLine(s, 0, 0, 10, 0);
    click(s, 5, 0);
    EXPECT_TRUE(above.selected);
    EXPECT_FALSE(below.selected);
    EXPECT_EQ(s.drawing.model.selection.count(), 1);
    EXPECT_EQ(s.view.inputType, 3);
    EXPECT_FALSE(s.view.selectionWindowOpen);
}

TEST(MouseClicks, PickFindsALineCloseToTheCursorAtAnyZoom)
{
    struct Row {
        double zoom;
        double offsetPixels;
        bool hit;
    };
    // The pick reach is fixed in pixels and lies between 3 and 8. Divided by the zoom, 3 pixels
    // are 0.3 units at zoom 10 but 30 units at zoom 0.1, where the 10 unit line is a single pixel
    // long and must still be found.
    const Row rows[] = {{1.0, 3.0, true}, {1.0, 8.0, false}, {10.0, 3.0, true}, {10.0, 8.0, false}, {0.1, 3.0, true}};
    for (const Row& row : rows) {
        CommandSession s;
        s.view.modelViewports.viewportZoom[0] = static_cast<float>(row.zoom);
        s.refreshTransforms();
        mmLine& line = addLine(s, 0, 0, 10, 0);
        click(s, 5, row.offsetPixels / row.zoom);
        EXPECT_EQ(line.selected, row.hit) << "zoom " << row.zoom << ", " << row.offsetPixels << " px";
        // A click that hits nothing opens a selection window instead, so the two flags are
        // opposites.
        EXPECT_EQ(s.view.selectionWindowOpen, !row.hit) << "zoom " << row.zoom << ", " << row.offsetPixels << " px";
    }
}

TEST(MouseClicks, ShiftClickDeselects)
{
    CommandSession s;
    // At this zoom the click at 2.5 lies 25 pixels from both the start and the middle of the line.
    s.view.modelViewports.viewportZoom[0] = 10.0f;
    s.refreshTransforms();
    mmLine& line = addLine(s, 0, 0, 10, 0);
    click(s, 2.5, 0);
    ASSERT_TRUE(line.selected);
    s.view.OnKeyDown(keys::Shift, 0, false);
    click(s, 2.5, 0); // away from the grips: a pick, no grab
    s.view.OnKeyUp(keys::Shift);
    EXPECT_FALSE(line.selected);
    EXPECT_EQ(s.drawing.model.selection.count(), 0);
}

// The second corner decides the mode. To the right of the first it makes a window, which takes
// what lies wholly inside; to the left it makes a crossing, which also takes what it merely
// touches. Between x = -5 and 5 lies half of the line, so that box selects it in the crossing row
// and not in the window row.
TEST(MouseClicks, SelectionWindowByDirection)
{
    struct Row {
        const char* name;
        ClickAt first;
        ClickAt second;
        bool selected;
    };
    // The line runs from (0, 0) to (10, 0); the windows cover its left half
    // or all of it.
    const Row rows[] = {
        {"window over all of it", {-5, -5}, {15, 5}, true},
        {"window over half of it", {-5, -5}, {5, 5}, false},
        {"crossing over half of it", {5, 5}, {-5, -5}, true},
    };
    for (const Row& row : rows) {
        CommandSession s;
        mmLine& line = addLine(s, 0, 0, 10, 0);
        click(s, row.first.x, row.first.y);
        EXPECT_TRUE(s.view.selectionWindowOpen) << row.name;
        click(s, row.second.x, row.second.y);
        EXPECT_FALSE(s.view.selectionWindowOpen) << row.name;
        EXPECT_EQ(line.selected, row.selected) << row.name;
    }
}

TEST(MouseClicks, AClickWhileAWindowIsOpenNeverPicks)
{
    CommandSession s;
    mmLine& line = addLine(s, 0, 0, 10, 0);
    click(s, -20, 20);
    ASSERT_TRUE(s.view.selectionWindowOpen);
    // The second corner lies on the line; the window does not hold all of it.
    click(s, 5, 0);
    EXPECT_FALSE(line.selected);
    EXPECT_FALSE(s.view.selectionWindowOpen);
}

TEST(MouseClicks, ATypedCommandEndsTheWindowAClickStarted)
{
    for (const wchar_t* command : {L"CIRCLE", L"ZOOM", L"LINE"}) {
        CommandSession s;
        mmLine& line = addLine(s, 0, 0, 10, 0);
        click(s, -20, 20);
        ASSERT_TRUE(s.view.selectionWindowOpen);
        s.type(command);
        EXPECT_FALSE(s.view.selectionWindowOpen) << testing::PrintToString(command);
        // The next click is the command's, not the window's second corner.
        s.key(keys::Esc);
        // From (-20, 20) to (30, -20) a box would enclose the whole line, so a window left open
        // would show up here as a selected line.
        click(s, 30, -20);
        EXPECT_FALSE(line.selected) << testing::PrintToString(command);
    }
}

TEST(MouseClicks, SinglePickStepSubmitsTheObjectThenItsPoint)
{
    CommandSession s;
    auto polyline = makePooledEntity<mmPolyline>();
    polyline->addPoint(mmPoint(0, 0, 0));
    polyline->addPoint(mmPoint(10, 0, 0));
    mmPolyline& picked = s.add(polyline);
    s.type(L"BREAK");
    ASSERT_EQ(s.view.inputMode, 2);
    // BREAK must be waiting for a single object here, or the click would be handled as an ordinary
    // selection or a point.
    ASSERT_TRUE(s.view.singlePick);
    click(s, 6, 0);
    EXPECT_EQ(s.view.inputType, 4);
    // The place of the pick, (6, 0), is kept next to the picked object; the click at (4, 0) then
    // becomes the command's own point.
    EXPECT_DOUBLE_EQ(s.view.inputPoint.x, 6.0);
    ASSERT_EQ(s.view.commandStep, 2) << "the empty submission took the picked polyline";
    click(s, 4, 0);
    EXPECT_DOUBLE_EQ(s.view.commandParams.pointA.x, 4.0);
    // The reference stays readable because an erased entity is flagged and not removed from the
    // drawing.
    EXPECT_TRUE(picked.erased) << "the two halves replace it";
}

TEST(MouseClicks, PointClickRestartsTheMoveTimer)
{
    CommandSession s;
    s.type(L"LINE");
    click(s, 1, 1);
    EXPECT_TRUE(s.clock.running(CMyView::MouseMoveTimer));
    // One interval passes with no further mouse move, after which the timer must have stopped by
    // itself.
    s.tick(CMyView::MouseMoveIntervalMs);
    EXPECT_FALSE(s.clock.running(CMyView::MouseMoveTimer));
}

} // namespace

// Enter and Esc end a figure drawn by clicks as it stands: the rubber band's
// end under the cursor is no point of it.
TEST(MouseClick, EnterOrEscapeEndsTheFigureWithoutTheRubberBand)
{
    struct Row {
        const wchar_t* command;
        int key;
        int lines;
        int polylineVertices; // -1: no polyline expected
    };
    const Row rows[] = {
        {L"LINE", keys::Esc, 1, -1},
        {L"LINE", keys::Enter, 1, -1},
        {L"PLINE", keys::Esc, 0, 2},
        {L"PLINE", keys::Enter, 0, 2},
        {L"3DPOLY", keys::Esc, 0, 2},
    };
    for (const Row& row : rows) {
        // Copies the wide name character by character, which is enough for these plain ASCII
        // command names.
        SCOPED_TRACE(testing::Message() << std::string(row.command, row.command + wcslen(row.command)) << " key "
                                        << row.key);
        CommandSession s;
        s.type(row.command);
        click(s, 0, 0);
        click(s, 10, 0);
        // Moves without a click, so the rubber band reaches (20, 20). If that end were kept, LINE
        // would leave two lines and the polylines three vertices.
        s.pointAt(20, 20);
        // Enter comes with its carriage return character, Esc with none.
        s.key(row.key, row.key == keys::Enter ? L'\r' : 0);
        EXPECT_EQ(s.view.commandId, 0);
        int lines = 0;
        // Starts at -1 so that a missing polyline differs from one with no vertices.
        int vertices = -1;
        for (const auto& e : s.drawing.model.entities) {
            if (e->erased)
                continue;
            if (dynamic_cast<mmLine*>(e.get()))
                ++lines;
            if (auto* p = dynamic_cast<mmPolyline*>(e.get()))
                vertices = p->vertices.count;
        }
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(vertices, row.polylineVertices);
    }
}
