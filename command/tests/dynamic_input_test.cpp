#include "app_state.h"
#include "command_session.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// Keys pressed where the keyboard is: Tab, Enter and Esc by their
// characters, any other character by its key.
void typeKeys(CommandSession& session, const std::wstring& typed)
{
    for (wchar_t ch : typed) {
        switch (ch) {
        case L'\t': session.key(keys::Tab); break;
        case L'\r': session.key(keys::Enter, L'\r'); break;
        case 27: session.key(keys::Esc); break;
        default: session.key(keyCodeOf(ch), ch); break;
        }
    }
}

int finishedLines(const CommandSession& session)
{
    int lines = 0;
    for (const EntityPtr& e : session.drawing.model.entities)
        lines += !e->erased && e->vertices.count == 2;
    return lines;
}

// The session's view set up as the program sets up a view (the boxes get
// their ids and sizes), with dynamic input on.
void startDynamicInput(CommandSession& session)
{
    session.view.initWorkspace();
    appState().dynInputOn = true;
}

// Typed values into the boxes of LINE, PLINE and 3DPOLY, the mouse moved
// through the view's own move handler.
class DynamicInputTest : public ::testing::Test {
protected:
    void SetUp() override { startDynamicInput(s); }

    void moveTo(double x, double y)
    {
        const PixelPoint p = s.pixelOf(x, y);
        s.view.onMouseMove(p.x, p.y);
    }
    // The boxes are placed from the pick point of the move before.
    void settleAt(double x, double y)
    {
        moveTo(x, y);
        moveTo(x, y);
    }
    void keys(const std::wstring& typed) { typeKeys(s, typed); }
    double pickLength() const
    {
        const mmPoint& p = s.view.pickPoint;
        const mmPoint& b = s.view.lastPoint;
        return std::hypot(p.x - b.x, p.y - b.y);
    }

    CommandSession s;
};

TEST_F(DynamicInputTest, ATypedDistanceGoesTowardsTheCursor)
{
    struct Row {
        const wchar_t* command;
        const wchar_t* first;
    };
    const Row rows[] = {{L"LINE", L"0,0"}, {L"PLINE", L"0,0"}, {L"3DPOLY", L"0,0,0"}};
    for (const Row& row : rows) {
        CommandSession session;
        startDynamicInput(session);
        session.type(row.command);
        session.type(row.first);
        session.pointAt(10, 10);
        typeKeys(session, L"10\r");
        SCOPED_TRACE(testing::Message() << std::string(row.command, row.command + std::wcslen(row.command)));
        EXPECT_NEAR(session.view.lastPoint.x, 7.0711, 1e-4);
        EXPECT_NEAR(session.view.lastPoint.y, 7.0711, 1e-4);
        EXPECT_TRUE(contains(session.line.history, L"7.0711,7.0711,0.0000")) << testing::PrintToString(session.line.history);
        EXPECT_NE(session.view.commandId, 0);
        // The figure holds the point as its second vertex.
        const mmObject* entity = appState().tempEntity;
        ASSERT_NE(entity, nullptr);
        const mmPoint& v = entity->vertices[entity->vertices.count - 1];
        EXPECT_NEAR(v.x, 7.0711, 1e-4);
        EXPECT_NEAR(v.y, 7.0711, 1e-4);
        if (const auto* polyline = dynamic_cast<const mmPolyline*>(entity)) {
            EXPECT_EQ(polyline->bulges.size(), static_cast<std::size_t>(polyline->vertices.count));
        }
        // The boxes start afresh, the view holds the keyboard.
        EXPECT_EQ(session.focus, SessionFocus::View);
        EXPECT_TRUE(session.view.distanceBoxActive);
        EXPECT_FALSE(session.view.distanceBox.edited);
    }
}

