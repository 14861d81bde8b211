// The snap candidate nearest the pointer wins: a line crossing an ellipse
// just below its top point, LINE started by real clicks a few pixels off
// each crossing (on the side of the top point, a dozen pixels away); the
// saved lines start on the crossings, not on the top point.
#include "app_state.h"
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// An ellipse with half axes 10 and 5 round the origin and the line y = 4.9,
// which crosses it at x = +-10 sqrt(1 - 0.98^2).
std::string ellipseUnderALine()
{
    return emptyDxfWith(
        "  0\nELLIPSE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n 40\n0.5\n 41\n0\n 42\n6.283185307179586\n"
        "  0\nLINE\n  8\n0\n 10\n-12\n 20\n4.9\n 30\n0\n 11\n12\n 21\n4.9\n 31\n0\n");
}

double pixelsBetween(const QPoint& a, const QPoint& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

TEST(CrossingBeforeQuadrantOnScreen, LinesStartOnTheCrossingsNearestThePointer)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "quadrant.dxf", ellipseUnderALine(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    MouseOnScreen mouse(frame, widget, shown.view);
    ASSERT_TRUE(appState().osnapOn);
    ASSERT_TRUE(appState().snapModes & AppState::SnapIntersection);

    const double x = 10.0 * std::sqrt(1.0 - 0.98 * 0.98);
    // A zoom at which the top point lies about 11 pixels from each crossing,
    // inside the snap aperture.
    double half = 60.0;
    for (int pass = 0; pass < 3; ++pass) {
        zoomViewTo(shown.view, -half, -half, half, half);
        const double apart = pixelsBetween(mouse.pixelOf(x, 4.9), mouse.pixelOf(0, 5));
        half *= apart / 11.0;
    }
    const double apart = pixelsBetween(mouse.pixelOf(x, 4.9), mouse.pixelOf(0, 5));
    ASSERT_GT(apart, 8.0);
    ASSERT_LT(apart, 14.0);

    for (const double cx : {x, -x}) {
        mouse.enter(QStringLiteral("LINE"));
        // Two pixels off the crossing, towards the top point and up.
        const QPoint at = mouse.pixelOf(cx, 4.9) + QPoint(cx > 0 ? -2 : 2, -1);
        ASSERT_TRUE(mouse.click(at));
        mouse.enter(QStringLiteral("@5,0"));
        mouse.enter(QString());
        ASSERT_EQ(shown.view->commandId, 0);
    }

    saveWithCtrlS(run, frame, widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "f=lambda v: '%.6f'%(round(v,6)+0.0)\n"
        "print(' '.join(sorted(f(e.dxf.start.x)+','+f(e.dxf.start.y) for e in "
        "ezdxf.readfile(sys.argv[1]).modelspace().query('LINE') if abs(e.dxf.end.x-e.dxf.start.x-5)<1e-9)))\n";
    char expected[128];
    std::snprintf(expected, sizeof expected, "%.6f,4.900000 %.6f,4.900000", -x, x);
    EXPECT_EQ(ezdxfPrints(script, run.files.file("quadrant.dxf")), expected);
}

} // namespace
