// Drawings ezdxf writes in the forms other programs use, opened in the
// running program: a reference's visible attributes are drawn where their
// texts lie, a text facing down or flagged backwards or upside down is drawn
// on the side of its point its file means, and Ctrl+S writes them back with
// their extrusion, flags and rotation; dashed lines 20,000 long are drawn
// along their whole length at zoom extents, and what is kept but not drawn
// is named after the open without making the drawing one that lost anything.
#include "ctrl_s_save.h"
#include "ezdxf_drawing_on_screen.h"
#include "light_pixels.h"
#include "panes_command_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

class OtherWritersForms : public EzdxfDrawingOnScreen {};

} // namespace

TEST_F(OtherWritersForms, AttributesAndMirroredTextsAreDrawnAndSavedAsTheirFileMeansThem)
{
    ASSERT_NO_FATAL_FAILURE(open("texts.dxf",
                                 "b = d.blocks.new('TB')\n"
                                 "b.add_lwpolyline([(0, 0), (40, 0), (40, 10), (0, 10)], close=True)\n"
                                 "b.add_attdef('NAME', (2, 2), dxfattribs={'height': 2})\n"
                                 "b.add_attdef('HIDDEN', (2, 6), dxfattribs={'height': 2, 'flags': 1})\n"
                                 "r = m.add_blockref('TB', (100, 50))\n"
                                 "r.add_auto_attribs({'NAME': 'TITLEX', 'HIDDEN': 'SECRET'})\n"
                                 "m.add_text('BACKWARDS', dxfattribs={'height': 2, 'rotation': 10, "
                                 "'extrusion': (0, 0, -1), 'insert': (10, 20)})\n"
                                 "m.add_text('FLAGS', dxfattribs={'height': 2, 'text_generation_flag': 2, "
                                 "'insert': (0, 30)})\n"
                                 "m.add_text('UPSIDE', dxfattribs={'height': 2, 'text_generation_flag': 4, "
                                 "'insert': (0, 40)})\n"
                                 // A hatch that names its pattern without its lines.
                                 "h = m.add_hatch()\n"
                                 "h.set_pattern_fill('ANSI31', scale=1)\n"
                                 "h.paths.add_polyline_path([(60, 0), (80, 0), (80, 20), (60, 20)])\n"
                                 "h.pattern = None\n"));
    MouseOnScreen& mouse = *this->mouse;
    const ViewPicture picture = quietPicture(first, widget, mouse, -40.0, 0.0, 150.0, 70.0);
    const auto pixels = [&](const Box& b) {
        return QRect(mouse.pixelOf(b.minX, b.maxY), mouse.pixelOf(b.maxX, b.minY));
    };

    // Where each text's glyphs must be, and the other side of its point,
    // where a text read forwards would lie.
    const struct {
        const char* what;
        bool shown;
        Box drawn; // where the glyphs lie, if shown
        Box empty;
    } rows[] = {
        {"visible attribute", true, {102.5, 52.3, 112.0, 53.7}, {90.0, 52.0, 99.0, 54.0}},
        {"invisible attribute", false, {}, {102.5, 56.3, 112.0, 57.7}},
        // Facing down at 10 degrees: from (-10, 20) towards 170 degrees.
        {"text facing down", true, {-20.0, 20.5, -12.0, 23.5}, {-8.0, 19.5, 4.0, 22.5}},
        {"backward text", true, {-7.0, 30.3, -1.0, 31.7}, {1.0, 30.3, 7.0, 31.7}},
        {"upside-down text", true, {1.0, 38.3, 7.0, 39.7}, {1.0, 40.3, 7.0, 41.7}},
        // The program's own ANSI31: lines 1/8 inch apart.
        {"hatch of an undefined pattern", true, {61.0, 1.0, 79.0, 19.0}, {82.0, 1.0, 90.0, 19.0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.shown) {
            EXPECT_GT(picture.litIn(pixels(row.drawn)), 8);
        }
        EXPECT_EQ(picture.litIn(pixels(row.empty)), 0);
    }

    const std::wstring& history = frame->commandDialog->model().history;
    EXPECT_NE(history.find(L"Hatch patterns the drawing does not define take the program's own: ANSI31"),
              std::wstring::npos)
        << QString::fromStdWString(history).toStdString();

    // Drawn with their reference, they pick it.
    mouse.moveTo(mouse.pixelOf(104.2, 53.0));
    EXPECT_TRUE(waitFor([&] { return first.view->hoverId >= 0; }, 5000));

    first.child->document()->setModified(true);
    saveWithCtrlS(run, frame, first.widget, first.child->document());
    ASSERT_FALSE(first.child->document()->isModified());
    const std::string saved = ezdxfPrints(
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "for e in d.modelspace().query('TEXT'):\n"
        "    print(e.dxf.text, '%.9f %.9f %.9f' % (e.dxf.extrusion.z, e.dxf.rotation, e.dxf.insert.x), "
        "e.dxf.get('text_generation_flag', 0))\n"
        "for a in d.modelspace().query('INSERT')[0].attribs:\n"
        "    print(a.dxf.text, a.dxf.flags)\n"
        "h=d.modelspace().query('HATCH')[0]\n"
        "print(h.dxf.pattern_name, len(h.pattern.lines))\n",
        path);
    EXPECT_EQ(saved, "BACKWARDS -1.000000000 10.000000000 10.000000000 0\n"
                     "FLAGS 1.000000000 0.000000000 0.000000000 2\n"
                     "UPSIDE 1.000000000 0.000000000 0.000000000 4\n"
                     "TITLEX 0\n"
                     "SECRET 1\n"
                     "ANSI31 1");
}

TEST_F(OtherWritersForms, LongDashedLinesAreDrawnWholeAndWhatIsNotDrawnIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(open("lines.dxf",
                                 "d.header['$LTSCALE'] = 1\n"
                                 "d.header['$PDMODE'] = 35\n"
                                 "for i, lt in enumerate(['CENTER', 'DASHED', 'CONTINUOUS']):\n"
                                 "    m.add_line((0, i * 3000), (20000, i * 3000), dxfattribs={'linetype': lt})\n"
                                 "m.add_ray((0, 0), (1, 1))\n"
                                 "m.add_xline((0, 0), (1, 0))\n"
                                 "m.add_point((5, 5))\n"));
    MouseOnScreen& mouse = *this->mouse;

    // The whole drawing in the window, as zoom extents shows it: a pattern
    // repeat is a few hundredths of a pixel.
    const ViewPicture picture = quietPicture(first, widget, mouse, -500.0, -1000.0, 20500.0, 7000.0);
    for (const int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        int lit = 0;
        const int samples = 200;
        for (int i = 0; i < samples; ++i) {
            const QPoint at = mouse.pixelOf(50.0 + 19900.0 * i / (samples - 1), row * 3000.0);
            lit += picture.litIn(QRect(at.x() - 1, at.y() - 1, 3, 3)) > 0 ? 1 : 0;
        }
        EXPECT_EQ(lit, samples);
    }

    const std::wstring& history = frame->commandDialog->model().history;
    EXPECT_NE(history.find(L"Not drawn (kept on save): 1 POINT style $PDMODE 35, 1 RAY, 1 XLINE"), std::wstring::npos)
        << QString::fromStdWString(history).toStdString();
    EXPECT_EQ(history.find(L"Not read"), std::wstring::npos);
    EXPECT_FALSE(first.child->document()->isModified()) << "nothing was lost";
}
