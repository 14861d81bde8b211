// The whole program with the Lisp module, driven from inside by real keys in
// its Command Window and real pointer moves and clicks on its view. The
// display test lays this program out like an installed one (the module in
// ExtensionModules, a menu file in support) and runs one test of it per
// process, so the menu file is read at start and the exit can be watched.
#include "keyboard_typing.h"
#include "killed_program.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"

#include "app_state.h"
#include "child_frame.h"
#include "circle.h"
#include "document.h"
#include "object.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"
#include "text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class LispInTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        settings::writeInt("dynInput", 0);
        ASSERT_TRUE(shown.open(run, "lisp.dxf"));
        renderState().gridDisplay = false;
        commandWindow = shown.frame->commandDialog;
        ASSERT_NE(commandWindow, nullptr);
        ASSERT_TRUE(commandWindow->inputLine()->isVisible());
    }

    // Types the text into the Command Window's input line and presses Enter.
    void typeInCommandWindow(const QString& text)
    {
        QLineEdit* input = commandWindow->inputLine();
        shown.frame->activateWindow();
        input->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return shown.frame->focusWidget() == input; }));
        typeKeys(shown.frame, text);
        pressKey(shown.frame, Qt::Key_Return);
    }

    // True once the typed expression's evaluation has ended.
    bool evaluated()
    {
        return waitFor([&] { return shown.view->extensionCommandId == 0; });
    }

    // The Command Window's history as it shows it.
    std::string shownHistory() const { return commandWindow->historyText().toStdString(); }
    bool shows(const std::string& text) const { return shownHistory().find(text) != std::string::npos; }

    QImage regenerated()
    {
        shown.view->requestRegen();
        waitFor([&] { return !shown.view->sceneDirty; });
        return shown.widget->grabFramebuffer();
    }

    int liveCircles() const
    {
        int n = 0;
        for (const auto& entity : shown.child->drawing.model.entities)
            n += !entity->erased && entity->typeCode == EntityTypeCircle ? 1 : 0;
        return n;
    }

    MouseOnScreen mouse() { return MouseOnScreen(shown.frame, shown.widget, shown.view); }

    // Saves the drawing with Ctrl+S pressed over the view.
    bool savedWithCtrlS()
    {
        return waitFor(
            [&] {
                shown.frame->activateWindow();
                if (QTest::qWaitForWindowActive(shown.frame, 1000)) {
                    shown.widget->setFocus(Qt::OtherFocusReason);
                    if (QWidget* target = shown.frame->focusWidget())
                        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
                    QTest::qWait(100);
                }
                return !shown.child->document()->isModified();
            },
            30000);
    }

    // Closes the main window as its close button does, with the event loop
    // running as in the program; the exit then goes on as main's does. The
    // process must then end by itself with exit code 0.
    void closeAsTheUserDoes()
    {
        CMainFrame* frame = shown.frame;
        bool closed = false;
        QTimer::singleShot(0, frame, [&] { closed = frame->close(); });
        QTimer::singleShot(30000, run.app.get(), [] { QCoreApplication::exit(3); });
        EXPECT_EQ(run.app->exec(), 0);
        EXPECT_TRUE(closed);
        run.app->ExitInstance();
    }

    AppFixture run;
    ShownDrawing shown;
    CommandWindowShell* commandWindow = nullptr;
};

TEST_F(LispInTheProgram, MenuFileLispIsDefinedAtStartAndTypedExpressionsShowTheirValue)
{
    // Start-up sent MNULOAD, which the module served from support/tarv.mnu.
    EXPECT_TRUE(shows("> MNULOAD")) << shownHistory();
    EXPECT_FALSE(shows("Wrong command \"MNULOAD\"")) << shownHistory();

    typeInCommandWindow(QStringLiteral("(menu-answer 6)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (menu-answer 6)\n42")) << shownHistory();

    typeInCommandWindow(QStringLiteral("(+ 1 2)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (+ 1 2)\n3")) << shownHistory();
    EXPECT_EQ(commandWindow->model().line, L"> ");
}

TEST_F(LispInTheProgram, CommandDrawsALineThatTheViewShowsAndTheFileKeeps)
{
    shown.zoomTo(-2.0, -6.0, 12.0, 6.0);
    MouseOnScreen pointer = mouse();
    ASSERT_TRUE(pointer.moveTo(pointer.pixelOf(5.0, 4.0)));
    const QImage before = regenerated();

    typeInCommandWindow(QStringLiteral("(command \"LINE\" \"0,0\" \"10,0\" \"\")"));
    ASSERT_TRUE(evaluated());
    const auto lines = [&] {
        int n = 0;
        for (const auto& entity : shown.child->drawing.model.entities)
            n += !entity->erased && entity->vertices.count == 2 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return lines() == 1 && shown.view->commandId == 0; })) << shownHistory();

    const QImage after = regenerated();
    for (const double x : {1.0, 3.0, 5.0, 7.0, 9.0}) {
        const QPoint at = pointer.pixelOf(x, 0.0);
        EXPECT_FALSE(lightNear(before, at)) << x;
        EXPECT_TRUE(lightNear(after, at)) << x;
    }
    EXPECT_FALSE(lightNear(after, pointer.pixelOf(3.0, -3.0)));
    EXPECT_FALSE(lightNear(after, pointer.pixelOf(11.0, 0.0)));

    ASSERT_TRUE(savedWithCtrlS());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "f=lambda v:'%.4f,%.4f'%(v.x,v.y)\n"
                               "print([f(e.dxf.start)+'-'+f(e.dxf.end) for e in d.modelspace().query('LINE')],"
                               "len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("lisp.dxf")), "['0.0000,0.0000-10.0000,0.0000'] 0");
}

