#include "../app_fixture.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "dynamic_input_boxes.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The LINEs of model space as ezdxf reads them: "x1,y1 length;" each.
std::string linesByEzdxf(const std::string& path)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "print(''.join('%g,%g %.4f;'%(round(e.dxf.start.x,6),round(e.dxf.start.y,6),"
        "(e.dxf.end-e.dxf.start).magnitude) for e in d.modelspace().query('LINE')))\n";
    return ezdxfPrints(script, path);
}

// A key typed where the keyboard is, as a user types it.
void typeKey(CMainFrame& frame, Qt::Key key, char ch = 0)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = frame.focusWidget();
    ASSERT_NE(target, nullptr);
    if (ch)
        QTest::keyClick(target, ch);
    else
        QTest::keyClick(target, key);
    QCoreApplication::processEvents();
}

void typeLine(CMainFrame& frame, const char* text)
{
    for (const char* c = text; *c; ++c)
        typeKey(frame, Qt::Key_unknown, *c);
    typeKey(frame, Qt::Key_Return);
}

// Moves the pointer until the view has seen it at the pixel and shows the
// distance box there. The move to a pixel beside it first makes the window
// system report a motion even when the pointer already rests on the pixel;
// its events come in order, so once the view has the pixel no stray move
// of this call is left to arrive between two typed keys.
::testing::AssertionResult moveAndSettle(QWidget& viewWidget, const CMyView& view, QPoint to)
{
    const auto there = [&] {
        return view.cursorPixel.x == to.x() && view.cursorPixel.y == to.y() && view.distanceBox.shown;
    };
    const bool placed = waitFor([&] {
        QTest::mouseMove(&viewWidget, to + QPoint(1, 0));
        QTest::mouseMove(&viewWidget, to);
        return waitFor(there, 200);
    });
    if (placed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the view has the pointer at " << view.cursorPixel.x << ","
                                         << view.cursorPixel.y << " for " << to.x() << "," << to.y()
                                         << ", distance box shown " << view.distanceBox.shown;
}

// A new drawing shown with dynamic input on, LINE started at 0,0 and
// asking for the next point.
::testing::AssertionResult startLineFromOrigin(AppFixture& run, ShownDrawing& shown, const char* name)
{
    settings::writeInt("dynInput", 1);
    if (!shown.open(run, name))
        return ::testing::AssertionFailure() << "the drawing's view never came up";
    if (!dynamicInputBoxesOf(*shown.widget) || !appState().dynInputOn)
        return ::testing::AssertionFailure() << "the view has no dynamic input";
    typeLine(*shown.frame, "LINE");
    typeLine(*shown.frame, "0,0");
    if (shown.view->commandId != 4541)
        return ::testing::AssertionFailure()
               << QString::fromStdWString(shown.frame->commandDialog->model().history).toStdString();
    return ::testing::AssertionSuccess();
}

TEST(DynamicInputOnScreen, ADistanceTypedIntoTheBoxEndsTheLine)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("typed.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(startLineFromOrigin(run, shown, "typed.dxf"));
    CMainFrame* frame = shown.frame;
    CChildFrame* child = shown.child;
    CMyView* view = shown.view;
    QWidget* viewWidget = shown.widget;
    DynamicInputBoxes* boxes = dynamicInputBoxesOf(*viewWidget);

    // The mouse 150 pixels right of and 80 above the line's last point,
    // whatever the view's scale.
    const auto besidePoint = [&](double x, double y) {
        int px = 0, py = 0;
        worldToScreen(x - view->coordOffset.x, y - view->coordOffset.y, px, py, view->modelTransform);
        return QPoint(px + 150, py - 80);
    };
    const QPoint to = besidePoint(0.0, 0.0);
    ASSERT_TRUE(QRect(QPoint(0, 0), viewWidget->size()).contains(to));
    ASSERT_TRUE(moveAndSettle(*viewWidget, *view, to));
    ASSERT_EQ(QApplication::focusWidget(), viewWidget);

    typeKey(*frame, Qt::Key_1, '1');
    ASSERT_EQ(QApplication::focusWidget(), boxes->distanceBox());
    typeKey(*frame, Qt::Key_0, '0');
    DynamicInputBox* box = boxes->distanceBox();
    const PixelRect& placed = view->distanceBox.rect;
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->geometry(), QRect(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top));
    EXPECT_EQ(box->text(), QStringLiteral("10"));
    EXPECT_EQ(view->distanceBox.text, L"10");

    typeKey(*frame, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), viewWidget);
    EXPECT_EQ(view->commandId, 4541);

    // A value typed and locked with Tab: the box shows the padlock.
    const QPoint next = besidePoint(view->lastPoint.x, view->lastPoint.y);
    ASSERT_TRUE(QRect(QPoint(0, 0), viewWidget->size()).contains(next));
    ASSERT_TRUE(moveAndSettle(*viewWidget, *view, next));
    typeKey(*frame, Qt::Key_2, '2');
    typeKey(*frame, Qt::Key_0, '0');
    typeKey(*frame, Qt::Key_Tab);
    EXPECT_TRUE(view->distanceBox.locked);
    EXPECT_EQ(box->text(), QStringLiteral("20"));
    EXPECT_TRUE(box->padlockShown());
    EXPECT_EQ(box->width(), 50 + 16);
    const QImage shot = box->grab().toImage();
    int orange = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = shot.width() - 18; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            orange += c.red() > 200 && c.green() > 90 && c.green() < 190 && c.blue() < 90 ? 1 : 0;
        }
    EXPECT_GT(orange, 20);
    // A lock with nothing edited: Esc ends the line sequence, no segment added.
    typeKey(*frame, Qt::Key_Escape);
    EXPECT_EQ(view->commandId, 0);

    ASSERT_TRUE(child->document()->OnSaveDocument(QString::fromStdString(path)));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(linesByEzdxf(path), "0,0 10.0000;")
        << QString::fromStdWString(frame->commandDialog->model().history).toStdString();
}

