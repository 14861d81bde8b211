// A plate with a slot of two lines and two arcs, hatched by typing HATCH in
// the running program: the slot is one closed loop in the saved file, and
// the hatch is drawn again after UNDO and REDO.
#include "ctrl_s_save.h"
#include "light_pixels.h"
#include "typed_drawing.h"
#include "hatch.h"
#include "panes_command_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each saved hatch path as its edge kinds, and whether each edge starts
// where the one before it ends.
std::string savedLoops(const std::string& path)
{
    const std::string script =
        "import ezdxf,sys,math\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "out=[]\n"
        "def ends(e):\n"
        "    t=e.type.name\n"
        "    if t=='LINE': return (e.start,e.end)\n"
        "    a0,a1=math.radians(e.start_angle),math.radians(e.end_angle)\n"
        "    p=lambda a:(e.center[0]+e.radius*math.cos(a),e.center[1]+e.radius*math.sin(a))\n"
        "    return (p(a0),p(a1)) if e.ccw else (p(-a0),p(-a1))\n"
        "for h in d.modelspace().query('HATCH'):\n"
        "    for p in h.paths:\n"
        "        es=list(getattr(p,'edges',[]))\n"
        "        kinds=sorted(e.type.name for e in es)\n"
        "        pts=[ends(e) for e in es]\n"
        "        closed=all(math.dist(pts[i-1][1],pts[i][0])<1e-6 for i in range(len(pts))) if pts else False\n"
        "        out.append(' '.join(kinds)+(' closed' if closed else ' open'))\n"
        "print('; '.join(out))\n";
    return ezdxfPrints(script, path);
}

class HatchSlotOnScreen : public TypedDrawing {};

TEST_F(HatchSlotOnScreen, SlotIsOneClosedLoopAndUndoRedoShowsTheHatch)
{
    CMainFrame* frame = shown.frame;
    CMyView* view = shown.view;
    MouseOnScreen& mouse = this->mouse();
    CCustomEdit2& line = frame->commandDialog->model();
    const auto enter = [&](const char* text) { mouse.enter(QString::fromLatin1(text)); };

    // The slot: lower line, right half circle, upper line drawn backwards,
    // left half circle, each by its three points.
    for (const char* text : {"LINE", "20,40", "80,40", "", "ARC", "80,40", "90,50", "80,60", "LINE", "80,60",
                             "20,60", "", "ARC", "20,60", "10,50", "20,40"})
        enter(text);
    shown.zoomTo(0, 0, 100, 100);

    enter("HATCH");
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    enter("");
    enter("SOLID");
    ASSERT_EQ(view->commandId, 0) << QString::fromStdWString(line.history).toStdString();
    ASSERT_NE(lastHatch(shown.child), nullptr);

    const auto filled = [&] {
        shown.zoomTo(0, 0, 100, 100);
        const QImage shot = shown.widget->grabFramebuffer();
        return lightNear(shot, mouse.pixelOf(50, 50)) && lightNear(shot, mouse.pixelOf(85, 50)) &&
               lightNear(shot, mouse.pixelOf(15, 50));
    };
    EXPECT_TRUE(filled());
    enter("UNDO");
    EXPECT_FALSE(filled());
    enter("REDO");
    EXPECT_TRUE(filled()) << "the hatch is back in the drawing but not drawn";

    saveWithCtrlS(run, frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(savedLoops(run.files.file("plate.dxf")), "ARC ARC LINE LINE closed");
}

} // namespace