TEST_F(DynamicInputTest, TabLocksTheDistanceAndATypedAngleTakesTheCursorsSide)
{
    struct Row {
        double cursorY;
        const wchar_t* echo;
    };
    const Row rows[] = {{20.0, L"8.6603,5.0000,0.0000"}, {-20.0, L"8.6603,-5.0000,0.0000"}};
    for (const Row& row : rows) {
        CommandSession session;
        startDynamicInput(session);
        session.type(L"LINE");
        session.type(L"0,0");
        PixelPoint p = session.pixelOf(100, 100);
        session.view.onMouseMove(p.x, p.y);
        session.view.onMouseMove(p.x, p.y);
        const CDynEdit& distance = session.view.distanceBox;
        const int unlockedWidth = distance.rect.right - distance.rect.left;
        session.key(keyCodeOf(L'1'), L'1');
        session.key(keyCodeOf(L'0'), L'0');
        session.key(keys::Tab);
        EXPECT_TRUE(distance.locked);
        EXPECT_EQ(distance.rect.right - distance.rect.left, 50 + 16);
        EXPECT_GT(unlockedWidth, 0);
        EXPECT_FALSE(session.view.distanceBoxActive);
        EXPECT_EQ(session.focus, SessionFocus::View);

        // The rubber band keeps the typed length wherever the mouse goes.
        for (double y : {row.cursorY, 3.0 * row.cursorY}) {
            p = session.pixelOf(0, y);
            session.view.onMouseMove(p.x, p.y);
            const mmPoint& pick = session.view.pickPoint;
            EXPECT_NEAR(std::hypot(pick.x, pick.y), 10.0, 1e-9);
            EXPECT_NEAR(pick.x, 0.0, 1e-9);
        }
        EXPECT_EQ(distance.text, L"10");

        session.key(keyCodeOf(L'3'), L'3');
        EXPECT_EQ(session.focus, SessionFocus::AngleBox);
        session.key(keyCodeOf(L'0'), L'0');
        EXPECT_EQ(session.view.angleBox.text, L"30");
        session.key(keys::Enter, L'\r');
        EXPECT_TRUE(contains(session.line.history, row.echo)) << testing::PrintToString(session.line.history);
        EXPECT_FALSE(session.view.distanceBox.locked);
        EXPECT_EQ(session.view.commandId, 4541);
    }
}

TEST_F(DynamicInputTest, BothLockedTheSideIsTakenAtTheFirstMoveAfterTheLock)
{
    struct Row {
        double firstY, laterY;
        const wchar_t* echo;
    };
    const Row rows[] = {
        {-60.0, 60.0, L"8.6603,-5.0000,0.0000"},
        {60.0, -60.0, L"8.6603,5.0000,0.0000"},
    };
    for (const Row& row : rows) {
        CommandSession session;
        startDynamicInput(session);
        session.type(L"LINE");
        session.type(L"0,0");
        PixelPoint p = session.pixelOf(100, 100);
        session.view.onMouseMove(p.x, p.y);
        typeKeys(session, L"10\t30\t");
        ASSERT_TRUE(session.view.distanceBox.locked);
        ASSERT_TRUE(session.view.angleBox.locked);
        for (double y : {row.firstY, row.laterY}) {
            p = session.pixelOf(50, y);
            session.view.onMouseMove(p.x, p.y);
            EXPECT_NEAR(session.view.pickPoint.x, 8.6603, 1e-4);
            EXPECT_NEAR(session.view.pickPoint.y, row.firstY < 0 ? -5.0 : 5.0, 1e-4);
        }
        session.key(keys::Enter, L'\r');
        EXPECT_TRUE(contains(session.line.history, row.echo)) << testing::PrintToString(session.line.history);
    }
}

// Enter with a box whose text is no number gives no point: the command
// line says so, the prompt stays and the box keeps the text for retyping.
TEST_F(DynamicInputTest, EnterWithABoxThatIsNoNumberGivesNoPoint)
{
    struct Row {
        const wchar_t* keys;
        bool distanceRefused; // else the angle box
        const wchar_t* text;
    };
    const Row rows[] = {
        {L"7.5.1", true, L"7.5.1"},
        {L"5-", true, L"5-"},
        {L"-", true, L"-"},
        {L"\t3-", false, L"3-"},  // a typed angle with the shown length
        {L"-\t30", true, L"-"},   // a locked distance that never was one
        {L"10\t.", false, L"."},  // the angle after a locked distance
    };
    for (const Row& row : rows) {
        CommandSession session;
        startDynamicInput(session);
        session.type(L"LINE");
        session.type(L"0,0");
        const PixelPoint p = session.pixelOf(60, 80);
        session.view.onMouseMove(p.x, p.y);
        session.view.onMouseMove(p.x, p.y);
        typeKeys(session, std::wstring(row.keys) + L"\r");
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.keys)));
        const std::wstring message = L"Error: \"" + std::wstring(row.text) + L"\" is not a number.";
        EXPECT_TRUE(contains(session.line.history, L"Specify next point: " + std::wstring(row.text) + L"\r\n" + message))
            << testing::PrintToString(session.line.history);
        EXPECT_EQ(session.line.line, L"Specify next point: ");
        EXPECT_EQ(session.view.commandId, 4541);
        EXPECT_EQ(session.view.lastPoint.x, 0.0);
        EXPECT_EQ(session.view.lastPoint.y, 0.0);
        ASSERT_NE(appState().tempEntity, nullptr);
        EXPECT_EQ(appState().tempEntity->vertices.count, 1);
        const CDynEdit& box = row.distanceRefused ? session.view.distanceBox : session.view.angleBox;
        EXPECT_EQ(box.text, row.text);
        EXPECT_TRUE(box.textSelected);
        EXPECT_EQ(session.view.distanceBoxActive, row.distanceRefused);
        EXPECT_EQ(session.focus, row.distanceRefused ? SessionFocus::DistanceBox : SessionFocus::AngleBox);

        // A mouse move leaves the text as it is; a number typed over it goes.
        session.view.onMouseMove(p.x, p.y);
        EXPECT_EQ(box.text, row.text);
        typeKeys(session, L"50");
        EXPECT_EQ(box.text, L"50");
        EXPECT_EQ(finishedLines(session), 0);
        typeKeys(session, L"\r");
        EXPECT_EQ(finishedLines(session), 1);
        EXPECT_NE(session.view.lastPoint.x, 0.0);
    }
}

