// A polyline with a tangent arc typed in PLINE, offset 2 to its inside by
// OFFSET typed and clicked, then Ctrl+S: the copy read back by ezdxf keeps a
// concentric radius-3 arc between straight segments 2 away.
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PolylineOffsetOnScreen, ArcSegmentStaysConcentricInTheSavedCopy)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "corner.dxf", emptyDxfWith(""), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    MouseOnScreen mouse(frame, widget, shown.view);
    zoomViewTo(shown.view, -5, -5, 25, 20);

    // A straight run, a quarter arc turning left round (10, 5), a straight run.
    for (const char* text : {"PLINE", "0,0", "10,0", "A", "15,5", "L", "15,15", ""})
        mouse.enter(QString::fromLatin1(text));
    ASSERT_EQ(shown.view->commandId, 0);
    ASSERT_EQ(shown.child->drawing.model.entities.size(), 1u);

    mouse.enter(QStringLiteral("OFFSET"));
    mouse.enter(QStringLiteral("2"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 0.0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(8.0, 3.0)));
    EXPECT_EQ(shown.view->commandId, 0);

    saveWithCtrlS(run, frame, widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // Each polyline: its vertices and bulges, and for each arc segment its
    // centre and radius.
    const std::string script =
        "import ezdxf,sys\n"
        "from ezdxf.math import bulge_to_arc\n"
        "f=lambda v: '%g'%(round(v,6)+0.0)\n"
        "out=[]\n"
        "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LWPOLYLINE'):\n"
        "  p=list(e.get_points('xyb'))\n"
        "  s=' '.join(f(x)+','+f(y)+','+f(b) for x,y,b in p)\n"
        "  for (x,y,b),(u,v,_) in zip(p,p[1:]):\n"
        "    if b:\n"
        "      c,a0,a1,r=bulge_to_arc((x,y),(u,v),b)\n"
        "      s+=' arc '+f(c.x)+','+f(c.y)+' r'+f(r)\n"
        "  out.append(s)\n"
        "print(';'.join(sorted(out)))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("corner.dxf")),
              "0,0,0 10,0,0.414214 15,5,0 15,15,0 arc 10,5 r5;"
              "0,2,0 10,2,0.414214 13,5,0 13,15,0 arc 10,5 r3");
}

} // namespace
