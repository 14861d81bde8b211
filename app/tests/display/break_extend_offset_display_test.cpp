// BREAK, EXTEND and OFFSET typed and clicked in the running program on
// curved geometry, then Ctrl+S: the saved file read back by ezdxf shows a
// half circle broken into two radius-5 quarters, an end carried onto an arc
// (not past it), and offsets of a spline and a line at the distance asked.
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string curvedDrawing()
{
    const std::string entities =
        // A radius-5 half circle below the chord (0, 0)-(10, 0).
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n0\n 20\n0\n 42\n1\n 10\n10\n 20\n0\n"
        // A line to extend, an arc in its way and a polyline far beyond.
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n20\n 20\n30\n 10\n30\n 20\n30\n"
        "  0\nARC\n  8\n0\n 10\n50\n 20\n30\n 30\n0\n 40\n5\n 50\n90\n 51\n270\n"
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n100\n 20\n20\n 10\n100\n 20\n40\n"
        // A line to offset.
        "  0\nLINE\n  8\n0\n 10\n0\n 20\n100\n 30\n0\n 11\n10\n 21\n100\n 31\n0\n";
    return emptyDxfWith(entities);
}

TEST(BreakExtendOffsetOnScreen, CurvesKeepTheirShapeThroughTheTypedCommands)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "curves.dxf", curvedDrawing(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    MouseOnScreen mouse(frame, widget, shown.view);
    ASSERT_EQ(shown.child->drawing.model.entities.size(), 5u);

    // BREAK: the half circle picked, the point typed at its middle.
    zoomViewTo(shown.view, -5, -10, 15, 10);
    mouse.enter(QStringLiteral("BREAK"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0 + 5.0 * std::cos(-2.0), 5.0 * std::sin(-2.0))));
    mouse.enter(QStringLiteral("5,-5"));
    EXPECT_EQ(shown.view->commandId, 0);

    // EXTEND: every entity bounds; the end near (30, 30) goes to the arc.
    zoomViewTo(shown.view, 15, 20, 60, 40);
    mouse.enter(QStringLiteral("EXTEND"));
    mouse.enter(QString());
    ASSERT_TRUE(mouse.click(mouse.pixelOf(28.0, 30.0)));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    // SPLINE of three fit points, then OFFSET 2 outwards of it and of the line.
    zoomViewTo(shown.view, -5, 55, 15, 75);
    for (const char* text : {"SPLINE", "0,60", "5,68", "10,60", ""})
        mouse.enter(QString::fromLatin1(text));
    ASSERT_EQ(shown.view->commandId, 0);
    mouse.enter(QStringLiteral("OFFSET"));
    mouse.enter(QStringLiteral("2"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 68.0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 73.0)));
    EXPECT_EQ(shown.view->commandId, 0);
    zoomViewTo(shown.view, -5, 90, 15, 110);
    mouse.enter(QStringLiteral("OFFSET"));
    mouse.enter(QStringLiteral("2"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 100.0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 104.0)));
    EXPECT_EQ(shown.view->commandId, 0);

    saveWithCtrlS(run, frame, widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys,math\n"
        "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
        "f=lambda v: '%g'%(round(v,6)+0.0)\n"
        "out=[]\n"
        "for e in m.query('LWPOLYLINE'):\n"
        "  out.append('P '+' '.join(f(x)+','+f(y)+','+f(b) for x,y,s,w,b in e.get_points()))\n"
        "for e in m.query('LINE'):\n"
        "  out.append('L '+f(e.dxf.start.x)+','+f(e.dxf.start.y)+' '+f(e.dxf.end.x)+','+f(e.dxf.end.y))\n"
        "sp=[list(s.construction_tool().approximate(400)) for s in m.query('SPLINE')]\n"
        "src=min(sp,key=lambda c: max(p.y for p in c))\n"
        "dense=[p for a,b in zip(src,src[1:]) for p in (a.lerp(b,k/20) for k in range(20))]\n"
        "for c in sp:\n"
        "  if c is src: continue\n"
        "  d=[min(math.hypot(p.x-q.x,p.y-q.y) for q in dense) for p in c]\n"
        "  out.append('S '+('2' if max(abs(x-2) for x in d)<2e-3 else '%g..%g'%(min(d),max(d))))\n"
        "print(';'.join(sorted(out)))\n";
    const double q = std::tan(M_PI / 8.0);
    char quarter[32];
    std::snprintf(quarter, sizeof quarter, "%g", std::round(q * 1e6) / 1e6);
    const std::string b(quarter);
    EXPECT_EQ(ezdxfPrints(script, run.files.file("curves.dxf")),
              "L 0,100 10,100;L 0,102 10,102;"
              "P 0,0," + b + " 5,-5,0;P 100,20,0 100,40,0;P 20,30,0 45,30,0;P 5,-5," + b + " 10,0,0;S 2");
}

} // namespace