TEST_F(LispInTheProgram, GetpointDrawsARubberBandFromItsBaseAndTakesAClick)
{
    shown.zoomTo(-1.0, 0.0, 7.0, 8.0);
    MouseOnScreen pointer = mouse();
    // Shifted so that a whole pixel lands on (3, 4) exactly: the click then
    // gives that point and nothing near it.
    const QPoint target = pointer.pixelOf(3.0, 4.0);
    const qreal ratio = shown.widget->devicePixelRatioF();
    const auto worldAt = [&](QPoint p, double& x, double& y) {
        ASSERT_TRUE(screenToWorld(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio), x, y,
                                  shown.view->modelTransform));
        x += shown.view->coordOffset.x;
        y += shown.view->coordOffset.y;
    };
    double x = 0.0, y = 0.0;
    ASSERT_NO_FATAL_FAILURE(worldAt(target, x, y));
    shown.zoomTo(-1.0 + 3.0 - x, 4.0 - y, 7.0 + 3.0 - x, 8.0 + 4.0 - y);
    ASSERT_NO_FATAL_FAILURE(worldAt(target, x, y));
    ASSERT_NEAR(x, 3.0, 1e-5);
    ASSERT_NEAR(y, 4.0, 1e-5);
    ASSERT_TRUE(pointer.moveTo(pointer.pixelOf(6.0, 1.0)));

    typeInCommandWindow(QStringLiteral("(GETPOINT \"Pick: \" '(1 2))"));
    ASSERT_TRUE(waitFor([&] { return shown.view->moduleInputPending; })) << shownHistory();
    EXPECT_EQ(commandWindow->model().line, L"Pick: ");

    // The band runs from (1, 2) to the pointer wherever it goes.
    for (int i = 5; i >= 0; --i)
        ASSERT_TRUE(pointer.moveTo(target + QPoint(12 * i, -7 * i)));
    QTest::qWait(50);
    const QImage band = shown.widget->grabFramebuffer();
    for (const double along : {0.25, 0.5, 0.75}) {
        const QPoint at = pointer.pixelOf(1.0 + 2.0 * along, 2.0 + 2.0 * along);
        EXPECT_TRUE(lightNear(band, at)) << along;
    }
    EXPECT_FALSE(lightNear(band, pointer.pixelOf(1.5, 3.5)));
    EXPECT_FALSE(lightNear(band, pointer.pixelOf(2.5, 2.0)));

    ASSERT_TRUE(pointer.click(target));
    ASSERT_TRUE(evaluated()) << shownHistory();
    EXPECT_TRUE(shows("(3.000 4.000)")) << shownHistory();
    // The band went with the question.
    ASSERT_TRUE(pointer.moveTo(target + QPoint(20, 20)));
    QTest::qWait(50);
    EXPECT_FALSE(lightNear(shown.widget->grabFramebuffer(), pointer.pixelOf(2.0, 3.0)));
}

// Every question a click answers leaves the input line to the next one, and
// at the end to the line typed next.
TEST_F(LispInTheProgram, APickClearsTheQuestionAndTheNextTypedLineRuns)
{
    shown.zoomTo(-2.0, -6.0, 12.0, 6.0);
    MouseOnScreen pointer = mouse();
    typeInCommandWindow(QStringLiteral("(command \"LINE\" \"0,0\" \"10,0\" \"\")"));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 1; }))
        << shownHistory();
    ASSERT_TRUE(evaluated());

    typeInCommandWindow(QStringLiteral("(setq p (getpoint \"pt3: \") d (getdist \"Dist: \") e (entsel \"Pick: \"))"));
    struct Pick {
        std::wstring asking;
        double x, y;
    };
    const Pick picks[] = {{L"pt3: ", 2.0, 3.0},
                          {L"Dist: ", 2.0, 3.0},
                          {L"Specify second point:", 5.0, 3.0},
                          {L"Pick: ", 4.0, 0.0}};
    for (const Pick& pick : picks) {
        SCOPED_TRACE(QString::fromStdWString(pick.asking).toStdString());
        ASSERT_TRUE(waitFor([&] {
            return shown.view->moduleInputPending && commandWindow->model().line == pick.asking;
        })) << shownHistory() << "\nline: " << QString::fromStdWString(commandWindow->model().line).toStdString();
        ASSERT_TRUE(pointer.click(pointer.pixelOf(pick.x, pick.y)));
    }
    ASSERT_TRUE(evaluated()) << shownHistory();
    EXPECT_EQ(commandWindow->model().line, L"> ");
    EXPECT_EQ(commandWindow->inputLine()->text(), QStringLiteral("> "));

    typeInCommandWindow(QStringLiteral("(list p d (length e))"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(waitFor([&] { return shows("> (list p d (length e))\n((2.000 3.000) 3.000 2)"); })) << shownHistory();
    for (const char* typed : {"LINE", "0,5", "10,5", ""})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 2; }))
        << shownHistory();
    EXPECT_FALSE(shows("Wrong command")) << shownHistory();
}

TEST_F(LispInTheProgram, ClosingWhileGetpointWaitsEndsTheProgram)
{
    typeInCommandWindow(QStringLiteral("(getpoint)"));
    ASSERT_TRUE(waitFor([&] { return shown.view->moduleInputPending; })) << shownHistory();
    closeAsTheUserDoes();
}

TEST_F(LispInTheProgram, ClosingWhileALispLoopRunsEndsTheProgram)
{
    typeInCommandWindow(QStringLiteral("(while T (tv-wait 10))"));
    QTest::qWait(300);
    ASSERT_NE(shown.view->extensionCommandId, 0) << shownHistory();
    closeAsTheUserDoes();
}

