// MOVE to a typed "@1,2,3" and to an end point snapped at another height
// raises what it moves, and the saved file holds the heights.
#include "app_state.h"
#include "ctrl_s_save.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MoveInZOnScreen, TypedAndSnappedHeightsRaiseTheMovedLines)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    // A from (0, 0, 0) to (100, 0, 0); B from (50, 50, 5) to (100, 50, 5).
    ASSERT_TRUE(shown.open(run, "move_z.dxf",
                           emptyDxfWith("  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n"
                                        "  0\nLINE\n  8\n0\n 10\n50\n 20\n50\n 30\n5\n 11\n100\n 21\n50\n 31\n5\n")));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    CMyView* view = shown.view;
    // Wide enough for the last position too, where A ends at x 201.
    shown.zoomTo(-20.0, -20.0, 220.0, 120.0);
    // The second move gets its target from a snap, so it cannot work with snapping off.
    ASSERT_TRUE(appState().osnapOn);

    // Both by (1, 2, 3): A (1, 2, 3)-(101, 2, 3), B (51, 52, 8)-(101, 52, 8).
    pressKey(shown.frame, Qt::Key_A, Qt::ControlModifier);
    mouse.enter(QStringLiteral("move"));
    mouse.enter(QStringLiteral("0,0,0"));
    // Relative to the base point typed before it, here the origin, so the displacement is (1, 2,
    // 3) itself.
    mouse.enter(QStringLiteral("@1,2,3"));
    ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));
    // Both lines were selected for the first move; the count of 1 below needs that selection gone.
    pressKey(shown.frame, Qt::Key_Escape);

    // A alone from its start to B's end, picked by its End-Point snap.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(51.0, 2.0)));
    ASSERT_EQ(view->getSelectedCount(), 1);
    mouse.enter(QStringLiteral("move"));
    mouse.enter(QStringLiteral("1,2,3"));
    // Three pixels beside the end, so the exact coordinates expected in the file can come only
    // from the snap and not from the pointer.
    const QPoint nearEnd = mouse.pixelOf(101.0, 52.0) + QPoint(3, 0);
    // The pointer is moved again on each try until the view reports the end point snap, as a click
    // before that would take a plain point.
    ASSERT_TRUE(waitFor([&] {
        shown.widget->window()->raise();
        QTest::mouseMove(shown.widget, nearEnd);
        return view->snapInfo.kind == SnapKindEndPointTaken;
    }));
    ASSERT_TRUE(mouse.click(nearEnd));
    ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "f=lambda p:'%g,%g,%g' % tuple(p)\n"
                               "print(' '.join(f(l.dxf.start)+'-'+f(l.dxf.end)"
                               " for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))\n";
    // From (1, 2, 3) to (101, 52, 8) is a displacement of (100, 50, 5), which takes A's end from
    // (101, 2, 3) to (201, 52, 8). B stays where the first move left it.
    EXPECT_EQ(ezdxfPrints(script, run.files.file("move_z.dxf")), "101,52,8-201,52,8 51,52,8-101,52,8");
}

} // namespace
