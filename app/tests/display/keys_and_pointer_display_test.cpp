// Keys, shortcuts and the pointer in the running program: a typed angle
// after Tab, one Esc from any focus, the pointer after typed commands,
// shortcuts during a command and Esc at the bare prompt.
#include "keyboard_typing.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "app_state.h"
#include "document.h"
#include "object.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Types keys and moves the pointer in the running program, then reads the view's command id,
// points and command line text to see what came of them. Tests open their drawing through
// startProgram and are skipped where drawing views cannot use GL. Keys go to the frame's focus
// widget, so a test sets the focus before it types. liveEntities leaves out null, erased and
// temporary entities, and its pointers are borrowed from the drawing, so ask again after a command
// instead of keeping them.
std::vector<const mmObject*> liveEntities(const ShownDrawing& shown)
{
    std::vector<const mmObject*> live;
    for (const auto& entity : shown.child->drawing.model.entities)
        if (entity && !entity->erased && entity.get() != appState().tempEntity)
            live.push_back(entity.get());
    return live;
}

// Looks the focus widget up on every call, so a key pressed after Tab goes where Tab moved the
// focus.
void press(CMainFrame* frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(frame->focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
}

// Writes the dynamic input setting before the drawing is opened, and returns false when the open
// fails, so callers assert on it. The zoomed area holds every point the tests use; the farthest is
// 140,50.
bool startProgram(AppFixture& run, ShownDrawing& shown, bool dynamicInput)
{
    settings::writeInt("dynInput", dynamicInput ? 1 : 0);
    if (!shown.open(run, "keys.dxf"))
        return false;
    shown.zoomTo(-10.0, -10.0, 150.0, 90.0);
    return true;
}

TEST(KeysOnScreen, AnAngleTypedAfterTabIsUsedWithoutAMouseMove)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(startProgram(run, shown, true));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    enterTyped(shown.frame, shown.widget, QStringLiteral("LINE"));
    enterTyped(shown.frame, shown.widget, QStringLiteral("0,0"));
    // The pointer at about 19 degrees from the first point.
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(60.0, 21.0)));
    // The distance box has to be up before the digits are typed, since they are meant for it.
    ASSERT_TRUE(waitFor([&] { return shown.view->distanceBox.shown; }));
    shown.widget->setFocus(Qt::OtherFocusReason);
    // 10 is the distance, Tab moves on to the angle, and 30 is typed there. The pointer stays
    // where it was until Return.
    typeCharacters(shown.frame, QStringLiteral("10"));
    press(shown.frame, Qt::Key_Tab);
    typeCharacters(shown.frame, QStringLiteral("30"));
    press(shown.frame, Qt::Key_Return);
    // 10 units at 30 degrees end at 8.6603,5. Had the pointer's 19 degrees been used, the point
    // would be near 9.44,3.30.
    EXPECT_NEAR(shown.view->lastPoint.x, 10.0 * std::cos(M_PI / 6.0), 1e-4);
    EXPECT_NEAR(shown.view->lastPoint.y, 5.0, 1e-4);
}

TEST(KeysOnScreen, OneEscEndsTheCommandFromAnyFocus)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(startProgram(run, shown, false));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    enum Where { View, CommandLine };
    // The same steps run with the focus in the view and then in the command line.
    for (Where where : {View, CommandLine}) {
        mouse.enter(QStringLiteral("LINE"));
        ASSERT_TRUE(mouse.click(mouse.pixelOf(10.0, 10.0)));
        ASSERT_TRUE(mouse.click(mouse.pixelOf(40.0, 20.0)));
        if (where == View)
            shown.widget->setFocus(Qt::OtherFocusReason);
        else
            shown.frame->commandDialog->inputLine()->setFocus(Qt::OtherFocusReason);
        press(shown.frame, Qt::Key_Escape);
        EXPECT_EQ(shown.view->commandId, 0) << (where == View ? "view" : "command line");
        // The next word is a command of its own.
        mouse.enter(QStringLiteral("CIRCLE"));
        EXPECT_EQ(shown.view->commandId, 4561);
        press(shown.frame, Qt::Key_Escape);
        // Fatal, because the next pass has to start with no command running.
        ASSERT_EQ(shown.view->commandId, 0);
    }
}

