// Typed and clicked in the running program, then Ctrl+S, read back by ezdxf:
// TRIM of a tapered polyline segment ends the half left at the width the
// taper has at the cut, BREAK of a tapered arc segment meets at the width a
// quarter round, and arcs typed through three points at survey coordinates
// (PLINE's "Second pt" arc, ARC) lie on the circle through the typed points.
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

std::string taperedDrawing()
{
    return emptyDxfWith(
        // 100 long, width 2 to 3, cut in its middle by the line.
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n0\n 20\n0\n 40\n2\n 41\n3\n 10\n100\n 20\n0\n"
        "  0\nLINE\n  8\n0\n 10\n50\n 20\n-10\n 30\n0\n 11\n50\n 21\n10\n 31\n0\n"
        // The lower half circle from (0, 100) to (100, 100), width 2 to 3,
        // clear of the cut above.
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n0\n 20\n100\n 40\n2\n 41\n3\n 42\n1\n 10\n100\n 20\n100\n");
}

// Arguments: the saved file. The polylines with their widths, sorted; then
// for each arc typed through the three points of the street plan (the
// polyline's bulge, the ARC), its radius and centre against the circle
// through the typed points, worked exactly, and the typed middle point's
// distance from the arc.
const char* const CheckSaved = R"(import sys
from fractions import Fraction as F
import ezdxf
from ezdxf.math import bulge_to_arc
m = ezdxf.readfile(sys.argv[1]).modelspace()
f = lambda v: '%g' % (round(v, 6) + 0.0)
out = []
typed = [(641310.5, 5820432.25), (641331.518379, 5820412.823192), (641360, 5820410)]
(ax, ay), (bx, by), (cx, cy) = [(F(x), F(y)) for x, y in typed]
d = 2 * ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax))
qb = (bx - ax) ** 2 + (by - ay) ** 2
qc = (cx - ax) ** 2 + (cy - ay) ** 2
ux = ((cy - ay) * qb - (by - ay) * qc) / d
uy = ((bx - ax) * qc - (cx - ax) * qb) / d
centre = (float(ax + ux), float(ay + uy))
radius = float(ux * ux + uy * uy) ** 0.5
def arc(kind, c, r):
    gaps = [abs(r - radius) / radius, abs(c[0] - centre[0]) / radius, abs(c[1] - centre[1]) / radius]
    off = abs(((typed[1][0] - c[0]) ** 2 + (typed[1][1] - c[1]) ** 2) ** 0.5 - r)
    out.append(kind + (' exact' if max(gaps) < 1e-9 and off < 1e-6 else ' off %g %g' % (max(gaps), off)))
for e in m.query('LWPOLYLINE'):
    p = e.get_points('xyseb')
    if p[0][0] > 1000:
        c, s, t, r = bulge_to_arc(p[0][:2], p[1][:2], p[0][4])
        arc('P', c, r)
    else:
        out.append('L ' + ' '.join(f(x) + ',' + f(y) + ',' + f(s) + '-' + f(w) for x, y, s, w, b in p))
for e in m.query('ARC'):
    arc('A', e.dxf.center, e.dxf.radius)
print(';'.join(sorted(out)))
)";

TEST(TaperedTrimAndSurveyArcsOnScreen, CutsKeepTheTaperAndThreePointArcsTheirCircle)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "tapered.dxf", taperedDrawing(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    MouseOnScreen mouse(frame, widget, shown.view);

    // TRIM: every entity cuts; the right half of the straight one picked.
    ASSERT_TRUE(zoomViewTo(shown.view, -10, -30, 110, 30));
    mouse.enter(QStringLiteral("TRIM"));
    mouse.enter(QString());
    ASSERT_TRUE(mouse.click(mouse.pixelOf(75.0, 0.0)));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    // BREAK: the half circle a quarter of the way round, at 225 degrees.
    ASSERT_TRUE(zoomViewTo(shown.view, -10, 40, 110, 110));
    const double quarter = 225.0 * M_PI / 180.0;
    const double qx = 50.0 + 50.0 * std::cos(quarter), qy = 100.0 + 50.0 * std::sin(quarter);
    mouse.enter(QStringLiteral("BREAK"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(50.0, 50.0)));
    mouse.enter(QString::asprintf("%.9f,%.9f", qx, qy));
    EXPECT_EQ(shown.view->commandId, 0);

    // The street plan's arc, typed as PLINE's three-point arc and as ARC.
    for (const char* text : {"PLINE", "641310.5,5820432.25", "A", "S", "641331.518379,5820412.823192",
                             "641360,5820410", ""})
        mouse.enter(QString::fromLatin1(text));
    EXPECT_EQ(shown.view->commandId, 0);
    for (const char* text : {"ARC", "641310.5,5820432.25", "641331.518379,5820412.823192", "641360,5820410"})
        mouse.enter(QString::fromLatin1(text));
    EXPECT_EQ(shown.view->commandId, 0);

    saveWithCtrlS(run, frame, widget, shown.child->document());
    const std::string script = run.files.file("check.py");
    std::ofstream(script) << CheckSaved;
    EXPECT_EQ(pythonScriptPrints(script, "'" + run.files.file("tapered.dxf") + "'"),
              "A exact;"
              "L 0,0,2-2.5 50,0,2.5-2.5;"
              "L 0,100,2-2.25 14.6447,64.6447,2.25-2.25;"
              "L 14.6447,64.6447,2.25-3 100,100,0-0;"
              "P exact");
}

} // namespace