TEST_F(LispInTheProgram, ALongLineAndTheLineAfterEscAtGetpointAreEvaluatedAsTyped)
{
    // 416 characters, typed key by key.
    QString ones;
    for (int i = 0; i < 200; ++i)
        ones += QStringLiteral(" 1");
    typeInCommandWindow(QStringLiteral("(length (list") + ones + QStringLiteral("))"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("))\n200")) << shownHistory();

    typeInCommandWindow(QStringLiteral("(setq g (getpoint \"Esc test: \"))"));
    ASSERT_TRUE(waitFor([&] { return shown.view->moduleInputPending; })) << shownHistory();
    pressKey(shown.frame, Qt::Key_Escape);
    ASSERT_TRUE(evaluated()) << shownHistory();
    EXPECT_TRUE(shows("*Cancel*")) << shownHistory();
    EXPECT_EQ(shown.view->inputMode, 0);

    typeInCommandWindow(QStringLiteral("(+ 100 1)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (+ 100 1)\n101")) << shownHistory();
    typeInCommandWindow(QStringLiteral("(list 'g g)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("(G nil)")) << shownHistory();
}

TEST_F(LispInTheProgram, ARefusedValueLeavesLineAskingAndDrawsNothing)
{
    shown.zoomTo(-2.0, -2.0, 10.0, 10.0);
    MouseOnScreen pointer = mouse();
    // The cursor's cross stays clear of the places looked at.
    ASSERT_TRUE(pointer.moveTo(pointer.pixelOf(9.0, -1.0)));
    typeInCommandWindow(QStringLiteral("(tv-wait 4000)"));
    QTest::qWait(300);
    ASSERT_NE(shown.view->extensionCommandId, 0);
    typeInCommandWindow(QStringLiteral("LINE"));
    ASSERT_NE(shown.view->commandId, 0) << shownHistory();
    const std::wstring asking = commandWindow->model().line;

    typeInCommandWindow(QStringLiteral("!(list 3 3)"));
    EXPECT_TRUE(waitFor([&] { return shows(";error; Lisp is busy!"); })) << shownHistory();
    EXPECT_EQ(commandWindow->model().line, asking) << shownHistory();
    ASSERT_TRUE(evaluated()) << shownHistory();
    EXPECT_EQ(commandWindow->model().line, asking) << shownHistory();
    const QImage waiting = regenerated();
    EXPECT_FALSE(lightNear(waiting, pointer.pixelOf(1.5, 1.5)));

    // The first point is still to come: the line runs from the typed one.
    typeInCommandWindow(QStringLiteral("4,4"));
    typeInCommandWindow(QStringLiteral("8,4"));
    typeInCommandWindow(QString());
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << shownHistory();
    const QImage drawn = regenerated();
    EXPECT_TRUE(lightNear(drawn, pointer.pixelOf(6.0, 4.0)));
    EXPECT_FALSE(lightNear(drawn, pointer.pixelOf(1.5, 1.5)));
    int lines = 0;
    for (const auto& entity : shown.child->drawing.model.entities)
        lines += !entity->erased ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(LispInTheProgram, SeveralExpressionsOnOneLineAreEvaluatedInTurn)
{
    typeInCommandWindow(QStringLiteral("(princ 1) (princ 2)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (princ 1) (princ 2)\n1\n2\n2")) << shownHistory();

    typeInCommandWindow(QStringLiteral("(setq q (list 1 2)) (princ \"x\")"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (setq q (list 1 2)) (princ \"x\")\nx\n")) << shownHistory();
    EXPECT_EQ(commandWindow->model().line, L"> ");
    typeInCommandWindow(QStringLiteral("(length q)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (length q)\n2")) << shownHistory();
    EXPECT_FALSE(shows("Wrong command")) << shownHistory();
}

TEST_F(LispInTheProgram, AResultArrivingDuringCircleKeepsItsPromptAndTheNextPointIsTheCentre)
{
    typeInCommandWindow(QStringLiteral("(tv-wait 1500)"));
    typeInCommandWindow(QStringLiteral("CIRCLE"));
    ASSERT_NE(shown.view->extensionCommandId, 0) << "the evaluation ended too soon";
    ASSERT_NE(shown.view->commandId, 0) << shownHistory();
    ASSERT_TRUE(evaluated()) << shownHistory();
    EXPECT_TRUE(shows("\nnil")) << shownHistory();
    EXPECT_EQ(commandWindow->inputLine()->text(), QStringLiteral("Specify center point: ")) << shownHistory();

    typeInCommandWindow(QStringLiteral("5,6"));
    // An expression typed at the radius prompt is the radius.
    typeInCommandWindow(QStringLiteral("(+ 2 3)"));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << shownHistory();
    std::vector<std::array<double, 3>> circles;
    for (const auto& entity : shown.child->drawing.model.entities) {
        if (const auto* circle = dynamic_cast<const mmCircle*>(entity.get()); circle && !circle->erased)
            circles.push_back({circle->vertices[0].x, circle->vertices[0].y, circle->radius});
    }
    EXPECT_EQ(circles, (std::vector<std::array<double, 3>>{{5.0, 6.0, 5.0}})) << shownHistory();
}

// Every printable character in an expression typed at "> ", from the view
// and from the Command Window, with dynamic input on and off: the line is
// evaluated as typed.
TEST_F(LispInTheProgram, ExpressionsOfEveryPrintableCharacterAreEvaluatedAsTyped)
{
    QString printable; // all but the string's own quote and escape
    for (char c = ' '; c <= '~'; ++c)
        if (c != '"' && c != '\\')
            printable += QLatin1Char(c);
    struct Row {
        QString typed;
        std::string printed; // what follows the echoed line
    };
    const std::vector<Row> rows = {
        {QStringLiteral("(princ \"") + printable + QStringLiteral("\")"), printable.toStdString()},
        {QStringLiteral("(+ 1 2) ; a comment (with parentheses"), "3"},
        {QStringLiteral("(strcat \"a;b\" \"(\")"), "\"a;b(\""},
    };
    for (const bool dynamicInput : {false, true}) {
        if (appState().dynInputOn != dynamicInput)
            typeInCommandWindow(QString()); // the keyboard in the input line first
        if (appState().dynInputOn != dynamicInput)
            pressKey(shown.frame, Qt::Key_F12);
        ASSERT_EQ(appState().dynInputOn, dynamicInput);
        for (const bool fromView : {true, false})
            for (const Row& row : rows) {
                SCOPED_TRACE((fromView ? "view, " : "command line, ") + std::string(dynamicInput ? "dynamic" : "plain") +
                             ": " + row.typed.toStdString());
                QWidget* target = fromView ? static_cast<QWidget*>(shown.widget) : commandWindow->inputLine();
                shown.frame->activateWindow();
                target->setFocus(Qt::OtherFocusReason);
                ASSERT_TRUE(waitFor([&] { return shown.frame->focusWidget() == target; }));
                const std::size_t start = commandWindow->model().history.size();
                typeCharacters(shown.frame, row.typed);
                QTest::keyClick(shown.frame->focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
                ASSERT_TRUE(evaluated());
                const std::string added = QString::fromStdWString(commandWindow->model().history.substr(start))
                                              .remove(QLatin1Char('\r'))
                                              .toStdString();
                EXPECT_NE(added.find("> " + row.typed.toStdString() + "\n" + row.printed), std::string::npos) << added;
                EXPECT_EQ(added.find("Wrong command"), std::string::npos) << added;
                EXPECT_EQ(commandWindow->model().line, L"> ");
            }
        // An expression continued over lines at the "(_> " prompt.
        for (const bool fromView : {true, false}) {
            const std::size_t start = commandWindow->model().history.size();
            for (const QString& typed : {QStringLiteral("(list 1 ; one"), QStringLiteral("2 \"b)\""),
                                         QStringLiteral("3)")}) {
                QWidget* target = fromView ? static_cast<QWidget*>(shown.widget) : commandWindow->inputLine();
                target->setFocus(Qt::OtherFocusReason);
                ASSERT_TRUE(waitFor([&] { return shown.frame->focusWidget() == target; }));
                typeCharacters(shown.frame, typed);
                QTest::keyClick(shown.frame->focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            ASSERT_TRUE(evaluated());
            const std::string added = QString::fromStdWString(commandWindow->model().history.substr(start))
                                          .remove(QLatin1Char('\r'))
                                          .toStdString();
            EXPECT_NE(added.find("(_> 3)\n(1 2 \"b)\" 3)"), std::string::npos)
                << (fromView ? "view, " : "command line, ") << (dynamicInput ? "dynamic\n" : "plain\n") << added;
        }
        // Expressions as the values a command asks for, typed into the view.
        const int circlesBefore = liveCircles();
        for (const QString& typed : {QStringLiteral("CIRCLE"), QStringLiteral("(list 5 -6)"),
                                     QStringLiteral("(- 4 2) ; radius")}) {
            shown.widget->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(waitFor([&] { return shown.frame->focusWidget() == shown.widget; }));
            typeCharacters(shown.frame, typed);
            QTest::keyClick(shown.frame->focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << shownHistory();
        ASSERT_EQ(liveCircles(), circlesBefore + 1) << shownHistory();
        const auto* circle = dynamic_cast<const mmCircle*>(shown.child->drawing.model.entities.back().get());
        ASSERT_NE(circle, nullptr);
        const std::array<double, 3> drawn{circle->vertices[0].x, circle->vertices[0].y, circle->radius};
        EXPECT_EQ(drawn, (std::array<double, 3>{5.0, -6.0, 2.0}))
            << (dynamicInput ? "dynamic input" : "plain") << "\n" << shownHistory();
    }
}

// Its speed is measured by lisp_command_bench; here every line must reach CIRCLE.
TEST_F(LispInTheProgram, CommandDrawsAThousandCircles)
{
    typeInCommandWindow(QStringLiteral("(repeat 1000 (command \"CIRCLE\" '(0 0) 4))"));
    ASSERT_TRUE(waitFor([&] { return shown.view->extensionCommandId == 0; }, 120000)) << shownHistory();
    int circles = 0;
    for (const auto& entity : shown.child->drawing.model.entities)
        circles += !entity->erased && entity->typeCode == EntityTypeCircle ? 1 : 0;
    EXPECT_EQ(circles, 1000);
}

// An endless loop and one long wait: Esc stops each within a second or two,
// and a Lisp COMMAND line and a typed LINE act after it.
TEST_F(LispInTheProgram, EscStopsAnEndlessLoopOrALongWaitAndTheLinesAfterItAct)
{
    std::vector<std::string> drawn;
    for (const char* program : {"(while t)", "(tv-wait 60000)"}) {
        SCOPED_TRACE(program);
        typeInCommandWindow(QString::fromLatin1(program));
        QTest::qWait(300);
        ASSERT_NE(shown.view->extensionCommandId, 0) << shownHistory();
        pressKey(shown.frame, Qt::Key_Escape);
        QElapsedTimer sinceEsc;
        sinceEsc.start();
        ASSERT_TRUE(waitFor([&] { return shown.view->extensionCommandId == 0; }, 2000)) << shownHistory();
        EXPECT_LT(sinceEsc.elapsed(), 2000);
        EXPECT_TRUE(shows(std::string(program) + "\n*Cancel*")) << shownHistory();

        const std::string y = std::to_string(drawn.size() * 5);
        typeInCommandWindow(QString::fromStdString("(command \"LINE\" \"0," + y + "\" \"10," + y + "\" \"\")"));
        drawn.push_back("0," + y + "-10," + y);
        ASSERT_TRUE(waitFor([&] {
            return shown.view->commandId == 0 && shown.view->extensionCommandId == 0 &&
                lineTexts(*shown.child).size() == drawn.size();
        })) << shownHistory();
        const std::string typedY = std::to_string(drawn.size() * 5);
        for (const std::string& typed : {std::string("LINE"), "0," + typedY, "10," + typedY, std::string()})
            typeInCommandWindow(QString::fromStdString(typed));
        drawn.push_back("0," + typedY + "-10," + typedY);
        ASSERT_TRUE(
            waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == drawn.size(); }))
            << shownHistory();
    }
    EXPECT_EQ(lineTexts(*shown.child), drawn);
}

TEST_F(LispInTheProgram, AutosaveIsWrittenWhileALispLoopRuns)
{
    const QString backup = QString::fromStdString(run.files.file("lisp.dxf.bak"));
    ASSERT_FALSE(QFile::exists(backup));
    // A line drawn, then a loop that runs until Esc.
    typeInCommandWindow(
        QStringLiteral("(command \"LINE\" \"0,0\" \"10,0\" \"\") (setq n 0) (while t (setq n (+ n 1)))"));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 1; }))
        << shownHistory();
    QTest::qWait(300);
    ASSERT_NE(shown.view->extensionCommandId, 0) << shownHistory();
    // The autosave comes due now rather than in minutes.
    shown.child->setFrameTimer(CChildFrame::AutosaveTimer, 100);
    EXPECT_TRUE(waitFor([&] { return QFile::exists(backup); }, 10000)) << "no autosave while Lisp ran";
    EXPECT_NE(shown.view->extensionCommandId, 0) << "the loop ended before the autosave";
    pressKey(shown.frame, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return shown.view->extensionCommandId == 0; }, 3000)) << shownHistory();
    ASSERT_TRUE(QFile::exists(backup));

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "f=lambda v:'%.4f,%.4f'%(v.x,v.y)\n"
                               "print([f(e.dxf.start)+'-'+f(e.dxf.end) for e in d.modelspace().query('LINE')],"
                               "len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, backup.toStdString()), "['0.0000,0.0000-10.0000,0.0000'] 0");
}

// What happens on the program's timers while a "!" value is evaluated on
// its UI thread: a look at the program, then Esc typed into the Command
// Window, each time that only the evaluation's own pauses give it.
struct WhileEvaluating {
    bool running = false;
    bool autosaved = false;
    bool escPressed = false;
};

TEST_F(LispInTheProgram, EscStopsAnEndlessBangValueWhileTheProgramGoesOnAndTheNextLinesAct)
{
    const QString backup = QString::fromStdString(run.files.file("lisp.dxf.bak"));
    struct Case {
        const char* where;
        const char* command; // typed first, its prompt then gets the value
        const char* value;
    };
    const Case cases[] = {
        {"at the command prompt", nullptr, "!(while t)"},
        {"a long wait at the command prompt", nullptr, "!(tv-wait 60000)"},
        {"at LINE's first point", "LINE", "!(begin (setq n 0) (while t (setq n (+ n 1))))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QFile::remove(backup);
        if (c.command) {
            typeInCommandWindow(QString::fromLatin1(c.command));
            ASSERT_NE(shown.view->commandId, 0) << shownHistory();
        }
        const std::wstring asking = commandWindow->model().line;
        // The line typed, then the look and Esc timed from its Enter on: the
        // value is evaluated from there until Esc.
        QLineEdit* input = commandWindow->inputLine();
        input->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return shown.frame->focusWidget() == input; }));
        typeKeys(shown.frame, QString::fromLatin1(c.value));
        WhileEvaluating seen;
        bool enterReturned = false;
        QTimer::singleShot(1500, shown.frame, [&] {
            seen.running = !enterReturned;
            seen.autosaved = QFile::exists(backup);
            // A key other than Esc is not taken while the value is evaluated.
            pressKey(shown.frame, Qt::Key_X);
            pressKey(shown.frame, Qt::Key_Escape);
            seen.escPressed = true;
        });
        // The autosave comes due while the value is being evaluated.
        shown.child->setFrameTimer(CChildFrame::AutosaveTimer, 100);
        pressKey(shown.frame, Qt::Key_Return);
        enterReturned = true;
        ASSERT_TRUE(seen.escPressed) << "the value came without Esc\n" << shownHistory();
        EXPECT_TRUE(seen.running);
        EXPECT_TRUE(shows(std::string(c.value).substr(1) + "\n*Cancel*")) << shownHistory();
        EXPECT_EQ(commandWindow->model().line, asking) << shownHistory();
        if (!c.command) {
            EXPECT_TRUE(seen.autosaved) << "no autosave while the value was evaluated";
        } else {
            // The command still asks for the point the value would have given.
            EXPECT_NE(shown.view->commandId, 0) << shownHistory();
            pressKey(shown.frame, Qt::Key_Escape);
            ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << shownHistory();
        }
    }
    // Nothing was drawn by the cancelled values; typed lines and a "!" value
    // act as before.
    EXPECT_TRUE(lineTexts(*shown.child).empty());
    for (const char* typed : {"LINE", "!(list 0 5)", "10,5", ""})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 1; }))
        << shownHistory();
    EXPECT_EQ(lineTexts(*shown.child), (std::vector<std::string>{"0,5-10,5"}));
    shown.child->setFrameTimer(CChildFrame::AutosaveTimer, 100);
    EXPECT_TRUE(waitFor([&] { return QFile::exists(backup); }, 10000)) << "no autosave after the cancel";
}

