// A drawing ezdxf writes with a complex linetype, opened in the running
// program: the linetype's text stands in the gaps of a line and an arc where
// the pattern is long on screen, is not named as left undrawn, and a pattern
// too fine for the pixels draws solid without its texts, however tall.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "panes_command_window.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

TEST(LineTypeTextsOnScreen, TextsStandInTheGapsAndNotWhereThePatternIsSolid)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    const std::string path = run.files.file("gas.dxf");
    const std::string script = run.files.file("make.py");
    // A line of 240 opens and closes with a dash of 50: gaps from 50 to 95
    // and from 145 to 190, each with "GAS" from 10 into it, 10 high and
    // centred on the line. The arc's pattern starts at its start: a dash
    // to 50 along it, the text from 60.
    std::ofstream(script)
        << "import sys, ezdxf\n"
           "d = ezdxf.new('R2000')\n"
           "d.linetypes.add('GAS', pattern='A,50,-20,[\"GAS\",STANDARD,S=10,R=0.0,X=-10,Y=-5],-25', "
           "description='Gas', length=95)\n"
           "d.linetypes.add('BIG', pattern='A,50,-20,[\"BIG\",STANDARD,S=1000,X=0,Y=-500],-25', "
           "description='Big', length=95)\n"
           "m = d.modelspace()\n"
           "m.add_line((0, 0), (240, 0), dxfattribs={'linetype': 'GAS'})\n"
           "m.add_arc((120, 200), 100, 0, 90, dxfattribs={'linetype': 'GAS'})\n"
           "m.add_line((0, -5000), (40000, -5000), dxfattribs={'linetype': 'BIG'})\n"
           "d.saveas(sys.argv[1])\nprint('ok')\n";
    ASSERT_EQ(pythonScriptPrints(script, "'" + path + "'"), "ok");
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    MouseOnScreen mouse(frame, widget, first.view);

    const std::wstring& history = frame->commandDialog->model().history;
    EXPECT_EQ(history.find(L"LTYPE"), std::wstring::npos) << QString::fromStdWString(history).toStdString();

    const ViewPicture close = quietPicture(first, widget, mouse, -10.0, -40.0, 250.0, 310.0);
    const auto lit = [&](const ViewPicture& picture, double x0, double y0, double x1, double y1) {
        return picture.litIn(QRect(mouse.pixelOf(x0, y1), mouse.pixelOf(x1, y0)));
    };
    // Above and below the line in its gaps; beside its dashes nothing.
    EXPECT_GT(lit(close, 62, 2, 92, 4.5), 8);
    EXPECT_GT(lit(close, 62, -4.5, 92, -2), 8);
    EXPECT_GT(lit(close, 157, 2, 187, 4.5), 8);
    EXPECT_EQ(lit(close, 3, 2, 47, 8), 0);
    EXPECT_EQ(lit(close, 98, 2, 142, 8), 0);

    // Beside the arc, a little outside it: the text from 62 to 88 along it,
    // nothing beside its first dash.
    int inGap = 0;
    int besideDash = 0;
    for (double along = 2.0; along <= 88.0; along += 1.0) {
        const double a = along / 100.0;
        const QPoint at = mouse.pixelOf(120.0 + 103.5 * std::cos(a), 200.0 + 103.5 * std::sin(a));
        const int here = close.litIn(QRect(at.x() - 1, at.y() - 1, 3, 3));
        if (along >= 62.0)
            inGap += here;
        else if (along <= 45.0)
            besideDash += here;
    }
    EXPECT_GT(inGap, 8);
    EXPECT_EQ(besideDash, 0);

    // 100000 units across the window: the pattern is a couple of pixels, so
    // the line is solid; its texts, a thousand units tall, are not drawn.
    const ViewPicture far = quietPicture(first, widget, mouse, -30000.0, -55000.0, 70000.0, 45000.0);
    ASSERT_LT(mouse.pixelOf(95.0, -5000.0).x() - mouse.pixelOf(0.0, -5000.0).x(), 3);
    EXPECT_GT(lit(far, 1000, -5040, 39000, -4960), 10);
    EXPECT_EQ(lit(far, 1000, -4600, 39000, -4000), 0);
    EXPECT_EQ(lit(far, 1000, -6000, 39000, -5400), 0);
}
