// Intersection snap with the real pointer: LINE started by a click a few
// pixels off where a line crosses an ellipse, and where one crosses a
// spline; the saved lines start on the true crossings.
#include "app_state.h"
#include "ctrl_s_save.h"
#include "entity_types.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string curvesDrawing()
{
    const std::string entities =
        // An ellipse with half axes 10 and 5 round the origin, and the line
        // y = x - 2 through it: they cross at (6, 4).
        "  0\nELLIPSE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n 40\n0.5\n 41\n0\n 42\n6.283185307179586\n"
        "  0\nLINE\n  8\n0\n 10\n0\n 20\n-2\n 30\n0\n 11\n10\n 21\n8\n 31\n0\n"
        // A line x = 3 across where the spline is drawn.
        "  0\nLINE\n  8\n0\n 10\n3\n 20\n25\n 30\n0\n 11\n3\n 21\n40\n 31\n0\n";
    return emptyDxfWith(entities);
}

// The point of the spline at x (its x grows along it), by bisection on the
// curve itself.
mmPoint splineAtX(const mmSpline& s, double x)
{
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (s.pointAt(mid).x + s.offsetX < x ? lo : hi) = mid;
    }
    const mmPoint p = s.pointAt(0.5 * (lo + hi));
    return mmPoint(p.x + s.offsetX, p.y + s.offsetY, 0.0);
}

TEST(CurveCrossingSnapOnScreen, LinesStartOnTheTrueCrossings)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "crossings.dxf", curvesDrawing(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    MouseOnScreen mouse(frame, widget, shown.view);
    ASSERT_TRUE(appState().osnapOn);
    ASSERT_TRUE(appState().snapModes & AppState::SnapIntersection);
    for (const char* text : {"SPLINE", "0,30", "5,34", "10,30", ""})
        mouse.enter(QString::fromLatin1(text));
    ASSERT_EQ(shown.view->commandId, 0);
    const mmSpline* spline = nullptr;
    for (const auto& e : shown.child->drawing.model.entities)
        if (e->typeCode == EntityTypeSpline)
            spline = static_cast<const mmSpline*>(e.get());
    ASSERT_NE(spline, nullptr);
    const mmPoint onSpline = splineAtX(*spline, 3.0);

    zoomViewTo(shown.view, -12, -8, 14, 38);
    // A LINE from a click 3 pixels off each crossing, 5 along x.
    for (const mmPoint& crossing : {mmPoint(6, 4, 0), onSpline}) {
        mouse.enter(QStringLiteral("LINE"));
        const QPoint at = mouse.pixelOf(crossing.x, crossing.y);
        ASSERT_TRUE(mouse.click(at + QPoint(2, -2)));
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
        "print(' '.join(f(e.dxf.start.x)+','+f(e.dxf.start.y) for e in ezdxf.readfile(sys.argv[1]).modelspace()"
        ".query('LINE') if abs(e.dxf.end.x-e.dxf.start.x-5)<1e-9))\n";
    char expected[128];
    std::snprintf(expected, sizeof expected, "6.000000,4.000000 %.6f,%.6f", onSpline.x, onSpline.y);
    EXPECT_EQ(ezdxfPrints(script, run.files.file("crossings.dxf")), expected);
}

} // namespace