// A file APPLOAD loads runs on its own: its errors and what it prints show
// while it runs, Esc stops it and the next typed line acts.
TEST_F(LispInTheProgram, AnApploadedFileShowsItsErrorsAndCountsWhileItRunsAndEscStopsIt)
{
    const std::string path = run.files.file("counting.lsp");
    std::ofstream(path) << "(nosuch 1)\n(setq y 1))\n(setq n 0)\n"
                           "(while t (setq n (+ n 1)) (princ (strcat \"count \" (itoa n))) (tv-wait 300))\n";
    typeInCommandWindow(QStringLiteral("APPLOAD"));
    typeInCommandWindow(QString::fromStdString(path));
    ASSERT_TRUE(waitFor([&] { return shows("count 3\n"); }, 20000)) << shownHistory();
    EXPECT_TRUE(shows("counting.lsp, line 1: ;error; undefined symbol 'NOSUCH'\n"
                      "counting.lsp, line 2: ;error; extra closing parenthesis\n"
                      "count 1\ncount 2\n")) << shownHistory();

    pressKey(shown.frame, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return shows("*Cancel*"); })) << shownHistory();
    EXPECT_FALSE(shows("successfully loaded")) << shownHistory();
    typeInCommandWindow(QStringLiteral("(list (> n 2) y)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(waitFor([&] { return shows("> (list (> n 2) y)\n(T 1)"); })) << shownHistory();
}

// A "!" value that conses without end stops at the memory bound by itself,
// and the program takes the next line.
TEST_F(LispInTheProgram, AConsingBangValueStopsAtTheMemoryBoundAndTheNextLineActs)
{
    typeInCommandWindow(QStringLiteral("(setq l nil)"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    typeInCommandWindow(QStringLiteral("!(while t (setq l (cons 1 l)))"));
    EXPECT_TRUE(shows("(while t (setq l (cons 1 l)))\nnil")) << shownHistory();
    typeInCommandWindow(QStringLiteral("(length l)"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    EXPECT_TRUE(waitFor([&] { return shows("> (length l)\n0"); })) << shownHistory();
    for (const char* typed : {"LINE", "0,0", "10,0", ""})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 1; }))
        << shownHistory();
}

TEST_F(LispInTheProgram, CommandGivesTextAFiveThousandCharacterStringThatTheFileKeeps)
{
    typeInCommandWindow(QStringLiteral("(setq s \"\") (repeat 500 (setq s (strcat s \"abcd efgh \"))) (strlen s)"));
    // Its value, not only the end of the command: under load the keys may
    // still be on their way.
    ASSERT_TRUE(waitFor([&] { return shows("(strlen s)\n5000"); })) << shownHistory();
    typeInCommandWindow(QStringLiteral("(command \"TEXT\" s \"0,0\" \"2.5\" \"\")"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    const auto textLengths = [&] {
        std::vector<std::size_t> lengths;
        for (const auto& entity : shown.child->drawing.model.entities)
            if (const auto* text = dynamic_cast<const mmText*>(entity.get()); text && !text->erased)
                lengths.push_back(text->text.size());
        return lengths;
    };
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && textLengths() == std::vector<std::size_t>{5000}; }))
        << shownHistory();
    ASSERT_TRUE(savedWithCtrlS());

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "t=[e.dxf.text for e in d.modelspace().query('TEXT')]\n"
                               "print([len(x) for x in t],t==['abcd efgh '*500],len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("lisp.dxf")), "[5000] True 0");
}

// Office routines typed in the window: a grid from a typed base point, a
// command fed point by point, and one whose argument fails, followed by a
// typed line that must stay a line of its own.
TEST_F(LispInTheProgram, RoutinesGiveTheDrawingTheirAuthorMeant)
{
    typeInCommandWindow(QStringLiteral("(setq b (getpoint \"Base: \"))"));
    ASSERT_TRUE(waitFor([&] { return shown.view->moduleInputPending; })) << shownHistory();
    typeInCommandWindow(QStringLiteral("5@10,0"));
    ASSERT_TRUE(waitFor([&] { return shown.view->moduleInputPending && shows("5@10,0"); })) << shownHistory();
    typeInCommandWindow(QStringLiteral("500,0"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    typeInCommandWindow(QStringLiteral("(setq i 0) (while (< i 3) (command \"CIRCLE\" (polar b 0 (* i 10)) 2) "
                                       "(setq i (+ i 1)))"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    typeInCommandWindow(QStringLiteral("(command \"PLINE\" \"0,0\") (command \"10,0\") (command \"10,10\" \"C\")"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    typeInCommandWindow(QStringLiteral("(command \"CIRCLE\" (list 600 0) (fix 3.7))"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    typeInCommandWindow(QStringLiteral("(command \"CIRCLE\" \"700,0\")"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    typeInCommandWindow(QStringLiteral("3"));
    ASSERT_TRUE(waitFor([&] { return shows("Wrong command \"3\""); })) << shownHistory();
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && liveCircles() == 3; })) << shownHistory();
    ASSERT_TRUE(savedWithCtrlS());

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "m=d.modelspace()\n"
                               "print(sorted('%.1f,%.1f r%.1f'%(c.dxf.center.x,c.dxf.center.y,c.dxf.radius)"
                               " for c in m.query('CIRCLE')),"
                               "[(len(p),p.closed) for p in m.query('LWPOLYLINE')],len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("lisp.dxf")),
              "['500.0,0.0 r2.0', '510.0,0.0 r2.0', '520.0,0.0 r2.0'] [(3, True)] 0");
}

// A text-height routine answered with Esc, values no entity can take and one
// good change taken back by UNDO: the saved file holds the drawing as drawn.
TEST_F(LispInTheProgram, EntmodKeepsTheDrawingSoundAndUndoTakesItsChangeBack)
{
    typeInCommandWindow(QStringLiteral("(command \"CIRCLE\" \"0,0\" 2) (setq i 0) (while (< i 3) "
                                       "(command \"TEXT\" \"Door\" (list 10 (* i 5)) \"2.5\" \"\") (setq i (+ i 1)))"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && liveCircles() == 1; })) << shownHistory();

    typeInCommandWindow(QStringLiteral("(setq h (getreal \"Height: \")) (setq e (entnext)) (while e "
                                       "(if (= (cdr (assoc 0 (entget e))) \"TEXT\") "
                                       "(entmod (subst (cons 40 h) (assoc 40 (entget e)) (entget e)))) "
                                       "(setq e (entnext e)))"));
    ASSERT_TRUE(waitFor([&] { return shown.view->moduleInputPending; })) << shownHistory();
    pressKey(shown.frame, Qt::Key_Escape);
    ASSERT_TRUE(evaluated()) << shownHistory();
    for (const char* value : {"-3.0", "0", "\"abc\""}) {
        typeInCommandWindow(QString::fromLatin1("(entmod (subst '(40 . %1) (assoc 40 (entget (entnext))) "
                                                "(entget (entnext))))").arg(QLatin1String(value)));
        ASSERT_TRUE(evaluated()) << shownHistory();
    }
    typeInCommandWindow(QStringLiteral("(entmod (subst '(40 . 4) (assoc 40 (entget (entlast))) (entget (entlast))))"));
    ASSERT_TRUE(evaluated()) << shownHistory();
    const auto lastHeight = [&] {
        const auto* text = dynamic_cast<const mmText*>(shown.child->drawing.model.entities.back().get());
        return text ? text->height : 0.0;
    };
    ASSERT_TRUE(waitFor([&] { return lastHeight() == 4.0; })) << shownHistory();
    typeInCommandWindow(QStringLiteral("UNDO"));
    ASSERT_TRUE(waitFor([&] { return lastHeight() == 2.5; })) << shownHistory();
    ASSERT_TRUE(savedWithCtrlS());

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "m=d.modelspace()\n"
                               "print([c.dxf.radius for c in m.query('CIRCLE')],"
                               "[t.dxf.height for t in m.query('TEXT')],len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("lisp.dxf")), "[2.0] [2.5, 2.5, 2.5] 0");
}

// Started with a menu file (written by the display test) whose first Lisp file
// never ends and whose second defines menu-answer. Start-up does not return
// before Esc, so a timer presses it: events are handled inside MNULOAD only
// while that loop runs.
class LispMenuFileThatLoops : public LispInTheProgram {
protected:
    void SetUp() override
    {
        QTimer* watch = new QTimer(run.app.get());
        QObject::connect(watch, &QTimer::timeout, run.app.get(), [this, watch] {
            CMainFrame* frame = run.app->mainFrame();
            if (!frame || !frame->commandDialog ||
                !frame->commandDialog->historyText().contains(QStringLiteral("MNULOAD")))
                return;
            watch->stop();
            escPressedDuringStart = !started;
            QTest::keyClick(frame, Qt::Key_Escape);
        });
        watch->start(200);
        LispInTheProgram::SetUp();
        started = true;
    }

    bool started = false;
    bool escPressedDuringStart = false;
};

TEST_F(LispMenuFileThatLoops, EscStopsTheLoopingFileAndTheFilesAfterItLoad)
{
    // The window took Esc while the file looped, inside start-up.
    EXPECT_TRUE(escPressedDuringStart) << shownHistory();
    EXPECT_TRUE(shows("> MNULOAD\n*Cancel*")) << shownHistory();

    // The looping file stopped where it was; the file after it loaded.
    typeInCommandWindow(QStringLiteral("(list before (menu-answer 6))"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (list before (menu-answer 6))\n(1 42)")) << shownHistory();
    typeInCommandWindow(QStringLiteral("(list after)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(shows("> (list after)\n;error; undefined symbol 'AFTER'")) << shownHistory();

    for (const char* typed : {"LINE", "0,5", "10,5", ""})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 1; }))
        << shownHistory();
    EXPECT_EQ(lineTexts(*shown.child), (std::vector<std::string>{"0,5-10,5"}));
}

// Started with a menu file (written by the display test) whose first Lisp
// file holds errors and whose second prints a count every 4 s until Esc.
// A timer looks at the Command Window while the count runs, inside start-up:
// each count must be shown as it is printed, not held back, and the window
// must keep coming back to its events while the file waits between counts;
// at the third count it presses Esc.
class LispMenuFileThatPrints : public LispInTheProgram {
protected:
    void SetUp() override
    {
        QTimer* watch = new QTimer(run.app.get());
        QObject::connect(watch, &QTimer::timeout, run.app.get(), [this, watch] { look(watch); });
        watch->start(50);
        LispInTheProgram::SetUp();
        started = true;
    }

    void look(QTimer* watch)
    {
        CMainFrame* frame = run.app->mainFrame();
        if (!frame || !frame->commandDialog)
            return;
        const QString history = frame->commandDialog->historyText();
        const qsizetype last = history.lastIndexOf(QStringLiteral("count "));
        if (last < 0)
            return;
        const Clock::time_point now = Clock::now();
        if (looks == 0)
            firstLook = now;
        else
            longestGap = std::max(longestGap, now - lastLook);
        lastLook = now;
        ++looks;
        heldBack = heldBack || !frame->commandDialog->model().pendingMessage.empty();
        const int shown = history.mid(last + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
        // Esc at the third count, or late enough to end a test that fails.
        if (shown >= 3 || now - firstLook > std::chrono::seconds(60)) {
            watch->stop();
            escPressedDuringStart = !started;
            countAtEsc = shown;
            QTest::keyClick(frame, Qt::Key_Escape);
        }
    }

    using Clock = std::chrono::steady_clock;
    bool started = false;
    bool escPressedDuringStart = false;
    bool heldBack = false;
    int looks = 0;
    int countAtEsc = 0;
    Clock::time_point firstLook;
    Clock::time_point lastLook;
    Clock::duration longestGap{};
};

TEST_F(LispMenuFileThatPrints, ErrorsAndCountsShowWhileTheFileRunsAndEscStopsIt)
{
    EXPECT_TRUE(escPressedDuringStart) << shownHistory();
    EXPECT_TRUE(shows("faulty.lsp, line 2: ;error; undefined symbol 'NOSUCH'\n"
                      "faulty.lsp, line 3: ;error; extra closing parenthesis\n")) << shownHistory();
    EXPECT_TRUE(shows("count 1\ncount 2\ncount 3\n")) << shownHistory();
    EXPECT_TRUE(shows("\n*Cancel*")) << shownHistory();
    EXPECT_FALSE(heldBack) << "a printed count waited for the next one";
    // Shown as they came, the third count is seen, not a later one.
    EXPECT_GE(countAtEsc, 3);
    EXPECT_LT(countAtEsc, 5) << "the counts were first seen late";
    EXPECT_LT(longestGap, std::chrono::seconds(2)) << "the window went without its events for "
                                                   << std::chrono::duration<double>(longestGap).count() << " s";

    typeInCommandWindow(QStringLiteral("(list (> n 2) (menu-good 21) (menu-answer 6))"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(waitFor([&] { return shows("(menu-answer 6))\n(T 42 42)"); })) << shownHistory();
    for (const char* typed : {"LINE", "0,5", "10,5", ""})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 1; }))
        << shownHistory();
}

// Types the line into the Command Window's input line and presses Enter.
void typeInCommandWindowOf(CMainFrame* frame, const QString& text)
{
    QLineEdit* input = frame->commandDialog->inputLine();
    frame->activateWindow();
    input->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return frame->focusWidget() == input; }));
    typeKeys(frame, text);
    pressKey(frame, Qt::Key_Return);
}

// The drawing's two-vertex polylines, "x,y x,y".
std::vector<std::string> polylineTexts(const CChildFrame& child)
{
    std::vector<std::string> texts;
    for (const auto& entity : child.drawing.model.entities) {
        if (entity->erased || entity->typeCode != EntityTypePolyline || entity->vertices.count != 2)
            continue;
        char text[128];
        std::snprintf(text, sizeof text, "%g,%g %g,%g", entity->vertices[0].x, entity->vertices[0].y,
                      entity->vertices[1].x, entity->vertices[1].y);
        texts.push_back(text);
    }
    return texts;
}

// The autosave comes while a Lisp command waits at GETPOINT (with the line
// its COMMAND drew) and while the module's LISPPOLY waits for its next point
// (with the polyline so far); each time the question still waits. Killed
// then, the program's next start offers that autosave with both.
TEST(LispKilledProgram, CommandsWaitingForInputAreAutosaved)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ScopedTempDir folder;
    SharedHome home;
    const std::string drawing = folder.file("lisp.dxf");
    std::ofstream(drawing) << EmptyDxf;
    ASSERT_NO_FATAL_FAILURE(stampHourAgo(drawing));
    const QString backup = QString::fromStdString(drawing + ".bak");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.file("tmp"))));
    ASSERT_TRUE(runAndKill(folder.file("tmp"), folder.file("ready"), [&] {
        AppFixture run;
        home.enter();
        settings::writeInt("dynInput", 0);
        CMainFrame* frame = nullptr;
        FirstView first;
        startOnDrawingFile(run, drawing, frame, first);
        if (::testing::Test::HasFailure())
            return;
        CMyView* view = first.view;
        const auto autosavedNow = [&] {
            QFile::remove(backup);
            first.child->setFrameTimer(CChildFrame::AutosaveTimer, 100);
            return waitFor([&] { return QFile::exists(backup); }, 10000);
        };
        typeInCommandWindowOf(frame, QStringLiteral("(defun c:twopoints () (command \"LINE\" \"0,0\" \"10,0\" \"\") "
                                                    "(getpoint \"Second corner: \"))"));
        ASSERT_TRUE(waitFor([&] { return view->extensionCommandId == 0; }));
        typeInCommandWindowOf(frame, QStringLiteral("TWOPOINTS"));
        ASSERT_TRUE(waitFor([&] { return view->moduleInputPending && lineTexts(*first.child).size() == 1; }));
        EXPECT_TRUE(autosavedNow()) << "no autosave while GETPOINT waited";
        EXPECT_TRUE(view->moduleInputPending && view->extensionCommandId != 0) << "the question was given up";
        pressKey(frame, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return view->extensionCommandId == 0; }));

        for (const char* typed : {"LISPPOLY", "0,0", "10,5"})
            typeInCommandWindowOf(frame, QString::fromLatin1(typed));
        ASSERT_TRUE(waitFor([&] { return polylineTexts(*first.child).size() == 1; }));
        const int waiting = view->commandId;
        EXPECT_GE(waiting, 100000);
        EXPECT_TRUE(autosavedNow()) << "no autosave while LISPPOLY waited";
        EXPECT_EQ(view->commandId, waiting) << "LISPPOLY no longer waits";
    }));

    AppFixture run;
    home.enter();
    run.answer = MessageAnswer::Yes;
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, drawing, frame, first));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.front().startsWith("lisp.dxf has an autosave of ")) << run.messages.front().toStdString();
    EXPECT_EQ(lineTexts(*first.child), std::vector<std::string>{"0,0-10,0"});
    EXPECT_EQ(polylineTexts(*first.child), std::vector<std::string>{"0,0 10,5"});
}