// While a locked value is being retyped, a text that is no number yet
// leaves the cursor where the mouse puts it instead of pulling it to the
// last point.
TEST_F(DynamicInputTest, ALockedTextThatIsNoNumberYetLeavesTheCursorAlone)
{
    struct Row {
        const wchar_t* keys; // typed after the lock, the locked box active again
        bool angle;
        double x, y;         // where the pick point goes for a mouse at (30, 40)
    };
    const Row rows[] = {
        {L"-", false, 30, 40},  {L".", false, 30, 40}, {L"1.", false, 0.6, 0.8},
        {L"-", true, 30, 40},   {L"0.", true, 50, 0},
    };
    for (const Row& row : rows) {
        CommandSession session;
        startDynamicInput(session);
        session.type(L"LINE");
        session.type(L"0,0");
        PixelPoint p = session.pixelOf(100, 100);
        session.view.onMouseMove(p.x, p.y);
        // Lock 20 (or 45 degrees), then Tab back to the locked box.
        typeKeys(session, row.angle ? L"\t45\t\t" : L"20\t\t");
        const CDynEdit& box = row.angle ? session.view.angleBox : session.view.distanceBox;
        ASSERT_TRUE(box.locked);
        ASSERT_EQ(session.view.distanceBoxActive, !row.angle);
        typeKeys(session, row.keys);
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.keys)) + (row.angle ? " angle" : " distance"));
        ASSERT_EQ(box.text, row.keys);
        p = session.pixelOf(30, 40);
        session.view.onMouseMove(p.x, p.y);
        // Within the mouse's pixel, a unit here.
        EXPECT_NEAR(session.view.pickPoint.x, row.x, 1.0);
        EXPECT_NEAR(session.view.pickPoint.y, row.y, 1.0);
    }
}

TEST_F(DynamicInputTest, ACommaHandsTheTypedValuesToTheInputLine)
{
    s.type(L"LINE");
    s.type(L"0,0");
    moveTo(100, 30);
    keys(L"10,");
    EXPECT_EQ(s.focus, SessionFocus::InputLine);
    EXPECT_EQ(s.line.line, L"Specify next point: 10,");
    EXPECT_TRUE(s.view.distanceBoxActive);
    EXPECT_FALSE(s.view.distanceBox.edited);
    s.type(L"5");
    EXPECT_EQ(s.view.lastPoint.x, 10.0);
    EXPECT_EQ(s.view.lastPoint.y, 5.0);

    // With a typed angle both values go, each followed by a comma.
    moveTo(100, 30);
    keys(L"7\t45,");
    EXPECT_EQ(s.line.line, L"Specify next point: 7,45,");
}

TEST_F(DynamicInputTest, EscUnlocksAnEditedLockElseEndsTheFigure)
{
    struct Row {
        const wchar_t* keys;
        bool running;
        bool distanceLocked;
    };
    const Row rows[] = {
        {L"\x1b", false, false},          // nothing typed
        {L"10\x1b", false, false},        // typed, not locked
        {L"10\t\t\x1b", false, false},    // locked, nothing edited
        {L"10\t\t2\x1b", true, false},    // locked and edited again: unlocked
        {L"10\t30\t\x1b", false, false},  // both locked, nothing edited
        {L"10\t30\x1b", false, false},    // the edited angle is not locked: ends
    };
    for (const Row& row : rows) {
        CommandSession session;
        startDynamicInput(session);
        session.type(L"LINE");
        session.type(L"0,0");
        session.type(L"50,0");
        const PixelPoint p = session.pixelOf(100, 100);
        session.view.onMouseMove(p.x, p.y);
        typeKeys(session, row.keys);
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.keys)));
        EXPECT_EQ(session.view.commandId != 0, row.running);
        if (row.running) {
            EXPECT_EQ(session.view.distanceBox.locked, row.distanceLocked);
        }
        // The segment drawn before stays.
        EXPECT_GE(finishedLines(session), 1);
    }
}