TEST(DynamicInputOnScreen, ABoxThatIsNoNumberIsRefusedAndRetyped)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("refused.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(startLineFromOrigin(run, shown, "refused.dxf"));
    CMainFrame* frame = shown.frame;
    CMyView* view = shown.view;
    QWidget* viewWidget = shown.widget;
    DynamicInputBoxes* boxes = dynamicInputBoxesOf(*viewWidget);
    const std::wstring& history = frame->commandDialog->model().history;
    int px = 0, py = 0;
    worldToScreen(-view->coordOffset.x, -view->coordOffset.y, px, py, view->modelTransform);
    const QPoint to(px + 150, py);
    ASSERT_TRUE(moveAndSettle(*viewWidget, *view, to));

    // Keys that make no number in the distance box: Enter gives no point.
    for (const char* c : {"7", ".", "5", ".", "1"})
        typeKey(*frame, Qt::Key_unknown, *c);
    ASSERT_EQ(boxes->distanceBox()->text(), QStringLiteral("7.5.1"));
    typeKey(*frame, Qt::Key_Return);
    EXPECT_NE(history.find(L"Specify next point: 7.5.1\r\nError: \"7.5.1\" is not a number."), std::wstring::npos)
        << QString::fromStdWString(history).toStdString();
    EXPECT_EQ(frame->commandDialog->model().line, L"Specify next point: ");
    EXPECT_EQ(view->commandId, 4541);
    EXPECT_EQ(view->lastPoint.x, 0.0);
    EXPECT_EQ(QApplication::focusWidget(), boxes->distanceBox());
    EXPECT_EQ(boxes->distanceBox()->selectedText(), QStringLiteral("7.5.1"));

    // Typed again over the selection, the number goes.
    typeKey(*frame, Qt::Key_7, '7');
    typeKey(*frame, Qt::Key_5, '5');
    EXPECT_EQ(boxes->distanceBox()->text(), QStringLiteral("75"));
    typeKey(*frame, Qt::Key_Return);
    EXPECT_EQ(view->commandId, 4541);
    typeKey(*frame, Qt::Key_Escape);
    ASSERT_EQ(view->commandId, 0);

    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(linesByEzdxf(path), "0,0 75.0000;") << QString::fromStdWString(history).toStdString();
}

} // namespace