// Typed lines reach what they are meant for: a path with blanks at APPLOAD's
// file prompt (its file UTF-16 with CR line ends), a Lisp selection at
// OFFSET's object step, a Lisp selection of nothing at ROTATE's, point lists
// that COMMAND feeds call by call, and ZOOM's Center.
TEST_F(LispInTheProgram, TypedPathsSelectionsPointListsAndZoomCenterReachTheirCommands)
{
    const std::string folder = run.files.file("dir with spaces");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string path = folder + "/two words.lsp";
    std::string bytes = "\xFF\xFE";
    for (const char c : std::string("(setq loaded 42) ; said\r(setq second 7)\r")) {
        bytes += c;
        bytes += '\0';
    }
    std::ofstream(path, std::ios::binary) << bytes;
    typeInCommandWindow(QStringLiteral("APPLOAD"));
    typeInCommandWindow(QString::fromStdString(path));
    ASSERT_TRUE(waitFor([&] { return shows("two words.lsp successfully loaded."); })) << shownHistory();
    EXPECT_FALSE(shows("Wrong command")) << shownHistory();
    typeInCommandWindow(QStringLiteral("(list loaded second)"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(waitFor([&] { return shows("> (list loaded second)\n(42 7)"); })) << shownHistory();

    for (const char* typed : {"LINE", "0,0", "10,0", "", "OFFSET", "1", "(entlast)", "5,5"})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0 && lineTexts(*shown.child).size() == 2; }))
        << shownHistory();
    std::vector<std::string> lines = lineTexts(*shown.child);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"0,0-10,0", "0,1-10,1"}));

    typeInCommandWindow(QStringLiteral("ROTATE"));
    typeInCommandWindow(QStringLiteral("!nil"));
    ASSERT_TRUE(waitFor([&] { return shows("Nothing selected."); })) << shownHistory();
    EXPECT_EQ(shown.view->commandId, 0);

    typeInCommandWindow(QStringLiteral("(command \"PLINE\") (command '(30 -100)) (command '(50 -100)) (command \"\")"));
    ASSERT_TRUE(evaluated());
    ASSERT_TRUE(waitFor([&] { return polylineTexts(*shown.child).size() == 1; })) << shownHistory();
    EXPECT_EQ(polylineTexts(*shown.child), std::vector<std::string>{"30,-100 50,-100"});

    for (const char* typed : {"ZOOM", "C", "5,0", "20"})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << shownHistory();
    shown.view->updateTransforms();
    const QPoint centre = mouse().pixelOf(5.0, 0.0);
    EXPECT_NEAR(centre.x(), shown.view->clientWidth / 2, 1);
    EXPECT_NEAR(centre.y(), shown.view->clientHeight / 2, 1);
    EXPECT_NEAR(shown.view->viewports().viewportZoom[0], shown.view->clientHeight / 20.0, 1e-3);
}

