// MTEXT facing down, constant and multi-line attributes as ezdxf writes them
// for other programs, opened in the running program: each is drawn where
// its file means it (a facing-down MTEXT mirrored, also inside a mirrored
// reference; a constant attribute in every reference; every line of a
// multi-line attribute, reading forwards), and Ctrl+S keeps them as read;
// a constant attribute is printed with its reference too.
#include "ctrl_p_print.h"
#include "ctrl_s_save.h"
#include "ezdxf_drawing_on_screen.h"
#include "keyboard_typing.h"
#include "light_pixels.h"
#include "printed_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

// Written as R2018, where attributes may hold an MTEXT.
const char* const drawingBody =
    "from ezdxf.entities import MText\n"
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
    "a = r.add_attrib('NOTE', 'x', (102, 70), dxfattribs={'height': 2})\n"
    "mt = MText.new(dxfattribs={'insert': (102, 70), 'char_height': 2, 'attachment_point': 1})\n"
    "mt.text = 'LINE1\\\\PLINE2\\\\PLINE3'\n"
    "a.set_mtext(mt)\n"
    "m.add_blockref('TB', (150, 50))\n";

class AttributesAndMTextForms : public EzdxfDrawingOnScreen {};

} // namespace

TEST_F(AttributesAndMTextForms, AreDrawnWhereTheirFileMeansThemAndSavedAsRead)
{
    ASSERT_NO_FATAL_FAILURE(open("forms.dxf", drawingBody, "R2018"));
    MouseOnScreen& mouse = *this->mouse;
    const ViewPicture picture = quietPicture(first, widget, mouse, -10.0, -15.0, 200.0, 80.0);
    const auto pixels = [&](const Box& b) { return QRect(mouse.pixelOf(b.minX, b.maxY), mouse.pixelOf(b.maxX, b.minY)); };
    const struct {
        const char* what;
        Box drawn; // where glyphs must be
        Box empty; // where a text drawn the wrong way round would lie
    } rows[] = {
        // Mirrored as seen from above: without an angle it runs along the
        // world's x from (10, 20), its frame's y pointing down.
        {"MTEXT facing down", {10.5, 18.4, 17.0, 19.6}, {10.5, 20.3, 18.0, 23.0}},
        {"MTEXT of a reference facing down", {32.0, 0.4, 38.5, 1.6}, {40.5, -3.0, 48.0, 3.0}},
        // Upright text read forwards, not hanging below the baseline.
        {"MTEXT of a reference facing down, upright", {32.0, 0.4, 38.5, 1.6}, {31.0, -2.5, 39.0, -0.5}},
        {"constant attribute", {102.5, 52.4, 111.0, 53.6}, {90.0, 52.0, 99.5, 54.0}},
        {"constant attribute of the second reference", {152.5, 52.4, 161.0, 53.6}, {141.0, 52.2, 149.5, 54.0}},
        {"first line of the multi-line attribute", {102.5, 68.3, 109.0, 69.7}, {94.0, 68.0, 101.5, 70.0}},
        // Three lines of height 2, 2.7 apart, below the top at 70.
        {"third line of the multi-line attribute", {102.5, 62.9, 109.0, 64.3}, {94.0, 62.6, 101.5, 64.6}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_GT(picture.litIn(pixels(row.drawn)), 8);
        EXPECT_EQ(picture.litIn(pixels(row.empty)), 0);
    }

    // An edit away from the texts, then Ctrl+S.
    for (const QString& text : {QStringLiteral("LINE"), QStringLiteral("300,300"), QStringLiteral("310,300"), QString()})
        enterTyped(frame, widget, text);
    ASSERT_TRUE(first.child->document()->isModified());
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
                     // The reference is saved in world axes, mirrored by its scale.
                     "UPTEXT (0.0, 0.0, 1.0) (40.0, 0.0, 0.0) 0\n"
                     "TB (0.0, 0.0, 1.0) (100.0, 50.0, 0.0) 1\n"
                     "LINE1\nLINE2\nLINE3 (102.0, 70.0, 0.0) 1\n"
                     "TB (0.0, 0.0, 1.0) (150.0, 50.0, 0.0) 0\n"
                     "TITLE CONSTVAL 2\n"
                     "NOTE  0");
}

TEST_F(AttributesAndMTextForms, AConstantAttributeIsPrintedWithEachReference)
{
    // Two references one above the other: each its line and, 2 to 4 units
    // above it, its constant text.
    ASSERT_NO_FATAL_FAILURE(open("constant.dxf",
                                 "b = d.blocks.new('TB')\n"
                                 "b.add_line((0, 0), (40, 0))\n"
                                 "b.add_attdef('TITLE', (2, 2), dxfattribs={'height': 2, 'flags': 2}).dxf.text = "
                                 "'CONSTVAL'\n"
                                 "d.modelspace().add_blockref('TB', (0, 0))\n"
                                 "d.modelspace().add_blockref('TB', (0, 20))\n"));
    const QString pdf = QString::fromStdString(run.files.file("constant.pdf"));
    ASSERT_TRUE(printWithCtrlP(frame, widget, pdf));
    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf, 150, QString::fromStdString(run.files.file("constant-page")), page));
    // Bands of rows with ink, top down: text, line, text, line.
    struct Band {
        int top = 0;
        int bottom = 0;
        int ink = 0;
    };
    std::vector<Band> bands;
    for (int y = 0; y < page.height; ++y) {
        int ink = 0;
        for (int x = 0; x < page.width; ++x)
            ink += page.inkAt(x, y) ? 1 : 0;
        if (ink == 0)
            continue;
        if (bands.empty() || bands.back().bottom + 1 < y)
            bands.push_back({y, y, 0});
        bands.back().bottom = y;
        bands.back().ink += ink;
    }
    ASSERT_EQ(bands.size(), 4u);
    for (const int text : {0, 2}) {
        SCOPED_TRACE(text);
        // A text band is taller than its line's, and lies above it.
        EXPECT_GT(bands[text].bottom - bands[text].top, bands[text + 1].bottom - bands[text + 1].top + 4);
        EXPECT_LT(bands[text].bottom, bands[text + 1].top);
    }
}