TEST_F(DynamicInputTest, KeysGoToTheInputLineWithoutDynamicInputOrForLetters)
{
    s.type(L"LINE");
    s.type(L"0,0");
    appState().dynInputOn = false;
    moveTo(100, 30);
    keys(L"5");
    EXPECT_EQ(s.focus, SessionFocus::InputLine);
    EXPECT_EQ(s.line.line, L"Specify next point: 5");

    CommandSession other;
    startDynamicInput(other);
    other.type(L"LINE");
    other.type(L"0,0");
    other.type(L"10,0");
    const PixelPoint p = other.pixelOf(100, 30);
    other.view.viewHasFocus = false;
    other.view.onMouseMove(p.x, p.y);
    other.key(keyCodeOf(L'c'), L'c');
    EXPECT_EQ(other.focus, SessionFocus::InputLine);
    EXPECT_EQ(other.line.line, L"Specify next point: c");
}

TEST_F(DynamicInputTest, TheBoxesFollowTheRubberBand)
{
    s.type(L"LINE");
    s.type(L"0,0");
    settleAt(40, 0);
    EXPECT_FALSE(s.view.distanceBox.shown);
    EXPECT_FALSE(s.view.angleBox.shown);
    settleAt(60, 0);
    EXPECT_TRUE(s.view.distanceBox.shown);
    EXPECT_NEAR(s.view.distanceBox.number().value, 60.0, 0.5); // one pixel a unit
    EXPECT_FALSE(s.view.angleBox.shown); // along the horizontal: no arc
    settleAt(-100, 100);
    EXPECT_TRUE(s.view.angleBox.shown);
    EXPECT_EQ(s.view.angleBox.text, L"135\u00B0");
    EXPECT_NEAR(s.view.distanceBox.number().value, 141.42, 0.5);
    EXPECT_EQ(s.view.distanceBox.rect.right - s.view.distanceBox.rect.left, 60);
    // Ending the command hides them.
    s.key(keys::Esc);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_FALSE(s.view.distanceBox.shown);
}

TEST_F(DynamicInputTest, AHotGripShowsTheLengthsOfItsSegments)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(100, 0, 0));
    mmLine& l = s.add(line);
    auto polyline = makePooledEntity<mmPolyline>();
    for (const mmPoint& v : {mmPoint(0, 100, 0), mmPoint(120, 100, 0), mmPoint(120, 300, 0)}) {
        polyline->addPoint(v);
        polyline->bulges.push_back(0.0);
    }
    mmPolyline& pl = s.add(polyline);
    // Selected the way the user does: a click on each.
    for (const mmPoint& p : {mmPoint(25, 0, 0), mmPoint(60, 100, 0)}) {
        s.pointAt(p.x, p.y);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
    }
    ASSERT_TRUE(l.selected);
    ASSERT_TRUE(pl.selected);

    struct Row {
        mmObject* entity;
        int grip;
        double x, y; // where the grip lies
        bool distanceShown, secondShown;
        const wchar_t* distance;
        const wchar_t* second;
    };
    const Row rows[] = {
        {&l, 2, 100, 0, true, false, L"100.000", L""},
        {&l, 0, 0, 0, true, false, L"100.000", L""},
        {&l, 1, 50, 0, false, false, L"", L""},
        {&pl, 2, 120, 100, true, true, L"120.000", L"200.000"},
    };
    for (const Row& row : rows) {
        s.view.distanceBox.shown = false;
        s.view.angleBox.shown = false;
        s.view.distanceBox.text.clear();
        s.view.angleBox.text.clear();
        moveTo(row.x, row.y);
        SCOPED_TRACE(testing::Message() << "grip " << row.grip);
        ASSERT_TRUE(appState().gripHot);
        ASSERT_EQ(appState().tempEntity, row.entity);
        ASSERT_EQ(appState().tempPointIndex, row.grip);
        EXPECT_EQ(s.view.distanceBox.shown, row.distanceShown);
        EXPECT_EQ(s.view.angleBox.shown, row.secondShown);
        EXPECT_EQ(s.view.distanceBox.text, row.distance);
        EXPECT_EQ(s.view.angleBox.text, row.second);
        if (row.distanceShown) {
            EXPECT_FALSE(s.view.distanceBox.framed);
        }
    }
    // Leaving the grip hides them.
    moveTo(300, 300);
    ASSERT_FALSE(appState().gripHot);
    EXPECT_FALSE(s.view.distanceBox.shown);
    EXPECT_FALSE(s.view.angleBox.shown);
}

} // namespace
