// Two lines in the running program: Ctrl+A, a typed MOVE, UNDO and REDO.
// The lines are drawn where each step leaves them, and UNDO gives back the
// very coordinates read from the file.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "child_frame.h"
#include "drawing_data.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each line runs from x 0.1 to 10.7, at y 0.3 and at y -3.3. Such fractions are inexact in binary,
// so undoing by subtraction would show: in doubles 0.1 + 10 - 10 gives 0.09999999999999964, not
// 0.1.
std::string twoLines()
{
    return emptyDxfWith("  0\nLINE\n  8\n0\n 10\n0.1\n 20\n0.3\n 30\n0\n 11\n10.7\n 21\n0.3\n 31\n0\n"
                        "  0\nLINE\n  8\n0\n 10\n0.1\n 20\n-3.3\n 30\n0\n 11\n10.7\n 21\n-3.3\n 31\n0\n");
}

} // namespace

TEST(MoveUndoRedoOnScreen, TypedMoveUndoAndRedoDrawTheLinesWhereTheyAre)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "two_lines.dxf", twoLines(), first, widget));
    CMainFrame* frame = run.app->mainFrame();
    CMyView* view = first.view;
    const EntitySpace& model = first.child->drawing.model;
    ASSERT_EQ(model.entities.size(), 2u);
    const mmObject& line = *model.entities[0];
    // Copied before anything moves, since line refers to the live entity and reads differently
    // after each step.
    const double x0 = line.vertices[0].x;
    const double x1 = line.vertices[1].x;
    const double y = line.vertices[0].y;

    view->zoomWindow(-5.0, -10.0, 30.0, 15.0, 0);
    view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
    const MouseOnScreen mouse(frame, widget, view);
    // The middle of the first line where the file has it, and moved by (10, 5).
    const QPoint home = mouse.pixelOf(5.4, 0.3);
    // Both pixels are computed once, so the zoom must stay as it is from here on. The second line
    // covers neither: it lies at y -3.3 before the move and at 1.7 after it.
    const QPoint moved = mouse.pixelOf(15.4, 5.3);
    // One grab must show one place lit and the other dark, so a line left behind at its old place
    // fails as well as one not drawn.
    auto drawnAt = [&](bool atHome) {
        QImage picture;
        const bool seen = waitFor([&] {
            picture = widget->grabFramebuffer();
            return lightNear(picture, home) == atHome && lightNear(picture, moved) == !atHome;
        });
        EXPECT_TRUE(seen) << "home lit " << lightNear(picture, home) << ", moved lit " << lightNear(picture, moved);
    };
    drawnAt(true);

    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(view->getSelectedCount(), 2);
    enterLine(frame, widget, QStringLiteral("MOVE"));
    enterLine(frame, widget, QStringLiteral("0,0"));
    enterLine(frame, widget, QStringLiteral("10,5"));
    ASSERT_EQ(view->commandId, 0);
    EXPECT_EQ(line.vertices[0].x, x0 + 10);
    drawnAt(false);

    enterLine(frame, widget, QStringLiteral("UNDO"));
    // Compared exactly, because a near match would also accept coordinates worked out backwards
    // from the moved ones.
    EXPECT_EQ(line.vertices[0].x, x0);
    EXPECT_EQ(line.vertices[1].x, x1);
    EXPECT_EQ(line.vertices[0].y, y);
    // The extent is held apart from the vertices and has to return with them: 10.7 again, not
    // 20.7.
    EXPECT_EQ(line.extent.maxX, x1);
    drawnAt(true);

    enterLine(frame, widget, QStringLiteral("REDO"));
    EXPECT_EQ(line.vertices[0].x, x0 + 10);
    EXPECT_EQ(line.vertices[0].y, y + 5);
    drawnAt(false);
}