TEST(KeysOnScreen, ThePointerFollowsTheMouseAfterTypedCommands)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(startProgram(run, shown, true));
    // Object snap must be on, or a pointer held at a snap point could not show up here.
    ASSERT_TRUE(appState().osnapOn);
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    mouse.enter(QStringLiteral("CIRCLE"));
    mouse.enter(QStringLiteral("20,20"));
    mouse.enter(QStringLiteral("6"));
    ASSERT_EQ(liveEntities(shown).size(), 1u);
    const int circleId = liveEntities(shown)[0]->id;
    // The circle about 20,20 with radius 6 passes through 26,20, so the pointer rests on it before
    // the commands are typed.
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(26.0, 20.0)));
    // @40,0 is relative to 100,50, so the line ends at 140,50, and the empty entry ends LINE.
    for (const char* line : {"LINE", "100,50", "@40,0", ""})
        mouse.enter(QString::fromLatin1(line));
    mouse.enter(QStringLiteral("ERASE"));
    ASSERT_EQ(shown.view->commandId, 6111);

    // Every move shows where the pointer is.
    for (double x : {105.0, 110.0, 115.0, 120.0}) {
        ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(x, 50.0)));
        // A cursor left at 26,20 would be far outside this tolerance of 1.
        EXPECT_NEAR(shown.view->cursorPoint.x, x, 1.0);
        EXPECT_NEAR(shown.view->cursorPoint.y, 50.0, 1.0);
    }
    // 120,50 lies on the line, so the click selects it, and the empty entry then completes ERASE.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(120.0, 50.0)));
    mouse.enter(QString());
    ASSERT_EQ(shown.view->commandId, 0);
    const std::vector<const mmObject*> left = liveEntities(shown);
    ASSERT_EQ(left.size(), 1u);
    // The id tells that the line went and the circle stayed; the count alone would not.
    EXPECT_EQ(left[0]->id, circleId);
}

TEST(KeysOnScreen, ShortcutsNeverTypeTheirWordIntoACommand)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(startProgram(run, shown, true));
    CCustomEdit2& line = shown.frame->commandDialog->model();
    QGuiApplication::clipboard()->setText(QStringLiteral("Pasted"));

    // Ctrl+V at TEXT's text pastes the clipboard's text.
    enterTyped(shown.frame, shown.widget, QStringLiteral("TEXT"));
    ASSERT_EQ(shown.view->commandId, 5151);
    shown.widget->setFocus(Qt::OtherFocusReason);
    press(shown.frame, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line.typedText(), L"Pasted");
    press(shown.frame, Qt::Key_Escape);
    ASSERT_EQ(shown.view->commandId, 0);

    // Ctrl+C during LINE adds no line of its own.
    for (const char* typed : {"LINE", "40,40"})
        enterTyped(shown.frame, shown.widget, QString::fromLatin1(typed));
    ASSERT_EQ(shown.view->commandId, 4541);
    shown.widget->setFocus(Qt::OtherFocusReason);
    press(shown.frame, Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(shown.view->commandId, 4541);
    // A line whose two ends are equal would mean that the shortcut had placed a point on 40,40
    // again.
    for (const mmObject* entity : liveEntities(shown))
        EXPECT_FALSE(entity->vertices.count == 2 && entity->vertices[0].x == entity->vertices[1].x &&
                     entity->vertices[0].y == entity->vertices[1].y);
    // The first and last find agree when COPY stands in the history once, and also when it is
    // absent, as both are then npos. A second one makes them differ.
    EXPECT_EQ(line.history.find(L"COPY\r\n"), line.history.rfind(L"COPY\r\n"));
}

TEST(KeysOnScreen, EscAtThePromptDropsWhatWasTyped)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(startProgram(run, shown, false));
    CCustomEdit2& line = shown.frame->commandDialog->model();
    // First a word typed without Enter, then a finished one called back with Up.
    for (bool recalled : {false, true}) {
        shown.widget->setFocus(Qt::OtherFocusReason);
        if (recalled) {
            // REGEN is run first so that Up has it as the latest entry to recall.
            enterTyped(shown.frame, shown.widget, QStringLiteral("REGEN"));
            shown.frame->commandDialog->inputLine()->setFocus(Qt::OtherFocusReason);
            press(shown.frame, Qt::Key_Up);
            ASSERT_EQ(line.typedText(), L"REGEN");
        } else {
            typeCharacters(shown.frame, QStringLiteral("POINTSI"));
            ASSERT_EQ(line.typedText(), L"POINTSI");
        }
        press(shown.frame, Qt::Key_Escape);
        EXPECT_EQ(line.typedText(), L"");
        // Had Esc left POINTSI in the line, this would be entered as POINTSIMOVE and MOVE would
        // not start.
        enterTyped(shown.frame, shown.widget, QStringLiteral("MOVE"));
        EXPECT_EQ(shown.view->commandId, 7211) << (recalled ? "recalled" : "typed");
        press(shown.frame, Qt::Key_Escape);
        ASSERT_EQ(shown.view->commandId, 0);
    }
}

} // namespace
