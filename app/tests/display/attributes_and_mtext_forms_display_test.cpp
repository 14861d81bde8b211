// MTEXT facing down, constant and multi-line attributes as ezdxf writes them
// for other programs, opened in the running program: each is drawn where
// its file means it (a facing-down MTEXT mirrored, also inside a mirrored
// reference; a constant attribute in every reference; every line of a
// multi-line attribute, reading forwards), and Ctrl+S keeps them as read.
#include "../app_fixture.h"
#include "ctrl_s_save.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

const char* const drawingScript =
    "import sys, ezdxf\n"
    "from ezdxf.entities import MText\n"
    "d = ezdxf.new('R2018', setup=True)\n"
    "m = d.modelspace()\n"
    "down = (0, 0, -1)\n"
    "m.add_mtext('WXYZ', dxfattribs={'insert': (10, 20), 'char_height': 2, 'attachment_point': 7, "
    "'extrusion': down})\n"
    "u = d.blocks.new('UPTEXT')\n"
    "u.add_mtext('WXYZ', dxfattribs={'insert': (1, 0), 'char_height': 2, 'attachment_point': 7})\n"
    // Facing down at (-40, 0) of its plane: (40, 0) of the world.
    "m.add_blockref('UPTEXT', (-40, 0), dxfattribs={'extrusion': down})\n"
    "b = d.blocks.new('TB')\n"
    "b.add_line((0, 0), (40, 0))\n"
    "b.add_attdef('TITLE', (2, 2), dxfattribs={'height': 2, 'flags': 2}).dxf.text = 'CONSTVAL'\n"
    "b.add_attdef('NOTE', (2, 12), dxfattribs={'height': 1})\n"
    "r = m.add_blockref('TB', (100, 50))\n"
    "a = r.add_attrib('NOTE', 'x', (102, 70), dxfattribs={'height': 1})\n"
    "mt = MText.new(dxfattribs={'insert': (102, 70), 'char_height': 1, 'attachment_point': 1})\n"
    "mt.text = 'LINE1\\\\PLINE2\\\\PLINE3'\n"
    "a.set_mtext(mt)\n"
    "m.add_blockref('TB', (150, 50))\n"
    "d.saveas(sys.argv[1])\n"
    "print('ok')\n";

} // namespace

TEST(AttributesAndMTextForms, AreDrawnWhereTheirFileMeansThemAndSavedAsRead)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string path = run.files.file("forms.dxf");
    const std::string script = run.files.file("make.py");
    std::ofstream(script) << drawingScript;
    ASSERT_EQ(pythonScriptPrints(script, "'" + path + "'"), "ok");
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    MouseOnScreen mouse(frame, widget, first.view);

    const ViewPicture picture = quietPicture(first, widget, mouse, -10.0, -15.0, 200.0, 80.0);
    const auto pixels = [&](const Box& b) { return QRect(mouse.pixelOf(b.minX, b.maxY), mouse.pixelOf(b.maxX, b.minY)); };
    const struct {
        const char* what;
        Box drawn; // where glyphs must be
        Box empty; // where a text drawn the wrong way round would lie
    } rows[] = {
        // Mirrored as seen from above: from (10, 20) towards -x, upright.
        {"MTEXT facing down", {3.0, 20.4, 9.5, 21.6}, {10.5, 19.0, 18.0, 23.0}},
        {"MTEXT of a reference facing down", {32.0, 0.4, 38.5, 1.6}, {40.5, -3.0, 48.0, 3.0}},
        // Upright text read forwards, not hanging below the baseline.
        {"MTEXT of a reference facing down, upright", {32.0, 0.4, 38.5, 1.6}, {31.0, -2.5, 39.0, -0.5}},
        {"constant attribute", {102.5, 52.4, 111.0, 53.6}, {90.0, 52.0, 99.5, 54.0}},
        {"constant attribute of the second reference", {152.5, 52.4, 161.0, 53.6}, {141.0, 52.2, 149.5, 54.0}},
        {"first line of the multi-line attribute", {102.3, 69.2, 106.0, 69.8}, {96.0, 69.0, 101.6, 70.0}},
        // Three lines of height 1, 1.35 apart, below the top at 70.
        {"third line of the multi-line attribute", {102.3, 66.5, 106.0, 67.1}, {96.0, 66.3, 101.6, 67.3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_GT(picture.litIn(pixels(row.drawn)), 8);
        EXPECT_EQ(picture.litIn(pixels(row.empty)), 0);
    }

    first.child->document()->setModified(true);
    saveWithCtrlS(run, frame, first.widget, first.child->document());
    ASSERT_FALSE(first.child->document()->isModified());
    const std::string saved = ezdxfPrints(
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "m=d.modelspace()\n"
        "t=m.query('MTEXT')[0]\n"
        "print(t.dxf.extrusion, t.dxf.insert, t.dxf.get('text_direction'), t.dxf.get('rotation', 0))\n"
        "for r in m.query('INSERT'):\n"
        "    print(r.dxf.name, r.dxf.extrusion, r.dxf.insert, len(r.attribs))\n"
        "    for a in r.attribs:\n"
        "        v = a.virtual_mtext_entity()\n"
        "        print(a.plain_mtext(), v.dxf.insert, v.dxf.attachment_point)\n"
        "for a in d.blocks['TB'].query('ATTDEF'):\n"
        "    print(a.dxf.tag, a.dxf.text, a.dxf.flags)\n",
        path);
    EXPECT_EQ(saved, "(0.0, 0.0, -1.0) (10.0, 20.0, 0.0) None 0\n"
                     "UPTEXT (0.0, 0.0, -1.0) (-40.0, 0.0, 0.0) 0\n"
                     "TB (0.0, 0.0, 1.0) (100.0, 50.0, 0.0) 1\n"
                     "LINE1\nLINE2\nLINE3 (102.0, 70.0, 0.0) 1\n"
                     "TB (0.0, 0.0, 1.0) (150.0, 50.0, 0.0) 0\n"
                     "TITLE CONSTVAL 2\n"
                     "NOTE  0");
}
