// A plate drawn by typed commands: a 240 x 120 rectangle of lines, four
// 10 mm corner arcs typed as ARC C, and a slot of two circles between two
// tangent lines; TRIM with every entity as an edge and clicks on the parts
// to cut away, then Ctrl+S. The saved file read back by ezdxf holds exactly
// the outline and the slot, with no zero-length entity.
#include "ctrl_s_save.h"
#include "typed_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct PickAt {
    double x0, y0, x1, y1; // the window shown for the pick
    double x, y;           // the point clicked
};

class PlateTrimOnScreen : public TypedDrawing {};

TEST_F(PlateTrimOnScreen, CornerArcsAndSlotTrimIntoAnOutlineSavedWithoutZeroLengthEntities)
{
    MouseOnScreen& mouse = this->mouse();

    const std::vector<std::vector<const char*>> typed = {
        {"LINE", "0,0", "240,0", "240,120", "0,120", "0,0", ""},
        {"ARC", "C", "10,10", "10", "180", "270"},
        {"ARC", "C", "230,10", "10", "270", "360"},
        {"ARC", "C", "230,110", "10", "0", "90"},
        {"ARC", "C", "10,110", "10", "90", "180"},
        {"CIRCLE", "60,60", "10"},
        {"CIRCLE", "100,60", "10"},
        {"LINE", "40,50", "120,50", ""},
        {"LINE", "40,70", "120,70", ""},
    };
    for (const auto& command : typed) {
        for (const char* text : command)
            mouse.enter(QString::fromLatin1(text));
        ASSERT_EQ(shown.view->commandId, 0) << command[0];
    }
    const auto live = [&] {
        std::string kinds;
        for (const auto& entity : shown.child->drawing.model.entities)
            if (!entity->erased)
                kinds += std::to_string(entity->typeCode) + " ";
        return kinds;
    };
    ASSERT_EQ(live(), "10141 10141 10141 10141 10121 10121 10121 10121 10111 10111 10141 10141 ") << live();

    mouse.enter(QStringLiteral("TRIM"));
    ASSERT_EQ(shown.view->commandId, 7111);
    mouse.enter(QString()); // every entity is an edge
    ASSERT_EQ(shown.view->commandStep, 2);
    const std::vector<PickAt> picks = {
        // Each corner: the horizontal line, then the vertical one, 4 from it.
        {-5, -5, 15, 15, 4, 0},       {-5, -5, 15, 15, 0, 4},
        {225, -5, 245, 15, 236, 0},   {225, -5, 245, 15, 240, 4},
        {225, 105, 245, 125, 236, 120}, {225, 105, 245, 125, 240, 116},
        {-5, 105, 15, 125, 4, 120},   {-5, 105, 15, 125, 0, 116},
        // The slot: each circle inside it, then the lines' ends beyond it.
        {30, 30, 130, 90, 70, 60},    {30, 30, 130, 90, 90, 60},
        {30, 30, 130, 90, 45, 50},    {30, 30, 130, 90, 115, 50},
        {30, 30, 130, 90, 45, 70},    {30, 30, 130, 90, 115, 70},
    };
    for (const PickAt& pick : picks) {
        shown.zoomTo(pick.x0, pick.y0, pick.x1, pick.y1);
        ASSERT_TRUE(mouse.click(mouse.pixelOf(pick.x, pick.y))) << pick.x << "," << pick.y;
        ASSERT_EQ(shown.view->commandId, 7111) << pick.x << "," << pick.y;
    }
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // Each line as its two ends in order (ZERO when they meet), each arc as
    // centre, radius and angles brought into [0, 360); sorted.
    const std::string script =
        "import ezdxf,sys\n"
        "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
        "f=lambda v: '%g'%(round(v,6)+0.0)\n"
        "p=lambda v: f(v.x)+','+f(v.y)\n"
        "s=[]\n"
        "for e in m:\n"
        "  t=e.dxftype()\n"
        "  if t=='LINE': s.append('L '+' '.join(sorted([p(e.dxf.start),p(e.dxf.end)]))"
        "+(' ZERO' if e.dxf.start.isclose(e.dxf.end,abs_tol=1e-9) else ''))\n"
        "  elif t=='ARC': s.append('A '+p(e.dxf.center)+' '+f(e.dxf.radius)+' '"
        "+f(round(e.dxf.start_angle,6)%360)+' '+f(round(e.dxf.end_angle,6)%360))\n"
        "  else: s.append(t)\n"
        "print(';'.join(sorted(s)))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("plate.dxf")),
              "A 10,10 10 180 270;A 10,110 10 90 180;A 100,60 10 270 90;A 230,10 10 270 0;"
              "A 230,110 10 0 90;A 60,60 10 90 270;"
              "L 0,10 0,110;L 10,0 230,0;L 10,120 230,120;L 100,50 60,50;L 100,70 60,70;L 240,10 240,110");
}

} // namespace
