// TRIM, EXTEND and MOVE clicked and typed in the running program beside a
// line on a locked layer: a click on the locked line is refused while it
// still cuts, an ellipse is trimmed and an arc extended by clicks, and
// Ctrl+A then MOVE leaves the locked line where it was in the saved file.
#include "ctrl_s_save.h"
#include "layer_line_records.h"
#include "mouse_on_screen.h"
#include "running_program.h"

#include "child_frame.h"
#include "drawing_data.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The locked line x = 50 crosses a line and an ellipse (centre (50, 30),
// 40 x 20); an arc (centre (120, 30), radius 20, 90 to 180 degrees) lies
// short of the line x = 135.
std::string lockedEdgeDxf()
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n" +
           layerRecord("0", 0) + layerRecord("locked", 4) +
           "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + lineRecord("locked", 50, -20, 50, 60) +
           lineRecord("0", 0, 0, 100, 0) +
           "  0\nELLIPSE\n  8\n0\n 10\n50\n 20\n30\n 30\n0\n 11\n20\n 21\n0\n 31\n0\n 40\n0.5\n 41\n0\n"
           " 42\n6.283185307179586\n"
           "  0\nARC\n  8\n0\n 10\n120\n 20\n30\n 30\n0\n 40\n20\n 50\n90\n 51\n180\n" +
           lineRecord("0", 135, 0, 135, 60) + "  0\nENDSEC\n  0\nEOF\n";
}

TEST(LockedLayerEditsOnScreen, TrimExtendAndMoveLeaveTheLockedLineAndUseItAsAnEdge)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "locked.dxf", lockedEdgeDxf(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    CCustomEdit2& line = frame->commandDialog->model();
    MouseOnScreen mouse(frame, widget, shown.view);
    ASSERT_TRUE(zoomViewTo(shown.view, -10, -30, 150, 70));
    ASSERT_EQ(shown.child->drawing.model.entities.size(), 5u);
    const auto history = [&] { return QString::fromStdWString(line.history).toStdString(); };

    // TRIM: the locked line is refused and TRIM asks again; the line and
    // the ellipse are cut where the locked line crosses them.
    mouse.enter(QStringLiteral("TRIM"));
    mouse.enter(QString());
    ASSERT_TRUE(mouse.click(mouse.pixelOf(50, -10)));
    EXPECT_NE(line.history.find(L"The object is on a locked layer."), std::wstring::npos) << history();
    EXPECT_EQ(line.prompt, L"Select object to trim: ");
    ASSERT_TRUE(mouse.click(mouse.pixelOf(80, 0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(70, 30)));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    // EXTEND: the arc's end at 90 degrees runs on to the line x = 135.
    mouse.enter(QStringLiteral("EXTEND"));
    mouse.enter(QString());
    ASSERT_TRUE(mouse.click(mouse.pixelOf(120 + 20 * std::cos(1.75), 30 + 20 * std::sin(1.75))));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    // Ctrl+A, then MOVE by (10, 5): the locked line is left out and named.
    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    for (const char* text : {"MOVE", "0,0", "10,5"})
        mouse.enter(QString::fromLatin1(text));
    ASSERT_EQ(shown.view->commandId, 0) << history();
    EXPECT_NE(line.history.find(L"1 object on a locked layer left out."), std::wstring::npos) << history();

    saveWithCtrlS(run, frame, widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "f=lambda v: '%g'%(round(v,2)+0.0)\n"
        "p=lambda v: f(v.x)+','+f(v.y)\n"
        "out=[]\n"
        "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
        "  t=e.dxftype()\n"
        "  if t=='LINE': out.append('LINE '+e.dxf.layer+' '+p(e.dxf.start)+' '+p(e.dxf.end))\n"
        "  elif t=='ELLIPSE': out.append('ELLIPSE '+p(e.dxf.center)+' '+p(e.start_point)+' '+p(e.end_point))\n"
        "  elif t=='ARC': out.append('ARC '+p(e.dxf.center)+' r'+f(e.dxf.radius)+' '+f(e.dxf.start_angle)+'..'"
        "+f(e.dxf.end_angle))\n"
        "  else: out.append(t)\n"
        "print(';'.join(sorted(out)))\n";
    // The arc now starts where x = 135 meets its circle: acos(15 / 20).
    EXPECT_EQ(ezdxfPrints(script, run.files.file("locked.dxf")),
              "ARC 130,35 r20 41.41..180;ELLIPSE 60,35 60,45 60,25;LINE 0 10,5 60,5;LINE 0 145,5 145,65;"
              "LINE locked 50,-20 50,60");
}

} // namespace
