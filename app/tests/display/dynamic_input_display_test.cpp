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

TEST(DynamicInputOnScreen, ADistanceTypedIntoTheBoxEndsTheLine)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 1);
    const std::string path = run.files.file("typed.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "typed.dxf"));
    CMainFrame* frame = shown.frame;
    CChildFrame* child = shown.child;
    CMyView* view = shown.view;
    QWidget* viewWidget = shown.widget;
    DynamicInputBoxes* boxes = dynamicInputBoxesOf(*viewWidget);
    ASSERT_NE(boxes, nullptr);
    ASSERT_TRUE(appState().dynInputOn);

    typeLine(*frame, "LINE");
    typeLine(*frame, "0,0");
    ASSERT_EQ(view->commandId, 4541);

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

} // namespace
