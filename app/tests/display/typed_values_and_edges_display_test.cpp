// Typed values, picked edges and EXPLODE of a selection in the running
// program, with real keys and clicks on a drawing ezdxf made: values with
// something after their number are refused and asked again, EXTEND and TRIM
// work against the one edge clicked among several, Ctrl+A then EXPLODE
// explodes every reference and one UNDO brings them all back. The saved
// files are read by ezdxf.
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lines to extend (y 0), trim (y 20), rotate and scale (x 100 on), three
// upright edges at x 10, 20 and 30, and three references of a block holding
// one line.
const char* const MakeDrawing =
    "import ezdxf,sys\n"
    "doc=ezdxf.new('R2000')\n"
    "msp=doc.modelspace()\n"
    "for a,b in [((0,0),(5,0)),((0,20),(35,20)),((100,0),(110,0)),((100,20),(110,20))]:\n"
    "    msp.add_line(a,b)\n"
    "for x in (10,20,30):\n"
    "    msp.add_line((x,-10),(x,30))\n"
    "doc.blocks.new('POST').add_line((0,0),(1,0))\n"
    "for x in (10,20,30):\n"
    "    msp.add_blockref('POST',(x,50))\n"
    "doc.saveas(sys.argv[1])\n";

const char* const DescribeDrawing =
    "import ezdxf,sys\n"
    "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
    "f=lambda v: '%g'%(round(v,6)+0.0)\n"
    "out=[]\n"
    "for e in m.query('LINE'):\n"
    "    out.append('L '+f(e.dxf.start.x)+','+f(e.dxf.start.y)+' '+f(e.dxf.end.x)+','+f(e.dxf.end.y))\n"
    "for e in m.query('INSERT'):\n"
    "    out.append('I '+e.dxf.name+' '+f(e.dxf.insert.x)+','+f(e.dxf.insert.y))\n"
    "for e in m.query('ARC'):\n"
    "    out.append('A '+f(e.dxf.center.x)+','+f(e.dxf.center.y)+' '+f(e.dxf.radius)+' '+f(e.dxf.start_angle)+' '+f(e.dxf.end_angle))\n"
    "print(';'.join(sorted(out)))\n";

TEST(TypedValuesAndEdgesOnScreen, RefusedValuesPickedEdgesAndExplodedSelectionAreSaved)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string contents = dxfMadeByScript(run, run.files.file("made.dxf"), MakeDrawing);
    ASSERT_FALSE(HasFailure());

    const std::string path = run.files.file("edited.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "edited.dxf", contents));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    CMyView* view = shown.view;
    CCustomEdit2& line = shown.frame->commandDialog->model();
    auto said = [&](const wchar_t* message) { return line.history.find(message) != std::wstring::npos; };

    // EXTEND and TRIM: the edge at x 20 clicked among three, then the line.
    shown.zoomTo(-5.0, -15.0, 40.0, 35.0);
    mouse.enter(QStringLiteral("EXTEND"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(20.0, -5.0)));
    EXPECT_EQ(view->commandStep, 1) << "a click adds an edge; the prompt stays";
    mouse.enter(QString());
    EXPECT_TRUE(said(L"1 objects selected."));
    ASSERT_EQ(line.prompt, L"Select object to extend: ");
    ASSERT_TRUE(mouse.click(mouse.pixelOf(4.0, 0.0)));
    mouse.enter(QString());
    EXPECT_EQ(view->commandId, 0);

    mouse.enter(QStringLiteral("TRIM"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(20.0, -5.0)));
    mouse.enter(QString());
    ASSERT_EQ(line.prompt, L"Select object to trim: ");
    ASSERT_TRUE(mouse.click(mouse.pixelOf(25.0, 20.0)));
    mouse.enter(QString());
    EXPECT_EQ(view->commandId, 0);

    // ROTATE and SCALE: the refused values ask again, the next one is taken.
    shown.zoomTo(95.0, -10.0, 120.0, 30.0);
    mouse.enter(QStringLiteral("ROTATE"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(105.0, 0.0)));
    mouse.enter(QString());
    mouse.enter(QStringLiteral("100,0"));
    for (const char* refused : {"45x", "37d30'0\""}) {
        mouse.enter(QString::fromLatin1(refused));
        EXPECT_EQ(view->commandId, 7221) << refused;
        EXPECT_EQ(line.prompt, L"Specify rotation angle or [Copy]: ") << refused;
    }
    EXPECT_TRUE(said(L"Error: The rotation angle must be a number!"));
    mouse.enter(QStringLiteral("90"));
    EXPECT_EQ(view->commandId, 0);

    mouse.enter(QStringLiteral("SCALE"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(105.0, 20.0)));
    mouse.enter(QString());
    mouse.enter(QStringLiteral("100,20"));
    mouse.enter(QStringLiteral("1,5"));
    EXPECT_EQ(view->commandId, 7231);
    EXPECT_EQ(line.prompt, L"Specify scale factor or [Copy]: ");
    mouse.enter(QStringLiteral("1.5"));
    EXPECT_EQ(view->commandId, 0);

    // ARC: a point at the radius prompt and a unit after an angle refused.
    for (const char* text : {"ARC", "C", "50,-50", "5900,0"})
        mouse.enter(QString::fromLatin1(text));
    EXPECT_EQ(line.prompt, L"Move to or type radius: ");
    EXPECT_TRUE(said(L"Error: \"5900,0\" is not a number."));
    for (const char* text : {"5", "30x"})
        mouse.enter(QString::fromLatin1(text));
    EXPECT_EQ(line.prompt, L"Specify arc's start angle: ");
    for (const char* text : {"0", "90"})
        mouse.enter(QString::fromLatin1(text));
    EXPECT_EQ(view->commandId, 0);

    // Ctrl+A, then EXPLODE: all three references at once.
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, Qt::Key_A, Qt::ControlModifier);
    mouse.enter(QStringLiteral("EXPLODE"));
    EXPECT_EQ(view->commandId, 0);
    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    const std::string edited = "A 50,-50 5 0 90;"
                               "L 0,0 20,0;L 0,20 20,20;L 10,-10 10,30;"
                               "L 10,50 11,50;L 100,0 100,10;L 100,20 115,20;"
                               "L 20,-10 20,30;L 20,50 21,50;L 30,-10 30,30;L 30,50 31,50";
    EXPECT_EQ(ezdxfPrints(DescribeDrawing, path), edited) << QString::fromStdWString(line.history).toStdString();

    // One UNDO: the references are back and their lines gone.
    mouse.enter(QStringLiteral("UNDO"));
    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    EXPECT_EQ(ezdxfPrints(DescribeDrawing, path),
              "A 50,-50 5 0 90;I POST 10,50;I POST 20,50;I POST 30,50;"
              "L 0,0 20,0;L 0,20 20,20;L 10,-10 10,30;L 100,0 100,10;L 100,20 115,20;"
              "L 20,-10 20,30;L 30,-10 30,30");
}

} // namespace