// Typed lines reach what they are meant for: a block name with blanks at
// BLOCK's and INSERT's name prompts, a point typed at TRIM's object step, and
// the rest of a COMMAND call whose command ended for want of objects is
// dropped, not run as commands.
TEST_F(LispInTheProgram, TypedNamesTrimPointsAndEndedCommandCallsDoWhatIsMeant)
{
    for (const char* typed : {"LINE", "0,0", "10,0", "", "BLOCK", "5,0", "", "0,0", "Two Words", "INSERT", "Two Words", "40,40"})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << shownHistory();
    const auto& entities = shown.child->drawing.model.entities;
    ASSERT_FALSE(entities.empty());
    EXPECT_EQ(entities.back()->typeCode, EntityTypeBlockRef) << shownHistory();
    EXPECT_FALSE(shows("Wrong command")) << shownHistory();

    for (const char* typed : {"LINE", "20,-5", "20,5", "", "LINE", "15,0", "30,0", "", "ZOOM", "E", "TRIM", "", "25,0", ""})
        typeInCommandWindow(QString::fromLatin1(typed));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << shownHistory();
    std::vector<std::string> lines = lineTexts(*shown.child);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"0,0-10,0", "15,0-20,0", "20,-5-20,5"})) << shownHistory();

    typeInCommandWindow(QStringLiteral("(command \"MOVE\" (ssget \"X\" '((0 . \"NOSUCH\"))) \"\" \"0,0\" \"10,0\")"));
    ASSERT_TRUE(evaluated());
    EXPECT_TRUE(waitFor([&] { return shows("Nothing selected."); })) << shownHistory();
    EXPECT_FALSE(shows("Wrong command")) << shownHistory();
    lines = lineTexts(*shown.child);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"0,0-10,0", "15,0-20,0", "20,-5-20,5"})) << shownHistory();
}

} // namespace
