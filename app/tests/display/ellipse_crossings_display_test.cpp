// Lines and ellipses with the real pointer: a LINE started a few pixels off
// each crossing of a line with a full ellipse and with a half ellipse starts
// on the crossing; TRIM with an ellipse as the edge and with a line cutting
// a half ellipse, and EXTEND to a full and to a half ellipse, leave in the
// saved file what ezdxf finds on the curves.
#include "app_state.h"
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ellipsesDrawing()
{
    const std::string entities =
        // The ellipse with half axes 10 and 5 round the origin, and the line
        // y = x - 2 through it: they cross at (6, 4) and (-2.8, -4.8).
        "  0\nELLIPSE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n 40\n0.5\n 41\n0\n 42\n6.283185307179586\n"
        "  0\nLINE\n  8\n0\n 10\n-12\n 20\n-14\n 30\n0\n 11\n12\n 21\n10\n 31\n0\n"
        // Its left half round (30, 0), the major axis upright, 8 long: from
        // (30, 8) through (26, 0) to (30, -8). The line x = 28 crosses it at
        // (28, 8 cos 30) and (28, -8 cos 30).
        "  0\nELLIPSE\n  8\n0\n 10\n30\n 20\n0\n 30\n0\n 11\n0\n 21\n8\n 31\n0\n 40\n0.5\n 41\n0\n 42\n3.141592653589793\n"
        "  0\nLINE\n  8\n0\n 10\n28\n 20\n-10\n 30\n0\n 11\n28\n 21\n10\n 31\n0\n"
        // Short lines pointing at the ellipses, for EXTEND.
        "  0\nLINE\n  8\n0\n 10\n-20\n 20\n1\n 30\n0\n 11\n-15\n 21\n1\n 31\n0\n"
        "  0\nLINE\n  8\n0\n 10\n16\n 20\n3\n 30\n0\n 11\n20\n 21\n3\n 31\n0\n";
    return emptyDxfWith(entities);
}

TEST(EllipseCrossingsOnScreen, SnapsTrimAndExtendMeetTheEllipsesWhereTheyAre)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "ellipses.dxf", ellipsesDrawing(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    MouseOnScreen mouse(frame, widget, shown.view);
    ASSERT_TRUE(appState().osnapOn);
    ASSERT_TRUE(appState().snapModes & AppState::SnapIntersection);
    zoomViewTo(shown.view, -22, -16, 38, 12);

    // A LINE from a click 3 pixels off each crossing, 3 long.
    const double high = 8.0 * std::cos(M_PI / 6.0);
    struct Crossing {
        double x, y;
        QPoint off;
        const char* towards;
    };
    const Crossing crossings[] = {{6.0, 4.0, QPoint(2, -2), "@0,3"},
                                  {-2.8, -4.8, QPoint(-2, 2), "@0,3"},
                                  {28.0, high, QPoint(-2, -2), "@3,0"},
                                  {28.0, -high, QPoint(2, 2), "@3,0"}};
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.x);
        mouse.enter(QStringLiteral("LINE"));
        ASSERT_TRUE(mouse.click(mouse.pixelOf(c.x, c.y) + c.off));
        mouse.enter(QString::fromLatin1(c.towards));
        mouse.enter(QString());
        ASSERT_EQ(shown.view->commandId, 0);
    }

    // EXTEND to every entity: the short lines' ends near the ellipses.
    mouse.enter(QStringLiteral("EXTEND"));
    mouse.enter(QString());
    ASSERT_TRUE(mouse.click(mouse.pixelOf(-15.5, 1.0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(19.5, 3.0)));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    // TRIM: the full ellipse the edge, the line's two ends outside it cut
    // away; then the line x = 28 the edge, the half ellipse's middle cut.
    mouse.enter(QStringLiteral("TRIM"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(0.0, -5.0)));
    mouse.enter(QString());
    ASSERT_TRUE(mouse.click(mouse.pixelOf(10.0, 8.0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(-10.0, -12.0)));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);
    mouse.enter(QStringLiteral("TRIM"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(28.0, -9.0)));
    mouse.enter(QString());
    ASSERT_TRUE(mouse.click(mouse.pixelOf(26.0, 0.0)));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    saveWithCtrlS(run, frame, widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
        "f=lambda p: '%.4f,%.4f'%(round(p.x,4)+0.0,round(p.y,4)+0.0)\n"
        "out=['L '+' '.join(sorted([f(e.dxf.start),f(e.dxf.end)])) for e in m.query('LINE')]\n"
        "out+=['E '+f(e.dxf.center)+' '+' '.join(sorted([f(e.start_point),f(e.end_point)]))"
        " for e in m.query('ELLIPSE')]\n"
        "print(';'.join(sorted(out)))\n";
    // x where y = 1 on the full ellipse, and where y = 3 on the half one.
    const double left = -10.0 * std::sqrt(1.0 - 1.0 / 25.0);
    const double right = 30.0 - 4.0 * std::sqrt(1.0 - 9.0 / 64.0);
    const auto at = [](double x, double y) {
        char text[40];
        std::snprintf(text, sizeof text, "%.4f,%.4f", x, y);
        return std::string(text);
    };
    const auto both = [](std::string a, std::string b) { return a < b ? a + " " + b : b + " " + a; };
    std::vector<std::string> expected = {
        "E " + at(0, 0) + " " + both(at(10, 0), at(10, 0)),
        "E " + at(30, 0) + " " + both(at(30, 8), at(28, high)),
        "E " + at(30, 0) + " " + both(at(28, -high), at(30, -8)),
        "L " + both(at(-2.8, -4.8), at(6, 4)),
        "L " + both(at(6, 4), at(6, 7)),
        "L " + both(at(-2.8, -4.8), at(-2.8, -1.8)),
        "L " + both(at(28, high), at(31, high)),
        "L " + both(at(28, -high), at(31, -high)),
        "L " + both(at(28, -10), at(28, 10)),
        "L " + both(at(-20, 1), at(left, 1)),
        "L " + both(at(16, 3), at(right, 3)),
    };
    std::sort(expected.begin(), expected.end());
    std::string joined;
    for (const std::string& line : expected)
        joined += (joined.empty() ? "" : ";") + line;
    EXPECT_EQ(ezdxfPrints(script, run.files.file("ellipses.dxf")), joined);
}

} // namespace
